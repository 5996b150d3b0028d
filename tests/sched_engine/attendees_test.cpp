// Attendee lists: planning, resolving, storing, receiving and looking up.
#include "foundation/far_text.h"
#include "sched/items.h"
#include "sched/request.h"
#include "tests/sched_engine/engine_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Follows the attendee list of a meeting from its plan in memory to stored records and back. A
// test plans a list or receives one in an item, changes its entries, resolves them into a pending
// message for each person, commits them, and loads the meeting again to see what was kept. A
// meeting can have one open list at a time, so the order counts: a list has to be gone before the
// next one is loaded. Refused calls leave an error behind, which the test takes before it goes on.
class Attendees : public EngineTest {
 protected:
  /// The list of a meeting that was stored with these attendees.
  OwnedAttendeeList Stored(std::initializer_list<const char*> names,
                           const char* originator = "Ann") {
    // The planned list is a temporary that ends with this statement, so the Load below does not
    // meet a second open list of the same meeting.
    EXPECT_TRUE(SCHEDCOMMITATTENDEECHANGES(Plan(nullptr, names, originator).get()));
    return Load(FindMeeting(originator));
  }

  static bool Resolve(const OwnedAttendeeList& list, uint16_t kind, bool notify = false) {
    // BOOL holds more than two values, so -1 can stand for "not written". A call that succeeds
    // without setting its answer is caught below instead of passing for true.
    BOOL to_send = -1;
    EXPECT_TRUE(SCHEDRESOLVEATTENDEEMESSAGES(list.get(), &to_send, kind, notify));
    EXPECT_NE(to_send, -1);
    return to_send;
  }

  static SCHEDATTENDEE Add(const OwnedAttendeeList& list, const char* name,
                           const char* mail = nullptr, uint16_t options = 0) {
    return SCHEDADDATTENDEE(list.get(), name, mail, nullptr, options);
  }
};

TEST_F(Attendees, ComeBackFromTheFileAsTheyWereStored) {
  const Record entry = ann_->AddEntry(kNine, 60);
  {
    // The start has 59 seconds, yet the id has to equal kNine below, so seconds must not become
    // part of a meeting's identity.
    const auto list = Plan(entry.get(), {"Bob"}, "Ann", kCreated, At(1996, 3, 4, 9, 0, 59));
    EXPECT_EQ(SCHEDATTENDEELISTFROMHOSTREC(entry.get()), list.get());
    const SCHEDATTENDEE cy =
        SCHEDADDATTENDEE(list.get(), "Cy", "cy@far", "Cy Young",
                         kAddAsDelegate | kAddWithoutLookUp | kAddWithFullName);
    // 70000 does not fit in 16 bits: a serial cut to that width on its way to the file and back
    // would return as 4464.
    cy->serial_sent = 70000;
    cy->serial_received = 7;
    ASSERT_TRUE(SCHEDCOMMITATTENDEECHANGES(list.get()));

    // A stored meeting keeps its id, and a second commit adds nothing.
    SCHEDSTAMPATTENDEEUNIQUE(list.get(), &kCreated, &kNine);
    EXPECT_EQ(SCHEDGETATTENDEEUNIQUE(list.get())->original, kNine);
    // Changed between the two commits, so the accepted status read back later must come from the
    // second one. That commit has to rewrite Bob's record, not add another Bob.
    Person(list, "Bob").address.status = kStatusAccepted;
    ASSERT_TRUE(SCHEDCOMMITATTENDEECHANGES(list.get()));
  }
  const auto list = Load(Record(SCHEDORIGINATORFROMHOSTREC(session(), entry.get())), entry.get());
  EXPECT_EQ(SCHEDATTENDEELISTFROMHOSTREC(entry.get()), nullptr);
  EXPECT_THAT(Names(list), ElementsAre("Bob", "Cy"));
  BOOL mine = false;
  EXPECT_TRUE(SCHEDISTHISME(SCHEDGETORIGINATOR(list.get(), &mine)) && mine);
  EXPECT_EQ(SCHEDGETATTENDEEUNIQUE(list.get())->created, kCreated);
  EXPECT_EQ(Person(list, "Bob").address.status, kStatusAccepted);
  const auto& cy = Person(list, "Cy");
  EXPECT_EQ(std::tuple(cy.mail_address, cy.serial_sent, cy.serial_received, cy.pending),
            std::tuple("cy@far", 70000u, 7u, kMsgNone));
  EXPECT_STREQ(cy.address.fullName, "Cy Young");
  EXPECT_EQ(cy.address.state, kStateDelegate);
  EXPECT_EQ(cy.properties, kPropertyNoLookUp | kPropertyFullName);

  const Record again = FindMeeting();
  // `list` still has the meeting open, so a second list of it is refused, and the refusal must not
  // release the lock on the record.
  EXPECT_EQ(SCHEDBUILDATTENDEELIST(session(), nullptr, again.get(), false),
            SCHEDATTENDEELIST_ERROR);
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_TRUE(DBRECISLOCKED(again.get()));
}

TEST_F(Attendees, AnUncommittedHostIsLinkedOnce) {
  const Record entry = CreateRecord(ann_->calendar());
  const auto list = Plan(entry.get(), {"Bob"});
  // The order matters: both commits of the list meet an entry that is not in the file yet. The
  // second must notice the link that the first one made, or a next link would turn up below.
  ASSERT_TRUE(SCHEDCOMMITATTENDEECHANGES(list.get()) && SCHEDCOMMITATTENDEECHANGES(list.get()) &&
              entry.Commit());
  EXPECT_TRUE(Link(DBLINKOPENFIRST(entry.get(), kLinkToMeeting)));
  EXPECT_FALSE(Link(DBLINKOPENNEXT(entry.get())));
}

TEST_F(Attendees, ACommitThatFailedStoresNothingAndCanBeRepeated) {
  const Record entry = ann_->AddEntry(kNine, 60);
  {
    const auto list = Plan(entry.get(), {"Bob", "Cy"});
    {
      // The fault ends with this inner block while `list` lives on. The commit below therefore
      // repeats the work from the same list, which must still treat its entries as unstored.
      const FileFault fault(1, FileFault::kFailForGood);
      EXPECT_FALSE(SCHEDCOMMITATTENDEECHANGES(list.get()));
      EXPECT_NE(TakeError(), RV_Success);
    }
    EXPECT_FALSE(FindMeeting());
    ASSERT_TRUE(SCHEDCOMMITATTENDEECHANGES(list.get()));
  }
  EXPECT_THAT(Names(Load(Record(SCHEDORIGINATORFROMHOSTREC(nullptr, entry.get())))),
              ElementsAre("Bob", "Cy"));
  // One record each for Bob and Cy. Leftovers of the failed commit would raise this count even if
  // no meeting led to them.
  EXPECT_EQ(DBINDEXGETRECCOUNT(session()->attendees, kUniqueIdField), 2);
}

TEST_F(Attendees, AreInvitedOnceAndRemovedAccordingToWhatTheyKnow) {
  const auto list = Stored({"Bob", "Cy"});
  ASSERT_TRUE(Add(list, "Dee", "dee@here"));
  // Three ways of being there already: Ann is the originator, Bob is stored, and Dee was added a
  // moment ago. Dee is refused by name alone, whereas the same name with a different mail address
  // is accepted below as another person.
  for (const char* name : {"Ann", "Bob", "Dee"}) {
    EXPECT_FALSE(Add(list, name));
    EXPECT_EQ(TakeError(), RV_AlreadyInvited);
  }
  const SCHEDATTENDEE namesake = Add(list, "Dee", "dee@there");
  EXPECT_THAT(Names(list), ElementsAre("Bob", "Cy", "Dee", "Dee"));
  EXPECT_TRUE(SCHEDREMOVEATTENDEE(namesake));

  auto& bob = Person(list, "Bob");
  // Bob is stored, so his entry stays and is marked with a pending cancellation. He can't be found
  // by name any more, but `bob` remains valid, and adding him again returns the same entry with
  // the cancellation withdrawn.
  EXPECT_TRUE(SCHEDREMOVEATTENDEE(&bob));
  EXPECT_EQ(bob.pending, kMsgCancellation);
  EXPECT_EQ(SCHEDFINDATTENDEE(list.get(), "Bob", false), nullptr);
  EXPECT_EQ(Add(list, "Bob"), &bob);
  EXPECT_EQ(bob.pending, kMsgNone);

  auto& cy = Person(list, "Cy");
  cy.address.status = kStatusDeclined;
  EXPECT_TRUE(SCHEDREMOVEATTENDEE(&cy));
  EXPECT_THAT(Names(list), ElementsAre("Bob", "Dee"));
  // The entry is reused although Cy had declined. Coming back clears the old answer to invited,
  // and the delegate option makes the pending message a delegation.
  EXPECT_EQ(Add(list, "Cy", nullptr, kAddAsDelegate), &cy);
  EXPECT_EQ(std::tuple(cy.pending, cy.address.status, cy.address.state),
            std::tuple(kMsgDelegation, kStatusInvited, kStateDelegate));

  // Has to stand before the call whose error it announces. Ann belongs to the meeting, so Person
  // finds her, but as its originator she cannot be removed.
  const ExpectedError not_an_attendee(RV_ListBroken);
  EXPECT_FALSE(SCHEDREMOVEATTENDEE(&Person(list, "Ann")));
  EXPECT_TRUE(not_an_attendee.Take());
}

TEST_F(Attendees, CanBeRemovedDuringAWalk) {
  const auto list = Plan(nullptr, {"Bob", "Cy", "Dee"});
  // SCHEDNEXTATTENDEE gets the list and no entry, so the position is kept apart from the entry
  // that is removed. A walk that skipped the follower of a removed entry would leave Cy behind.
  for (auto* entry = SCHEDFIRSTATTENDEE(list.get()); entry; entry = SCHEDNEXTATTENDEE(list.get())) {
    SCHEDREMOVEATTENDEE(entry);
  }
  EXPECT_EQ(SCHEDFIRSTATTENDEE(list.get()), nullptr);
}

TEST_F(Attendees, TheOriginatorsChangesDecideWhoIsSentWhat) {
  {
    const auto list = Stored({"Bob", "Cy", "Dee"});
    // The stored starting point of the cases: Bob accepted, Cy is still invited, Dee declined.
    // Each case loads it anew and commits nothing, so the cases cannot influence one another.
    Person(list, "Bob").address.status = kStatusAccepted;
    Person(list, "Dee").address.status = kStatusDeclined;
    ASSERT_TRUE(SCHEDCOMMITATTENDEECHANGES(list.get()));
  }
  using List = const OwnedAttendeeList&;
  struct Case {
    const char* name;
    void (*change)(List);
    uint16_t kind;
    bool notify;
    bool to_send;
    std::vector<int> pending;  // Of Bob, Cy, Dee and whoever was added.
  };
  constexpr auto nothing = [](List) {};
  constexpr auto answer = [](List l) { Person(l, "Cy").address.status = kStatusAccepted; };
  constexpr auto add = [](List l) { Add(l, "Eve"); };
  constexpr auto remove = [](List l) { SCHEDREMOVEATTENDEE(&Person(l, "Bob")); };
  // In `pending`, -1 is kMsgNone, and the other numbers are message types. Dee, having declined,
  // gets nothing unless a case invites that person again. A removal sends Bob a cancellation (2)
  // even without `notify`, but Cy hears of it (4) only with it. A pending message does not imply
  // sending: the quiet newcomer keeps an invitation (0) while `to_send` is false.
  const Case kCases[] = {
      {"no change", nothing, kRequestChange, true, false, {-1, -1, -1}},
      {"an answer", answer, kRequestChange, true, true, {4, -1, -1}},
      {"an answer, quietly", answer, kRequestAccept, false, false, {-1, -1, -1}},
      {"a newcomer", add, kRequestChange, true, true, {4, 4, -1, 0}},
      {"a newcomer, quietly", add, kRequestChange, false, false, {-1, -1, -1, 0}},
      {"a removal", remove, kRequestChange, true, true, {2, 4, -1}},
      {"a removal, quietly", remove, kRequestPencilIn, false, true, {2, -1, -1}},
      {"back after declining",
       [](List l) { Person(l, "Dee").address.status = kStatusInvited; },
       kRequestChange,
       false,
       true,
       {-1, -1, 0}},
      {"a refused proposal",
       [](List l) { Person(l, "Cy").pending = kMsgProposalRefused; },
       kRequestChange,
       true,
       true,
       {4, 6, -1}},
      {"invited again",
       [](List l) {
         Person(l, "Dee").pending = kMsgInvitation;
         Person(l, "Dee").address.state = kStateReinvited;
       },
       kRequestChange,
       true,
       true,
       {-1, -1, 0}},
      {"a new delegate",
       [](List l) { Add(l, "Eve", nullptr, kAddAsDelegate)->pending = kMsgNone; },
       kRequestChange,
       true,
       true,
       {4, 4, -1, -1}},
      {"confirmed",
       [](List l) { SCHEDCONFIRMATTENDEES(l.get()); },
       kRequestChange,
       false,
       true,
       {5, 5, -1}},
      {"moved", add, kRequestReschedule, false, true, {1, 1, -1, 0}},
      {"cancelled", nothing, kRequestCancel, false, true, {2, 2, -1}},
      {"an unknown kind", add, 6, true, false, {-1, -1, -1, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto list = Load(FindMeeting());
    c.change(list);
    EXPECT_EQ(Resolve(list, c.kind, c.notify), c.to_send);
    std::vector<int> pending;
    // Reads the entries directly, because Names leaves out a removed person, whose pending
    // cancellation has to be checked too.
    for (const auto& entry : list.get()->attendees) pending.push_back(entry->pending);
    EXPECT_EQ(pending, c.pending);
    EXPECT_EQ(Person(list, "Bob").address.status == kStatusAccepted, c.kind != kRequestReschedule);
    // The unary plus turns the lambda into a function pointer, the type of `change`. A new case
    // that removes Bob has to use `remove` itself, since another lambda would compare unequal and
    // fail here.
    EXPECT_EQ(Person(list, "Bob").marked_removed(), c.change == +remove);
    EXPECT_EQ(Person(list, "Ann").address.status == kStatusDeclined, c.kind == kRequestCancel);
    EXPECT_FALSE(Person(list, "Dee").address.state & kStateReinvited);
  }
}

TEST_F(Attendees, AnAttendeeRepliesToTheOriginator) {
  const auto list = Stored({"Ann", "Cy"}, "Bob");
  const BRSADDRESS& ann = Person(list, "Ann").address;
  EXPECT_FALSE(Resolve(list, kRequestChange));
  // The steps share one list, so each starts from the state that the last one left. The shown
  // status does not simply follow the reply: accepting sends kMsgAccepted but shows kShownInvited,
  // replacing the pencilled-in status of the step before.
  const std::tuple<uint16_t, int, StatusIndex> kSteps[] = {
      {kRequestReschedule, kMsgProposal, kShownInvited},
      {kRequestPencilIn, kMsgPencilledIn, kShownPencilledIn},
      {kRequestAccept, kMsgAccepted, kShownInvited},
      {kRequestCancelSeries, kMsgSeriesDeclined, kShownInvited},
      {kRequestCancel, kMsgDeclined, kShownDeclined}};
  for (const auto& [kind, reply, shown] : kSteps) {
    EXPECT_TRUE(Resolve(list, kind));
    EXPECT_EQ(Person(list, "Bob").pending, reply);
    EXPECT_EQ(StatusIndexOf(ann), shown);
  }
  EXPECT_EQ(Person(list, "Cy").pending, kMsgNone);
}

TEST_F(Attendees, AnItemMustNameItsOneOriginator) {
  const BRSADDRESS originator{.name = "Bob", .state = kStateOriginator};
  const BRSADDRESS impostor{.name = kOptionsRecordName, .state = kStateOriginator};
  // In order: no id, nobody in the item, Bob without the originator state, a name that differs in
  // case, two originators, and a matching originator who bears the name of the options record.
  const std::pair<const char*, std::vector<BRSADDRESS>> kCases[] = {
      {nullptr, {originator}},           {"Bob", {}},
      {"Bob", {{.name = "Bob"}}},        {"bob", {originator}},
      {"Bob", {originator, originator}}, {kOptionsRecordName, {impostor}}};
  for (const auto& [name, people] : kCases) {
    const UniqueItem item = CalendarItem(kNine, 60);
    if (name) AppendField<BRS_EVENTUNIQUEID>(item.get(), {name, kCreated, kNine});
    for (const BRSADDRESS& person : people) AppendField<BRS_EVENTATTENDEE>(item.get(), person);
    EXPECT_EQ(SCHEDBUILDBRSATTENDEELIST(session(), nullptr, item.get()), SCHEDATTENDEELIST_ERROR);
    EXPECT_EQ(TakeError(), RV_Failure);
  }
}

TEST_F(Attendees, AListFromAnItemOutlivesItAndCountsStages) {
  UniqueItem item = CalendarItem(kNine, 60);
  AddMeeting(item.get(), {"Bob", kCreated, kNine}, 5, {{.name = "Ann"}, {.name = "Cy"}});
  const OwnedAttendeeList list(SCHEDBUILDBRSATTENDEELIST(session(), nullptr, item.get()));
  const auto receive = [&](const char* sender, uint16_t stage) {
    *FindField<BRS_MSGSTAGE>(item.get()) = stage;
    const UniqueMessage message = MessageWith(kMsgUpdate, sender, item.get());
    int32_t difference = 0;
    // Ask for the difference before recording the stage, because recording changes what the
    // difference is measured against.
    EXPECT_TRUE(SCHEDDIFFRECEIVEDMESSAGESTAGE(list.get(), message.get(), item.get(), &difference));
    EXPECT_TRUE(SCHEDSETRECEIVEDMESSAGESTAGE(list.get(), message.get(), item.get()));
    return difference;
  };
  // Bob counts from 0, so stage 5 gives 5. The late stage 3 gives 3 - 5 = -2 and must not lower
  // the mark, or the next 5 would give 2. Cy is counted separately, and 40000 would turn negative
  // in a signed 16-bit value. Eve is not on the list and gets 1 even for stage 0.
  EXPECT_EQ(receive("Bob", 5), 5);
  EXPECT_EQ(receive("Bob", 3), -2);
  EXPECT_EQ(receive("Bob", 5), 0);
  EXPECT_EQ(receive("Cy", 40000), 40000);
  EXPECT_EQ(receive("Eve", 0), 1);

  // Freed before the list is read again, so the names must not point into the item.
  item.reset();
  EXPECT_STREQ(SCHEDGETATTENDEEUNIQUE(list.get())->name, "Bob");
  EXPECT_THAT(Names(list), ElementsAre("Ann", "Cy"));
}

TEST_F(Attendees, AnUpdateDropsEverybodyWhomItOmitsAndBringsThemBack) {
  Stored({"Ann", "Cy", "Dee", "Eve"}, "Bob");
  const auto receive = [&](uint16_t stage, const std::vector<BRSADDRESS>& people) {
    const UniqueItem item = CalendarItem(kNine, 60);
    AddMeeting(item.get(), {"Bob", kCreated, kNine}, stage, people);
    const UniqueMessage message = MessageWith(kMsgUpdate, "Bob", item.get());
    SCHEDPREPROCESSINFO info{session(), ann_->calendar(), message.get(), item.get(), kMsgUpdate};
    // The chain fixes the order: the list has to be committed before it is freed with `info`, and
    // freed before the Load below opens the meeting again.
    EXPECT_TRUE(SCHEDPREPROCESSGROUPREQUEST(0, &info, nullptr, nullptr) &&
                SCHEDCOMMITATTENDEECHANGES(info.list) && SCHEDFREEPREPROCESSINFO(&info));
    return Load(FindMeeting("Bob"));
  };
  {
    // Cy and Eve are missing from the update and drop out, while Fay is new. Dee's status is taken
    // from Bob's message, but that of Ann, who owns the file, is not.
    const auto list =
        receive(1, {{"Ann", kStatusDeclined}, {"Dee", kStatusAccepted}, {"Fay", kStatusInvited}});
    EXPECT_THAT(Names(list), UnorderedElementsAre("Ann", "Dee", "Fay"));
    EXPECT_EQ(Person(list, "Ann").address.status, kStatusInvited) << "is hers to say";
    EXPECT_EQ(Person(list, "Dee").address.status, kStatusAccepted);
  }
  EXPECT_THAT(Names(receive(2, {{"Ann"}, {"Cy"}})), UnorderedElementsAre("Ann", "Cy"));
}

TEST_F(Attendees, EachInstanceGetsRecordsOfItsOwn) {
  const auto list = Stored({"Bob", "Cy"});
  const OSDATETIME next_week = At(1996, 3, 11, 9);
  const Record instance = ann_->AddEntry(next_week, 60);
  ASSERT_TRUE(SCHEDREPEATATTENDEELIST(list.get(), session(), instance.get()));
  {
    const auto copy = Load(FindMeeting("Ann", next_week));
    EXPECT_THAT(Names(copy), ElementsAre("Bob", "Cy"));
    // With a shared record, an answer about one week would change the other week too.
    EXPECT_NE(Person(copy, "Bob").record.get(), Person(list, "Bob").record.get());
  }
  const auto find = [&](const OSDATETIME& start, bool later) {
    BOOL create;
    const Record found(SCHEDFINDREPEATENTITY(list.get(), later, &start, &create));
    return std::pair(found.get(), create != 0);
  };
  // The search ignores the 30 seconds. For a week without an entry the answer is to create one.
  // After the deletion there is neither a record nor leave to create one, so the instance does not
  // come back.
  EXPECT_EQ(find(At(1996, 3, 11, 9, 0, 30), false), std::pair(instance.get(), true));
  EXPECT_EQ(find(At(1996, 3, 18, 9), true), std::pair(DBRECORD(), true));
  ASSERT_TRUE(instance.Delete());
  EXPECT_EQ(find(next_week, true), std::pair(DBRECORD(), false)) << "stays deleted";
}

TEST_F(Attendees, KeepACopyOfTheFilesToAttach) {
  const auto list = Plan(nullptr, {});
  const auto files = [&] {
    std::string bytes(SCHEDGETATTACHFILELISTLEN(list.get()), '?');
    SCHEDGETATTACHFILELIST(list.get(), bytes.data(), bytes.size());
    return bytes;
  };
  // With -1 the call finds the end of the list itself; the literal's own closing NUL completes the
  // double NUL. That makes 5 + 1 + 1 + 1 + 1 = 9 bytes. With the length 3 given below, both NULs
  // are added: 3 + 2 = 5.
  ASSERT_TRUE(SCHEDSETATTACHFILELIST(list.get(), "a.txt\0b\0", -1));
  EXPECT_EQ(files(), std::string("a.txt\0b\0\0", 9));
  ASSERT_TRUE(SCHEDSETATTACHFILELIST(list.get(), "abcdef", 3));
  EXPECT_EQ(files(), std::string("abc\0\0", 5));
  ASSERT_TRUE(SCHEDSETATTACHFILELIST(list.get(), nullptr, 0));
  EXPECT_EQ(files(), "");

  // A list beyond 16 bits is refused, and the error names the largest block there can be.
  const std::string too_long = std::string(70'000, 'a') + '\0';
  // c_str() supplies the second NUL that ends the list, which makes 70,002 bytes. The refused call
  // leaves the earlier, empty list in place.
  EXPECT_FALSE(SCHEDSETATTACHFILELIST(list.get(), too_long.c_str(), -1));
  EXPECT_EQ(TakeError(), RV_OutOfLocalMemory);
  EXPECT_EQ(OSERRORGETERRORINFO()->value, 0xFFFF);
  EXPECT_EQ(files(), "");
}

TEST(AForgottenList, DoesNoHarmWhenTheLibrariesStop) {
  const Site site;
  const DatabaseClient client;
  AddUserWithFile("Ann");
  const UserAtWork ann("Ann");
  // Nothing owns or frees this list. The locals are then destroyed in reverse order, the user
  // first and the site last, while the list still exists.
  EXPECT_TRUE(SCHEDCOMMITATTENDEECHANGES(SCHEDNEWATTENDEELIST(ann.session(), nullptr, "Ann")));
}

class LookingUp : public Attendees, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(ByNameOrReference, LookingUp, ::testing::Bool());

TEST_P(LookingUp, FillsInWhatTheDirectoryKnows) {
  const bool by_reference = GetParam();
  SetMailSetting(transport::kSettings, "Sends", by_reference ? "1" : "0");
  AddAgent("Agent");
  AddToDirectory({.name = "Bob", .full_name = "Bob Stone", .served_by = "Agent", .address = "b@x"});
  AddToDirectory({.name = "Sales", .group = "Everybody who sells"});
  // Two entries with one full name make "Kim" ambiguous, so an attendee of that name must stay
  // without details and not get those of the first match.
  AddToDirectory({.name = "Kim1", .full_name = "Kim"});
  AddToDirectory({.name = "Kim2", .full_name = "Kim"});
  AddRoom("Attic");

  const auto list = Plan(nullptr, {"Bob", "Sales", "Attic", "Kim", "Nobody"});
  // No entry is called Robert, but the mail address is Bob's, so Robert gets Bob's file and agent.
  Add(list, "Robert", "b@x");
  Add(list, "Kim1", nullptr, kAddWithoutLookUp);
  SCHEDADDATTENDEE(list.get(), "Kim", "Kim", "Kim", 0);
  EXPECT_EQ(TakeError(), RV_AlreadyInvited);
  for (const auto& entry : list.get()->attendees) {
    EXPECT_TRUE(SCHEDADDDIRECTORYDETAILS(nullptr, ann_->context(), entry.get()));
  }
  for (const char* name : {"Bob", "Robert"}) {
    const BRSADDRESS& bob = Person(list, name).address;
    EXPECT_STREQ(bob.file, "bob.brv");
    EXPECT_STREQ(bob.agent, "Agent");
    EXPECT_STREQ(bob.address, "b@x");
    EXPECT_STREQ(bob.fullName, by_reference ? "Bob Stone" : nullptr);
  }
  EXPECT_EQ(Person(list, "Sales").address.kind, kDirGroup);
  EXPECT_EQ(Person(list, "Attic").address.kind, kDirRoom);
  // Three reasons for having no file: Kim fits two entries, Nobody fits none, and Kim1 was added
  // without look-up. The calls above succeeded all the same.
  for (const char* name : {"Kim", "Nobody", "Kim1"}) {
    EXPECT_EQ(Person(list, name).address.file, nullptr) << name;
  }

  const Unique<OSFARHEAP, OSFARLOCALDESTROY> heap(OSFARLOCALCREATE());
  BRSADDRESS room{.name = "attic"};
  ASSERT_TRUE(SCHEDGETDIRECTORYDETAILS(ann_->context(), heap.get(), &room));
  EXPECT_STREQ(room.file, "attic.brv");
  EXPECT_EQ(room.kind, kDirRoom);
  // The caller has to free these strings, which come from `heap`. `name` points to a literal and
  // must stay out of this list.
  for (const char* text : {room.location, room.file, room.agent, room.address}) {
    OSFARLOCALFREE(const_cast<char*>(text));
  }

  // A reference that the caller gives counts instead of the name.
  const auto& known = Person(list, "Attic").reference;
  auto& nobody = Person(list, "Nobody");
  ASSERT_TRUE(SCHEDALLOCATTENDEEREFS(&nobody, known.part_a.data(), known.part_b.data()) &&
              SCHEDADDDIRECTORYDETAILS(nullptr, ann_->context(), &nobody));
  EXPECT_STREQ(nobody.address.file, by_reference ? "attic.brv" : nullptr);
}

/// A calendar record of a 1.x file; the last name lacks its NUL.
Bytes LegacyMeeting(const std::vector<std::tuple<std::string, uint8_t, uint8_t>>& people) {
  // The header fills 60 bytes and keeps this offset at byte 52. Within the block, byte 90 holds
  // the mark 0x2ADB, byte 92 the number of people, and 14 bytes for each person follow from byte
  // 98.
  constexpr uint16_t kBlock = 60;
  ByteWriter out;
  out.Zeros(10).U16(1996).U8(3).U8(4).U8(9).U8(0).Zeros(8).U16(1).Zeros(26).U16(kBlock).Zeros(6);
  out.Text("Lee ,  Ann ").Zeros(kBlock + 80 - out.size());
  out.U16(1996)
      .U8(3)
      .U8(1)
      .U8(8)
      .U8(15)
      .U8(42)
      .Zeros(3)
      .U16(0x2ADB)
      .U16(people.size())
      .U16(6)
      .U16(0);
  // Text offsets count from the start of the block. With two people the first name begins at 98 +
  // 2 * 14 = 126.
  size_t text = 98 + 14 * people.size();
  for (const auto& [name, state, status] : people) {
    out.U8(state).U8(status).U16(0).U16(text).Zeros(8);
    text += name.size() + 1;
  }
  for (const auto& person : people) out.Text(std::get<0>(person));
  // Drops the final NUL, so the end of the last name is given by the record's length alone, which
  // is stored after the cut.
  Bytes image(out.bytes().begin(), out.bytes().end() - 1);
  Store<uint32_t>(image, 1, image.size());
  return image;
}

TEST_F(Attendees, OfAnOldFileAreConvertedWithinTheBoundsOfTheirRecord) {
  const Record entry = ann_->AddEntry(kNine, 60);
  const auto convert = [&](const Bytes& image) {
    return SCHEDLINK1XATTENDEELIST(0, session()->originators, session()->attendees, entry.get(),
                                   image.data());
  };
  const Bytes good = LegacyMeeting({{"Boss", kStateOriginator, 1},
                                    {"Ann Lee", 0, 0},
                                    {" Stone , Bob ", kStateDelegate, kStatusDeclined},
                                    {std::string(999, 'x'), 0, 0},
                                    {"  Cy ", 0, 0}});
  // The first two changes turn the record into one without attendees: the conversion succeeds and
  // links nothing. The others make the block's offset, the number of people and the second
  // person's text offset (98 + 14 + 4 within the block) reach beyond the image, which is far
  // shorter than 9000 bytes.
  const std::tuple<size_t, uint16_t, RV> kDamages[] = {{24, 0, RV_Success},
                                                       {60 + 90, 0x2ADA, RV_Success},
                                                       {52, 9000, RV_Brv10FileCorrupt},
                                                       {60 + 92, 9000, RV_Brv10FileCorrupt},
                                                       {60 + 98 + 18, 9000, RV_Brv10FileCorrupt}};
  for (const auto& [offset, word, error] : kDamages) {
    Bytes damaged = good;
    Store<uint16_t>(damaged, offset, word);
    EXPECT_EQ(convert(damaged), error == RV_Success) << offset;
    EXPECT_EQ(TakeError(), error);
    EXPECT_FALSE(DBRECISLINKED(entry.get(), kLinkToMeeting));
  }

  ASSERT_TRUE(convert(good));
  EXPECT_TRUE(DBRECISLINKED(entry.get(), kLinkToMeeting));
  const auto list = Load(FindMeeting("Ann Lee"));
  // Ann Lee, turned round from "Lee ,  Ann ", is the originator and not repeated here. Boss is
  // left out despite the originator state. The 999 letters are cut to 254, and Cy is whole without
  // a closing NUL.
  ASSERT_THAT(Names(list), ElementsAre("Bob Stone", std::string(254, 'x'), "Cy"));
  EXPECT_EQ(StatusIndexOf(Person(list, "Bob Stone").address), kShownDelegateDeclined);
  EXPECT_EQ(Person(list, "Ann Lee").serial_sent, 1030u);
  EXPECT_EQ(Person(list, "Cy").serial_sent, 1030u);
}

}  // namespace
}  // namespace brevon::testing
