// One index, or a table's tombstones, as a counted B-tree.
//
// Records with equal keys share one leaf entry, which leads to a tree of its own: a group, ordered
// by the next secondary field and in the end by unique id. A text key is stored as the place of the
// text in a record, so each change keeps all keys naming records that are still in the tree.
#pragma once

#include "portdb/index/node.h"
#include "portdb/record/image.h"

namespace brevon::portdb {

/// A table's three chains of roots. The tombstones are one tree, on the unique id.
enum class Layer { kFile, kFilter, kTombstones };

/// It serves one operation under a lock. Once a call has failed, with its error recorded, `ok()` is
/// false and all results are zero.
class Tree {
 public:
  /// What became of a record's keys.
  enum class Removal { kDone, kMissing, kFailed };

  struct Match {
    uint32_t record = 0;  ///< Its offset; 0 when there is none.
    uint32_t before = 0;  ///< The records in front of it, or of the key.
  };

  struct KeyCopy {
    uint16_t field;
    Bytes element;  ///< In the stored form.
  };

  /// The index on `field`; `RV_Warning` when there is none.
  Tree(Table& table, Layer layer, uint16_t field, bool hide_confidential = false);

  /// Puts an empty tree at the head of its chain.
  static bool Create(Table& table, Layer layer, const Field& field, const Secondaries& secondaries);

  bool ok() const { return store_.ok(); }
  uint32_t count() const { return root_.counts().visible(hide_confidential_); }
  Secondaries secondaries() const { return root_.secondaries(); }

  // Records are numbered from 1 to `count()`.
  /// The offset of a record; 0 beyond the last one.
  uint32_t RecordAt(uint32_t number);
  /// A record that the tree does not hold, as a filter's may not, takes the number of the last
  /// record in front of its key, or 1; in a tree that shows no record, 0.
  uint32_t NumberOf(const Object& record);
  /// By the modes of `DBRECFIND`.
  Match Find(ByteView element, uint16_t mode);
  /// With `distinguishing`, the key within the innermost group that is not ordered by id.
  std::optional<KeyCopy> KeyAt(uint32_t number, bool distinguishing);

  /// Whether the record's keys all differ, as `Insert` needs; `RV_DuplicateValueInField` if not.
  bool CheckKeys(const Object& record);
  /// The record must be in the file as given, until it has been removed again.
  bool Insert(const Object& record);
  Removal Remove(const Object& record);
  bool SetSecondaries(const Secondaries& secondaries);
  /// Takes the tree out of its chain and frees its nodes.
  bool Free();

 private:
  /// Far deeper than any file's trees and groups together; what goes deeper runs in a circle.
  static constexpr int kMaxDepth = 64;

  /// An entry of a leaf, and a record's number within it.
  struct Place {
    Node leaf;
    uint32_t index;
    uint32_t number;
  };

  /// The last entry whose key is not above the one sought; 0 when all are.
  struct Probe {
    uint32_t index;
    bool equal;
  };

  /// What a change below a node means for the entry that leads to it.
  struct Change {
    bool missing = false;
    bool lowest_key_changed = false;
    std::optional<Node> sibling;
  };

  Tree(Table& table, Layer layer);

  // keys.cpp
  const Field& FieldOf(const Node& node) const { return table_.fields[node.field()]; }
  Object ReadImage(uint32_t record);
  Value FilingValue(const Object& record, const Node& node, const Field*& field);
  std::vector<Value> KeysOf(const Object& record, const Node& node);
  Value FirstKeyOf(const Object& record, const Node& node);
  Value KeyEqualTo(const Object& record, const Node& node, ByteView element);
  ByteView ElementAt(const Node& node, uint32_t index);
  int Compare(const Node& node, ByteView a, ByteView b, Case letter_case = Case::kIgnored);
  Probe Search(const Node& node, ByteView element);

  // walk.cpp
  Node Checked(const Node& node);
  Node Below(const Node& node, Entry entry, int depth);
  uint32_t ChildFor(const Node& node, ByteView element);
  Node LeafFor(Node node, ByteView element, uint32_t& before);
  Place PlaceOf(Node node, uint32_t number);
  std::optional<Place> PlaceNearCursor(uint32_t number);
  uint32_t RecordAt(Place place);
  Match FindWithCase(const Place& first, ByteView element, uint32_t before);

  // change.cpp
  uint32_t FirstRoot() const;
  void SetFirstRoot(uint32_t offset);
  Entry EntryFor(const Object& record) const;
  Bytes LowestKey(Node node);
  void InsertBelowRoot(Node& root, const Object& record, Value key, int depth);
  Change InsertBelow(Node& node, const Object& record, Value key, int depth);
  void InsertIntoGroup(Node& leaf, uint32_t index, const Object& record, int depth);
  Node StartGroup(const Node& leaf, const Object& first_record, int depth);
  Change RemoveBelow(Node& node, const Object& record, Value key, int depth);
  Change RemoveFromLeaf(Node& leaf, const Object& record, Value key, int depth);
  void RemoveChild(Node& node, uint32_t index, int depth);
  bool RenameGroup(Node& leaf, uint32_t index, const Object& removed, ByteView element);
  void FreeBelow(Node node, int depth);

  Table& table_;
  Layer layer_;
  bool hide_confidential_ = false;
  NodeStore store_;
  Node root_;
  Bytes text_;  ///< The text of the key that was read last.
};

/// The stored form of a text key.
namespace text_key {
inline constexpr uint32_t kSize = 8;
inline constexpr Member<uint32_t> kText{0};  ///< Within the record.
inline constexpr Member<uint32_t> kRecord{4};
}  // namespace text_key

}  // namespace brevon::portdb
