#include "tests/portdb/structure.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"

namespace brevon::testing {
namespace {

constexpr int32_t kTable = -1, kNode = -2, kField = -3, kFree = -4, kLink = -5, kAccess = -6,
                  kFreeList = -13;

class Checker {
 public:
  explicit Checker(const PlainFile& file) : file_(file) {
    uint32_t at = Long(8);
    for (; at < file.bytes.size() && Expect(Long(at + 4) == at && Long(at + 8) >= 24, "object", at);
         at += Long(at + 8)) {
      const auto tag = static_cast<int32_t>(Long(at));
      if (tag != kFree && tag != kFreeList && tag != kAccess) unreached_[at] = tag;
    }
    Expect(at == file.bytes.size(), "end of the last object", at);
    for (table_ = Long(364); table_ && Reach(table_, kTable); table_ = Long(table_ + 24))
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

  bool Expect(bool holds, const char* what, uint32_t at) {
    if (!holds && result.faults.size() < 10) result.faults.push_back(Format("%s at %lu", what, at));
    return holds;
  }

  bool Reach(uint32_t at, int32_t tag) {
    const auto found = unreached_.find(at);
    if (!Expect(found != unreached_.end() && found->second == tag, "reference", at)) return false;
    unreached_.erase(found);
    return true;
  }

  void CheckTable() {
    type_words_.clear();
    records_.clear();
    for (uint32_t at = Long(table_ + 40); at && Reach(at, kField); at = Long(at + 32)) {
      type_words_.push_back(Word(at + 38));
    }
    Expect(type_words_.size() == Word(table_ + 66), "field count", table_);

    const uint32_t type = Long(table_ + 44);
    std::vector<uint32_t> roots;
    for (uint32_t at = Long(table_ + 36); at && roots.size() < 100; at = Long(at + 36)) {
      Expect(Long(at + 32) == (roots.empty() ? 0 : roots.back()), "chain of roots", at);
      roots.push_back(at);
    }
    std::ranges::sort(roots, {}, [&](uint32_t root) { return Word(root + 56); });
    for (const uint32_t root : roots) {
      visited_.clear();
      CheckTree(root, &result.trees[{type, Word(root + 56)}]);
      if (Word(root + 56) == 0) CheckRecords(type);
      for (const uint32_t record : visited_) Expect(records_.contains(record), "record", record);
    }
    if (Long(table_ + 52)) result.tombstones[type] = CheckTree(Long(table_ + 52), nullptr).total;
  }

  void CheckRecords(uint32_t type) {
    for (const uint32_t record : visited_) {
      Reach(record, static_cast<int32_t>(type));
      records_.insert(record);
      uint32_t previous = 0;
      for (uint32_t at = Long(record + 32); at && Reach(at, kLink); at = Long(at + 28)) {
        Expect(Long(at + 24) == std::exchange(previous, at), "chain of links", at);
        Expect(Long(at + 32) == Long(record + 12), "record of a link", at);
      }
    }
  }

  Summary CheckTree(uint32_t root, TreeShape* shape) {
    Levels levels;
    const Summary summary = CheckNode(root, 0, levels);
    for (size_t depth = 1; depth < levels.size(); ++depth) {
      const std::vector<uint32_t>& row = levels[depth];
      for (size_t i = 0; i < row.size(); ++i) {
        Expect(Long(row[i] + 32) == (i > 0 ? row[i - 1] : 0), "previous sibling", row[i]);
        Expect(Long(row[i] + 36) == (i + 1 < row.size() ? row[i + 1] : 0), "next sibling", row[i]);
      }
    }
    if (Word(root + 60) > 0) Expect(!Long(root + 32) && !Long(root + 36), "links of a group", root);
    if (shape && !levels.empty()) {
      shape->height = static_cast<int>(levels.size());
      for (const uint32_t leaf : levels.back()) shape->leaf_sizes.push_back(Long(leaf + 44));
    }
    return summary;
  }

  /// A string that sorts as the key does, in ascending order.
  std::string Order(uint16_t type_word, uint32_t key) const {
    std::string order;
    const auto append = [&](std::initializer_list<int> bytes) {
      for (const int byte : bytes) order += static_cast<char>(file_.bytes[key + byte]);
    };
    switch (type_word & kTypeMask) {
      case kTypeText:
        for (uint32_t at = Long(key + 4) + Long(key); Word(at); at += 2) {
          order += static_cast<char>(Word(at) < 'a' ? Word(at) : Word(at) - 32);
        }
        break;
      case kTypeFileName:
        order = reinterpret_cast<const char*>(&file_.bytes[key]);
        break;
      case kTypeDateTime:
        append({1, 0, 2, 3, 7, 4, 5, 6});
        break;
      case kTypeUniqueId:
        append({3, 2, 1, 0, 7, 6, 5, 4});
        break;
      default:
        append({3, 2, 1, 0});
        order[0] ^= '\x80';
    }
    return order;
  }

  Summary CheckEntry(uint32_t node, uint32_t entry, size_t depth, Levels& levels) {
    const uint32_t target = Long(entry) & ~3u;
    if (Word(node + 62) & 1) return CheckNode(target, depth + 1, levels);
    if (Long(entry) & 1) {
      Expect(Word(target + 60) == Word(node + 60) + 1, "level of a group", target);
      return CheckTree(target, nullptr);
    }
    visited_.push_back(target);
    const bool tombstone = Word(node + 62) & 2;
    return {1, tombstone ? Long(entry + 8) : Word(target + 38) != 0, {}, {}, visited_.size() - 1};
  }

  Summary CheckNode(uint32_t node, size_t depth, Levels& levels) {
    Summary all{.first_record = visited_.size()};
    if (!Reach(node, kNode)) return all;
    levels.resize(std::max(levels.size(), depth + 1));
    levels[depth].push_back(node);
    const bool inner = Word(node + 62) & 1;
    const uint16_t type_word = type_words_.at(Word(node + 56));
    const auto before = [&](const std::string& a, const std::string& b) {
      return type_word & kFieldDescending ? b < a : a < b;
    };
    Expect(Long(node + 44) <= Long(node + 40) && (Long(node + 44) > 0 || !inner), "count", node);

    for (uint32_t i = 0; i <= Long(node + 44); ++i) {
      const uint32_t entry = node + 76 + i * (12 + Word(node + 58));
      if (i == 0 && !Long(entry)) continue;
      Summary below = CheckEntry(node, entry, depth, levels);
      Expect(below.total > 0 && below.total == Long(entry + 4), "subtree count", entry);
      Expect(below.confidential == Long(entry + 8), "confidential count", entry);
      if ((type_word & kTypeMask) == kTypeText && Long(entry + 16)) {
        const auto own = std::span(visited_).subspan(below.first_record);
        if (!Expect(std::ranges::find(own, Long(entry + 16)) != own.end(), "text key", entry))
          continue;
      }
      if (i > 0) {
        const std::string key = Order(type_word, entry + 12);
        if (!inner) below.lowest = below.highest = key;
        Expect(!before(below.lowest, key), "key above its subtree", entry);
        Expect(all.total == 0 || before(all.highest, key), "order", entry);
      }
      if (all.total == 0) all.lowest = below.lowest;
      all.highest = below.highest;
      all.total += below.total;
      all.confidential += below.confidential;
    }
    Expect(all.total == Long(node + 48) && all.confidential == Long(node + 52), "totals", node);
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
