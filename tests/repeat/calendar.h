// The least calendar that can hold a series. The benchmark uses it too.
#pragma once

#include "sched/repeat.h"
#include "tests/support/database.h"

namespace brevon::testing {

struct RepeatingCalendar {
  static constexpr uint16_t kNote = 5;

  // Takes over the database and makes both tables in it, so a new object is ready for a series.
  explicit RepeatingCalendar(DatabaseFile database) : file(std::move(database)) {
    entries = NewTable(file.get(), "Calendar", 1,
                       {{2, "2", kTypeWord, 1},
                        {3, "Alarm", kTypeWord, 1},
                        {4, "Scheduled", kTypeWord, 1},
                        {kNote, "Note", kTypeText, 1},
                        {6, "Start", kTypeDateTime | kFieldIndexed, 1},
                        {7, "End", kTypeDateTime, 1},
                        {8, "Text", kTypeText, 1},
                        {9, "Repeats", kTypeWord, 1},
                        {10, "10", kTypeWord, 1},
                        {11, "11", kTypeWord, 1},
                        {12, "12", kTypeWord, 1},
                        {13, "Instance", kTypeLong, 1}});
    // The repeat table must exist before it is opened on the next line.
    RequireDatabase(REPEATENGINE_CREATETABLE(file.get()), "create the repeat table");
    repeats.reset(REPEATENGINE_OPENTABLE(file.get()));
  }

  /// An uncommitted entry of 90 minutes.
  Record NewEntry(const OSDATETIME& start) const {
    OSDATETIME end = start;
    // Only minutes are added: a start at 9:00 gives an end at 10:30.
    OSADJUSTDATETIME(&end, 0, 0, 0, 0, 90, 0, 0);
    Record entry = CreateRecord(entries.get());
    entry.Put(CalendarField::kStart, start);
    entry.Put(CalendarField::kEnd, end);
    entry.Put(CalendarField::kText, "old");
    return entry;
  }

  /// Does what it is told, as a `REPEATENGINEPROC`.
  static DBRECORD Obey(REPEATOPERATION operation, REPEATSUBCODE sub_code, HWND,
                       const OSDATETIME* start, const OSDATETIME* end, DBRECORD entry, DBRECORD,
                       void*, REPEATACTION, const OSDATETIME*, const OSDATETIME*) {
    if (operation == kMakeInstance) {
      // The first instance is the entry itself, through a second handle; later ones are copies, so
      // changing their dates leaves the entry alone.
      Record instance =
          sub_code == kFirstInstance ? ShareRecord(entry) : Record(DBRECCOPY(nullptr, entry, 0));
      // Stops at the first step that fails. On success `release` hands the handle to the caller;
      // otherwise the record closes here and the error value is returned.
      const bool made = instance && instance.Put(CalendarField::kStart, *start) &&
                        instance.Put(CalendarField::kEnd, *end);
      return made ? instance.release() : DBRECORD_ERROR;
    }
    const RecordView record(entry);
    // Operations other than making and deleting end in a commit, for new and edited instances
    // alike.
    return (operation == kDeleteInstance ? record.Delete() : record.Commit()) ? entry
                                                                              : DBRECORD_ERROR;
  }

  // Declared before the tables because members are destroyed in reverse order: the tables close
  // while their database is still open.
  DatabaseFile file;
  Table entries;
  Table repeats;
};

}  // namespace brevon::testing
