// A user's file, its sections, and finding meetings in it.
#include "sched/message_box.h"
#include "tests/sched_engine/engine_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using Tables = EngineTest;

// Takes over the handle and closes it, so a test may call this just to provoke an error. No table
// gives "", and a table whose name can't be read gives "failed".
std::string NameOf(DBTABLE handle) {
  const Table table(handle);
  char name[kTableNameSize] = "";
  if (table) DBTABLENAME(table.get(), name, sizeof name);
  return table.failed() ? "failed" : name;
}

TEST_F(Tables, AUserOwnsANewFileAndOthersMayWriteToIt) {
  EXPECT_EQ(DBFILEGETACCESSLEVEL(ann_->file()), DBACCESS_OWNER);
  EXPECT_TRUE(session()->options);

  AddUserWithFile("Bob");
  // Ann asks for owner access to Bob's file and is granted only write access.
  const DatabaseFile file(DBFILEOPEN(nullptr, UserFileName("Bob").c_str(), kUserFileTags,
                                     ann_->transport(), ann_->context(), DBACCESS_OWNER));
  EXPECT_EQ(DBFILEGETACCESSLEVEL(file.get()), DBACCESS_WRITE);
  EXPECT_TRUE(OpenTable(file.get(), "__INBOUND_Bob"));
  EXPECT_TRUE(OpenTable(file.get(), "__OUTBOUND_Bob"));

  // This entry is the proof that the refused creation below did not replace Ann's file: it must
  // still be there afterwards.
  ann_->AddEntry(kNine, 60);
  EXPECT_FALSE(client::CreateUserFile(UserFileName("Ann").c_str(), "Eve"));
  EXPECT_EQ(TakeError(), RV_FileExists);
  EXPECT_EQ(ann_->Starts().size(), 1u);
}

TEST_F(Tables, AFileThatCannotBeFinishedIsNotLeftBehind) {
  AddUser("Bob");
  const std::string name = UserFileName("Bob");
  // The fault moves one step later on each pass until it lies beyond the last step and creation
  // succeeds. Every earlier pass must report an error and leave no file. Bob was added without a
  // file, so nothing exists at the start.
  for (int at = 1;; ++at) {
    const FileFault fault(at, FileFault::kFailForGood);
    const bool made = client::CreateUserFile(name.c_str(), "Bob");
    EXPECT_EQ(site_.Exists(name), made) << at;
    const RV error = TakeError();
    if (made) break;
    EXPECT_NE(error, RV_Success) << at;
  }
  // The file from the pass that succeeded must also be good enough to start a session.
  EXPECT_TRUE(UserAtWork("Bob").session()->options);
}

TEST_F(Tables, SectionsSayWhichTableIsWhose) {
  const DBFILE file = ann_->file();
  const Table sections = OpenTable(file, kSectionTable);
  struct Section {
    SectionKind kind;
    const char* table;
    const char* user = "";
  };
  // A calendar section belongs to the user section that follows it, and the nearest one wins: Bob
  // Stone gets "Later", not "Old". An end of group drops what came before, so Cy has no calendar.
  const Section kSections[] = {
      {kCalendarSection, "Old"},
      {kCalendarSection, "Later"},
      {kUserSection, "Old", "Bob Stone"},
      {kCalendarSection, "Old"},
      {kEndOfGroup, ""},
      {kUserSection, "Old", "Cy"},
      {kCalendarSection, "Missing"},
      {kUserSection, "Old", "Dee"},
      {kCalendarSection, "Old"},
      {kUserSection, "Old", "Bob/Sales"},
  };
  for (int32_t order = 10; const auto& [kind, table, user] : kSections) {
    const Record section = CreateRecord(sections.get());
    ASSERT_TRUE(section.Put(SectionField::kOrder, order++) &&
                section.Put(SectionField::kKind, kind) &&
                section.Put(SectionField::kTable, table) &&
                section.Put(SectionField::kAttendeeTable, "Later") &&
                section.Put(SectionField::kUser, user) && section.Commit());
  }
  // "Missing" is never created, so the calendar named for Dee leads nowhere.
  ASSERT_TRUE(DBTABLECREATE(file, "Old", 1) && DBTABLECREATE(file, "Later", 2));

  struct Case {
    const char* user;
    const char* items;
    RV item_error, originator_error, attendee_error;
  };
  constexpr RV kNone = RV_Success;
  // Names match whole, ignoring case. Failing that, a name with '@' or '/' is cut there and
  // trimmed, and the rest may match a beginning: "BOB \t@ Home" becomes "BOB" and finds Bob Stone.
  // Plain "Bob" has no separator, so it finds no calendar.
  const Case kCases[] = {
      {"aNN", "Calendar", kNone, kNone, kNone},
      {"Bob Stone", "Later", kNone, kNone, kNone},
      {"bob/sales", "Old", kNone, kNone, kNone},  // A whole match beats an earlier beginning.
      {"BOB \t@ Home", "Later", kNone, kNone, kNone},
      {"Bob", "", kNone, RV_NotSchedulingFile, kNone},
      {"Cy", "", kNone, RV_NotSchedulingFile, kNone},
      {"Eve/Sales", "", kNone, RV_NotSchedulingFile, RV_NotSchedulingFile},
      {"@Home", "", kNone, RV_NotSchedulingFile, kNone},
      {"Dee", "", RV_IntegrityFailure, kNone, kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(NameOf(SCHEDITEMTABLEFROMFILE(file, kCalendarItem, c.user)), c.items);
    // The error is taken after each lookup, so the three can't be confused. A user without a
    // calendar is no error when asking for items, but is one when asking for originators.
    EXPECT_EQ(TakeError(), c.item_error);
    NameOf(SCHEDORIGINATORFROMFILE(file, kCalendarItem, c.user));
    EXPECT_EQ(TakeError(), c.originator_error);
    NameOf(SCHEDATTENDEEFROMFILE(file, kCalendarItem, c.user));
    EXPECT_EQ(TakeError(), c.attendee_error);
  }
  // The originator table comes from the user section's own table field and the attendee table from
  // its second one, while the items came from the calendar section before it.
  EXPECT_EQ(NameOf(SCHEDORIGINATORFROMFILE(file, kCalendarItem, "Bob Stone")), "Old");
  EXPECT_EQ(NameOf(SCHEDATTENDEEFROMFILE(file, kCalendarItem, "Bob Stone")), "Later");
  // An item kind without a table gives nothing, and no error either: the fixture would report one
  // at the end.
  EXPECT_EQ(NameOf(SCHEDITEMTABLEFROMFILE(file, 2, "Ann")), "");

  const Record included = OpenRecord(sections.get(), SectionField::kOrder, 5);
  // Bob Stone's section is marked as included, so naming a new scheduling user must leave his name
  // in it.
  ASSERT_TRUE(included.Put(SectionField::kFlags, kSectionIncluded) && included.Commit());
  ASSERT_TRUE(SCHEDSETSCHEDULINGUSER(file, "Zoe"));
  // Zoe now reaches the calendar that was found under Ann's name.
  EXPECT_EQ(NameOf(SCHEDITEMTABLEFROMFILE(file, kCalendarItem, "Zoe")), "Calendar");
  EXPECT_EQ(included.GetText(SectionField::kUser), "Bob Stone");
  EXPECT_TRUE(OpenTable(file, "__INBOUND_Zoe"));

  const DatabaseFile bare = NewDatabase();
  EXPECT_EQ(SCHEDITEMTABLEFROMFILE(bare.get(), kCalendarItem, "Ann"), nullptr);
  EXPECT_EQ(TakeError(), RV_IntegrityFailure);
  EXPECT_FALSE(SCHEDSETSCHEDULINGUSER(bare.get(), "Ann"));
  EXPECT_EQ(TakeError(), RV_IntegrityFailure);
}

TEST_F(Tables, AreCreatedTogetherOrNotAtAll) {
  // "Calendar" already exists, so the second table can't be made, and the first, "New", must be
  // removed again.
  EXPECT_FALSE(SCHEDCREATESCHEDTABLES(ann_->file(), "New", 7, "Calendar", 8));
  EXPECT_EQ(TakeError(), RV_TableExists);
  EXPECT_FALSE(OpenTable(ann_->file(), "New"));
}

TEST_F(Tables, OlderOnesGainTheirMissingFieldsWhenASessionStarts) {
  // Makes fields 2 to fields - 1, so the number passed is the first one missing: 11 for
  // originators, 9 for attendees.
  const auto old_table = [&](const char* name, uint32_t type, int fields) {
    Table table = NewTable(ann_->file(), name, type, {{2, "Name", kTypeText | kFieldIndexed, 1}});
    for (int n = 3; n < fields; ++n) {
      DBFIELDCREATE(table.get(), std::to_string(n).c_str(), kTypeLong, 1);
    }
    return table;
  };
  const Table originators = old_table("O", 7, 11);
  const Table attendees = old_table("A", 8, 9);
  // The session is a temporary and has ended before the checks, so the added fields must outlast
  // it.
  EXPECT_TRUE(SchedulingSession(SCHEDSTART(0, ann_->transport(), ann_->file(), originators.get(),
                                           attendees.get(), "Ann", "Test", 2)));
  for (const DBTABLE table : {originators.get(), attendees.get()}) {
    EXPECT_EQ(DBFIELDTYPE(table, 11), kTypeText);
    // Field 11 is the last to be added; nothing may appear after it.
    EXPECT_FALSE(DBFIELDEXISTS(table, 12));
  }
  EXPECT_EQ(DBFIELDTYPE(attendees.get(), 9), kTypeDateTime);
}

TEST_F(Tables, AMeetingIsFoundByAllOfItsUniqueId) {
  // Each id differs from the first in one thing: the case of the name, the name, one second of
  // creation, or the hour of the start.
  const BRSUNIQUEID kIds[] = {{"Bob", kCreated, kNine},
                              {"bob", kCreated, kNine},
                              {"Cy", kCreated, kNine},
                              {"Bob", At(1996, 3, 1, 8, 15, 43), kNine},
                              {"Dee", kCreated, At(1996, 3, 4, 10)}};
  std::vector<Record> entries;
  for (const auto& [name, created, start] : kIds) {
    const DBRECORD entry = entries.emplace_back(ann_->AddEntry(start, 30)).get();
    ASSERT_TRUE(SCHEDCOMMITATTENDEECHANGES(Plan(entry, {"Ann"}, name, created, start).get()));
  }
  // Looking up starts only after all five are stored, so each must be told apart from its near
  // twins.
  for (size_t i = 0; const auto& [name, created, start] : kIds) {
    const DBRECORD entry = entries[i++].get();
    const Record meeting = FindMeeting(name, start, created);
    ASSERT_TRUE(meeting) << i;
    // "Bob" and "bob" must each lead to their own entry, so this lookup respects case.
    EXPECT_EQ(Record(SCHEDHOSTRECFROMORIGINATOR(session(), meeting.get())).get(), entry);
    BOOL belongs;
    EXPECT_TRUE(SCHEDCHECKUNIQUEEXCLUDE(entries[0].get(), meeting.get(), &belongs));
    // Entry 0 is Bob's. His own meeting doesn't count, but "bob" does, as this comparison ignores
    // case. The other three differ in more than case and give false.
    EXPECT_EQ(belongs, i == 1);

    char buffer[kUniqueIdNameSize];
    // The caller supplies the room for the name; the function writes into this buffer.
    BRSUNIQUEID id{buffer};
    BRSUNIQUEID* filled = &id;
    ASSERT_TRUE(SCHEDFILLUNIQUEFROMHOSTREC(entry, &filled));
    EXPECT_STREQ(buffer, name);
    EXPECT_EQ(std::pair(id.created, id.original), std::pair(created, start));
  }
  // Dee's meeting starts at ten, and the default start is nine.
  EXPECT_EQ(FindMeeting("Dee").get(), nullptr);
  EXPECT_EQ(FindMeeting("Cy", kNine, At(1995, 1, 1)).get(), nullptr);
  // The options record lives among the originators, but must not pass for a meeting even when
  // asked for by its own name.
  EXPECT_EQ(FindMeeting(kOptionsRecordName, kNoDateLow, kNoDateLow).get(), nullptr);

  BRSUNIQUEID id{};
  BRSUNIQUEID* filled = &id;
  EXPECT_TRUE(SCHEDFILLUNIQUEFROMHOSTREC(ann_->AddEntry(kNine, 5).get(), &filled));
  // An entry without a meeting is a success that sets the pointer to null, which is why its
  // address is passed. Callers must check the pointer as well as the result.
  EXPECT_EQ(filled, nullptr);
}

}  // namespace
}  // namespace brevon::testing
