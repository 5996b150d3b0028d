// QWPORTDB: filters, which narrow what the tables of an open file show.
//
// A filter keeps, for each table that it names, the records that its conditions keep. Walking such
// a table in index order, counting and numbering its records then see only those; finding by unique
// id and the file itself are not changed. The indexes of the kept records live in a temporary file
// of their own, which goes when the filter is removed, replaced, or the file is closed. A record
// committed while the filter is in force joins it untested; one deleted leaves it. When another
// user changes the file, the filter is removed and the user told so.
#pragma once

#include "portdb/types.h"

// The tests of a condition. Numbers (word and long, signed) and date-times know 0 to 5; flags 0 and
// 5; texts all but 3 and 4. A code that the field's type does not know records `RV_Warning`.
inline constexpr uint16_t DBFILTER_EQUAL = 0;
inline constexpr uint16_t DBFILTER_GREATER = 1;  ///< For texts: greater or equal.
inline constexpr uint16_t DBFILTER_LESS = 2;     ///< For texts: less or equal.
inline constexpr uint16_t DBFILTER_NOT_GREATER = 3;
inline constexpr uint16_t DBFILTER_NOT_LESS = 4;
inline constexpr uint16_t DBFILTER_NOT_EQUAL = 5;
inline constexpr uint16_t DBFILTER_CONTAINS = 6;  ///< Texts from here on, without regard to case.
inline constexpr uint16_t DBFILTER_BEGINS = 7;
inline constexpr uint16_t DBFILTER_ENDS = 8;
inline constexpr uint16_t DBFILTER_LACKS = 9;
inline constexpr uint16_t DBFILTER_NOT_BEGINS = 10;
inline constexpr uint16_t DBFILTER_NOT_ENDS = 11;
inline constexpr uint16_t DBFILTER_NEVER = 12;

// How a condition's outcome ends the test of a record. With any other value the record's outcome is
// that of its last condition.
inline constexpr uint16_t DBFILTER_EXCLUDE_STOPS = 1;  ///< Excluded, if this condition excludes.
inline constexpr uint16_t DBFILTER_KEEP_STOPS = 2;     ///< Kept, if this condition keeps.

/// A condition's flag: date-times are compared without the time of day.
inline constexpr uint16_t DBFILTER_DATE_ONLY = 1;

/// The field that means every text field of the table: the condition keeps when one of them keeps.
inline constexpr int16_t DBFILTER_ANY_TEXT = -1;

struct DBFILTERCONDITION {
  int16_t field;
  uint16_t test;
  uint16_t combination;
  /// One element in the field's form: `uint16_t` or `int16_t`, `int32_t`, `OSDATETIME`, or a
  /// terminated text in the code page. A year, month or day of a date that is out of range is taken
  /// from the record's value.
  const void* value;
  uint16_t flags;
};

/// Names every open table of the file; then the first condition applies to each of them.
inline const char* const DBFILTER_ALL_TABLES = reinterpret_cast<const char*>(-1);

struct DBFILTER {
  /// One per name, in the same order. A table named twice is tested by both conditions in turn.
  const DBFILTERCONDITION* conditions;
  uint16_t reserved;
  /// Terminated names in the code page, ended by an empty one; or `DBFILTER_ALL_TABLES`.
  const char* tables;
};

/// Puts `filter` in force on the open tables of `file` that it names, in place of any other filter;
/// a null one removes the filter. A public record is always kept. Returns 1, or 0 with nothing
/// filtered: `RV_Warning` also for a condition on a field that its table lacks. The caller keeps
/// `filter`, which is not read again.
BRV_EXPORT BOOL DBFILTERAPPLY(HWND owner, DBFILE file, const DBFILTER* filter);

/// Whether a filter is in force on the table.
BRV_EXPORT BOOL DBTABLEISFILTERED(DBTABLE table);
