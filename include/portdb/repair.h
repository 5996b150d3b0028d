// QWPORTDB: rebuilding a damaged file, or one whose commit was interrupted.
//
// A new file is built from the objects that survive, and takes the old one's place in one step:
// whatever happens, the name leads to one of the two, whole. That step is refused while anyone else
// has the file open.
#pragma once

#include <optional>

#include "portdb/types.h"
#include "services/contexts.h"

/// Why the callback is called, with its `value` and `data`. A "?" marks those where answering 0
/// stops the repair.
enum DBREPAIRCODE : uint16_t {
  DBREPAIR_PROGRESS = 0,         ///< ? up to 90. Per cent; null or the new `DBFILE`.
  DBREPAIR_START = 1,            ///< ? 0; the file's name.
  DBREPAIR_BACKUP_EXISTS = 2,    ///< ? 0; the backup's name.
  DBREPAIR_UNREADABLE = 3,       ///< The file is beyond repair. 0; null.
  DBREPAIR_BACKUP_NO_SPACE = 4,  ///< 0; the backup's name.
  DBREPAIR_OPTIONS = 5,  ///< Whether a table has type 2048; the `DBREPAIROPTIONS`, to be changed.
  DBREPAIR_REBUILT = 6,  ///< The number of tables; the new `DBFILE`.
  DBREPAIR_TABLE = 7,    ///< The table's number from 0; its `DBTABLE` in the new file.
};

using DBREPAIRPROC = BOOL (*)(HWND owner, DBREPAIRCODE code, uint32_t file_tag, uint16_t value,
                              void* data);

// Which tag a user's calendar file gets. Other files always keep theirs.
inline constexpr uint16_t DBREPAIR_TAG_USER = 0;
inline constexpr uint16_t DBREPAIR_TAG_ALTERNATE = 1;  ///< And any other value.
inline constexpr uint16_t DBREPAIR_TAG_KEEP = 2;

struct DBREPAIROPTIONS {
  uint16_t tagOption;
  BOOL backup;  ///< Keep a copy of the damaged file with the extension OLD.
  DBREPAIRPROC callback;
  HDIRCONTEXT context;
  const char* name;
};

/// Repairs a file that nobody has open, with a backup and `DBREPAIR_TAG_USER`. A null `callback`
/// agrees to everything. Returns 0 on failure, or with no error when the callback stopped it.
BRV_EXPORT BOOL DBFILEREPAIR(HWND owner, const char* name, HXPORT transport, HDIRCONTEXT context,
                             DBREPAIRPROC callback);
/// The same with `tag_option`, a `DBREPAIR_TAG_...` value, in place of `DBREPAIR_TAG_USER`.
BRV_EXPORT BOOL DBFILEREPAIREX2(HWND owner, const char* name, HXPORT transport, HDIRCONTEXT context,
                                DBREPAIRPROC callback, uint16_t tag_option);

/// Repairs an open file; its open tables and records go on in the new one.
BRV_EXPORT BOOL DBFILEREPAIREX(HWND owner, DBFILE file, HXPORT transport, HDIRCONTEXT context,
                               DBREPAIRPROC callback, BOOL backup);

namespace brevon::portdb {

/// Where a repair's walk through a file's objects could not go on.
struct ObjectWalkBreak {
  uint32_t offset = 0;     ///< Where the object that stopped it starts.
  bool cut_short = false;  ///< Its header is sound, but it runs past the end of the file.
};

/// What a rebuild left out because it did not fit: records without their table, with an id that
/// another one has, or whose values are out of place, and links with an end or a side that is gone.
/// Then what it did not find of what the file says it holds.
struct RepairLosses {
  uint32_t records = 0;
  uint32_t links = 0;
  /// Entries of the access list that the list leads to, and that are no longer entries.
  uint32_t users = 0;
  /// Records that the index on each table's ids counts, and that the file no longer holds.
  uint32_t missing = 0;
  /// The file refers to places at or past its end, as a file that lost its end does.
  bool cut_short = false;
  /// The file refers to a place at or past its end, as one damaged reference does.
  bool refers_past_end = false;
  // What lay past the end of a file that lost its end, or cannot be read, and cannot be counted.
  bool uncounted_tables = false;  ///< Tables, their fields, or the index that counts their records.
  bool uncounted_links = false;
  bool uncounted_users = false;  ///< Entries of the access list.
  /// The bytes past the end of the file's objects, which held nothing of it, and which the rebuilt
  /// file does not have.
  uint32_t dropped_bytes = 0;

  /// Whether the rebuilt file holds all that the damaged one held or referred to.
  bool none() const {
    return records == 0 && links == 0 && users == 0 && missing == 0 && !uncounted_tables &&
           !uncounted_links && !uncounted_users;
  }
  std::optional<ObjectWalkBreak> broken;  ///< Where the repair gave up, if its walk broke off.
  /// The file was whole, and needed no repair: it is left as it was, and no copy of it is kept.
  bool sound = false;
};

/// `DBFILEREPAIREX2`, which also counts into `losses` what the rebuild left out. A file that is
/// whole as it stands is neither rebuilt nor copied, and the callback is not called: `losses.sound`
/// tells of it.
BRV_VISIBLE BOOL RepairWithLosses(HWND owner, const char* name, HXPORT transport,
                                  HDIRCONTEXT context, DBREPAIRPROC callback, uint16_t tag_option,
                                  RepairLosses& losses);

/// Leaves the mark NAME.BAD (mode 0600, a few readable lines) beside the file `name` that says a
/// repair gave up on it as it is, with the copy that the repair kept, whether the file still opens
/// and lists as a calendar (`still_lists`), which is then left in use, and the length and digest
/// of the file, by which the mark knows it; or with `gave_up` false takes it away, once a repair
/// rebuilt the file. `RepairGaveUpOn` (portdb/damage.h) reads it. Returns 0 on failure, with the
/// error recorded when the mark could not be left.
BRV_VISIBLE bool MarkRepairGaveUp(const char* name, bool gave_up, bool still_lists = false);

}  // namespace brevon::portdb
