// The fields of a calendar record that scheduling uses. The table is the calendar program's.
#pragma once

#include <cstdint>

namespace brevon {

enum class CalendarField : uint16_t {
  kAlarm = 3,      ///< `uint16_t`; the program's own. Cleared where an edit spreads over a series.
  kScheduled = 4,  ///< `uint16_t`: 1 once made or updated from a scheduling item.
  kStart = 6,      ///< `OSDATETIME`, indexed.
  kEnd = 7,        ///< `OSDATETIME`
  kText = 8,
  kRepeats = 9,           ///< `uint16_t`: 1 on every instance of a series.
  kInstanceNumber = 13,   ///< `uint32_t`: from 0, in the order of dates.
  kPencilled = 15,        ///< `uint16_t`, given by whoever applies an item.
  kWarnOfConflicts = 16,  ///< `uint16_t`: nonzero makes the entry count in conflict tests.
};

}  // namespace brevon
