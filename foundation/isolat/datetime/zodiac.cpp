// The signs of the zodiac.
#include "foundation/calendar.h"
#include "foundation/datetime_text.h"
#include "foundation/error.h"
#include "foundation/isolat/datetime/gregorian.h"
#include "foundation/isolat/library.h"
#include "platform/module.h"
#include "platform/text.h"
#include "services/ids/dates.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

constexpr int kSigns = 12;
constexpr int kMonthOfFirstSign = 3;
constexpr uint8_t kStartDays[kSigns] = {21, 21, 22, 22, 24, 24, 24, 24, 23, 22, 21, 20};
constexpr uint8_t kSymbolOfFirstSign = 94;

struct SharedZodiacText {
  char text[128];
};

bool LoadName(uint16_t sign, std::string& name) {
  const auto id = static_cast<uint16_t>(ids::kZodiacNames + sign);
  return sign < kSigns ? LoadText(id, name) : Fail(RV_StringNonExistant, id);
}

/// The day and month on which a sign begins, `days` later.
std::string StartText(int sign, int days) {
  OSDATETIME date = DateOf(Now());
  date.month = static_cast<uint8_t>((sign + kMonthOfFirstSign - 1) % kMonthsPerYear + 1);
  date.day = static_cast<uint8_t>(kStartDays[sign % kSigns] + days);
  char text[32] = "";
  OSDATETIMETOSTRING(&date, text, "dd MMM", 0, sizeof text - 1);
  return text;
}

}  // namespace

uint16_t OSGETZODIACSIGN(const OSDATETIME* value) {
  if (!OSWHYISINVALIDDATETIME(value)) return kNoZodiacSign;
  const int begins_this_month = FloorMod(value->month - kMonthOfFirstSign, kSigns);
  const bool has_begun = value->day >= kStartDays[begins_this_month];
  return static_cast<uint16_t>(FloorMod(begins_this_month - (has_begun ? 0 : 1), kSigns));
}

uint16_t OSGETZODIACSYMBOL(uint16_t sign) {
  return static_cast<uint8_t>(sign + kSymbolOfFirstSign);
}

char* OSZODIACTOSTRING(uint16_t sign, char* buffer, uint16_t form, int16_t size) {
  const std::span<char> output =
      buffer ? TextBuffer(buffer, size) : std::span<char>(LibraryData<SharedZodiacText>().text);
  std::string text;
  if (!LoadName(sign, text)) return nullptr;
  if (form != kZodiacName) {
    text = (form == kZodiacNameAndDates ? text + ' ' : "") + StartText(sign, 0) + " - ";
    CopyText(output, text);  // This much stays when the rest does not fit.
    text += StartText(sign + 1, -1);
  }
  return CopyWholeText(output, text) ? output.data() : nullptr;
}

BOOL OSSTRINGTOZODIAC(const char* name, uint16_t* sign) {
  std::string candidate;
  for (uint16_t index = 0; index < kSigns && LoadName(index, candidate); ++index) {
    if (EqualIgnoringCase(candidate, TextOrEmpty(name))) {
      *sign = index;
      return true;
    }
  }
  return false;
}
