// Buttons, drags, resizes and rubber bands, driven by queued input.
#include <random>

#include "platform/cursor.h"
#include "platform/menu.h"
#include "services/ids/pictures.h"
#include "tests/pump/pump_test.h"

namespace brevon::testing {
namespace {

class Gestures : public PumpTest {
 protected:
  Gestures()
      : PumpTest(PUMPF_BUTTONS | PUMPF_SELECT | PUMPF_DRAGDROP | PUMPF_MENUS | PUMPF_SIZECURSORS) {}

  /// A button of 20 by 20 at x = 30 * id. Each cell's number is its red, and its row is its green.
  PUMPOBJECT AddButton(uint32_t class_id, uint32_t id, uint16_t state = 0) {
    const bool film = class_id == PUMPCLASS_FILM || class_id == PUMPCLASS_FILMBUTTON;
    const int columns = film ? 15 : 3;
    const int rows = class_id == PUMPCLASS_RADIOBUTTON ? 2 : 1;
    MemoryDC strip(nullptr, SIZE{20 * columns, 20 * rows});
    for (int cell = 0; cell < columns * rows; ++cell) {
      const POINT at{cell % columns, cell / columns};
      FillSolid(strip.get(), RECT::At({20 * at.x, 20 * at.y}, {20, 20}), RGB(at.x, at.y, 9));
    }
    return Add({.classId = class_id,
                .id = id,
                .state = state,
                .rect = RECT::At(Over(id) - POINT{10, 10}, {20, 20}),
                .picture = strip.ReleaseBitmap().value},
               root_, film ? PUMPFMFILMBUTTONFASTPAINT : PUMPFMBUTTONFASTPAINT);
  }
  static POINT Over(int id) { return {30 * id + 10, 20}; }
  int Cell(int id) const { return GetRValue(ColorAt(window_, Over(id))); }
  int Row(int id) const { return GetGValue(ColorAt(window_, Over(id))); }

  void WatchButtons() {
    Watch(PUMPCLASS_BUTTON, PUMPEV_BUTTONDOWN, "down");
    Watch(PUMPCLASS_BUTTON, PUMPEV_BUTTONUP, "up");
    Watch(PUMPCLASS_BUTTON, PUMPEV_CLICKED, "click");
  }

  /// Targets 3 and 4 for drags of this kind.
  void AddTargets(uint16_t kind) {
    for (uint32_t id : {3, 4})
      Add({.classId = kItem, .id = id, .rect = RECT::At(Over(id), {9, 9})});
    On(PUMPEV_DRAGBEGIN + kind, [&](PUMPEVENT& event) {
      event.result = LoadCursor(nullptr, IDC_CROSS).value;
      return Note("begin")(event);
    });
    Answers(kItem, PUMPEV_DRAGTARGET + kind);
    OnClass(kItem, PUMPEV_DRAGNOTIFY, [&](PUMPEVENT& event, PUMPOBJECT target) {
      return Note((event.wParam ? "enter " : "leave ") + Id(target) +
                  (IsKeyDown(VK_SHIFT) ? " shifted" : ""))(event);
    });
    OnClass(kItem, PUMPEV_DROP + kind, [&](PUMPEVENT& event, PUMPOBJECT target) {
      return Note(Id(FromParam<PumpDragRecord>(event.lParam)->object) + " on " + Id(target))(event);
    });
  }

  /// Presses at the first point and moves through the others.
  void Hold(std::initializer_list<POINT> path) const {
    user::MouseDown(window_, *path.begin());
    for (const POINT point : path) user::MouseMove(window_, point);
    user::Settle();
  }
  Log Stroke(std::initializer_list<POINT> path) {
    Hold(path);
    user::MouseUp(window_, *std::prev(path.end()));
    return Take();
  }

  template <typename Track>
  void WatchTrack(uint16_t message, const char* name) {
    On(message, [=, this](PUMPEVENT& event) {
      const RECT& r = FromParam<Track>(event.lParam)->rect;
      return Note(Format("%s%d %d,%d,%d,%d", name, event.wParam, r.left, r.top, r.right, r.bottom))(
          event);
    });
  }

  static HCURSOR OwnCursor(uint16_t id) { return RESOURCELOADCURSOR(RESOURCEGETHANDLE(), id); }
  static constexpr POINT kOutside{250, 150};
};

TEST_F(Gestures, AButtonClicksWhenReleasedOverIt) {
  AddButton(PUMPCLASS_BUTTON, 1);
  AddButton(PUMPCLASS_BUTTON, 2, PUMPSTATE_DISABLED);
  WatchButtons();
  Hold({Over(1)});
  EXPECT_EQ(Cell(1), 1);
  EXPECT_EQ(GetCapture(), window_);
  user::MouseUp(window_, Over(1));
  EXPECT_EQ(Take(), (Log{"down 1:0", "up 1:0", "click 1:0"}));
  EXPECT_EQ(Cell(1), 0);
  EXPECT_FALSE(GetCapture());

  EXPECT_EQ(Stroke({Over(1), kOutside}), (Log{"down 1:0", "up 1:0"}));
  EXPECT_EQ(Stroke({Over(1), kOutside, Over(1)}),
            (Log{"down 1:0", "up 1:0", "down 1:0", "up 1:0", "click 1:0"}));
  EXPECT_EQ(Stroke({Over(2)}), Log{});
  EXPECT_EQ(Cell(2), 2);
  user::DoubleClick(window_, Over(1));
  EXPECT_THAT(Take(), ::testing::Contains("click 1:0").Times(2));
}

TEST_F(Gestures, AFailedLookChangeIsShownAndThePressGoesOn) {
  const PUMPOBJECT button = AddButton(PUMPCLASS_BUTTON, 1);
  Watch(PUMPCLASS_BUTTON, PUMPEV_CLICKED, "click");
  uint16_t failing = 0;
  for (const uint16_t message : {PUMPEV_BUTTONDOWN, PUMPEV_BUTTONUP}) {
    On(message, [&, message](PUMPEVENT&) {
      if (failing != message) return PUMP_CONTINUE;
      failing = 0;
      return Fail(RV_BadDIB), PUMP_ERROR;
    });
  }
  const auto pressed = [&] {
    return std::pair(Cell(1), bool(At(button).state & PUMPSTATE_PRESSED));
  };
  for (const uint16_t message : {PUMPEV_BUTTONDOWN, PUMPEV_BUTTONUP}) {
    SCOPED_TRACE(message);
    shown_.clear();
    failing = message;
    Hold({Over(1)});
    EXPECT_EQ(pressed(), std::pair(1, true));
    user::MouseUp(window_, Over(1));
    EXPECT_EQ(Take(), Log{"click 1:0"});
    EXPECT_EQ(pressed(), std::pair(0, false));
    EXPECT_EQ(shown_, std::vector{RV_BadDIB});
  }

  // The release look fails as the pointer leaves: the button looks released, and coming back
  // presses it again.
  failing = PUMPEV_BUTTONUP;
  Hold({Over(1), kOutside});
  EXPECT_EQ(pressed(), std::pair(0, false));
  user::MouseMove(window_, Over(1));
  user::Settle();
  EXPECT_EQ(pressed(), std::pair(1, true));
  user::MouseUp(window_, Over(1));
  EXPECT_EQ(Take(), Log{"click 1:0"});

  // A button removed as it takes the pressed look is forgotten without an error.
  shown_.clear();
  const PUMPHANDLER removal = On(PUMPEV_BUTTONDOWN, [&](PUMPEVENT&) {
    return PUMPREMOVEOBJECTTREE(window_, button), PUMP_CONTINUE;
  });
  EXPECT_EQ(Stroke({Over(1)}), Log{});
  EXPECT_EQ(shown_, std::vector<RV>{});
  PUMPREMOVEEVENTEVENT(window_, PUMPEV_BUTTONDOWN, removal);
}

TEST_F(Gestures, AButtonLeavesOutItsTransparentColour) {
  PUMPSETOBJECTPAINTPROC(window_, root_,
                         [](HWND, HDC dc, PUMPOBJECT, PUMPATTRIBUTES* root) -> BOOL {
                           return FillSolid(dc, root->rect, kGreen), true;
                         });
  const PUMPOBJECT button = AddButton(PUMPCLASS_BUTTON, 1);
  At(button).transparent = RGB(0, 0, 9);  // The colour of its normal cell.
  At(button).flags |= PUMPATTR_TRANSPARENT;
  InvalidateRect(window_, nullptr, true);
  EXPECT_EQ(ColorAt(window_, Over(1)), kGreen);
  Hold({Over(1)});
  EXPECT_EQ(ColorAt(window_, Over(1)), RGB(1, 0, 9));
  user::MouseUp(window_, Over(1));
  user::Settle();
  InvalidateRect(window_, nullptr, true);
  EXPECT_EQ(ColorAt(window_, Over(1)), kGreen);
}

TEST_F(Gestures, AHeldButtonRepeatsUntilItIsReleasedOrRemoved) {
  const PUMPOBJECT button = AddButton(PUMPCLASS_BUTTON, 1, PUMPSTATE_REPEAT);
  Watch(PUMPCLASS_BUTTON, PUMPEV_CLICKED, "click");
  Hold({Over(1)});
  user::Wait(280);
  EXPECT_EQ(Take(), Log{});
  user::Wait(165);
  user::MouseUp(window_, Over(1));
  user::Wait(500);
  EXPECT_EQ(Take(), (Log{"click 1:1", "click 1:1", "click 1:1", "click 1:2"}));

  Hold({Over(1)});
  PUMPREMOVEOBJECTTREE(window_, button);
  AddButton(PUMPCLASS_BUTTON, 1);
  user::Wait(500);
  user::MouseUp(window_, Over(1));
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(Stroke({Over(1)}), Log{"click 1:0"});
  EXPECT_EQ(PendingError(), RV_Success);
}

TEST_F(Gestures, ButtonsAndMenuItemsFollowTheirCommands) {
  EXPECT_EQ(AddButton(PUMPCLASS_RADIOBUTTON, 2, PUMPSTATE_COMMANDBOUND), nullptr);
  EXPECT_EQ(PendingError(), RV_UserError);
  const HMENU menu =
      LoadMenuIndirect(EncodeMenu({{.text = "M", .items = {{"a", 1}, {"b", 2}, {"c", 3}}}}));
  SetMenu(window_, menu);
  AddButton(PUMPCLASS_BUTTON, 1, PUMPSTATE_COMMANDBOUND);
  AddButton(PUMPCLASS_RADIOBUTTON, 2, PUMPSTATE_COMMANDBOUND | PUMPSTATE_ON);
  AddButton(PUMPCLASS_RADIOBUTTON, 3, PUMPSTATE_COMMANDBOUND);
  EXPECT_EQ(Cell(1), 2);
  const PUMPHANDLER handler = OnCommand(1, Note("command"));
  EXPECT_EQ(Stroke({Over(1)}), Log{"command"});
  PUMPREMOVECOMMANDEVENT(window_, 1, handler);
  EXPECT_EQ(Cell(1), 2);
  EXPECT_EQ(GetMenuState(menu, 1, 0), MF_GRAYED);

  const auto radios = [&] {
    return std::vector<int>{Row(2), Row(3), GetMenuState(menu, 2, 0), GetMenuState(menu, 3, 0)};
  };
  Stroke({Over(3)});
  EXPECT_EQ(radios(), (std::vector<int>{0, 1, 0, MF_CHECKED}));
  SendMessage(window_, WM_COMMAND, 2);
  EXPECT_EQ(radios(), (std::vector<int>{1, 0, MF_CHECKED, 0}));
  PUMPREMOVEOBJECTSOFCLASS(window_, root_, PUMPCLASS_RADIOBUTTON);
  EXPECT_FALSE(PUMPISCOMMANDENABLED(window_, 2));
  EXPECT_EQ(PUMPRAISEOBJECTEVENT(window_, PUMPEV_UPDATEMENUITEM, 99), PUMP_ERROR);
}

TEST_F(Gestures, AFilmRestartsAndAFilmButtonWaits) {
  AddButton(PUMPCLASS_FILM, 1, PUMPSTATE_ON);
  const PUMPOBJECT once = AddButton(PUMPCLASS_FILMBUTTON, 2, PUMPSTATE_ON);
  const auto after = [&](int ticks) {
    while (ticks-- > 0) Raise(PUMPEV_FILMTICK);
    return std::pair(Cell(1) - 3, Cell(2) - 3);
  };
  user::Wait(3 * 110);
  EXPECT_EQ(after(0), std::pair(2, 2));
  EXPECT_EQ(after(43), std::pair(11, 11));
  EXPECT_EQ(after(1), std::pair(0, 11));
  EXPECT_TRUE(At(once).state & PUMPSTATE_FILMDONE);
  At(once).state &= ~PUMPSTATE_FILMDONE;
  EXPECT_EQ(after(1), std::pair(1, 0));
}

TEST_F(Gestures, AnObjectIsDraggedFromTargetToTarget) {
  AddButton(PUMPCLASS_DRAGBUTTON, 1);
  AddTargets(PUMPDRAG_OBJECT);
  Watch(PUMPCLASS_BUTTON, PUMPEV_CLICKED, "click");
  const POINT start = Over(1);
  const POINT away = start + POINT{3, 0};
  EXPECT_EQ(Stroke({start, start + POINT{2, -2}}), Log{"click 1:0"});
  EXPECT_EQ(Stroke({start, away, Over(3), Over(3) + POINT{1, 1}, Over(4)}),
            (Log{"begin", "enter 3", "leave 3", "enter 4", "leave 4", "1 on 4"}));
  EXPECT_EQ(Stroke({start, away, Over(3), start}), (Log{"begin", "enter 3", "leave 3"}));

  Hold({start, away, kOutside});
  EXPECT_EQ(GetCursor(), OwnCursor(ids::kNoDropCursor));
  user::MouseMove(window_, Over(3));
  user::Press(VK_SHIFT);
  EXPECT_EQ(Take(),
            (Log{"begin", "enter 3", "leave 3", "enter 3 shifted", "leave 3 shifted", "enter 3"}));
  PUMPREMOVEOBJECTTREE(window_, Find(3));
  user::MouseMove(window_, Over(4));
  user::MouseUp(window_, Over(4));
  user::Press(VK_SHIFT);
  EXPECT_EQ(Take(), (Log{"enter 4", "leave 4", "1 on 4"}));
}

TEST_F(Gestures, TheSelectionIsDraggedAsAWhole) {
  MakeRecords(2);
  for (uint32_t id : {1, 2}) {
    Add({.classId = kItem + 1,
         .id = id,
         .record = records_[id].get(),
         .flags = PUMPATTR_SELECTABLE,
         .rect = RECT::At(Over(id), {9, 9})});
    PUMPSELECTRECORD(window_, records_[id].get(), 0);
  }
  Answers(kItem + 1, PUMPEV_SELECTQUERY);
  AddTargets(PUMPDRAG_SELECTION);
  Hold({Over(1), Over(1) + POINT{5, 5}, Over(3), Over(2)});
  EXPECT_EQ(GetCursor(), OwnCursor(ids::kDragSeveralCursor));
  user::MouseMove(window_, Over(4));
  user::MouseUp(window_, Over(4));
  EXPECT_EQ(Take(), (Log{"begin", "enter 3", "leave 3", "enter 4", "leave 4", "1 on 4"}));
}

TEST_F(Gestures, AllowedEdgesShowACursorAndFollowThePointer) {
  Add({.classId = kItem,
       .state = PUMPEDGE_LEFT | PUMPEDGE_TOP | PUMPEDGE_RIGHT,
       .rect = {50, 50, 150, 150}});
  PUMPADDOBJECTCLASSEVENT(window_, kItem, 0, PUMPEV_QUERYCURSOR, PUMPFMSIZEQUERYCURSOR);
  const std::pair<POINT, HCURSOR> cursors[] = {{{52, 60}, LoadCursor(nullptr, IDC_SIZENWSE)},
                                               {{140, 50}, LoadCursor(nullptr, IDC_SIZENESW)},
                                               {{52, 62}, OwnCursor(ids::kVerticalLineCursor)},
                                               {{55, 55}, OwnCursor(ids::kRightHandCursor)},
                                               {{99, 149}, OwnCursor(ids::kRightHandCursor)},
                                               {kOutside, LoadCursor(nullptr, IDC_ARROW)}};
  for (const auto& [point, cursor] : cursors) {
    user::MouseMove(window_, point);
    user::Settle();
    EXPECT_EQ(GetCursor(), cursor) << point.x << " " << point.y;
  }

  Answers(kItem, PUMPEV_SIZEQUERY);
  WatchTrack<PumpSizeTrack>(PUMPEV_SIZETRACK, "track");
  WatchTrack<PumpSizeTrack>(PUMPEV_SIZEEND, "end");
  user::MouseDown(window_, {149, 100});
  user::MouseMove(window_, {159, 120});
  user::MouseUp(window_, {159, 120});
  EXPECT_EQ(Take(), (Log{"track1 50,50,150,150", "track0 50,50,159,150", "end0 50,50,159,150"}));
  EXPECT_EQ(Stroke({{52, 51}, {42, 31}}).back(), "end0 40,30,150,150");
  EXPECT_EQ(Stroke({{100, 100}, {120, 120}}), Log{});
}

TEST_F(Gestures, ARubberBandIsNormalisedAndConfined) {
  OnClass(0, PUMPEV_BANDQUERY, [](PUMPEVENT& event, PUMPOBJECT object) {
    *FromParam<RECT>(event.lParam) = {20, 20, 200, 100};
    return PUMPFMOBJECTRETURN(&event, object, nullptr);
  });
  WatchTrack<PumpBandTrack>(PUMPEV_BANDTRACK, "track");
  WatchTrack<PumpBandTrack>(PUMPEV_BANDEND, "end");
  const Log log = Stroke({{80, 60}, {5, 70}});
  EXPECT_EQ(log.front(), "track1 0,0,0,0");
  EXPECT_EQ(log.back(), "end0 20,60,80,70");
  On(PUMPEV_HOVER, [&](PUMPEVENT& event) { return Note(std::to_string(event.point.x))(event); });
  user::MouseMove(window_, kOutside);
  EXPECT_EQ(Take(), Log{"250"});
}

TEST_F(Gestures, AMovedButtonStaysInsideTheWindowAndLeavesNoOutline) {
  const PUMPOBJECT button = AddButton(PUMPCLASS_MOVEBUTTON, 1);
  Watch(PUMPCLASS_BUTTON, PUMPEV_CLICKED, "click");
  EXPECT_EQ(Stroke({Over(1), {80, 80}, {100, 100}, {298, 3}}), Log{});
  EXPECT_EQ(At(button).rect, (RECT{280, 0, 300, 20}));
  EXPECT_EQ(CountPixels(ClientPixels(window_), kBlack), 0);
  EXPECT_EQ(Stroke({{290, 10}}), Log{"click 1:0"});
}

TEST_F(Gestures, APressThatFailedToEndStillLeavesTheNextOneToMove) {
  const PUMPOBJECT button = AddButton(PUMPCLASS_MOVEBUTTON, 1);
  bool fail = true;
  On(PUMPEV_ENDDRAG, [&](PUMPEVENT&) {
    return std::exchange(fail, false) ? (Fail(RV_BadDIB), PUMP_ERROR) : PUMP_CONTINUE;
  });
  Stroke({Over(1), {80, 80}, {100, 100}});
  EXPECT_EQ(shown_, std::vector{RV_BadDIB});
  EXPECT_EQ(At(button).rect, (RECT{90, 90, 110, 110}));
  Stroke({{100, 100}, {150, 100}, {200, 100}});
  EXPECT_EQ(At(button).rect, (RECT{190, 90, 210, 110}));
}

TEST_F(Gestures, AButtonThatFailedToEndStillClicksTheNextTime) {
  AddButton(PUMPCLASS_BUTTON, 1);
  Watch(PUMPCLASS_BUTTON, PUMPEV_CLICKED, "click");
  int raised = 0;
  int failing = 0;
  On(PUMPEV_ENDBUTTON, [&](PUMPEVENT&) {
    return ++raised == failing ? (Fail(RV_BadDIB), PUMP_ERROR) : PUMP_CONTINUE;
  });
  EXPECT_EQ(Stroke({Over(1)}), Log{"click 1:0"});
  failing = 2 * raised;  // The last of the next click, which its release raises.
  Stroke({Over(1)});
  EXPECT_EQ(shown_, std::vector{RV_BadDIB});
  user::MouseDown(window_, Over(1));
  user::MouseUp(window_, Over(1));
  EXPECT_EQ(Take(), Log{"click 1:0"});
}

TEST_F(Gestures, AConsumedPressDoesNotDoubleTheNextOnes) {
  Add({.classId = kItem, .rect = {0, 0, 50, 50}, .value = 0});
  Answers(kItem, PUMPEV_CLICKQUERY);
  Stroke({{5, 5}});  // It is not focusable, so the press fails.
  On(PUMPEV_CLICKQUERY, Note("query"));
  EXPECT_EQ(Stroke({kOutside}), (Log{"query", "query"}));
}

TEST_F(Gestures, RandomInputSurvivesHandlersThatTearThingsDown) {
  MakeRecords(8);
  std::mt19937 random(7);
  const auto below = [&](int bound) { return static_cast<int>(random() % bound); };
  const auto add = [&] {
    const uint32_t id = 1 + below(8);
    if (below(2)) return void(AddButton(PUMPCLASS_BUTTON + below(8), id, below(64) << 8 & 0x2A00));
    Add({.classId = kItem,
         .id = id,
         .record = records_[id].get(),
         .state = 0x0F00,
         .flags = below(4) ? PUMPATTR_SELECTABLE : PUMPATTR_FOCUSABLE,
         .rect = RECT::At(Over(id) - POINT{15, 15}, {40, 40})},
        Find(below(30)), PUMPFMFASTSELECTPAINT);
  };
  int depth = 0;
  const Action mischief = [&](PUMPEVENT& event) {
    const ScopedValue deeper(depth, depth + 1);
    const PUMPOBJECT victim = Find(1 + below(8));
    switch (depth > 3 || !Find(0) ? -1 : below(40)) {
      case 0:
      case 1:
        PUMPREMOVEOBJECTTREE(window_, victim);
        break;
      case 2:
        add();
        break;
      case 3:
        PUMPSENDOBJECTTOBOTTOM(window_, victim);
        break;
      case 4:
        PUMPFMFOCUSOBJECT(window_, victim, below(2), below(2));
        break;
      case 5:
        PUMPFREEZEOBJECTSELECTSTACK(window_, nullptr);
        break;
      case 6:
        PUMPTHAWOBJECTSELECTSTACK(window_, nullptr);
        break;
      case 7:
        PUMPDESTROYOBJECTSTACK(window_,
                               PUMPSWAPCURRENTSELECTSTACK(window_, PUMPCREATEOBJECTSTACK(window_)));
        break;
      case 8:
        if (event.handler) PUMPREMOVEEVENTEVENT(window_, event.message, event.handler);
        break;
      case 9:
        return static_cast<PUMPRESULT>(below(3));
    }
    return PUMP_CONTINUE;
  };
  const ObjectAction answer = [&](PUMPEVENT& event, PUMPOBJECT object) {
    if (below(3)) event.result = ToParam(object);
    event.handler = nullptr;
    return mischief(event);
  };
  for (uint16_t message = PUMPEV_HOVER; message <= PUMPEV_ENDKEYS; ++message) {
    for (const uint32_t class_id : {kItem, PUMPCLASS_BUTTON}) OnClass(class_id, message, answer);
  }
  for (int step = 0; step < 4000; ++step) {
    if (!Find(1 + below(8))) add();
    const auto message = static_cast<uint16_t>(PUMPEV_HOVER + below(100));
    if (step % 8 == 0) On(message, mischief);
    const auto kind = static_cast<InputEvent::Kind>(std::max(below(6) - 2, 0));
    user::Mouse(kind, window_, {below(280), below(45)});
    if (below(9) == 0) user::Press(below(2) ? VK_DOWN : VK_SHIFT);
    if (below(20) == 0) user::Wait(330);
    user::Settle();
  }
  depth = 100;
  host_.reset();
  EXPECT_TRUE(PUMPDESTROY(window_));
  EXPECT_FALSE(GetCapture());
}

}  // namespace
}  // namespace brevon::testing
