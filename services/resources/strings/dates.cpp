// The words and pictures of dates and times.
#include "services/ids/dates.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

// The ordinal format takes a number and then a text, so 3 and "rd" give "3rd". The pictures are
// stored under ids taken from three structures, one for each order of day, month and year.
constexpr StringResource kStrings[] = {
    {kNow, "Now"},
    {kToday, "Today"},
    {kTomorrow, "Tomorrow"},
    {kYesterday, "Yesterday"},
    {kNoon, "Noon"},
    {kOrdinalFormat, "@1%d@2%s"},
    {kHoursUnit, "h"},
    {kMinutesUnit, "m"},
    // The short forms give the year whole too: no reader of a log should have to guess its century.
    {kDayFirstPictures.short_date, "d/M/yyyy"},
    {kDayFirstPictures.long_date, "d MMMM yyyy"},
    {kMonthFirstPictures.short_date, "M/d/yyyy"},
    {kMonthFirstPictures.long_date, "MMMM d, yyyy"},
    {kYearFirstPictures.short_date, "yyyy/MM/dd"},
    {kYearFirstPictures.long_date, "yyyy MMMM d"},
};

/// The words of each series, with a blank between them.
constexpr StringResource kSeries[] = {
    {kFullDayNames, "Sunday Monday Tuesday Wednesday Thursday Friday Saturday"},
    {kShortDayNames, "Sun Mon Tue Wed Thu Fri Sat"},
    {kTwoLetterDayNames, "Su Mo Tu We Th Fr Sa"},
    {kDayInitials, "S M T W T F S"},
    {kFullMonthNames,
     "January February March April May June July August September October November December"},
    {kShortMonthNames, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"},
    {kOtherMonthNames, "Jan. Feb. Mar. Apr. May Jun. Jul. Aug. Sept Oct. Nov. Dec."},
    {kZodiacNames,
     "Aries Taurus Gemini Cancer Leo Virgo Libra Scorpio Sagittarius Capricorn Aquarius Pisces"},
    {kDaySuffixes,
     "st nd rd th th th th th th th th th th th th th th th th th "
     "st nd rd th th th th th th th st"},
    {kOrdinalWords,
     "first second third fourth fifth sixth seventh eighth ninth tenth eleventh twelfth thirteenth "
     "fourteenth fifteenth sixteenth seventeenth eighteenth nineteenth twentieth twenty-first "
     "twenty-second twenty-third twenty-fourth twenty-fifth twenty-sixth twenty-seventh "
     "twenty-eighth twenty-ninth thirtieth thirty-first"},
};

// Each word of a series becomes a string of its own under consecutive ids: "Sunday" gets
// kFullDayNames and "Tuesday" kFullDayNames + 2. The order of the words is therefore part of the
// contract.
const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  // The binding is a copy, so id can count up without touching the constant table.
  for (auto [id, words] : kSeries) {
    // The last word has no blank after it: find gives npos, substr stops at the end of the text,
    // and the loop ends after adding that word. "Su Mo" yields "Su" from 0 to 2 and then "Mo" from
    // 3. A doubled blank would add an empty string and shift the ids of the words behind it.
    for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
      end = words.find(' ', start);
      set.Add(RT_STRING, id++, AsBytes(words.substr(start, end - start)));
    }
  }
});

}  // namespace
}  // namespace brevon::ids
