// A QwCombo while it is dropped: a child of the desktop that watches its former ancestors, and runs
// a message loop of its own.

#include <ranges>

#include "controls/dialog_tab.h"
#include "controls/gadget/combo/combo.h"
#include "platform/controls.h"

namespace brevon::gadget {
namespace {

constexpr size_t kMaxBackdrops = 31;
constexpr uint16_t kOnlyOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE;

/// On each ancestor of a dropped control.
struct Watch {
  WNDPROC procedure;
  HWND combo;
  HWND first_ancestor;
};

void Unwatch(HWND ancestor) {
  for (; ancestor; ancestor = GetParent(ancestor)) {
    if (const auto watch = StateOf<Watch>(ancestor)) SubclassWindow(ancestor, watch->procedure);
    DetachState<Watch>(ancestor);
  }
}

void WatchAncestors(HWND combo, HWND parent) {
  Unwatch(parent);
  for (HWND ancestor = parent; ancestor; ancestor = GetParent(ancestor)) {
    AttachState<Watch>(ancestor, SubclassWindow(ancestor, GADCOMBOPARENTSUBCLASSPROC), combo,
                       parent);
  }
}

/// Puts the group boxes and dialog tabs beneath all other siblings of the control.
void LowerBackdrops(HWND control) {
  std::vector<HWND> backdrops;
  for (const uint16_t direction : {GW_HWNDNEXT, GW_HWNDPREV}) {
    for (HWND each = GetWindow(control, direction); each && backdrops.size() < kMaxBackdrops;
         each = GetWindow(each, direction)) {
      const bool is_group_box =
          HasClass(each, "Button") && (WindowStyle(each) & BS_TYPEMASK) == BS_GROUPBOX;
      if (is_group_box || HasClass(each, kDialogTabClass)) backdrops.push_back(each);
    }
  }
  for (HWND each : std::views::reverse(backdrops))
    SetWindowPos(each, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
}

/// Gives the window a client area at that place in its parent, keeping its frame.
void PlaceClient(HWND window, const RECT& client) {
  const RECT frame = WindowRectIn(window, window);
  const RECT old = ClientRect(window);
  MoveWindow(window,
             {client.left + frame.left, client.top + frame.top,
              client.right + frame.right - old.right, client.bottom + frame.bottom - old.bottom});
}

}  // namespace

LRESULT Combo::Open() {
  if (dropped_ || !IsWindow(drop_down_)) return 1;
  owner_ = GetParent(window_);
  if (!owner_) return -1;
  dropped_ = true;
  ShowWindow(drop_down_, SW_SHOW);
  LowerBackdrops(window_);
  previous_sibling_ = GetWindow(window_, GW_HWNDPREV);
  WatchAncestors(window_, owner_);
  drop_down_procedure_ = SubclassWindow(drop_down_, GADCOMBODROPDOWNSUBCLASSPROC);
  MoveToDesktop();
  Tell(QCN_DROPCHANGE);
  if (dropped_) SetFocus(drop_down_);

  // Off on the desktop, the control would otherwise outlive its dialog.
  for (MSG message; dropped_ && IsWindow(owner_) && GetModalMessage(&message);) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  Close(IsWindow(owner_) ? QCC_NORMAL : QCC_SILENT);
  if (!IsWindow(owner_)) DestroyWindow(window_);
  return 1;
}

void Combo::MoveToDesktop() {
  const ScopedValue guard(sizing_, true);
  const POINT box_corner = MapPoint(window_, nullptr, {});
  const int height = box_.Height() + drop_down_height_;
  PlaceChildren(box_corner.y + height >= GetSystemMetrics(SM_CYSCREEN));
  SetParent(window_, nullptr);
  PlaceClient(window_, RECT::At(box_corner - box_.Origin(),
                                {std::max(box_.right, WindowRectIn(drop_down_, window_).right),
                                 height - 1}));
}

void Combo::MoveHome() {
  const ScopedValue guard(sizing_, true);
  const POINT box_corner = MapPoint(window_, owner_, box_.Origin());
  ShowWindow(drop_down_, SW_HIDE);
  PlaceClient(window_, RECT::At(box_corner, box_.Size()));
  PlaceChildren(false);
  if (!SetParent(window_, owner_)) return;
  SetWindowPos(window_, previous_sibling_, 0, 0, 0, 0, kOnlyOrder);
  LowerBackdrops(window_);
}

void Combo::Close(uint16_t reason) {
  if (!std::exchange(dropped_, false)) return;
  const bool had_focus = IsChild(window_, GetFocus());
  MoveHome();
  if (reason != QCC_ANCESTOR) Unwatch(owner_);
  SubclassWindow(drop_down_, drop_down_procedure_);
  if (reason == QCC_NORMAL) Tell(QCN_DROPCHANGE);
  if (reason == QCC_NORMAL || had_focus) SetFocus(edit_ ? edit_ : owner_);
  PostMessage(window_, WM_NULL);  // The loop may be waiting.
}

LRESULT Combo::HandleDropDown(uint16_t message, WPARAM wparam, LPARAM lparam) {
  const LPARAM list_choice = MAKELONG(drop_down_, LBN_SELCHANGE);
  if (message == WM_LBUTTONUP && kind_ == QCK_LISTBOX) list_clicked_ = true;
  if (message == WM_KEYDOWN && !IsChild(drop_down_, GetFocus())) SetFocus(drop_down_);
  const LRESULT result = CallWindowProc(drop_down_procedure_, drop_down_, message, wparam, lparam);

  const bool moves_on = message == WM_KEYDOWN && (wparam == VK_TAB || wparam == VK_RETURN);
  const bool accepts =
      (message == WM_KEYDOWN && wparam == VK_RETURN) || (message == WM_SYSKEYUP && wparam == VK_UP);
  if (accepts && kind_ == QCK_LISTBOX) PostMessage(window_, WM_COMMAND, kDropDownId, list_choice);
  if (accepts || moves_on || (message == WM_KEYDOWN && wparam == VK_ESCAPE)) PostClose();
  if (moves_on)
    PostMessage(window_, message, wparam, lparam);  // For the dialog, once it has us back.
  return result;
}

}  // namespace brevon::gadget

using namespace brevon;
using namespace brevon::gadget;

LRESULT GADCOMBODROPDOWNSUBCLASSPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ChildWindowProc<Combo, &Combo::HandleDropDown>(window, message, wparam, lparam);
}

LRESULT GADCOMBOPARENTSUBCLASSPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto watch = StateOf<Watch>(window);
  if (!watch) return Fail(RV_Failure);
  constexpr uint16_t kClosing[] = {WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCLBUTTONDOWN, WM_INITMENU,
                                   WM_LBUTTONDOWN};
  const bool closes = std::ranges::count(kClosing, message) ||
                      (message == WM_PARENTNOTIFY && wparam == WM_LBUTTONDOWN);
  if (closes) {
    SendMessage(watch->combo, QCM_SHOWDROPDOWN, false, QCC_ANCESTOR);
    Unwatch(watch->first_ancestor);
  }
  return CallWindowProc(watch->procedure, window, message, wparam, lparam);
}
