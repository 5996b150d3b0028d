#include "sched/attachment_copies.h"

#include "platform/text.h"

namespace brevon {
namespace {

constexpr char kExtension[] = "TMP";

/// Whether a creation failed only for that; the error is then cleared.
bool TakeNameInUse(const ExpectedError& error) {
  const uint16_t reason = OSERRORGETERRORINFO()->dosError;
  return (reason == kDosFileExists || reason == kDosSharingViolation) && error.Take();
}

}  // namespace

AttachmentCopies::AttachmentCopies(HDIRCONTEXT context, const char* user_file) : context_(context) {
  CopyText(name_, user_file);
}

AttachmentCopies::~AttachmentCopies() {
  for (const std::string& name : made_) OSDELETEVIRTUALFILE(nullptr, context_, name.c_str());
}

bool AttachmentCopies::Copy(const char* path) {
  const UniqueFile source(OpenFile(path, nullptr, OF_READ));
  if (!source) return Fail(RV_ForceOSError, DosExtendedError(), path);
  const VirtualFile copy = CreateNext();
  return copy && OSCOPYFILESIZE(copy.get(), name_, source.get(), path, kWholeFile) &&
         OSCOMMITFILE(copy.get(), name_);
}

bool AttachmentCopies::Write(ByteView content) {
  const VirtualFile copy = CreateNext();
  const auto size = static_cast<int32_t>(content.size());
  return copy &&
         (_lwrite(copy.get(), content.data(), size) == size || Fail(RV_WriteFailure, name_)) &&
         OSCOMMITFILE(copy.get(), name_);
}

/// Creating is the only test of a name: other agents file into this directory too, and a name that
/// we may not even read is taken all the same.
VirtualFile AttachmentCopies::CreateNext() {
  if (!NETSETNAMEPART(name_, kNetExtension, kExtension)) return {};
  const ExpectedError error(RV_OSError);
  for (;;) {
    const std::string base = Format("~AT%lu", next_number_++);
    if (!NETSETNAMEPART(name_, kNetBaseName, base.c_str())) return {};
    VirtualFile file = OpenVirtualFile({nullptr, context_, name_}, OF_CREATE | OF_CREATE_NEW);
    if (file) {
      made_.emplace_back(name_);
      names_.Add(base + '.' + kExtension);
      return file;
    }
    if (!TakeNameInUse(error)) return {};
  }
}

}  // namespace brevon
