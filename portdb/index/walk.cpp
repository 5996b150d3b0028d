// Reading a tree: by number, by key and by record.
#include <algorithm>

#include "portdb/index/tree.h"

namespace brevon::portdb {

// A filter's trees lie in a file of their own, which must exist when that layer is asked for.
Tree::Tree(Table& table, Layer layer)
    : table_(table),
      layer_(layer),
      store_(layer == Layer::kFilter ? *table.filter_file : table.file),
      root_(store_) {}

Tree::Tree(Table& table, Layer layer, uint16_t field, bool hide_confidential) : Tree(table, layer) {
  hide_confidential_ = hide_confidential;
  if (!store_.Check(CheckExists(table) && table.field(field))) return;
  ChainGuard guard(store_.file());
  for (uint32_t at = FirstRoot(); at && store_.Check(guard.Visit(at));) {
    const Node root = Node::Load(store_, at);
    if (root.field() == field) {
      root_ = Checked(root);
      store_.Require(root.level() == 0);
      return;
    }
    at = root.Get(Node::kNext);
  }
  store_.Check(Fail(RV_Warning, ""));
}

/// The node, if its keys are those of a field of the table.
Node Tree::Checked(const Node& node) {
  // The field number is tested first because FieldOf uses it as an index. Levels run from 0
  // through one for each secondary field to a last one for the unique id.
  const bool sound = node.field() < table_.fields.size() &&
                     node.Get(Node::kKeySize) == AllocatedSize(FieldOf(node).type().key_size) &&
                     node.level() <= kMaxSecondaryFields + 1;
  return store_.Require(sound) ? node : Node(store_);
}

/// The child or the group that an entry of `node` leads to.
Node Tree::Below(const Node& node, Entry entry, int depth) {
  const Node below = Node::Load(store_, entry.offset());
  const bool belongs = node.inner() ? below.level() == node.level() && below.field() == node.field()
                                    : below.level() == node.level() + 1;
  // Equal counts let a walk carry a record number down: what is within the entry's count is also
  // within the node's. The depth limit ends a walk that runs in a circle.
  store_.Require(belongs && below.count() > 0 && below.counts() == entry.counts &&
                 depth < kMaxDepth);
  return Checked(below);
}

/// A key below all others belongs to the first child, whichever entry has it.
uint32_t Tree::ChildFor(const Node& node, ByteView element) {
  const uint32_t index = Search(node, element).index;
  return index > 0 ? index : node.First();
}

/// The leaf where the element belongs. Adds the records of the leaves in front of it to `before`.
Node Tree::LeafFor(Node node, ByteView element, uint32_t& before) {
  // `before` is added to and not reset, so NumberOf can carry it from a tree into its groups. A
  // failed load gives an empty leaf, which ends the loop.
  for (int depth = 0; node.inner(); ++depth) {
    const uint32_t index = ChildFor(node, element);
    before += node.CountBefore(index, hide_confidential_);
    node = Below(node, node.At(index), depth);
  }
  return node;
}

// `number` must lie between 1 and the node's visible count. Each Seek reduces it to the number
// within the chosen entry.
Tree::Place Tree::PlaceOf(Node node, uint32_t number) {
  for (int depth = 0;; ++depth) {
    const uint32_t index = node.Seek(number, hide_confidential_);
    if (!node.inner()) return {node, index, number};
    node = Below(node, node.At(index), depth);
  }
}

/// Steps from where the last walk ended, if that is close by and in the same leaf.
std::optional<Tree::Place> Tree::PlaceNearCursor(uint32_t number) {
  constexpr int kMaxSteps = 8;
  const LeafCursor& cursor = table_.cursor;
  if (cursor.root != root_.offset() || cursor.file != &store_.file() ||
      cursor.generation != store_.file().buffer->generation() ||
      cursor.hides_confidential != hide_confidential_) {
    return std::nullopt;
  }
  const Node leaf = Node::Load(store_, cursor.leaf);
  const auto visible = [&](uint32_t i) { return leaf.At(i).counts.visible(hide_confidential_); };
  uint32_t index = cursor.entry;
  uint32_t before = cursor.before;
  // `before` counts the records in front of `index`. With the cursor at entry 5, 12 records before
  // it and one in it, number 14 steps to entry 6 with `before` 13 and is record 1 there. Leaving
  // the leaf ends the search, and RecordAt walks from the root.
  for (int step = 0; step < kMaxSteps && index >= 1 && index <= leaf.count(); ++step) {
    if (number <= before) {
      before -= visible(--index);
    } else if (const uint32_t within = visible(index); number - before > within) {
      before += within;
      ++index;
    } else {
      return Place{leaf, index, number - before};
    }
  }
  return std::nullopt;
}

uint32_t Tree::RecordAt(Place place) {
  Entry entry = place.leaf.At(place.index);
  while (entry.is_group()) {
    // Depth can restart at 0 for each group, because Below demands a level one higher each time
    // and Checked limits the level.
    place = PlaceOf(Below(place.leaf, entry, 0), place.number);
    entry = place.leaf.At(place.index);
  }
  return store_.Require(entry.offset() != 0) ? entry.offset() : 0;
}

uint32_t Tree::RecordAt(uint32_t number) {
  if (number == 0 || number > count()) return 0;
  std::optional<Place> place = PlaceNearCursor(number);
  if (!place) place = PlaceOf(root_, number);
  if (!ok()) return 0;
  // The cursor keeps the leaf of the outer tree, not of a group. If number 14 is the second record
  // of its entry, `before` is 12.
  table_.cursor = {.file = &store_.file(),
                   .generation = store_.file().buffer->generation(),
                   .root = root_.offset(),
                   .hides_confidential = hide_confidential_,
                   .leaf = place->leaf.offset(),
                   .entry = place->index,
                   .before = number - place->number};
  return RecordAt(*place);
}

// Each round adds the records in front of the key, then enters the group, if any, with that tree's
// key. Two records before the entry and three before the place in its group make number 6.
uint32_t Tree::NumberOf(const Object& record) {
  if (count() == 0) return 0;  // No neighbour to number it by.
  uint32_t before = 0;
  for (Node node = root_; ok();) {
    const ByteView element = FirstKeyOf(record, node).bytes;
    const Node leaf = LeafFor(node, element, before);
    const uint32_t index = Search(leaf, element).index;
    if (index == 0) return before + 1;
    before += leaf.CountBefore(index, hide_confidential_);
    const Entry entry = leaf.At(index);
    if (!entry.is_group()) return before + 1;
    node = Below(leaf, entry, 0);
  }
  return 0;
}

/// The first of an entry's records whose key is the element even with case counting.
Tree::Match Tree::FindWithCase(const Place& first, ByteView element, uint32_t before) {
  // The search ignored case, so the entry may hold several spellings, and each visible record is
  // read until one matches. Without a match `before` still points to the front of the entry.
  const uint32_t records = first.leaf.At(first.index).counts.visible(hide_confidential_);
  const auto matches = [&](const Value& key) {
    return Compare(root_, element, key.bytes, Case::kCounts) == 0;
  };
  for (uint32_t number = 1; number <= records && ok(); ++number) {
    const Object record = ReadImage(RecordAt({first.leaf, first.index, number}));
    if (std::ranges::any_of(KeysOf(record, root_), matches)) {
      return {record.offset(), before + number - 1};
    }
  }
  return {0, before};
}

Tree::Match Tree::Find(ByteView element, uint16_t mode) {
  if (!ok()) return {};
  Match match;
  const Node leaf = LeafFor(root_, element, match.before);
  const auto [index, equal] = Search(leaf, element);
  // Without an equal key, entry `index` is itself in front of the key, hence the `+ 1`. Seeking 30
  // among single records 10, 20 and 40 gives `before` 2.
  match.before += leaf.CountBefore(equal ? index : index + 1, hide_confidential_);

  if (equal && leaf.At(index).counts.visible(hide_confidential_) > 0) {
    if (FieldOf(root_).text() && !(mode & kFindIgnoreCase)) {
      match = FindWithCase({leaf, index, 1}, element, match.before);
    } else {
      match.record = RecordAt({leaf, index, 1});
    }
  }
  // Unless the mode asks for an exact match, the next visible record is taken. After a miss on
  // case alone, that is the first record of the same entry.
  if (!match.record && !(mode & kFindExact)) match.record = RecordAt(match.before + 1);
  return ok() ? match : Match{};
}

std::optional<Tree::KeyCopy> Tree::KeyAt(uint32_t number, bool distinguishing) {
  if (!ok() || !store_.Check((number >= 1 && number <= count()) || Fail(RV_EndOfTable))) {
    return std::nullopt;
  }
  Place place = PlaceOf(root_, number);
  // Stops above a group ordered by unique id, so the key returned is the last one from a secondary
  // field, or the index's own.
  for (Entry entry; distinguishing && (entry = place.leaf.At(place.index)).is_group();) {
    const Node group = Below(place.leaf, entry, 0);
    if (group.field() == kUniqueIdField) break;
    place = PlaceOf(group, place.number);
  }

  ByteView element = ElementAt(place.leaf, place.index);
  // The element is a view that further reads may invalidate, so it is copied before the record is
  // read.
  Bytes copy(element.begin(), element.end());
  const Field& field = FieldOf(place.leaf);
  if (!field.text()) {
    // Keys are stored at their allocated size; this cuts the copy to the size of the field's type.
    copy.resize(field.type().key_size);
  } else if (hide_confidential_ && place.leaf.At(place.index).counts.confidential > 0) {
    // The key may be a hidden record's, spelt in its own way.
    const Object record = ReadImage(RecordAt(place));
    element = KeyEqualTo(record, place.leaf, copy).bytes;
    copy = Bytes(element.begin(), element.end());
  }
  return ok() ? std::optional(KeyCopy{field.number(), std::move(copy)}) : std::nullopt;
}

}  // namespace brevon::portdb
