// QwListBox: a list box with multiple selection, wrapped so that its selection is a text.

#include "controls/combo.h"
#include "controls/gadget/combo/item_list.h"
#include "controls/gadget/core/gadget.h"
#include "platform/text.h"

namespace brevon::gadget {
namespace {

constexpr uint16_t kListId = 1;

class TextList : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message >= WM_USER || message == WM_SETFONT || message == WM_GETFONT) {
      const LRESULT result = SendMessage(list_, message, wparam, lparam);
      if (message == LB_SETSEL)
        SendMessage(window_, WM_COMMAND, kListId, MAKELONG(list_, LBN_SELCHANGE));
      return result;
    }
    switch (message) {
      case WM_CREATE:
        return Create() ? 0 : -1;
      case WM_SIZE:
        Fit(LOWORD(lparam), HIWORD(lparam));
        return 0;
      case WM_SETTEXT:
        SelectByText(TextOrEmpty(FromParam<const char>(lparam)));
        Default(message, wparam, lparam);
        return 0;
      case WM_SETFOCUS:
        SetFocus(list_);
        PostMessage(list_, WM_SETFOCUS);
        return 0;
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
        return ForwardOwnerDraw(GetParent(window_), GetWindowWord(window_, GWW_ID), message,
                                lparam);
      case WM_COMMAND:
        if (wparam == kListId && HIWORD(lparam) == LBN_SELCHANGE) RewriteText();
        return SendMessage(GetParent(window_), message, wparam, lparam);
      default:
        return Default(message, wparam, lparam);
    }
  }

  /// The keys that end a drop-down also reach the wrapper, where a QwCombo looks for them.
  LRESULT HandleList(uint16_t message, WPARAM wparam, LPARAM lparam) const {
    const bool ends = message == WM_KEYDOWN
                          ? wparam == VK_TAB || wparam == VK_RETURN || wparam == VK_ESCAPE
                          : message == WM_SYSKEYUP && wparam == VK_UP;
    if (ends) PostMessage(window_, message, wparam, lparam);
    return CallWindowProc(list_procedure_, list_, message, wparam, lparam);
  }

 private:
  bool Create() {
    const uint32_t drawing = HasStyle(QLS_OWNERDRAW) ? LBS_OWNERDRAWFIXED | LBS_HASSTRINGS : 0;
    list_ = CreateWindow(
        "Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL | drawing,
        0, 0, 0, 0, window_, HMENU(kListId));
    list_procedure_ = SubclassWindow(list_, GADLBLISTBOXSUBPROC);
    return list_ || Fail(RV_UserError);
  }

  /// The wrapper's height follows the whole items of its list.
  void Fit(int width, int height) {
    if (fitting_) return;
    const ScopedValue guard(fitting_, true);
    const SIZE border{GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER)};
    const SIZE outer = WindowRect(window_).Size();
    MoveWindow(list_, 0, 0, width + border.cx, height + border.cy, true);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, ClientRect(list_).Height() + (outer.cy - height),
                 SWP_NOMOVE | SWP_NOZORDER);
  }

  int Count() const { return SendMessage(list_, LB_GETCOUNT); }
  bool IsSelected(int index) const { return SendMessage(list_, LB_GETSEL, index) > 0; }

  void SelectByText(std::string_view text) const {
    std::vector<std::string> wanted = SplitItems(text);
    for (int index = 0; index < Count(); ++index)
      SendMessage(list_, LB_SETSEL, std::erase(wanted, ListItemText(list_, index)) > 0, index);
  }

  /// Keeps the order of earlier choices, and what names no item.
  void RewriteText() const {
    std::vector<std::string> parts = SplitItems(WindowText(window_));
    std::erase_if(parts, [&](const std::string& part) {
      const int index = SendMessage(list_, LB_FINDSTRINGEXACT, kNoItem, ToParam(part.c_str()));
      return index != LB_ERR && !IsSelected(index);
    });
    for (int index = 0; index < Count(); ++index) {
      if (IsSelected(index) && !std::ranges::count(parts, ListItemText(list_, index)))
        parts.push_back(ListItemText(list_, index));
    }
    Default(WM_SETTEXT, 0, ToParam(JoinItems(parts).c_str()));
  }

  HWND list_;
  WNDPROC list_procedure_ = nullptr;
  bool fitting_ = false;
};

const GadgetClass kClass({.name = kTextListClass,
                          .style = kRedrawnOnSize,
                          .procedure = GADLBWNDPROC});

}  // namespace
}  // namespace brevon::gadget

using namespace brevon;
using namespace brevon::gadget;

LRESULT GADLBWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<TextList>(window, message, wparam, lparam);
}

LRESULT GADLBLISTBOXSUBPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ChildWindowProc<TextList, &TextList::HandleList>(window, message, wparam, lparam);
}
