// The tagged objects that a database file consists of. See docs/database-format.md.
#pragma once

#include <functional>
#include <optional>

#include "foundation/datetime.h"
#include "platform/bytes.h"
#include "portdb/types.h"

namespace brevon::portdb {

class Buffer;

/// An object's kind. A record's tag is its table's type, and the header's is the file's tag.
using Tag = uint32_t;
inline constexpr Tag kTableTag = -1;
inline constexpr Tag kBlockTag = -2;
inline constexpr Tag kFieldTag = -3;
inline constexpr Tag kFreeTag = -4;
inline constexpr Tag kLinkTag = -5;
inline constexpr Tag kAccessTag = -6;
inline constexpr Tag kFileReferenceTag = -7;
inline constexpr Tag kFreeListTag = -13;

/// A number or an id at a fixed place in an object.
template <typename T>
struct Member {
  uint32_t offset;
};

/// A run of bytes at a fixed place in an object.
struct Area {
  uint32_t offset;
  uint32_t size;
};

/// Where the second word of a stored `DBUNIQID` lies: its sequence comes first, then its ticks.
inline constexpr uint32_t kUniqueIdTicks = sizeof(uint32_t);
/// A stored `OSDATETIME`: its year, then a byte for each other part.
inline constexpr uint32_t kDateTimeSize = 8;

/// 0 for a member that lies beyond `bytes`.
template <typename T>
T Get(ByteView bytes, Member<T> member) {
  if constexpr (std::is_same_v<T, DBUNIQID>) {
    return {Load<uint32_t>(bytes, member.offset),
            Load<uint32_t>(bytes, member.offset + kUniqueIdTicks)};
  } else if constexpr (std::is_same_v<T, OSDATETIME>) {
    ByteReader in(Fits(member.offset, kDateTimeSize, bytes.size())
                      ? bytes.subspan(member.offset, kDateTimeSize)
                      : ByteView());
    OSDATETIME value{};
    value.year = in.U16();
    value.month = in.U8();
    value.day = in.U8();
    value.hour = in.U8();
    value.minute = in.U8();
    value.second = in.U8();
    value.hourBias = in.U8();
    return value;
  } else {
    return Load<T>(bytes, member.offset);
  }
}

/// Does nothing to a member that lies beyond `bytes`.
template <typename T>
void Set(ByteSpan bytes, Member<T> member, std::type_identity_t<T> value) {
  if constexpr (std::is_same_v<T, DBUNIQID>) {
    Store<uint32_t>(bytes, member.offset, value.sequence);
    Store<uint32_t>(bytes, member.offset + kUniqueIdTicks, value.ticks);
  } else if constexpr (std::is_same_v<T, OSDATETIME>) {
    if (!Fits(member.offset, kDateTimeSize, bytes.size())) return;
    ByteWriter out;
    out.U16(value.year).U8(value.month).U8(value.day);
    out.U8(value.hour).U8(value.minute).U8(value.second).U8(value.hourBias);
    std::ranges::copy(out.bytes(), bytes.begin() + member.offset);
  } else {
    Store<T>(bytes, member.offset, value);
  }
}

/// What every object starts with.
namespace object {
inline constexpr Member<Tag> kTag{0};
inline constexpr Member<uint32_t> kOffset{4};
inline constexpr Member<uint32_t> kSize{8};
inline constexpr Member<DBUNIQID> kId{12};
inline constexpr Member<uint32_t> kStamp{20};
inline constexpr uint32_t kHeaderSize = 24;
inline constexpr uint32_t kMaxSize = 256 << 20;
}  // namespace object

/// An object's image in memory, header included. Its size member always tells its length.
class Object {
 public:
  Object() = default;
  /// All zeros but for these.
  Object(Tag tag, uint32_t size, uint32_t offset = 0) : bytes_(size) {
    Set(object::kTag, tag);
    Set(object::kOffset, offset);
    Set(object::kSize, size);
  }
  explicit Object(Bytes bytes) : bytes_(std::move(bytes)) { Set(object::kSize, size()); }

  bool empty() const { return bytes_.empty(); }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  Tag tag() const { return Get(object::kTag); }
  uint32_t offset() const { return Get(object::kOffset); }
  DBUNIQID id() const { return Get(object::kId); }

  template <typename T>
  T Get(Member<T> member) const {
    return portdb::Get(bytes_, member);
  }
  template <typename T>
  void Set(Member<T> member, std::type_identity_t<T> value) {
    portdb::Set(bytes_, member, value);
  }

  ByteView bytes() const { return bytes_; }
  ByteSpan bytes() { return bytes_; }
  /// Empty for an area that the object does not hold whole.
  ByteView bytes(Area area) const {
    return Holds(area) ? bytes().subspan(area.offset, area.size) : ByteView();
  }
  ByteSpan bytes(Area area) {
    return Holds(area) ? bytes().subspan(area.offset, area.size) : ByteSpan();
  }
  bool Holds(Area area) const { return Fits(area.offset, area.size, size()); }

  /// Cuts the image, or extends it with zeros.
  void Resize(uint32_t size) {
    bytes_.resize(size);
    Set(object::kSize, size);
  }

 private:
  Bytes bytes_;
};

/// The object at offset 0.
namespace header {
inline constexpr uint32_t kSize = 512;
inline constexpr Member<uint8_t> kCommitMarker{24};
inline constexpr Member<uint32_t> kFirstAccessEntry{60};
inline constexpr Member<uint32_t> kNextId{104};
inline constexpr Area kPassword{108, 32};
inline constexpr Area kCreator{140, 64};
inline constexpr Member<OSDATETIME> kCreated{348};
inline constexpr Member<uint32_t> kCreatedTicks{356};
inline constexpr Member<uint32_t> kRevision{360};
inline constexpr Member<uint32_t> kFirstTable{364};
inline constexpr Member<uint32_t> kLastTable{368};
inline constexpr Member<DBACCESSLEVEL> kDefaultLevel{382};
inline constexpr Member<uint16_t> kTombstones{384};
inline constexpr Member<uint16_t> kSingleUser{386};
inline constexpr Member<uint16_t> kIndexMaintenance{390};
inline constexpr Member<uint32_t> kFreeList{392};
inline constexpr Member<uint16_t> kNoPasswordWarning{398};
}  // namespace header

/// Space that no object uses. Blocks of one size form a chain, which the free-space list heads.
namespace free_block {
inline constexpr Member<uint32_t> kNext{24};
inline constexpr Member<uint32_t> kReserved{28};
inline constexpr uint32_t kHeadSize = 32;
}  // namespace free_block

/// The sizes of the free blocks, each with the first block of its chain.
namespace free_list {
inline constexpr uint32_t kSize = 828;
inline constexpr Member<uint16_t> kCount{24};
inline constexpr uint32_t kFirstEntry = 28;
inline constexpr uint32_t kEntrySize = 8;
inline constexpr uint32_t kCapacity = 100;
/// Within an entry, after its size.
inline constexpr uint32_t kFirstBlock = 4;
}  // namespace free_list

/// Reads the object at `offset`, which must have this tag (`RV_BadID`) and at least `min_size`
/// bytes. One that disagrees with its place or overruns the file is `RV_IntegrityFailure`.
std::optional<Object> ReadObject(File& file, uint32_t offset, Tag tag,
                                 uint32_t min_size = object::kHeaderSize);

/// The same checks, reading only the header. Returns the object's size, or 0.
uint32_t CheckObject(File& file, uint32_t offset, Tag tag, uint32_t min_size = object::kHeaderSize);

/// The change stamp that follows `stamp`; the same one while the file keeps stamps.
uint32_t NextStamp(const File& file, uint32_t stamp);

/// Stamps the image and writes it to its own offset.
bool WriteObject(File& file, Object& image);
/// Stamps the image and writes only the stamp.
bool WriteStamp(File& file, Object& image);
/// The end of a write lock does this too, if anything else was written.
bool WriteHeader(File& file);

/// Takes the next id from the counter in the header's image.
DBUNIQID NewId(File& file);

/// The space that an object of `size` bytes takes, and the size that it must be stored with.
constexpr uint32_t AllocatedSize(uint32_t size) { return (size + 3) & ~3u; }

inline constexpr uint32_t kMinGrowth = 8192;
/// The file grows by multiples of this, which is a multiple of `kMinGrowth`.
uint32_t GrowthUnit(const File& file);

/// Objects start at multiples of this.
inline constexpr uint32_t kObjectAlignment = 4;

/// Whether a file may end at `offset`: it grows by whole units from nothing, or after a repair
/// from its header. Any other end is not where its objects end.
constexpr bool CanBeEndOfFile(uint64_t offset) {
  return offset % kMinGrowth == 0 || offset % kMinGrowth == header::kSize;
}

/// Whether an object's head can be that of an object at `offset`, whatever the file's length.
inline bool IsSoundHead(ByteView head, uint32_t offset) {
  const uint32_t size = Get(head, object::kSize);
  return Get(head, object::kOffset) == offset && size >= object::kHeaderSize &&
         size <= object::kMaxSize;
}

/// A file's bytes as its objects lie in them, from its start to `size`.
struct FileBytes {
  uint32_t size;
  std::function<bool(uint32_t offset, ByteSpan bytes)> read;

  /// Those of the buffer's file, which record their errors.
  static FileBytes Of(Buffer& buffer);
  /// Those that are given, as they would be cached.
  static FileBytes Of(ByteView stored);
};

/// The offset of the first object that starts from `from` up to `to`, or to the end of the file;
/// `to` when none does. Nothing on an error.
std::optional<uint32_t> NextObject(const FileBytes& file, uint32_t from, uint32_t to = UINT32_MAX);

/// Whether an object starts anywhere from `from` up to `to`, or to the end of the file. Nothing on
/// an error.
std::optional<bool> HoldsObject(const FileBytes& file, uint32_t from, uint32_t to = UINT32_MAX);

/// Where the objects of the file end when the walk from one to the next by their sizes stops at
/// `offset`, before the end of the file, and nothing past it is an object: at `offset` itself,
/// where a file can end, when the bytes that follow are left over from something else; or, past
/// the end of the file, at the end of the free block that starts at `offset`, when the file lost
/// only the tail of that free space. Nothing when more of the file's data may lie past `offset`,
/// or on an error.
std::optional<uint64_t> ObjectsEndAt(const FileBytes& file, uint32_t offset);

/// Where the walk through the file's objects from the one at `from` ends, as above; its size when
/// the objects lead to its very end. `last`, if given, takes the offset of the last object that the
/// walk passed.
std::optional<uint64_t> ObjectsEnd(const FileBytes& file, uint32_t from = 0,
                                   uint32_t* last = nullptr);

/// The offset of exactly `AllocatedSize(size)` bytes, which still hold their old content; 0 on
/// failure. No object is smaller than 32 bytes.
uint32_t AllocateSpace(File& file, uint32_t size);
bool FreeSpace(File& file, uint32_t offset, uint32_t size);

/// Notices that a chain of offsets from a file runs in a circle, in constant memory.
class ChainGuard {
 public:
  explicit ChainGuard(const File& file) : file_(file) {}

  /// Call for each link. False, with `RV_IntegrityFailure`, within three rounds of a circle.
  bool Visit(uint32_t offset);

 private:
  const File& file_;
  uint32_t landmark_ = 0;
  uint32_t steps_ = 0;
};

}  // namespace brevon::portdb
