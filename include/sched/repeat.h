// QWSHDENG: repeating entries.
//
// A series is a chain of ordinary calendar records, its instances, each linked to one repeat record
// that holds the rule and the dates. The engine decides which instances there are and in which
// order they are handled; a callback makes, commits and deletes them, inside the table's write
// lock.
#pragma once

#include "portdb/types.h"
#include "sched/brs_values.h"
#include "sched/calendar_fields.h"

inline constexpr uint32_t DBTABLETYPE_REPEAT = 0xFEFFFFF2;

/// With an interval of n, only every (n + 1)-th day, week, month or year has occurrences.
enum REPEATKIND : uint16_t {
  kRepeatDaily = 0,
  kRepeatWeekly = 1,         ///< The day codes are `brevon::Weekday`s.
  kRepeatMonthlyByDay = 2,   ///< Code c below 31 is day c + 1; see `kLastDayCode` for the others.
  kRepeatMonthlyByWeek = 3,  ///< Code 7w + d is weekday d of week w + 1; see `kLastWeekCodes`.
  kRepeatYearly = 4,
  kRepeatCustom = 5,  ///< The dates in the repeat record; nothing is generated.
};

/// What becomes of a daily, monthly-by-day or yearly date on a Saturday or Sunday.
enum REPEATWEEKENDRULE : uint16_t {
  kWeekendKeep = 0,
  kWeekendToFriday = 1,
  kWeekendToMonday = 2,
  kWeekendToNearest = 3,
  kWeekendDrop = 4,
};

/// The instances that a change or a deletion reaches.
enum REPEATACTION : int16_t {
  kRepeatAsk = -1,  ///< The question procedure decides. To a callback: instances are being made.
  kRepeatCancel = 2,
  kRepeatThis = 101,
  kRepeatAll = 102,
  kRepeatThisAndEarlier = 103,
  kRepeatThisAndLater = 104,
  kRepeatUntil = 105,  ///< This one, and the later ones that start on or before a given day.
};

enum REPEATRESULT : int16_t {
  kRepeatFailed = 0,
  kRepeatDone = 1,
  kRepeatDeclined = 2,  ///< By the user or the callback. No error; what was done before stays.
};

enum REPEATOPERATION : uint16_t {
  kCommitInstance = 0,
  kDeleteInstance = 1,
  kMakeInstance = 2,  ///< Returns an open record, which the engine closes.
  kCheckAndCommitInstance = 3,
};

/// Where an instance stands among those that one call hands to the callback.
enum REPEATSUBCODE : uint16_t {
  kFirstInstance = 0,
  kLaterInstance = 1,
  kLastInstance = 2,  ///< Only in the commit of a new series of more than one.
};

enum REPEATQUESTION : uint16_t { kAskAboutChange = 0, kAskAboutDeletion = 1 };

/// Carries out one operation. Returns a record, null to decline, or `DBRECORD_ERROR`. `start` and
/// `end` come with `kMakeInstance`, for which `entry` is the template; `commit_time` with the
/// commit of a new series. `repeat` is null for an entry that does not repeat.
using REPEATENGINEPROC = DBRECORD (*)(REPEATOPERATION operation, REPEATSUBCODE sub_code, HWND owner,
                                      const OSDATETIME* start, const OSDATETIME* end,
                                      DBRECORD entry, DBRECORD repeat, void* context,
                                      REPEATACTION action, const OSDATETIME* date,
                                      const OSDATETIME* commit_time);

/// Both choose an action, and for `kRepeatUntil` may write its `date`.
using REPEATASKPROC = REPEATACTION (*)(HWND owner, REPEATQUESTION question, OSDATETIME* date,
                                       intptr_t data);
using REPEATSELECTASKPROC = REPEATACTION (*)(HWND owner, intptr_t value1, intptr_t value2,
                                             uint16_t value3, OSDATETIME* date, intptr_t data);

/// Returns 0 to fail the selection.
using REPEATVISITPROC = BOOL (*)(HWND owner, DBRECORD instance, intptr_t data);

namespace brevon {

inline constexpr char kRepeatTable[] = "__REPEAT";

/// The fields of a repeat record: `uint16_t` unless it says otherwise.
enum class RepeatField : uint16_t {
  kKind = 2,
  kInterval = 3,
  kDays = 4,   ///< A list of day codes.
  kStart = 5,  ///< `OSDATETIME`
  kEnd = 6,    ///< `OSDATETIME`
  kForOrUntil = 7,
  kQuantity = 8,
  kUnit = 9,
  kAtWeekends = 10,
  kStarts = 11,  ///< A list of `OSDATETIME`, ascending.
  kEnds = 12,    ///< Likewise, one for each start.
};

// The types of an instance's links.
inline constexpr int32_t kLinkToNextInstance = 128;
inline constexpr int32_t kLinkToPreviousInstance = 256;
inline constexpr int32_t kLinkToRepeat = 512;

// Day codes of `kRepeatMonthlyByDay`.
inline constexpr uint16_t kLastDayCode = 31;
inline constexpr uint16_t kLastWorkingDayCode = 32;  ///< Plus n: the n-th working day.
/// Of `kRepeatMonthlyByWeek`; plus d: the month's last weekday d.
inline constexpr uint16_t kLastWeekCodes = 28;

/// The most dates that a rule generates.
inline constexpr size_t kMaxRepeatDates = 1827;

}  // namespace brevon

/// Adds the repeat table to the file and commits it.
BRV_EXPORT BOOL REPEATENGINE_CREATETABLE(DBFILE file);
/// Null with `RV_Failure` when the file has no repeat table; `DBTABLE_ERROR` on another failure.
BRV_EXPORT DBTABLE REPEATENGINE_OPENTABLE(DBFILE file);
BRV_EXPORT BOOL REPEATENGINE_CLOSETABLE(DBTABLE repeats);

/// A new, uncommitted repeat record for `REPEATENGINE_COMMIT`; `dates` may be null. Null on
/// failure.
BRV_EXPORT DBRECORD REPEATENGINE_CREATEREPEATREC(DBTABLE repeats, const BRSREPEATALGORITHM* rule,
                                                 const BRSCUSTOMDATES* dates);

/// Unless `*repeat` holds a record already, opens that of `entry` (which may be null) into it. When
/// there is none it stays null or, with `create`, gets a new weekly rule for the week from `date`.
BRV_EXPORT BOOL REPEATENGINE_READREPEATRECORD(DBTABLE repeats, DBRECORD entry, DBRECORD* repeat,
                                              BOOL create, const OSDATETIME* date);

/// Closes `*repeat`, if there is one, and clears it. Returns 1.
BRV_EXPORT BOOL REPEATENGINE_DISCARD(DBRECORD* repeat);

/// Commits an entry whose new values have been put. `*repeat` stays the caller's; when it is null
/// the entry's own repeat record counts.
///
/// - Without a repeat record the entry alone is made and committed, or checked and committed.
/// - A new one replaces any series of the entry. Its dates are generated, unless `dates_given`, and
///   an instance is made for each.
/// - With a stored one the edit spreads over the range of `action`: times move by as much as the
///   entry's did, and the other fields are copied.
BRV_EXPORT REPEATRESULT REPEATENGINE_COMMIT(HWND owner, DBTABLE repeats, DBRECORD entry,
                                            DBRECORD* repeat, intptr_t ask_data,
                                            REPEATENGINEPROC callback, REPEATASKPROC ask,
                                            void* context, REPEATACTION action, OSDATETIME* date,
                                            BOOL dates_given);

/// Deletes an entry or a range of its series, and with the last instance the repeat record. Always
/// closes and clears `*repeat`.
BRV_EXPORT REPEATRESULT REPEATENGINE_DELETE(HWND owner, DBTABLE repeats, DBRECORD entry,
                                            DBRECORD* repeat, intptr_t ask_data,
                                            REPEATENGINEPROC callback, REPEATASKPROC ask,
                                            void* context, REPEATACTION action, OSDATETIME* date,
                                            BOOL dates_given);

/// Visits the range that `ask` chooses, except `entry` itself. The three values are for `ask`.
/// Always closes and clears `*repeat`.
BRV_EXPORT REPEATRESULT REPEATENGINE_SELECT(HWND owner, DBTABLE repeats, DBRECORD entry,
                                            intptr_t visit_data, DBRECORD* repeat,
                                            intptr_t ask_data, intptr_t value1, intptr_t value2,
                                            uint16_t value3, REPEATVISITPROC visit,
                                            REPEATSELECTASKPROC ask);

/// Adds `date`, moved or dropped by a `REPEATWEEKENDRULE`, to the `*size` bytes of `*block` (at
/// first null), which the caller frees. Beyond `kMaxRepeatDates` the user chooses between stopping
/// there (`kRepeatDeclined`) and giving up (`RV_Warning`).
BRV_EXPORT REPEATRESULT REPEATENGINE_GENERATEDDATE(const OSDATETIME* date, uint16_t weekend_rule,
                                                   HGLOBAL* block, uint32_t* size);

/// Describes a rule in a sentence, cut to fit `size` bytes. 0 for an unknown kind, and with
/// `RV_StringNonExistant` for a day code that has no words.
BRV_EXPORT BOOL REPEATENGINE_GENERATETEXTFORREPEAT(char* text, uint16_t size, const char* lead,
                                                   uint16_t kind, uint16_t interval,
                                                   const uint16_t* days, uint16_t day_count,
                                                   const char* start, const char* end);
