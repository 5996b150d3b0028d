// Selection and focus, by call, mouse and key.
#include "tests/pump/pump_test.h"

namespace brevon::testing {
namespace {

/// Ten rows, each of which shows the record of its number.
class Selecting : public PumpTest {
 protected:
  Selecting() : PumpTest(PUMPF_SELECT) {}
  void SetUp() override {
    Start();
    // Two records more than there are rows: 11 and 12 start without an object, so tests can select
    // or focus a record that nothing shows.
    MakeRecords(12);
    for (uint32_t row = 1; row <= 10; ++row) AddRow(row);
    Answers(kItem, PUMPEV_CLICKQUERY);
    user::Settle();
  }

  // Row 3 is centred on y 35 and covers y 30 to 40, so neighbouring rows touch without
  // overlapping.
  static POINT Middle(int row) { return {20, row * 10 + 5}; }
  DBRECORD Rec(int number) const { return records_[number].get(); }
  // The paint procedure fills with white whatever the state of the row, so black pixels in these
  // tests come from the feedback that the pump adds for `PUMPFMFASTSELECTPAINT`.
  PUMPOBJECT AddRow(uint32_t row, uint16_t flags = PUMPATTR_SELECTABLE) {
    return Add({.classId = kItem,
                .id = row,
                .record = Rec(row),
                .flags = flags,
                .rect = RECT::At(Middle(row) - POINT{20, 5}, {40, 10}),
                .value = row},
               root_, PUMPFMFASTSELECTPAINT,
               [](HWND, HDC dc, PUMPOBJECT, PUMPATTRIBUTES* attributes) -> BOOL {
                 return FillSolid(dc, attributes->rect, kWhite), true;
               });
  }

  // Asks by record and not by object, so a selected record without a row is listed too. The
  // numbers come out ascending, whatever the order of selection.
  std::vector<int> Selected() const {
    std::vector<int> numbers;
    user::Settle();
    for (size_t number = 1; number < records_.size(); ++number) {
      if (Rec(number) && PUMPISRECORDSELECTED(window_, Rec(number))) numbers.push_back(number);
    }
    return numbers;
  }
  std::vector<int> Click(int row, uint16_t modifier = 0) const {
    user::Click(window_, Middle(row), modifier);
    return Selected();
  }
  /// Closes the test's own handle. An edit that is not committed lasts as long as any other does.
  bool PumpHolds(int32_t number) {
    const TableWriteLock lock(table_.get());
    records_[number].Lock();
    // The edit is the marker: if another handle keeps the record alive, the reopened record is
    // still dirty, and if none does, the edit is gone with the last handle.
    records_[number].Put(kFirstOwnField, -number);
    records_[number].reset();
    // Looks for the positive number, since the negative one was not committed.
    records_[number] = OpenRecord(table_.get(), kFirstOwnField, number);
    const bool held = DBRECISDIRTY(Rec(number));
    // Takes the marker off again, so that a later call for the same number starts from an unedited
    // record.
    DBRECDISCARDCHANGES(Rec(number));
    return held;
  }
};

TEST_F(Selecting, ClicksSpanFromTheAnchor) {
  EXPECT_EQ(Click(5), std::vector{5});
  // A public record is passed over by a range: 5 to 10 below gives 5, 6, 7, 8 and 10.
  DBRECSETPUBLIC(Rec(9), true);
  On(PUMPEV_SELECTIONCHANGED, Note("changed"));
  user::KeyDown(VK_SHIFT);
  user::MouseDown(window_, Middle(10));
  // The change is reported at the press, before the release, and once for the whole range.
  EXPECT_EQ(Take(), Log{"changed"});
  user::MouseUp(window_, Middle(10));
  user::KeyUp(VK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector{5, 6, 7, 8, 10}));
  // The anchor stays at 5 while Shift is used, so the range first shrinks to 5 to 7 and then turns
  // round to 3 to 5.
  EXPECT_EQ(Click(7, VK_SHIFT), (std::vector{5, 6, 7}));
  EXPECT_EQ(Click(3, VK_SHIFT), (std::vector{3, 4, 5}));
  EXPECT_EQ(Click(8, VK_CONTROL), (std::vector{3, 4, 5, 8}));

  // The feedback that was drawn step by step is what a fresh paint gives.
  EXPECT_EQ(ColorAt(window_, Middle(4)), kBlack);
  EXPECT_EQ(ColorAt(window_, Middle(8)), kWhite);
  const Rows drawn = ToRows(ClientPixels(window_));
  InvalidateRect(window_, nullptr, true);
  EXPECT_TRUE(ToRows(ClientPixels(window_)) == drawn);

  // Pressing on a row that is already selected leaves all four selected. The release is what
  // narrows the selection to that row.
  user::MouseDown(window_, Middle(4));
  EXPECT_EQ(Selected().size(), 4u);
  user::MouseUp(window_, Middle(4));
  EXPECT_EQ(Selected(), std::vector{4});
  EXPECT_EQ(PendingError(), RV_Success);
}

TEST_F(Selecting, WithoutAnAnchorARangeStartsAtTheNewestSelection) {
  PUMPSELECTRECORD(window_, Rec(5), 0);
  const PUMPSTACK first = PUMPSWAPCURRENTSELECTSTACK(window_, PUMPCREATEOBJECTSTACK(window_));
  PUMPSWAPCURRENTSELECTSTACK(window_, first);  // The empty stack let go of the anchor.
  // Record 5 is the one selection left, so the range runs from 5 to 3. It also becomes the anchor:
  // the next click gives 5 to 7, where an anchor at 3 would give 3 to 7.
  EXPECT_EQ(Click(3, VK_SHIFT), (std::vector{3, 4, 5}));
  EXPECT_EQ(Click(7, VK_SHIFT), (std::vector{5, 6, 7}));
  EXPECT_EQ(PendingError(), RV_Success);
}

TEST_F(Selecting, SelectionAndFocusOutliveTheirObjects) {
  Click(2);
  // Record 11 has no row yet, so the entry is found by its value, 77.
  PUMPSELECTRECORD(window_, Rec(11), 77);
  // The handle is a temporary that closes at the end of this statement.
  PUMPSELECTRECORD(window_, CreateRecord(table_.get()).get(), 0);
  EXPECT_EQ(PUMPQUERYOBJECTSELECTFIRST(window_, nullptr)->value, 77);
  PUMPREMOVEOBJECTCHILDREN(window_, root_);
  // The focus information is still there with no object in it, which lets a later row for record 2
  // take the focus up again.
  EXPECT_EQ(PUMPGETFOCUSOBJECT(window_)->object, nullptr);

  EXPECT_TRUE(At(AddRow(11)).flags & PUMPATTR_SELECTED);
  const PUMPOBJECT again = AddRow(2);
  AddRow(2);
  // Both new rows show record 2, and the focus goes to the one that was added first.
  EXPECT_EQ(PUMPGETFOCUSOBJECT(window_)->object, again);
  EXPECT_EQ(PUMPQUERYOBJECTSELECTNEXT(window_, nullptr)->objects.size(), 2u);
  // Three rows show selected records, but the two rows of record 2 count once.
  EXPECT_EQ(PUMPCOUNTSELECTEDOBJECTS(window_), 2);
}

TEST_F(Selecting, AHeadingIsOnlyFocusedAndIsFoundAgain) {
  Click(2);
  // Focusable but not selectable, so the click below moves the focus and leaves the selection
  // empty, row 2 included.
  const PUMPOBJECT heading = AddRow(12, PUMPATTR_FOCUSABLE);
  const char* text = nullptr;
  PUMPGETHEADINGINFO(window_, At(heading).heading, nullptr, &text);
  // The heading's text is the record handle in decimal, which is the same for a second object of
  // that record.
  EXPECT_EQ(text, std::to_string(ToParam(Rec(12))));
  EXPECT_TRUE(Click(12).empty());
  PUMPREMOVEOBJECTTREE(window_, heading);
  AddRow(12, PUMPATTR_FOCUSABLE);
  const PumpFocusInfo focus = *PUMPGETFOCUSOBJECT(window_);
  EXPECT_EQ(Id(focus.object), "12");
  EXPECT_EQ(PUMPGETOBJECTFROMHID(window_, focus.heading), focus.object);

  // The root cannot take the focus. The attempt gives a warning and also drops the focus that was
  // there, as the null heading shows.
  EXPECT_FALSE(PUMPFOCUSOBJECT(window_, root_));
  EXPECT_EQ(PendingError(), RV_Warning);
  EXPECT_EQ(PUMPGETFOCUSOBJECT(window_)->heading, nullptr);
}

TEST_F(Selecting, NoRecordIsNoError) {
  Click(2);
  const PUMPOBJECT empty = Add({.flags = PUMPATTR_SELECTABLE});
  EXPECT_TRUE(PUMPFMFOCUSOBJECT(window_, empty, true, false));
  EXPECT_TRUE(PUMPFMFOCUSOBJECT(window_, empty, false, false));
  EXPECT_TRUE(PUMPFOCUSRECORD(window_, nullptr));
  EXPECT_EQ(PendingError(), RV_Success);
  // The focus is on no record by now. An added object without a record must not be taken for a
  // match, null against null.
  EXPECT_FALSE(At(Add({.flags = PUMPATTR_SELECTABLE}, {}, PUMPFMFASTSELECTPAINT)).flags &
               PUMPATTR_FOCUS);
}

TEST_F(Selecting, AFreezeHoldsDeselectionsBack) {
  Click(2);
  Click(5, VK_SHIFT);
  PUMPFREEZEOBJECTSELECTSTACK(window_, nullptr);
  // The range from 2 now ends at 3, so rows 4 and 5 are to be deselected, which the freeze holds
  // back.
  EXPECT_TRUE(PUMPEXTENDSELECTION(window_, Find(3)));
  PUMPSELECTRECORD(window_, Rec(9), 0);
  EXPECT_EQ(Selected(), (std::vector{2, 3, 9}));

  std::vector<intptr_t> walked;
  for (auto* entry = PUMPQUERYOBJECTSELECTLAST(window_, nullptr); entry;
       entry = PUMPQUERYOBJECTSELECTPREV(window_, nullptr)) {
    // The sign marks a pending entry: -4 and -5 are still on the stack, although `Selected()` no
    // longer reports them. Going from last to previous starts at row 2, the oldest.
    walked.push_back(entry->pending ? -entry->value : entry->value);
  }
  EXPECT_EQ(walked, (std::vector<intptr_t>{2, 3, -4, -5}));
  PUMPOBJECTSELECTFLUSH(window_, nullptr);
  PUMPTHAWOBJECTSELECTSTACK(window_, nullptr);
  EXPECT_EQ(Selected(), std::vector{9});
  EXPECT_FALSE(At(Find(2)).flags & PUMPATTR_SELECTED);
  // The looks that the freeze held back are on the screen once it thaws.
  const Rows drawn = ToRows(ClientPixels(window_));
  for (const int row : {2, 3, 4, 5, 9}) {
    EXPECT_EQ(ColorAt(window_, Middle(row)), row == 9 ? kBlack : kWhite) << row;
  }
  InvalidateRect(window_, nullptr, true);
  EXPECT_TRUE(ToRows(ClientPixels(window_)) == drawn);
}

TEST_F(Selecting, AWalkMayDeselectAsItGoes) {
  Click(2);
  Click(5, VK_SHIFT);
  // The caller holds the place in the walk, so it goes on after the entry it stands on has been
  // deselected. Of 2 to 5, only 3 is left.
  PUMPSELECTCURSOR cursor = 0;
  for (auto* entry = PUMPQUERYOBJECTSELECTFIRSTEX(window_, nullptr, &cursor); entry;
       entry = PUMPQUERYOBJECTSELECTNEXTEX(window_, nullptr, &cursor)) {
    if (entry->value != 3) PUMPDESELECTRECORD(window_, entry->record);
  }
  EXPECT_EQ(Selected(), std::vector{3});
}

TEST_F(Selecting, StacksAreSwappedUnlessTheClientRefuses) {
  PUMPSELECTRECORD(window_, Rec(1), 0);
  const PUMPSTACK first = PUMPSWAPCURRENTSELECTSTACK(window_, PUMPCREATEOBJECTSTACK(window_));
  PUMPSELECTRECORD(window_, Rec(2), 0);
  // An error from this handler refuses the swap: the call returns null and the stack with record 2
  // stays current, on the screen too.
  const PUMPHANDLER refusal = On(PUMPEV_SELECTIONCHANGED, Note("refused", PUMP_ERROR));
  EXPECT_EQ(PUMPSWAPCURRENTSELECTSTACK(window_, first), nullptr);
  EXPECT_EQ(BoundsOf(ClientPixels(window_), kBlack), At(Find(2)).rect);
  PUMPREMOVEEVENTEVENT(window_, PUMPEV_SELECTIONCHANGED, refusal);
  // With the handler removed the swap succeeds and returns the stack that was current, which the
  // test must destroy itself.
  EXPECT_TRUE(PUMPDESTROYOBJECTSTACK(window_, PUMPSWAPCURRENTSELECTSTACK(window_, first)));
  EXPECT_EQ(BoundsOf(ClientPixels(window_), kBlack), At(Find(1)).rect);
  PUMPSELECTRECORD(window_, Rec(1), 0);  // Takes the anchor off the other record.
  EXPECT_FALSE(PumpHolds(2));
}

TEST_F(Selecting, RecordsAreHeldExactlyAsLongAsTheyAreNeeded) {
  PUMPSELECTRECORD(window_, Rec(1), 0);
  PUMPSELECTRECORD(window_, Rec(11), 0);
  PUMPDESELECTRECORD(window_, Rec(11));
  EXPECT_TRUE(PumpHolds(11));  // As the anchor.
  // Deselecting record 1 moves the anchor to it, which lets go of record 11.
  PUMPDESELECTRECORD(window_, Rec(1));
  EXPECT_FALSE(PumpHolds(11));

  PUMPSELECTRECORD(window_, Rec(11), 0);
  // Record 12 is held by the focus and 11 by the selection. Destroying the window has to release
  // both, even with the stack frozen.
  PUMPFOCUSRECORD(window_, Rec(12));
  PUMPFREEZEOBJECTSELECTSTACK(window_, nullptr);
  EXPECT_TRUE(PumpHolds(12));
  PUMPDISENGAGE(window_);
  PUMPDESTROY(window_);
  EXPECT_FALSE(PumpHolds(11));
  EXPECT_FALSE(PumpHolds(12));
}

TEST_F(Selecting, KeysMoveTheFocus) {
  OnClass(kItem, PUMPEV_NAVIGATE, [&](PUMPEVENT& event, PUMPOBJECT object) {
    // Previous goes down here like Down, so Shift+Tab leads from row 2 to row 3. Other directions
    // give 0, and the default handler below then answers with row 1.
    const bool down = event.wParam == PUMPNAV_DOWN || event.wParam == PUMPNAV_PREVIOUS;
    event.result = down ? ToParam(PUMPGETOBJECT(window_, object, PUMPREL_NEXT)) : 0;
    return PUMP_STOP;
  });
  On(PUMPEV_NAVIGATEDEFAULT,
     [&](PUMPEVENT& event) { return event.result = ToParam(Find(1)), PUMP_STOP; });
  On(PUMPEV_RESTOREFOCUS, [&](PUMPEVENT&) { return PUMPFOCUSOBJECT(window_, Find(7)), PUMP_STOP; });
  const auto press = [&](uint16_t key, uint16_t modifier) {
    user::Press(key, modifier);
    return Selected();
  };
  EXPECT_EQ(press(VK_TAB, 0), std::vector{1});
  EXPECT_EQ(press(VK_DOWN, VK_SHIFT), (std::vector{1, 2}));
  // With Tab, Shift is part of the direction and does not extend the selection; with Down, above,
  // it does.
  EXPECT_EQ(press(VK_TAB, VK_SHIFT), std::vector{3});
  // Left has no target, so the default, row 1, is taken and is selected alone despite Shift.
  EXPECT_EQ(press(VK_LEFT, VK_SHIFT), std::vector{1});
  PUMPFOCUSRECORD(window_, Rec(7));
  EXPECT_EQ(press(VK_DOWN, 0), std::vector{8});
}

}  // namespace
}  // namespace brevon::testing
