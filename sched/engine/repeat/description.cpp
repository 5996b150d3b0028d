// A rule in words.
#include "foundation/datetime_text.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "sched/repeat.h"
#include "services/ids/dates.h"
#include "services/ids/repeat.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

/// Room for the longest ordinal written out in words, such as "thirty-first".
constexpr size_t kOrdinalSize = 32;

// Looks the texts up by kind, so the table must keep the order of the kinds, and a custom rule
// must not get here.
bool DescribeInterval(uint16_t kind, uint16_t interval, std::string& text) {
  constexpr ids::IntervalTexts kByKind[] = {ids::kDailyIntervals, ids::kWeeklyIntervals,
                                            ids::kMonthlyIntervals, ids::kMonthlyIntervals,
                                            ids::kYearlyIntervals};
  const ids::IntervalTexts& texts = kByKind[kind];
  // Intervals are stored less one: 0 picks the first named text, while one without a name is
  // written as a number, 5 less one as 5.
  if (interval < ids::kNamedIntervals) return LoadSystemString(texts.first + interval, text);
  if (!LoadSystemString(texts.format, text)) return false;
  text = Format(text, uint32_t{interval} + 1);
  return true;
}

/// A code beyond the series must not borrow a string from the next one.
bool LoadFromSeries(uint16_t first, uint16_t count, uint16_t index, std::string& text) {
  const auto id = static_cast<uint16_t>(first + index);
  // The sum may leave the series or wrap, but it is loaded only if the index lies within it;
  // otherwise it just names the string in the error.
  return index < count ? LoadSystemString(id, text) : Fail(RV_StringNonExistant, id);
}

bool DescribeDay(uint16_t kind, uint16_t code, std::string& text) {
  if (kind == kRepeatWeekly) return LoadFromSeries(ids::kFullDayNames, kDaysPerWeek, code, text);
  if (kind == kRepeatMonthlyByWeek) {
    // The numbered weeks come first, then one text per weekday for the last week, as
    // Month::MatchesByWeek reads the codes.
    return LoadFromSeries(ids::kWeekdaysOfMonth, kLastWeekCodes + kDaysPerWeek, code, text);
  }
  if (code >= kLastDayCode) {
    return LoadFromSeries(ids::kSpecialDaysOfMonth, ids::kSpecialDayCount, code - kLastDayCode,
                          text);
  }
  char ordinal[kOrdinalSize];
  // Codes count from zero, so 0 is the first of the month.
  if (!OSSUFFIX(code + 1, kOrdinalNumber, ordinal, sizeof ordinal - 1)) return false;
  text = ordinal;
  return true;
}

/// "Monday; Wednesday and Friday ".
bool DescribeDays(uint16_t kind, std::span<const uint16_t> codes, std::string& list) {
  if (kind == kRepeatDaily || kind == kRepeatYearly) return true;
  std::string conjunction;
  if (!LoadSystemString(ids::kListConjunction, conjunction)) return false;
  for (size_t i = 0; i < codes.size(); ++i) {
    std::string day;
    if (!DescribeDay(kind, codes[i], day)) return false;
    list += day;
    // For three days to_come runs 2, 1, 0: a separator and a space, the conjunction, then the
    // closing space. The conjunction must bring its own spaces.
    const size_t to_come = codes.size() - 1 - i;
    if (to_come > 1) list += static_cast<char>(OSGETSEPARATOR());
    list += to_come == 1 ? conjunction : " ";
  }
  return true;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL REPEATENGINE_GENERATETEXTFORREPEAT(char* text, uint16_t size, const char* lead, uint16_t kind,
                                        uint16_t interval, const uint16_t* days, uint16_t day_count,
                                        const char* start, const char* end) {
  // Keeps kind within DescribeInterval's table, once custom rules have been dealt with below.
  if (kind > kRepeatCustom || !text || size == 0) return false;
  std::string format;
  if (kind == kRepeatCustom) {
    if (!LoadSystemString(ids::kCustomRepeatText, format)) return false;
    CopyText({text, size}, FormatPositional(format, PackArgs(start, end)));
    return true;
  }
  std::string how_often;
  std::string day_list;
  if (!LoadSystemString(ids::kRepeatText, format) || !DescribeInterval(kind, interval, how_often) ||
      !DescribeDays(kind, {days, day_count}, day_list)) {
    return false;
  }
  // The buffer is written only after every string has loaded, so a failure leaves it as it was.
  // The format numbers its arguments in this order: lead, interval, days, start, end.
  CopyText({text, size}, FormatPositional(format, PackArgs(lead, how_often, day_list, start, end)));
  return true;
}
