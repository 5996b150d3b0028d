// Filters: which records their conditions keep, and the life of the file that holds them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "platform/message_box.h"
#include "portdb/filter.h"
#include "portdb/repair.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/items.h"
#include "tests/portdb/structure.h"

namespace brevon::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The tests fill a table of six people and one of three items, set filters through DBFILTERAPPLY
// and read the outcome back through the tables' indexes. The fixture does the filling, lists the
// temporary directory once the data is in, and checks after each test that no error is left over
// and that the file's structure has no faults. Several tests compare the directory with that first
// list to show that a filter's file is gone. Between them they end a filter by a null filter,
// closing, another user's change, a repair and discarded changes.
enum Person : uint16_t { kName = kFirstOwnField, kTags, kAge, kScore, kKind, kBorn };
constexpr uint32_t kPersonType = 90;
constexpr char kTmp[] = "C:\\tmp";

struct PersonValues {
  const char* name;
  std::string tags;  ///< Terminated strings.
  int16_t age;
  int32_t score;
  uint16_t kind;
  OSDATETIME born;
  bool is_public = false;
};

// The names stand in the order of the name index, which ignores case, so Shown() gives them back
// in this order when nothing is filtered. Alice and dave share an age and a birthday but not the
// hour, and Eve alone is public. The tags need explicit lengths because a plain literal would end
// at its first zero: "alpha" and "beta" with their zeros make 11.
const PersonValues kPeople[] = {
    {"Alice", std::string("alpha\0beta\0", 11), 30, 100, 1, At(1960, 5, 10, 8)},
    {"bob", std::string("gamma\0", 6), 45, -5, 2, At(1971, 5, 20)},
    {"Carol", "", 22, 50, 1, At(1980, 11, 2)},
    {"dave", std::string("delta\0epsilon\0", 14), 30, 0, 4, At(1960, 5, 10, 18)},
    {"Eve", "", 99, 7, 8, At(1999, 1, 1), true},
    {"Fred", "", 20, 1, 2, At(1985, 6, 6)},
};

// A global, because the callback is a plain function that captures nothing. A test that counts
// must set it to 0 before it registers the callback.
int changes = 0;
void CountChange(uint16_t, void*) { ++changes; }

class FilterTest : public DatabaseTest {
 protected:
  FilterTest() {
    TableWriteLock lock(people_.get());
    for (const PersonValues& values : kPeople) {
      const Record person(values.is_public ? DBRECCREATEPUBLIC(people_.get())
                                           : DBRECCREATE(people_.get()));
      // Each tag brings its own zero, and this one ends the list: bob's becomes "gamma" and two
      // zeros. Carol's empty list is still a zero followed by the terminator of c_str().
      const std::string tags = values.tags + '\0';
      EXPECT_TRUE(person.Put(kName, values.name) &&
                  DBFIELDPUT(person.get(), kTags, tags.c_str(), kMeasureText) &&
                  person.Put(kAge, values.age) && person.Put(kScore, values.score) &&
                  person.Put(kKind, values.kind) && person.Put(kBorn, values.born) &&
                  person.Commit());
    }
    // The people's lock is committed first; AddItems then takes a lock of its own on the other
    // table.
    EXPECT_TRUE(lock.Commit() && AddItems(items_, 1, 3));
    tmp_before_ = site_.List(kTmp);
  }
  // Runs while the members still exist, so the file is usually still open here. A test that
  // provokes an error has to take it with TakeError() itself, or it fails at this point.
  void TearDown() override {
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
  }

  /// Filters "People" by the conditions, in order.
  bool Apply(std::initializer_list<DBFILTERCONDITION> conditions) {
    // One table name for each condition, then a zero to end the list: two conditions give
    // "People", zero, "People", zero, zero. The filter only points at the names and conditions,
    // and both outlive the call.
    std::string names;
    for (size_t i = 0; i < conditions.size(); ++i) names += std::string("People") + '\0';
    names += '\0';
    const DBFILTER filter{std::data(conditions), 0, names.c_str()};
    return DBFILTERAPPLY(nullptr, file_.get(), &filter);
  }

  /// The names that the table shows, in the order of its index on them.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (int32_t position = 1;; ++position) {
      const Record person = OpenRecord(people_.get(), kName, position);
      if (!person) break;
      names.emplace_back(person.GetText(kName));
    }
    // Both indexes must agree with the walk. This catches a filter that reached one index and not
    // the other, and a walk that broke off early.
    EXPECT_EQ(DBINDEXGETRECCOUNT(people_.get(), kName), std::ssize(names));
    EXPECT_EQ(DBINDEXGETRECCOUNT(people_.get(), kAge), std::ssize(names));
    return names;
  }

  // The members are set up in this order, before the constructor's body uses them, and destroyed
  // in reverse, so the tables close before their file.
  DatabaseFile file_ = NewDatabase();
  Table people_ = NewTable(file_.get(), "People", kPersonType,
                           {{0, "Name", kTypeText | kFieldIndexed, 1},
                            {0, "Tags", kTypeText | kFieldList, 1},
                            {0, "Age", kTypeWord | kFieldDescending, 1},
                            {0, "Score", kTypeLong, 1},
                            {0, "Kind", kTypeFlags, 1},
                            {0, "Born", kTypeDateTime, 1}});
  Table items_ = NewItems(file_.get());
  std::vector<std::string> tmp_before_;
};

TEST_F(FilterTest, ConditionsOnEachTypeKeepTheirRecords) {
  // The conditions below hold pointers to these values, so the values have to live until the last
  // case has run.
  const int16_t age_29 = 29;
  const int32_t score_0 = 0;
  const uint16_t kind_1 = 1;
  const int16_t age_25 = 25;
  const OSDATETIME may_10 = {0, 5, 10, 0, 0, 0, 0};  // Of any year.
  const OSDATETIME alice_born = At(1960, 5, 10, 8);
  struct Case {
    const char* what;
    std::vector<DBFILTERCONDITION> conditions;
    std::vector<std::string> kept;  ///< The public Eve passes every condition.
  };
  // Some records are there to tell right from nearly right. A signed score of -5 keeps bob, where
  // an unsigned reading would drop him. May 10 without a time keeps Alice at 8 and dave at 18,
  // while the full date keeps Alice alone beside Eve. Fred, aged 20, would pass the age condition,
  // but his kind has already excluded him for good; bob is kept at once, before the condition that
  // nothing meets.
  const Case cases[] = {
      {"a text in another case", {{kName, DBFILTER_EQUAL, 0, "ALICE", 0}}, {"Alice", "Eve"}},
      {"a list of texts, one of which contains the value",
       {{kTags, DBFILTER_LACKS, 0, "eta", 0}},
       {"bob", "Carol", "dave", "Eve", "Fred"}},
      {"the end of a text", {{kName, DBFILTER_ENDS, 0, "E", 0}}, {"Alice", "dave", "Eve"}},
      {"the start of a text",
       {{kName, DBFILTER_NOT_BEGINS, 0, "c", 0}},
       {"Alice", "bob", "dave", "Eve", "Fred"}},
      {"a word", {{kAge, DBFILTER_GREATER, 0, &age_29, 0}}, {"Alice", "bob", "dave", "Eve"}},
      {"a signed long", {{kScore, DBFILTER_NOT_GREATER, 0, &score_0, 0}}, {"bob", "dave", "Eve"}},
      {"flags", {{kKind, DBFILTER_NOT_EQUAL, 0, &kind_1, 0}}, {"bob", "dave", "Eve", "Fred"}},
      {"a date without its year and time",
       {{kBorn, DBFILTER_EQUAL, 0, &may_10, DBFILTER_DATE_ONLY}},
       {"Alice", "dave", "Eve"}},
      {"a date and time", {{kBorn, DBFILTER_EQUAL, 0, &alice_born, 0}}, {"Alice", "Eve"}},
      {"every text field", {{DBFILTER_ANY_TEXT, DBFILTER_CONTAINS, 0, "AMM", 0}}, {"bob", "Eve"}},
      {"nothing", {{kName, DBFILTER_NEVER, 0, "", 0}}, {"Eve"}},
      {"a condition that excludes at once",
       {{kKind, DBFILTER_EQUAL, DBFILTER_EXCLUDE_STOPS, &kind_1, 0},
        {kAge, DBFILTER_LESS, 0, &age_25, 0}},
       {"Carol", "Eve"}},
      {"a condition that keeps at once",
       {{kName, DBFILTER_EQUAL, DBFILTER_KEEP_STOPS, "BOB", 0}, {kName, DBFILTER_NEVER, 0, "", 0}},
       {"bob", "Eve"}},
  };
  // No filter is taken off between the cases, so each must replace the one before: bob, left out
  // by the first case, is back in the second.
  for (const Case& test : cases) {
    std::string names;
    for (size_t i = 0; i < test.conditions.size(); ++i) names += std::string("People") + '\0';
    names += '\0';
    const DBFILTER filter{test.conditions.data(), 0, names.c_str()};
    ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), &filter)) << test.what;
    EXPECT_THAT(Shown(), ElementsAreArray(test.kept)) << test.what;
  }
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), nullptr));
  EXPECT_EQ(Shown().size(), std::size(kPeople));
}

TEST_F(FilterTest, BadConditionsAreRefusedOrWarnedOf) {
  char value[] = "eta";
  ASSERT_TRUE(Apply({{kTags, DBFILTER_LACKS, 0, value, 0}}));
  EXPECT_STREQ(value, "eta");  // Compared without regard to case, but not changed.

  // A field that the table lacks, and one that is no field at all.
  for (const int16_t field : {int16_t{42}, int16_t{-2}}) {
    // The first condition is sound, yet the whole call is refused. In the first round the filter
    // on the tags is still in place, and the refused call ends that one too, leaving all six
    // people and no extra temporary file.
    EXPECT_FALSE(Apply({{kName, DBFILTER_EQUAL, 0, "bob", 0}, {field, DBFILTER_EQUAL, 0, "", 0}}));
    EXPECT_EQ(TakeError(), RV_Warning);
    EXPECT_FALSE(DBTABLEISFILTERED(people_.get()));
    EXPECT_EQ(Shown().size(), std::size(kPeople));
    EXPECT_EQ(site_.List(kTmp), tmp_before_);
  }

  // Texts know no "not greater", numbers no "contains".
  ASSERT_TRUE(Apply({{kName, DBFILTER_NOT_GREATER, 0, "bob", 0}}));
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_THAT(Shown(), ElementsAre("Eve"));
  const int16_t age = 30;
  ASSERT_TRUE(Apply({{kAge, DBFILTER_CONTAINS, 0, &age, 0}}));
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(Shown().size(), std::size(kPeople));

  EXPECT_FALSE(DBFILTERAPPLY(nullptr, DBFILE_ERROR, nullptr));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(FilterTest, ANumberIsReadAsNoMoreThanTheNumber) {
  // The value ends a page, and no byte of it is 0: reading on, as through a text, would fault.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  // The second page is made unreadable, so the four bytes just before it are the last that can be
  // read.
  auto* guard = static_cast<std::byte*>(pages) + page;
  ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
  // Each of the four bytes is 1. As a number this is 16843009, far above the highest score of 100,
  // so everyone passes.
  const int32_t limit = 0x01010101;
  std::memcpy(guard - sizeof limit, &limit, sizeof limit);
  EXPECT_TRUE(Apply({{kScore, DBFILTER_LESS, 0, guard - sizeof limit, 0}}));
  EXPECT_EQ(Shown().size(), std::size(kPeople));
  // The filter goes before the pages do, so its value stays readable for as long as the filter
  // stands.
  EXPECT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), nullptr));
  munmap(pages, 2 * page);
}

TEST_F(FilterTest, RecordsCommittedUnderAFilterShowUntested) {
  changes = 0;
  DBTABLESETCHANGECALLBACK(people_.get(), CountChange, 0, nullptr);
  // Fetched before the filter is set, since afterwards the name index no longer leads to bob.
  const Record bob = FindRecord(people_.get(), kName, "bob");
  ASSERT_TRUE(Apply({{kName, DBFILTER_BEGINS, 0, "a", 0}}));
  // Setting the filter reports one change. The commits and the deletion that follow report none,
  // so taking the filter off brings the count to 2.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(DBTABLEISFILTERED(people_.get()));
  EXPECT_FALSE(DBTABLEISFILTERED(items_.get()));
  EXPECT_THAT(site_.List(kTmp), Contains(StartsWith("~IDX")));
  EXPECT_THAT(Shown(), ElementsAre("Alice", "Eve"));
  EXPECT_EQ(DBINDEXGETRECCOUNT(items_.get(), FieldNumber(Item::kNumber).value), 3);

  // A record held open across the filter stays the same record.
  ASSERT_TRUE(bob.Lock() && bob.Put(kScore, int32_t{9}) && bob.Commit());
  {
    const Record zed = CreateRecord(people_.get());
    ASSERT_TRUE(zed.Put(kName, "Zed") && zed.Commit());
  }
  ASSERT_TRUE(FindRecord(people_.get(), kName, "Alice").Delete());
  EXPECT_THAT(Shown(), ElementsAre("bob", "Eve", "Zed"));

  ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), nullptr));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(DBTABLEISFILTERED(people_.get()));
  EXPECT_EQ(site_.List(kTmp), tmp_before_);
  EXPECT_THAT(Shown(), ElementsAre("bob", "Carol", "dave", "Eve", "Fred", "Zed"));
  // Six people, plus Zed, minus Alice.
  EXPECT_EQ(DBINDEXGETRECCOUNT(people_.get(), kUniqueIdField), 6);
  // Taking off a filter when there is none succeeds as well.
  EXPECT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), nullptr));
}

TEST_F(FilterTest, ARecordThatTheFilterLeavesOutIsNumberedByItsNeighbour) {
  // All six are opened before the filter, because four of them cannot be found by name under it.
  std::vector<Record> people;
  for (const PersonValues& values : kPeople)
    people.push_back(FindRecord(people_.get(), kName, values.name));
  ASSERT_TRUE(Apply({{kName, DBFILTER_BEGINS, 0, "d", 0}}));
  ASSERT_THAT(Shown(), ElementsAre("dave", "Eve"));
  // Each takes the number of the last record shown whose key is not above its own, or 1.
  struct Case {
    Person index;
    std::vector<int32_t> numbers;  ///< In the order of kPeople.
  };
  // By name dave is 1 and Eve 2: Alice, bob and Carol come before both and get 1, and Fred comes
  // after both and gets 2. By age bob's 45 falls between 99 and 30 and gets Eve's 1, while Alice's
  // 30 equals dave's and gets his 2.
  const Case cases[] = {{kName, {1, 1, 1, 1, 2, 2}},
                        {kAge, {2, 1, 2, 2, 1, 2}}};  // Eve 99, dave 30: descending.
  for (const Case& test : cases) {
    for (size_t i = 0; i < people.size(); ++i) {
      EXPECT_EQ(DBGETRECNOFROMINDEX(people[i].get(), test.index), test.numbers[i])
          << kPeople[i].name << " in " << test.index;
      EXPECT_EQ(TakeError(), RV_Success);
    }
  }
  // The score has no index, so this 0 comes with a warning, unlike the 0 for an empty index
  // further down.
  EXPECT_EQ(DBGETRECNOFROMINDEX(people[0].get(), kScore), 0);
  EXPECT_EQ(TakeError(), RV_Warning);
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), nullptr));

  // A filter that shows nothing leaves no neighbour to number by, and that is no error.
  const Table few =
      NewTable(file_.get(), "Few", kPersonType, {{0, "Name", kTypeText | kFieldIndexed, 1}});
  Record hidden(DBRECCREATE(few.get()));
  {
    TableWriteLock lock(few.get());
    ASSERT_TRUE(hidden.Put(kName, "Gus") && hidden.Commit() && lock.Commit());
  }
  const DBFILTERCONDITION none{kName, DBFILTER_BEGINS, 0, "z", 0};
  // The zero written in the literal ends the name, and the literal's own terminator ends the list.
  const DBFILTER filter{&none, 0, "Few\0"};
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), &filter));
  EXPECT_EQ(DBINDEXGETRECCOUNT(few.get(), kName), 0);
  EXPECT_EQ(DBGETRECNOFROMINDEX(hidden.get(), kName), 0);
  EXPECT_EQ(TakeError(), RV_Success);
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), nullptr));
}

TEST_F(FilterTest, EveryTableCanBeFilteredAndClosingEndsTheFilter) {
  // Only bob has a text equal to "Gamma", among his tags. The items' texts are empty, so that
  // table shows nothing.
  const DBFILTERCONDITION every_text{DBFILTER_ANY_TEXT, DBFILTER_EQUAL, 0, "Gamma", 0};
  const DBFILTER filter{&every_text, 0, DBFILTER_ALL_TABLES};
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, file_.get(), &filter));
  EXPECT_TRUE(DBTABLEISFILTERED(people_.get()) && DBTABLEISFILTERED(items_.get()));
  EXPECT_THAT(Shown(), ElementsAre("bob", "Eve"));
  EXPECT_EQ(DBINDEXGETRECCOUNT(items_.get(), FieldNumber(Item::kNumber).value), 0);
  // No null filter is applied here: closing the tables and then the file has to remove the
  // temporary file.
  people_.reset();
  items_.reset();
  file_.reset();
  EXPECT_EQ(site_.List(kTmp), tmp_before_);
}

TEST_F(FilterTest, AnotherUsersChangeEndsTheFilter) {
  std::vector<std::string> messages;
  // Answers the message box in place of a user and keeps its text, so that the test can count
  // exactly one.
  SetMessageBoxHandler([&](const MessageBoxRequest& box) {
    messages.push_back(box.text);
    return IDOK;
  });
  ASSERT_TRUE(Apply({{kName, DBFILTER_EQUAL, 0, "Carol", 0}}));
  EXPECT_THAT(Shown(), ElementsAre("Carol", "Eve"));
  {
    const DatabaseFile theirs = OpenAsAnotherUser();
    const Record added = CreateRecord(OpenTable(theirs.get(), "People").get());
    ASSERT_TRUE(added.Put(kName, "Gina") && added.Commit());
  }
  ASSERT_TRUE(DBFILEPERFORMCHANGECHECK(file_.get()));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(DBTABLEISFILTERED(people_.get()));
  EXPECT_EQ(site_.List(kTmp), tmp_before_);
  // Gina does not match the condition, but with the filter gone she is the seventh person shown.
  EXPECT_EQ(Shown().size(), std::size(kPeople) + 1);
}

TEST_F(FilterTest, ARepairEndsTheFilter) {
  ASSERT_TRUE(Apply({{kName, DBFILTER_EQUAL, 0, "Carol", 0}}));
  ASSERT_TRUE(DBFILEREPAIREX(nullptr, file_.get(), nullptr, nullptr, nullptr, false));
  EXPECT_FALSE(DBTABLEISFILTERED(people_.get()));
  EXPECT_EQ(Shown().size(), std::size(kPeople));
  EXPECT_EQ(site_.List(kTmp), tmp_before_);
}

TEST_F(FilterTest, ChangesThatAreGivenUpTakeTheFilterAlong) {
  const DatabaseFile local = NewUnsharedDatabase();
  const Table items = NewItems(local.get());
  // The commit makes items 1 to 3 the state that the discard returns to.
  ASSERT_TRUE(AddItems(items, 1, 3) && DBFILECOMMIT(local.get()));
  const int32_t two = 2;
  const DBFILTERCONDITION at_least_two{static_cast<int16_t>(Item::kNumber), DBFILTER_NOT_LESS, 0,
                                       &two, 0};
  const DBFILTER filter{&at_least_two, 0, "Items\0"};
  ASSERT_TRUE(DBFILTERAPPLY(nullptr, local.get(), &filter));
  ASSERT_TRUE(AddItem(items, 0));
  const uint16_t by_number = FieldNumber(Item::kNumber).value;
  // Items 2 and 3 pass, and item 0 is shown because it was committed under the filter.
  EXPECT_EQ(DBINDEXGETRECCOUNT(items.get(), by_number), 3);
  ASSERT_TRUE(DBFILEDISCARDCHANGES(local.get()));
  EXPECT_FALSE(DBTABLEISFILTERED(items.get()));
  EXPECT_EQ(DBINDEXGETRECCOUNT(items.get(), by_number), 3);
  // The count is 3 before and after the discard, so the first item settles it: under the filter it
  // was 0, and now it is 1.
  EXPECT_EQ(OpenRecord(items.get(), Item::kNumber, 1).Get<int32_t>(Item::kNumber), 1);
}

}  // namespace
}  // namespace brevon::testing
