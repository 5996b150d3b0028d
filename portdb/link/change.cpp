// Making, deleting and reordering links.
#include <algorithm>

#include "portdb/index/index.h"
#include "portdb/link/link.h"
#include "portdb/link/pending.h"
#include "portdb/sharing/locks.h"
#include "portdb/table/references.h"

namespace brevon::portdb {
namespace {

using namespace link_end;

bool MayWrite(const File& file) { return file.level >= DBACCESS_WRITE; }

struct Side {
  Record& record;
  int32_t type;
  DBUNIQID end{};
};

bool StoreEnd(const Side& side, const Side& other) {
  if (side.type == 0) return true;
  Object end(kLinkTag, kSize);
  end.Set(object::kId, side.end);
  end.Set(kRecord, side.record.id);
  end.Set(kTable, side.record.table.id());
  end.Set(kOtherRecord, other.record.id);
  end.Set(kOtherTable, other.record.table.id());
  end.Set(kPartner, other.end);
  end.Set(kType, side.type);
  if (&side.record.file() != &other.record.file()) {
    const RecordRef reference = AddFileRef(side.record.file(), other.record.file().name(), false);
    if (!reference) return false;
    end.Set(kFileReference, reference.id());
  }
  return AddEnd(side.record, std::move(end));
}

bool CreateNow(Record& a, int32_t type_a, Record& b, int32_t type_b) {
  if (type_a == 0 && type_b == 0) return Fail(RV_AccessViolation, a.file().level, DBACCESS_WRITE);
  std::optional<RecordLock> lock_a;
  std::optional<RecordLock> lock_b;
  return (!type_a || lock_a.emplace(a).Check()) && (!type_b || lock_b.emplace(b).Check()) &&
         StoreLink(a, type_a, b, type_b);
}

/// Removes the end at the other side, unless that is out of reach, read-only or locked by someone.
bool RemovePartner(File& file, const Object& end) {
  if (end.Get(kPartner) == DBUNIQID{}) return true;
  const DatabaseFile other_file = OpenOtherFile(file, end, false);
  if (!other_file) OSERRORCLEARERROR();
  if (!other_file || !MayWrite(*other_file.get())) return true;
  WriteLock lock(*other_file.get());
  if (!lock) return false;

  const TableRef table(OpenTableById(*other_file.get(), end.Get(kOtherTable)));
  const auto offset = table ? FindRecordOffset(*table.get(), end.Get(kOtherRecord)) : std::nullopt;
  const RecordRef other(offset > 0u ? OpenRecordAt(*table.get(), *offset) : nullptr);
  if (!other) {
    OSERRORCLEARERROR();
    return lock.Commit();
  }
  const RecordLock record_lock(*other.get());
  return lock.Finish(record_lock.busy() ||
                     (record_lock.Check() && RemoveEnd(*other.get(), end.Get(kPartner))));
}

/// Runs `change` on the chain of a record, with the locks that this takes.
bool ChangeChain(Record& record, auto change) {
  if (!RequireLevel(record.file().level, DBACCESS_WRITE)) return false;
  WriteLock lock(record.file());
  if (!lock) return false;
  const RecordLock record_lock(record);
  return lock.Finish(record_lock.Check() && (record.stored() || Fail(RV_Warning, "")) && change());
}

}  // namespace

bool StoreLink(Record& a, int32_t type_a, Record& b, int32_t type_b) {
  Side sides[] = {{a, type_a}, {b, type_b}};
  std::optional<WriteLock<File>> locks[2];
  for (size_t i = 0; i < 2; ++i) {
    if (sides[i].type != 0 && !locks[i].emplace(sides[i].record.file())) return false;
  }
  for (Side& side : sides) {
    if (!CheckExists(side.record)) return false;
    if (side.record.is_new()) return Fail(RV_Warning, "");
    if (side.type != 0) side.end = NewId(side.record.file());
  }
  return StoreEnd(sides[0], sides[1]) && StoreEnd(sides[1], sides[0]) &&
         (!locks[1] || locks[1]->Commit()) && (!locks[0] || locks[0]->Commit());
}

bool RemoveAllLinks(Record& record) {
  const auto ends = ReadEnds(record);
  if (!ends || ends->empty()) return ends.has_value();
  File& file = record.file();
  const auto remove_partner = [&](const Object& end) { return RemovePartner(file, end); };
  const auto free = [&](const Object& end) { return FreeSpace(file, end.offset(), end.size()); };
  return std::ranges::all_of(*ends, remove_partner) && Rechain(record, {}) &&
         std::ranges::all_of(*ends, free);
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBLINKCREATE(DBRECORD a, DBRECORD b, int32_t type_a, int32_t type_b) {
  if (!CheckHandle(a) || !CheckHandle(b)) return false;
  if (a == b || (!a->is_new() && !b->is_new() && &a->table == &b->table && a->id == b->id)) {
    return Fail(RV_LinkSelf);
  }
  if (const int16_t exists = DBLINKEXISTS(a, b, type_a)) return exists > 0 && Fail(RV_LinkAlready);
  if (!MayWrite(a->file()) && !MayWrite(b->file())) {
    return Fail(RV_AccessViolation, a->file().level, DBACCESS_WRITE);
  }
  if (!MayWrite(a->file())) type_a = 0;
  if (!MayWrite(b->file())) type_b = 0;
  if (!a->dirty && !b->dirty) return CreateNow(*a, type_a, *b, type_b);
  AddPendingLink(*a, type_a, *b, type_b);
  return true;
}

BOOL DBLINKDELETE(DBLINK link) {
  if (!CheckHandle(link)) return false;
  auto& record = link->record;
  const auto remove = [&] {
    return RemovePartner(record.file(), link->end) && RemoveEnd(record, link->end.id());
  };
  return ChangeChain(record, remove) && DBLINKCLOSE(link);
}

BOOL DBLINKDELETELINKBETWEENRECORDS(DBRECORD a, DBRECORD b, int32_t mask) {
  if (!CheckHandle(a) || !CheckHandle(b)) return false;
  brevon::Link link(DBLINKOPENFIRST(a, mask));
  for (; link; link.reset(DBLINKOPENNEXT(a))) {
    if (link.get()->end.Get(link_end::kOtherRecord) != b->id) continue;
    const RecordRef other(DBLINKOPENDESTREC(link.get()));
    if (other.failed()) return false;
    if (other.get() == b) return DBLINKDELETE(link.get()) && link.release();
  }
  return !link.failed();
}

BOOL DBLINKSWAP(DBLINK first, DBLINK second) {
  if (!CheckHandle(first) || !CheckHandle(second)) return false;
  auto& record = first->record;
  return ChangeChain(record, [&] {
    auto ends = ReadEnds(record);
    if (!ends) return false;
    const auto one = std::ranges::find(*ends, first->end.id(), &Object::id);
    const auto other = std::ranges::find(*ends, second->end.id(), &Object::id);
    if (&second->record.table != &record.table || one == ends->end() || other == ends->end()) {
      return Fail(RV_Warning, "");
    }
    std::iter_swap(one, other);
    record.link_cursor = {};
    return Rechain(record, *ends);
  });
}
