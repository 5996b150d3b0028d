#include "portdb/repair/scan.h"

#include "foundation/wait.h"
#include "portdb/index/node.h"
#include "portdb/storage/error_aside.h"

namespace brevon::portdb {
namespace {

constexpr uint32_t kObjectsPerCursorStep = 50;

using Head = std::array<uint8_t, object::kHeaderSize>;

/// The object that a head describes, if that can be at `offset` in a file of `end` bytes.
std::optional<ScannedObject> Describe(const Head& head, uint32_t offset, uint32_t end) {
  const uint32_t size = Get(head, object::kSize);
  if (!IsSoundHead(head, offset) || !Fits(offset, size, end)) return std::nullopt;
  return ScannedObject{Get(head, object::kTag), offset, size, Get(head, object::kId)};
}

/// Whether the walk, which stops at `offset` before the end of the file, has come to the end of the
/// objects, past which lie only bytes that are no object or the tail of a free block.
bool EndsHere(const RepairJob& job, uint32_t offset) {
  const ErrorAside aside;
  const bool ends = ObjectsEndAt(FileBytes::Of(job.damaged), offset).has_value();
  OSERRORCLEARERROR();
  return ends;
}

/// Notes the bytes of the file past `end`, where its objects end: the rebuilt file has none of
/// them.
void NoteDropped(const RepairJob& job, uint32_t end) {
  if (!job.losses) return;
  const std::optional<uint32_t> stored = job.damaged.disk().Size();
  job.losses->dropped_bytes = stored > end ? *stored - end : 0;
}

}  // namespace

ScanResult ScanObjects(const RepairJob& job, Stage stage, File* new_file,
                       const std::function<bool(const ScannedObject&)>& visit) {
  uint32_t end = job.damaged.size();
  bool searching = false;
  for (uint32_t offset = 0, count = 0; offset < end; ++count) {
    if (count % kObjectsPerCursorStep == 0) OSREWAIT(false);
    Head head;
    if (searching && !Fits(offset, head.size(), end)) break;
    if (!Fits(offset, head.size(), end) && EndsHere(job, offset)) {
      end = offset;
      break;
    }
    if (!job.damaged.Read(offset, head)) {
      if (job.losses && !Fits(offset, head.size(), end)) {
        job.losses->broken = ObjectWalkBreak{offset, !CanBeEndOfFile(end)};
      }
      return ScanResult::kBroken;
    }
    // Space that the commit added, and did not get to fill down to the old end of the file.
    if (job.interrupted() && !searching && head == Head{} && CanBeEndOfFile(offset)) break;

    std::optional<ScannedObject> found = Describe(head, offset, end);
    if (!found && !job.interrupted() && Node::IsCutInItsRoom(FileBytes::Of(job.damaged), offset)) {
      found = ScannedObject{kBlockTag, offset, end - offset, Get(head, object::kId)};
    }
    searching = !found;
    if (found) {
      if (offset != 0 && !visit(*found)) return ScanResult::kStopped;
      offset += found->size;
      if (!job.Ask(DBREPAIR_PROGRESS, stage.At(offset, end), new_file)) return ScanResult::kStopped;
    } else if (job.interrupted()) {
      offset += AllocatedSize(1);
    } else if (EndsHere(job, offset)) {
      // What is left of a free block that lost its tail is free space, which the rebuild makes
      // anew.
      if (!IsSoundHead(head, offset)) end = offset;
      break;
    } else {
      // A sound head whose object runs past an end that no whole file has tells of a file that is
      // cut short; at such an end, the head claims a size that its object does not have.
      const bool cut_short = IsSoundHead(head, offset) && !CanBeEndOfFile(end);
      if (job.losses) job.losses->broken = ObjectWalkBreak{offset, cut_short};
      Fail(RV_Warning, "");
      return ScanResult::kBroken;
    }
  }
  NoteDropped(job, end);
  return ScanResult::kDone;
}

std::optional<Object> ReadScanned(const RepairJob& job, const ScannedObject& object,
                                  uint32_t size) {
  Bytes bytes(size);
  if (!job.damaged.Read(object.offset, bytes)) return std::nullopt;
  return Object(std::move(bytes));
}

}  // namespace brevon::portdb
