// The claim is a file in the site's tmp directory, named after the mailbox as the mail store names
// its folder, so that mail files that differ only in case share one. Its holder locks a byte of it,
// which the system gives back when the program ends however it ends, and writes its name there.
#include "agent/engine/claim.h"

#include "agent/engine/errors.h"
#include "agent/engine/output.h"
#include "platform/clock.h"
#include "services/address_book.h"

namespace brevon::agent {
namespace {

constexpr uint32_t kClaimOffset = 0;
constexpr uint32_t kClaimLength = 1;
constexpr int32_t kMaxProgramName = 64;

/// A file that another copy is making is held against opens for a moment.
constexpr int kOpenAttempts = 10;
/// The holder writes its name just after its lock; one who finds it empty waits for it.
constexpr int kReadAttempts = 10;
constexpr uint32_t kReadPause = 50;

/// "C:\tmp\room_1%2Fb.RUN" for the mail file "Room 1/b": whatever the name holds, one plain file.
std::string ClaimPath(std::string_view mail_file) {
  return "C:\\tmp\\" + directory::FileNameFor(mail_file) + ".RUN";
}

UniqueFile OpenClaim(const std::string& path) {
  DosMakeDirectory("C:\\tmp");
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    UniqueFile file(_lopen(path.c_str(), OF_READWRITE | OF_SHARE_DENY_NONE));
    if (!file && DosExtendedError() == kDosFileNotFound)
      file.reset(_lopen(path.c_str(), OF_CREATE | OF_CREATE_NEW | OF_SHARE_DENY_NONE));
    const DosError error = DosExtendedError();
    if (file || (error != kDosFileExists && error != kDosSharingViolation)) return file;
  }
  return {};
}

std::string HolderIn(HFILE file) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    char name[kMaxProgramName];
    const int32_t length = _llseek(file, 0, kSeekSet) == 0 ? _lread(file, name, sizeof name) : -1;
    if (length > 0) return std::string(name, length);
    Sleep(kReadPause);
  }
  return "";
}

}  // namespace

AgentClaim::AgentClaim(std::string_view mail_file, std::string_view program)
    : path_(ClaimPath(mail_file)), file_(OpenClaim(path_)) {
  const auto refuse = [this] {
    const uint16_t reason = DosExtendedError();
    file_.reset();
    Refuse(ids::kClaimNotTaken, HostPathText(path_), OSERRORGETOSERRORSTRING(reason));
  };
  if (!file_) {
    refuse();
    return;
  }
  if (!DosLock(file_.get(), kClaimOffset, kClaimLength)) {
    if (DosExtendedError() != kDosLockViolation) {
      refuse();
      return;
    }
    const std::string holder = HolderIn(file_.get());
    file_.reset();
    Refuse(ids::kAlreadyRunning, holder);
    return;
  }
  const auto length = static_cast<int32_t>(program.size());
  // Writing nothing cuts the name of a holder before.
  if (_llseek(file_.get(), 0, kSeekSet) != 0 ||
      _lwrite(file_.get(), program.data(), length) != length ||
      _lwrite(file_.get(), nullptr, 0) < 0) {
    refuse();
  }
}

bool AgentClaim::Covers(std::string_view mail_file) const {
  return file_ && path_ == ClaimPath(mail_file);
}

}  // namespace brevon::agent
