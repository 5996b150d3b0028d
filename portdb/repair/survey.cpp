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
  Check(job.header.Get(header::kFirstAccessEntry), Loss::kUsers);
  for (const auto member : {header::kFirstTable, header::kLastTable})
    Check(job.header.Get(member), Loss::kTable);
  Check(job.header.Get(header::kFreeList), Loss::kNothing);
}

bool Survey::Note(const ScannedObject& object) {
  const auto read = [&](uint32_t size) {
    return ReadScanned(job_, object, std::min(size, object.size));
  };
  if (object.tag == kBlockTag || object.tag == kFreeListTag) {
    const std::optional<Object> whole = read(object.size);
    if (whole) object.tag == kBlockTag ? CheckNode(*whole) : CheckFreeList(*whole);
    return whole.has_value();
  }
  const std::optional<Object> head = read(kReferencesEnd);
  if (!head) return false;
  if (IsRecordTag(object.tag)) Check(head->Get(record_header::kFirstLink), Loss::kLinks);
  for (const Reference& reference : kReferences) {
    if (reference.tag == object.tag) Check(head->Get(reference.member), reference.loss);
  }
  return true;
}

std::optional<uint32_t> Survey::CountRecords(const Object& descriptor) {
  const uint32_t end = job_.damaged.size();
  // Each index has a root of its own, and each field at most one index.
  const uint16_t fields = descriptor.Get(table_descriptor::kFieldCount);
  uint32_t offset = descriptor.Get(table_descriptor::kFirstIndex);
  for (uint32_t room = fields; room > 0 && offset != 0; --room) {
    std::array<uint8_t, Node::kHeaderSize> root;
    if (!Fits(offset, root.size(), end)) {
      Check(offset, Loss::kTable);
      return std::nullopt;
    }
    const bool sound = job_.damaged.Read(offset, root) && Get(root, object::kTag) == kBlockTag &&
                       Get(root, object::kOffset) == offset;
    if (!sound) return std::nullopt;
    if (Get(root, Node::kField) == kUniqueIdField && Get(root, Node::kLevel) == 0)
      return Get(root, Node::kTotal);
    offset = Get(root, Node::kNext);
  }
  return std::nullopt;
}

void Survey::Tell(RepairLosses& losses) const {
  losses.cut_short = cut_short_;
  losses.uncounted_tables = uncounted_.uncounted_tables;
  losses.uncounted_links = uncounted_.uncounted_links;
  losses.uncounted_users = uncounted_.uncounted_users;
}

void Survey::Check(uint32_t offset, Loss loss) {
  if (offset == 0 || Fits(offset, object::kHeaderSize, job_.damaged.size())) return;
  cut_short_ = true;
  uncounted_.uncounted_tables |= loss == Loss::kTable;
  uncounted_.uncounted_links |= loss == Loss::kLinks;
  uncounted_.uncounted_users |= loss == Loss::kUsers;
}

void Survey::CheckNode(const Object& node) {
  for (const auto member : {Node::kPrevious, Node::kNext}) Check(node.Get(member), Loss::kNothing);
  // A tombstone stands for no record.
  const uint16_t flags = node.Get(Node::kFlags);
  if ((flags & Node::kTombstones) && !(flags & Node::kInner)) return;
  const uint32_t stride = Node::kEntrySize + node.Get(Node::kKeySize);
  const uint32_t count = node.Get(Node::kCount);
  for (uint32_t index = flags & Node::kInner ? 0 : 1; index <= count; ++index) {
    const uint64_t at = Node::kHeaderSize + uint64_t{index} * stride + Node::kEntryReference;
    if (!Fits(at, sizeof(uint32_t), node.size())) return;
    Check(Load<uint32_t>(node.bytes(), at) & ~Entry::kFlags, Loss::kNothing);
  }
}

void Survey::CheckFreeList(const Object& list) {
  const uint32_t count = std::min<uint32_t>(list.Get(free_list::kCount), free_list::kCapacity);
  for (uint32_t index = 0; index < count; ++index) {
    const uint32_t at = free_list::kFirstEntry + index * free_list::kEntrySize;
    Check(Load<uint32_t>(list.bytes(), at + free_list::kFirstBlock), Loss::kNothing);
  }
}

}  // namespace brevon::portdb
