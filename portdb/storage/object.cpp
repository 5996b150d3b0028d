#include "portdb/storage/object.h"

#include "foundation/wait.h"
#include "platform/clock.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {
namespace {

/// An image without a place would land on the file's header.
bool HasPlace(const File& file, const Object& image) {
  return image.offset() >= header::kSize || &image == &file.header || Damaged(file);
}

void Stamp(const File& file, Object& image) {
  image.Set(object::kStamp, NextStamp(file, image.Get(object::kStamp)));
}

}  // namespace

uint32_t CheckObject(File& file, uint32_t offset, Tag tag, uint32_t min_size) {
  uint8_t head[object::kHeaderSize];
  if (!file.buffer->Read(offset, head)) return 0;
  if (const Tag found = Get(head, object::kTag); found != tag) {
    return Fail(RV_BadID, found, tag, offset);
  }
  const uint32_t size = Get(head, object::kSize);
  const bool sound = Get(head, object::kOffset) == offset &&
                     size >= std::max(min_size, object::kHeaderSize) && size <= object::kMaxSize &&
                     Fits(offset, size, file.buffer->size());
  return sound ? size : Damaged(file);
}

std::optional<Object> ReadObject(File& file, uint32_t offset, Tag tag, uint32_t min_size) {
  Bytes bytes(CheckObject(file, offset, tag, min_size));
  if (bytes.empty() || !file.buffer->Read(offset, bytes)) return std::nullopt;
  return Object(std::move(bytes));
}

uint32_t NextStamp(const File& file, uint32_t stamp) {
  if (file.keep_stamps) return stamp;
  // A stamp that stayed the same would hide the change from other users.
  return stamp == 0 ? 1 : stamp + std::max(GetTickCount(), 1u);
}

bool WriteObject(File& file, Object& image) {
  if (!HasPlace(file, image)) return false;
  OSREWAIT(false);
  Stamp(file, image);
  return file.buffer->Write(image.offset(), image.bytes());
}

bool WriteStamp(File& file, Object& image) {
  if (file.keep_stamps) return true;
  if (!HasPlace(file, image)) return false;
  Stamp(file, image);
  const Area stamp{object::kStamp.offset, sizeof(uint32_t)};
  return file.buffer->Write(image.offset() + stamp.offset, image.bytes(stamp));
}

bool WriteHeader(File& file) { return WriteObject(file, file.header); }

DBUNIQID NewId(File& file) {
  const uint32_t sequence = file.header.Get(header::kNextId);
  file.header.Set(header::kNextId, sequence + 1);
  return {sequence, GetTickCount()};
}

bool ChainGuard::Visit(uint32_t offset) {
  if (steps_ > 0 && offset == landmark_) return Damaged(file_);
  if (std::has_single_bit(++steps_)) landmark_ = offset;
  return true;
}

}  // namespace brevon::portdb

int16_t DBUNIQIDCOMPARE(const DBUNIQID* a, const DBUNIQID* b) { return (*a > *b) - (*a < *b); }
