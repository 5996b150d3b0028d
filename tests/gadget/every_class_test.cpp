// Every class of both control libraries under random input and random messages.
#include <array>
#include <random>

#include "controls/color_combo.h"
#include "controls/combo.h"
#include "controls/date_tracker.h"
#include "controls/dialog_tab.h"
#include "controls/field_mapper.h"
#include "controls/free_time.h"
#include "controls/gas_gauge.h"
#include "controls/page_layout.h"
#include "controls/stop_watch.h"
#include "controls/time_setter.h"
#include "controls/time_tracker.h"
#include "controls/tumbler.h"
#include "controls/viewers.h"
#include "controls/virtual_list.h"
#include "controls/waffle.h"
#include "foundation/error_display.h"
#include "platform/dialog.h"
#include "tests/support/gadget_test.h"

namespace brevon::testing {
namespace {

struct Made {
  const char* name;
  uint32_t style;
};

// The companion window that the dialog tabs make has a class of its own.
constexpr char kCompanionClass[] = "Zindle";

const Made kClasses[] = {{kStopWatchClass, 0},
                         {kPageClass, 0},
                         {kDialogTabClass, 0},
                         {kCompanionClass, 0},
                         {kBitmapClass, 0},
                         {kGasGaugeClass, 0},
                         {kFieldMapperClass, 0},
                         {kFreeTimeClass, 0},
                         {kTextListClass, 0},
                         {kVListBoxClass, 0},
                         {kDVListBoxClass, 0},
                         {kWaffleClass, 0},
                         {kTimeTrackerClass, 0},
                         {kDateTrackerClass, 0},
                         {kTimeSetterClass, 0},
                         {kComboClass, 0},
                         {kTumblerClass, 0},
                         {kSuperTextClass, 0},
                         {kColorComboClass, kColorComboStyle}};
static_assert(std::size(kClasses) == 19);

using EveryClass = GadgetTest;

TEST_F(EveryClass, SurvivesRandomInputAndMessages) {
  UIERRORREGISTERCALLBACK(0, [](HWND, OSERRORINFO*) -> BOOL { return true; });
  std::mt19937 random(17);
  const auto below = [&](int bound) { return static_cast<int>(random() % bound); };
  const auto one_of = [&](std::initializer_list<int> values) {
    return values.begin()[below(values.size())];
  };
  // Whatever a message points at: zeros, so every text in it is empty and every count 0.
  std::vector<char> scratch(1 << 16);
  HWND control;
  host_.handler = [&](uint16_t message, WPARAM, LPARAM) {
    if (message == WM_COMMAND && below(40) == 0) DestroyWindow(control);
    return std::nullopt;
  };

  // Controls for the tabs to show and hide, a list of their ids from each start.
  constexpr uint16_t kPageIds[] = {21, 22, 23, 0};
  for (const uint16_t id : kPageIds)
    if (id) host_.Add("Button", id, {10, 150 + 20 * id, 60, 165 + 20 * id});

  for (const Made& made : kClasses) {
    SCOPED_TRACE(made.name);
    for (int step = 0; step < 400; ++step) {
      if (!IsWindow(control) || below(60) == 0) {
        DestroyWindow(control);
        const uint32_t style = made.style | (below(2) ? 0 : random() & 0xFFFF) | WS_VISIBLE;
        control = host_.Add(made.name, 9, {5, 5, 5 + below(300), 5 + below(200)}, style);
        if (!control) control = host_.Add(made.name, 9, {5, 5, 205, 105}, made.style);
        ASSERT_TRUE(control);
      }
      std::ranges::fill(scratch, 0);
      const auto pointer = ToParam(scratch.data());
      const auto wparam =
          WPARAM(one_of({0, 1, 2, 5, 99, 100, 255, 0xFFFF, int(random() & 0xFFFF)}));
      switch (below(8)) {
        case 0:
          SendMessage(control, WM_USER + below(41), wparam, pointer);
          break;
        case 1: {
          const uint16_t scroll = below(2) ? WM_VSCROLL : WM_HSCROLL;
          SendMessage(control, scroll, below(9), MAKELONG(below(32001), 0));
          break;
        }
        case 2:
          SendMessage(control, WM_TIMER, below(32), 0);
          break;
        case 3:
          SendMessage(control, WM_SETFONT, below(2) ? GetStockObject(ANSI_VAR_FONT).value : 0,
                      below(2));
          break;
        case 4:
          if (below(2)) {
            SendMessage(control, WM_SETTEXT, 0, ToParam("12:30"));
          } else {
            SendMessage(control, WM_GETTEXT, below(300), pointer);
          }
          break;
        case 5:
          SetWindowPos(control, nullptr, 0, 0, below(400), below(300), SWP_NOMOVE | SWP_NOZORDER);
          break;
        case 6:
          EnableWindow(control, below(4) != 0);
          break;
        default:
          user::Then([&] { SetFocus(below(3) ? control : host_.window()); });
      }
      if (made.name == kDialogTabClass && IsWindow(control)) {
        const int16_t tab = int16_t(below(5));
        const uint16_t* ids = kPageIds + below(4);
        switch (below(6)) {
          case 0:
            TAB_ADDINCLUSIONTAB(control, "In", tab, ids, 0);
            break;
          case 1:
            TAB_ADDEXCLUSIONTAB(control, "Out", tab, ids);
            break;
          case 2:
            TAB_HIDETAB(control, tab);
            break;
          case 3:
            TAB_SHOWTAB(control, tab);
            break;
          default:
            TAB_SETCURRENTTAB(control, tab);
        }
        EnableWindow(GetDlgItem(host_.window(), 21 + below(3)), below(2));
      }
      if (made.name == kColorComboClass && IsWindow(control))
        KQPALSETRGB(control, RGB(below(256), below(256), below(256)));
      if (!IsWindow(control)) continue;
      const RECT client = ClientRect(control);
      const POINT at{below(client.right + 20) - 10, below(client.bottom + 20) - 10};
      user::Mouse(static_cast<InputEvent::Kind>(below(4)), control, at);
      user::Press(
          one_of({VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_SPACE,
                  VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK, VK_F4, VK_ADD, '7', 'K'}),
          one_of({0, 0, 0, VK_SHIFT, VK_CONTROL}));
      if (below(5) == 0) user::Type("a1:");
      if (below(25) == 0) user::Wait(below(1200));
      user::Settle();
      OSERRORCLEARERROR();
    }
    DestroyWindow(control);
  }
  host_.handler = nullptr;
}

}  // namespace
}  // namespace brevon::testing
