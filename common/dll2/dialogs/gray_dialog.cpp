// Turning the look on and off, and the look of the dialog itself.

#include "common/dialogs.h"
#include "common/dll2/dialogs/look.h"
#include "common/drawing.h"
#include "foundation/error.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/task.h"
#include "platform/window_state.h"

namespace brevon::common {
namespace {

struct Look {
  struct User {
    HWND window;
    HTASK task;
  };

  std::vector<User> users;
  bool has_been_on = false;
  HWND being_created;
};

struct Dressed {
  WNDPROC previous;
};

/// A dialog is dressed when its first control is created.
void OnCreation(HWND window, const CREATESTRUCT* creation) {
  HWND& dialog = LibraryData<Look>().being_created;
  if (GetClassWord(window, GCW_ATOM) == kDialogAtom) {
    dialog = window;
  } else if (dialog && creation->hwndParent == dialog) {
    Dress(std::exchange(dialog, nullptr), UIDIALOGSUBCLASSPROC);
  }
}

void PaintFrame(HWND dialog) {
  const bool has_modal_frame = (WindowStyle(dialog) & WS_DLGFRAME) &&
                               (GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  if (!has_modal_frame || !IsWindowVisible(dialog)) return;
  const WindowDC context(dialog, WindowDC::kWholeWindow);
  const HDC dc = context.get();
  const RECT outer = RECT::At({}, WindowRect(dialog).Size());
  DRAW3DFRAME(dc, &outer, kGray, kBlack, kFrameAll);
  const RECT bevel = outer.Inflated(-1, -1);
  DRAW3DFRAME(dc, &bevel, kWhite, kGray, kFrameAll);
  for (int depth = 1; depth < GetSystemMetrics(SM_CXDLGFRAME); ++depth) {
    const RECT ring = bevel.Inflated(-depth, -depth);
    FrameRect(dc, &ring, GetStockObject(LTGRAY_BRUSH));
  }
  if (const RECT caption = CaptionRect(dialog); !caption.Empty())
    DRAW3DFRAME(dc, &caption, kGray, kWhite, kFrameAll);
}

bool WantsGray(HWND control, uint16_t kind) {
  const bool is_dropped_list =
      kind == CTLCOLOR_LISTBOX && HasClass(control, "ComboLBox") && !GetParent(control);
  return is_dropped_list || kind == CTLCOLOR_STATIC || kind == CTLCOLOR_BTN;
}

void Center(HWND dialog) {
  if (WindowStyle(dialog) & WS_CHILD) return;
  const RECT screen = WindowRect(GetDesktopWindow());
  const HWND owner = TopLevelWindow(GetWindow(dialog, GW_OWNER));
  const SIZE size = WindowRect(dialog).Size();
  const POINT corner =
      Centered(owner ? ClientRect(owner).Moved(MapPoint(owner, nullptr, {})) : screen, size);
  SetWindowPos(dialog, nullptr, std::max(std::min(corner.x, screen.right - size.cx), 0),
               std::max(std::min(corner.y, screen.bottom - size.cy), 0), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

LRESULT OnInitDialog(HWND dialog, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = CallUndressed(dialog, WM_INITDIALOG, wparam, lparam);
  const bool focus_is_set = IsChild(dialog, GetFocus()) && (WindowStyle(GetFocus()) & WS_TABSTOP);
  Center(dialog);
  for (const HWND control : ChildWindows(dialog)) DressControl(control);
  return result || !focus_is_set;
}

}  // namespace

void Dress(HWND window, WNDPROC procedure) {
  if (IsWindow(window) && !StateOf<Dressed>(window))
    AttachState<Dressed>(window, SubclassWindow(window, procedure));
}

LRESULT CallUndressed(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto dressed = StateOf<Dressed>(window);
  return CallWindowProc(dressed ? dressed->previous : DefWindowProc, window, message, wparam,
                        lparam);
}

bool LookHasBeenOn() { return LibraryData<Look>().has_been_on; }

}  // namespace brevon::common

using namespace brevon;
using namespace brevon::common;

BOOL UIGRAYDIALOGINIT(HWND window) {
  Look& look = LibraryData<Look>();
  look.users.push_back({window, GetCurrentTask()});
  look.has_been_on = true;
  AddCreationHook(OnCreation);
  return true;
}

BOOL UIGRAYDIALOGUNINIT(HWND window) {
  auto& users = LibraryData<Look>().users;
  auto user = std::ranges::find(users, window, &Look::User::window);
  if (user == users.end()) user = std::ranges::find(users, GetCurrentTask(), &Look::User::task);
  if (user == users.end()) return Fail(RV_Failure);
  RemoveCreationHook(user->task, OnCreation);
  users.erase(user);
  return true;
}

COLORREF UIGETDLGCOLOR() { return LookHasBeenOn() ? kLightGray : GetSysColor(COLOR_WINDOW); }

LRESULT UIDIALOGSUBCLASSPROC(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(dialog, wparam, lparam);
    case WM_SETTEXT:
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      const LRESULT result = DefWindowProc(dialog, message, wparam, lparam);
      PaintFrame(dialog);
      return result;
    }
    case WM_ERASEBKGND:
      FillSolid(HDC(wparam), ClientRect(dialog), kLightGray);
      return true;
    case WM_CTLCOLOR:
      if (!WantsGray(HWND(lparam), HIWORD(lparam))) break;
      SetBkColor(HDC(wparam), kLightGray);
      return GetStockObject(LTGRAY_BRUSH).value;
    case WM_COMMAND:
      if (HIWORD(lparam) == BN_CLICKED && ButtonIsTakingFocus()) return 0;
      break;
  }
  return CallUndressed(dialog, message, wparam, lparam);
}
