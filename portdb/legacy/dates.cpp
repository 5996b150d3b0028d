#include "platform/bytes.h"
#include "portdb/legacy_dates.h"

using namespace brevon;

BOOL BRV10_DIARYINDEXTODATETIME(const void* index, OSDATETIME* value) {
  ByteReader in({static_cast<const uint8_t*>(index), kDiaryIndexSize});
  *value = {in.U16(), in.U8(), in.U8(), in.U8(), in.U8(), 0, 0};
  return true;
}

BOOL BRV10_DATETIMETODIARYINDEX(const OSDATETIME* value, void* index) {
  ByteWriter out;
  out.U16(value->year).U8(value->month).U8(value->day).U8(value->hour).U8(value->minute);
  std::ranges::copy(out.bytes(), static_cast<uint8_t*>(index));
  return true;
}

BOOL BRV10_UNIQTODATETIME(const void* item, OSDATETIME* value) {
  const uint8_t* created = static_cast<const uint8_t*>(item) + kLegacyItemNameSize;
  BRV10_DIARYINDEXTODATETIME(created, value);
  value->second = created[kDiaryIndexSize];
  return true;
}
