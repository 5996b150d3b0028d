// Date arithmetic, calendars, and dates as text.
#include <chrono>

#include "foundation/calendar.h"
#include "foundation/datetime_text.h"
#include "foundation/intl.h"
#include "foundation/tumbler_time.h"
#include "tests/support/client.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

namespace chrono = std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The clock the fixture freezes. It is a Thursday, and partial input takes its missing fields from
// it: "12/25" parses to 1995 and a lone "7" to 7 June.
constexpr OSDATETIME kToday = At(1995, 6, 15, 10, 20, 30);
// Day number 0. Together with the last day below it spans the valid years, 1800 to 2200.
constexpr chrono::sys_days kDayZero = chrono::year(1800) / 1 / 1;
constexpr chrono::sys_days kLastDay = chrono::year(2200) / 12 / 31;

// Minutes and seconds are left to the defaults of At, so expected values built here fall on a
// whole hour.
OSDATETIME FromChrono(chrono::year_month_day date, uint8_t hour = 0) {
  return At(int(date.year()), unsigned(date.month()), unsigned(date.day()), hour);
}

class DateTest : public ClientTest {
 protected:
  DateTest() { FreezeAt(kToday); }

  // Settings from an earlier call don't carry over: after "iTime=1", a later call without iTime
  // prints 12-hour times again. The re-read has to follow the write for the new lines to count.
  void UseSettings(const std::string& lines) {
    site_.Write("WIN.INI", "[intl]\n" + lines + "\n");
    OSDATETIMEGETWININISETTINGS();
  }
};

TEST_F(DateTest, EveryDayAgreesWithChrono) {
  for (chrono::sys_days day = kDayZero; day <= kLastDay; day += chrono::days(1)) {
    const chrono::year_month_day date(day);
    const OSDATETIME value = FromChrono(date);
    const auto number = static_cast<int32_t>((day - kDayZero).count());
    ASSERT_EQ(DayNumber(value), number);

    uint16_t weekday = 0;
    ASSERT_TRUE(OSDAYOFWEEK(&value, &weekday));
    // Both sides count from Sunday as 0 to Saturday as 6.
    ASSERT_EQ(weekday, chrono::weekday(day).c_encoding());
    ASSERT_EQ(OSDATETIMEGETNUMDAYSINMONTH(&value),
              unsigned((date.year() / date.month() / chrono::last).day()));

    // Starting from 1 March 2000 sends the walk both backward and forward, by more than 73,000
    // days each way, so the day count has to be wider than 16 bits. The 7 o'clock start shows that
    // the time of day survives.
    OSDATETIME moved = At(2000, 3, 1, 7);
    ASSERT_TRUE(OSADJUSTDATETIMEBYDAYS(&moved, number - DayNumber(moved)));
    ASSERT_EQ(moved, FromChrono(date, 7));

    // The product stays below 2^31 for the last day (146461 * 7919), so only the cast wraps. Day 5
    // gives 39595, which becomes -25941.
    const auto days = static_cast<int16_t>(number * 7919);  // All over the 16-bit range.
    moved = value;
    // Taking one hour from midnight lands at 23:00 on the previous day, hence days - 1 in the
    // expected value. Day 0 ends up in 1799 and still succeeds: the input must be in range, the
    // result need not be.
    ASSERT_TRUE(OSADJUSTDATETIME(&moved, 0, 0, days, -1, 0, 0, 0));
    ASSERT_EQ(moved, FromChrono(day + chrono::days(days - 1), 23));

    // Cycles through -30 to 30 months, so year ends are crossed in both directions.
    const auto months = static_cast<int16_t>(number % 61 - 30);
    const chrono::year_month_day later = date + chrono::months(months);
    moved = value;
    ASSERT_TRUE(OSADJUSTDATETIME(&moved, 0, months, 0, 0, 0, 0, 0));
    // Chrono keeps the day when it adds months and can yield 31 February, which is not ok(). The
    // library is expected to fall back to the last day of that month instead.
    ASSERT_EQ(moved, FromChrono(later.ok() ? later : later.year() / later.month() / chrono::last));
  }
}

TEST_F(DateTest, WeeksFromMondayAreIsoWeeks) {
  // Starts in 1801 because weeks in the first year are counted differently: 7 January 1800 is a
  // Tuesday in ISO week 2, yet the case further down expects 1.
  for (chrono::sys_days day = chrono::year(1801) / 1 / 1; day <= kLastDay; day += chrono::days(1)) {
    // An ISO week belongs to the year that holds its Thursday. Sunday 1 January 1995 goes back to
    // Monday 26 December and on to Thursday 29 December 1994, 362 days into that year: 362 / 7 + 1
    // = 52.
    const chrono::sys_days thursday =
        day - (chrono::weekday(day) - chrono::Monday) + chrono::days(3);
    const chrono::sys_days new_year = chrono::year_month_day(thursday).year() / 1 / 1;
    const OSDATETIME value = FromChrono(day);
    uint16_t week = 0;
    ASSERT_TRUE(OSWEEKNO(&value, kMonday, &week));
    ASSERT_EQ(week, (thursday - new_year).count() / 7 + 1) << ::testing::PrintToString(value);
  }
  const auto week_of = [](OSDATETIME value, Weekday start) {
    uint16_t week = 0;
    OSWEEKNO(&value, start, &week);
    return week;
  };
  // With weeks from Sunday the fourth day is the Wednesday. This week's is 31 December 1997, so it
  // is week 53 of 1997; the next day opens week 1.
  EXPECT_EQ(week_of(At(1998, 1, 3), kSunday), 53);
  EXPECT_EQ(week_of(At(1998, 1, 4), kSunday), 1);
  EXPECT_EQ(week_of(At(1800, 1, 1), kSaturday), 1);
  EXPECT_EQ(week_of(At(1800, 1, 7), kMonday), 1);
  // A no-date has no week: the result is 0 and the year is reported as out of range.
  EXPECT_EQ(week_of(kNoDateHigh, kMonday), 0);
  EXPECT_EQ(TakeError(), RV_YearRange);
}

TEST_F(DateTest, AnInvalidValueNamesItsFirstBadFieldAndIsLeftAlone) {
  // Fields are checked from year down to second and the first bad one is reported, so 1799 with
  // month 13 is a year error. Later rows keep the larger fields valid: 29 February fails in 1900
  // but passes in 2000, which lets the hour be reached.
  const struct {
    OSDATETIME value;
    RV code;
    int found, low, high;
  } cases[] = {
      {At(1799, 13, 1), RV_YearRange, 1799, 1800, 2200},
      {At(2200, 0, 1), RV_MonthRange, 0, 1, 12},
      {At(1900, 2, 29), RV_DayRange, 29, 1, 28},
      {At(2000, 2, 29, 24), RV_HourRange, 24, 0, 23},
      {At(2000, 2, 29, 23, 60), RV_MinuteRange, 60, 0, 59},
      {At(2000, 2, 29, 23, 59, 60), RV_SecondRange, 60, 0, 59},
  };
  // Bound once and read again in each pass; the value and limits are still there after TakeError
  // has cleared the code.
  const OSERRORINFO& error = *OSERRORGETERRORINFO();
  for (const auto& [value, code, found, low, high] : cases) {
    EXPECT_FALSE(OSISVALIDDATETIME(&value));
    // This check is a different one from OSISVALIDDATETIME: it lets second 60 through, and below
    // it rejects 1 January 1800, which the other accepts.
    EXPECT_EQ(OSDTISVALIDDATETIME(&value), code == RV_SecondRange);
    EXPECT_EQ(OSDATETIMECOMPARE(&value, &value), 0);
    // Neither validity check nor the full comparison raises an error, even for bad values.
    EXPECT_EQ(TakeError(), RV_Success);

    // A bad operand also compares as 0, so only the error code tells it apart from equal dates.
    EXPECT_EQ(OSDATECOMPARE(&kToday, &value), 0);
    EXPECT_EQ(TakeError(), code);
    EXPECT_THAT((std::array{error.value, error.low, error.high}), ElementsAre(found, low, high));
    OSDATETIME moved = value;
    EXPECT_FALSE(OSADJUSTDATETIME(&moved, 1, 1, 1, 1, 1, 1, 0));
    EXPECT_EQ(moved, value);
    EXPECT_EQ(OSDATETIMETOSTRING(&value, nullptr, "d", 0, 0), nullptr);
    EXPECT_EQ(OSGETZODIACSIGN(&value), kNoZodiacSign);
    EXPECT_EQ(TakeError(), code);
  }
  const OSDATETIME first = At(1800, 1, 1);
  EXPECT_TRUE(OSISVALIDDATETIME(&first));
  EXPECT_FALSE(OSDTISVALIDDATETIME(&first));
}

TEST_F(DateTest, ValuesAreOrderedBetweenTheNoDates) {
  // The array order is the expected order. The fourth entry is at hour 0 with 1 in its last field
  // and still ranks above 23:00 on the same day, so that field outweighs the hour.
  const OSDATETIME ascending[] = {kNoDateLow,          At(1800, 1, 1),
                                  At(1995, 6, 15, 23), {1995, 6, 15, 0, 0, 0, 1},
                                  At(1995, 7, 1),      At(2200, 12, 31, 23, 59, 59),
                                  kNoDateHigh};
  for (const OSDATETIME& a : ascending) {
    for (const OSDATETIME& b : ascending) {
      // Addresses within one array rise with the index, so this expression yields exactly -1, 0 or
      // 1 for the expected order.
      EXPECT_EQ(OSDATETIMECOMPARE(&a, &b), (&a > &b) - (&a < &b));
      EXPECT_EQ(a < b, &a < &b);
    }
  }
  EXPECT_EQ(OSDATECOMPARE(&ascending[2], &ascending[3]), 0);
  EXPECT_EQ(OSDATECOMPARE(&ascending[2], &ascending[4]), -1);
  EXPECT_EQ(OSYEARCOMPARE(&ascending[2], &ascending[4]), 0);
  EXPECT_EQ(OSYEARCOMPARE(&kNoDateHigh, &ascending[5]), 1);
}

TEST_F(DateTest, DifferencesCarryTheirSignInEveryPart) {
  const auto difference = [](OSDATETIME from, OSDATETIME to) {
    std::array<int16_t, 4> parts{};
    EXPECT_TRUE(OSDIFFDATETIME(&from, &to, &parts[0], &parts[1], &parts[2], &parts[3]));
    return parts;
  };
  EXPECT_THAT(difference(At(1995, 1, 1, 10), At(1995, 1, 1, 9, 59, 30)), ElementsAre(0, 0, 0, -30));
  // From 3 January back to 11:58 on the 1st is 36 hours and 2 minutes, split as -1 day, -12 hours,
  // -2 minutes; no part is borrowed to make another positive.
  EXPECT_THAT(difference(At(1995, 1, 3), At(1995, 1, 1, 11, 58)), ElementsAre(-1, -12, -2, 0));
  // The last field adds its 2 hours to the 23 after days are split off, so the hours reach 25 and
  // the days stay 0.
  EXPECT_THAT(difference(At(1995, 1, 1), {1995, 1, 1, 23, 0, 0, 2}), ElementsAre(0, 25, 0, 0));
  EXPECT_THAT(difference(At(1920, 1, 1), At(2000, 1, 1, 1, 2, 3)), ElementsAre(29220, 1, 2, 3));
}

TEST_F(DateTest, AdjustmentsApplyTheSmallestUnitFirst) {
  OSDATETIME value = At(1996, 1, 30, 23, 59, 59);
  // The second goes first: 30 January 23:59:59 becomes 31 January, and a year and a month later
  // the day is cut to 28 February 1997. Starting with the year and month would end on 1 March.
  OSADJUSTDATETIME(&value, 1, 1, 0, 0, 0, 1, 0);
  EXPECT_EQ(value, At(1997, 2, 28));
  // Minus 61 minutes gives 22:59 on the 27th, minus 20 hours gives 02:59, and the final -4 takes
  // off four more hours, to 22:59 on the 26th.
  OSADJUSTDATETIME(&value, 0, 0, 0, -20, -61, 0, -4);
  EXPECT_EQ(value, At(1997, 2, 26, 22, 59));
  value = kNoDateHigh;
  // Adjusting a no-date succeeds and changes nothing.
  EXPECT_TRUE(OSADJUSTDATETIME(&value, 0, 0, 1, 0, 0, 0, 0) && OSADJUSTDATETIMEBYDAYS(&value, 1));
  EXPECT_EQ(value, kNoDateHigh);
}

TEST_F(DateTest, MonthGrids) {
  using Cell = std::tuple<int, int, int, int>;  // month, day, column, row
  std::vector<Cell> cells;
  const auto walk = [&cells](auto grid, OSDATETIME month, Weekday start, bool only, int16_t step) {
    cells.clear();
    // Converting to a plain function pointer rules out captures, so the list and the value to
    // return both travel through the two intptr_t parameters.
    const OSMONTHGRIDPROC collect = [](OSDATETIME* cell, uint16_t column, uint16_t row,
                                       intptr_t list, intptr_t result) {
      FromParam<std::vector<Cell>>(list)->emplace_back(cell->month, cell->day, column, row);
      return static_cast<int16_t>(result);
    };
    return grid(&month, start, only, collect, ToParam(&cells), step);
  };
  const OSDATETIME february = At(1998, 2, 10);
  // 1 February 1998 is a Sunday, so 28 days fill exactly four rows with no neighbouring days.
  EXPECT_TRUE(walk(OSDATETIMEMONTHGRID, february, kSunday, false, kGridContinue));
  EXPECT_EQ(cells.size(), 28u);
  // Weeks from Monday need five rows here, from 26 January to 1 March.
  EXPECT_TRUE(walk(OSDATETIMEMONTHGRID, february, kMonday, false, kGridContinue));
  EXPECT_EQ(cells.front(), Cell(1, 26, 0, 0));
  EXPECT_EQ(cells.back(), Cell(3, 1, 6, 4));
  // The extended grid runs to six rows for the same month: 42 cells from 1 February end on 14
  // March.
  EXPECT_TRUE(walk(OSDATETIMEMONTHGRIDEX, february, kSunday, false, kGridContinue));
  EXPECT_EQ(cells.back(), Cell(3, 14, 6, 5));
  // Leaving out the other months' days does not shift the rest: 1 May is a Friday, so the 31st
  // still sits in column 0 of row 5.
  EXPECT_TRUE(walk(OSDATETIMEMONTHGRID, At(1998, 5, 1), kSunday, true, kGridContinue));
  EXPECT_EQ(cells.back(), Cell(5, 31, 0, 5));

  // Stopping ends the walk after one cell but counts as success, whereas kGridFail makes the grid
  // call return false.
  EXPECT_TRUE(walk(OSDATETIMEMONTHGRID, february, kMonday, true, kGridStop));
  EXPECT_THAT(cells, ElementsAre(Cell(2, 1, 6, 0)));
  EXPECT_FALSE(walk(OSDATETIMEMONTHGRID, february, kMonday, true, kGridFail));
  EXPECT_FALSE(walk(OSDATETIMEMONTHGRID, At(1998, 13, 1), kMonday, true, kGridContinue));
  EXPECT_EQ(TakeError(), RV_MonthRange);
}

TEST_F(DateTest, Zodiac) {
  // Signs count from Aries as 0, starting on 21 March. Sign 9 spans the year end, so both 22
  // December and 20 January belong to it.
  for (const auto& [month, day, sign] :
       {std::array<uint8_t, 3>{3, 20, 11}, {3, 21, 0}, {1, 20, 9}, {1, 21, 10}, {12, 22, 9}}) {
    const OSDATETIME value = At(1995, month, day);
    EXPECT_EQ(OSGETZODIACSIGN(&value), sign);
  }
  EXPECT_STREQ(OSZODIACTOSTRING(0, nullptr, kZodiacName, 0), "Aries");
  EXPECT_STREQ(OSZODIACTOSTRING(11, nullptr, kZodiacNameAndDates, 0), "Pisces 20 Feb - 20 Mar");
  char text[16];
  EXPECT_STREQ(OSZODIACTOSTRING(9, text, kZodiacDates, 16), "22 Dec - 20 Jan");
  // The text is 15 characters long and this size includes the terminator, so 16 is the least that
  // works. On failure the buffer keeps the pieces that fitted whole.
  EXPECT_EQ(OSZODIACTOSTRING(9, text, kZodiacDates, 15), nullptr);
  EXPECT_STREQ(text, "22 Dec - ");
  EXPECT_EQ(OSZODIACTOSTRING(kNoZodiacSign, text, kZodiacName, 16), nullptr);
  EXPECT_EQ(TakeError(), RV_StringNonExistant);

  uint16_t sign = 0;
  EXPECT_TRUE(OSSTRINGTOZODIAC("LEO", &sign));
  EXPECT_EQ(sign, 4);
  EXPECT_FALSE(OSSTRINGTOZODIAC("Lion", &sign));
}

TEST_F(DateTest, PrivateSettingsOverrideWinIniAndOnlyChangesAreWritten) {
  site_.Write("BREVON.INI", "[Intl]\nBrvs1159=\nBrviDate=2\n");
  // The private file's BrviDate=2 wins over iDate=1 here, while s2359 has no private entry and
  // comes from WIN.INI. The time separator is cut to three characters.
  UseSettings("sTime=....\ns1159=vm\ns2359=nm\niDate=1\niTLZero=1");
  OSINTLSETTINGS settings;
  OSDATETIMEGETINTLSETTINGS(&settings);
  EXPECT_STREQ(settings.sTime, "...");
  EXPECT_STREQ(settings.s1159, "AM");
  EXPECT_STREQ(settings.s2359, "nm");
  EXPECT_EQ(settings.iDate, kYearMonthDay);
  EXPECT_EQ(OSDATETIMEGETLEADZERO(), 1);

  const OSDATETIME noon = At(1995, 1, 1, 12);
  EXPECT_TRUE(OSISDATETIMEPM(&noon));
  settings.iTime = kClock24Hour;
  settings.iWeekStartsOn = kMonday;
  CopyText(settings.sDate, "-");
  EXPECT_TRUE(OSDATETIMESETINTLSETTINGS(&settings));
  // Noon is PM only on the 12-hour clock; the same value stops being PM once the 24-hour clock is
  // set.
  EXPECT_FALSE(OSISDATETIMEPM(&noon));
  EXPECT_THAT(site_.Read("BREVON.INI"), ::testing::Not(HasSubstr("BrvsTime")));

  // Changes the week start for the running session only: after the restart the saved Monday is
  // back.
  OSDATETIMESETWEEKSTART(kFriday);
  Restart();
  EXPECT_EQ(OSDATETIMEGETWEEKSTART(), kMonday);
  EXPECT_EQ(DateTimeText(noon, "M/d"), "1-1");

  settings.iDate = kDayMonthYear;
  {
    const FileFault fault(1, FileFault::kFailForGood);
    EXPECT_FALSE(OSDATETIMESETINTLSETTINGS(&settings));
    EXPECT_EQ(TakeError(), RV_WriteFailure);
  }
  // A failed write must not count as saved. If it did, this call would find no change and write
  // nothing.
  EXPECT_TRUE(OSDATETIMESETINTLSETTINGS(&settings));
  EXPECT_THAT(site_.Read("BREVON.INI"), HasSubstr("BrviDate=1")) << "a second try writes it";
}

TEST_F(DateTest, Pictures) {
  UseSettings("sDate=.");
  const OSDATETIME afternoon = At(1996, 3, 5, 13, 5, 9);
  // The slash turns into the date separator while a hyphen stays literal. Two h's give the 24-hour
  // clock, three or four the 12-hour one. A two-digit year is used only near the frozen 1995: 1945
  // is shortened, 1944 and 2046 are printed in full.
  const struct {
    OSDATETIME value;
    const char* picture;
    const char* text;
    int16_t maximum = 60;
  } cases[] = {
      {afternoon, "dd/MM/yyyy", "05.03.1996"},
      {afternoon, "d-M-yy", "5-3-96"},
      {afternoon, "ddd dddd MMM MMMMM do", "Tue Tuesday Mar March 5th"},
      {afternoon, "hh:mma hhh:m:s hhhh[hhhhhmmm]", "13:05PM 1:5:09 01[]"},
      {At(1996, 3, 22, 0, 30), "h hhh a doo", "0 12 AM 22ndnd"},
      {afternoon, "hht mmT", "13h 05m"},
      {afternoon, "hh 'at \"d' \"'m\" 'ddd", "13 at \"d 'm ddd"},
      {At(1944, 1, 1), "yy", "1944"},
      {At(1945, 1, 1), "y", "45"},
      {At(2005, 1, 1), "yy", "05"},
      {At(2046, 1, 1), "yy", "2046"},
      {kNoDateLow, "d", ""},
      {afternoon, "dd MMMM", "05 M", 4},
      {afternoon, "dd/MM", "050", 3},
      {afternoon, "dd", "", 0},
  };
  for (const auto& [value, picture, text, maximum] : cases) {
    // Has room for exactly maximum characters plus the terminator, so here, unlike in the zodiac
    // text, the limit excludes the terminator. A maximum of 0 must still write one.
    std::vector<char> buffer(maximum + 1, '?');
    EXPECT_STREQ(OSDATETIMETOSTRING(&value, buffer.data(), picture, kTimeWithSeconds, maximum),
                 text);
  }
  EXPECT_EQ(DateTimeText(afternoon, std::string(300, 'o').c_str()).size(), 199u);
}

TEST_F(DateTest, DefaultFormsFollowTheSettings) {
  const OSDATETIME value = At(1996, 3, 5, 15, 7, 9);
  EXPECT_EQ(DateTimeText(value, nullptr, kShortDate | kTimeWithMinutes), "3/5/1996 3:07 PM");
  // The long date wins when both date flags are set.
  EXPECT_EQ(DateTimeText(value, nullptr, kShortDate | kLongDate), "March 5, 1996");
  EXPECT_EQ(DateTimeText(value, nullptr, 0), "");
  UseSettings("iDate=1\niTime=1");
  EXPECT_EQ(DateTimeText(value, nullptr, kTimeWithSeconds), "15:07:09");
  EXPECT_EQ(DateTimeText(value, nullptr, kLongDate), "5 March 1996");
  EXPECT_EQ(DateTimeText(value, nullptr, kShortDate), "5/3/1996");
  UseSettings("iDate=2\niTLZero=1");
  EXPECT_EQ(DateTimeText(value, nullptr, kShortDate | kTimeWithMinutes), "1996/03/05 03:07 PM");
  UseSettings("iDate=2\nsDate=-\nsShortDate=yyyy-MM-dd");
  EXPECT_EQ(DateTimeText(value, nullptr, kShortDate), "1996-03-05");
}

TEST_F(DateTest, NamesAndOrdinals) {
  const auto text = [](auto write, uint16_t number, uint16_t form) {
    // The preset text reveals calls that write nothing. The limit passed is 12, just enough for
    // "thirty-first", with the thirteenth byte for the terminator.
    char buffer[13] = "untouched";
    write(number, form, buffer, sizeof buffer - 1);
    return std::string(buffer);
  };
  // The index is the form number: form 0 leaves the buffer alone, and forms past the full name
  // still give the full name.
  const char* months[] = {"untouched", "3", "03", "Mar", "March", "March", "March", "March"};
  const char* days[] = {"untouched", "W", "We", "Wed", "Wednesday", "Wednesday"};
  for (uint16_t form = 0; const char* month : months) {
    EXPECT_EQ(text(OSMONTHTOSTRING, 3, form++), month);
  }
  // Day numbers wrap by sevens: 10 is 3, Wednesday.
  for (uint16_t form = 0; const char* day : days) EXPECT_EQ(text(OSDAYTOSTRING, 10, form++), day);
  EXPECT_EQ(text(OSMONTHTOSTRING, 13, kMonthFullName), "");
  EXPECT_EQ(text(OSSUFFIX, 12, kOrdinalNumber), "12th");
  EXPECT_EQ(text(OSSUFFIX, 31, kOrdinalNumber), "31st");
  EXPECT_EQ(text(OSSUFFIX, 31, kOrdinalWord), "thirty-first");
  EXPECT_EQ(text(OSSUFFIX, 0, kOrdinalNumber), "untouched");
  EXPECT_EQ(TakeError(), RV_StringNonExistant);
}

using Parser = BOOL (*)(OSDATETIME*, const char*);
constexpr std::nullopt_t kRefused = std::nullopt;

void ExpectParses(Parser parse,
                  std::initializer_list<std::pair<std::string, std::optional<OSDATETIME>>> cases) {
  for (const auto& [text, expected] : cases) {
    // A known start value makes a parser that reports success without writing show up as a
    // mismatch.
    OSDATETIME value = kNoDateLow;
    EXPECT_EQ(parse(&value, text.c_str()) ? std::optional(value) : kRefused, expected) << text;
  }
  // Refused text is reported by the return value alone; no parser may leave an error behind.
  EXPECT_EQ(TakeError(), RV_Success);
}

TEST_F(DateTest, ParsingDates) {
  UseSettings("sShortDate=M/d/yy");
  // Two-digit years fall in 1946 to 2045. A number too large for a month is taken as the day, so
  // 13/12/1996 is 13 December, and a time within the text is passed over: "December 3:30" keeps
  // today's 15th.
  ExpectParses(OSSTRINGTODATETIME, {{"12/25/95", At(1995, 12, 25)},
                                    {"12/25/05", At(2005, 12, 25)},
                                    {"12/25/45", At(2045, 12, 25)},
                                    {"12/25/46", At(1946, 12, 25)},
                                    {"12/25", At(1995, 12, 25)},
                                    {"13/12/1996", At(1996, 12, 13)},
                                    {"5/6/1995", At(1995, 5, 6)},
                                    {" 7\t", At(1995, 6, 7)},
                                    {"25 December 1996", At(1996, 12, 25)},
                                    {"Monday dec 25, 1995", At(1995, 12, 25)},
                                    {"December 3:30", At(1995, 12, 15)},
                                    {"1st August", At(1995, 8, 1)},
                                    {"TOMORROW", At(1995, 6, 16)},
                                    {"yesterday", At(1995, 6, 14)},
                                    {"  ", kToday},
                                    {"2/30/95", kRefused},
                                    {"nonsense", kRefused},
                                    {"1/1/95 " + std::string(30, 'x'), kRefused},
                                    {"1/1/95" + std::string(250, '/'), kRefused}});
  UseSettings("iDate=1\nsDate=.\nsShortDate=dd.yy");
  // Two numbers are read by the short date picture: with dd.yy, "5.07" is day 5 of 2007 and the
  // month comes from today.
  ExpectParses(
      OSSTRINGTODATETIME,
      {{"5.6.1995", At(1995, 6, 5)}, {"12.13.1995", At(1995, 12, 13)}, {"5.07", At(2007, 6, 5)}});
  UseSettings("iDate=2");
  ExpectParses(OSSTRINGTODATETIME, {{"95/12/25", At(1995, 12, 25)},
                                    {"Sunday 05/12/25", At(2005, 12, 25)},
                                    {"tomorrow", At(1995, 6, 16)},
                                    {"December 25 1996", At(1996, 12, 25)},
                                    {"25th December", At(1995, 12, 25)}});
}

TEST_F(DateTest, ParsingTimes) {
  // The date comes from the frozen day. A bare number is an hour, but one joined to am or pm takes
  // precedence, so "9 4pm" is 16:00.
  ExpectParses(OSSTRINGTODATETIMETIMEBIAS, {{"3:30 PM", At(1995, 6, 15, 15, 30)},
                                            {"pm 3:30:05", At(1995, 6, 15, 15, 30, 5)},
                                            {"9 4pm", At(1995, 6, 15, 16)},
                                            {"12 AM", At(1995, 6, 15)},
                                            {"12 PM", At(1995, 6, 15, 12)},
                                            {"9", At(1995, 6, 15, 9)},
                                            {"noon", At(1995, 6, 15, 12)},
                                            {"now", kToday},
                                            {"", kToday},
                                            {"25:00", kRefused}});
}

TEST_F(DateTest, ParsingDatesWithTimes) {
  // Runs before a short date picture is set and reads 5/6/96 as 5 June; with M/d/yy below, the
  // same text is 6 May. Empty text gives today at midnight, not the current time.
  ExpectParses(OSSTRINGTODATETIMECOMPLETE, {{"5/6/96", At(1996, 6, 5)}, {"", At(1995, 6, 15)}});
  UseSettings("sShortDate=M/d/yy");
  ExpectParses(OSSTRINGTODATETIMECOMPLETE, {{"5/6/96", At(1996, 5, 6)},
                                            {"12/25/95 3:30 PM", At(1995, 12, 25, 15, 30)},
                                            {"3:30 PM 12/25/95", At(1995, 12, 25, 15, 30)},
                                            {"12/25/95 3:30PM", At(1995, 12, 25, 15, 30)},
                                            {"9:00 25 December 1996", At(1996, 12, 25, 9)},
                                            {"tomorrow noon", At(1995, 6, 16, 12)},
                                            {"12/25/05", At(1995, 12, 25)}});
  // Import is more lenient: a time alone leaves the date fields at zero, 30 February is kept as
  // written, and overlong text succeeds with an all-zero value.
  ExpectParses(OSSTRINGTODATETIMEFORIMPORT, {{"1995-12-05", At(1995, 12, 5)},
                                             {"13:45", At(0, 0, 0, 13, 45)},
                                             {"2/30/95", At(1995, 2, 30)},
                                             {std::string(300, '1'), OSDATETIME{}}});
}

std::string Converted(BOOL (*convert)(const char*, char*), const std::string& source) {
  char text[kTumblerTextSize] = "?";
  EXPECT_TRUE(convert(source.c_str(), text));
  return text;
}

TEST_F(DateTest, TumblerTextsFollowTheClock) {
  constexpr auto kToHourMinute = OSCONVERTTUMBLERTIMESTRINGTOHOURMINUTESTRING;
  constexpr auto kFromHourMinute = OSCONVERTHOURMINUTESTRINGTOTUMBLERTIMESTRING;
  constexpr auto kToReal = OSCONVERTTUMBLERTIMESTRINGTOREALSTRING;
  constexpr auto kFromReal = OSCONVERTREALSTRINGTOTUMBLERTIMESTRING;
  // 930 minutes is 15 * 60 + 30, half past three in the afternoon. The 24-hour entry must stay
  // last, because the loop after this one relies on its setting.
  for (const auto& [clock, shown, real] :
       {std::tuple{"iTime=0", "15h 30m", "03h 3"}, {"iTime=1", "15:30", "15:30"}}) {
    UseSettings(clock);
    EXPECT_EQ(Converted(kToHourMinute, "930"), shown);
    EXPECT_EQ(Converted(kToReal, "930"), real);
    for (int minutes = 0; minutes < kMinutesPerDay; ++minutes) {
      const std::string value = std::to_string(minutes);
      ASSERT_EQ(Converted(kFromHourMinute, Converted(kToHourMinute, value)), value);
    }
  }
  // Checked on the 24-hour clock only: the 12-hour text for 930, "03h 3", no longer holds the full
  // minutes or the half of the day, so it can't be turned back.
  for (int minutes = 0; minutes < kMinutesPerDay; ++minutes) {
    const std::string value = std::to_string(minutes);
    ASSERT_EQ(Converted(kFromReal, Converted(kToReal, value)), value) << "on the 24-hour clock";
  }
  // Values past the end of the day are held at 1439, the last minute, whether they come as hours
  // and minutes or as a plain number.
  for (const auto& [source, value] : {std::pair{"2h", "120"},
                                      {"20m", "20"},
                                      {"25:10", "1439"},
                                      {"2000", "1439"},
                                      {":", "0"},
                                      {" \t", ""}}) {
    EXPECT_EQ(Converted(kFromHourMinute, source), value) << source;
  }
  EXPECT_EQ(Converted(kFromReal, "3:30 pm"), "930");
  EXPECT_EQ(Converted(kFromReal, "12 AM"), "0");
  // A bare number is taken as hours here: 9 * 60 = 540.
  EXPECT_EQ(Converted(kFromReal, "9"), "540");
}

}  // namespace
}  // namespace brevon::testing
