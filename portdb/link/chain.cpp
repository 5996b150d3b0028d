#include "portdb/link/chain.h"

#include <algorithm>

namespace brevon::portdb {
namespace {

using namespace link_end;

/// Writes only that word and the stamp, since the handle's image may hold edits.
bool SetFirstLink(Record& record, uint32_t first) {
  File& file = record.file();
  auto stored = WriteDescriptor(record.table) ? ReadStored(record) : std::nullopt;
  if (!stored) return false;
  stored->Set(record_header::kFirstLink, first);
  const Area word{record_header::kFirstLink.offset, sizeof first};
  if (!file.buffer->Write(stored->offset() + word.offset, stored->bytes(word)) ||
      !WriteStamp(file, *stored)) {
    return false;
  }
  for (Record* handle : HandlesOf(record.table, record.id)) {
    handle->image.Set(record_header::kFirstLink, first);
    handle->image.Set(object::kStamp, stored->Get(object::kStamp));
  }
  return true;
}

}  // namespace

std::optional<Object> ReadEnd(const Record& record, uint32_t offset) {
  auto end = ReadObject(record.file(), offset, kLinkTag, kSize);
  if (end && end->Get(kRecord) == record.id) return end;
  Fail(RV_Warning, "");
  return std::nullopt;
}

std::optional<std::vector<Object>> ReadEnds(const Record& record) {
  std::vector<Object> ends;
  ChainGuard guard(record.file());
  for (uint32_t at = record.image.Get(record_header::kFirstLink); at; at = ends.back().Get(kNext)) {
    auto end = guard.Visit(at) ? ReadEnd(record, at) : std::nullopt;
    if (!end) return std::nullopt;
    ends.push_back(std::move(*end));
  }
  return ends;
}

bool AddEnd(Record& record, Object end) {
  File& file = record.file();
  const uint32_t offset = AllocateSpace(file, end.size());
  const uint32_t next = record.image.Get(record_header::kFirstLink);
  end.Set(object::kOffset, offset);
  end.Set(kPrevious, 0);
  end.Set(kNext, next);
  if (!offset || !WriteObject(file, end)) return false;
  if (next) {
    auto older = ReadEnd(record, next);
    if (!older) return false;
    older->Set(kPrevious, offset);
    if (!WriteObject(file, *older)) return false;
  }
  return SetFirstLink(record, offset);
}

bool RemoveEnd(Record& record, DBUNIQID id) {
  auto ends = ReadEnds(record);
  if (!ends) return false;
  const auto found = std::ranges::find(*ends, id, &Object::id);
  if (found == ends->end()) return true;
  const Object gone = *found;
  ends->erase(found);
  for (Record* handle : HandlesOf(record.table, record.id)) {
    if (handle->link_cursor.next == gone.offset()) handle->link_cursor.next = gone.Get(kNext);
  }
  return Rechain(record, *ends) && FreeSpace(record.file(), gone.offset(), gone.size());
}

bool Rechain(Record& record, std::span<Object> ends) {
  const auto offset_of = [&](size_t i) { return i < ends.size() ? ends[i].offset() : 0; };
  for (size_t i = 0; i < ends.size(); ++i) {
    const uint32_t previous = i > 0 ? offset_of(i - 1) : 0;
    if (ends[i].Get(kPrevious) == previous && ends[i].Get(kNext) == offset_of(i + 1)) continue;
    ends[i].Set(kPrevious, previous);
    ends[i].Set(kNext, offset_of(i + 1));
    if (!WriteObject(record.file(), ends[i])) return false;
  }
  return SetFirstLink(record, offset_of(0));
}

}  // namespace brevon::portdb
