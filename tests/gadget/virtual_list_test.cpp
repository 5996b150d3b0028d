// QwVListBox: a list whose items the owner supplies by index, a window of them at a time.

#include <random>
#include <string>

#include "controls/virtual_list.h"
#include "platform/draw/object.h"
#include "platform/scroll_bar.h"
#include "tests/gadget/list_test.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {
namespace {

using namespace user;

std::string ItemText(int64_t index) { return "Item " + std::to_string(index); }

/// An owner of `size` items, "Item n" with data n * 10, that logs every call.
class IndexOwner : public CallLog {
 public:
  // The box hands back the number given at initialisation, which is the owner's address, so the
  // owner has to outlive the box.
  static int32_t Callback(HWND window, uint16_t code, void* block, intptr_t data) {
    return reinterpret_cast<IndexOwner*>(data)->Answer(window, code, block);
  }

  // Requests are told apart by code, and the code decides which block the pointer leads to. What
  // has no case of its own is logged by its bare number, as in "code 8", and such lines are what
  // the tests count.
  int32_t Answer(HWND window, uint16_t code, void* block) {
    switch (code) {
      case VLBCB_FILL: {
        const auto* fill = static_cast<VLBFILLBLOCK*>(block);
        log.push_back("fill " + std::to_string(fill->rows));
        Supply(window, 0, fill->rows - 1);
        break;
      }
      case VLBCB_FETCH: {
        const auto* fetch = static_cast<VLBFETCHBLOCK*>(block);
        log.push_back("fetch " + std::to_string(fetch->first) + "-" + std::to_string(fetch->last));
        Supply(window, fetch->first, fetch->last);
        break;
      }
      case VLBCB_DISCARD:
        log.push_back("discard " + std::to_string(static_cast<VLBDISCARDBLOCK*>(block)->index));
        break;
      // Answered without a log line, so reading a text does not disturb a test's expected log.
      case VLBCB_GETTEXT: {
        auto* get = static_cast<VLBGETTEXTBLOCK*>(block);
        ItemText(get->index).copy(get->buffer, get->size - 1);
        break;
      }
      case VLBCB_FINDTEXT:
        log.push_back(std::string("find ") + static_cast<VLBFINDTEXTBLOCK*>(block)->text);
        static_cast<VLBFINDTEXTBLOCK*>(block)->result = find_result;
        break;
      case VLBCB_MEASURE:
        // Logs the height the box proposes before replacing it with the owner's.
        log.push_back("measure " +
                      std::to_string(static_cast<VLISTBOX_MEASUREITEM*>(block)->height));
        static_cast<VLISTBOX_MEASUREITEM*>(block)->height = measured;
        break;
      case VLBCB_DRAW: {
        const auto* item = static_cast<VLISTBOX_DRAWITEM*>(block);
        log.push_back("draw " + std::to_string(item->index) + " " + std::to_string(item->state) +
                      " " + std::to_string(item->rect.top) + " " + (item->text ? item->text : ""));
        break;
      }
      default:
        log.push_back("code " + std::to_string(code));
    }
    return 0;
  }

  // Stops at the end of the list, so a request may reach beyond it. With `answering` off the
  // request is still logged but nothing is supplied, which leaves holes in the cache.
  void Supply(HWND window, int64_t first, int64_t last) {
    for (int64_t index = first; answering && index <= last && index < size; ++index) {
      // The text lives only until the callback returns; a box that reads it later sees rubbish.
      std::string text = ItemText(index);
      VLISTBOX_ADDSTRING(window, index, text.c_str(), index * 10);
      std::ranges::fill(text, '#');
    }
  }

  int64_t size = 1000;
  bool answering = true;
  int32_t find_result = -1;
  uint16_t measured = 0;
};

class VListBox : public GadgetTest {
 protected:
  static constexpr uint16_t kId = 7;
  static constexpr int kRows = 10;

  ~VListBox() override { DestroyWindow(box_); }  // While its owner is still there.

  // A count of -1 stands for a list of unknown length: the owner keeps the size it was given
  // before, and the box is told 0xFFFFFFFF.
  void Create(uint32_t style = VLBS_NOTIFY, int64_t count = 1000, uint16_t cache = 50,
              uint16_t fetch = 20) {
    DestroyWindow(box_);
    owner_.size = count == -1 ? owner_.size : count;
    // The height is exactly ten rows of the system font, so the tests can count on `kRows` full
    // rows.
    box_ = host_.Add(kVListBoxClass, kId, {10, 10, 210, 10 + kRows * height_}, WS_VSCROLL | style);
    ASSERT_TRUE(VLISTBOX_INITIALIZE(box_, uint32_t(count), cache, fetch, IndexOwner::Callback,
                                    reinterpret_cast<intptr_t>(&owner_)));
    // Lets the first painting finish, so that its calls are in the log before a test empties it.
    Settle();
  }

  std::string Text(uint32_t index) const {
    // A lookup that fails leaves this word in place, which tells it from an empty text.
    char text[64] = "untouched";
    VLISTBOX_GETTEXT(box_, index, text);
    return text;
  }
  uint32_t Top() const { return VLISTBOX_GETTOPINDEX(box_); }
  // The qualified name reaches the free function; `Scroll` alone would find this method.
  void Scroll(uint16_t request, uint16_t thumb = 0) const { testing::Scroll(box_, request, thumb); }
  std::pair<int, int> Range() const {
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(box_, SB_VERT, &minimum, &maximum);
    return {minimum, maximum};
  }
  std::vector<uint32_t> Selection() const {
    // The count is asked for first because the second call fills a buffer of that size.
    std::vector<uint32_t> indexes(VLISTBOX_GETSELCOUNT(box_));
    VLISTBOX_GETSELITEMS(box_, indexes.data());
    return indexes;
  }
  // The middle of a row, counted from the first visible one and not from the start of the list.
  POINT RowPoint(int row) const { return {20, row * height_ + height_ / 2}; }

  const int height_ = SystemRowHeight();
  IndexOwner owner_;
  HWND box_{};
};

TEST_F(VListBox, HoldsOnlyAWindowOfItemsAndAsksForRunsOfThoseMissing) {
  owner_.size = 1'000'000;
  Create(VLBS_NOTIFY, 1'000'000);
  // Creation asks for the visible rows only, not for a whole cache.
  EXPECT_EQ(owner_.Take(), (std::vector<std::string>{"fill 10"}));
  EXPECT_EQ(ClientRect(box_).Height(), kRows * height_);

  // Far away: the whole window moves, every item goes back, and one run is asked for around the
  // rows, centred on their middle.
  EXPECT_TRUE(VLISTBOX_SETTOPINDEX(box_, 500'000));
  std::vector<std::string> expected;
  for (int index = 0; index < 10; ++index) expected.push_back("discard " + std::to_string(index));
  expected.push_back("fetch 499995-500014");
  EXPECT_EQ(owner_.Take(), expected);
  EXPECT_EQ(Text(500'009), "Item 500009");

  // Near: only what is missing around the rows is asked for.
  EXPECT_TRUE(VLISTBOX_SETTOPINDEX(box_, 500'025));
  EXPECT_EQ(owner_.Take("fetch"), (std::vector<std::string>{"fetch 500020-500039"}));
  // The rows 500028 to 500037 all lie in the run just fetched, so nothing is asked.
  EXPECT_TRUE(VLISTBOX_SETTOPINDEX(box_, 500'028));
  EXPECT_EQ(owner_.Take(), std::vector<std::string>{});

  // A hole in the middle of the rows makes two runs, the last one a single item.
  VLISTBOX_SETTOPINDEX(box_, 100);
  owner_.answering = false;
  // Asks for 295 to 314, centred on the rows 300 to 309, and gets nothing.
  VLISTBOX_SETTOPINDEX(box_, 300);
  owner_.Take();
  owner_.answering = true;
  VLISTBOX_ADDSTRING(box_, 303, "x", 0);
  VLISTBOX_ADDSTRING(box_, 305, "x", 0);
  VLISTBOX_ADDSTRING(box_, 306, "x", 0);
  VLISTBOX_ADDSTRING(box_, 307, "x", 0);
  VLISTBOX_ADDSTRING(box_, 308, "x", 0);
  VLISTBOX_ADDSTRING(box_, 309, "x", 0);
  VLISTBOX_ADDSTRING(box_, 310, "x", 0);
  VLISTBOX_ADDSTRING(box_, 311, "x", 0);
  VLISTBOX_ADDSTRING(box_, 312, "x", 0);
  VLISTBOX_ADDSTRING(box_, 313, "x", 0);
  VLISTBOX_ADDSTRING(box_, 314, "x", 0);
  // Setting the same count makes the box look for missing items again. Of 295 to 314 only 303 and
  // 305 to 314 are there, which leaves 295 to 302 and the single 304.
  VLISTBOX_SETNUMITEMS(box_, 1'000'000);
  EXPECT_EQ(owner_.Take("fetch"), (std::vector<std::string>{"fetch 295-302", "fetch 304-304"}));

  // Destroying hands back every cached item, then says goodbye.
  owner_.Take();
  DestroyWindow(box_);
  const std::vector<std::string> last = owner_.Take();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), "code 19");
  // All lines but the farewell must be discards.
  EXPECT_EQ(std::ranges::count_if(last, [](auto& line) { return line.starts_with("discard"); }),
            std::ssize(last) - 1);
}

TEST_F(VListBox, InitialisationChecksTheCacheAndWaitsForTheFirstItem) {
  // Made without `Create`, because this test has to choose the cache sizes and see initialisation
  // fail.
  box_ = host_.Add(kVListBoxClass, kId, {10, 10, 210, 10 + kRows * height_}, WS_VSCROLL);
  const auto init = [&](uint16_t cache, uint16_t fetch) {
    return VLISTBOX_INITIALIZE(box_, 1000, cache, fetch, IndexOwner::Callback,
                               reinterpret_cast<intptr_t>(&owner_));
  };
  EXPECT_FALSE(init(4097, 20));
  EXPECT_TRUE(init(kVListLargestCache, 20));
  // A cache below the rows is raised to them: a far jump keeps all ten rows.
  owner_.answering = false;
  // Ten rows are visible, so a cache of 3 and runs of 2 are too small to fill them.
  EXPECT_TRUE(init(3, 2));
  owner_.Take();
  VLISTBOX_SETTOPINDEX(box_, 20);
  EXPECT_EQ(owner_.Take(), std::vector<std::string>{});  // Nothing supplied yet: nothing asked.
  owner_.answering = true;
  // The first item supplied starts the fetching. The jump then asks for all ten rows in one run,
  // although runs of 2 were given.
  VLISTBOX_ADDSTRING(box_, 0, "first", 0);
  VLISTBOX_SETTOPINDEX(box_, 500);
  EXPECT_EQ(owner_.Take("fetch"), (std::vector<std::string>{"fetch 500-509"}));
  EXPECT_EQ(Text(509), "Item 509");
}

TEST_F(VListBox, SupplyingWidensTheCacheAndLookingUpCopiesTheOwnersText) {
  Create();
  VLISTBOX_SETTOPINDEX(box_, 100);  // The cache now starts at 80.
  owner_.Take();
  // 50 items from 80 reach to 129, so 79 and 140 both lie outside and the cache has to grow at
  // each end to hold them.
  EXPECT_TRUE(VLISTBOX_ADDSTRING(box_, 79, "before", 1));
  EXPECT_TRUE(VLISTBOX_ADDSTRING(box_, 140, "after", 2));
  EXPECT_TRUE(VLISTBOX_ISITEMCACHED(box_, 79));
  EXPECT_TRUE(VLISTBOX_ISITEMCACHED(box_, 140));
  EXPECT_EQ(Text(79), "before");
  EXPECT_EQ(owner_.Take(), std::vector<std::string>{});

  // An item that has its text refuses a second one, while its data can still be replaced.
  EXPECT_FALSE(VLISTBOX_ADDSTRING(box_, 79, "again", 3));
  EXPECT_TRUE(VLISTBOX_ADDITEMDATA(box_, 79, 4));
  EXPECT_EQ(VLISTBOX_GETITEMDATA(box_, 79), 4);
  EXPECT_EQ(Text(79), "before");

  // An item outside the cache is asked for alone; its text was scribbled over after it was given.
  EXPECT_EQ(Text(700), "Item 700");
  EXPECT_EQ(VLISTBOX_GETTEXTLEN(box_, 701), 8u);
  EXPECT_EQ(VLISTBOX_GETITEMDATA(box_, 702), 7020);
  EXPECT_EQ(owner_.Take(),
            (std::vector<std::string>{"fetch 700-700", "fetch 701-701", "fetch 702-702"}));
  // An item looked up outside the cache is copied for the caller and not kept, so asking again
  // would fetch it again.
  EXPECT_FALSE(VLISTBOX_ISITEMCACHED(box_, 700));
  owner_.answering = false;
  EXPECT_EQ(Text(703), "untouched");
  // An item the owner does not supply has data 0, but an index past the end gives -1.
  EXPECT_EQ(VLISTBOX_GETITEMDATA(box_, 703), 0);
  EXPECT_EQ(VLISTBOX_GETITEMDATA(box_, 1001), -1);

  // Owner-drawn without strings takes data only.
  Create(VLBS_OWNERDRAW | VLBS_NOSTRINGS);
  EXPECT_FALSE(VLISTBOX_ADDSTRING(box_, 5, "text", 0));
}

TEST_F(VListBox, ScrollsLongListsOnAScaledBarAndShortOnesNotAtAll) {
  Create(VLBS_NOTIFY, 100'000);
  EXPECT_EQ(Range(), (std::pair{0, 32000}));
  Scroll(SB_THUMBPOSITION, 16000);
  // The bar ends at 32000 and the last top is 100000 - 10 = 99990, so half the bar is half of
  // that, 49995.
  EXPECT_EQ(Top(), 49'995u);
  // Far down a long list the position is still in proportion.
  Create(VLBS_NOTIFY, 3'000'000);
  VLISTBOX_SETTOPINDEX(box_, 2'000'000);
  // 2000000 * 32000 / 2999990 is 21333 and a fraction. The product is about 64 thousand million
  // and needs more than 32 bits.
  EXPECT_EQ(GetScrollPos(box_, SB_VERT), 21333);
  Scroll(SB_BOTTOM);
  EXPECT_EQ(Top(), 2'999'990u);
  Scroll(SB_PAGEUP);
  // A page is nine rows, so one row stays in view as a link: 2999990 - 9.
  EXPECT_EQ(Top(), 2'999'981u);
  Scroll(SB_LINEDOWN);
  Scroll(SB_TOP);
  EXPECT_EQ(Top(), 0u);

  Create(VLBS_NOTIFY, 3);
  EXPECT_EQ(Range(), (std::pair{0, 0}));
  Scroll(SB_BOTTOM);
  EXPECT_EQ(Top(), 0u);
  const Rows rows = ToRows(ClientPixels(box_));
  // The third row has lettering and the row below it is empty.
  EXPECT_NE(rows[height_ * 2 + height_ / 2].find('#'), std::string::npos);
  EXPECT_EQ(rows[height_ * 3 + height_ / 2].find('#'), std::string::npos);

  // The short list grows: it gets its cache back and fills every row.
  owner_.size = 500;
  VLISTBOX_SETNUMITEMS(box_, 500);
  VLISTBOX_SETTOPINDEX(box_, 200);
  for (uint32_t index = 200; index < 210; ++index) EXPECT_TRUE(VLISTBOX_ISITEMCACHED(box_, index));
  // A list this short needs no scaling: the bar ends at the last possible top, 500 - 10.
  EXPECT_EQ(Range(), (std::pair{0, 490}));
}

TEST_F(VListBox, AnOpenCountFollowsTheItemsSupplied) {
  owner_.size = 58;
  Create(VLBS_NOTIFY, -1);
  EXPECT_EQ(VLISTBOX_GETNUMITEMS(box_), 0xFFFFFFFF);
  EXPECT_EQ(Range(), (std::pair{0, 0}));
  EXPECT_TRUE(VLISTBOX_ADDSTRING(box_, 57, "last", 0));
  // The item of highest index supplied sets the range: 57 makes 58 items, less the ten rows in
  // view.
  EXPECT_EQ(Range(), (std::pair{0, 48}));
  SetFocus(box_);
  Press(VK_END);
  Settle();
  EXPECT_EQ(VLISTBOX_GETCARETINDEX(box_), 57u);
  EXPECT_EQ(Top(), 48u);
  // Scroll bottom does nothing while the end is not known.
  Scroll(SB_TOP);
  Scroll(SB_BOTTOM);
  EXPECT_EQ(Top(), 0u);
}

TEST_F(VListBox, SelectsBySingleAndMultipleRules) {
  Create();
  // Selecting single items by flag is for boxes with multiple selection; this one refuses it.
  EXPECT_FALSE(VLISTBOX_SETSEL(box_, 1, 3));
  EXPECT_TRUE(VLISTBOX_SETCURSEL(box_, 40));
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 40u);
  // Item 40 was out of view, and selecting it scrolls until it is the first row.
  EXPECT_EQ(Top(), 40u);
  EXPECT_EQ(VLISTBOX_GETCARETINDEX(box_), 40u);
  EXPECT_EQ(host_.Take(), (Notifications{{kId, VLBN_SELCHANGE}}));
  char text[32] = {};
  GetWindowText(box_, text, sizeof text);
  // The box's window text is the text of the selected item.
  EXPECT_STREQ(text, "Item 40");
  EXPECT_TRUE(VLISTBOX_GETSEL(box_, 40));

  // The window text finds its item, but the same text in other letters asks nothing.
  owner_.find_result = 44;
  SetWindowText(box_, "ITEM 40");
  EXPECT_EQ(owner_.Take("find"), std::vector<std::string>{});
  SetWindowText(box_, "Item 44");
  EXPECT_EQ(owner_.Take("find"), (std::vector<std::string>{"find Item 44"}));
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 44u);

  Create(VLBS_MULTIPLESEL);
  EXPECT_FALSE(VLISTBOX_SETCURSEL(box_, 1));
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 0xFFFFFFFF);
  // Flag 1 selects, 0 deselects and 2 flips: 9 is selected when it is flipped and goes, 7 is not
  // and comes. The result is in rising order whatever the order of the calls.
  const std::tuple<uint16_t, uint32_t, std::vector<uint32_t>> steps[] = {
      {1, 5, {5}}, {1, 2, {2, 5}}, {1, 9, {2, 5, 9}}, {0, 5, {2, 9}},
      {2, 9, {2}}, {2, 7, {2, 7}}, {0, 2, {7}},       {0, 7, {}}};
  for (const auto& [flag, index, expected] : steps) {
    EXPECT_TRUE(VLISTBOX_SETSEL(box_, flag, index));
    EXPECT_EQ(Selection(), expected) << flag << " " << index;
  }
  const uint32_t given[] = {3, 8, 20};
  EXPECT_TRUE(VLISTBOX_SETSELITEMS(box_, 3, given));
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{3, 8, 20}));
  EXPECT_TRUE(VLISTBOX_GETSEL(box_, 8));
  EXPECT_FALSE(VLISTBOX_GETSEL(box_, 9));
}

TEST_F(VListBox, KeysMoveTheCaretAndTellOwnerAndParent) {
  Create();
  SetFocus(box_);
  host_.Take();
  owner_.Take();
  Press(VK_DOWN);  // Nothing selected: the caret's item becomes the selection.
  EXPECT_EQ(host_.Take(), (Notifications{{kId, VLBN_SELCHANGE}}));
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 0u);
  owner_.Take();
  // A page moves the caret nine rows, from 1 to 10 and on to 19. Going back, 18 leads to 9 and
  // then 0.
  const std::pair<uint16_t, uint32_t> keys[] = {{VK_DOWN, 1},  {VK_NEXT, 10}, {VK_NEXT, 19},
                                                {VK_UP, 18},   {VK_PRIOR, 9}, {VK_PRIOR, 0},
                                                {VK_END, 999}, {VK_HOME, 0}};
  for (const auto& [key, caret] : keys) {
    Press(key);
    Settle();
    EXPECT_EQ(VLISTBOX_GETCARETINDEX(box_), caret) << key;
    EXPECT_EQ(VLISTBOX_GETCURSEL(box_), caret) << key;
    // Whatever the key, the caret has to end up in one of the ten visible rows.
    EXPECT_LE(Top(), caret);
    EXPECT_GT(Top() + kRows, caret);
  }
  // The owner hears of each of these keys exactly once.
  EXPECT_EQ(owner_.Take("code 8").size(), std::size(keys));

  for (const uint16_t key : {VK_LEFT, VK_RIGHT, VK_TAB, uint16_t('A')}) Press(key);
  Settle();
  EXPECT_EQ(owner_.Take("code 9").size(), 4u);
  EXPECT_EQ(VLISTBOX_GETCARETINDEX(box_), 0u);

  // Extended: Shift extends from the anchor, and going back gives up what was passed.
  Create(VLBS_NOTIFY | VLBS_EXTENDEDSEL);
  SetFocus(box_);
  // The first key selects item 0 and the second moves to 1, which becomes the anchor of the Shift
  // keys that follow.
  Press(VK_DOWN);
  Press(VK_DOWN);
  for (int i = 0; i < 3; ++i) Press(VK_DOWN, VK_SHIFT);
  Settle();
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 2, 3, 4}));
  Press(VK_UP, VK_SHIFT);
  Settle();
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 2, 3}));
  Press(VK_HOME, VK_SHIFT);
  Settle();
  // The anchor stays at 1 while the caret passes it, so the range turns round and runs from 0 to
  // 1.
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{0, 1}));
  Press(VK_DOWN);
  Settle();
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1}));

  // A range that no memory block holds is refused, and the owner hears of it.
  constexpr uint32_t kHuge = 0xFFFFFFF0;
  Create(VLBS_NOTIFY | VLBS_EXTENDEDSEL, kHuge);
  SetFocus(box_);
  Press(VK_DOWN);
  Press(VK_DOWN);
  owner_.Take();
  Press(VK_END, VK_SHIFT);
  Settle();
  EXPECT_EQ(owner_.Take("code 9").size(), 2u);  // Shift, a key of no use here, is the other.
  EXPECT_EQ(TakeError(), RV_OutOfGlobalMemory);
  // The range is given up, but the caret has still gone to the end and its item is selected beside
  // the anchor's.
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, kHuge - 1}));

  // Toggling: keys only move the caret, Space flips its item.
  Create(VLBS_MULTIPLESEL);
  SetFocus(box_);
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_SPACE);
  Settle();
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{2}));
}

TEST_F(VListBox, TheMouseSelectsDragsAndReports) {
  Create();
  owner_.Take();
  host_.Take();
  Click(box_, RowPoint(3));
  // One click reports the focus first and then the selection, with a code of its own for the
  // mouse.
  EXPECT_EQ(host_.Take(), (Notifications{{kId, VLBN_SETFOCUS}, {kId, VLBN_MOUSESELECT}}));
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 3u);
  EXPECT_EQ(owner_.Take("code 8").size(), 1u);
  Drag(box_, RowPoint(3), RowPoint(6));
  Settle();
  // In a single selection the selected item follows the pointer during a drag.
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 6u);
  DoubleClick(box_, RowPoint(2));
  Settle();
  EXPECT_EQ(owner_.Take("code 10").size(), 1u);

  // Toggling: a drag only moves the caret, and nothing fails.
  Create(VLBS_NOTIFY | VLBS_MULTIPLESEL);
  Drag(box_, RowPoint(1), RowPoint(5));
  Settle();
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(VLISTBOX_GETCARETINDEX(box_), 5u);
  EXPECT_EQ(owner_.Take("code 9").size(), 0u);

  // Extended: Ctrl flips one item and says nothing; a drag extends.
  Create(VLBS_NOTIFY | VLBS_EXTENDEDSEL);
  Click(box_, RowPoint(1));
  host_.Take();
  owner_.Take();
  Click(box_, RowPoint(4), VK_CONTROL);
  EXPECT_EQ(host_.Take(), Notifications{});
  EXPECT_EQ(owner_.Take("code 8").size(), 0u);
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 4}));
  Click(box_, RowPoint(6), VK_SHIFT);
  Settle();
  // The Ctrl click has moved the anchor to 4, so Shift extends from there and item 1 loses its
  // selection.
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{4, 5, 6}));
  Drag(box_, RowPoint(2), RowPoint(5));
  Settle();
  EXPECT_EQ(Selection(), (std::vector<uint32_t>{2, 3, 4, 5}));

  // Below the last item of a short list nothing is taken, not even the mouse.
  Create(VLBS_NOTIFY, 3);
  host_.Take();
  Click(box_, RowPoint(5));
  // Not even a change of focus is reported.
  EXPECT_EQ(host_.Take(), Notifications{});
  EXPECT_EQ(VLISTBOX_GETCURSEL(box_), 0xFFFFFFFF);
}

TEST_F(VListBox, AnOwnerDrawnBoxAsksForTheHeightAndDrawsEachSuppliedRow) {
  owner_.measured = 12;
  box_ = host_.Add(kVListBoxClass, kId, {10, 10, 210, 130}, WS_VSCROLL | VLBS_OWNERDRAW);
  VLISTBOX_INITIALIZE(box_, 3, 50, 20, IndexOwner::Callback, reinterpret_cast<intptr_t>(&owner_));
  owner_.Take();
  // Sent by hand with a height of 125, which holds ten rows of 12 and five pixels more.
  SendMessage(box_, WM_SIZE, 0, MAKELONG(200, 125));
  EXPECT_EQ(owner_.Take("measure"),
            (std::vector<std::string>{"measure " + std::to_string(height_)}));
  EXPECT_EQ(ClientRect(box_).Height(), 120);  // Whole rows of the owner's height.
  VLISTBOX_SETCURSEL(box_, 1);
  SetFocus(box_);
  Settle();
  owner_.Take();
  VLISTBOX_SETCARETINDEX(box_, 2);
  // Moving the caret redraws only the row it leaves and the row it enters, at 1 * 12 and 2 * 12.
  EXPECT_EQ(owner_.Take("draw"),
            (std::vector<std::string>{"draw 1 1 12 Item 1", "draw 2 16 24 Item 2"}));
}

TEST_F(VListBox, DrawsItsItemsAndWithoutAnOwnerNothing) {
  // This box is never initialised, so it has no callback to ask and must neither report nor draw.
  const HWND bare =
      host_.Add(kVListBoxClass, 8, {250, 10, 350, 10 + kRows * height_}, WS_VSCROLL | VLBS_NOTIFY);
  SetFocus(bare);
  EXPECT_EQ(host_.Take(), Notifications{});
  EXPECT_EQ(CountPixels(ClientPixels(bare), kBlack), 0);

  Create();
  VLISTBOX_SETCURSEL(box_, 2);
  // Selecting has scrolled the list, so it is put back to have item 2 in the third row.
  VLISTBOX_SETTOPINDEX(box_, 0);
  const Surface pixels = ClientPixels(box_);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const RECT selected = BoundsOf(pixels, highlight);
  EXPECT_EQ(selected.top, 2 * height_);
  EXPECT_EQ(selected.bottom, 3 * height_);
  EXPECT_GT(CountPixels(pixels, kBlack), 0);
  SaveScreenshot(CaptureWindow(host_.window()), "virtual-list");

  // What scrolling moves on screen is what a full repaint draws.
  for (const uint16_t request : {SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_PAGEUP}) {
    Scroll(request);
    const Rows scrolled = ToRows(ClientPixels(box_));
    // Setting a font with redraw asked for repaints every row, which shows any row that scrolling
    // has left out of date.
    SendMessage(box_, WM_SETFONT, 0, 1);
    const Rows repainted = ToRows(ClientPixels(box_));
    EXPECT_EQ(repainted, scrolled) << request;
  }
}

TEST_F(VListBox, RandomCallsAndInputLeaveItSound) {
  // A fixed seed gives the same numbers in each run, so a failure can be repeated.
  std::mt19937 random(11);
  const auto below = [&](int64_t bound) { return int64_t(random() % bound); };
  const uint32_t styles[] = {0,
                             VLBS_NOTIFY,
                             VLBS_EXTENDEDSEL,
                             VLBS_MULTIPLESEL,
                             VLBS_OWNERDRAW,
                             VLBS_WANTKEYS,
                             VLBS_NOTHUMBTRACK};
  for (int step = 0; step < 1500; ++step) {
    // A new box every 150 steps, ten in all, each with two styles mixed and counts that include an
    // open one, none and five million.
    if (step % 150 == 0) {
      const int64_t counts[] = {-1, 0, 1, 3, 50, 1000, 5'000'000};
      Create(styles[below(7)] | styles[below(7)], counts[below(7)], uint16_t(below(60)),
             uint16_t(below(40)));
    }
    // One step in five finds the owner silent, so the box also has to live with holes in its
    // cache.
    owner_.answering = below(5) != 0;
    // Half the indexes are below 60, where they often hit items, and half come from the whole
    // 32-bit range, mostly beyond any list.
    const uint32_t index = uint32_t(below(2) ? below(60) : random());
    switch (below(10)) {
      case 0:
        VLISTBOX_SETTOPINDEX(box_, index);
        break;
      case 1:
        VLISTBOX_SETNUMITEMS(box_, below(4) ? uint32_t(below(2000)) : 0xFFFFFFFF);
        break;
      case 2:
        VLISTBOX_SETCURSEL(box_, index);
        VLISTBOX_SETSEL(box_, uint16_t(below(3)), index);
        break;
      case 3:
        VLISTBOX_ADDSTRING(box_, index, "random", 0);
        VLISTBOX_ADDITEMDATA(box_, index + 1, 1);
        break;
      case 4:
        Text(index);
        VLISTBOX_GETITEMDATA(box_, index);
        break;
      case 5:
      case 6:
      case 7:
        RandomListInput(box_, random);
        break;
      default:
        SendMessage(box_, WM_TIMER, 29);
        SendMessage(box_, WM_SETFONT, 0, 1);
    }
    if (below(20) == 0) Settle();
  }
  Settle();
  EXPECT_LE(Selection().size(), VLISTBOX_GETSELCOUNT(box_));
}

}  // namespace
}  // namespace brevon::testing
