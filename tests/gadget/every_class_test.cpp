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

// Controls for the tabs to show and hide, a list of their ids from each start.
constexpr uint16_t kPageIds[] = {21, 22, 23, 0};

class EveryClass : public GadgetTest {
 protected:
  int Below(int bound) { return static_cast<int>(random_() % bound); }
  int OneOf(std::initializer_list<int> values) { return values.begin()[Below(values.size())]; }

  /// A new control of the class, now and then in a random style, size and place.
  void Renew(const Made& made) {
    DestroyWindow(control_);
    const uint32_t style = made.style | (Below(2) ? 0 : random_() & 0xFFFF) | WS_VISIBLE;
    control_ = host_.Add(made.name, 9, {5, 5, 5 + Below(300), 5 + Below(200)}, style);
    if (!control_) control_ = host_.Add(made.name, 9, {5, 5, 205, 105}, made.style);
  }

  /// One of the messages that every control must bear, its own among them.
  void SendRandomMessage() {
    std::ranges::fill(scratch_, 0);
    const auto pointer = ToParam(scratch_.data());
    const auto wparam = WPARAM(OneOf({0, 1, 2, 5, 99, 100, 255, 0xFFFF, int(random_() & 0xFFFF)}));
    switch (Below(8)) {
      case 0:
        SendMessage(control_, WM_USER + Below(41), wparam, pointer);
        break;
      case 1: {
        const uint16_t scroll = Below(2) ? WM_VSCROLL : WM_HSCROLL;
        SendMessage(control_, scroll, Below(9), MAKELONG(Below(32001), 0));
        break;
      }
      case 2:
        SendMessage(control_, WM_TIMER, Below(32), 0);
        break;
      case 3:
        SendMessage(control_, WM_SETFONT, Below(2) ? GetStockObject(ANSI_VAR_FONT).value : 0,
                    Below(2));
        break;
      case 4:
        if (Below(2)) {
          SendMessage(control_, WM_SETTEXT, 0, ToParam("12:30"));
        } else {
          SendMessage(control_, WM_GETTEXT, Below(300), pointer);
        }
        break;
      case 5:
        SetWindowPos(control_, nullptr, 0, 0, Below(400), Below(300), SWP_NOMOVE | SWP_NOZORDER);
        break;
      case 6:
        EnableWindow(control_, Below(4) != 0);
        break;
      default:
        user::Then([&] { SetFocus(Below(3) ? control_ : host_.window()); });
    }
  }

  /// One of the calls of the dialog tabs, on tabs of a few ids over the page controls.
  void CallTabs() {
    const int16_t tab = int16_t(Below(5));
    const uint16_t* ids = kPageIds + Below(4);
    switch (Below(6)) {
      case 0:
        TAB_ADDINCLUSIONTAB(control_, "In", tab, ids, 0);
        break;
      case 1:
        TAB_ADDEXCLUSIONTAB(control_, "Out", tab, ids);
        break;
      case 2:
        TAB_HIDETAB(control_, tab);
        break;
      case 3:
        TAB_SHOWTAB(control_, tab);
        break;
      default:
        TAB_SETCURRENTTAB(control_, tab);
    }
    EnableWindow(GetDlgItem(host_.window(), 21 + Below(3)), Below(2));
  }

  /// A mouse event in or near the control, a key, and at times typing and waiting.
  void RandomInput() {
    const RECT client = ClientRect(control_);
    const POINT at{Below(client.right + 20) - 10, Below(client.bottom + 20) - 10};
    user::Mouse(static_cast<InputEvent::Kind>(Below(4)), control_, at);
    user::Press(OneOf({VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END,
                       VK_SPACE, VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK, VK_F4, VK_ADD, '7', 'K'}),
                OneOf({0, 0, 0, VK_SHIFT, VK_CONTROL}));
    if (Below(5) == 0) user::Type("a1:");
    if (Below(25) == 0) user::Wait(Below(1200));
    user::Settle();
  }

  std::mt19937 random_{17};
  // Whatever a message points at: zeros, so every text in it is empty and every count 0.
  std::vector<char> scratch_ = std::vector<char>(1 << 16);
  HWND control_{};
};

TEST_F(EveryClass, SurvivesRandomInputAndMessages) {
  UIERRORREGISTERCALLBACK(0, [](HWND, OSERRORINFO*) -> BOOL { return true; });
  host_.handler = [&](uint16_t message, WPARAM, LPARAM) {
    if (message == WM_COMMAND && Below(40) == 0) DestroyWindow(control_);
    return std::nullopt;
  };
  for (const uint16_t id : kPageIds)
    if (id) host_.Add("Button", id, {10, 150 + 20 * id, 60, 165 + 20 * id});

  for (const Made& made : kClasses) {
    SCOPED_TRACE(made.name);
    for (int step = 0; step < 400; ++step) {
      if (!IsWindow(control_) || Below(60) == 0) {
        Renew(made);
        ASSERT_TRUE(control_);
      }
      SendRandomMessage();
      if (made.name == kDialogTabClass && IsWindow(control_)) CallTabs();
      if (made.name == kColorComboClass && IsWindow(control_))
        KQPALSETRGB(control_, RGB(Below(256), Below(256), Below(256)));
      if (!IsWindow(control_)) continue;
      RandomInput();
      OSERRORCLEARERROR();
    }
    DestroyWindow(control_);
  }
  host_.handler = nullptr;
}

}  // namespace
}  // namespace brevon::testing
