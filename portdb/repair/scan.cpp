#include "portdb/repair/scan.h"

#include "foundation/wait.h"

namespace brevon::portdb {
namespace {

constexpr uint32_t kObjectsPerCursorStep = 50;

}  // namespace

ScanResult ScanObjects(const RepairJob& job, Stage stage, File* new_file,
                       const std::function<bool(const ScannedObject&)>& visit) {
  const uint32_t end = job.damaged.size();
  for (uint32_t offset = 0, count = 0; offset < end; ++count) {
    if (count % kObjectsPerCursorStep == 0) OSREWAIT(false);
    std::array<uint8_t, object::kHeaderSize> head;
    if (!job.damaged.Read(offset, head)) return ScanResult::kBroken;
    // Space that the commit added, and did not get to fill down to the old end of the file.
    if (job.interrupted() && head == decltype(head){}) break;

    const ScannedObject found{Get(head, object::kTag), Get(head, object::kOffset),
                              Get(head, object::kSize), Get(head, object::kId)};
    if (found.offset != offset || found.size < object::kHeaderSize ||
        found.size > object::kMaxSize || !Fits(offset, found.size, end)) {
      Fail(RV_Warning, "");
      return ScanResult::kBroken;
    }
    if (offset != 0 && !visit(found)) return ScanResult::kStopped;
    offset += found.size;
    if (!job.Ask(DBREPAIR_PROGRESS, stage.At(offset, end), new_file)) return ScanResult::kStopped;
  }
  return ScanResult::kDone;
}

std::optional<Object> ReadScanned(const RepairJob& job, const ScannedObject& object,
                                  uint32_t size) {
  Bytes bytes(size);
  if (!job.damaged.Read(object.offset, bytes)) return std::nullopt;
  return Object(std::move(bytes));
}

}  // namespace brevon::portdb
