#include "controls/gadget/combo/combo.h"

#include "controls/blit.h"
#include "controls/date_tracker.h"
#include "controls/gadget/combo/item_list.h"
#include "controls/time_setter.h"
#include "controls/time_tracker.h"
#include "controls/virtual_list.h"
#include "foundation/error_display.h"
#include "platform/text.h"

namespace brevon::gadget {
namespace {

constexpr int kEditInset = 3;
constexpr int kBoxPadding = 5;
constexpr int kEditLimit = 128;
constexpr size_t kLongestList = 1024;

/// What the combo box must know of a class that it drops.
struct Kind {
  const char* class_name;
  uint32_t style;
  uint16_t chosen;   ///< The notification that sets the text and may close the drop-down.
  uint16_t browsed;  ///< One that only sets the text, or 0.
  uint16_t focus_lost;
};

/// By `QWCOMBOKIND`.
constexpr Kind kKinds[] = {
    {},
    {kTimeTrackerClass, 0, TTN_CHANGED, 0, TTN_KILLFOCUS},
    {kTextListClass, 0, LBN_SELCHANGE, 0, LBN_KILLFOCUS},
    {kTimeSetterClass, 0, TSN_CHANGED, 0, TSN_KILLFOCUS},
    {kDateTrackerClass, 0, DTN_CHOSEN, DTN_CHANGED, DTN_KILLFOCUS},
    {"ListBox", 0, LBN_SELCHANGE, 0, LBN_KILLFOCUS},
    {},
    {kVListBoxClass, VLBS_NOTIFY, VLBN_MOUSESELECT, VLBN_SELCHANGE, VLBN_KILLFOCUS},
};

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

const GadgetClass kClass({.name = kComboClass,
                          .style = CS_GLOBALCLASS,
                          .procedure = GADCOMBOWNDPROC});

}  // namespace

LRESULT Combo::Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return Create() ? 0 : -1;
    case WM_DESTROY:
      Close(QCC_SILENT);
      return 0;
    case WM_SIZE:
      if (!sizing_ && !dropped_) {
        ShrinkToBox();
        LayOut(box_.Height() + drop_down_height_);
      }
      return 0;
    case WM_SETFOCUS:
      if (edit_) SetFocus(edit_);
      return 0;
    case WM_KILLFOCUS:
      if (edit_ && !IsChild(window_, HWND(wparam))) Close(QCC_SILENT);
      return 0;
    case WM_ENABLE:
      EnableWindow(edit_, wparam);
      Invalidate(true);
      return 0;
    case WM_PAINT:
      Paint(Painting(window_).dc());
      return 0;
    case WM_NCPAINT:
      return 0;
    case WM_ACTIVATEAPP:
      Close(QCC_NORMAL);
      return 1;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return ForwardOwnerDraw(Owner(), notification_id_, message, lparam);
    case WM_SETFONT:
      SetFont(HFONT(wparam), LOWORD(lparam));
      return 0;
    case WM_GETFONT:
      return font_.value;
    case WM_COMMAND:
      wparam == kEditId ? OnEditCommand(HIWORD(lparam)) : OnDropDownCommand(HIWORD(lparam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(message, MAKEPOINT(lparam));
      return 0;
    default:
      return HandlePrivate(message, wparam, lparam);
  }
}

LRESULT Combo::HandlePrivate(uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case QCM_SETDROPDOWN:
      return ReplaceDropDown(LOBYTE(wparam), HIBYTE(wparam), lparam);
    case QCM_SETINSET:
      if (static_cast<int16_t>(wparam) < 0) return -1;
      inset_ = wparam;
      left_aligned_ = LOWORD(lparam) == 1;
      LayOut(box_.Height() + drop_down_height_);
      return 1;
    case QCM_GETDROPDOWN:
      return (IsWindow(drop_down_) ? drop_down_ : HWND_BROADCAST).value;
    case QCM_GETEDIT:
      return edit_.value;
    case QCM_SHOWDROPDOWN:
      if (wparam) return Open();
      Close(LOWORD(lparam));
      return 1;
    case QCM_ISDROPPED:
      return dropped_;
    case QCM_SETBOXHEIGHT:
      box_height_override_ = wparam;
      SendMessage(window_, WM_SETFONT, font_.value, true);
      return 1;
    case QCM_GETTEXTSIZE:
      return GetWindowTextLength(edit_) + 2;
    case QCM_GETTEXT:
      return GetText(TextBuffer(FromParam<char>(lparam), wparam));
    case QCM_SETTEXT:
      return SetText(lparam ? FromParam<const char>(lparam) : "");
    case QCM_UPDATETEXT:
      TakeText();
      SendMessage(edit_, EM_SETSEL, 0, kSelectAll);
      UpdateWindow(edit_);
      return 0;
    case QCM_SETDROPHEIGHT:
      LayOut(box_.Height() +
             std::min<int>(wparam, (GetSystemMetrics(SM_CYSCREEN) - box_.Height()) / 2));
      return 0;
    case QCM_LAYOUT:
      LayOut(box_.Height() + drop_down_height_);
      return 0;
    default:
      return Default(message, wparam, lparam);
  }
}

// ---- Layout ----

bool Combo::Create() {
  drop_down_height_ = Client().Height();
  arrow_.reset(LoadBitmap(nullptr, OBM_COMBO));
  if (!HasStyle(QCS_NOEDIT)) {
    edit_ = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
                         HMENU(kEditId));
    if (!edit_) return Fail(RV_UserError);
    SendMessage(edit_, EM_LIMITTEXT, kEditLimit);
    edit_procedure_ = SubclassWindow(edit_, GADCOMBOEDITSUBPROC);
  }
  SetFont(nullptr, true);
  return true;
}

LRESULT Combo::ReplaceDropDown(uint8_t kind, uint8_t notification_id, uint32_t style) {
  Close(QCC_SILENT);
  DestroyWindow(std::exchange(drop_down_, nullptr));
  notification_id_ = notification_id;
  kind_ = kind < std::size(kKinds) ? kind : 0;
  if (const char* class_name = kKinds[kind_].class_name) {
    drop_down_ =
        CreateWindow(class_name, "", style | kKinds[kind_].style | WS_CHILD | WS_BORDER, 0,
                     box_.bottom, box_.Width(), drop_down_height_, window_, HMENU(kDropDownId));
    TakeText();
    if (font_) SendMessage(drop_down_, WM_SETFONT, font_.value, true);
  }
  // The height that the control was created with is that of the box and the drop-down together.
  LayOut(drop_down_ ? WindowRect(drop_down_).Height() : box_.Height() + drop_down_height_);
  Invalidate();
  return drop_down_ || kind == QCK_NONE ? 1 : -1;
}

void Combo::SetFont(HFONT font, bool redraw) {
  Close(QCC_SILENT);
  font_ = font;
  // The system font is what the children start with; a time control takes it for an error.
  if (font) {
    SendMessage(edit_, WM_SETFONT, font.value, true);
    SendMessage(drop_down_, WM_SETFONT, font.value, redraw);
  }
  const WindowDC dc(window_);
  const Selection selection(dc.get(), font);
  const int natural =
      2 * GetSystemMetrics(SM_CYBORDER) + GetTextExtent(dc.get(), " ").cy + kBoxPadding;
  box_ = {0, 0, Client().Width(), box_height_override_ ? box_height_override_ : natural};
  ShrinkToBox();
  LayOut(box_.Height() + drop_down_height_);
  Invalidate();
}

void Combo::ShrinkToBox() {
  const ScopedValue guard(sizing_, true);
  const SIZE outer = WindowRect(window_).Size();
  box_ = {0, 0, Client().Width(), box_.Height()};
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy - Client().Height() + box_.Height(),
               SWP_NOMOVE | SWP_NOZORDER);
}

/// The drop-down is asked for its share of the height, and may choose less.
void Combo::LayOut(int total_height) {
  if (dropped_) return;
  drop_down_height_ = std::max(total_height - box_.Height(), 0);
  if (drop_down_) {
    constexpr uint16_t kOnlySize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW;
    SetWindowPos(drop_down_, nullptr, 0, 0, 0, 0, kOnlySize);
    SetWindowPos(drop_down_, nullptr, 0, 0, box_.Width() - inset_ * ButtonWidth(),
                 drop_down_height_, kOnlySize);
    drop_down_height_ = WindowRect(drop_down_).Height();
  }
  PlaceChildren(false);
}

/// The drop-down shares a line with the box.
void Combo::PlaceChildren(bool upward) {
  box_ = RECT::At({0, upward ? drop_down_height_ - 1 : 0}, box_.Size());
  MoveWindow(edit_, kEditInset, box_.top + kEditInset, ButtonRect().left - 2 * kEditInset,
             box_.Height() - kEditInset - 1, true);
  SetWindowPos(drop_down_, nullptr, left_aligned_ ? 0 : inset_ * ButtonWidth(),
               upward ? 0 : box_.bottom - 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

RECT Combo::ButtonRect() const {
  return {box_.right - (drop_down_ ? ButtonWidth() : 0), box_.top, box_.right, box_.bottom};
}

// ---- Painting and the button ----

void Combo::Paint(HDC dc) const {
  if (dropped_) FillSolid(dc, Client(), kLightGray);  // What an inset drop-down leaves free.
  FillSolid(dc, box_, GetSysColor(COLOR_WINDOW));
  FrameRect(dc, &box_, GetStockObject(BLACK_BRUSH));
  if (drop_down_) PaintButton(dc);
  if (edit_) return;
  SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  RECT field =
      drop_down_ ? RECT{kEditInset, box_.top, ButtonRect().left - kEditInset, box_.bottom} : box_;
  DRAWTEXT(dc, WindowText(window_).c_str(), -1, &field, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Combo::PaintButton(HDC dc) const {
  const RECT button = ButtonRect();
  const RECT inner = button.Inflated(-1, -1);
  FrameRect(dc, &button, GetStockObject(BLACK_BRUSH));
  FillSolid(dc, inner, kGray);
  if (!pressed_) {
    FillSolid(dc, RECT::At(inner.Origin(), {inner.Width() - 1, 1}), kWhite);
    FillSolid(dc, RECT::At(inner.Origin(), {1, inner.Height() - 1}), kWhite);
  }
  const int shadow = pressed_ ? 0 : 2;
  FillSolid(dc, {inner.left + 1, inner.top + 1, inner.right - shadow, inner.bottom - shadow},
            kLightGray);

  const ScopedColors colors(dc, IsWindowEnabled(window_) ? kBlack : kGray, kLightGray);
  const RECT arrow = button.Moved({pressed_, pressed_});
  GADUTILBITBLT(dc, &arrow, arrow_.get());
}

void Combo::OnMouse(uint16_t message, POINT point) {
  const bool on_button = ButtonRect().Contains(point);
  if (message == WM_LBUTTONDOWN) {
    SetFocus(window_);
    if (tracking_) return;
    Tell(QCN_CLICKED);
    if (!on_button) return Close(QCC_NORMAL);
    tracking_ = true;
    SetCapture(window_);
  }
  if (!tracking_) return;

  tracking_ = message != WM_LBUTTONUP;
  const bool was_pressed = std::exchange(pressed_, tracking_ && on_button);
  if (pressed_ != was_pressed) PaintButton(WindowDC(window_).get());
  if (tracking_) return;
  ReleaseCapture();
  if (was_pressed) SendMessage(window_, QCM_SHOWDROPDOWN, !dropped_, QCC_NORMAL);
}

// ---- The children ----

void Combo::Tell(uint16_t code, HWND sender) const {
  SendMessage(Owner(), WM_COMMAND, GetWindowWord(window_, GWW_ID),
              MAKELONG(sender ? sender : window_, code));
}

LRESULT Combo::HandleEdit(uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN &&
      (wparam == VK_DOWN || wparam == VK_UP || wparam == VK_PRIOR || wparam == VK_NEXT)) {
    SendMessage(drop_down_, message, wparam, lparam);
    return drop_down_ ? SendMessage(window_, QCM_UPDATETEXT) : 0;
  }
  if (message == WM_KEYDOWN && wparam == VK_RETURN) return 0;
  if (message == WM_LBUTTONDOWN || (message == WM_SYSKEYUP && wparam == VK_DOWN)) {
    Tell(QCN_CLICKED, edit_);
    SendMessage(window_, QCM_SHOWDROPDOWN, message == WM_SYSKEYUP, QCC_NORMAL);
  }
  return CallWindowProc(edit_procedure_, edit_, message, wparam, lparam);
}

void Combo::OnEditCommand(uint16_t code) {
  if (code == EN_SETFOCUS) SendMessage(edit_, EM_SETSEL, 0, kSelectAll);
  if (code == EN_KILLFOCUS) {
    if (GetFocus() != window_ && !IsChild(window_, GetFocus())) Close(QCC_SILENT);
    const std::string text = WindowText(edit_);
    if (!taking_text_ && (kind_ == QCK_TIMETRACKER || !text.empty()))
      SetWindowText(drop_down_, text.c_str());
  }
  Tell(code);
}

void Combo::OnDropDownCommand(uint16_t code) {
  const Kind& kind = kKinds[kind_];
  if (code == kind.chosen || (kind.browsed && code == kind.browsed)) {
    TakeText();
    const bool by_choice =
        code == kind.chosen && (kind_ != QCK_LISTBOX || std::exchange(list_clicked_, false));
    if (by_choice && HasStyle(QCS_CLOSEONCHOICE)) Close(QCC_NORMAL);
    if (kind_ == QCK_DATETRACKER) code = kind.chosen;
  } else if (code == kind.focus_lost && GetFocus() != window_ && !IsChild(window_, GetFocus())) {
    // A click on the box or its button, which takes the focus, decides for itself what happens.
    Close(QCC_SILENT);
  }
  SendMessage(Owner(), WM_COMMAND, notification_id_, MAKELONG(drop_down_, code));
}

// ---- The text ----

void Combo::TakeText() {
  if (!drop_down_) return;
  const ScopedValue guard(taking_text_, true);
  const std::string text = kind_ == QCK_LISTBOX
                               ? ListItemText(drop_down_, SendMessage(drop_down_, LB_GETCURSEL))
                               : WindowText(drop_down_);
  SetWindowText(edit_, text.c_str());
}

LRESULT Combo::GetText(std::span<char> buffer) const {
  const std::string text = WindowText(edit_);
  CopyText(buffer, text);
  if (kind_ == QCK_QWLISTBOX && buffer.size() >= 2) {
    std::string list;
    for (const std::string& item : SplitItems(text)) {
      const size_t start = list.empty() ? 0 : item.find_first_not_of(' ');
      if (start != item.npos) list.append(list.empty() ? 0 : 1, '\0').append(item, start);
    }
    buffer[CopyText(buffer.first(buffer.size() - 1), list) + 1] = '\0';
  }
  return std::max<LRESULT>(text.size(), 1);
}

LRESULT Combo::SetText(const char* text) const {
  size_t taken = 0;
  std::vector<std::string> items;
  for (const char* item = text;
       kind_ == QCK_QWLISTBOX && *item && taken + std::strlen(item) < kLongestList;
       item = text + taken) {
    taken += items.emplace_back(item).size() + 1;
  }
  const std::string shown = kind_ == QCK_QWLISTBOX ? JoinItems(items) : text;
  SetWindowText(edit_, shown.c_str());
  SetWindowText(drop_down_, shown.c_str());
  return taken;
}

}  // namespace brevon::gadget

using namespace brevon;
using namespace brevon::gadget;

LRESULT GADCOMBOWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<Combo>(window, message, wparam, lparam);
}

LRESULT GADCOMBOEDITSUBPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ChildWindowProc<Combo, &Combo::HandleEdit>(window, message, wparam, lparam);
}
