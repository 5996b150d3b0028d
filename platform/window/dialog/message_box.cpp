/*
 * Puts a message before the user and returns the id of the chosen button. An installed handler is
 * asked first: it may answer itself, ask for the real box, or ask for the safe answer. Without a
 * handler the box appears if there is a display; otherwise the text goes to stderr and the safe
 * answer is returned. For a real box, LayOut turns the request into a dialog template,
 * BoxProcedure sets the icon and the focus and ends the dialog with the id of the command, and
 * Show checks that id against the buttons on offer.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/dialog_template.h"
#include "platform/draw/font.h"
#include "platform/draw/icon.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "platform/window/chrome/look.h"
#include "platform/window/dialog/dialog_state.h"
#include "platform/window/dialog/system_dialog.h"

namespace brevon::window {
namespace {

using Handler = std::function<int16_t(const MessageBoxRequest&)>;

// `safe_answer` is what the caller gets when none of `buttons` was chosen.
struct ButtonSet {
  std::initializer_list<int16_t> buttons;
  int16_t safe_answer;
};

/// By the type in the flags.
const ButtonSet kButtonSets[] = {{{IDOK}, IDOK},
                                 {{IDOK, IDCANCEL}, IDCANCEL},
                                 {{IDABORT, IDRETRY, IDIGNORE}, IDABORT},
                                 {{IDYES, IDNO, IDCANCEL}, IDCANCEL},
                                 {{IDYES, IDNO}, IDNO},
                                 {{IDRETRY, IDCANCEL}, IDCANCEL}};

/// By the button's id.
constexpr const char* kButtonTexts[] = {"",       "OK",      "Cancel", "&Abort",
                                        "&Retry", "&Ignore", "&Yes",   "&No"};

// In dialog units.
constexpr int kGap = 8;
// The icon's place together with the gap behind it: a text beside an icon starts at 8 + 28 = 36,
// and the row is at least 28 - 8 = 20 high.
constexpr int kIconRoom = 28;
constexpr int kWidestText = 240;
constexpr SIZE kButton{46, 14};

constexpr uint16_t kIconId = 100;

const ButtonSet& ButtonsOf(uint16_t flags) {
  const size_t type = flags & MB_TYPEMASK;
  // The mask lets through more values than the table has rows; those beyond it get the single OK
  // button.
  return kButtonSets[type < std::size(kButtonSets) ? type : MB_OK];
}

DialogPlace Place(POINT origin, SIZE size) {
  return {static_cast<int16_t>(origin.x), static_cast<int16_t>(origin.y),
          static_cast<int16_t>(size.cx), static_cast<int16_t>(size.cy)};
}

SIZE TextSize(const std::string& text, const DialogTemplate& dialog) {
  // The text must be measured in the font the dialog will use, since both the wrapping and the
  // base units depend on it. DT_CALCRECT only fills in `rect` and draws nothing.
  const UniqueFont font(CreateDialogFont(dialog.point_size, dialog.face));
  const SIZE base = BaseUnits(font.get());
  const WindowDC dc(nullptr);
  const Selection selection(dc.get(), font.get());
  RECT rect{0, 0, kWidestText * base.cx / kDialogUnitsPerBaseWidth, 0};
  DrawText(dc.get(), text.data(), text.size(), &rect,
           DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  // The division rounds down, and a label even a pixel too narrow would wrap again. With 4 units
  // to a base width of 8 pixels, 101 pixels become 50 units, which is only 100 pixels; the 2 added
  // units make it 104.
  return {rect.Width() * kDialogUnitsPerBaseWidth / base.cx + 2,
          rect.Height() * kDialogUnitsPerBaseHeight / base.cy + 1};
}

DialogTemplate LayOut(const MessageBoxRequest& request) {
  DialogTemplate dialog{.caption = request.caption};
  const auto& buttons = ButtonsOf(request.flags).buttons;
  const bool has_icon = request.flags & MB_ICONMASK;
  const SIZE text = TextSize(request.text, dialog);
  const int text_left = kGap + (has_icon ? kIconRoom : 0);
  // The taller of text and icon sets the height of the row, and a lower text is centered in it: 9
  // units beside an icon start at 8 + (20 - 9) / 2 = 13.
  const int text_room = std::max(text.cy, has_icon ? kIconRoom - kGap : 0);
  // The last button has no gap behind it: two buttons take 2 * (46 + 8) - 8 = 100 units, which
  // makes the box at least 116 wide.
  const int row_width = buttons.size() * (kButton.cx + kGap) - kGap;
  const int width = std::max(text_left + text.cx + kGap, row_width + 2 * kGap);

  if (has_icon) dialog.items.push_back(Label("", Place({kGap, kGap}, {}), kIconId, SS_ICON));
  dialog.items.push_back(Label(request.text,
                               Place({text_left, kGap + (text_room - text.cy) / 2}, text), kNoId,
                               SS_NOPREFIX));
  POINT corner{(width - row_width) / 2, text_room + 2 * kGap};
  for (const int16_t id : buttons) {
    dialog.items.push_back(PushButton(kButtonTexts[id], id, Place(corner, kButton)));
    corner.x += kButton.cx + kGap;
  }
  dialog.box = Place({}, {width, corner.y + kButton.cy + kGap});
  return dialog;
}

LRESULT BoxProcedure(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const auto flags = static_cast<uint16_t>(lparam);
    const auto& buttons = ButtonsOf(flags).buttons;
    // The default button is counted from 0 and limited below to the last one, so asking for the
    // third of two buttons gives the second.
    const size_t preferred = flags & MB_DEFBUTTON3 ? 2 : flags & MB_DEFBUTTON2 ? 1 : 0;
    // The icon flags are multiples of MB_ICONHAND and the system icons follow IDI_APPLICATION in
    // the same order: 0x30 / 0x10 = 3 gives the exclamation mark.
    SendDlgItemMessage(
        dialog, kIconId, STM_SETICON,
        LoadIcon(nullptr, IDI_APPLICATION + (flags & MB_ICONMASK) / MB_ICONHAND).value);
    CenterOnScreen(dialog);
    FocusControl(dialog,
                 GetDlgItem(dialog, buttons.begin()[std::min(preferred, buttons.size() - 1)]));
    // False keeps the dialog manager from setting the focus itself, which would undo the choice
    // just made.
    return false;
  }
  if (message == WM_COMMAND) EndDialog(dialog, wparam);
  return GrayColors(message, wparam, lparam);
}

int16_t Show(const MessageBoxRequest& request) {
  const HWND owner = request.owner ? request.owner : GetActiveWindow();
  const int16_t answer =
      DialogBoxIndirectParam(nullptr, LayOut(request).Encode(), owner, BoxProcedure, request.flags);
  // -1 means that the dialog could not be created, and 0 is how MessageBox reports failure.
  if (answer == -1) return 0;
  // Escape sends IDCANCEL even where there is no such button. In a Yes/No box that id is not in
  // the set, so the answer becomes IDNO.
  return std::ranges::count(ButtonsOf(request.flags).buttons, answer)
             ? answer
             : ButtonsOf(request.flags).safe_answer;
}

}  // namespace
}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

int16_t MessageBox(HWND owner, const char* text, const char* caption, uint16_t flags) {
  const MessageBoxRequest request{owner, std::string(TextOrEmpty(text)),
                                  caption ? caption : "Error", flags};
  // Works on a copy, so a handler that installs another one during the call does not destroy
  // itself while it runs.
  if (const Handler handler = LibraryData<Handler>()) {
    const int16_t answer = handler(request);
    return answer == kShowBox      ? Show(request)
           : answer == kSafeAnswer ? ButtonsOf(flags).safe_answer
                                   : answer;
  }
  if (HasDisplay()) return Show(request);
  std::fprintf(stderr, "%s\n", AnsiToUtf8(request.caption + ": " + request.text).c_str());
  return ButtonsOf(flags).safe_answer;
}

// An empty handler removes the installed one, as MessageBox tests for that before it calls.
void brevon::SetMessageBoxHandler(Handler handler) { LibraryData<Handler>() = std::move(handler); }
