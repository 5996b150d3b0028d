#include "portdb/repair/survey.h"

#include "portdb/access/access_list.h"
#include "portdb/index/node.h"
#include "portdb/link/chain.h"
#include "portdb/record/image.h"
#include "portdb/table/field_type.h"

namespace brevon::portdb {
namespace {

using Loss = Survey::Loss;

/// A place in objects of one kind that holds the offset of another object.
struct Reference {
  Tag tag;
  Member<uint32_t> member;
  Loss loss;
};

// A table without its fields or its index can be neither counted nor rebuilt whole.
constexpr Reference kReferences[] = {
    {kTableTag, table_descriptor::kNext, Loss::kTable},
    {kTableTag, table_descriptor::kFirstIndex, Loss::kTable},
    {kTableTag, table_descriptor::kFirstField, Loss::kTable},
    {kTableTag, table_descriptor::kTombstones, Loss::kNothing},
    {kFieldTag, field_descriptor::kNext, Loss::kTable},
    {kAccessTag, access_entry::kNext, Loss::kUsers},
    {kLinkTag, link_end::kPrevious, Loss::kLinks},
    {kLinkTag, link_end::kNext, Loss::kLinks},
    {kFreeTag, free_block::kNext, Loss::kNothing},
};

/// What an object holds up to its last reference, in the table above or a record's.
constexpr uint32_t kReferencesEnd = [] {
  uint32_t end = record_header::kFirstLink.offset + sizeof(uint32_t);
  for (const Reference& reference : kReferences)
    end = std::max<uint32_t>(end, reference.member.offset + sizeof(uint32_t));
  return end;
}();

}  // namespace

Survey::Survey(const RepairJob& job) : job_(job) {
  bool past = Check(job.header.Get(header::kFirstAccessEntry), Loss::kUsers);
  for (const auto member : {header::kFirstTable, header::kLastTable})
    past |= Check(job.header.Get(member), Loss::kTable);
  past |= Check(job.header.Get(header::kFreeList), Loss::kNothing);
  referring_past_end_ += past;
}

bool Survey::Note(const ScannedObject& object) {
  const auto read = [&](uint32_t size) {
    return ReadScanned(job_, object, std::min(size, object.size));
  };
  if (object.tag == kLinkTag && object.size >= link_end::kSize) link_ends_.push_back(object.offset);
  if (object.tag == kAccessTag && object.size >= access_entry::kSize)
    user_entries_.push_back(object.offset);
  if (object.tag == kBlockTag || object.tag == kFreeListTag) {
    const std::optional<Object> whole = read(object.size);
    if (whole)
      referring_past_end_ += object.tag == kBlockTag ? CheckNode(*whole) : CheckFreeList(*whole);
    return whole.has_value();
  }
  const std::optional<Object> head = read(kReferencesEnd);
  if (!head) return false;
  bool past = false;
  if (IsRecordTag(object.tag)) past |= Check(head->Get(record_header::kFirstLink), Loss::kLinks);
  for (const Reference& reference : kReferences) {
    if (reference.tag == object.tag) past |= Check(head->Get(reference.member), reference.loss);
  }
  referring_past_end_ += past;
  return true;
}

std::optional<uint32_t> Survey::CountRecords(const Object& descriptor) {
  const uint32_t end = job_.damaged.size();
  // Each index has a root of its own, and each field at most one index.
  const uint16_t fields = descriptor.Get(table_descriptor::kFieldCount);
  uint32_t offset = descriptor.Get(table_descriptor::kFirstIndex);
  // A table without an index has never held a record; one whose roots do not lead to the index on
  // its ids cannot tell how many it held.
  uncounted_tables_ |= offset != 0;
  for (uint32_t room = fields; room > 0 && offset != 0; --room) {
    std::array<uint8_t, Node::kHeaderSize> root;
    const bool sound = Fits(offset, root.size(), end) && job_.damaged.Read(offset, root) &&
                       Get(root, object::kTag) == kBlockTag && Get(root, object::kOffset) == offset;
    if (!sound) break;
    if (Get(root, Node::kField) == kUniqueIdField && Get(root, Node::kLevel) == 0) {
      uncounted_tables_ = false;
      return Get(root, Node::kTotal);
    }
    offset = Get(root, Node::kNext);
  }
  return std::nullopt;
}

std::vector<Object> Survey::LostEnds() const {
  std::vector<Object> ends;
  for (const uint32_t offset : Strays(link_targets_, link_ends_, link_end::kSize)) {
    Bytes bytes(link_end::kSize);
    if (job_.damaged.Read(offset, bytes)) ends.emplace_back(std::move(bytes));
  }
  return ends;
}

bool Survey::Cut() const {
  // One damaged byte changes one reference, or what one object seems to refer to when it is its
  // tag or the size of a node's keys that changed. A file that lost its end has references past it
  // in several objects, or has a length that no whole file has.
  return referring_past_end_ > 1 ||
         (referring_past_end_ == 1 && !CanBeEndOfFile(job_.damaged.size()));
}

uint64_t Survey::LengthHeld() const {
  const uint64_t length = job_.damaged.size();
  return Cut() ? std::max(length, furthest_end_) : length;
}

void Survey::Tell(RepairLosses& losses) const {
  const bool cut = Cut();
  losses.cut_short = cut;
  losses.refers_past_end = referring_past_end_ != 0 && !cut;
  // Past the end of a whole file lies nothing that could be lost.
  if (cut) {
    losses.uncounted_tables = past_end_.uncounted_tables;
    losses.uncounted_links = past_end_.uncounted_links;
    losses.uncounted_users = past_end_.uncounted_users;
  }
  losses.uncounted_tables |= uncounted_tables_;
  losses.users +=
      static_cast<uint32_t>(Strays(user_targets_, user_entries_, access_entry::kSize).size());
}

bool Survey::Check(uint32_t offset, Loss loss) {
  if (offset == 0) return false;
  if (Fits(offset, object::kHeaderSize, job_.damaged.size())) {
    if (loss == Loss::kLinks) link_targets_.push_back(offset);
    if (loss == Loss::kUsers) user_targets_.push_back(offset);
    return false;
  }
  furthest_end_ = std::max(furthest_end_, uint64_t{offset} + object::kHeaderSize);
  past_end_.uncounted_tables |= loss == Loss::kTable;
  past_end_.uncounted_links |= loss == Loss::kLinks;
  past_end_.uncounted_users |= loss == Loss::kUsers;
  return true;
}

bool Survey::CheckNode(const Object& node) {
  bool past = false;
  for (const auto member : {Node::kPrevious, Node::kNext})
    past |= Check(node.Get(member), Loss::kNothing);
  // A tombstone stands for no record.
  const uint16_t flags = node.Get(Node::kFlags);
  if ((flags & Node::kTombstones) && !(flags & Node::kInner)) return past;
  const uint32_t stride = Node::kEntrySize + node.Get(Node::kKeySize);
  const uint32_t count = node.Get(Node::kCount);
  for (uint32_t index = flags & Node::kInner ? 0 : 1; index <= count; ++index) {
    const uint64_t at = Node::kHeaderSize + uint64_t{index} * stride + Node::kEntryReference;
    if (!Fits(at, sizeof(uint32_t), node.size())) return past;
    past |= Check(Load<uint32_t>(node.bytes(), at) & ~Entry::kFlags, Loss::kNothing);
  }
  return past;
}

bool Survey::CheckFreeList(const Object& list) {
  bool past = false;
  const uint32_t count = std::min<uint32_t>(list.Get(free_list::kCount), free_list::kCapacity);
  for (uint32_t index = 0; index < count; ++index) {
    const uint32_t at = free_list::kFirstEntry + index * free_list::kEntrySize;
    past |= Check(Load<uint32_t>(list.bytes(), at + free_list::kFirstBlock), Loss::kNothing);
  }
  return past;
}

std::vector<uint32_t> Survey::Strays(std::vector<uint32_t> targets,
                                     const std::vector<uint32_t>& found, uint32_t size) const {
  std::ranges::sort(targets);
  const auto [first, last] = std::ranges::unique(targets);
  targets.erase(first, last);
  // A reference that leads into the middle of an object, or to an object of another size, is
  // damaged itself, and what it should lead to was found where it is. One that leads to where an
  // object of the size starts leads to one whose tag was damaged.
  std::erase_if(targets, [&](uint32_t offset) {
    std::array<uint8_t, object::kHeaderSize> head;
    return std::ranges::binary_search(found, offset) || !job_.damaged.Read(offset, head) ||
           Get(head, object::kOffset) != offset || Get(head, object::kSize) != size;
  });
  return targets;
}

}  // namespace brevon::portdb
