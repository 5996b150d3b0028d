// Getting around a dialog with the keyboard.

#include "platform/input.h"
#include "platform/window/chrome/look.h"
#include "platform/window/dialog/dialog_state.h"

namespace brevon::window {
namespace {

// One above the largest value the mask can leave, so it equals no button type and also fails the
// `<=` in IsPushButton.
constexpr uint32_t kNotAButton = BS_TYPEMASK + 1;

/// By class and style, since a subclass may not answer WM_GETDLGCODE.
uint32_t ButtonType(HWND control) {
  return HasClass(control, "Button") ? WindowStyle(control) & BS_TYPEMASK : kNotAButton;
}
// BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so one comparison covers both.
bool IsPushButton(HWND control) { return ButtonType(control) <= BS_DEFPUSHBUTTON; }
bool IsRadioButton(HWND control) {
  return ButtonType(control) == BS_RADIOBUTTON || ButtonType(control) == BS_AUTORADIOBUTTON;
}
// A group box is of the class "Button" but serves as a caption, so its mnemonic passes the focus
// on and it gets no click.
bool IsLabel(HWND control) {
  return HasClass(control, "Static") || ButtonType(control) == BS_GROUPBOX;
}
bool IsUsable(HWND control) {
  return (WindowStyle(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

/// The child of the dialog that `window` is or lies in.
HWND ControlOf(HWND dialog, HWND window) {
  while (window && GetParent(window) != dialog) window = GetParent(window);
  // The dialog is not its own child, so a climb that starts there passes it and ends at null.
  // NextAmong does not find null in its list and begins with the first control.
  return window;
}

/// The first of `controls` after `start`, round the end and back to it, that is `wanted`.
HWND NextAmong(std::vector<HWND> controls, HWND start, bool backwards, auto wanted) {
  // Reversing comes before the rotation, which puts `start` last in either direction. From B in A
  // B C D the order is C D A B, and backwards it is A D C B. So `start` itself is the answer when
  // no other control fits.
  if (backwards) std::ranges::reverse(controls);
  if (const auto place = std::ranges::find(controls, start); place != controls.end())
    std::ranges::rotate(controls, place + 1);
  const auto found =
      std::ranges::find_if(controls, [&](HWND each) { return IsUsable(each) && wanted(each); });
  return found == controls.end() ? nullptr : *found;
}

// Both strokes are sent, not posted, so the button has dealt with them when this returns.
void Click(HWND button) {
  SendMessage(button, WM_KEYDOWN, VK_SPACE);
  SendMessage(button, WM_KEYUP, VK_SPACE);
}

// The search starts behind the focus, so pressing the same mnemonic again goes round the controls
// that share it.
bool OnMnemonic(HWND dialog, char key) {
  const std::vector<HWND> controls = ChildWindows(dialog);
  const HWND marked = NextAmong(controls, ControlOf(dialog, GetFocus()), false, [key](HWND each) {
    // An ampersand marks a mnemonic in these captions alone. In the text of an edit field, or of a
    // label with SS_NOPREFIX, it is an ordinary character.
    const bool has_prefix = HasClass(each, "Button") ||
                            (HasClass(each, "Static") && !(WindowStyle(each) & SS_NOPREFIX));
    return has_prefix && HasMnemonic(WindowText(each), key);
  });
  if (!marked) return false;
  if (IsLabel(marked)) {
    // Two labels in a row are both passed over. When nothing usable follows, the result is null
    // and FocusControl does nothing, yet the key still counts as used.
    FocusControl(dialog, NextAmong(controls, marked, false, std::not_fn(IsLabel)));
  } else {
    FocusControl(dialog, marked);
    Click(marked);
  }
  return true;
}

// `wanted` is the focused control's answer to WM_GETDLGCODE. False leaves the key to the normal
// dispatch, so a control that asks for tabs or arrows receives them.
bool OnKey(HWND dialog, uint16_t key, uint16_t wanted) {
  const HWND focus = GetFocus();
  if (wanted & DLGC_WANTALLKEYS) return false;
  switch (key) {
    case VK_TAB:
      if (wanted & DLGC_WANTTAB) return false;
      FocusControl(dialog, GetNextDlgTabItem(dialog, focus, IsKeyDown(VK_SHIFT)));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (wanted & DLGC_WANTARROWS) return false;
      const HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
      FocusControl(dialog, next);
      // A radio button alone in its group is its own successor, and the check spares it a second
      // click when it is already set.
      if (IsRadioButton(next) && !SendMessage(next, BM_GETCHECK)) Click(next);
      return true;
    }
    case VK_RETURN:
      // Enter presses the push button with the focus before the default one. The answer to
      // DM_GETDEFID holds the id in its low word and a marker in the high word.
      PressButton(dialog, IsPushButton(focus) ? GetDlgCtrlID(focus)
                                              : LOWORD(SendMessage(dialog, DM_GETDEFID)));
      return true;
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

// True means that the message is used up. A WM_SYSCHAR is tried as a mnemonic whatever the control
// wants, so Alt with a letter works from an edit field too; a plain character is tried only if the
// control does not want characters.
bool Navigate(HWND dialog, const MSG& message) {
  if (message.message == WM_SYSCHAR) return OnMnemonic(dialog, static_cast<char>(message.wParam));
  if (message.message != WM_KEYDOWN && message.message != WM_CHAR) return false;
  const uint16_t wanted =
      SendMessage(message.hwnd, WM_GETDLGCODE, message.wParam, ToParam(&message));
  if (message.message == WM_KEYDOWN) return OnKey(dialog, message.wParam, wanted);
  return !(wanted & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) &&
         OnMnemonic(dialog, static_cast<char>(message.wParam));
}

}  // namespace

void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  // A control that reports DLGC_HASSETSEL has its whole text selected, so that typing replaces it.
  // MarkDefaultButton must come after SetFocus, because it reads the focus.
  if (SendMessage(control, WM_GETDLGCODE) & DLGC_HASSETSEL)
    SendMessage(control, EM_SETSEL, 0, kSelectAll);
  SetFocus(control);
  MarkDefaultButton(dialog);
}

void MarkDefaultButton(HWND dialog) {
  const HWND focus = GetFocus();
  // The focus may lie in another window, and a push button there must not take the outline from
  // this dialog's default button.
  const HWND bold = IsPushButton(focus) && IsChild(dialog, focus)
                        ? focus
                        : GetDlgItem(dialog, LOWORD(SendMessage(dialog, DM_GETDEFID)));
  for (const HWND control : ChildWindows(dialog)) {
    const uint32_t type = control == bold ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // One pass both clears the old outline and sets the new one. Buttons that already have the
    // right style get no message and so no needless repaint.
    if (IsPushButton(control) && ButtonType(control) != type)
      SendMessage(control, BM_SETSTYLE, type, true);
  }
}

void PressButton(HWND dialog, uint16_t id) {
  const HWND button = GetDlgItem(dialog, id);
  // A button that does not exist still gives its command. Escape thus sends IDCANCEL to a dialog
  // without a Cancel button, and its procedure must expect that.
  if (!button || IsWindowEnabled(button))
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  return NextAmong(ChildWindows(dialog), ControlOf(dialog, control), previous,
                   [](HWND each) { return WindowStyle(each) & WS_TABSTOP; });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  control = ControlOf(dialog, control);
  std::vector<HWND> group;
  for (const HWND each : ChildWindows(dialog)) {
    if (WindowStyle(each) & WS_GROUP) {
      // A group runs from one WS_GROUP control up to the next. With groups A B and C D and the
      // control D, A B is dropped on reaching C; with the control B, the loop stops there and
      // keeps A B.
      if (std::ranges::count(group, control)) break;
      group.clear();
    }
    group.push_back(each);
  }
  return control ? NextAmong(group, control, previous, std::not_fn(IsLabel)) : nullptr;
}

BOOL IsDialogMessage(HWND dialog, const MSG* message) {
  if (!dialog || (message->hwnd != dialog && !IsChild(dialog, message->hwnd))) return false;
  if (Navigate(dialog, *message)) return true;
  // A dispatched message, such as a mouse click, can move the focus without FocusControl, so the
  // outline is renewed if the focus differs afterwards. True tells the caller that the message has
  // been dispatched and must not be dispatched again.
  const HWND focus = GetFocus();
  TranslateMessage(message);
  DispatchMessage(message);
  if (GetFocus() != focus) MarkDefaultButton(dialog);
  return true;
}
