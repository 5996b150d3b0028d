// The nodes of a counted B-tree, read and changed in the file. See docs/database-tables.md.
#pragma once

#include <array>

#include "portdb/index.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {

/// An index's secondary fields, and then zeros.
using Secondaries = std::array<uint16_t, kMaxSecondaryFields + 1>;

/// The records below an entry or a node.
struct Counts {
  uint32_t total = 0;
  uint32_t confidential = 0;

  uint32_t visible(bool hide_confidential) const {
    return hide_confidential ? total - confidential : total;
  }
  friend bool operator==(Counts, Counts) = default;
};

struct Entry {
  /// In a leaf: the reference is not a record but the tree of all records with this key.
  static constexpr uint32_t kGroup = 1;
  static constexpr uint32_t kFlags = 3;

  uint32_t reference = 0;
  Counts counts;

  uint32_t offset() const { return reference & ~kFlags; }
  bool is_group() const { return reference & kGroup; }
};

/// The file as one operation on a tree sees it. The first failure sticks: from then on reads give
/// nothing and writes do nothing, so an algorithm runs to its end and tests `ok()` once.
class NodeStore {
 public:
  explicit NodeStore(File& file) : file_(file) {}
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  File& file() const { return file_; }
  bool ok() const { return ok_; }
  bool Check(bool succeeded) { return ok_ = ok_ && succeeded; }
  /// For what is true of every sound file.
  bool Require(bool sound) { return ok_ = ok_ && (sound || Damaged(file_)); }

  /// Valid until the store or its file is next used.
  ByteView View(uint32_t offset, uint32_t length) {
    const auto bytes = ok_ ? file_.buffer->View(offset, length, scratch_) : std::nullopt;
    return Check(bytes.has_value()) ? *bytes : ByteView();
  }
  void Write(uint32_t offset, ByteView bytes) { ok_ = ok_ && file_.buffer->Write(offset, bytes); }
  /// The ranges may overlap.
  void Move(uint32_t to, uint32_t from, uint32_t length);

 private:
  File& file_;
  bool ok_ = true;
  Bytes scratch_;
};

/// Where the objects of the file end, as `ObjectsEnd` tells, or else where the last of them ends
/// when it is a node cut in its room: the objects are whole, and the file lost only room that held
/// nothing. `last` is as for `ObjectsEnd`, or that node.
std::optional<uint64_t> ObjectsOrCutNodeEnd(const FileBytes& file, uint32_t* last = nullptr);

/// A node's header in memory; its entries stay in the file. Changes to entries are written at once,
/// and `Save` writes the header. Entries 1 to `count()` are in use, and in an inner node entry 0
/// may be. A node that failed to load is an empty leaf.
class Node {
 public:
  static constexpr uint32_t kHeaderSize = 76;
  static constexpr uint32_t kEntrySize = 12;  ///< Without the key.
  // An entry's bytes: what it points to, then the counts below it.
  static constexpr uint32_t kEntryReference = 0;
  static constexpr uint32_t kEntryTotal = 4;
  static constexpr uint32_t kEntryConfidential = 8;
  static constexpr Member<DBUNIQID> kTable{24};
  /// Within a level of a tree; the roots of a table's indexes are chained the same way.
  static constexpr Member<uint32_t> kPrevious{32};
  static constexpr Member<uint32_t> kNext{36};
  static constexpr Member<uint32_t> kCapacity{40};
  static constexpr Member<uint32_t> kCount{44};
  static constexpr Member<uint32_t> kTotal{48};
  static constexpr Member<uint32_t> kConfidential{52};
  static constexpr Member<uint16_t> kField{56};
  static constexpr Member<uint16_t> kKeySize{58};
  /// 0 in an index's own tree, and one more in each tree of equal keys below.
  static constexpr Member<uint16_t> kLevel{60};
  static constexpr Member<uint16_t> kFlags{62};
  static constexpr Area kSecondaries{64, sizeof(Secondaries)};
  static constexpr uint16_t kInner = 1;
  static constexpr uint16_t kTombstones = 2;

  /// Whether the object at `offset` is a node that runs past the end of the file with room that
  /// holds no entry, and nothing else: the entries in use, and entry 0, lie in the file.
  static bool IsCutInItsRoom(const FileBytes& file, uint32_t offset);

  /// No node; `Load` and `Create` make it one.
  explicit Node(NodeStore& store) : store_(&store) {}
  static Node Load(NodeStore& store, uint32_t offset);
  /// Whether the header can be that of a node at `offset` in a file of `file_size` bytes, with room
  /// for its capacity. `Load` refuses any other.
  static bool IsSoundHeader(ByteView header, uint32_t offset, uint32_t file_size);
  static Node Create(NodeStore& store, DBUNIQID table, uint16_t field, uint16_t key_size);
  /// A new empty node for the same place in the same tree, linked to nothing.
  Node CreateAlike(uint32_t capacity = kFirstCapacity) const;

  template <typename T>
  T Get(Member<T> member) const {
    return portdb::Get(header_, member);
  }
  template <typename T>
  void Set(Member<T> member, std::type_identity_t<T> value) {
    portdb::Set(header_, member, value);
  }

  uint32_t offset() const { return Get(object::kOffset); }
  uint32_t count() const { return Get(kCount); }
  uint16_t field() const { return Get(kField); }
  uint16_t level() const { return Get(kLevel); }
  bool inner() const { return Get(kFlags) & kInner; }
  Counts counts() const { return {Get(kTotal), Get(kConfidential)}; }
  Secondaries secondaries() const;
  void SetSecondaries(const Secondaries& fields);

  Entry At(uint32_t index) const { return Decode(store_->View(EntryOffset(index), kEntrySize)); }
  /// Valid as long as a view of the store.
  ByteView KeyAt(uint32_t index) const {
    return store_->View(EntryOffset(index) + kEntrySize, Get(kKeySize));
  }
  /// The first entry that is in use.
  uint32_t First() const { return inner() && At(0).offset() ? 0 : 1; }

  /// The visible records below the entries in front of `index`.
  uint32_t CountBefore(uint32_t index, bool hide_confidential) const;
  /// The entry with visible record `number`, which becomes the number within that entry.
  uint32_t Seek(uint32_t& number, bool hide_confidential) const;

  void Put(uint32_t index, Entry entry);
  /// A short key is padded with zeros.
  void PutKey(uint32_t index, ByteView key);
  /// A node that is full moves to a larger place or, failing that, gives its upper half to a new
  /// sibling, which is returned. Saves both.
  std::optional<Node> Insert(uint32_t index, Entry entry, ByteView key);
  /// Entry 0 is only cleared.
  void Remove(uint32_t index);

  void Save();
  /// Puts the node between these two, and makes them point to it.
  void LinkBetween(uint32_t previous, uint32_t next);
  /// Joins its neighbours.
  void Unlink();
  void Free();

 private:
  static constexpr uint32_t kFirstCapacity = 3;

  static Entry Decode(ByteView bytes, size_t at = 0) {
    return {brevon::Load<uint32_t>(bytes, at + kEntryReference),
            {brevon::Load<uint32_t>(bytes, at + kEntryTotal),
             brevon::Load<uint32_t>(bytes, at + kEntryConfidential)}};
  }

  uint32_t stride() const { return kEntrySize + Get(kKeySize); }
  uint32_t EntryOffset(uint32_t index) const { return offset() + kHeaderSize + index * stride(); }
  /// Whether each entry stands for one record that is seen.
  bool IsPlainLeaf(bool hide_confidential) const {
    return !inner() && counts().total == count() && (!hide_confidential || !counts().confidential);
  }
  Counts Sum(uint32_t first, uint32_t end) const;
  void AddCounts(Counts added, Counts removed);
  uint32_t CapacityFor(uint32_t wanted) const;
  void Allocate(uint32_t capacity);
  void Clear(uint32_t first, uint32_t end);
  void SetLinkOf(uint32_t neighbour, Member<uint32_t> link, uint32_t target) const;
  void Grow();
  Node Split();

  NodeStore* store_;
  std::array<uint8_t, kHeaderSize> header_{};
};

}  // namespace brevon::portdb
