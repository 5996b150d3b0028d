#include "portdb/repair/soundness.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "portdb/access/access_list.h"
#include "portdb/index/tree.h"
#include "portdb/link/chain.h"
#include "portdb/repair/rebuild.h"
#include "portdb/storage/error_aside.h"
#include "portdb/table/fields.h"

namespace brevon::portdb {
namespace {

/// A larger file is rebuilt rather than checked, which would hold all of it in memory.
constexpr uint32_t kLargestChecked = 64 << 20;

/// Far deeper than any file's trees and groups together.
constexpr int kMaxDepth = 64;

ByteView Prefix(ByteView bytes, size_t size) { return bytes.first(std::min(size, bytes.size())); }

/// A table as the link ends see it.
struct TableNote {
  Tag type;
  bool inclusion;
};

class Soundness {
 public:
  explicit Soundness(ByteView file) : file_(file) {}

  bool Check() {
    return Walk() && Tables() && Ends() && AccessList() && FreeList() &&
           std::ranges::all_of(places_, [](const auto& place) {
             const auto& [tag, size, reached] = place.second;
             return reached || tag == kFreeTag || tag == kFreeListTag;
           });
  }

 private:
  struct Place {
    Tag tag;
    uint32_t size;
    bool reached = false;
  };

  /// What lies below a node or an entry.
  struct Summary {
    uint32_t total = 0;
    uint32_t confidential = 0;
    ByteView lowest;
    ByteView highest;
    size_t first_record = 0;  ///< In `visited_`.
  };

  /// The nodes of each level of one tree, from left to right.
  using Levels = std::vector<std::vector<uint32_t>>;

  /// A member of the object at `at`, which lies within the file.
  template <typename T>
  T Get(uint32_t at, Member<T> member) const {
    return portdb::Get(file_, Member<T>{at + member.offset});
  }
  uint32_t Long(uint32_t at) const { return Load<uint32_t>(file_, at); }

  ByteView ObjectBytes(uint32_t at) const { return file_.subspan(at, places_.at(at).size); }

  /// Every object from the header to the very end of the file, each with the size that leads to
  /// the next, and no id that the header's counter has yet to give out.
  bool Walk() {
    const uint32_t next_id = Get(0, header::kNextId);
    for (uint32_t at = 0; at < file_.size();) {
      const ByteView head =
          file_.subspan(at, std::min<size_t>(object::kHeaderSize, file_.size() - at));
      const uint32_t size = portdb::Get(head, object::kSize);
      if (head.size() < object::kHeaderSize || !IsSoundHead(head, at) ||
          !Fits(at, size, file_.size())) {
        return false;
      }
      const Tag tag = portdb::Get(head, object::kTag);
      if (at == 0) {
        if (size != header::kSize) return false;
      } else {
        if (tag != kFreeTag && portdb::Get(head, object::kId).sequence >= next_id) return false;
        places_.emplace(at, Place{tag, size});
      }
      at += size;
    }
    return true;
  }

  /// Whether an object of this kind and size starts at `at` that nothing has reached yet, which
  /// it now has.
  bool Reach(uint32_t at, Tag tag, uint32_t min_size) {
    const auto found = places_.find(at);
    if (found == places_.end() || found->second.reached || found->second.tag != tag ||
        found->second.size < min_size) {
      return false;
    }
    found->second.reached = true;
    return true;
  }

  /// Whether an object of this kind and size starts at `at`, reached or not.
  bool IsAt(uint32_t at, Tag tag, uint32_t min_size) const {
    const auto found = places_.find(at);
    return found != places_.end() && found->second.tag == tag && found->second.size >= min_size;
  }

  bool Tables() {
    uint32_t last = 0;
    for (uint32_t at = Get(0, header::kFirstTable); at != 0;
         at = Get(at, table_descriptor::kNext)) {
      if (!Reach(at, kTableTag, table_descriptor::kSize) || !CheckTable(at)) return false;
      last = at;
    }
    return last == Get(0, header::kLastTable);
  }

  bool CheckTable(uint32_t at) {
    using namespace table_descriptor;
    const Object descriptor(Copy(ObjectBytes(at)));
    table_ = descriptor.id();
    type_ = descriptor.Get(kType);
    const bool inclusion = descriptor.Get(kFileReference) != DBUNIQID{};
    if (table_.sequence == 0 || !tables_.emplace(table_, TableNote{type_, inclusion}).second) {
      return false;
    }
    // An included table's fields, indexes and records are in its own file.
    if (inclusion) {
      return descriptor.Get(kFirstField) == 0 && descriptor.Get(kFieldCount) == 0 &&
             descriptor.Get(kFirstIndex) == 0 && descriptor.Get(kTombstones) == 0;
    }
    uint32_t last_field = 0;
    auto fields = ReadFields(descriptor, [&](uint32_t offset) -> std::optional<Object> {
      if (!Reach(offset, kFieldTag, field_descriptor::kSize)) return std::nullopt;
      last_field = offset;
      Object field(Copy(ObjectBytes(offset)));
      if (field.Get(field_descriptor::kTable) != table_) return std::nullopt;
      return field;
    });
    if (!fields || fields->size() < kFirstOwnField ||
        Get(last_field, field_descriptor::kNext) != 0) {
      return false;
    }
    fields_ = std::move(*fields);
    records_.clear();
    return Indexes(descriptor.Get(kFirstIndex)) &&
           (descriptor.Get(kTombstones) == 0 || CheckTree(descriptor.Get(kTombstones), 0));
  }

  /// The chain of roots, one for each field that asks for an index, each on the records that the
  /// index on their ids holds.
  bool Indexes(uint32_t first) {
    std::map<uint16_t, uint32_t> roots;
    uint32_t previous = 0;
    for (uint32_t at = first; at != 0; previous = std::exchange(at, Get(at, Node::kNext))) {
      if (!IsAt(at, kBlockTag, Node::kHeaderSize) || Get(at, Node::kPrevious) != previous ||
          !roots.emplace(Get(at, Node::kField), at).second) {
        return false;
      }
    }
    for (const Field& field : fields_) {
      if (field.is(kAnyIndex) != roots.contains(field.number())) return false;
    }
    for (const auto& [field, root] : roots) {
      visited_.clear();
      if (!CheckTree(root, 0)) return false;
      if (field == kUniqueIdField && !Records()) return false;
      for (const uint32_t record : visited_) {
        if (!records_.contains(record)) return false;
      }
    }
    return true;
  }

  /// The records that the index on their ids holds, with their values and their chains of link
  /// ends.
  bool Records() {
    for (const uint32_t at : visited_) {
      if (!Reach(at, type_, record_header::kSize)) return false;
      const Object record(Copy(ObjectBytes(at)));
      if (record.Get(record_header::kTable) != table_ || record.id().sequence == 0 ||
          record.Get(record_header::kFieldCount) > fields_.size() ||
          !ValuesAreSound(fields_, record)) {
        return false;
      }
      records_.insert(at);
      kept_.insert({type_, record.id()});
      uint32_t previous = 0;
      for (uint32_t end = record.Get(record_header::kFirstLink); end != 0;
           previous = std::exchange(end, Get(end, link_end::kNext))) {
        if (!Reach(end, kLinkTag, link_end::kSize) || Get(end, link_end::kPrevious) != previous ||
            Get(end, link_end::kRecord) != record.id() || Get(end, link_end::kTable) != table_) {
          return false;
        }
        ends_.push_back(end);
      }
    }
    return true;
  }

  bool CheckTree(uint32_t root, int depth) {
    Levels levels;
    Secondaries secondaries{};
    for (size_t i = 0; i < kMaxSecondaryFields; ++i) {
      secondaries[i] =
          Load<uint16_t>(file_, root + Node::kSecondaries.offset + i * sizeof(uint16_t));
      if (secondaries[i] == 0) break;
    }
    if (!CheckNode(root, 0, depth, secondaries, levels)) return false;
    for (size_t level = 1; level < levels.size(); ++level) {
      const std::vector<uint32_t>& row = levels[level];
      for (size_t i = 0; i < row.size(); ++i) {
        if (Get(row[i], Node::kPrevious) != (i > 0 ? row[i - 1] : 0) ||
            Get(row[i], Node::kNext) != (i + 1 < row.size() ? row[i + 1] : 0)) {
          return false;
        }
      }
    }
    // A group is a tree of its own, in no chain.
    return Get(root, Node::kLevel) == 0 ||
           (Get(root, Node::kPrevious) == 0 && Get(root, Node::kNext) == 0);
  }

  /// The element that a key of this field stands for: a text lies in a record.
  std::optional<ByteView> Element(const Field& field, ByteView key) const {
    if (!field.text()) return Prefix(key, field.type().key_size);
    const uint32_t record = portdb::Get(key, text_key::kRecord);
    const uint32_t start = portdb::Get(key, text_key::kText);
    if (!IsAt(record, type_, record_header::kSize) || start >= places_.at(record).size) {
      return std::nullopt;
    }
    return FirstText(ObjectBytes(record).subspan(start));
  }

  std::optional<Summary> CheckEntry(uint32_t node, uint32_t entry, size_t level, int depth,
                                    const Secondaries& secondaries, Levels& levels) {
    const uint32_t reference = Long(entry + Node::kEntryReference);
    const uint32_t target = reference & ~Entry::kFlags;
    const uint16_t flags = Get(node, Node::kFlags);
    if (flags & Node::kInner) {
      Summary below;
      if (!CheckNode(target, level + 1, depth, secondaries, levels, &below)) return std::nullopt;
      return below;
    }
    if (reference & Entry::kGroup) {
      const size_t first_record = visited_.size();
      if (!IsAt(target, kBlockTag, Node::kHeaderSize) ||
          Get(target, Node::kLevel) != Get(node, Node::kLevel) + 1 ||
          !CheckTree(target, depth + 1)) {
        return std::nullopt;
      }
      return Summary{
          Get(target, Node::kTotal), Get(target, Node::kConfidential), {}, {}, first_record};
    }
    visited_.push_back(target);
    uint32_t confidential = 0;
    if (flags & Node::kTombstones) {
      confidential = Long(entry + Node::kEntryConfidential);
    } else if (IsAt(target, type_, record_header::kSize)) {
      confidential = Get(target, record_header::kConfidential) != 0;
    } else {
      return std::nullopt;
    }
    return Summary{1, confidential, {}, {}, visited_.size() - 1};
  }

  /// Whether the record has `key` among its keys in a tree on `field`: its own value, or for an
  /// empty text that of the first secondary text field that has one. A text key names the place of
  /// the text in one record, `named`; the others of its group have a text that collates as equal.
  bool IsFiledUnder(const Object& record, const Field& field, uint16_t level,
                    const Secondaries& secondaries, ByteView key, bool named) const {
    const Field* filing = &field;
    std::optional<Value> value = FindValue(record, field);
    if (!value) return false;
    if (field.text() && IsEmptyText(value->bytes)) {
      for (const uint16_t number : secondaries) {
        if (number >= fields_.size() || !fields_[number].text()) break;
        const std::optional<Value> substitute = FindValue(record, fields_[number]);
        if (!substitute) return false;
        if (IsEmptyText(substitute->bytes)) continue;
        filing = &fields_[number];
        value = substitute;
        break;
      }
    }
    const std::vector<ByteView> elements = filing->is(kFieldList) && level == 0
                                               ? filing->Elements(value->bytes)
                                               : std::vector{filing->FirstElement(value->bytes)};
    if (!field.text()) {
      const ByteView own = Prefix(key, field.type().key_size);
      return std::ranges::any_of(elements, [&](ByteView element) {
        return field.Compare(Prefix(element, field.type().key_size), own) == 0;
      });
    }
    if (!named) {
      const std::optional<ByteView> text = Element(field, key);
      return text && std::ranges::any_of(elements, [&](ByteView element) {
               return field.Compare(element, *text) == 0;
             });
    }
    const uint32_t place = portdb::Get(key, text_key::kText);
    if (IsEmptyText(value->bytes)) {
      // A key of no text names a place that reads as none.
      return place < record.size() && IsEmptyText(record.bytes().subspan(place));
    }
    return std::ranges::any_of(elements, [&](ByteView element) {
      return value->offset + (element.data() - value->bytes.data()) == place;
    });
  }

  /// Counts, keys and what each entry leads to, down to the records.
  bool CheckNode(uint32_t at, size_t level, int depth, const Secondaries& secondaries,
                 Levels& levels, Summary* out = nullptr) {
    if (depth > kMaxDepth || level > kMaxDepth || !Reach(at, kBlockTag, Node::kHeaderSize) ||
        !Node::IsSoundHeader(file_.subspan(at, Node::kHeaderSize), at, file_.size())) {
      return false;
    }
    const uint16_t number = Get(at, Node::kField);
    if (number >= fields_.size() || Get(at, Node::kTable) != table_) return false;
    const Field& field = fields_[number];
    const uint32_t stride = Node::kEntrySize + Get(at, Node::kKeySize);
    const uint32_t count = Get(at, Node::kCount);
    const bool inner = Get(at, Node::kFlags) & Node::kInner;
    if ((count == 0 && inner) || (field.text() && stride < Node::kEntrySize + text_key::kSize)) {
      return false;
    }
    levels.resize(std::max(levels.size(), level + 1));
    levels[level].push_back(at);

    const auto before = [&](ByteView a, ByteView b) { return field.Compare(a, b).value_or(0) < 0; };
    Summary all{.first_record = visited_.size()};
    for (uint32_t i = 0; i <= count; ++i) {
      const uint32_t entry = at + Node::kHeaderSize + i * stride;
      if (i == 0 && Long(entry) == 0) continue;
      std::optional<Summary> below = CheckEntry(at, entry, level, depth, secondaries, levels);
      if (!below || below->total == 0 || below->total != Long(entry + Node::kEntryTotal) ||
          below->confidential != Long(entry + Node::kEntryConfidential)) {
        return false;
      }
      const ByteView key = file_.subspan(entry + Node::kEntrySize, stride - Node::kEntrySize);
      if (field.text()) {
        const uint32_t text_record = portdb::Get(key, text_key::kRecord);
        const auto own = std::span(visited_).subspan(below->first_record);
        if (text_record != 0 && std::ranges::find(own, text_record) == own.end()) return false;
      }
      const bool tombstones = Get(at, Node::kFlags) & Node::kTombstones;
      const auto own = std::span(visited_).subspan(below->first_record);
      if (!inner && !tombstones && !std::ranges::all_of(own, [&](uint32_t record) {
            return IsFiledUnder(Object(Copy(ObjectBytes(record))), field, Get(at, Node::kLevel),
                                secondaries, key, record == portdb::Get(key, text_key::kRecord));
          })) {
        return false;
      }
      if (i > 0) {
        const std::optional<ByteView> element = Element(field, key);
        if (!element) return false;
        if (!inner) below->lowest = below->highest = *element;
        if (before(*element, below->lowest) || (all.total != 0 && !before(all.highest, *element)))
          return false;
      }
      if (all.total == 0) all.lowest = below->lowest;
      all.highest = below->highest;
      all.total += below->total;
      all.confidential += below->confidential;
    }
    if (all.total != Get(at, Node::kTotal) || all.confidential != Get(at, Node::kConfidential)) {
      return false;
    }
    if (out) *out = all;
    return true;
  }

  /// Each link end leads from its record to the record, or the reference to a file, at its other
  /// side, and names a partner that names it back.
  bool Ends() {
    std::unordered_map<uint64_t, uint32_t> by_id;
    const auto key = [](DBUNIQID id) { return (uint64_t{id.sequence} << 32) | id.ticks; };
    for (const uint32_t end : ends_) {
      if (!by_id.emplace(key(Get(end, object::kId)), end).second) return false;
    }
    for (const uint32_t at : ends_) {
      const Object end(Copy(ObjectBytes(at)));
      using namespace link_end;
      if (end.Get(kType) == 0) return false;
      const DBUNIQID reference = end.Get(kFileReference);
      if (reference != DBUNIQID{}) {
        if (!kept_.contains({kFileReferenceTag, reference})) return false;
        continue;
      }
      const auto other = tables_.find(end.Get(kOtherTable));
      if (other == tables_.end() || (!other->second.inclusion &&
                                     !kept_.contains({other->second.type, end.Get(kOtherRecord)})))
        return false;
      const DBUNIQID partner = end.Get(kPartner);
      if (partner == DBUNIQID{}) continue;
      const auto found = by_id.find(key(partner));
      if (found == by_id.end() || !EndsMirror(end, Object(Copy(ObjectBytes(found->second)))))
        return false;
    }
    return true;
  }

  bool AccessList() {
    for (uint32_t at = Get(0, header::kFirstAccessEntry); at != 0;
         at = Get(at, access_entry::kNext)) {
      if (!Reach(at, kAccessTag, access_entry::kSize)) return false;
    }
    return true;
  }

  /// The list of free blocks, by size, each chain of blocks of just that size.
  bool FreeList() {
    const uint32_t list = Get(0, header::kFreeList);
    if (list == 0) return true;
    if (!Reach(list, kFreeListTag, free_list::kSize)) return false;
    const uint16_t count = Get(list, free_list::kCount);
    if (count > free_list::kCapacity) return false;
    uint32_t smaller = 0;
    for (uint32_t index = 0; index < count; ++index) {
      const uint32_t entry = list + free_list::kFirstEntry + index * free_list::kEntrySize;
      const uint32_t size = Long(entry);
      if (size <= smaller) return false;
      smaller = size;
      for (uint32_t block = Long(entry + free_list::kFirstBlock); block != 0;
           block = Get(block, free_block::kNext)) {
        if (!Reach(block, kFreeTag, free_block::kHeadSize) || places_.at(block).size != size)
          return false;
      }
    }
    return true;
  }

  static brevon::Bytes Copy(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

  ByteView file_;
  std::unordered_map<uint32_t, Place> places_;  ///< Every object but the header, by its offset.
  std::map<DBUNIQID, TableNote> tables_;
  std::set<std::pair<Tag, DBUNIQID>> kept_;  ///< Every record, by its table's type and its id.
  std::vector<uint32_t> ends_;               ///< Every link end that a record's chain holds.
  // Of the table that is being checked.
  DBUNIQID table_{};
  Tag type_ = 0;
  std::vector<Field> fields_;
  std::unordered_set<uint32_t> records_;
  std::vector<uint32_t> visited_;  ///< The records of the index so far, in its order.
};

}  // namespace

bool NeedsNoRepair(const RepairJob& job) {
  const uint32_t size = job.damaged.size();
  if (job.interrupted() || size > kLargestChecked || job.damaged.disk().Size() != size) {
    return false;
  }
  // What the check meets is no error of the repair's.
  const ErrorAside aside;
  Bytes file(size);
  const bool whole = job.damaged.Read(0, file) && Soundness(file).Check();
  OSERRORCLEARERROR();
  return whole;
}

}  // namespace brevon::portdb
