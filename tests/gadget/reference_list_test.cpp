// QwDVListBox: a list that the owner can only walk, item by item, from a key that it knows.

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "controls/virtual_list.h"
#include "foundation/error.h"
#include "platform/draw/object.h"
#include "platform/scroll_bar.h"
#include "tests/gadget/list_test.h"
#include "tests/support/gadget_test.h"
#include "tests/support/reference.h"

namespace brevon::testing {
namespace {

using namespace user;

std::string Record(int64_t key) { return "Record " + std::to_string(key); }

/// Keys 0 to size - 1. It knows no position of its own: it pairs one of the box's positions with
/// one of its keys, and walks from there. When a walk runs off an end, it tells the box where that
/// end is.
class WalkingOwner : public CallLog {
 public:
  // The box hands back the data value given to DVLISTBOX_INITIALIZE, here the owner's address. The
  // result is 0 for every code: answers travel through the block or through DVLISTBOX calls made
  // on the window meanwhile.
  static int32_t Callback(HWND window, uint16_t code, void* block, intptr_t data) {
    reinterpret_cast<WalkingOwner*>(data)->Answer(window, code, block);
    return 0;
  }

  void Answer(HWND window, uint16_t code, void* block) {
    // A call that the hook answers is not logged here, so hooks that want a trace add their own
    // line to the log.
    if (hook && hook(window, code, block)) return;
    switch (code) {
      case VLBCB_FILL:
        log.push_back("fill");
        // A fill restarts the numbering: key 0 is paired with position 0, whatever the anchor was
        // before.
        Supply(window, 0, 0, static_cast<VLBFILLBLOCK*>(block)->rows);
        break;
      case VLBCB_FETCH: {
        const auto* fetch = static_cast<DVLBFETCHBLOCK*>(block);
        const std::string where = fetch->position == DVLB_FROMTOP ? "top"
                                  : fetch->position == DVLB_FROMBOTTOM
                                      ? "bottom"
                                      : std::to_string(fetch->position);
        log.push_back("fetch " + where + " " + std::to_string(fetch->count));
        Fetch(window, fetch->position, fetch->count);
        break;
      }
      case VLBCB_DISCARD:
        log.push_back("discard " +
                      std::to_string(int32_t(static_cast<VLBDISCARDBLOCK*>(block)->index)));
        break;
      case DVLBCB_LOCATE:
        Locate(*static_cast<DVLBLOCATEBLOCK*>(block));
        break;
      case DVLBCB_SELECTRUN:
        SelectRun(window, *static_cast<DVLBSELECTRUNBLOCK*>(block));
        break;
      case DVLBCB_FINDPREFIX:
        FindPrefix(*static_cast<DVLBFINDPREFIXBLOCK*>(block));
        break;
      default:
        // Codes without a case of their own show up by number, which is how the tests below see
        // codes 8 and 9.
        log.push_back("code " + std::to_string(code));
    }
  }

  // Turns a reference into a position by its distance from the anchor. For a key outside the list
  // the block stays as it came, which tells the box that there is no such item.
  void Locate(DVLBLOCATEBLOCK& locate) {
    const int64_t key = KeyOf(locate.reference);
    log.push_back("locate " + std::to_string(key));
    if (key < 0 || key >= size) return;
    if (std::abs(key - anchor_key) > kWalk) {
      // Too far to walk: the box is to start again around the item.
      anchor_key = key;
      locate.reload = 1;
    }
    // After a restart both keys are equal, so the item gets the anchor's position. With position 0
    // paired with key 0, key 23 is found at 23, while key 500 becomes the new anchor and is found
    // at 0.
    locate.position = int32_t(anchor_position + key - anchor_key);
  }

  // Selects records that the box does not hold, one reference at a time and in the mode that the
  // box asked for. A run that goes beyond the last record ends there.
  void SelectRun(HWND window, const DVLBSELECTRUNBLOCK& run) {
    log.push_back("run " + std::to_string(run.position) + " " + std::to_string(run.count));
    const int64_t first = run.position == DVLB_FROMTOP ? 0 : KeyAt(run.position);
    for (int64_t key = first; key < first + run.count && key < size; ++key) {
      const Reference reference = ReferenceOf(key);
      DVLISTBOX_SETSELREF(window, run.mode, reference.data());
    }
  }

  /// The first record whose text ends in the typed text.
  void FindPrefix(DVLBFINDPREFIXBLOCK& find) {
    log.push_back(std::string("find ") + find.text);
    const std::string text = find.text;
    // Typed text "23" finds key 23, the first whose record ends in it. Empty text finds nothing,
    // and without a match the block's position is left alone.
    for (int64_t key = 0; key < size && !text.empty(); ++key) {
      if (!Record(key).ends_with(text)) continue;
      find.position = int32_t(anchor_position + key - anchor_key);
      // The caller may ask for the position alone, so the reference is copied only where there is
      // room for it.
      if (find.reference) std::memcpy(find.reference, ReferenceOf(key).data(), sizeof(Reference));
      return;
    }
  }

  // Position and key differ by the same amount along the whole list: with key 300 at position 0,
  // position 5 is key 305. The result is not checked and may lie before the first record or after
  // the last, which Fetch sorts out.
  int64_t KeyAt(int64_t position) const { return anchor_key + position - anchor_position; }

  // Answers with up to count records from the position. The named ends need no anchor and set a
  // new one; other positions are counted from the present anchor.
  void Fetch(HWND window, int32_t position, int64_t count) {
    if (position == DVLB_FROMTOP) return Supply(window, 0, 0, count);
    if (position == DVLB_FROMBOTTOM) {
      // The last record goes to the last position that the box counts, or to 0 if it counts none,
      // and the rest go before it. With 676 items and a count of 15, keys 661 to 675 get positions
      // 661 to 675.
      const int64_t last = std::max(DVLISTBOX_GETNUMITEMS(window) - 1, 0);
      return Supply(window, last - count + 1, size - count, count);
    }
    // With key 500 at position 0, position -600 would be key -100. Key 0 then lies at -600 + 100 =
    // -500, and that is the position reported as the top.
    int64_t first_key = KeyAt(position);
    if (first_key < 0) {
      // The walk back ended at the first record: its position becomes 0.
      DVLISTBOX_SETABSOLUTETOP(window, int32_t(position - first_key));
      // The places before the first record have nothing to show, so the count shrinks by their
      // number. It may fall to zero or below, and then Supply adds nothing.
      count += first_key;
      first_key = 0;
    }
    const int64_t shown = std::min(count, size - first_key);
    Supply(window, first_key + (anchor_position - anchor_key), first_key, shown);
    // Fewer records than asked for means that the walk ran off the end. Supply has moved both
    // halves of the anchor by the same amount, so the sum still gives the last record's position:
    // from key 990 at 990 it is 990 + 999 - 990 = 999.
    if (shown < count)
      DVLISTBOX_SETABSOLUTEBOTTOM(window, int32_t(anchor_position + size - 1 - anchor_key));
  }

  // Moves the anchor even when nothing is added, so later walks start from here. Each item carries
  // its key as item data, which lets a test tell records apart without reading their text.
  void Supply(HWND window, int64_t position, int64_t key, int64_t count) {
    anchor_position = position;
    anchor_key = key;
    for (int64_t i = 0; answering && i < count && key + i < size; ++i) {
      const Reference reference = ReferenceOf(key + i);
      DVLISTBOX_ADDSTRING(window, int32_t(position + i), reference.data(), Record(key + i).c_str(),
                          key + i);
    }
  }

  // The farthest that Locate walks from the anchor, in records and in either direction.
  static constexpr int64_t kWalk = 100;
  int64_t size = 1000;
  // This position and the key below name the same record. Only their difference matters to KeyAt,
  // so a change to one of them alone renumbers the list.
  int64_t anchor_position = 0;
  int64_t anchor_key = 0;
  // When false, the owner still logs calls and moves its anchor but adds no items, which leaves
  // the box with holes.
  bool answering = true;
  /// Sees each call first; true when it answered.
  std::function<bool(HWND, uint16_t, void*)> hook;
};

class DVListBox : public GadgetTest {
 protected:
  static constexpr int kRows = 10;

  // The box holds the address of owner_, so it must go before the members do.
  ~DVListBox() override { DestroyWindow(box_); }

  // Replaces the box by one that shows exactly kRows rows. A count of -1 reaches the box as
  // 0xFFFFFFFF, an open list whose length is not known. The owner's log, hook and size carry over
  // from an earlier box.
  void Create(uint32_t style = VLBS_NOTIFY, int32_t count = -1, uint16_t cache = 50,
              uint16_t fetch = 20) {
    DestroyWindow(box_);
    box_ = host_.Add(kDVListBoxClass, 7, {10, 10, 210, 10 + kRows * Height()},
                     WS_VSCROLL | VLBS_OFFSCREEN | style);
    // A failed assertion leaves Create but not the test that called it.
    ASSERT_TRUE(DVLISTBOX_INITIALIZE(box_, uint32_t(count), cache, fetch, 8, WalkingOwner::Callback,
                                     reinterpret_cast<intptr_t>(&owner_)));
    Settle();
  }

  static int Height() { return SystemRowHeight(); }

  std::string Text(int32_t position) const {
    // If the box has no text to give, the caller sees this word instead of stray bytes.
    char text[64] = "untouched";
    DVLISTBOX_GETTEXT(box_, position, text);
    return text;
  }
  int32_t Top() const { return DVLISTBOX_GETTOPINDEX(box_); }
  // The qualified name is needed: inside the class, plain Scroll would mean this method.
  void Scroll(uint16_t request, uint16_t thumb = 0) const { testing::Scroll(box_, request, thumb); }
  // The count is taken first because the box writes as many references as are selected into the
  // buffer.
  std::vector<int64_t> Selected() const {
    std::vector<Reference> references(DVLISTBOX_GETSELCOUNT(box_));
    DVLISTBOX_GETSELITEMS(box_, references.data());
    std::vector<int64_t> keys;
    for (const Reference& reference : references) keys.push_back(KeyOf(reference.data()));
    return keys;
  }
  // Gives -1, which is no record's key, when there is no caret.
  int64_t CaretKey() const {
    Reference reference{};
    return DVLISTBOX_GETCARETREF(box_, reference.data()) ? KeyOf(reference.data()) : -1;
  }
  // The middle of a row as counted from the top of the window, so the item that it hits depends on
  // Top().
  POINT RowPoint(int row) const { return {20, row * Height() + Height() / 2}; }

  WalkingOwner owner_;
  HWND box_{};
};

TEST_F(DVListBox, AsksForTheTopAndTheBottomByTheirNames) {
  Create();
  EXPECT_EQ(owner_.Take(), (std::vector<std::string>{"fill"}));
  // An open list counts what it has come to know so far, here the ten rows of the fill.
  EXPECT_EQ(DVLISTBOX_GETNUMITEMS(box_), 10);
  // Reloading while the owner is silent empties the cache without filling it again.
  owner_.answering = false;
  DVLISTBOX_SETTOPINDEX(box_, 0, 1);
  EXPECT_EQ(owner_.Take("fetch"), (std::vector<std::string>{"fetch 0 21"}));
  owner_.answering = true;
  Scroll(SB_TOP);  // The top was lost with the cache: the box jumps there.
  EXPECT_EQ(owner_.Take("fetch"), (std::vector<std::string>{"fetch top 21"}));
  EXPECT_EQ(Text(0), "Record 0");

  // The bottom is not known yet: the box drops what it has and asks for the last items.
  Scroll(SB_BOTTOM);
  const std::vector<std::string> log = owner_.Take();
  // One discard for each of the 21 items that the fetch from the top had brought.
  EXPECT_EQ(std::ranges::count_if(log, [](auto& line) { return line.starts_with("discard"); }), 21);
  EXPECT_EQ(log.back(), "fetch bottom 15");  // What the last page lacks, and the fetch around it.
  EXPECT_EQ(Text(Top()), "Record 990");
  EXPECT_EQ(Text(Top() + 9), "Record 999");

  // Supplying a position again replaces its item.
  const Reference other = ReferenceOf(5000);
  EXPECT_TRUE(DVLISTBOX_ADDSTRING(box_, Top(), other.data(), "Other", 0));
  // The owner hears that the old item goes, at the same position, so it could release what it
  // keeps for it.
  EXPECT_EQ(owner_.Take(), (std::vector<std::string>{"discard " + std::to_string(Top())}));
  EXPECT_EQ(Text(Top()), "Other");
  int32_t found = 0;
  EXPECT_TRUE(DVLISTBOX_FINDITEMINCACHE(box_, other.data(), &found));
  EXPECT_EQ(found, Top());
}

TEST_F(DVListBox, RenumbersWhenTheOwnerFindsTheTopWhileWalkingBack) {
  Create(VLBS_NOTIFY);
  // Far away: the owner cannot walk there, so the box reloads around the item, at position 0.
  const Reference far = ReferenceOf(500);
  // Key 500 is 500 records from this anchor, more than kWalk, so Locate asks for a reload and
  // answers position 0.
  owner_.anchor_position = 0;
  owner_.anchor_key = 0;
  EXPECT_TRUE(DVLISTBOX_SETCURSELREF(box_, far.data()));
  EXPECT_EQ(owner_.Take("locate"), (std::vector<std::string>{"locate 500"}));
  EXPECT_EQ(DVLISTBOX_GETCURSEL(box_), 0);
  EXPECT_EQ(Text(0), "Record 500");
  EXPECT_TRUE(DVLISTBOX_GETSEL(box_, 0));

  // Walking back past the first record: the owner names its position, and the box shifts all.
  Scroll(SB_LINEUP);
  // Positions may be negative as long as the top is not known.
  EXPECT_EQ(Top(), -1);
  EXPECT_EQ(Text(-1), "Record 499");
  EXPECT_TRUE(DVLISTBOX_SETTOPINDEX(box_, -600, 0));
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Text(0), "Record 0");
  // Record 0 was at -500 and is now at 0, so everything moved by 500. The selected record kept its
  // reference and went from position 0 to 500.
  EXPECT_EQ(DVLISTBOX_GETCURSEL(box_), 500);
  Reference current{};
  EXPECT_TRUE(DVLISTBOX_GETCURSELREF(box_, current.data()));
  EXPECT_EQ(KeyOf(current.data()), 500);
  owner_.Take();
  Scroll(SB_LINEUP);  // The top is known now.
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(owner_.Take("fetch"), std::vector<std::string>{});
}

TEST_F(DVListBox, ALookUpFollowsARebasingAndGivesUpOnAnEndlessOne) {
  Create();
  owner_.hook = [&](HWND window, uint16_t code, void* block) {
    if (code != VLBCB_FETCH || static_cast<DVLBFETCHBLOCK*>(block)->position != 100) return false;
    owner_.log.push_back("fetch 100");
    // Old position 40 becomes 0, so the item asked for as 100 is now at 60. The look-up has to
    // follow that shift to find the item supplied below, and it does so without a second request.
    DVLISTBOX_SETABSOLUTETOP(window, 40);
    for (int32_t position = 60; position < 62; ++position) {
      const Reference reference = ReferenceOf(position);
      DVLISTBOX_ADDSTRING(window, position, reference.data(), Record(position).c_str(), position);
    }
    return true;
  };
  EXPECT_EQ(DVLISTBOX_GETITEMDATA(box_, 100), 60);
  EXPECT_EQ(owner_.Take("fetch"), (std::vector<std::string>{"fetch 100"}));

  // An owner that renumbers at every request.
  Create();
  int requests = 0;
  owner_.hook = [&](HWND window, uint16_t code, void*) {
    if (code != VLBCB_FETCH) return false;
    ++requests;
    // Each request moves the wanted item one position further and brings nothing. The look-up
    // stops after six requests and reports a failure rather than going on.
    DVLISTBOX_SETABSOLUTETOP(window, -1);
    return true;
  };
  // Makes sure that the error read below comes from this look-up.
  OSERRORCLEARERROR();
  EXPECT_EQ(DVLISTBOX_GETITEMDATA(box_, 500), -1);
  EXPECT_EQ(requests, 6);
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Failure);
  EXPECT_STREQ(OSERRORGETERRORINFO()->text, "");  // A failure keeps no text.

  // In a window message the failure reaches the owner as code 9.
  owner_.hook = nullptr;
  // The rows from 300 on stay uncached, so the click has to fetch the item under it and meets the
  // renumbering hook.
  owner_.answering = false;
  DVLISTBOX_SETTOPINDEX(box_, 300, 1);
  owner_.Take();
  owner_.hook = [&](HWND window, uint16_t code, void*) {
    if (code != VLBCB_FETCH) return false;
    DVLISTBOX_SETABSOLUTETOP(window, -1);
    return true;
  };
  Click(box_, RowPoint(2));
  Settle();
  EXPECT_EQ(owner_.Take("code 9"), (std::vector<std::string>{"code 9"}));
}

TEST_F(DVListBox, RunningPastAnEndWhileScrollingTowardsItJumpsThere) {
  Create();
  owner_.Take();
  bool past = true;
  owner_.hook = [&](HWND window, uint16_t code, void* block) {
    const int32_t position =
        code == VLBCB_FETCH ? static_cast<DVLBFETCHBLOCK*>(block)->position : 0;
    // The exchange comes last, so the flag is used up by the first fetch at a plain position and
    // not by another call. Requests for the named ends go to the owner, or the jump could not be
    // answered.
    if (code != VLBCB_FETCH || position == DVLB_FROMTOP || position == DVLB_FROMBOTTOM ||
        !std::exchange(past, false))
      return false;
    owner_.log.push_back("past the bottom");
    return DVLISTBOX_SETPASTBOTTOM(window, 0) != 0;
  };
  DVLISTBOX_SETTOPINDEX(box_, 30, 0);
  std::vector<std::string> log = owner_.Take();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front(), "past the bottom");
  EXPECT_TRUE(log.back().starts_with("fetch bottom")) << log.back();
  EXPECT_EQ(Text(Top() + kRows - 1), "Record 999");

  // Moving up, a report of the bottom is no reason to go there.
  past = true;
  const int32_t bottom = Top();
  DVLISTBOX_SETTOPINDEX(box_, bottom - 100, 0);
  log = owner_.Take();
  EXPECT_EQ(std::ranges::count(log, "past the bottom"), 1);
  EXPECT_EQ(std::ranges::count_if(log, [](auto& line) { return line.starts_with("fetch bottom"); }),
            0);
  EXPECT_EQ(Top(), bottom - 100);
}

TEST_F(DVListBox, KeepsTheTopOfAShortListAtZeroAndItsNumbersAtTheBottom) {
  owner_.size = 3;
  Create(VLBS_NOTIFY, 3);
  // The last of three items is at 2. Ten rows hold them with room to spare, so there is nothing to
  // scroll and the top stays at 0.
  DVLISTBOX_SETABSOLUTEBOTTOM(box_, 2);
  Scroll(SB_BOTTOM);
  EXPECT_EQ(Top(), 0);
  EXPECT_TRUE(DVLISTBOX_SETTOPINDEX(box_, 5, 0));
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Text(2), "Record 2");
  // Reloading and jumping start from nothing reached, and still end at the top.
  for (const int32_t position : {0, int32_t(DVLB_FROMTOP), int32_t(DVLB_FROMBOTTOM)}) {
    EXPECT_TRUE(DVLISTBOX_SETTOPINDEX(box_, position, 1));
    EXPECT_EQ(Top(), 0) << position;
    EXPECT_EQ(Text(0), "Record 0") << position;
  }

  // An open list whose owner says where it ends, beyond what it has shown: nothing moves.
  owner_.size = 1000;
  Create(VLBS_NOTIFY, -1);
  DVLISTBOX_SETABSOLUTEBOTTOM(box_, 20);
  // The count follows from what the owner said, 20 + 1, not from the 1000 records that it has.
  EXPECT_EQ(DVLISTBOX_GETNUMITEMS(box_), 21);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Text(5), "Record 5");
  EXPECT_EQ(DVLISTBOX_GETCARETINDEX(box_), 0);
}

TEST_F(DVListBox, TheAlphabeticThumbAsksForEarlierPrefixesUntilOneIsFound) {
  owner_.size = 676;
  Create(VLBS_NOTIFY | VLBS_ALPHATHUMB, 676);
  owner_.hook = [&](HWND, uint16_t code, void* block) {
    if (code != DVLBCB_FINDPREFIX) return false;
    auto* find = static_cast<DVLBFINDPREFIXBLOCK*>(block);
    owner_.log.push_back(std::string("find ") + find->text);
    // Other prefixes leave the position as it came, which counts as not found, so the box goes
    // back through the alphabet from "ba" to "az" and "ay".
    if (std::string(find->text) == "ay") find->position = 300;
    return true;
  };
  Scroll(SB_THUMBPOSITION, 24);
  EXPECT_EQ(owner_.Take("find"), (std::vector<std::string>{"find ba", "find az", "find ay"}));
  EXPECT_EQ(Top(), 300);
}

TEST_F(DVListBox, DrawsNothingWhileRedrawIsOff) {
  Create();
  const Rows before = ToRows(ClientPixels(box_));
  SendMessage(box_, WM_SETREDRAW, 0);
  const Reference reference = ReferenceOf(7000);
  // Position 3 is in view, so this change would show at once if drawing were on.
  DVLISTBOX_ADDSTRING(box_, 3, reference.data(), "WWWWWWWWWWWW", 0);
  InvalidateRect(box_, nullptr, false);
  EXPECT_EQ(ToRows(ClientPixels(box_)), before);
  SendMessage(box_, WM_SETREDRAW, 1);
  EXPECT_TRUE(DVLISTBOX_INVALIDATE(box_));
  EXPECT_NE(ToRows(ClientPixels(box_)), before);
}

TEST_F(DVListBox, ScrollingShowsWhatARepaintDraws) {
  for (const uint32_t image : {VLBS_OFFSCREEN, 0u}) {
    DestroyWindow(box_);
    // Create would add VLBS_OFFSCREEN to the style, so the box is made by hand to be tested
    // without it too.
    box_ = host_.Add(kDVListBoxClass, 7, {10, 10, 210, 10 + kRows * Height()}, WS_VSCROLL | image);
    DVLISTBOX_INITIALIZE(box_, 1000, 50, 20, 8, WalkingOwner::Callback,
                         reinterpret_cast<intptr_t>(&owner_));
    // The highlighted row must move along with the text when the box scrolls.
    DVLISTBOX_SETSELREF(box_, 1, ReferenceOf(3).data());
    Settle();
    for (const uint16_t request : {SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_PAGEUP}) {
      Scroll(request);
      const Rows scrolled = ToRows(ClientPixels(box_));
      DVLISTBOX_INVALIDATE(box_);
      // A row that scrolling left in the wrong place or did not draw would differ from the full
      // repaint.
      EXPECT_EQ(ToRows(ClientPixels(box_)), scrolled) << image << " " << request;
    }
    EXPECT_EQ(Text(Top()), Record(Top()));
  }
}

TEST_F(DVListBox, KeepsTheSelectionByReference) {
  Create(VLBS_NOTIFY);
  EXPECT_TRUE(DVLISTBOX_SETCURSEL(box_, 3));
  EXPECT_EQ(DVLISTBOX_GETCURSEL(box_), 3);
  EXPECT_EQ(CaretKey(), 3);
  // Selecting by reference is refused with a single selection, just as DVLISTBOX_SETCURSEL is
  // refused with a multiple one below.
  EXPECT_FALSE(DVLISTBOX_SETSELREF(box_, 1, ReferenceOf(4).data()));
  EXPECT_TRUE(DVLISTBOX_SETCURSEL(box_, DVLB_NOPOS));
  EXPECT_EQ(DVLISTBOX_GETCURSEL(box_), DVLB_NOPOS);
  EXPECT_EQ(CaretKey(), -1);
  EXPECT_EQ(DVLISTBOX_GETCARETINDEX(box_), DVLB_NOPOS);

  Create(VLBS_NOTIFY | VLBS_MULTIPLESEL);
  EXPECT_FALSE(DVLISTBOX_SETCURSEL(box_, 3));
  // Mode 1 adds a record and mode 2 removes it. Adding 2 after 5 gives 2, 5, so the order is that
  // of the keys and not of the calls, and adding 2 twice keeps one entry.
  const std::tuple<uint16_t, int64_t, std::vector<int64_t>> steps[] = {
      {1, 5, {5}}, {1, 2, {2, 5}}, {2, 5, {2}}, {1, 2, {2}}, {2, 2, {}}, {0, 9, {}}};
  for (const auto& [mode, key, expected] : steps) {
    EXPECT_TRUE(DVLISTBOX_SETSELREF(box_, mode, ReferenceOf(key).data()));
    EXPECT_EQ(Selected(), expected) << mode << " " << key;
  }
  const std::array given = {ReferenceOf(1), ReferenceOf(4), ReferenceOf(800)};
  EXPECT_TRUE(DVLISTBOX_SETSELITEMS(box_, 3, given.data()));
  std::array<Reference, 3> back{};
  DVLISTBOX_GETSELITEMS(box_, back.data());
  EXPECT_EQ(back, given);
  EXPECT_TRUE(DVLISTBOX_GETSEL(box_, 4));
  EXPECT_FALSE(DVLISTBOX_GETSEL(box_, 5));
  EXPECT_TRUE(DVLISTBOX_GETSELREF(box_, ReferenceOf(800).data()));
  // Of the three selected records, 1 and 4 are in view, so the highlight spans from the top of row
  // 1 to the bottom of row 4. Record 800 is selected without being cached.
  const RECT highlighted = BoundsOf(ClientPixels(box_), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(highlighted.top, Height());
  EXPECT_EQ(highlighted.bottom, 5 * Height());
  SaveScreenshot(CaptureWindow(host_.window()), "reference-list");
}

TEST_F(DVListBox, ShiftExtendsFromTheAnchorAndHandsUncachedRunsToTheOwner) {
  Create(VLBS_NOTIFY | VLBS_EXTENDEDSEL);
  Click(box_, RowPoint(5));
  Click(box_, RowPoint(7), VK_SHIFT);
  Settle();
  EXPECT_EQ(Selected(), (std::vector<int64_t>{5, 6, 7}));
  Press(VK_DOWN, VK_SHIFT);
  Settle();
  EXPECT_EQ(Selected(), (std::vector<int64_t>{5, 6, 7, 8}));
  // The anchor is still 5, so stepping back shrinks the range and releases record 8.
  Press(VK_UP, VK_SHIFT);
  Settle();
  EXPECT_EQ(Selected(), (std::vector<int64_t>{5, 6, 7}));
  EXPECT_EQ(CaretKey(), 7);

  // A range that runs far beyond the cache: the owner selects what the box does not hold.
  Click(box_, RowPoint(0));
  Settle();
  DVLISTBOX_SETTOPINDEX(box_, 400, 0);
  owner_.Take();
  Click(box_, RowPoint(0), VK_SHIFT);
  Settle();
  // The range is 0 to 400. One run from position 0 covers what is no longer cached, and the box
  // selects the rest itself, which makes 401 in all.
  const std::vector<std::string> runs = owner_.Take("run");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].starts_with("run 0 ")) << runs[0];
  EXPECT_EQ(DVLISTBOX_GETSELCOUNT(box_), 401u);
}

TEST_F(DVListBox, TypingSearchesByPrefixAndHoldsTheKeysMeanwhile) {
  Create(VLBS_NOTIFY);
  SetFocus(box_);
  Type("2");
  Press(VK_DOWN);  // The search is pending: the key does nothing.
  Settle();
  EXPECT_EQ(DVLISTBOX_GETCARETINDEX(box_), 0);
  Type("3");
  // The search starts after a pause in the typing, so "2" and "3" make a single request. After it
  // the text starts anew: the next one is "7", not "237".
  Wait(600);
  Settle();
  EXPECT_EQ(owner_.Take("find"), (std::vector<std::string>{"find 23"}));
  EXPECT_EQ(CaretKey(), 23);
  EXPECT_EQ(DVLISTBOX_GETCURSEL(box_), 23);
  EXPECT_EQ(Top(), 23);
  Type("7");
  Wait(600);
  Settle();
  EXPECT_EQ(owner_.Take("find"), (std::vector<std::string>{"find 7"}));
  EXPECT_EQ(CaretKey(), 7);
  // Space only marks; its character starts no search.
  Press(VK_SPACE);
  Wait(600);
  Settle();
  EXPECT_EQ(owner_.Take("find"), std::vector<std::string>{});
}

TEST_F(DVListBox, AskedWhereALostCaretIsBeforeMovingIt) {
  Create(VLBS_NOTIFY | VLBS_EXTENDEDSEL);
  SetFocus(box_);
  Click(box_, RowPoint(5));
  Settle();
  EXPECT_EQ(CaretKey(), 5);
  // The owner numbers its records from 300 at position 0: the caret's place is taken.
  owner_.anchor_key = 300;
  // The reload brings record 305 to the caret's old position 5. The caret keeps its reference,
  // record 5, and has no index until the owner locates it.
  DVLISTBOX_SETTOPINDEX(box_, 0, 1);
  EXPECT_EQ(Text(5), "Record 305");
  EXPECT_EQ(DVLISTBOX_GETCARETINDEX(box_), DVLB_NOPOS);
  owner_.Take();
  Press(VK_NEXT);
  Settle();
  const std::vector<std::string> log = owner_.Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "locate 5");
  // Too far for the owner to walk: it numbers the caret's item 0 and the box reloads there.
  EXPECT_EQ(DVLISTBOX_GETCARETINDEX(box_), kRows - 1);
  // Record 5 is 295 records from the anchor's 300, so it becomes position 0. The page step then
  // moves on by nine rows, to record 14.
  EXPECT_EQ(CaretKey(), 5 + kRows - 1);
  EXPECT_EQ(Text(kRows - 1), Record(5 + kRows - 1));
}

TEST_F(DVListBox, MovingTheCaretWithAReloadFillsTheListAgain) {
  Create(VLBS_NOTIFY | VLBS_MULTIPLESEL);
  DVLISTBOX_SETTOPINDEX(box_, 40, 0);
  owner_.Take();
  EXPECT_TRUE(DVLISTBOX_SETCARETREFNRELOAD(box_, ReferenceOf(45).data(), 1));
  const std::vector<std::string> log = owner_.Take();
  // Every cached item went back; then the rows were asked for again, around the top.
  EXPECT_TRUE(log.front().starts_with("discard"));
  // The request starts five positions above the top, 40, so the cache holds items on both sides of
  // the view.
  EXPECT_TRUE(log.back().starts_with("fetch 35 ")) << log.back();
  for (int32_t position = 40; position < 40 + kRows; ++position)
    EXPECT_TRUE(DVLISTBOX_ISITEMCACHED(box_, position)) << position;
  EXPECT_EQ(CaretKey(), 45);
  EXPECT_EQ(DVLISTBOX_GETCARETINDEX(box_), 45);
}

TEST_F(DVListBox, DraggingMovesTheCaretByMode) {
  Create(VLBS_NOTIFY | VLBS_MULTIPLESEL);
  Drag(box_, RowPoint(1), RowPoint(5));
  Settle();
  // With a multiple selection, a drag selects the item where it began and just moves the caret.
  EXPECT_EQ(Selected(), (std::vector<int64_t>{1}));
  EXPECT_EQ(CaretKey(), 5);
  EXPECT_EQ(owner_.Take("code 9"), std::vector<std::string>{});

  Create(VLBS_NOTIFY | VLBS_EXTENDEDSEL);
  Drag(box_, RowPoint(2), RowPoint(6));
  Settle();
  EXPECT_EQ(Selected(), (std::vector<int64_t>{2, 3, 4, 5, 6}));
  // One notice is enough for the whole drag, though it passed several rows.
  EXPECT_EQ(owner_.Take("code 8").size(), 1u);

  Create(VLBS_NOTIFY);
  Drag(box_, RowPoint(2), RowPoint(4));
  Settle();
  EXPECT_EQ(DVLISTBOX_GETCURSEL(box_), 4);
  // The box talks to its callback, so the host window hears nothing even with VLBS_NOTIFY.
  EXPECT_EQ(host_.Take(), Notifications{});
}

TEST_F(DVListBox, RandomCallsInputAndRenumberingLeaveItSound) {
  std::mt19937 random(5);
  const auto below = [&](int64_t bound) { return int64_t(random() % bound); };
  const uint32_t styles[] = {0,
                             VLBS_NOTIFY,
                             VLBS_EXTENDEDSEL,
                             VLBS_MULTIPLESEL,
                             VLBS_OWNERDRAW,
                             VLBS_ALPHATHUMB,
                             VLBS_NOTHUMBTRACK};
  // One fetch in six gets a renumbering or a report of an end that need not match the records. If
  // the box accepts it, half the time nothing more is supplied; otherwise the owner answers as
  // usual on top of it.
  owner_.hook = [&](HWND window, uint16_t code, void*) {
    if (code != VLBCB_FETCH || below(6) != 0) return false;
    switch (below(4)) {
      case 0:
        return DVLISTBOX_SETABSOLUTETOP(window, int32_t(below(200) - 100)) && below(2);
      case 1:
        return DVLISTBOX_SETABSOLUTEBOTTOM(window, int32_t(below(2000))) && below(2);
      case 2:
        return DVLISTBOX_SETPASTTOP(window, 0) && below(2);
      default:
        return DVLISTBOX_SETPASTBOTTOM(window, 0) && below(2);
    }
  };
  for (int step = 0; step < 1500; ++step) {
    if (step % 150 == 0) {
      // Unknown, empty, shorter than the window and long. Most of them disagree with the owner's
      // 1000 records, and the cache and fetch sizes may be 0.
      const int32_t counts[] = {-1, 0, 1, 3, 50, 1000};
      Create(styles[below(7)] | styles[below(7)], counts[below(6)], uint16_t(below(60)),
             uint16_t(below(40)));
    }
    owner_.answering = below(5) != 0;
    // Half of the positions lie near the start, where they often hit cached items; the others may
    // be any 32-bit number.
    const int32_t position = int32_t(below(2) ? below(80) - 20 : int32_t(random()));
    // Keys from 1000 to 1199 belong to no record, so the owner declines to locate them.
    const Reference reference = ReferenceOf(below(1200));
    switch (below(11)) {
      case 0:
        DVLISTBOX_SETTOPINDEX(box_, position, uint16_t(below(2)));
        break;
      case 1:
        DVLISTBOX_SETNUMITEMS(box_, below(4) ? uint32_t(below(2000)) : 0xFFFFFFFF);
        break;
      case 2:
        DVLISTBOX_SETCURSEL(box_, position);
        DVLISTBOX_SETSEL(box_, uint16_t(below(3)), position);
        DVLISTBOX_SETCARETINDEX(box_, position);
        break;
      case 3:
        DVLISTBOX_SETSELREF(box_, uint16_t(below(3)), reference.data());
        DVLISTBOX_SETCURSELREF(box_, below(4) ? reference.data() : nullptr);
        DVLISTBOX_SETCARETREFNRELOAD(box_, reference.data(), uint16_t(below(2)));
        break;
      case 4:
        // Supplied without having been asked for, often far from what the cache holds.
        DVLISTBOX_ADDSTRING(box_, position, reference.data(), "random", 0);
        Text(position);
        DVLISTBOX_GETITEMDATA(box_, position);
        break;
      case 5:
      case 6:
      case 7:
        RandomListInput(box_, random);
        break;
      case 8:
        Type(below(2) ? "Rec" : "9");
        Wait(uint32_t(below(700)));
        break;
      case 9:
        // Drawing may stay off for many steps, until a later message or a new box turns it on.
        SendMessage(box_, WM_SETREDRAW, below(3) != 0);
        SendMessage(box_, WM_TIMER, 29);
        break;
      default:
        Scroll(uint16_t(below(9)), uint16_t(below(700)));  // Near the alphabetic thumb's range.
    }
    // Input is mostly left waiting, so that the calls of later steps meet a box with work still
    // pending.
    if (below(20) == 0) Settle();
  }
  Settle();
  EXPECT_EQ(Selected().size(), DVLISTBOX_GETSELCOUNT(box_));
}

}  // namespace
}  // namespace brevon::testing
