// The texts about repeating entries.
#include "services/ids/repeat.h"

#include "platform/resource.h"
#include "platform/text.h"

namespace brevon::ids {
namespace {

// In kRepeatText the third text runs straight into "from", so it must be empty or end in a blank
// of its own.
constexpr StringResource kStrings[] = {
    {kRepeatText, "@1%s @2%s @3%sfrom @4%s until @5%s."},
    {kCustomRepeatText, "Repeats on chosen dates from @1%s until @2%s."},
    {kListConjunction, " and "},
    {kNoRepeatDates, "No dates have been chosen, so the entry cannot repeat."},
    {kTooManyDates,
     "An entry cannot repeat that often. Choose OK to end the series before %s, or Cancel to "
     "change it."},
};

// The wordings of one kind of interval: every stands for a count of 1, every_other for 2, and
// format for counts from 3 on.
struct Period {
  IntervalTexts ids;
  const char* every;
  const char* every_other;
  const char* format;
};

constexpr Period kPeriods[] = {
    {kDailyIntervals, "every day", "every other day", "every %lu days"},
    {kWeeklyIntervals, "every week on", "every other week on", "every %lu weeks on"},
    {kMonthlyIntervals, "every month on the", "every other month on the",
     "every %lu months on the"},
    {kYearlyIntervals, "every year", "every other year", "every %lu years"},
};

// Stores the format itself, for counts that have no ready text, and then the ready texts under
// consecutive ids. A count has the id first + count - 1: "every 3 days" is at first + 2.
void AddIntervals(ResourceSet& set, const Period& period) {
  set.Add(RT_STRING, period.ids.format, AsBytes(period.format));
  uint16_t id = period.ids.first;
  for (const char* text : {period.every, period.every_other})
    set.Add(RT_STRING, id++, AsBytes(text));
  // Starts at 3 because the two texts above have already taken the ids for 1 and 2.
  for (uint32_t count = 3; count <= kNamedIntervals; ++count) {
    set.Add(RT_STRING, id++, AsBytes(Format(period.format, count)));
  }
}

// "last day" has offset 0 and "last working day" offset 1, so the nth working day is at n + 1, up
// to 24 for the 23rd.
void AddDaysOfMonth(ResourceSet& set) {
  uint16_t id = kSpecialDaysOfMonth;
  set.Add(RT_STRING, id++, AsBytes("last day"));
  for (const char* nth : {"last", "first", "second", "third", "4th",  "5th",  "6th",  "7th",
                          "8th",  "9th",   "10th",   "11th",  "12th", "13th", "14th", "15th",
                          "16th", "17th",  "18th",   "19th",  "20th", "21st", "22nd", "23rd"}) {
    set.Add(RT_STRING, id++, AsBytes(Format("%s working day", nth)));
  }
  // A second range, with seven ids for each position: the third Tuesday is at 2 * 7 + 2 = 16, and
  // "last" fills 28 to 34.
  id = kWeekdaysOfMonth;
  for (const char* nth : {"first", "second", "third", "fourth", "last"}) {
    for (const char* day :
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
      set.Add(RT_STRING, id++, AsBytes(Format("%s %s", nth, day)));
    }
  }
}

const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  for (const Period& period : kPeriods) AddIntervals(set, period);
  AddDaysOfMonth(set);
});

}  // namespace
}  // namespace brevon::ids
