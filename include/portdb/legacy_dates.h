// QWPORTDB: the dates in files of the 1.x format. Nothing is checked, and each call returns 1.
#pragma once

#include "foundation/datetime.h"

namespace brevon {
/// A diary index: the year (16 bits), month, day, hour and minute.
inline constexpr size_t kDiaryIndexSize = 6;
/// An item begins with a name of this size, and then its creation: a diary index and the second.
inline constexpr size_t kLegacyItemNameSize = 80;
}  // namespace brevon

/// The date-time of a diary index, with seconds and hour bias 0.
BRV_EXPORT BOOL BRV10_DIARYINDEXTODATETIME(const void* index, OSDATETIME* value);

/// The diary index of a date-time, which loses the seconds.
BRV_EXPORT BOOL BRV10_DATETIMETODIARYINDEX(const OSDATETIME* value, void* index);

/// When an item was created.
BRV_EXPORT BOOL BRV10_UNIQTODATETIME(const void* item, OSDATETIME* value);
