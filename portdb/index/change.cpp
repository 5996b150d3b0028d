// Changing a tree. Nodes grow and then split; they are never merged, and freed only when empty.
#include "portdb/index/tree.h"

namespace brevon::portdb {
namespace {

/// What a tombstone has in place of a record.
constexpr uint32_t kNoRecord = -4;

Entry ChildEntry(const Node& child) { return {child.offset(), child.counts()}; }
Entry GroupEntry(const Node& group) { return {group.offset() | Entry::kGroup, group.counts()}; }

Bytes Copy(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

std::array<uint8_t, text_key::kSize> TextKey(const Object& record, Value key) {
  std::array<uint8_t, text_key::kSize> bytes;
  Set(bytes, text_key::kText, key.offset);
  Set(bytes, text_key::kRecord, record.offset());
  return bytes;
}

}  // namespace

uint32_t Tree::FirstRoot() const {
  if (layer_ == Layer::kFilter) return table_.first_filter_index;
  return table_.descriptor.Get(layer_ == Layer::kFile ? table_descriptor::kFirstIndex
                                                      : table_descriptor::kTombstones);
}

void Tree::SetFirstRoot(uint32_t offset) {
  if (!ok()) return;
  if (layer_ == Layer::kFilter) {
    table_.first_filter_index = offset;
    return;
  }
  table_.descriptor.Set(
      layer_ == Layer::kFile ? table_descriptor::kFirstIndex : table_descriptor::kTombstones,
      offset);
  store_.Check(WriteDescriptor(table_));
}

bool Tree::Create(Table& table, Layer layer, const Field& field, const Secondaries& secondaries) {
  Tree tree(table, layer);
  Node root = Node::Create(tree.store_, table.id(), field.number(), field.type().key_size);
  root.SetSecondaries(secondaries);
  root.Set(Node::kFlags, layer == Layer::kTombstones ? Node::kTombstones : 0);
  root.LinkBetween(0, tree.FirstRoot());
  root.Save();
  tree.SetFirstRoot(root.offset());
  return tree.ok();
}

bool Tree::SetSecondaries(const Secondaries& secondaries) {
  root_.SetSecondaries(secondaries);
  root_.Save();
  return ok();
}

Entry Tree::EntryFor(const Object& record) const {
  return {layer_ == Layer::kTombstones ? kNoRecord : record.offset(), {1, IsConfidential(record)}};
}

/// Taken from the leaf, because nothing keeps the key of an entry 0 in order.
Bytes Tree::LowestKey(Node node) {
  for (int depth = 0; node.inner(); ++depth) node = Below(node, node.At(node.First()), depth);
  return Copy(node.KeyAt(1));
}

bool Tree::Insert(const Object& record) {
  if (!ok()) return false;
  const uint32_t old_root = root_.offset();
  if (FieldOf(root_).is(kFieldList) || FieldOf(root_).text()) {
    for (const Value& key : KeysOf(record, root_)) InsertBelowRoot(root_, record, key, 0);
  } else {
    InsertBelowRoot(root_, record, FirstKeyOf(record, root_), 0);
  }
  if (root_.offset() != old_root && FirstRoot() == old_root) SetFirstRoot(root_.offset());
  return ok();
}

/// A root that splits is replaced, in its chain too, by a new one above both halves.
void Tree::InsertBelowRoot(Node& root, const Object& record, Value key, int depth) {
  std::optional<Node> sibling = InsertBelow(root, record, key, depth).sibling;
  if (!sibling) return;
  Node above = root.CreateAlike();
  above.Set(Node::kFlags, root.Get(Node::kFlags) | Node::kInner);
  above.LinkBetween(root.Get(Node::kPrevious), sibling->Get(Node::kNext));
  root.Set(Node::kPrevious, 0);
  root.Save();
  sibling->Set(Node::kNext, 0);
  sibling->Save();

  above.Put(0, ChildEntry(root));
  if (root.level() == 0) above.PutKey(0, LowestKey(root));
  above.Insert(1, ChildEntry(*sibling), Copy(sibling->KeyAt(1)));
  root = above;
}

Tree::Change Tree::InsertBelow(Node& node, const Object& record, Value key, int depth) {
  if (!ok()) return {};
  if (!node.inner()) {
    const auto [index, equal] = Search(node, key.bytes);
    if (equal) {
      if (layer_ != Layer::kTombstones) InsertIntoGroup(node, index, record, depth);
      return {};
    }
    const auto text = TextKey(record, key);
    const ByteView stored = FieldOf(node).text() ? ByteView(text) : key.bytes;
    return {.lowest_key_changed = index == 0,
            .sibling = node.Insert(index + 1, EntryFor(record), stored)};
  }

  const uint32_t index = ChildFor(node, key.bytes);
  Node child = Below(node, node.At(index), depth);
  const Change below = InsertBelow(child, record, key, depth + 1);
  node.Put(index, ChildEntry(child));
  if (below.lowest_key_changed) node.PutKey(index, LowestKey(child));
  Change change{.lowest_key_changed = below.lowest_key_changed && index == node.First()};
  if (below.sibling) {
    const Bytes separator = Copy(below.sibling->KeyAt(1));
    change.sibling = node.Insert(index + 1, ChildEntry(*below.sibling), separator);
  } else {
    node.Save();
  }
  return change;
}

void Tree::InsertIntoGroup(Node& leaf, uint32_t index, const Object& record, int depth) {
  const Entry entry = leaf.At(index);
  if (!store_.Check(entry.offset() != record.offset() ||
                    Fail(RV_DuplicateValueInField, leaf.field()))) {
    return;
  }
  Node group = entry.is_group() ? Below(leaf, entry, depth)
                                : StartGroup(leaf, ReadImage(entry.offset()), depth);
  InsertBelowRoot(group, record, FirstKeyOf(record, group), depth + 1);
  leaf.Put(index, GroupEntry(group));
  leaf.Save();
}

Node Tree::StartGroup(const Node& leaf, const Object& first_record, int depth) {
  const Secondaries secondaries = root_.secondaries();
  const Field* field =
      table_.field(secondaries[std::min<size_t>(leaf.level(), kMaxSecondaryFields)]);
  store_.Check(field && (field->number() != leaf.field() || Fail(RV_Failure)));
  if (!field || !ok()) return Node(store_);
  Node group = Node::Create(store_, table_.id(), field->number(), field->type().key_size);
  group.Set(Node::kLevel, leaf.level() + 1);
  InsertBelowRoot(group, first_record, FirstKeyOf(first_record, group), depth + 1);
  return group;
}

Tree::Removal Tree::Remove(const Object& record) {
  if (!ok()) return Removal::kFailed;
  bool missing = false;
  for (const Value& key : KeysOf(record, root_)) {
    missing = missing || RemoveBelow(root_, record, key, 0).missing;
  }
  return !ok() ? Removal::kFailed : missing ? Removal::kMissing : Removal::kDone;
}

/// Whatever is written is written on the way back, so a key that is missing changes nothing.
Tree::Change Tree::RemoveBelow(Node& node, const Object& record, Value key, int depth) {
  if (!ok()) return {.missing = true};
  if (!node.inner()) return RemoveFromLeaf(node, record, key, depth);

  const uint32_t index = ChildFor(node, key.bytes);
  const bool first = index == node.First();
  Node child = Below(node, node.At(index), depth);
  const Change below = RemoveBelow(child, record, key, depth + 1);
  if (below.missing) return below;
  if (child.count() == 0) {
    child.Unlink();
    child.Free();
    RemoveChild(node, index, depth);
  } else {
    node.Put(index, ChildEntry(child));
    if (below.lowest_key_changed) node.PutKey(index, LowestKey(child));
  }
  node.Save();
  return {.lowest_key_changed = below.lowest_key_changed && first};
}

/// A node with a count of 0 holds nothing: a last child in entry 0 moves to entry 1.
void Tree::RemoveChild(Node& node, uint32_t index, int depth) {
  node.Remove(index);
  if (node.count() > 0) return;
  const Entry last = node.At(0);
  if (!last.offset()) return node.Set(Node::kFlags, node.Get(Node::kFlags) & ~Node::kInner);
  const Bytes key = LowestKey(Below(node, last, depth));
  node.Remove(0);
  node.Insert(1, last, key);
}

Tree::Change Tree::RemoveFromLeaf(Node& leaf, const Object& record, Value key, int depth) {
  const auto [index, equal] = Search(leaf, key.bytes);
  const Entry entry = equal ? leaf.At(index) : Entry{};
  if (!entry.is_group()) {
    if (entry.offset() != EntryFor(record).offset()) return {.missing = true};
  } else {
    Node group = Below(leaf, entry, depth);
    if (RemoveBelow(group, record, FirstKeyOf(record, group), depth + 1).missing) {
      return {.missing = true};
    }
    if (group.count() > 0) {
      leaf.Put(index, GroupEntry(group));
      leaf.Save();
      return {.lowest_key_changed = RenameGroup(leaf, index, record, key.bytes) && index == 1};
    }
    group.Free();
  }
  leaf.Remove(index);
  leaf.Save();
  return {.lowest_key_changed = index == 1};
}

/// If a group's text key names the record that left it, makes it name one that stays.
bool Tree::RenameGroup(Node& leaf, uint32_t index, const Object& removed, ByteView element) {
  if (!FieldOf(leaf).text() || Get(leaf.KeyAt(index), text_key::kRecord) != removed.offset()) {
    return false;
  }
  const Object heir = ReadImage(RecordAt({leaf, index, 1}));
  leaf.PutKey(index, TextKey(heir, KeyEqualTo(heir, leaf, element)));
  return true;
}

bool Tree::Free() {
  root_.Unlink();
  if (FirstRoot() == root_.offset()) SetFirstRoot(root_.Get(Node::kNext));
  FreeBelow(root_, 0);
  return ok();
}

void Tree::FreeBelow(Node node, int depth) {
  for (uint32_t index = 0; index <= node.count() && ok(); ++index) {
    const Entry entry = node.At(index);
    if (node.inner() ? entry.offset() != 0 : entry.is_group()) {
      FreeBelow(Below(node, entry, depth), depth + 1);
    }
  }
  node.Free();
}

}  // namespace brevon::portdb
