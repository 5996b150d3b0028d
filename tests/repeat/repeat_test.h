// A calendar with a repeat table, and a log of what the engine asks of its caller.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/repeat/calendar.h"
#include "tests/support/client.h"

namespace brevon::testing {

using Dates = std::vector<OSDATETIME>;

/// 4 March 1996 is a Monday.
constexpr OSDATETIME March(uint8_t day, uint8_t hour = 9) { return At(1996, 3, day, hour); }
// Both ends count: starting on 1 March and ending on 5 March, at nine o'clock each, the rule gives
// instances on the days 1, 2, 3, 4 and 5.
inline constexpr BRSREPEATALGORITHM kFiveDays{
    .start = March(1), .end = March(5), .kind = kRepeatDaily};

class Repeat : public SiteTest {
 protected:
  // Runs while calendar_ is still alive, after the test's own local records have closed. A record
  // left open, or an error left pending, fails the test here.
  ~Repeat() override {
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_EQ(DBTABLENOOFOPENRECS(calendar_.entries.get()), 0);
    EXPECT_EQ(DBTABLENOOFOPENRECS(calendar_.repeats.get()), 0);
  }

  /// Logs the operation (Commit, Delete, Make, checK), the sub-code and the day: "K1:4".
  static DBRECORD Callback(REPEATOPERATION operation, REPEATSUBCODE sub_code, HWND owner,
                           const OSDATETIME* start, const OSDATETIME* end, DBRECORD entry,
                           DBRECORD repeat, void* context, REPEATACTION action,
                           const OSDATETIME* date, const OSDATETIME* commit_time) {
    // This is the `this` that Commit and Delete pass after Ask. Ask gets the same object through
    // ToParam instead.
    auto& test = *static_cast<Repeat*>(context);
    const uint8_t day = start ? start->day : StartOf(entry).day;
    // The operation indexes the letters, so its values must run from 0 to 3 in this order.
    // Operation 0 with sub-code 2 on the 5th gives "C2:5".
    const std::string call = Format("%c%u:%u", "CDMK"[operation], sub_code, day);
    test.calls_ += (test.calls_.empty() ? "" : " ") + call;
    // The call is logged before this lookup, so a replaced call shows in the log too. The key must
    // match the whole text, and the replacement answers each time that call recurs.
    if (const auto special = test.special_.find(call); special != test.special_.end()) {
      return special->second(entry);
    }
    return RepeatingCalendar::Obey(operation, sub_code, owner, start, end, entry, repeat, context,
                                   action, date, commit_time);
  }
  static DBRECORD Decline(DBRECORD) { return nullptr; }
  // Unlike Decline, which returns null and raises no error, this one fails with RV_Abort first,
  // and the comma then yields the error handle.
  static DBRECORD Break(DBRECORD) { return Fail(RV_Abort), DBRECORD_ERROR; }
  // Returns the handle although the record behind it has just been deleted.
  static DBRECORD GiveUp(DBRECORD instance) {
    EXPECT_TRUE(RecordView(instance).Commit() && RecordView(instance).Delete());
    return instance;
  }

  static OSDATETIME StartOf(RecordView entry) {
    return entry.Get<OSDATETIME>(CalendarField::kStart);
  }
  // The field is a packed array of dates, and an empty one gives no dates. Its length must be a
  // multiple of the size of a date, because every byte is copied.
  static Dates DatesIn(RecordView repeat, RepeatField field) {
    const ByteView bytes = repeat.GetBytes(field);
    Dates dates(bytes.size() / sizeof(OSDATETIME));
    std::ranges::copy(bytes, reinterpret_cast<uint8_t*>(dates.data()));
    return dates;
  }

  std::string TakeCalls() { return std::exchange(calls_, {}); }

  Record NewRule(const BRSREPEATALGORITHM& rule, const BRSCUSTOMDATES* dates = nullptr) {
    return Record(REPEATENGINE_CREATEREPEATREC(calendar_.repeats.get(), &rule, dates));
  }
  Record StoredRule() { return OpenRecord(calendar_.repeats.get(), kUniqueIdField, DBREC_FIRST); }
  // Searches from midnight, so the nine o'clock entry of that day is found. If the day has none,
  // the next later entry comes back: with entries on 1, 2 and 4, asking for 3 gives the 4th.
  Record EntryOn(uint8_t day) {
    return FindRecord(calendar_.entries.get(), CalendarField::kStart, March(day, 0),
                      kFindAtOrAfter);
  }

  REPEATRESULT Commit(RecordView entry, DBRECORD repeat = nullptr,
                      REPEATACTION action = kRepeatThis, bool dates_given = false) {
    const DBRECORD given = repeat;
    const REPEATRESULT result =
        REPEATENGINE_COMMIT(nullptr, calendar_.repeats.get(), entry.get(), &repeat, ToParam(this),
                            Callback, Ask, this, action, &until_, dates_given);
    // The engine gets the address of the handle but must leave the caller's value in place.
    EXPECT_EQ(repeat, given);
    return result;
  }
  REPEATRESULT Delete(RecordView entry, REPEATACTION action) {
    DBRECORD repeat = nullptr;
    return REPEATENGINE_DELETE(nullptr, calendar_.repeats.get(), entry.get(), &repeat,
                               ToParam(this), Callback, Ask, this, action, &until_, false);
  }
  static REPEATACTION Ask(HWND, REPEATQUESTION question, OSDATETIME*, intptr_t data) {
    // No space goes before the question, so it sticks to the call logged before it, as in
    // "K1:4?2".
    FromParam<Repeat>(data)->calls_ += Format("?%u", question);
    return FromParam<Repeat>(data)->answer_;
  }

  REPEATRESULT MakeSeries(const BRSREPEATALGORITHM& rule = kFiveDays) {
    // Both temporaries live until Commit has returned, so their handles stay valid throughout the
    // call.
    return Commit(calendar_.NewEntry(rule.start), NewRule(rule).get());
  }
  /// Five daily instances, and nothing else.
  void StartAgain() {
    const Record first = EntryOn(1);
    // An empty calendar has no first entry, and then there is nothing to delete.
    ASSERT_TRUE(!first || Delete(first, kRepeatAll) == kRepeatDone);
    ASSERT_EQ(MakeSeries(), kRepeatDone);
    TakeCalls();
  }

  /// All entries by date, having checked that they are one chain with one repeat record.
  std::vector<Record> Series() {
    std::vector<Record> series;
    const DBTABLE table = calendar_.entries.get();
    // Positions count from 1, so the size plus one is the next entry, and the first failed open
    // ends the loop.
    while (Record entry = OpenRecord(table, CalendarField::kStart, series.size() + 1)) {
      series.push_back(std::move(entry));
    }
    // The bool compares as 1 or 0: one rule while there are entries, none once the last has gone.
    EXPECT_EQ(DBINDEXGETRECCOUNT(calendar_.repeats.get(), kUniqueIdField), !series.empty());
    for (size_t i = 0; i < series.size(); ++i) {
      const auto linked = [&](int32_t type) { return OpenLinkedRecord(series[i].get(), type); };
      // Comparing handles relies on a record that is opened twice giving the same handle.
      EXPECT_EQ(linked(kLinkToRepeat).get(), StoredRule().get());
      EXPECT_EQ(linked(kLinkToPreviousInstance).get(), i > 0 ? series[i - 1].get() : nullptr);
      EXPECT_EQ(linked(kLinkToNextInstance).get(),
                i + 1 < series.size() ? series[i + 1].get() : nullptr);
      EXPECT_EQ(series[i].Get<uint16_t>(CalendarField::kRepeats), 1);
    }
    return series;
  }
  /// The days of the series, with a star on those whose text is "new".
  std::string Days() {
    std::string days;
    for (const Record& entry : Series()) {
      // Nothing separates the days: 1, 2 and 3 with new text on the 2nd give "12*3".
      days += std::to_string(StartOf(entry).day);
      if (entry.GetText(CalendarField::kText) == "new") days += '*';
    }
    return days;
  }

  // Declared before calendar_, so it is constructed first and destroyed after it.
  DatabaseClient client_;
  RepeatingCalendar calendar_{NewDatabase()};
  std::string calls_;
  std::map<std::string, std::function<DBRECORD(DBRECORD)>> special_;
  // Midnight falls between the nine o'clock instances of the 3rd and the 4th.
  OSDATETIME until_ = March(4, 0);
  // A test that wants a question answered otherwise must set this before the call.
  REPEATACTION answer_ = kRepeatCancel;
};

}  // namespace brevon::testing
