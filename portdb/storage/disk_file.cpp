/*
 * Opens, reads, writes and copies virtual files, and keeps the opener, name and mode so that a
 * file can be opened again. Reads and writes take an explicit offset and seek first, so they do
 * not depend on where an earlier call left the handle. `CreateAsCopy` builds on the other
 * operations to make a complete file or none.
 */
#include "portdb/storage/disk_file.h"

#include "foundation/wait.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "portdb/storage/error_aside.h"
#include "services/directory.h"

namespace brevon::portdb {
namespace {

constexpr uint32_t kCopyPiece = 32 << 10;
constexpr uint8_t kEncodedName = 0xFF;

// Users who open a database together get in each other's way for a few system calls only.
constexpr int kOpenRounds = 100;
// The last round returns without waiting, so there are at most 99 pauses, or 495 ms in all.
constexpr uint32_t kOpenPause = 5;

bool SharingViolationPending() {
  const RV error = OSERRORGETERRORVALUE();
  return (error == RV_OSError || error == RV_ForceOSError) &&
         OSERRORGETERRORINFO()->dosError == kDosSharingViolation;
}

}  // namespace

FileName::FileName(const char* name) {
  if (name && static_cast<uint8_t>(name[0]) == kEncodedName) {
    // Such a name is copied at its full fixed size, and a zero byte does not end it. The caller
    // must therefore supply `kVirtualNameSize` readable bytes.
    std::copy_n(name, text_.size(), text_.begin());
  } else if (!CopyWholeText(text_, TextOrEmpty(name))) {
    text_ = {};  // Names no file, rather than another one.
  }
}

std::optional<FileName> FileName::WithExtension(const char* extension) const {
  FileName other = *this;
  if (!NETSETNAMEPART(other.text_.data(), kNetExtension, extension)) return std::nullopt;
  return other;
}

bool DiskFile::OpenAs(HDIRCONTEXT context, uint16_t mode) {
  // The old handle goes first, as it could stand in the way of an exclusive open. If the open then
  // fails, the file stays closed.
  Close();
  handle_ = OpenVirtualFile({opener_.owner, context, name_.c_str()}, mode);
  return static_cast<bool>(handle_);
}

bool DiskFile::Open(HDIRCONTEXT context) { return OpenAs(context, mode_); }

bool DiskFile::Create(HDIRCONTEXT context) { return OpenAs(context, mode_ | OF_CREATE); }

bool DiskFile::OpenOrCreate(HDIRCONTEXT context) {
  // With an older error out of the way, the checks in the loop see only what this call caused.
  const ErrorAside aside;
  const ExpectedError missing(RV_NoFile);
  for (int round = 1; !Open(context); ++round) {
    if (round == kOpenRounds) return false;
    // Creating the file does not open it; the next round does that. If the creation fails, perhaps
    // because another user was quicker, a sharing violation still leads to another try.
    if (missing.Take() && OSCREATEVIRTUALFILE(opener_.owner, context, name_.c_str(), 0)) continue;
    if (!SharingViolationPending()) return false;
    OSERRORCLEARERROR();
    Sleep(kOpenPause);
  }
  return true;
}

bool DiskFile::Reopen(std::optional<uint16_t> mode) {
  Close();
  const DirectoryContext context(DIROPENCONTEXT(opener_.transport));
  // `mode_` itself is not changed, so a later reopening without an argument goes back to the usual
  // mode.
  return context && OpenAs(context.get(), mode.value_or(mode_));
}

void DiskFile::Discard(HDIRCONTEXT context) {
  Close();
  const ErrorAside aside;
  const ExpectedError missing(RV_NoFile), in_use(RV_ForceOSError), denied(RV_AccessDenied);
  OSDELETEVIRTUALFILE(opener_.owner, context, name_.c_str());
  OSERRORCLEARERROR();
}

std::optional<uint32_t> DiskFile::Size() const {
  // This moves the handle's position to the end, which is harmless because each transfer seeks for
  // itself.
  const int32_t size = _llseek(handle(), 0, kSeekEnd);
  if (size >= 0) return size;
  Fail(RV_SeekFailure, name_.c_str());
  return std::nullopt;
}

// May return fewer bytes than asked for near the end of the file, and -1 on failure. `Read` treats
// a short count as an error, while `ReadPadded` accepts it.
int32_t DiskFile::ReadSome(uint32_t offset, ByteSpan bytes) const {
  if (_llseek(handle(), offset, kSeekSet) < 0) {
    Fail(RV_SeekFailure, name_.c_str());
    return -1;
  }
  return _lread(handle(), bytes.data(), bytes.size());
}

bool DiskFile::Read(uint32_t offset, ByteSpan bytes) const {
  return bytes.empty() || ReadSome(offset, bytes) == std::ssize(bytes) ||
         Fail(RV_ReadFailure, name_.c_str());
}

bool DiskFile::ReadPadded(uint32_t offset, ByteSpan bytes) const {
  const int32_t count = ReadSome(offset, bytes);
  if (count < 0) return Fail(RV_ReadFailure, name_.c_str());
  // If 4 bytes of a 10-byte range exist, the last 6 become 0. A range wholly past the end becomes
  // all zeros.
  std::fill(bytes.begin() + count, bytes.end(), 0);
  return true;
}

bool DiskFile::Write(uint32_t offset, ByteView bytes) const {
  if (bytes.empty()) return true;  // Writing nothing would cut the file.
  if (_llseek(handle(), offset, kSeekSet) < 0) return Fail(RV_SeekFailure, name_.c_str());
  return _lwrite(handle(), bytes.data(), bytes.size()) == std::ssize(bytes) ||
         Fail(RV_WriteFailure, name_.c_str());
}

bool DiskFile::Sync() const { return OSCOMMITFILE(handle(), name_.c_str()); }

bool DiskFile::CopyContent(const DiskFile& source, const CopyProgress& progress) const {
  // The size is taken once, so bytes added to the source during the copy are left out.
  const std::optional<uint32_t> total = source.Size();
  if (!total) return false;
  Bytes piece;
  for (uint32_t done = 0; done < *total;) {
    OSREWAIT(false);
    // A file of 70000 bytes is copied in pieces of 32768, 32768 and 4464 bytes.
    piece.resize(std::min(kCopyPiece, *total - done));
    if (!source.Read(done, piece) || !Write(done, piece)) return false;
    done += piece.size();
    if (progress && !progress(done, *total)) return false;
  }
  // Comes after the last write, which would otherwise give the copy a newer stamp.
  OSFILESETSTAMPSAME(source.handle(), handle());
  return true;
}

bool DiskFile::CreateAsCopy(HDIRCONTEXT context, const DiskFile& source, const DiskFile& model,
                            const CopyProgress& progress) {
  Discard(context);  // A new file is ours to give permissions to, and is no link to another.
  if (!Create(context)) return false;
  // Some file systems have no permissions; the copy is then as protected as the model.
  DosCopyPermissions(model.handle(), handle());
  // Until the content is synced the copy counts as failed, and stopping through `progress` takes
  // the same path, so no partial file is left under the name if the deletion succeeds.
  if (!CopyContent(source, progress) || !Sync()) {
    Discard(context);
    return false;
  }
  Close();
  return true;
}

}  // namespace brevon::portdb
