#include "charset/run_length.h"

#include "charset/engine/session.h"

using namespace brevon::charset;

namespace {

/// A shorter run is not worth a block of its own.
constexpr size_t kLongRun = 5;

/// The high byte that all units of a compressed block share; the block holds their low bytes.
constexpr uint16_t kSharedByte = 0xFF00;

/// The number of leading units that share their high byte, at most `limit`.
size_t RunLength(const char16_t* text, size_t limit) {
  size_t length = 0;
  while (length < limit && text[length] != 0 && HIBYTE(text[length]) == HIBYTE(text[0])) ++length;
  return length;
}

/// The number of units before the first long run or the terminator, at most `limit`.
size_t UnitsBeforeLongRun(const char16_t* text, size_t limit) {
  size_t count = 0;
  while (count < limit && text[count] != 0) {
    const size_t run = RunLength(text + count, kLongRun);
    if (run == kLongRun) break;
    count += run;
  }
  return std::min(count, limit);
}

}  // namespace

kqtSTATUS KQSTRRUNLENENCODE(uint8_t* block, const char16_t** text, uint16_t size, uint16_t* written,
                            uint16_t* info) {
  if (!AllGiven(block, text, written, info) || !*text) return KQSTR_ERR_FAIL;
  const char16_t* units = *text;
  const size_t limit = size / sizeof(char16_t);
  const size_t first_run = RunLength(units, kLongRun);
  if (first_run == kLongRun || (first_run > 0 && units[first_run] == 0)) {
    *text += RunLength(units, limit);
    *written = static_cast<uint16_t>(std::transform(units, *text, block, LOBYTE) - block);
    *info = (units[0] & kSharedByte) | KQSTR_RLE_COMPRESSED;
  } else {
    *text += UnitsBeforeLongRun(units, limit);
    *written = static_cast<uint16_t>((*text - units) * sizeof(char16_t));
    std::memcpy(block, units, *written);
    *info = 0;
  }
  return KQSTR_OK;
}

kqtSTATUS KQSTRRUNLENDECODE(char16_t* text, const uint8_t* block, uint16_t size, uint16_t info) {
  if (!AllGiven(text, block)) return KQSTR_ERR_FAIL;
  if (info & KQSTR_RLE_COMPRESSED) {
    for (size_t i = 0; i < size; ++i) *text++ = (info & kSharedByte) | block[i];
  } else {
    for (size_t i = 0; i + 1 < size; i += sizeof(char16_t)) *text++ = WideUnitAt(block + i);
  }
  *text = 0;
  return KQSTR_OK;
}
