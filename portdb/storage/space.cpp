// The space allocator. Free blocks of one size form a chain, and one list of at most a hundred
// sizes heads the chains. Blocks are split but never joined, so the start of an object stays the
// start of an object for good, which repair relies on.

#include "portdb/index/node.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {
namespace {

/// A block is split only when this much is left over.
constexpr uint32_t kMinRemainder = 64;

using FreeBlockHead = std::array<uint8_t, free_block::kHeadSize>;

/// The image of the free-space list. Its entries are sorted by size.
class FreeList {
 public:
  static constexpr uint32_t kSize = free_list::kSize;

  struct Entry {
    uint32_t size;
    uint32_t first_block;
  };

  explicit FreeList(File& file) : file_(file) {}

  /// False on an error. A list that is not where the header says is abandoned, with its space.
  bool Load() {
    offset_ = file_.header.Get(header::kFreeList);
    if (offset_ >= header::kSize && Fits(offset_, kSize, file_.buffer->size())) {
      if (!file_.buffer->Read(offset_, bytes_)) return false;
      if (Get(bytes_, object::kTag) == kFreeListTag) {
        return count() <= kCapacity || Fail(RV_FreeListFailure);
      }
    }
    offset_ = 0;
    file_.header.Set(header::kFreeList, 0);
    return true;
  }

  /// Starts an empty list at `offset`.
  bool Create(uint32_t offset) {
    offset_ = offset;
    bytes_ = {};
    Set(bytes_, object::kTag, kFreeListTag);
    Set(bytes_, object::kOffset, offset);
    Set(bytes_, object::kSize, kSize);
    file_.header.Set(header::kFreeList, offset);
    return Save();
  }

  bool Save() { return file_.buffer->Write(offset_, bytes_); }

  bool exists() const { return offset_ != 0; }
  bool full() const { return count() == kCapacity; }
  uint32_t count() const { return exists() ? Get(bytes_, kCount) : 0; }

  Entry At(uint32_t index) const {
    return {brevon::Load<uint32_t>(bytes_, Place(index)),
            brevon::Load<uint32_t>(bytes_, Place(index) + free_list::kFirstBlock)};
  }
  void Put(uint32_t index, Entry entry) {
    Store<uint32_t>(bytes_, Place(index), entry.size);
    Store<uint32_t>(bytes_, Place(index) + free_list::kFirstBlock, entry.first_block);
  }

  /// The first entry of at least this size, or `count()`.
  uint32_t Find(uint32_t size) const {
    uint32_t low = 0;
    for (uint32_t high = count(); low < high;) {
      const uint32_t middle = (low + high) / 2;
      if (At(middle).size < size) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  void Insert(uint32_t index, Entry entry) {
    for (uint32_t at = count(); at > index; --at) Put(at, At(at - 1));
    Put(index, entry);
    Set(bytes_, kCount, count() + 1);
  }

  void Erase(uint32_t index) {
    Set(bytes_, kCount, count() - 1);
    for (uint32_t at = index; at < count(); ++at) Put(at, At(at + 1));
    Put(count(), {});
  }

 private:
  static constexpr Member<uint16_t> kCount = free_list::kCount;
  static constexpr uint32_t kCapacity = free_list::kCapacity;

  static constexpr uint32_t Place(uint32_t index) {
    return free_list::kFirstEntry + index * free_list::kEntrySize;
  }

  File& file_;
  uint32_t offset_ = 0;
  std::array<uint8_t, kSize> bytes_;
};

/// The block keeps the id and the stamp that its space held.
bool WriteFreeBlock(File& file, uint32_t offset, uint32_t size, uint32_t next) {
  FreeBlockHead head;
  if (!file.buffer->Read(offset, head)) return false;
  Set(head, object::kTag, kFreeTag);
  Set(head, object::kOffset, offset);
  Set(head, object::kSize, size);
  Set(head, free_block::kNext, next);
  Set(head, free_block::kReserved, 0);
  return file.buffer->Write(offset, head);
}

/// Makes an existing range a free block, and files it unless the list is full of larger ones.
bool FileBlock(File& file, FreeList& list, uint32_t offset, uint32_t size) {
  uint32_t place = list.Find(size);
  uint32_t next = 0;
  if (place < list.count() && list.At(place).size == size) {
    next = list.At(place).first_block;
    list.Put(place, {size, offset});
  } else if (!list.full() || place > 0) {
    if (list.full()) {
      list.Erase(0);
      --place;
    }
    list.Insert(place, {size, offset});
  }
  return WriteFreeBlock(file, offset, size, next);
}

/// Where the file grows: where its objects end. That is its end, unless the tail of its last free
/// block was lost, which the growth brings back as it was, or unless bytes that are no object were
/// added past them, which the growth takes in.
uint32_t GrowthStart(File& file, const FreeList& list) {
  Buffer& buffer = *file.buffer;
  const uint32_t end = buffer.size();
  const ErrorAside aside;
  // A free block whose tail was lost heads its chain: it is the only one of its size.
  for (uint32_t index = 0; index < list.count(); ++index) {
    const auto [size, offset] = list.At(index);
    if (offset >= end || Fits(offset, size, end)) continue;
    const std::optional<uint64_t> objects_end = ObjectsEndAt(FileBytes::Of(buffer), offset);
    if (objects_end > end && objects_end <= UINT32_MAX) return static_cast<uint32_t>(*objects_end);
  }
  // Only a length that no whole file has, or a last unit whose objects do not lead from the first
  // that starts in it to the end, is worth a walk through all of them: so it is when whole units
  // were added past the objects, or when the last of them runs past the end, such as a free block
  // that lost its tail and is not the first of its chain, inside which new space would be hidden.
  if (CanBeEndOfFile(end)) {
    const std::optional<uint32_t> first =
        NextObject(FileBytes::Of(buffer), end - std::min(end, kMinGrowth), end);
    if (first < end && ObjectsEnd(FileBytes::Of(buffer), *first) == uint64_t{end}) {
      OSERRORCLEARERROR();
      return end;
    }
  }
  // A last index node that lost room holding no entry gets it back, as zeros, for what the growth
  // hands out inside it would be passed over with the node.
  uint32_t last = 0;
  const std::optional<uint64_t> objects_end = ObjectsOrCutNodeEnd(FileBytes::Of(buffer), &last);
  // Objects never start inside one another. A head inside the last object that the walk passed
  // tells of a size that was changed, which led the walk over the objects that follow, such as a
  // free block that is still filed: space from there on would be handed out twice.
  const bool passed_over =
      objects_end < end &&
      HoldsObject(FileBytes::Of(buffer), last + kObjectAlignment, *objects_end) != false;
  OSERRORCLEARERROR();
  return objects_end && objects_end <= UINT32_MAX && !passed_over
             ? static_cast<uint32_t>(*objects_end)
             : end;
}

struct Growth {
  uint32_t offset;
  uint32_t size;
};

/// New space at the end of the objects: at least `size` bytes, in whole units, and past the end of
/// the file, so that it is all new.
Growth PlanGrowth(File& file, const FreeList& list, uint32_t size) {
  const uint32_t unit = GrowthUnit(file);
  const uint32_t start = GrowthStart(file, list);
  uint32_t growth = (size + unit - 1) / unit * unit;
  if (growth != size && growth - size < kMinRemainder) growth += unit;
  // Past a node that gets its room back, the growth starts inside a unit; it ends where a file can.
  if (const uint64_t grown = uint64_t{start} + growth; !CanBeEndOfFile(grown))
    growth += static_cast<uint32_t>(kMinGrowth - grown % kMinGrowth);
  while (uint64_t{start} + growth <= file.buffer->size()) growth += unit;
  return {start, growth};
}

/// A new list opens new space of its own.
bool StartList(File& file, FreeList& list, Growth space) {
  return file.buffer->Fix(space.offset, space.size) && list.Create(space.offset) &&
         FileBlock(file, list, space.offset + FreeList::kSize, space.size - FreeList::kSize);
}

/// Takes the first block of an entry off its chain.
bool Unchain(File& file, FreeList& list, uint32_t place) {
  const auto [size, offset] = list.At(place);
  FreeBlockHead head;
  Buffer& buffer = *file.buffer;
  if (!Fits(offset, size, buffer.size())) {
    // The last free block, whose tail was lost, is brought back whole.
    const ErrorAside aside;
    const bool tail_lost = Fits(offset, size, UINT32_MAX) &&
                           ObjectsEndAt(FileBytes::Of(buffer), offset) == uint64_t{offset} + size;
    OSERRORCLEARERROR();
    if (!tail_lost) return Fail(RV_FreeListFailure);
    if (!buffer.Fix(buffer.size(), offset + size - buffer.size())) return false;
  }
  if (!file.buffer->Read(offset, head)) return false;
  const uint32_t next = Get(head, free_block::kNext);
  // Handing out what is not this very free block would overwrite somebody's data.
  if (Get(head, object::kTag) != kFreeTag || Get(head, object::kOffset) != offset ||
      Get(head, object::kSize) != size || next == offset) {
    return Fail(RV_FreeListFailure);
  }
  if (next != 0) {
    list.Put(place, {size, next});
  } else {
    list.Erase(place);
  }
  return true;
}

/// The offset; 0 when no block fits; nothing on an error.
std::optional<uint32_t> TakeBlock(File& file, uint32_t size) {
  FreeList list(file);
  if (!list.Load()) return std::nullopt;
  uint32_t place = list.Find(size);
  if (place < list.count() && list.At(place).size != size) place = list.Find(size + kMinRemainder);
  if (place == list.count()) return 0;

  const FreeList::Entry block = list.At(place);
  if (!Unchain(file, list, place)) return std::nullopt;
  if (block.size > size && !FileBlock(file, list, block.first_block + size, block.size - size)) {
    return std::nullopt;
  }
  if (!list.Save()) return std::nullopt;
  return block.first_block;
}

}  // namespace

uint32_t GrowthUnit(const File& file) { return std::max(file.buffer->chunk_size(), kMinGrowth); }

uint32_t AllocateSpace(File& file, uint32_t size) {
  if (size > object::kMaxSize) return Fail(RV_OutOfGlobalMemory, size);
  size = AllocatedSize(size);
  if (const std::optional<uint32_t> offset = TakeBlock(file, size); offset != 0u) {
    return offset.value_or(0);
  }
  FreeList list(file);
  if (!list.Load()) return 0;
  const Growth growth = PlanGrowth(file, list, size);
  if (!FreeSpace(file, growth.offset, growth.size)) return 0;
  const uint32_t offset = TakeBlock(file, size).value_or(0);
  return offset != 0 ? offset : Fail(RV_FreeListFailure);
}

bool FreeSpace(File& file, uint32_t offset, uint32_t size) {
  if (offset < header::kSize || size < free_block::kHeadSize) return Fail(RV_FreeListFailure);
  // Only new space must be written whole; an old block changes in its head alone.
  const bool grows = !Fits(offset, size, file.buffer->size());
  if (grows && !file.buffer->Fix(offset, size)) return false;
  FreeList list(file);
  if (!list.Load()) return false;
  // New space ends the objects, which its block does not lead to yet: a new list follows it.
  const auto list_space = [&] {
    return grows ? Growth{file.buffer->size(), GrowthUnit(file)}
                 : PlanGrowth(file, list, GrowthUnit(file));
  };
  return (list.exists() || StartList(file, list, list_space())) &&
         FileBlock(file, list, offset, size) && list.Save();
}

}  // namespace brevon::portdb
