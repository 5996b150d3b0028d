/*
 * Reads and edits the nodes of a counted B-tree in place, with just a node's header held in
 * memory. Entries are read, moved and cleared through the store by file offset, while counts,
 * links and capacity change in the header. An insert into a full node first tries to move it to a
 * larger place, then splits it, and saves what it changed; after a removal the caller has to save.
 * Nodes of one operation share the store's failure flag.
 */
#include "portdb/index/node.h"

#include <algorithm>

namespace brevon::portdb {
namespace {

constexpr uint32_t kMaxCapacity = 400;
constexpr uint32_t kMaxNodeSize = 16384;
constexpr uint32_t kMaxKeySize = kVirtualNameSize;

// Nodes grow before they split, so that a small index is one node. Groups are mostly small.
constexpr uint32_t kIndexGrowth = 50;
constexpr uint32_t kGroupGrowth = 8;

constexpr std::array<uint8_t, kMaxNodeSize> kZeros{};

}  // namespace

// The whole range is read before any of it is written, which is what lets the ranges overlap. The
// length must not exceed kMaxNodeSize.
void NodeStore::Move(uint32_t to, uint32_t from, uint32_t length) {
  if (length == 0) return;
  std::array<uint8_t, kMaxNodeSize> bytes;
  const ByteSpan moved(bytes.data(), length);
  if (Check(ok_ && file_.buffer->Read(from, moved))) Write(to, moved);
}

// Sums are in 64 bits because count and capacity are not bounded yet. With 8-byte keys an entry
// takes 20 bytes, so capacity 3 gives a size of 76 + 4 * 20 = 156. If count is 1, a room of 116 to
// 155 bytes still holds both entries.
bool Node::IsCutInItsRoom(const FileBytes& file, uint32_t offset) {
  std::array<uint8_t, kHeaderSize> head;
  if (!Fits(offset, head.size(), file.size) || !file.read(offset, head)) return false;
  const uint32_t size = portdb::Get(head, object::kSize);
  const uint32_t room = file.size - offset;
  const uint64_t stride = kEntrySize + uint64_t{portdb::Get(head, kKeySize)};
  const uint64_t capacity = portdb::Get(head, kCapacity);
  const uint64_t count = portdb::Get(head, kCount);
  return portdb::Get(head, object::kTag) == kBlockTag && IsSoundHead(head, offset) && size > room &&
         count <= capacity && kHeaderSize + (capacity + 1) * stride == size &&
         kHeaderSize + (count + 1) * stride <= room;
}

std::optional<uint64_t> ObjectsOrCutNodeEnd(const FileBytes& file, uint32_t* last) {
  uint32_t walked = 0;
  const std::optional<uint64_t> end = ObjectsEnd(file, 0, &walked);
  if (last) *last = walked;
  std::array<uint8_t, object::kHeaderSize> head;
  if (end || !file.read(walked, head)) return end;
  const uint32_t next = walked + portdb::Get(head, object::kSize);
  if (!Node::IsCutInItsRoom(file, next) || !file.read(next, head)) return std::nullopt;
  if (last) *last = next;
  return uint64_t{next} + portdb::Get(head, object::kSize);
}

Node Node::Load(NodeStore& store, uint32_t offset) {
  Node node(store);
  std::ranges::copy(store.View(offset, kHeaderSize), node.header_.begin());
  const Tag tag = node.Get(object::kTag);
  // The tag is tested first, so that another kind of object is reported as RV_BadID and not as
  // damage.
  store.Check(store.ok() && (tag == kBlockTag || Fail(RV_BadID, tag, kBlockTag, offset)));
  return store.Require(IsSoundHeader(node.header_, offset, store.file().buffer->size()))
             ? node
             : Node(store);
}

bool Node::IsSoundHeader(ByteView header, uint32_t offset, uint32_t file_size) {
  const auto get = [&](auto member) { return portdb::Get(header, member); };
  const uint32_t capacity = get(kCapacity);
  const uint32_t size = get(object::kSize);
  const uint32_t stride = kEntrySize + get(kKeySize);
  // Entry 0 takes a slot beyond the capacity, hence `capacity + 1`. A size larger than needed is
  // accepted.
  return get(object::kOffset) == offset && Fits(offset, size, file_size) &&
         get(kKeySize) <= kMaxKeySize && capacity >= kFirstCapacity && capacity <= kMaxCapacity &&
         get(kCount) <= capacity &&
         kHeaderSize + (capacity + 1) * stride <= std::min(size, kMaxNodeSize) &&
         get(kConfidential) <= get(kTotal) && get(kTotal) <= file_size / kEntrySize;
}

Node Node::Create(NodeStore& store, DBUNIQID table, uint16_t field, uint16_t key_size) {
  Node pattern(store);
  pattern.Set(object::kTag, kBlockTag);
  pattern.Set(kTable, table);
  pattern.Set(kField, field);
  pattern.Set(kKeySize, static_cast<uint16_t>(AllocatedSize(key_size)));
  return pattern.CreateAlike();
}

// Table, field, key size, level, flags and secondary fields carry over. The header exists in
// memory until the caller saves it.
Node Node::CreateAlike(uint32_t capacity) const {
  Node node = *this;
  for (const auto member : {object::kStamp, kPrevious, kNext, kCount, kTotal, kConfidential}) {
    node.Set(member, 0);
  }
  node.Set(object::kId, NewId(store_->file()));
  node.Allocate(CapacityFor(capacity));
  return node;
}

Secondaries Node::secondaries() const {
  Secondaries fields{};
  for (size_t i = 0; i < kMaxSecondaryFields; ++i) {
    fields[i] = brevon::Load<uint16_t>(header_, kSecondaries.offset + i * sizeof(uint16_t));
    if (fields[i] == 0) break;
  }
  return fields;
}

void Node::SetSecondaries(const Secondaries& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    Store<uint16_t>(header_, kSecondaries.offset + i * sizeof(uint16_t), fields[i]);
  }
}

Counts Node::Sum(uint32_t first, uint32_t end) const {
  Counts sum;
  if (first >= end) return sum;
  const uint32_t step = stride();
  const ByteView entries = store_->View(EntryOffset(first), (end - first) * step);
  for (size_t at = 0; at + kEntrySize <= entries.size(); at += step) {
    const Counts counts = Decode(entries.subspan(at, kEntrySize)).counts;
    sum = {sum.total + counts.total, sum.confidential + counts.confidential};
  }
  return sum;
}

// `index` may be `count() + 1`, for the whole node. The shorter side is summed: with 10 entries
// and index 8, entries 8 to 10 are taken from the header's total.
uint32_t Node::CountBefore(uint32_t index, bool hide_confidential) const {
  if (IsPlainLeaf(hide_confidential)) return index - 1;
  if (index <= count() / 2) return Sum(0, index).visible(hide_confidential);
  return counts().visible(hide_confidential) - Sum(index, count() + 1).visible(hide_confidential);
}

// `number` starts at 1. With counts 4, 3 and 5, number 6 becomes 2 within the second of these
// entries. An unused entry 0 counts nothing and is passed over. Running out of entries means that
// the counts do not add up.
uint32_t Node::Seek(uint32_t& number, bool hide_confidential) const {
  if (IsPlainLeaf(hide_confidential) && number <= count()) return std::exchange(number, 1);
  const ByteView entries = store_->View(EntryOffset(0), (count() + 1) * stride());
  for (uint32_t index = 0; index <= count(); ++index) {
    const uint32_t visible = Decode(entries, index * stride()).counts.visible(hide_confidential);
    if (number <= visible) return index;
    number -= visible;
  }
  store_->Require(false);
  return 0;
}

void Node::AddCounts(Counts added, Counts removed) {
  Set(kTotal, Get(kTotal) + added.total - removed.total);
  Set(kConfidential, Get(kConfidential) + added.confidential - removed.confidential);
}

void Node::Put(uint32_t index, Entry entry) {
  AddCounts(entry.counts, At(index).counts);
  std::array<uint8_t, kEntrySize> bytes;
  Store<uint32_t>(bytes, kEntryReference, entry.reference);
  Store<uint32_t>(bytes, kEntryTotal, entry.counts.total);
  Store<uint32_t>(bytes, kEntryConfidential, entry.counts.confidential);
  store_->Write(EntryOffset(index), bytes);
}

void Node::PutKey(uint32_t index, ByteView key) {
  std::array<uint8_t, kMaxKeySize> bytes;
  const ByteSpan padded(bytes.data(), Get(kKeySize));
  const auto end = std::copy_n(key.begin(), std::min(key.size(), padded.size()), padded.begin());
  std::fill(end, padded.end(), 0);
  store_->Write(EntryOffset(index) + kEntrySize, padded);
}

void Node::Clear(uint32_t first, uint32_t end) {
  store_->Write(EntryOffset(first), ByteView(kZeros).first((end - first) * stride()));
}

std::optional<Node> Node::Insert(uint32_t index, Entry entry, ByteView key) {
  if (!store_->ok()) return std::nullopt;
  if (count() == Get(kCapacity)) Grow();
  std::optional<Node> sibling;
  if (count() == Get(kCapacity)) sibling = Split();
  if (!store_->ok()) return std::nullopt;

  // After a split `count()` is that of the lower half. If 10 entries became 5 and 5, index 8 is
  // entry 3 of the sibling.
  const bool upper = sibling && index > count();
  Node& node = upper ? *sibling : *this;
  if (upper) index -= count();
  store_->Move(node.EntryOffset(index + 1), node.EntryOffset(index),
               (node.count() + 1 - index) * stride());
  // The slot still holds the entry just copied one place up. Put would take its counts off the
  // totals if they were not zeroed first.
  node.Clear(index, index + 1);
  node.Put(index, entry);
  node.PutKey(index, key);
  node.Set(kCount, node.count() + 1);
  Save();
  if (sibling) sibling->Save();
  return sibling;
}

void Node::Remove(uint32_t index) {
  if (!store_->ok()) return;
  // The counts must be taken off before the move overwrites the entry.
  AddCounts({}, At(index).counts);
  if (index == 0) return Clear(0, 1);
  store_->Move(EntryOffset(index), EntryOffset(index + 1), (count() - index) * stride());
  Clear(count(), count() + 1);
  Set(kCount, count() - 1);
}

void Node::Save() {
  Set(object::kStamp, NextStamp(store_->file(), Get(object::kStamp)));
  store_->Write(offset(), header_);
}

// The neighbour is changed in the file, so another Node held in memory for it keeps the old link
// and would write it back if saved.
void Node::SetLinkOf(uint32_t neighbour, Member<uint32_t> link, uint32_t target) const {
  if (!neighbour) return;
  Node node = Load(*store_, neighbour);
  node.Set(link, target);
  node.Save();
}

void Node::LinkBetween(uint32_t previous, uint32_t next) {
  Set(kPrevious, previous);
  Set(kNext, next);
  SetLinkOf(previous, kNext, offset());
  SetLinkOf(next, kPrevious, offset());
}

void Node::Unlink() {
  SetLinkOf(Get(kPrevious), kNext, Get(kNext));
  SetLinkOf(Get(kNext), kPrevious, Get(kPrevious));
}

void Node::Free() {
  store_->Check(store_->ok() && FreeSpace(store_->file(), offset(), Get(object::kSize)));
}

// One slot is set aside for entry 0. With 38-byte keys an entry takes 50 bytes, 326 fit after the
// header, and the capacity is at most 325.
uint32_t Node::CapacityFor(uint32_t wanted) const {
  return std::min({wanted, kMaxCapacity, (kMaxNodeSize - kHeaderSize) / stride() - 1});
}

// Replaces offset, size and capacity, so Grow copies the node first. All slots are zeroed because
// Sum and Seek may read entry 0 even when it is unused.
void Node::Allocate(uint32_t capacity) {
  const uint32_t size = kHeaderSize + (capacity + 1) * stride();
  Set(object::kOffset, store_->ok() ? AllocateSpace(store_->file(), size) : 0);
  Set(object::kSize, size);
  Set(kCapacity, capacity);
  store_->Check(offset() != 0);
  Clear(0, capacity + 1);
}

// A full group node with 3 entries gets room for 11, one at level 0 room for 53. At the limit
// nothing changes, and Insert splits. A move changes `offset()`, so an entry leading here must be
// updated.
void Node::Grow() {
  const uint32_t capacity = CapacityFor(count() + (level() == 0 ? kIndexGrowth : kGroupGrowth));
  if (capacity <= count()) return;
  Node old = *this;
  Allocate(capacity);
  store_->Move(EntryOffset(0), old.EntryOffset(0), (count() + 1) * stride());
  old.Free();
  LinkBetween(Get(kPrevious), Get(kNext));
}

// With 5 entries, `half` is 2 and `first` is 4: entries 4 and 5 become 1 and 2 of the sibling.
// Their counts are summed before Clear wipes them.
Node Node::Split() {
  const uint32_t half = count() / 2;
  const uint32_t first = count() - half + 1;
  const Counts moved = Sum(first, count() + 1);
  Node sibling = CreateAlike(half + kFirstCapacity);
  store_->Move(sibling.EntryOffset(1), EntryOffset(first), half * stride());
  Clear(first, count() + 1);
  sibling.Set(kCount, half);
  sibling.AddCounts(moved, {});
  Set(kCount, count() - half);
  AddCounts({}, moved);

  // The 0 keeps LinkBetween from loading this node, whose saved header is out of date during the
  // split. Insert saves both halves with the links set below.
  sibling.LinkBetween(0, Get(kNext));
  sibling.Set(kPrevious, offset());
  Set(kNext, sibling.offset());
  return sibling;
}

}  // namespace brevon::portdb
