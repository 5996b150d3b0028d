// Walking a damaged file object by object, by the sizes alone.
//
// That works on a file whose commit was interrupted, because chunks are written from the highest
// down and free blocks are never joined: the walk runs through the old state up to some chunk, and
// every object that started beyond it in the old state still starts there in the new one.
// A power failure keeps no order, so a new chunk can also lead into an old one, where nothing
// starts yet. The walk then searches for the next object, which it knows by its own offset.
#pragma once

#include <functional>

#include "portdb/repair/job.h"

namespace brevon::portdb {

struct ScannedObject {
  Tag tag;
  uint32_t offset;
  uint32_t size;
  DBUNIQID id;
};

enum class ScanResult {
  kDone,
  kStopped,  ///< By the callback or the visitor.
  kBroken,   ///< The objects do not lead to the end of the file; the error is recorded.
};

/// The library's own tags are small negative numbers; three of them are tables' types all the same.
constexpr bool IsRecordTag(Tag tag) {
  constexpr Tag kFirstOwnTag = 0xFF000000;
  constexpr Tag kLowestTableType = -9;
  return tag < kFirstOwnTag || (tag >= kLowestTableType && tag <= kFileReferenceTag);
}

/// Visits every object behind the header and reports progress with `new_file`.
ScanResult ScanObjects(const RepairJob& job, Stage stage, File* new_file,
                       const std::function<bool(const ScannedObject&)>& visit);

/// The first `size` bytes of an object that has so many, as an object of that size.
std::optional<Object> ReadScanned(const RepairJob& job, const ScannedObject& object, uint32_t size);

}  // namespace brevon::portdb
