// The reason for the last failed file call, and the hook through which tests make calls fail.

#include <cerrno>

#include "platform/kernel/host_file.h"
#include "platform/module.h"
#include "platform/text.h"

namespace brevon {
namespace {

// Success does not clear `last_error`, so it means something just after a call that failed.
struct FileState {
  DosError last_error = kDosOk;
  FileHook hook;
};

constexpr std::pair<int, DosError> kHostErrors[] = {
    {ENOENT, kDosFileNotFound},      {ENOTDIR, kDosPathNotFound}, {ENAMETOOLONG, kDosPathNotFound},
    {ELOOP, kDosPathNotFound},       {EMFILE, kDosTooManyFiles},  {ENFILE, kDosTooManyFiles},
    {EACCES, kDosAccessDenied},      {EPERM, kDosAccessDenied},   {EISDIR, kDosAccessDenied},
    {EBADF, kDosInvalidHandle},      {ENOMEM, kDosOutOfMemory},   {EROFS, kDosWriteProtected},
    {ETXTBSY, kDosSharingViolation}, {ENOSPC, kDosDiskFull},      {EDQUOT, kDosDiskFull},
    {EFBIG, kDosDiskFull},           {EEXIST, kDosFileExists},    {ESTALE, kDosNetworkAccessDenied},
};

}  // namespace

DosError DosErrorOf(int host_error) {
  for (const auto& [host, dos] : kHostErrors) {
    if (host == host_error) return dos;
  }
  // A host error without an entry in the table still counts as a failure and must not come out as
  // kDosOk.
  return kDosGeneralFailure;
}

void SetFileHook(FileHook hook) { LibraryData<FileState>().hook = std::move(hook); }

DosError ConsultFileHook(const FileOperation& operation) {
  const FileHook& hook = LibraryData<FileState>().hook;
  // Without a hook every operation may go ahead.
  return hook ? hook(operation) : kDosOk;
}

namespace kernel {

// The result is false so that callers can record the reason and fail in one expression, as in
// `done || FailWith(error)`.
bool FailWith(DosError error) {
  LibraryData<FileState>().last_error = error;
  return false;
}

// Must directly follow the failed host call, before another one changes errno.
bool FailWithErrno() { return FailWith(DosErrorOf(errno)); }

bool Permitted(const FileOperation& operation) {
  const DosError error = ConsultFileHook(operation);
  // An error from the hook is recorded like one from the host, so the caller cannot tell them
  // apart. ConsultFileHook alone records nothing.
  return error == kDosOk || FailWith(error);
}

std::optional<std::string> ResolvePath(const char* path) {
  auto host_path = HostPath(TextOrEmpty(path));
  // An empty path and one that cannot be mapped to the host get different errors.
  if (!host_path) FailWith(TextOrEmpty(path).empty() ? kDosPathNotFound : kDosInvalidDrive);
  return host_path;
}

}  // namespace kernel
}  // namespace brevon

DosError DosExtendedError() { return brevon::LibraryData<brevon::FileState>().last_error; }
