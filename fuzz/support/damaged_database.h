// A small database with a little of everything, which a fuzzer's input damages.
#pragma once

#include "fuzz/support/target.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "tests/portdb/items.h"

namespace brevon::testing {

class DamagedDatabase {
 public:
  explicit DamagedDatabase(int32_t items) : sound_(Build(items)) {
    for (const PlainFile::Object& object : sound_.Objects()) {
      objects_[static_cast<uint32_t>(object.tag)].push_back(object);
    }
  }

  /// Writes `kLocalFile`. Each `kChangeSize` bytes of `input` choose a kind of object, one of that
  /// kind, a word in it and a value: any, or another object's offset.
  void Write(ByteView input) const {
    PlainFile file = sound_;
    for (ByteReader reader(input); reader.remaining() >= kChangeSize;) {
      const uint8_t kind = reader.U8();
      const PlainFile::Object& object = Choose(kind, reader.U8());
      const uint32_t at = object.offset + sizeof(uint16_t) * reader.U16() % object.size;
      const uint16_t value = reader.U16();
      if (kind & kOffsetValue) {
        file.SetLong(at, Choose(LOBYTE(value), HIBYTE(value)).offset);
      } else {
        Store<uint16_t>(file.bytes, at, value);
      }
    }
    file.Save(site_, kLocalFile);
    written_ = site_.Read(kLocalFile);
  }

  /// Whether `kLocalFile` is as `Write` left it.
  bool Untouched() const { return site_.Read(kLocalFile) == written_; }

  /// Reads all there is to read, and changes some of it. Returns whether the reads all succeeded.
  static bool Exercise(DBFILE file) {
    bool sound = true;
    char name[kTableNameSize];
    for (uint16_t number = 1; DBTABLEENUM(file, number, name, sizeof name); ++number) {
      const Table table = OpenTable(file, name);
      if (!table) continue;
      for (uint16_t index = 0; DBFIELDEXISTS(table.get(), index); ++index) {
        if (DBFIELDISINDEXED(table.get(), index)) sound = Walk(table, index) && sound;
      }
      Change(table);
    }
    DBTABLEDELETE(file, OpenTable(file, "Notes").get());
    DBFILECOMMIT(file);
    OSERRORCLEARERROR();
    return sound;
  }

 private:
  /// The bytes of `input` that make one change.
  static constexpr size_t kChangeSize = 6;
  /// In the byte that chooses the kind: the value is to be another object's offset.
  static constexpr uint8_t kOffsetValue = 0x80;
  static constexpr int32_t kCount = 12;
  static constexpr int32_t kLongestWalk = 14;

  PlainFile Build(int32_t item_count) const {
    FreezeClock({1995, 1, 1});
    {
      const DatabaseFile file = NewUnsharedDatabase(kLocalFile, true);
      const Table items = NewItems(file.get());
      const Table notes = NewTable(file.get(), "Notes", 78,
                                   {{0, "Title", kTypeText | kFieldIndexed, 1},
                                    {0, "Tags", kTypeWord | kFieldList | kFieldIndexed, 1},
                                    {0, "Place", kTypeFileName | kFieldIndexed, 1},
                                    {0, "When", kTypeDateTime | kFieldDescending, 1}});
      const uint16_t by_time[] = {5, 0};
      Require(DBINDEXSETSECONDARY(notes.get(), 2, by_time) && DBACLSETOWNER(file.get(), "User", 5));
      Require(AddItems(items, 0, item_count, "item"));
      for (int32_t number = 0; number < kCount; ++number) {
        const Record note = CreateRecord(notes.get());
        const uint8_t tags[] = {1, 0, static_cast<uint8_t>(2 + number), 0};
        Require(note.Put(2, std::string(number % 4, 'n')) && note.PutBytes(3, tags) &&
                note.Commit() && DBLINKCREATE(note.get(), FindItem(items, number / 2).get(), 1, 2));
      }
      Require(FindItem(items, 1).Delete() && DBFILECOMMIT(file.get()));
    }
    return PlainFile(site_, kLocalFile);
  }

  const PlainFile::Object& Choose(uint8_t kind, uint8_t which) const {
    const auto& objects =
        std::next(objects_.begin(), (kind & ~kOffsetValue) % objects_.size())->second;
    return objects[which % objects.size()];
  }

  static bool Walk(const Table& table, uint16_t index) {
    for (int32_t step = 0; step < kLongestWalk; ++step) {
      const Record record = OpenRecord(table.get(), index, step ? step : DBREC_LAST);
      if (!record) return !record.failed();
      for (uint16_t field = 0; DBFIELDEXISTS(table.get(), field); ++field) {
        if (!DBFIELDGET(record.get(), field)) return false;
      }
      DBRECORDNO(record.get());
      DBRECGETINDEXKEY(record.get(), index, step + 1);
      OpenLinkedRecord(record.get(), kAnyLink);
    }
    return true;
  }

  static void Change(const Table& table) {
    const Record first = OpenRecord(table.get(), kUniqueIdField, DBREC_FIRST);
    if (!first) return;
    const Record copy(DBRECCOPY(nullptr, first.get(), kAnyLink));
    if (copy) copy.Commit();
    for (uint16_t field = 0; DBFIELDEXISTS(table.get(), field); ++field) {
      if (DBFIELDTYPE(table.get(), field) == kTypeText) first.Put(field, "a text that is longer");
    }
    first.Commit();
    first.Delete();
  }

  Site site_;
  DatabaseClient client_;
  PlainFile sound_;
  mutable std::string written_;
  std::map<uint32_t, std::vector<PlainFile::Object>> objects_;  ///< By tag; none has size 0.
};

}  // namespace brevon::testing
