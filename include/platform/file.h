// Files with the sharing rules of DOS, on which the database's safety rests. Two opens in one
// process exclude each other exactly as two processes do, and death releases what close releases.
//
// A call that fails leaves its reason for `DosExtendedError`. Paths are those of platform/path.h.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/owner.h"
#include "platform/path.h"
#include "platform/types.h"

enum DosError : uint16_t {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosOutOfMemory = 8,
  kDosInvalidDrive = 15,
  kDosWriteProtected = 19,
  kDosSeekError = 25,
  kDosGeneralFailure = 31,
  kDosSharingViolation = 32,
  kDosLockViolation = 33,
  kDosDiskFull = 39,
  kDosNetworkAccessDenied = 65,
  kDosFileExists = 80,
};

// An open mode is an access, a share mode and, for `OpenFile`, an action.
inline constexpr uint16_t OF_READ = 0x0000;
inline constexpr uint16_t OF_WRITE = 0x0001;
inline constexpr uint16_t OF_READWRITE = 0x0002;
inline constexpr uint16_t OF_SHARE_COMPAT = 0x0000;  ///< Shares like `OF_SHARE_DENY_NONE`.
inline constexpr uint16_t OF_SHARE_EXCLUSIVE = 0x0010;
inline constexpr uint16_t OF_SHARE_DENY_WRITE = 0x0020;  ///< Readers share; a writer is alone.
inline constexpr uint16_t OF_SHARE_DENY_NONE = 0x0040;
/// Each write goes at the file's end as it is at that moment, in one step with finding it, so that
/// writers who append to one file never overwrite each other.
inline constexpr uint16_t OF_APPEND = 0x0100;
inline constexpr uint16_t OF_DELETE = 0x0200;
inline constexpr uint16_t OF_CREATE = 0x1000;  ///< Create or empty; open for reading and writing.
inline constexpr uint16_t OF_CREATE_NEW = 0x2000;  ///< With `OF_CREATE`: fail when it exists.
inline constexpr uint16_t OF_EXIST = 0x4000;       ///< Open, and close again.

struct OFSTRUCT {
  DosError nErrCode;
  char szPathName[brevon::kMaxPath];  ///< The canonical path; empty when it is longer.
};

enum SeekOrigin : int16_t { kSeekSet = 0, kSeekCurrent = 1, kSeekEnd = 2 };

/// The reason for the last failure of a call in this header.
BRV_EXPORT DosError DosExtendedError();

/// Opens, creates, probes or deletes; `info` may be null. Returns `HFILE_ERROR` on failure, and a
/// handle that names nothing after `OF_EXIST` and `OF_DELETE`.
///
/// A clash of share modes is `kDosSharingViolation`, and so is emptying or deleting a file that
/// anyone has open. A new LCK or GCF file is writable by all who may write its directory.
BRV_EXPORT HFILE OpenFile(const char* path, OFSTRUCT* info, uint16_t mode);
BRV_EXPORT HFILE _lopen(const char* path, uint16_t mode);
BRV_EXPORT HFILE _lcreat(const char* path, int16_t attribute);

/// Returns `HFILE_ERROR` for a handle that is not open.
BRV_EXPORT HFILE _lclose(HFILE file);

/// Return the bytes moved, or -1. A read is short at the end of the file, a write on a full disk.
/// Writing 0 bytes cuts or extends the file to the current position.
BRV_EXPORT int32_t _lread(HFILE file, void* buffer, int32_t count);
BRV_EXPORT int32_t _lwrite(HFILE file, const void* buffer, int32_t count);

/// Returns the new position, or -1. Only a seek from the end asks the host.
BRV_EXPORT int32_t _llseek(HFILE file, int32_t offset, int16_t origin);

/// Returns once the file's data is on the disk, and its name too if the file is new.
BRV_EXPORT BOOL DosCommit(HFILE file);

/// Cuts or extends the file. Unlike an extension, `DosReserve` really allocates the first `size`
/// bytes; when it fails the file may have grown all the same.
BRV_EXPORT BOOL DosSetSize(HFILE file, uint32_t size);
BRV_EXPORT BOOL DosReserve(HFILE file, uint32_t size);

/// Lock and unlock a byte range for this handle, whatever its access; they never wait. A range that
/// anyone holds, this handle included, cannot be locked, and only a range exactly as locked can be
/// unlocked: both are `kDosLockViolation`. Locks do not hinder reads and writes.
BRV_EXPORT BOOL DosLock(HFILE file, uint32_t offset, uint32_t length);
BRV_EXPORT BOOL DosUnlock(HFILE file, uint32_t offset, uint32_t length);

/// Fails with `kDosSharingViolation` while anyone has the file open.
BRV_EXPORT BOOL DosDelete(const char* path);

/// Puts `source` in the place of `target` in one durable step: a failure or a kill leaves one of
/// the two under that name, whole. It is refused while anyone has either open, and the file keeps
/// the permissions and owner of the one it replaces. Both lie in one directory.
BRV_EXPORT BOOL DosReplace(const char* source, const char* target);

/// Gives `to` the modification time of `from`.
BRV_EXPORT BOOL DosCopyFileTime(HFILE from, HFILE to);

/// Gives `to` the permissions and, as far as we may, the owner of `from`.
BRV_EXPORT BOOL DosCopyPermissions(HFILE from, HFILE to);

/// Whether the file lies on a network file system.
BRV_EXPORT BOOL DosIsRemote(HFILE file);

/// Succeeds too when the directory exists.
BRV_EXPORT BOOL DosMakeDirectory(const char* path);

inline constexpr uint16_t kDosAttributeReadOnly = 0x01;
inline constexpr uint16_t kDosAttributeDirectory = 0x10;
inline constexpr uint16_t kDosAttributeArchive = 0x20;

/// The DOS attributes of a file or directory into `attributes`. Fails, with `kDosFileNotFound` or
/// `kDosPathNotFound`, when there is none.
BRV_EXPORT BOOL DosGetFileAttributes(const char* path, uint16_t* attributes);

/// Creates an empty file that only its owner can read in the site's tmp directory, and puts its
/// path into `path` (`kMaxPath` bytes). Returns 0 on failure. `drive` and `unique` are ignored.
BRV_EXPORT uint16_t GetTempFileName(uint8_t drive, const char* prefix, uint16_t unique, char* path);

/// Returns `count`: the host's limit on open files is the only one.
BRV_EXPORT uint16_t SetHandleCount(uint16_t count);

namespace brevon {

using UniqueFile = Unique<HFILE, _lclose, HFILE_ERROR>;

/// A file's whole content; nothing when it cannot be read or holds more than `limit` bytes.
BRV_VISIBLE std::optional<Bytes> ReadWholeFile(const char* path, uint32_t limit = 64 << 20);

/// Makes `bytes` the file's content: writes aside, syncs, renames, syncs the directory. An existing
/// file keeps its permissions; a new one gets `new_permissions`.
BRV_VISIBLE bool WriteWholeFile(const char* path, ByteView bytes, uint32_t new_permissions = 0600);

/// The DOS error for a host `errno`.
BRV_VISIBLE DosError DosErrorOf(int host_error);

/// Returns once the names in a host directory are on the disk.
BRV_VISIBLE bool SyncDirectory(const std::string& host_path);

/// How many files are open, so that a test can see a leak.
BRV_VISIBLE size_t OpenFileCount();

}  // namespace brevon
