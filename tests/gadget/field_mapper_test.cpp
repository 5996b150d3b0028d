// FieldMapper.

#include "controls/field_mapper.h"

#include "platform/controls.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using namespace user;

constexpr uint16_t kMapper = 1;

class FieldMappers : public GadgetTest {
 protected:
  void Make(uint32_t style = 0, int lefts = 6, int rights = 8) {
    mapper_ = host_.Add(kFieldMapperClass, kMapper, {10, 10, 250, 210}, style);
    left_ = HWND(SendMessage(mapper_, FMM_GETLEFTLIST));
    right_ = HWND(SendMessage(mapper_, FMM_GETRIGHTLIST));
    const bool owner_drawn = style & FMS_OWNERDRAW;
    for (const auto& [list, count] : {std::pair(left_, lefts), std::pair(right_, rights)}) {
      for (int item = 0; item < count; ++item) {
        const std::string text = Format("Field %d", item);
        SendMessage(list, LB_ADDSTRING, 0, owner_drawn ? item : ToParam(text.c_str()));
      }
    }
    Settle();
  }

  LRESULT Set(bool map, int left, int right) const {
    Settle();
    return SendMessage(mapper_, FMM_SETMAPPING, map, MAKELONG(left, right));
  }
  /// The right item that `left` is mapped to, or -1.
  int Target(int left) const {
    Settle();
    uint8_t target = 0;
    return SendMessage(mapper_, FMM_GETMAPPING, left, ToParam(&target)) == 1 ? target : -1;
  }

  RECT Row(HWND list, int index) const {
    RECT row{};
    SendMessage(list, LB_GETITEMRECT, index, ToParam(&row));
    return row;
  }
  POINT Center(HWND list, int index) const {
    const RECT row = Row(list, index);
    return {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
  }
  void Choose(HWND list, int index) const { Click(list, Center(list, index)); }
  int Middle(HWND list, int index) const { return MapPoint(list, mapper_, Center(list, index)).y; }

  /// The black pixels between the lists.
  RECT Lines() const {
    const int side = ClientRect(mapper_).right * 10 / 24;
    Surface pixels = ClientPixels(mapper_);
    Surface gap({ClientRect(mapper_).right - 2 * side, pixels.Bounds().bottom});
    gap.Copy(gap.Bounds(), pixels, {-side, 0});
    return BoundsOf(gap, kBlack);
  }

  HWND mapper_;
  HWND left_;
  HWND right_;
};

TEST_F(FieldMappers, TheUserMapsByChoosingAndUnmapsByChoosingAgain) {
  Make();
  Choose(left_, 2);
  Choose(right_, 5);
  EXPECT_EQ(Target(2), 5);
  const RECT line = Lines();
  EXPECT_EQ(std::pair(line.top, line.bottom - 1), std::pair(Middle(left_, 2), Middle(right_, 5)));
  EXPECT_EQ(line.Width(), ClientRect(mapper_).right - 2 * (ClientRect(mapper_).right * 10 / 24));
  SaveScreenshot(ClientPixels(mapper_), "field_mapper");
  const Notifications told = host_.Take();
  EXPECT_FALSE(told.empty());
  EXPECT_THAT(told, Each(Notification{kMapper, FMN_PAINTED}));

  // The same left item again ends its mapping; with the right item still chosen the next one is
  // mapped at once, and the right item again unmaps it.
  Choose(left_, 2);
  EXPECT_EQ(Target(2), -1);
  EXPECT_TRUE(Lines().Empty());
  Choose(left_, 3);
  EXPECT_EQ(Target(3), 5);
  EXPECT_EQ(Lines().top, Middle(left_, 3));
  Choose(right_, 5);
  EXPECT_EQ(Target(3), -1);
  EXPECT_TRUE(Lines().Empty());

  // With no right item chosen, choosing a mapped left item unmaps it.
  EXPECT_EQ(Set(true, 1, 0), 1);
  Choose(left_, 1);
  EXPECT_EQ(Target(1), -1);

  SendMessage(left_, LB_SETCURSEL, 4);
  EXPECT_EQ(Set(true, 4, 7), 1);
  EXPECT_EQ(SendMessage(mapper_, FMM_CLEAR), 0);
  Choose(right_, 6);
  EXPECT_EQ(Target(1), -1) << "the clear forgets the chosen left item";
  EXPECT_THAT(host_.Take(), Contains(Notification{kMapper, FMN_PAINTED}));
}

TEST_F(FieldMappers, MessagesFollowTheRuleOfTheStyle) {
  struct Case {
    uint32_t style;
    std::vector<std::pair<int, int>> mapped;  // Made before the call.
    bool map;
    int left, right;
    LRESULT result;
    std::vector<std::pair<int, int>> after;  // Left item and target, -1 for none.
  };
  const Case cases[] = {
      {FMS_ONESOURCE, {{3, 5}}, true, 4, 5, 1, {{4, -1}, {3, 5}}},  // The right item has a source.
      {FMS_ONESOURCE, {{3, 5}}, false, 3, 5, 1, {{3, -1}}},
      {FMS_ONESOURCE, {}, false, 3, 6, -1, {{3, -1}}},
      {FMS_ONESOURCE, {{3, 5}}, true, 3, 5, -1, {{3, 5}}},
      {FMS_ONESOURCE, {{3, 5}}, true, 3, 6, 1, {{3, 6}}},
      {FMS_FIRSTMAPPING, {{3, 5}}, true, 3, 6, 1, {{3, 5}}},  // Kept until it is removed.
      {FMS_FIRSTMAPPING, {{3, 5}}, true, 4, 5, 1, {{4, 5}, {3, 5}}},
      {0, {{3, 5}}, true, 4, 5, 1, {{4, 5}, {3, 5}}},
      {0, {{3, 5}, {4, 5}}, true, 3, 6, 1, {{3, 5}}},  // Its target is shared.
      {0, {{3, 5}, {4, 6}}, true, 3, 6, 1, {{3, 5}}},  // The new one has a source.
      {0, {{3, 5}}, true, 3, 7, 1, {{3, 7}}},
      {0, {{3, 5}}, false, 3, 7, -1, {{3, 5}}},
      {0, {{3, 5}}, false, 4, 7, -1, {{4, -1}}},
  };
  for (const Case& each : cases) {
    Make(each.style);
    for (const auto& [left, right] : each.mapped) ASSERT_EQ(Set(true, left, right), 1);
    EXPECT_EQ(Set(each.map, each.left, each.right), each.result)
        << each.style << ": " << each.left << " to " << each.right;
    for (const auto& [left, target] : each.after) EXPECT_EQ(Target(left), target);
    DestroyWindow(mapper_);
  }
}

TEST_F(FieldMappers, ItemsBeyondTheTableAreRefused) {
  Make(0, 150, 300);
  for (const auto& [left, right] : {std::pair(100, 0), {0, 256}, {0xFFFF, 0}, {3, 0xFFFF}})
    EXPECT_EQ(Set(true, left, right), -1) << left << " to " << right;
  EXPECT_EQ(Set(true, 99, 255), 1);
  EXPECT_EQ(Target(99), 255);
  EXPECT_EQ(SendMessage(mapper_, FMM_GETCOUNT, 100), 0xFFFF);
  uint8_t untouched = 42;
  EXPECT_EQ(SendMessage(mapper_, FMM_GETMAPPING, 98, ToParam(&untouched)), 0xFFFF);
  EXPECT_EQ(SendMessage(mapper_, FMM_GETMAPPING, 100, ToParam(&untouched)), 0xFFFF);
  EXPECT_EQ(untouched, 42);

  // A choice beyond the table chooses nothing, on either side.
  const auto choose = [&](HWND list, int index) {
    SendMessage(list, LB_SETCURSEL, index);
    SendMessage(mapper_, WM_COMMAND, GetWindowWord(list, GWW_ID), MAKELONG(list, LBN_SELCHANGE));
  };
  choose(right_, 4);
  choose(left_, 120);
  choose(right_, 270);
  choose(left_, 7);
  EXPECT_EQ(Target(7), -1);
  choose(right_, 9);
  EXPECT_EQ(Target(7), 9);

  EXPECT_EQ(Set(true, 0, 1), 1);
  SendMessage(mapper_, FMM_CLEAR);
  for (const int left : {0, 7, 99}) EXPECT_EQ(SendMessage(mapper_, FMM_GETCOUNT, left), 0);
}

TEST_F(FieldMappers, LinesFollowTheScrolledItemsAndTheParentsColours) {
  const UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
  host_.handler = [&](uint16_t message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (message == WM_CTLCOLOR && HIWORD(lparam) == CTLCOLOR_STATIC) return red.get().value;
    return std::nullopt;
  };
  Make(0, 40, 40);
  ASSERT_EQ(Set(true, 3, 4), 1);
  const int rows = Row(left_, 1).top - Row(left_, 0).top;
  EXPECT_EQ(Lines().top, Middle(left_, 3));
  EXPECT_EQ(ColorAt(mapper_, {ClientRect(mapper_).right / 2, 2}), RGB(255, 0, 0));

  // The scroll bars' arrows at the lists' bottom ends.
  const auto scroll_down = [&](HWND list) {
    const RECT outer = WindowRectIn(list, list);
    Click(list, {outer.right - 4, outer.bottom - 4});
    Settle();
    return SendMessage(list, LB_GETTOPINDEX);
  };
  const RECT before = Lines();
  EXPECT_EQ(scroll_down(left_), 1);
  EXPECT_EQ(Lines().top, before.top - rows);
  EXPECT_EQ(Lines().top, Middle(left_, 3));
  EXPECT_EQ(scroll_down(right_), 1);
  EXPECT_EQ(Lines().bottom - 1, before.bottom - 1 - rows);
  EXPECT_EQ(Lines().bottom - 1, Middle(right_, 4));
}

TEST_F(FieldMappers, HasTheHeightOfWholeRowsAndLendsItsOwnerDrawing) {
  std::vector<uint16_t> measured;
  std::vector<uint16_t> drawn;
  host_.handler = [&](uint16_t message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (message == WM_MEASUREITEM) {
      auto& item = *FromParam<MEASUREITEMSTRUCT>(lparam);
      measured.push_back(item.CtlID);
      item.itemHeight = 13;
      return 1;
    }
    if (message == WM_DRAWITEM) {
      const auto& item = *FromParam<DRAWITEMSTRUCT>(lparam);
      drawn.push_back(item.CtlID);
      FillSolid(item.hDC, item.rcItem, RGB(0, 0, 255));
      return 1;
    }
    return std::nullopt;
  };
  Make(FMS_OWNERDRAW, 3, 3);
  EXPECT_EQ(measured, (std::vector<uint16_t>{kFieldMapperLeftList, kFieldMapperRightList}));
  EXPECT_THAT(drawn, Contains(kFieldMapperLeftList));
  EXPECT_THAT(drawn, Contains(kFieldMapperRightList));

  const RECT client = ClientRect(mapper_);
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ((ClientRect(left_).Height()) % 13, 0);
  EXPECT_EQ(WindowRect(mapper_).Height(), WindowRect(left_).Height());
  EXPECT_EQ(WindowRectIn(left_, mapper_), (RECT{0, 0, 100, client.bottom}));
  EXPECT_EQ(WindowRectIn(right_, mapper_), (RECT{140, 0, 240, client.bottom}));

  const HFONT font = GetStockObject(ANSI_FIXED_FONT);
  SendMessage(mapper_, WM_SETFONT, font.value, 0);
  EXPECT_EQ(SendMessage(mapper_, WM_GETFONT), font.value);
  EXPECT_EQ(SendMessage(right_, WM_GETFONT), font.value);
}

}  // namespace
}  // namespace brevon::testing
