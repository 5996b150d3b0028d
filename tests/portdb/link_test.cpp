// Links: stored, pending and across files.
#include "portdb/file_reference.h"
#include "tests/portdb/database_test.h"
#include "tests/portdb/structure.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises links between records through the DBLINK calls, within one file and into a second one.
// The fixture opens a database with items 1 to 5; a test joins records and then lists them through
// Linked, or reads the file's bytes through PlainFile to see which link objects were stored. A
// link between stored records is there at once, while one with a new record waits for the commits.
// An error stays pending until TakeError collects it, so a provoked failure has to be followed by
// that call or TearDown fails.
constexpr char kFarFile[] = "C:\\users\\far.brv";

class LinkTest : public DatabaseTest {
 protected:
  LinkTest() { EXPECT_TRUE(AddItems(items_, 1, 5)); }
  // Runs while file_ and items_ are still open. The structure check reads the file itself, so
  // damage fails a test here even if its own expectations held.
  void TearDown() override {
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_THAT(CheckStructure(PlainFile(site_)).faults, IsEmpty());
  }

  Record Open(int32_t number) const { return FindItem(items_, number); }

  Record New(int32_t number) const {
    Record item = CreateRecord(items_.get());
    EXPECT_TRUE(item.Put(Item::kNumber, number));
    return item;
  }

  // type_a is the link's type as seen from a, type_b as seen from b. With a type_b of 0, b gets no
  // end and only a lists the link.
  static bool Join(const Record& a, const Record& b, int32_t type_a = 1, int32_t type_b = 1) {
    return DBLINKCREATE(a.get(), b.get(), type_a, type_b);
  }

  /// The numbers of the items at the other ends; 0 for one that is gone.
  static std::vector<int32_t> Linked(const Record& item, int32_t mask = kAnyLink) {
    std::vector<int32_t> numbers;
    // The position of the walk belongs to the item and not to the link, so DBLINKOPENNEXT takes
    // the item.
    for (Link link(DBLINKOPENFIRST(item.get(), mask)); link;
         link.reset(DBLINKOPENNEXT(item.get()))) {
      const Record other(DBLINKOPENDESTREC(link.get()));
      numbers.push_back(other ? other.Get<int32_t>(Item::kNumber) : 0);
    }
    return numbers;
  }

  DatabaseFile file_ = NewDatabase();
  Table items_ = NewItems(file_.get());
};

TEST_F(LinkTest, LinksAreMadeOnceAndListedNewestFirst) {
  const Record one = Open(1);
  EXPECT_FALSE(Join(one, FindRecord(items_.get(), Item::kNumber, 1, kFindNewHandle)));
  EXPECT_EQ(TakeError(), RV_LinkSelf);
  // One pair may be linked twice if the types differ: 8/4 and 16/4 both stand, and only the exact
  // repeat of 8/4 is refused below.
  ASSERT_TRUE(Join(one, Open(2), 8, 4) && Join(one, Open(3), 8, 0) && Join(one, Open(2), 16, 4));
  EXPECT_FALSE(Join(one, Open(2), 8, 4));
  EXPECT_EQ(TakeError(), RV_LinkAlready);

  EXPECT_THAT(Linked(one), ElementsAre(2, 3, 2));
  EXPECT_THAT(Linked(one, 8), ElementsAre(3, 2));
  EXPECT_THAT(Linked(Open(2), 4), ElementsAre(1, 1));
  EXPECT_FALSE(DBRECISLINKED(Open(3).get(), kAnyLink));
  EXPECT_EQ(DBLINKEXISTS(one.get(), Open(3).get(), 8), 0);
  // 24 is 8 | 16, and item 1 has a link to 2 of each type, but DBLINKEXISTS does not take its last
  // argument as a mask the way listing does.
  EXPECT_EQ(DBLINKEXISTS(one.get(), Open(2).get(), 24), 0);
  EXPECT_EQ(DBTABLENOOFOPENRECS(items_.get()), 1u);

  const Record theirs = FindItem(OpenTable(OpenAsAnotherUser().get(), "Items"), 4);
  ASSERT_TRUE(theirs.Lock());
  EXPECT_FALSE(Join(one, Open(4)));
  EXPECT_EQ(TakeError(), RV_RecordLocked);
  EXPECT_FALSE(DBRECISLOCKED(one.get()));
}

TEST_F(LinkTest, DeletingTakesBothEnds) {
  const Record one = Open(1);
  // Item 5 gets no end of its own, so deleting it leaves the link in item 1 dangling. Items 2 to 4
  // have both ends.
  for (int32_t number = 2; number <= 5; ++number)
    ASSERT_TRUE(Join(one, Open(number), 1, number != 5));
  ASSERT_TRUE(Open(5).Delete());
  const DBLINK dangling = DBLINKOPENFIRST(one.get(), 1);
  EXPECT_EQ(DBLINKOPENDESTREC(dangling), nullptr);
  ASSERT_TRUE(Open(4).Delete() && DBLINKDELETE(dangling));
  // The walk goes on past the deleted links: 5 and 4 are gone, so 3 is next. The handles can be
  // compared because a record opened twice gives the same one, unless kFindNewHandle asks for
  // another.
  EXPECT_EQ(Record(DBLINKOPENDESTREC(Link(DBLINKOPENNEXT(one.get())).get())).get(), Open(3).get());

  ASSERT_TRUE(DBLINKDELETELINKBETWEENRECORDS(one.get(), Open(2).get(), kAnyLink));
  EXPECT_THAT(Linked(one), ElementsAre(3));
  EXPECT_THAT(Linked(Open(2)), IsEmpty());
  ASSERT_TRUE(one.Delete());
  EXPECT_THAT(PlainFile(site_).ObjectsTagged(layout::kLinkTag), IsEmpty());
}

TEST_F(LinkTest, ChainsOfADirtyRecordChangeWithoutItsEdits) {
  const Record one = Open(1);
  for (int32_t number = 2; number <= 5; ++number) ASSERT_TRUE(Join(one, Open(number), 1 << number));
  const auto to = [&](int32_t number) { return Link(DBLINKOPENFIRST(one.get(), 1 << number)); };
  ASSERT_TRUE(one.Put(Item::kText, std::string(300, 'x')));
  ASSERT_TRUE(DBLINKSWAP(to(5).get(), to(4).get()));
  EXPECT_THAT(Linked(one), ElementsAre(4, 5, 3, 2));
  // The swap turns 4, 5, 3, 2 into 2, 5, 3, 4, and the deletion leaves 5, 3, 4. DBLINKDELETE takes
  // the handle over, hence the release.
  ASSERT_TRUE(DBLINKSWAP(to(2).get(), to(4).get()) && DBLINKDELETE(to(2).release()));
  EXPECT_TRUE(DBRECISDIRTY(one.get()));
  ASSERT_TRUE(DBRECDISCARDCHANGES(one.get()));
  // Discarding drops the text but not the changes to the chain.
  EXPECT_THAT(Linked(one), ElementsAre(5, 3, 4));
  EXPECT_EQ(one.GetText(Item::kText), "");

  EXPECT_FALSE(DBLINKSWAP(to(3).get(), Link(DBLINKOPENFIRST(Open(3).get(), 1)).get()));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(LinkTest, FollowingALinkDoesNotDerailAWalk) {
  ASSERT_TRUE(Join(Open(2), Open(5)));
  const Record two = OpenRecord(items_.get(), Item::kNumber, 2);
  EXPECT_THAT(Linked(two), ElementsAre(5));
  EXPECT_EQ(DBRECINDEX(two.get()), FieldNumber(Item::kNumber).value);
  // Following the link opened item 5, yet the next by number is 3: the table's position is still
  // at 2.
  EXPECT_EQ(OpenRecord(items_.get(), Item::kNumber, DBREC_NEXT).Get<int32_t>(Item::kNumber), 3);
}

TEST_F(LinkTest, APendingLinkIsStoredOnceBothRecordsAre) {
  const Record parent = New(10);
  for (const int32_t number : {11, 12}) {
    const Record child = New(number);
    ASSERT_TRUE(Join(parent, child) && child.Commit());
    EXPECT_THAT(Linked(child), IsEmpty());
  }
  ASSERT_TRUE(Join(parent, Open(1), 1, 0));
  {
    const FileFault fault(1, FileFault::kFailForGood);
    EXPECT_FALSE(parent.Commit());
    TakeError();
  }
  ASSERT_TRUE(parent.Commit());
  // The failed commit neither lost nor doubled a link. Pending links end up listed in the order
  // they were made, not newest first.
  EXPECT_THAT(Linked(parent), ElementsAre(11, 12, 1));
  EXPECT_EQ(DBLINKEXISTS(Open(12).get(), parent.get(), 1), 1);
  EXPECT_THAT(Linked(Open(1)), IsEmpty());
  EXPECT_EQ(DBTABLENOOFOPENRECS(items_.get()), 1u);
}

TEST_F(LinkTest, PendingLinksGoWithTheirRecords) {
  const Record one = Open(1);
  ASSERT_TRUE(Join(New(10), one) && Join(New(11), New(12)));
  {
    const Record edited = Open(2);
    ASSERT_TRUE(edited.Put(Item::kText, "x") && Join(edited, Open(3)));
    ASSERT_TRUE(DBRECDISCARDCHANGES(edited.get()));
  }
  // A pending link that outlived its records would keep one of them open and raise this count.
  EXPECT_EQ(DBTABLENOOFOPENRECS(items_.get()), 1u);
  ASSERT_TRUE(one.Put(Item::kText, "x") && one.Commit());
  EXPECT_THAT(Linked(one), IsEmpty());
}

TEST_F(LinkTest, ALinkToARecordThatAnotherUserDeletedWaitsAndTheRestIsStored) {
  ASSERT_TRUE(AddItems(NewItems(NewDatabase(kFarFile).get()), 101, 1));
  const Record far = FindItem(OpenTable(OpenDatabase(kFarFile).get(), "Items"), 101);
  const Record made = New(10);
  ASSERT_TRUE(Join(made, Open(1)) && Join(made, Open(2), 1, 0) && Join(made, far) &&
              Join(made, Open(3)));
  {
    const Table theirs = OpenTable(OpenAsAnotherUser().get(), "Items");
    ASSERT_TRUE(FindItem(theirs, 1).Delete() && FindItem(theirs, 2).Delete());
    ASSERT_TRUE(FindItem(OpenTable(OpenAsAnotherUser(kFarFile).get(), "Items"), 101).Delete());
  }
  ASSERT_TRUE(made.Commit());
  EXPECT_THAT(Linked(made), ElementsAre(3));
  EXPECT_THAT(Linked(Open(3)), ElementsAre(10));
  // These are the two ends of the link between 10 and 3; nothing was stored for 1, 2 or 101.
  EXPECT_EQ(PlainFile(site_).ObjectsTagged(layout::kLinkTag).size(), 2u);
  EXPECT_THAT(PlainFile(site_, kFarFile).ObjectsTagged(layout::kLinkTag), IsEmpty());

  // The deleted record itself still can not be stored, and the new one can, again and again.
  EXPECT_FALSE(far.Commit());
  EXPECT_EQ(TakeError(), RV_RemoteDelete);
  ASSERT_TRUE(made.Lock() && made.Put(Item::kText, "again") && made.Commit());
  EXPECT_THAT(Linked(made), ElementsAre(3));
}

TEST_F(LinkTest, LinksLeadIntoOtherFiles) {
  ASSERT_TRUE(AddItems(NewItems(NewDatabase(kFarFile).get()), 101, 5));
  const auto far = [](int32_t number, DBACCESSLEVEL level = DBACCESS_OWNER) {
    return FindItem(OpenTable(OpenDatabase(kFarFile, level).get(), "Items"), number);
  };
  const Record one = Open(1), made = New(10);
  ASSERT_TRUE(Join(one, far(101)) && Join(made, far(102)) && made.Commit());
  // Item 103 is opened with the lowest access and gets no end of the link, but item 1 still lists
  // it.
  ASSERT_TRUE(Join(one, far(103, DBACCESS_LOWEST)));
  EXPECT_THAT(Linked(one), ElementsAre(103, 101));
  EXPECT_THAT(Linked(far(102)), ElementsAre(10));
  EXPECT_THAT(Linked(far(103)), IsEmpty());
  const Record reference = OpenRecord(OpenTable(file_.get(), "__Files").get(), 0, DBREC_FIRST);
  EXPECT_EQ(reference.Get<int32_t>(kReferenceCount), 3);

  ASSERT_TRUE(made.Delete());
  EXPECT_THAT(Linked(far(102)), IsEmpty());
  EXPECT_THAT(CheckStructure(PlainFile(site_, kFarFile)).faults, IsEmpty());

  // Nothing here may go on pointing into a file that is forced shut.
  const Link held(DBLINKOPENFIRST(one.get(), 1));
  ASSERT_TRUE(Join(made, far(104)));
  // The record opened here is not wrapped in a Record, which would still hold the handle after its
  // file is gone.
  DBFILEFORCECLOSE(DBGETFILEFROMTABLE(DBRECTABLE(DBLINKOPENDESTREC(held.get()))));
  ASSERT_TRUE(DBFILEDELETE(nullptr, nullptr, kFarFile) && made.Commit());
  EXPECT_EQ(DBLINKOPENDESTREC(held.get()), nullptr);
  EXPECT_NE(TakeError(), RV_Success);
  EXPECT_TRUE(one.Delete());
}

TEST_F(LinkTest, AChainThatRunsInACircleIsAnError) {
  ASSERT_TRUE(Join(Open(1), Open(2), 1, 0));
  PlainFile plain(site_);
  // With a type_b of 0 there is just one link object. Its next is pointed at itself, and the
  // result is saved under another name, so the file that TearDown checks stays whole.
  const uint32_t end = plain.ObjectsTagged(layout::kLinkTag).front().offset;
  plain.SetLong(end + layout::link::kNext, end);
  plain.Save(site_, kLocalFile);
  const Record one = FindItem(OpenTable(OpenDatabase(kLocalFile).get(), "Items"), 1);
  // No link has type 2, so the search has to follow the chain round; a mask of 1 would match the
  // first link at once.
  EXPECT_EQ(DBLINKOPENFIRST(one.get(), 2), DBLINK_ERROR);
  EXPECT_EQ(TakeError(), RV_IntegrityFailure);
  EXPECT_FALSE(one.Delete());
  EXPECT_EQ(TakeError(), RV_IntegrityFailure);
}

}  // namespace
}  // namespace brevon::testing
