// QWDEFEND: each task's error record.
//
// Errors travel one way. A function that fails records a code and returns its failure value; its
// callers pass the failure on, and since the first error wins, the deepest one is kept. Whoever has
// a window shows the record and clears it.
#pragma once

#include "foundation/rv.h"
#include "platform/args.h"

/// Shows string `string_id` of `module`, formatted with `args`. Returns the button chosen.
using UIMESSAGEFUNC = int16_t (*)(HWND owner, HINSTANCE module, const char* caption,
                                  uint16_t string_id, uint16_t flags, ArgList args);

/// The error record. foundation/rv.h says which details each code fills in.
struct OSERRORINFO {
  RV rv;
  uint16_t contextStringId;  ///< A caption for the display, in `contextModule`; or 0.
  HINSTANCE contextModule;
  BOOL pending;
  char text[256];  ///< All 256 bytes count when the first is 0xFF: an encoded virtual file name.
  const void* failedFunction;
  uint32_t number;
  uint32_t number2;
  uint16_t value;
  intptr_t address;
  uint16_t low;
  uint16_t high;
  uint16_t stage;
  uint16_t dosError;
  char text2[41];
  char text3[1024];
  UIMESSAGEFUNC messageFunc;  ///< The function in force while the record is shown.
  BOOL uiBusy;                ///< Set while the record is shown; nothing is recorded then.
  BOOL noBoxWhenInactive;     ///< Set by a client that wants no boxes in the background.
};

/// Called for an error whose mode is fatal. Returning 0 keeps the task alive.
using OSERRORFATALPROC = BOOL (*)(uint16_t value, OSERRORINFO* error);

/// Writes the text of an `RV_FormattedText` error into the `capacity` bytes at `text`.
using OSERRORFORMATPROC = void (*)(char* text, uint16_t capacity, ArgList args);

/// Shows an error of an outside layer through `show`. Returns the button chosen.
using UIHANDLEERRORPROC = int16_t (*)(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show,
                                      const char* caption, uint16_t flags);

/// What recording a code does beyond recording it. Any other value is fatal too.
enum OSERRORMODE : uint16_t { kErrorFatal = 0, kErrorReport = 1, kErrorExpected = 2 };

/// Readies the task's error slot, also after `DEFENCEQUIT`. A ninth live task is ended instead.
BRV_EXPORT BOOL DEFENCESTART();

/// From now on the task records nothing.
BRV_EXPORT void DEFENCEQUIT();

/// Records `code` with its details, unless an error is pending or being shown. DOS errors 2, 3, 5,
/// 19 and 65 turn `RV_OSError` and `RV_ForceOSError` into codes of their own. A code whose mode is
/// fatal then ends the task, unless the fatal callback keeps it.
BRV_EXPORT void _OSERRORSETERRORINFO(RV code, ArgList details);
template <brevon::Argument... T>
void _OSERRORSETERRORINFO(RV code, const T&... details) {
  _OSERRORSETERRORINFO(code, ArgList(brevon::PackArgs(details...)));
}

/// The pending code, or `RV_Success`.
BRV_EXPORT RV OSERRORGETERRORVALUE();

/// Clears the code and the pending flag; the details stay. Returns 0.
BRV_EXPORT BOOL OSERRORCLEARERROR();

/// The task's own record; never null.
BRV_EXPORT OSERRORINFO* OSERRORGETERRORINFO();

/// Sets the mode of `code` for this task and returns the previous one. A code above
/// `RV_CriticalFault` has no mode and is never fatal.
BRV_EXPORT uint16_t OSERRORSETERRORMODE(RV code, uint16_t mode);

/// Names the caption under which the error just recorded is shown.
BRV_EXPORT void OSERRORSETCONTEXT(HINSTANCE module, uint16_t string_id);

/// Sets the task's fatal callback, or none. Returns 0 after `DEFENCEQUIT`.
BRV_EXPORT BOOL OSERRORREGISTERCALLBACK(uint16_t value, OSERRORFATALPROC callback);

// The text for a code. Each result is valid until that function is called again.
BRV_EXPORT const char* OSERRORGETRVERRORSTRING(RV code);
BRV_EXPORT const char* OSERRORGETOSERRORSTRING(uint16_t code);
BRV_EXPORT const char* OSERRORGETCOMMDLGERRORSTRING(uint16_t code);
BRV_EXPORT const char* OSERRORGETDDEMLERRORSTRING(uint16_t code);

namespace brevon {

/// Records an error and returns false: `if (!fits) return Fail(RV_BadPath, path);`
template <Argument... T>
bool Fail(RV code, const T&... details) {
  _OSERRORSETERRORINFO(code, details...);
  return false;
}

/// Keeps `code` from being fatal while a caller probes for it.
class [[nodiscard]] ExpectedError {
 public:
  explicit ExpectedError(RV code)
      : code_(code), saved_mode_(OSERRORSETERRORMODE(code, kErrorExpected)) {}
  ExpectedError(const ExpectedError&) = delete;
  ExpectedError& operator=(const ExpectedError&) = delete;
  ~ExpectedError() { OSERRORSETERRORMODE(code_, saved_mode_); }

  /// Whether that is the pending error; if so, it is cleared.
  bool Take() const {
    if (OSERRORGETERRORVALUE() != code_) return false;
    OSERRORCLEARERROR();
    return true;
  }

 private:
  RV code_;
  uint16_t saved_mode_;
};

}  // namespace brevon
