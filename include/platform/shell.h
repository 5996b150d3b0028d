// Starting programs, and letting the user pick a file.
#pragma once

#include "platform/types.h"

// What `ShellExecute` returns; success is `kShellStarted` or more.
inline constexpr uint16_t kShellOutOfMemory = 0;
inline constexpr uint16_t kShellFileNotFound = 2;
inline constexpr uint16_t kShellPathNotFound = 3;
inline constexpr uint16_t kShellAccessDenied = 5;
inline constexpr uint16_t kShellBadFormat = 11;
inline constexpr uint16_t kShellStarted = 33;

/// Starts a program and does not wait for it. `file` and `parameters` are split into words at
/// blanks, except within double quotes or where `file` as a whole names a file; no shell sees them.
/// A name without a directory is looked for in the site and then along PATH.
BRV_EXPORT uint16_t ShellExecute(HWND owner, const char* verb, const char* file,
                                 const char* parameters, const char* directory, int show);

inline constexpr uint32_t OFN_HIDEREADONLY = 0x0004;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x0008;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x0800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;

inline constexpr uint32_t CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAME {
  HWND hwndOwner;
  const char* lpstrFilter;  ///< Pairs of a description and patterns ("*.a;*.b"), ended by "".
  uint32_t nFilterIndex;    ///< From 1.
  char* lpstrFile;          ///< Gets the chosen path.
  uint32_t nMaxFile;
  const char* lpstrInitialDir;  ///< Null: the site.
  const char* lpstrTitle;
  uint32_t Flags;
};

/// Returns 0 when it was cancelled or failed; `CommDlgExtendedError` then says 0 or why.
BRV_EXPORT BOOL GetOpenFileName(OPENFILENAME* request);
/// Why the last `GetOpenFileName` failed; 0 when it was cancelled or succeeded.
BRV_EXPORT uint32_t CommDlgExtendedError();
