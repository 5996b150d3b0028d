// Opening and following links.
#include "portdb/link/link.h"

#include <algorithm>

#include "portdb/index/index.h"
#include "portdb/sharing/locks.h"
#include "portdb/table/references.h"

namespace brevon::portdb {
namespace {

using namespace link_end;

// Relies on a set destination being listed in that record: the search result is erased without a
// test for the end. The pointer and the list entry are gone before Release, so nothing here
// touches the record afterwards.
void DropDestination(Link& link) {
  Record* destination = std::exchange(link.destination, nullptr);
  if (!destination) return;
  destination->links.erase(std::ranges::find(destination->links, &link));
  Release(*destination);
}

void Free(Link& link) {
  // Taken out of the link first, because the record is still needed once the link is deleted.
  Record& record = link.record;
  DropDestination(link);
  std::erase(record.links, &link);
  delete &link;
  Release(record);
}

/// Opens the first end from the cursor on that matches its mask, and leaves the cursor behind it.
Link* OpenMatching(Record& record, Record::LinkCursor cursor) {
  if (!CheckExists(record)) return DBLINK_ERROR;
  while (cursor.next) {
    // The step count travels in the cursor and so spans calls to DBLINKOPENNEXT. If the file has
    // room for 50 ends, the 51st step shows that the chain runs in a circle.
    const bool circles = ++cursor.steps > record.file().buffer->size() / kSize;
    auto end = !circles || Damaged(record.file()) ? ReadEnd(record, cursor.next) : std::nullopt;
    if (!end) return DBLINK_ERROR;
    cursor.next = end->Get(kNext);
    // One shared bit is enough: type 6 fits mask 2, while mask 0 fits nothing.
    if (end->Get(kType) & cursor.mask) {
      record.link_cursor = cursor;
      // This is the open that the new link holds; Free gives it back.
      ++record.opens;
      return record.links.emplace_back(new Link{record, std::move(*end)});
    }
  }
  // With an empty cursor, DBLINKOPENNEXT returns null without reading.
  record.link_cursor = {};
  return nullptr;
}

std::optional<std::vector<Object>> ReadEndsNow(Record& record) {
  return ReadOptimistically(record.file(), std::nullopt, [&] { return ReadEnds(record); });
}

bool HasLinks(const Record& record) { return record.image.Get(record_header::kFirstLink) != 0; }

}  // namespace

Record* OpenOtherRecord(File& file, const Object& end, bool no_prompt) {
  const DatabaseFile other_file = OpenOtherFile(file, end, no_prompt);
  if (!other_file) return nullptr;
  const TableRef table(OpenTableById(*other_file.get(), end.Get(kOtherTable)));
  if (!table) return table.failed() ? DBRECORD_ERROR : nullptr;
  return OpenRecordById(*table.get(), end.Get(kOtherRecord));
}

DatabaseFile OpenOtherFile(File& file, const Object& end, bool no_prompt) {
  const DBUNIQID reference = end.Get(kFileReference);
  if (reference != DBUNIQID{}) {
    return OpenReferencedFile(file, reference, file.wanted_level, no_prompt);
  }
  // A zero reference means the same file, which gets one more open for the returned DatabaseFile
  // to hold.
  ++file.open_count;
  return DatabaseFile(&file);
}

void DetachLinks(Record& record) {
  while (!record.links.empty()) {
    Link& link = *record.links.back();
    // A link from the record to itself is listed twice: the first pass drops its destination and
    // one entry, the second finds no destination and frees it. Each pass removes an entry, so the
    // loop ends.
    if (link.destination == &record) {
      DropDestination(link);
    } else {
      Free(link);
    }
  }
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

DBLINK DBLINKOPENFIRST(DBRECORD record, int32_t mask) {
  if (!CheckHandle(record) || !CheckExists(*record)) return DBLINK_ERROR;
  if (!HasLinks(*record)) return nullptr;
  return ReadOptimistically(record->table, DBLINK_ERROR, [&] {
    return OpenMatching(*record, {mask, record->image.Get(record_header::kFirstLink)});
  });
}

DBLINK DBLINKOPENNEXT(DBRECORD record) {
  if (!CheckHandle(record) || !CheckExists(*record)) return DBLINK_ERROR;
  if (!HasLinks(*record) || !record->link_cursor.next) return nullptr;
  return ReadOptimistically(record->table, DBLINK_ERROR,
                            [&] { return OpenMatching(*record, record->link_cursor); });
}

BOOL DBLINKCLOSE(DBLINK link) {
  if (!CheckHandle(link)) return false;
  Free(*link);
  return true;
}

DBRECORD DBLINKOPENDESTRECEX(DBLINK link, BOOL no_prompt) {
  if (!CheckHandle(link)) return DBRECORD_ERROR;
  // A destination that is no longer stored is let go, and the other end is looked up again.
  if (link->destination && !link->destination->stored()) DropDestination(*link);
  if (!link->destination) {
    const DBRECORD other = OpenOtherRecord(link->record.file(), link->end, no_prompt);
    if (!IsObject(other)) return other;
    // The open from the lookup becomes the link's own. Being in the other record's list lets
    // DetachLinks clear this pointer when that record is freed.
    link->destination = other;
    other->links.push_back(link);
  }
  return ShareRecord(link->destination).release();
}

DBRECORD DBLINKOPENDESTREC(DBLINK link) { return DBLINKOPENDESTRECEX(link, false); }

int32_t DBLINKTYPE(DBLINK link) { return CheckHandle(link) ? link->end.Get(kType) : -1; }

BOOL DBLINKGETUNIQ(DBLINK link, DBUNIQID* id) {
  if (!CheckHandle(link)) return false;
  *id = link->end.id();
  return true;
}

BOOL DBLINKISCOMMITTED(DBLINK link) { return CheckHandle(link); }

int16_t DBLINKEXISTS(DBRECORD a, DBRECORD b, int32_t type) {
  if (!CheckHandle(a) || !CheckHandle(b)) return -1;
  if (!HasLinks(*a) || !HasLinks(*b)) return 0;
  const auto ends_a = ReadEndsNow(*a);
  const auto ends_b = ReadEndsNow(*b);
  if (!ends_a || !ends_b) return -1;
  return std::ranges::any_of(*ends_a, [&](const Object& end) {
    // The type must be equal, not just share a bit, and it is the one on a's side: for a link of
    // type 1 at a and 2 at b, asking (a, b, 2) gives 0.
    if (end.Get(kType) != type) return false;
    const auto partner = std::ranges::find(*ends_b, end.Get(kPartner), &Object::id);
    return partner != ends_b->end() && partner->Get(kOtherRecord) == a->id &&
           partner->Get(kOtherTable) == a->table.id();
  });
}

BOOL DBRECISLINKED(DBRECORD record, int32_t mask) {
  if (!CheckHandle(record) || !HasLinks(*record)) return false;
  const auto ends = ReadEndsNow(*record);
  return ends &&
         std::ranges::any_of(*ends, [&](const Object& end) { return end.Get(kType) & mask; });
}
