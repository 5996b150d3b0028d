// New records made from others: copies and streams.
#include <algorithm>

#include "foundation/memory.h"
#include "portdb/link/link.h"
#include "portdb/record/record.h"
#include "portdb/sharing/locks.h"
#include "portdb/table/fields.h"

namespace brevon::portdb {
namespace {

/// The image of a new record with the values of one that has the same layout.
std::optional<Object> CopyImage(const Table& table, const Object& source) {
  auto image = Conform(table, source);
  if (image) {
    // The offset and the first link belong to the source's place in the file. Left in, they would
    // tie the new record to the source's space and links.
    image->Set(object::kOffset, 0);
    image->Set(record_header::kFirstLink, 0);
  }
  return image;
}

// For tables of different types: a value is copied where the target has a field of the same name
// and the same type object. Other target fields stay empty, and the unique id is passed over.
std::optional<Object> CopyNamesakes(const Table& table, const Record& source) {
  Object image = EmptyImage(table);
  for (const Field& from : source.table.fields) {
    const Field* to = from.number() == kUniqueIdField ? nullptr : FindField(table, from.name());
    if (!to || &to->type() != &from.type()) continue;
    const auto value = FindValue(source.image, from);
    if (!value) return std::nullopt;
    // Offset 0 means that the source has no value, so the target keeps the empty one from
    // EmptyImage.
    if (value->offset && !PutValue(table, image, *to, value->bytes)) return std::nullopt;
  }
  return image;
}

// Copies the links whose type shares a bit with the mask: with mask 6, type 4 is copied and type 1
// is not. The ends are all read before the first new link is made.
bool CopyLinks(Record& source, Record& copy, int32_t mask) {
  const ReadLock lock(source.file());
  const auto ends = lock ? ReadEnds(source) : std::nullopt;
  return ends && std::ranges::all_of(*ends, [&](const Object& end) {
           const int32_t type = end.Get(link_end::kType);
           if (!(type & mask)) return true;
           const RecordRef other(OpenOtherRecord(source.file(), end, false));
           // An end whose other record is not there is skipped, while a failure to open it stops
           // the copying.
           return other ? DBLINKCREATE(&copy, other.get(), type, type) != 0 : !other.failed();
         });
}

RecordRef Copy(Table& table, Record& source, int32_t link_mask) {
  if (!CheckExists(source)) return {};
  auto image = table.type() == source.table.type() ? CopyImage(table, source.image)
                                                   : CopyNamesakes(table, source);
  if (!image) return {};
  // The copy starts without an id; StoreNew gives it one at its first commit.
  image->Set(object::kId, {});
  RecordRef copy(NewRecord(table, std::move(*image)));
  // The link mask 0 makes a copy of the values alone.
  if (link_mask && !CopyLinks(source, *copy.get(), link_mask)) return {};
  return copy;
}

Table* FirstOpenTable(const File& file, Tag type) {
  // The file's own tables are searched before the included ones.
  for (const auto* tables : {&file.tables, &file.included}) {
    for (Table* table : *tables) {
      if (!table->deleted && table->type() == type) return table;
    }
  }
  return nullptr;
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

DBRECORD DBRECCOPY(DBTABLE target, DBRECORD source, int32_t link_mask) {
  if (!CheckHandle(source) || (target && !CheckHandle(target))) return nullptr;
  // Without a target the copy goes into the source's own table.
  auto& table = target ? *target : source->table;
  WriteLock lock(table);
  RecordRef copy = lock ? Copy(table, *source, link_mask) : RecordRef();
  // The handle is released to the caller only after the lock has committed; otherwise the
  // reference keeps it and the caller gets null.
  return copy && lock.Commit() ? copy.release() : nullptr;
}

// Writes out the image in memory, edits included, but no links. The block can be larger than asked
// for, so the exact size is returned beside it, and the block is the caller's to free.
BOOL DBRECSTREAM(DBRECORD record, HGLOBAL* block, uint32_t* size) {
  if (!CheckHandle(record)) return false;
  *size = record->image.size();
  *block = OSGLOBALALLOC(GHND, *size);
  if (!*block) return false;
  std::ranges::copy(record->image.bytes(), GlobalBytes(*block).begin());
  return true;
}

DBRECORD DBRECCREATEFROMSTREAM(DBFILE file, const void* stream) {
  if (!CheckHandle(file) || !CheckHandle(stream)) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(stream);
  const ByteView head(bytes, object::kHeaderSize);
  const uint32_t size = Get(head, object::kSize);
  const DBTABLE table = FirstOpenTable(*file, Get(head, object::kTag));
  // A record is at least its 44-byte header; a smaller size could not hold the members that are
  // read next.
  if (!table || size < record_header::kSize || size > object::kMaxSize) {
    Fail(RV_Warning, "");
    return nullptr;
  }
  // The values are laid out anew for this table, so no offset in the stream is carried over as it
  // stands.
  auto image = CopyImage(*table, Object(Bytes(bytes, bytes + size)));
  return image ? NewRecord(*table, std::move(*image)) : nullptr;
}
