/*
 * Asks for the busy periods of a user between two fixed times, through the plug-in cache, by
 * directory reference or straight from an open file. The periods arrive one by one in a callback,
 * which writes them as text into the fixture for comparison. The cache is made on first use and
 * reads the list of preloaded plug-ins then, so a test has to set that list before it asks and
 * reset the cache to have a new list read. Errors stay pending until they are taken, and each test
 * must end with none left.
 */
#include "sched/free_time.h"

#include "foundation/error_display.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "tests/support/client.h"
#include "tests/support/scheduling.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr OSDATETIME Day(uint8_t day, uint8_t hour, uint8_t minute = 0) {
  return At(1996, 3, day, hour, minute);
}
constexpr OSDATETIME kFrom = Day(4, 8);
constexpr OSDATETIME kTo = Day(8, 18);
// Handed to every request. A preloaded plug-in gets it as is, which is how 77 turns up in the
// periods reported by the test's own.
constexpr uint16_t kValue = 77;

class FreeTime : public SiteTest {
 protected:
  FreeTime() { AddUserWithFile("Ann"); }
  // A test that provokes an error must take it, or it fails here.
  ~FreeTime() override { EXPECT_EQ(TakeError(), RV_Success); }

  // Called once for each period; data carries the fixture. Returning false stops the enumeration,
  // which happens when the number of periods reaches patience_.
  static BOOL Collect(HWND, intptr_t data, const FBTBUSYTIME* period) {
    FreeTime& test = *FromParam<FreeTime>(data);
    const auto [start, end, flags, reserved] = *period;
    test.periods_.push_back(Format("%d %d:%02d - %d %d:%02d /%u", start->day, start->hour,
                                   start->minute, end->day, end->hour, end->minute, flags));
    return test.periods_.size() < test.patience_;
  }

  static void Preload(const char* list) {
    OSWRITEPROFILESTRING("FreeTime", "PreLoadDLLs", list,
                         SystemString(ids::kPrivateProfile).c_str(), kProfilePrivate);
  }

  FBTCACHE cache() {
    // A failed start leaves cache_ empty, so the next call tries again.
    if (!cache_) cache_.reset(FBTCACHEINIT(nullptr, context_.get()));
    return cache_.get();
  }

  FBTRESULT Ask(const char* user, const BRSUNIQUEID* meeting = nullptr) {
    periods_.clear();
    return FBTENUMERATEBUSYTIME(nullptr, cache(), kValue, user, &kFrom, &kTo, meeting, Collect,
                                ToParam(this));
  }

  // Looks the user up first and passes on the two references found, so the request itself starts
  // from them instead of the name alone.
  FBTRESULT AskByReference(const char* user) {
    DIRREF a, b;
    char name[80];
    uint16_t size = sizeof name;
    DIRLOOKUPNAME(context_.get(), kDirLookUp | kDirLookEverywhere, user, &a, &b, name, &size);
    periods_.clear();
    return FBTENUMERATEBUSYTIMEFROMREF(nullptr, cache(), kValue, user, &a, &b, &kFrom, &kTo,
                                       nullptr, Collect, ToParam(this));
  }

  /// Through the error display, which binds this library late. The test's plug-in answers with the
  /// flags that it is given.
  static int16_t ShowError() {
    Fail(RV_FreetimeError);
    return UIHANDLEERRORRETRY(nullptr);
  }

  DatabaseClient client_;
  DirectoryContext context_{DIROPENCONTEXT(nullptr)};
  // Declared after the context it was made with, so that it is destroyed first.
  UniqueFreeTimeCache cache_;
  std::vector<std::string> periods_;
  size_t patience_ = 99;
};

TEST_F(FreeTime, ReportsTheEntriesThatStartInTheRange) {
  const BRSUNIQUEID meeting{"Ann", Day(1, 8), Day(5, 9)};
  {
    const UserAtWork ann("Ann");
    // Runs until 9:00 and so overlaps the range, but starts before it and is not reported.
    ann.AddEntry(Day(4, 7), 120);
    // A start exactly at the end of the range counts, and the entry is reported in full, to 4:00
    // the next day. One minute later is too late.
    ann.AddEntry(kTo, 600);
    ann.AddEntry(Day(8, 18, 1), 5);
    // Damage: a start that is no time, and an end before its start. Neither tells of busy time.
    for (const auto& [start, end] :
         {std::pair(At(1996, 3, 5, 99), Day(5, 12)), std::pair(Day(6, 9), Day(6, 8, 59))}) {
      using enum CalendarField;
      const Record damaged = CreateRecord(ann.calendar());
      ASSERT_TRUE(damaged.Put(kStart, start) && damaged.Put(kEnd, end) &&
                  damaged.Put(kWarnOfConflicts, uint16_t{1}) && damaged.Commit());
    }
    const Record pencilled = ann.AddEntry(kFrom, 30, "Perhaps", false);
    ASSERT_TRUE(pencilled.Put(CalendarField::kPencilled, uint16_t{1}) && pencilled.Commit());
    const Record entry = ann.AddEntry(meeting.original, 60);
    const OwnedAttendeeList list(SCHEDNEWATTENDEELIST(ann.session(), entry.get(), "Ann"));
    ASSERT_TRUE(SCHEDSTAMPATTENDEEUNIQUE(list.get(), &meeting.original, &meeting.created) &&
                SCHEDCOMMITATTENDEECHANGES(list.get()));

    const auto ask_file = [&](const char* user) {
      // The pencilled entry is named here, which adds 4 to its flags: 6 instead of the 2 that it
      // has below.
      return FBTENUMERATECORVANEBUSYTIME(nullptr, ann.file(), user, &kFrom, &kTo, pencilled.get(),
                                         Collect, ToParam(this));
    };
    EXPECT_EQ(ask_file("Ann"), kFbtServed);
    EXPECT_EQ(periods_.at(0), "4 8:00 - 4 8:30 /6");
    EXPECT_EQ(ask_file("Bob"), kFbtNotServed);
    EXPECT_EQ(TakeError(), RV_NotSchedulingFile);
  }
  // Counted after the block has closed Ann's file, so that a file left open by a request shows up
  // at the end.
  const size_t open_files = OpenFileCount();
  EXPECT_EQ(Ask("Ann", &meeting), kFbtServed);
  EXPECT_THAT(periods_,
              ElementsAre("4 8:00 - 4 8:30 /2", "5 9:00 - 5 10:00 /5", "8 18:00 - 9 4:00 /1"));
  EXPECT_EQ(AskByReference("Ann"), kFbtServed);
  EXPECT_EQ(periods_.at(1), "5 9:00 - 5 10:00 /1");

  patience_ = 1;
  // A callback that stops early makes the request count as not served, though one period has been
  // delivered.
  EXPECT_EQ(Ask("Ann"), kFbtNotServed);
  EXPECT_EQ(periods_.size(), 1u);
  EXPECT_EQ(OpenFileCount(), open_files);
}

TEST_F(FreeTime, OtherSectionsAreCutToTheRangeAndSplitAtMidnight) {
  {
    const UserAtWork ann("Ann");
    const Table planner = NewTable(ann.file(), "Planner", 7, {});
    for (uint16_t n = kFirstOwnField; n <= WordOf(BookingField::kBusy); ++n) {
      const DBTYPEWORD type = n == 6   ? kTypeDateTime
                              : n == 7 ? kTypeDateTime | kFieldIndexed
                                       : kTypeWord;
      DBFIELDCREATE(planner.get(), std::to_string(n).c_str(), type, 1);
    }
    // The last three are damaged: they start or end at no time, or end before they start.
    constexpr OSDATETIME kNoTime = At(1996, 3, 6, 99);
    // The first ends just as the range starts and gives nothing. The second is cut to begin at
    // 8:00, and the third becomes three pieces, one for each day. The fourth is not busy. The
    // fifth starts at the range's end, which does not count here, unlike for calendar entries. The
    // sixth is cut to end at 18:00.
    const std::tuple<OSDATETIME, OSDATETIME, uint16_t> kBookings[] = {
        {Day(1, 9), kFrom, 1},      {Day(3, 9), Day(4, 12), 1}, {Day(5, 22), Day(7, 2), 1},
        {Day(7, 9), Day(7, 10), 0}, {kTo, Day(9, 9), 1},        {Day(8, 12), Day(20, 9), 1},
        {kNoTime, Day(6, 23), 1},   {Day(6, 9), kNoTime, 1},    {Day(6, 9), Day(6, 8), 1}};
    for (const auto& [start, end, busy] : kBookings) {
      const Record booking = CreateRecord(planner.get());
      ASSERT_TRUE(booking.Put(BookingField::kStart, start) &&
                  booking.Put(BookingField::kEnd, end) && booking.Put(BookingField::kBusy, busy) &&
                  booking.Commit());
    }
    // Only the last of these counts.
    const Table sections = OpenTable(ann.file(), kSectionTable);
    // The others fail in turn: no flag for booking time, a section that is included, the
    // calendar's own kind, and a table that does not exist. If another one counted, the periods
    // below would appear twice.
    const std::tuple<const char*, uint32_t, uint16_t> kSections[] = {
        {"Planner", 7, 0},
        {"Planner", 7, kSectionBooksTime | kSectionIncluded},
        {"Planner", kCalendarSection, kSectionBooksTime},
        {"Missing", 7, kSectionBooksTime},
        {"Planner", 7, kSectionBooksTime}};
    for (int32_t order = 10; const auto& [table, kind, flags] : kSections) {
      using enum SectionField;
      const Record section = CreateRecord(sections.get());
      ASSERT_TRUE(section.Put(kOrder, order++) && section.Put(kTable, table) &&
                  section.Put(kKind, kind) && section.Put(kFlags, flags) && section.Commit());
    }
  }
  EXPECT_EQ(Ask("Ann"), kFbtServed);
  EXPECT_THAT(periods_,
              ElementsAre("4 8:00 - 4 12:00 /0", "5 22:00 - 5 23:59 /0", "6 0:00 - 6 23:59 /0",
                          "7 0:00 - 7 2:00 /0", "8 12:00 - 8 18:00 /0"));
}

TEST_F(FreeTime, AUserWithoutACalendarIsUnavailable) {
  AddUser("Bob");
  AddUser("Cy");
  AddAgent("Agent");
  // Plug-ins are asked in the order listed. Number 2 already gives a final answer for Dee, so 9001
  // is neither asked nor loaded.
  AddToDirectory({.name = "Dee", .free_time = "2,9001"});
  ASSERT_TRUE(DBFILECREATE(nullptr, UserFileName("Cy").c_str(), 1234, DBACCESS_OWNER, nullptr,
                           nullptr, false));
  // A file that is there, but of another kind, leaves why for the caller to tell.
  const std::pair<const char*, RV> kUnavailable[] = {{"Bob", RV_Success}, {"Cy", RV_BadID}};
  for (const auto& [user, why] : kUnavailable) {
    EXPECT_EQ(Ask(user), kFbtUnavailable);
    // Taken after each request, so that the second one has to report the reason anew.
    EXPECT_EQ(TakeError(), why);
    EXPECT_EQ(AskByReference(user), kFbtUnavailable);
    EXPECT_EQ(TakeError(), why);
  }
  EXPECT_EQ(AskByReference("Agent"), kFbtNotServed);
  EXPECT_EQ(TakeError(), RV_NoNamedFile);

  EXPECT_EQ(Ask("Dee"), kFbtUnavailable);
  EXPECT_EQ(TakeError(), RV_FreetimeError);
  EXPECT_FALSE(GetModuleHandle("QWFT9001")) << "was not asked";
}

TEST_F(FreeTime, AUsersOwnPlugInsAreLoadedAndAskedInTurn) {
  AddToDirectory({.name = "Guest", .free_time = "9001"});
  AddToDirectory({.name = "Bob", .free_time = "9001, 2"});
  AddToDirectory({.name = "Cy", .free_time = "9001"});
  AddToDirectory({.name = "Dee", .free_time = "9002,2"});
  MakeUserFile("Bob");
  // No plug-in is loaded yet. The same call gives another answer while 9001 is loaded, and 0 again
  // once the cache is gone.
  EXPECT_EQ(ShowError(), 0);

  EXPECT_EQ(Ask("Guest"), kFbtServed);
  // A plug-in from the user's own list gets its number as the value, not the caller's 77.
  EXPECT_THAT(periods_, ElementsAre("4 8:00 - 8 18:00 /9001"));
  // 9001 does not serve Bob, so the request goes on to 2, which finds his file. No error from the
  // first attempt may remain.
  EXPECT_EQ(Ask("Bob"), kFbtServed);
  EXPECT_EQ(TakeError(), RV_Success);
  EXPECT_EQ(Ask("Dee"), kFbtNotServed);
  EXPECT_FALSE(GetModuleHandle("QWFT9002"));
  EXPECT_EQ(Ask("Nobody"), kFbtNotServed);
  EXPECT_EQ(TakeError(), RV_NoNamedFile) << "only the preloaded one is asked";
  EXPECT_EQ(Ask("Cy"), kFbtNotServed);
  EXPECT_EQ(TakeError(), RV_Timeout);
  EXPECT_EQ(ShowError(), MB_RETRYCANCEL);

  // Releasing the cache must also unload the plug-ins it brought in.
  cache_.reset();
  EXPECT_FALSE(GetModuleHandle("QWFT9001"));
  EXPECT_EQ(ShowError(), 0);
}

TEST_F(FreeTime, ThePreloadedPlugInsServeEverybodyElse) {
  AddUser("Guest");
  // Blanks and tabs separate the numbers as well as commas do.
  Preload("2 \t9001");
  EXPECT_EQ(Ask("Guest"), kFbtServed);
  EXPECT_THAT(periods_, ElementsAre("4 8:00 - 8 18:00 /77"));
  EXPECT_EQ(Ask("Ann"), kFbtServed);
  // Number 2 comes first and serves Ann from her empty calendar, so the period that 9001 would
  // report does not appear.
  EXPECT_THAT(periods_, IsEmpty());
  cache_.reset();

  Preload("9001,1");
  // One preloaded plug-in that cannot be loaded makes the whole cache fail, and 9001, listed
  // before it, must not stay behind.
  EXPECT_EQ(cache(), nullptr);
  EXPECT_EQ(TakeError(), RV_NoFile);
  // The number is padded to four digits in the file name: 1 becomes 0001.
  EXPECT_THAT(OSERRORGETERRORINFO()->text, ::testing::EndsWith("\\QWFT0001.DLL"));
  EXPECT_FALSE(GetModuleHandle("QWFT9001"));
}

}  // namespace
}  // namespace brevon::testing
