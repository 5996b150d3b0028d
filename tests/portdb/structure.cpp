/*
 * Walks the raw bytes of a database file, collects faults, and measures the index trees and
 * tombstones on the way. The checker's constructor does all the work. It first steps through the
 * objects from front to back and notes their offsets, then follows the references from the first
 * table and crosses off what it reaches, so leftovers and second visits both show up. Within a
 * table, the fields come first, because keys are compared by field type, and the index of field 0
 * comes before the others, because it supplies the set of records. Trees are walked depth first,
 * and the sums from below are compared with the stored ones.
 */
#include "tests/portdb/structure.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"

namespace brevon::testing {
namespace {

using namespace layout;

/// More roots than a table can have indexes: the chain is broken.
constexpr size_t kMaxRoots = 100;

class Checker {
 public:
  explicit Checker(const PlainFile& file) : file_(file) {
    // The header is an object at offset 0, so its size is where the next one starts. An object
    // must name its own offset, and the least size keeps the walk moving: a size of 0 would hold
    // it in place forever.
    uint32_t at = Long(object::kSize);
    for (; at < file.bytes.size() &&
           Expect(Long(at + object::kOffset) == at && Long(at + object::kSize) >= object::kNext,
                  "object", at);
         at += Long(at + object::kSize)) {
      // Free blocks and the access object need no reference. As they are not noted, a reference to
      // one counts as a fault.
      const auto tag = static_cast<int32_t>(Long(at));
      if (tag != kFreeTag && tag != kFreeListTag && tag != kAccessTag) unreached_[at] = tag;
    }
    Expect(at == file.bytes.size(), "end of the last object", at);
    // A chain that loops ends here too, since a table that was crossed off cannot be reached
    // again.
    for (table_ = Long(header::kFirstTable); table_ && Reach(table_, kTableTag);
         table_ = Long(table_ + object::kNext))
      CheckTable();
    for (const auto& [offset, tag] : unreached_)
      Expect(false, "object that nothing reaches", offset);
  }

  Structure result;

 private:
  /// What lies below a node or an entry.
  struct Summary {
    uint32_t total = 0;
    uint32_t confidential = 0;
    std::string lowest;
    std::string highest;
    size_t first_record = 0;  ///< In `visited_`.
  };

  /// The nodes of each level of one tree, from left to right.
  using Levels = std::vector<std::vector<uint32_t>>;

  uint32_t Long(size_t at) const { return file_.Long(at); }
  uint16_t Word(size_t at) const { return Load<uint16_t>(file_.bytes, at); }

  // Hands the condition back, so that a caller can stop where going on would read nonsense. The
  // list is capped at ten, but it is empty only if nothing failed.
  bool Expect(bool holds, const char* what, uint32_t at) {
    if (!holds && result.faults.size() < 10) result.faults.push_back(Format("%s at %lu", what, at));
    return holds;
  }

  // Crossing off makes a second reference to the same object fail. With a wrong tag the object
  // stays noted and is reported again as unreached.
  bool Reach(uint32_t at, int32_t tag) {
    const auto found = unreached_.find(at);
    if (!Expect(found != unreached_.end() && found->second == tag, "reference", at)) return false;
    unreached_.erase(found);
    return true;
  }

  void CheckTable() {
    type_words_.clear();
    records_.clear();
    for (uint32_t at = Long(table_ + table::kFirstField); at && Reach(at, kFieldTag);
         at = Long(at + field::kNext)) {
      // A field's number is its place in the chain, so this list is indexed by field number.
      type_words_.push_back(Word(at + field::kTypeWord));
    }
    Expect(type_words_.size() == Word(table_ + table::kFieldCount), "field count", table_);

    const uint32_t type = Long(table_ + table::kType);
    std::vector<uint32_t> roots;
    // Roots are crossed off later, in the tree check, so only the limit ends a chain that loops.
    for (uint32_t at = Long(table_ + table::kFirstIndex); at && roots.size() < kMaxRoots;
         at = Long(at + node::kNext)) {
      Expect(Long(at + node::kPrevious) == (roots.empty() ? 0 : roots.back()), "chain of roots",
             at);
      roots.push_back(at);
    }
    // Field 0 must lead: its records fill `records_`, against which the entries of the other
    // indexes are then held.
    std::ranges::sort(roots, {}, [&](uint32_t root) { return Word(root + node::kField); });
    for (const uint32_t root : roots) {
      visited_.clear();
      const uint16_t field_number = Word(root + node::kField);
      CheckTree(root, &result.trees[{type, field_number}]);
      if (field_number == 0) CheckRecords(type);
      for (const uint32_t record : visited_) Expect(records_.contains(record), "record", record);
    }
    if (const uint32_t tombstones = Long(table_ + table::kTombstones))
      result.tombstones[type] = CheckTree(tombstones, nullptr).total;
  }

  void CheckRecords(uint32_t type) {
    for (const uint32_t stored : visited_) {
      Reach(stored, static_cast<int32_t>(type));
      records_.insert(stored);
      uint32_t previous = 0;
      for (uint32_t at = Long(stored + record::kFirstLink); at && Reach(at, kLinkTag);
           at = Long(at + link::kNext)) {
        // The exchange compares with the link before and moves on in one step. For links at 100
        // and 200, the first must store 0 and the second 100.
        Expect(Long(at + link::kPrevious) == std::exchange(previous, at), "chain of links", at);
        Expect(Long(at + link::kRecord) == Long(stored + object::kId), "record of a link", at);
      }
    }
  }

  Summary CheckTree(uint32_t root, TreeShape* shape) {
    Levels levels;
    const Summary summary = CheckNode(root, 0, levels);
    // Starts below the root, whose sibling links serve the chain of roots instead. A group's root
    // is in no chain, so both its links must be 0.
    for (size_t depth = 1; depth < levels.size(); ++depth) {
      const std::vector<uint32_t>& row = levels[depth];
      for (size_t i = 0; i < row.size(); ++i) {
        Expect(Long(row[i] + node::kPrevious) == (i > 0 ? row[i - 1] : 0), "previous sibling",
               row[i]);
        Expect(Long(row[i] + node::kNext) == (i + 1 < row.size() ? row[i + 1] : 0), "next sibling",
               row[i]);
      }
    }
    if (Word(root + node::kLevel) > 0) {
      Expect(!Long(root + node::kPrevious) && !Long(root + node::kNext), "links of a group", root);
    }
    if (shape && !levels.empty()) {
      shape->height = static_cast<int>(levels.size());
      for (const uint32_t leaf : levels.back())
        shape->leaf_sizes.push_back(Long(leaf + node::kCount));
    }
    return summary;
  }

  /// A string that sorts as the key does, in ascending order.
  std::string Order(uint16_t type_word, uint32_t key) const {
    std::string order;
    const auto append = [&](std::initializer_list<int> bytes) {
      for (const int byte : bytes)
        order += static_cast<char>(Load<uint8_t>(file_.bytes, key + byte));
    };
    switch (type_word & kTypeMask) {
      case kTypeText:
        // A text key holds no text, only a record and a place in it. Lower case sorts as upper
        // case: 'b', 98, becomes 'B', 66. This simple step is why texts are limited to letters and
        // digits.
        for (uint32_t at = Long(key + node::kTextKeyRecord) + Long(key + node::kTextKeyPlace);
             Word(at); at += sizeof(char16_t)) {
          order += static_cast<char>(Word(at) < 'a' ? Word(at) : Word(at) - 32);
        }
        break;
      case kTypeFileName:
        for (uint32_t at = key; Load<uint8_t>(file_.bytes, at) != 0; ++at)
          order += static_cast<char>(file_.bytes[at]);
        break;
      case kTypeDateTime:
        append({1, 0, 2, 3, 7, 4, 5, 6});
        break;
      case kTypeUniqueId:
        append({3, 2, 1, 0, 7, 6, 5, 4});
        break;
      default:
        // The bytes of a little-endian number are taken from the top down, so that strings compare
        // as numbers do. Flipping the sign bit puts negative ones first: -1 gives 7F FF FF FF and
        // 0 gives 80 00 00 00.
        append({3, 2, 1, 0});
        order[0] ^= '\x80';
    }
    return order;
  }

  Summary CheckEntry(uint32_t parent, uint32_t entry, size_t depth, Levels& levels) {
    // Mark bits share the word with the offset and must be masked off before it is followed.
    const uint32_t target = Long(entry) & ~node::kMarks;
    if (Word(parent + node::kFlags) & node::kInner) return CheckNode(target, depth + 1, levels);
    if (Long(entry) & node::kGroupMark) {
      Expect(Word(target + node::kLevel) == Word(parent + node::kLevel) + 1, "level of a group",
             target);
      return CheckTree(target, nullptr);
    }
    visited_.push_back(target);
    const bool tombstone = Word(parent + node::kFlags) & node::kTombstones;
    const uint32_t confidential = tombstone ? Long(entry + node::kEntryConfidential)
                                            : Word(target + record::kConfidential) != 0;
    return {1, confidential, {}, {}, visited_.size() - 1};
  }

  Summary CheckNode(uint32_t at, size_t depth, Levels& levels) {
    Summary all{.first_record = visited_.size()};
    if (!Reach(at, kNodeTag)) return all;
    levels.resize(std::max(levels.size(), depth + 1));
    levels[depth].push_back(at);
    const bool inner = Word(at + node::kFlags) & node::kInner;
    // Guards the lookup below, as the field number comes from the file.
    if (!Expect(Word(at + node::kField) < type_words_.size(), "field of a node", at)) return all;
    const uint16_t type_word = type_words_[Word(at + node::kField)];
    const auto before = [&](const std::string& a, const std::string& b) {
      return type_word & kFieldDescending ? b < a : a < b;
    };
    const uint32_t count = Long(at + node::kCount);
    Expect(count <= Long(at + node::kCapacity) && (count > 0 || !inner), "count", at);

    // Entry 0 has no key of its own and may be empty, and `count` does not include it. An inner
    // node with a count of 2 can thus have three subtrees.
    for (uint32_t i = 0; i <= count; ++i) {
      const uint32_t entry =
          at + node::kHeaderSize + i * (node::kEntryKey + Word(at + node::kKeySize));
      if (i == 0 && !Long(entry)) continue;
      Summary below = CheckEntry(at, entry, depth, levels);
      Expect(below.total > 0 && below.total == Long(entry + node::kEntryTotal), "subtree count",
             entry);
      Expect(below.confidential == Long(entry + node::kEntryConfidential), "confidential count",
             entry);
      // The record that lends its text to a key must be among those below this very entry, which
      // are the ones visited since `first_record`. Otherwise the key is not read at all.
      if ((type_word & kTypeMask) == kTypeText) {
        const uint32_t text_record = Long(entry + node::kEntryKey + node::kTextKeyRecord);
        const auto own = std::span(visited_).subspan(below.first_record);
        if (text_record &&
            !Expect(std::ranges::find(own, text_record) != own.end(), "text key", entry))
          continue;
      }
      if (i > 0) {
        const std::string key = Order(type_word, entry + node::kEntryKey);
        // In a leaf the key is the exact bound on both sides; in an inner node it may not lie
        // above the lowest key below it. Keys must also rise strictly: after a subtree that ends
        // in 7, 8 is fine and another 7 is not.
        if (!inner) below.lowest = below.highest = key;
        Expect(!before(below.lowest, key), "key above its subtree", entry);
        Expect(all.total == 0 || before(all.highest, key), "order", entry);
      }
      if (all.total == 0) all.lowest = below.lowest;
      all.highest = below.highest;
      all.total += below.total;
      all.confidential += below.confidential;
    }
    Expect(
        all.total == Long(at + node::kTotal) && all.confidential == Long(at + node::kConfidential),
        "totals", at);
    return all;
  }

  const PlainFile& file_;
  std::unordered_map<uint32_t, int32_t> unreached_;
  uint32_t table_ = 0;
  std::vector<uint16_t> type_words_;
  std::unordered_set<uint32_t> records_;
  std::vector<uint32_t> visited_;  ///< The records of the index so far, in its order.
};

}  // namespace

Structure CheckStructure(const PlainFile& file) { return Checker(file).result; }

}  // namespace brevon::testing
