// QWISOLAT: file calls that record their failures, and virtual files.
//
// A virtual file is one that the network layer names (services/net.h). Whether it is a local path
// or a stream, its handle works with `_lread`, `_lwrite` and `_llseek`.
#pragma once

#include "platform/file.h"
#include "services/net.h"

/// The three arguments by which a virtual file is named.
struct OSVIRTUALFILENAME {
  HWND owner;  ///< Null: no dialog may be shown for the file.
  HDIRCONTEXT context;
  const char* name;
};

enum OSLOCKMODE : uint16_t { kLockRange = 0, kUnlockRange = 1 };

enum OSLOCKRESULT : int16_t {
  kLockingFailed = 0,  ///< The error is recorded.
  kLockingDone = 1,
  kLockingViolation = 2,  ///< Somebody holds the range; nothing is recorded.
};

namespace brevon {
/// The count with which `OSCOPYFILESIZE` copies all of the source.
inline constexpr int32_t kWholeFile = -1;
}  // namespace brevon

/// Puts the file's data on the disk. `name` is for the error.
BRV_EXPORT BOOL OSCOMMITFILE(HFILE file, const char* name);

/// Deletes a file. Returns 0 with `RV_OSError` and the path.
BRV_EXPORT BOOL OSDELETEFILE(const char* path);

/// Whether the file lies on a network file system.
BRV_EXPORT BOOL OSISREDIRECTEDHANDLE(HFILE file);

/// Gives `target` the time stamp of `source`. Returns 0.
BRV_EXPORT BOOL OSFILESETSTAMPSAME(HFILE source, HFILE target);

/// Copies the first `count` bytes of `source`, and its time stamp, over the start of `target`.
/// Returns 0 with `RV_ReadFailure` or `RV_WriteFailure` and that file's name.
BRV_EXPORT BOOL OSCOPYFILESIZE(HFILE target, const char* target_name, HFILE source,
                               const char* source_name, int32_t count);

/// Locks or unlocks a byte range, which must not be empty, without waiting. An error names the
/// virtual file `name` with `extension` in place of its own.
BRV_EXPORT OSLOCKRESULT OSLOCKING(HFILE file, uint32_t offset, uint32_t length, OSLOCKMODE mode,
                                  const char* name, const char* extension);

/// Opens with an `OpenFile` mode; `HFILE_ERROR` with the error recorded. The handle must go to
/// `OSCLOSEVIRTUALFILE`, which returns 0.
BRV_EXPORT HFILE OSOPENVIRTUALFILE(HWND owner, HDIRCONTEXT context, const char* name,
                                   uint16_t mode);
BRV_EXPORT BOOL OSCLOSEVIRTUALFILE(HFILE file);

/// Creates or empties the file and leaves it closed.
BRV_EXPORT BOOL OSCREATEVIRTUALFILE(HWND owner, HDIRCONTEXT context, const char* name,
                                    uint16_t attribute);

/// Fails with a sharing violation while anyone has the file open.
BRV_EXPORT BOOL OSDELETEVIRTUALFILE(HWND owner, HDIRCONTEXT context, const char* name);

/// Whether the file can be opened for reading. Any reason but `RV_NoFile` stays recorded.
BRV_EXPORT BOOL OSDOESVIRTUALFILEEXIST(HWND owner, HDIRCONTEXT context, const char* name);

namespace brevon {

using VirtualFile = Unique<HFILE, OSCLOSEVIRTUALFILE, HFILE_ERROR>;

/// `OSOPENVIRTUALFILE` with an owner for the handle; false with the error recorded.
inline VirtualFile OpenVirtualFile(const OSVIRTUALFILENAME& file, uint16_t mode) {
  return VirtualFile(OSOPENVIRTUALFILE(file.owner, file.context, file.name, mode));
}

}  // namespace brevon
