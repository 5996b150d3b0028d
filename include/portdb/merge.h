// QWPORTDB: bringing the changes of one copy of a database file (the source) into another (the
// target), table by table.
//
// The differences of a table are a list of entries, the delta, which lives in the caller's heap:
//
//     DBMERGEDELTA* delta = nullptr;
//     DBMERGETABLE(0, source, target, "Items", &delta, heap, true, true, true, 0, 0);
//     for (DBMERGEDELTA* entry = delta; entry; entry = entry->next) {
//       while (!(entry->flags & DBMERGE_DONE)) {
//         if (!DBMERGEPROCESSDELTA(0, source, target, &delta, heap, entry, nullptr)) ...
//       }
//     }
//     DBMERGEPURGEDELTA(&delta);
//     DBMERGEUPDATEREVISION(target);
//
// An entry of a record takes two successful calls: the first stores the record, the second its
// links. Processing puts further entries at the head of the list, which are done already. What
// differs is told by unique ids, change stamps and the tombstones of deleted records; where both
// copies changed a record, the source's version wins, and a record copied into the target gets an
// id of its own there.
#pragma once

#include "foundation/memory.h"
#include "portdb/table.h"

// The kinds of entry.
inline constexpr uint8_t DBMERGE_UPDATE = 1;       ///< In both files, and different.
inline constexpr uint8_t DBMERGE_ADD = 2;          ///< Only in the source.
inline constexpr uint8_t DBMERGE_DELETE = 3;       ///< Deleted in the source, still in the target.
inline constexpr uint8_t DBMERGE_ID_MAP = 4;       ///< A record's id in the source and its copy's.
inline constexpr uint8_t DBMERGE_TABLE_ADDED = 5;  ///< A table that the target got.

// The flags of an entry.
inline constexpr uint8_t DBMERGE_DONE = 1;
inline constexpr uint8_t DBMERGE_FOR_LINK = 2;  ///< Added so that a link has its other end.
inline constexpr uint8_t DBMERGE_AS_COPY = 4;   ///< Set by the caller: apply an update as an add.
inline constexpr uint8_t DBMERGE_RECORD_DONE = 8;  ///< The links remain.
inline constexpr uint8_t DBMERGE_PUBLIC = 16;      ///< Never applied.

/// An entry of the delta. Each handle in it holds an open of its own until `DBMERGEPURGEDELTA`.
struct DBMERGEDELTA {
  DBMERGEDELTA* previous;
  DBMERGEDELTA* next;
  uint8_t kind;
  uint8_t flags;
  union {
    /// Kinds 1 to 3. An add has no target record until it is applied; a delete no source record.
    struct {
      DBTABLE sourceTable;
      DBRECORD sourceRecord;
      DBTABLE targetTable;
      DBRECORD targetRecord;
    } records;
    struct {
      DBUNIQID source;
      DBUNIQID target;
    } ids;                ///< Kind 4.
    char tableName[128];  ///< Kind 5, in the code page.
  };
};

/// Told of each step before it is applied, with the value given to `DBMERGEPROCESSDELTA`. Returns 0
/// to fail, `DBMERGE_APPLY` to apply the step, and anything else to skip it: an update then stays
/// uncommitted in the entry's target record. Setting the entry's done flag ends the step as done.
using DBMERGECALLBACK = uint16_t (*)(uint16_t value, DBMERGEDELTA* entry);
inline constexpr uint16_t DBMERGE_APPLY = 2;

/// 1 when the two files descend from one (the same creation time and tick count), 2 when they do
/// not, 0 for a bad handle.
BRV_EXPORT uint16_t DBMERGECHECKANCESTRY(DBFILE a, DBFILE b);

/// 1 when the change stamps of the two headers differ, else 0 (also on failure).
BRV_EXPORT BOOL DBMERGEHAVEFILESCHANGED(DBFILE a, DBFILE b);

// What `DBMERGEDOTABLESDIFFER` returns.
inline constexpr uint8_t DBMERGE_SAME = 0;
inline constexpr uint8_t DBMERGE_DIFFERENT = 1;
inline constexpr uint8_t DBMERGE_MISSING_IN_A = 2;
inline constexpr uint8_t DBMERGE_MISSING_IN_B = 3;
inline constexpr uint8_t DBMERGE_ERROR = 255;

/// Compares the change stamps of the table `name` in both files; see above.
BRV_EXPORT uint8_t DBMERGEDOTABLESDIFFER(DBFILE a, DBFILE b, const char* name);

/// Gives the target an empty table like the source's `name`, with the same type, fields, record
/// layout and secondary fields, and puts a done entry of kind 5 at the head of `list`. Returns 1,
/// also at once when `list` tells that the table was added already; 0 on failure, when nothing is
/// added. Entries come from `heap`.
BRV_EXPORT BOOL DBMERGEADDTABLE(DBFILE source, DBFILE target, const char* name, DBMERGEDELTA** list,
                                OSFARHEAP heap);

/// Puts the differences of the table `name` at the head of `list`, from `heap`: updates, additions
/// and deletions as the three flags ask. Needs level 5 on the target. Returns 1, with nothing added
/// when either file lacks the table or its stamps are the same; 0 on failure. The unnamed words are
/// not read.
BRV_EXPORT BOOL DBMERGETABLE(uint16_t, DBFILE source, DBFILE target, const char* name,
                             DBMERGEDELTA** list, OSFARHEAP heap, BOOL updates, BOOL additions,
                             BOOL deletions, uint16_t, uint16_t);

/// Takes `entry` one step on: its record, or then its links. `callback` may be null, which applies
/// every step. Returns 1 when the step is done (at once for an entry that is done); 0 on failure,
/// which leaves the entry as it was and the target's step undone. A record that another user has
/// locked is `RV_RecordLocked`; a link to a table that the target lacks is `RV_Warning`.
BRV_EXPORT BOOL DBMERGEPROCESSDELTA(uint16_t value, DBFILE source, DBFILE target,
                                    DBMERGEDELTA** list, OSFARHEAP heap, DBMERGEDELTA* entry,
                                    DBMERGECALLBACK callback);

/// Closes the handles of every entry, frees the entries, and leaves `*list` null. Returns 1.
BRV_EXPORT BOOL DBMERGEPURGEDELTA(DBMERGEDELTA** list);

/// Counts one more merge in the file's header. Returns 1 or 0.
BRV_EXPORT BOOL DBMERGEUPDATEREVISION(DBFILE file);
