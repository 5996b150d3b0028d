// The class "ComboBox": a field, a button, and a list that are windows of their own where they can
// be.

#include "platform/dialog.h"
#include "platform/text.h"
#include "platform/window/controls/stock_control.h"

namespace brevon::window {
namespace {

constexpr uint16_t kListId = 1000;
constexpr uint16_t kEditId = 1001;

/// Between the control's edge and what its field shows.
constexpr int kFieldInset = 3;

using Translation = std::pair<uint16_t, uint16_t>;

constexpr Translation kListMessages[] = {
    {CB_ADDSTRING, LB_ADDSTRING},       {CB_DELETESTRING, LB_DELETESTRING},
    {CB_GETCOUNT, LB_GETCOUNT},         {CB_GETCURSEL, LB_GETCURSEL},
    {CB_GETLBTEXT, LB_GETTEXT},         {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_INSERTSTRING, LB_INSERTSTRING}, {CB_RESETCONTENT, LB_RESETCONTENT},
    {CB_FINDSTRING, LB_FINDSTRING},     {CB_SELECTSTRING, LB_SELECTSTRING},
    {CB_SETCURSEL, LB_SETCURSEL},       {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},   {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT}};

constexpr Translation kEditMessages[] = {
    {CB_GETEDITSEL, EM_GETSEL}, {CB_LIMITTEXT, EM_LIMITTEXT}, {CB_SETEDITSEL, EM_SETSEL},
    {WM_SETTEXT, WM_SETTEXT},   {WM_GETTEXT, WM_GETTEXT},     {WM_GETTEXTLENGTH, WM_GETTEXTLENGTH}};

/// 0 for a message that is not in the table.
uint16_t Translate(std::span<const Translation> table, uint16_t message) {
  const auto found = std::ranges::find(table, message, &Translation::first);
  return found == table.end() ? 0 : found->second;
}

/// The edit field leaves the keys that work the list to the combo box.
LRESULT ComboEditProc(HWND edit, uint16_t message, WPARAM wparam, LPARAM lparam) {
  constexpr uint16_t kListKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_F4, VK_RETURN, VK_ESCAPE};
  const HWND combo = GetParent(edit);
  if (message == WM_SYSKEYDOWN || (message == WM_KEYDOWN && std::ranges::count(kListKeys, wparam)))
    return SendMessage(combo, message, wparam, lparam);
  const LRESULT result = EditProc(edit, message, wparam, lparam);
  return message == WM_GETDLGCODE ? result | SendMessage(combo, message, wparam, lparam) : result;
}

class ComboBox : public StockControl {
 public:
  using StockControl::StockControl;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (const uint16_t translated = Translate(kListMessages, message))
      return AskList(translated, wparam, lparam);
    if (const uint16_t translated = Translate(kEditMessages, message); translated && edit_)
      return SendMessage(edit_, translated, wparam, lparam);
    if (HandleInput(message, wparam, lparam)) return 0;
    switch (message) {
      case WM_NCCREATE:
        list_styles_ = Style() & WS_VSCROLL;
        SetStyleBits(window_, WS_VSCROLL | WS_HSCROLL | WS_BORDER, false);
        return Default(message, wparam, lparam);
      case WM_CREATE:
        return Create() ? 0 : -1;
      case WM_DESTROY:
        return DestroyWindow(list_);
      case WM_SETFONT:
        Default(message, wparam, lparam);
        for (const HWND part : {edit_, list_}) SendMessage(part, message, wparam, lparam);
        [[fallthrough]];
      case WM_SIZE:
        LayOut();
        return 0;
      case WM_ENABLE:
        for (const HWND part : {edit_, list_}) EnableWindow(part, wparam);
        return Default(message, wparam, lparam);
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_GETTEXT:
        return CopyText(TextBuffer(FromParam<char>(lparam), wparam), SelectedText());
      case WM_GETTEXTLENGTH:
        return SelectedText().size();
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS |
               (dropped_ && (wparam == VK_RETURN || wparam == VK_ESCAPE) ? DLGC_WANTALLKEYS : 0);
      case CB_SHOWDROPDOWN:
        wparam ? Drop() : Close();
        return true;
      case CB_GETDROPPEDSTATE:
        return dropped_;
      case WM_COMMAND:
        OnCommand(HWND(LOWORD(lparam)), HIWORD(lparam));
        return 0;
      case WM_CTLCOLOR:
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
      case WM_COMPAREITEM:
      case WM_DELETEITEM:
        return SendMessage(GetParent(window_), message, wparam, lparam);
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  bool HandleInput(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_SETFOCUS:
        edit_ ? void(SetFocus(edit_)) : OnFocusChange();
        return true;
      case WM_KILLFOCUS:
        OnFocusChange();
        return true;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        SetFocus(window_);
        Drop();
        if (dropped_) SetCapture(window_);  // The list must not see this click end.
        return true;
      case WM_MOUSEMOVE:
        if (const POINT point = MapPoint(window_, list_, MAKEPOINT(lparam));
            HasCapture() && ClientRect(list_).Contains(point)) {
          SetCapture(list_);
          SendMessage(list_, WM_LBUTTONDOWN, wparam, MAKELONG(point.x, point.y));
        }
        return true;
      case WM_LBUTTONUP:
        if (HasCapture()) SetCapture(dropped_ ? list_ : nullptr);
        Invalidate();
        return true;
      case WM_SYSKEYDOWN:
        if (wparam != VK_UP && wparam != VK_DOWN) return false;
        OnKey(VK_F4);
        return true;
      case WM_KEYDOWN:
        OnKey(wparam);
        return true;
      case WM_CHAR:
        SendMessage(list_, message, wparam, lparam);
        return true;
      default:
        return false;
    }
  }

  uint32_t Type() const { return Style() & CBS_TYPEMASK; }
  bool IsSimple() const { return Type() <= CBS_SIMPLE; }
  int Selected() const { return SendMessage(list_, LB_GETCURSEL); }
  bool KeepsTexts() const { return !Has(CBS_OWNERDRAWFIXED) || Has(CBS_HASSTRINGS); }
  std::string SelectedText() const { return KeepsTexts() ? ListItemText(list_, Selected()) : ""; }

  RECT Box() const { return {0, 0, Client().Width(), box_height_}; }
  RECT DropButton() const {
    return {Box().right - (IsSimple() ? 0 : kScrollBarWidth), 0, Box().right, box_height_};
  }
  RECT Field() const {
    return RECT{0, 0, DropButton().left + (IsSimple() ? 0 : kBorder), box_height_}.Inflated(
        -kFieldInset, -kFieldInset);
  }

  bool Create() {
    uint32_t list_style = WS_CHILD | WS_BORDER | LBS_NOTIFY | list_styles_ |
                          (IsSimple() ? WS_VISIBLE : LBS_NOINTEGRALHEIGHT);
    if (Has(CBS_SORT)) list_style |= LBS_SORT;
    if (Has(CBS_OWNERDRAWFIXED))
      list_style |= LBS_OWNERDRAWFIXED | (Has(CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0);
    list_ = CreateWindow(kComboListClass, "", list_style, 0, 0, 0, 0, window_, HMENU(kListId));
    if (!IsSimple()) SetParent(list_, nullptr);
    if (Type() != CBS_DROPDOWNLIST) {
      edit_ = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
                           HMENU(kEditId));
      SubclassWindow(edit_, ComboEditProc);
    }
    LayOut();
    return IsWindow(list_);
  }

  /// A combo box that drops is only as high as its box; any more height is that of its list.
  void LayOut() {
    if (laying_out_) return;
    const ScopedValue guard(laying_out_, true);
    const RECT client = Client();
    if (client.Height() > box_height_) full_height_ = client.Height();
    box_height_ =
        std::max<int>(BaseUnits(font_).cy, SendMessage(list_, LB_GETITEMHEIGHT)) + 2 * kFieldInset;
    MoveWindow(edit_, Field());
    if (IsSimple()) {
      MoveWindow(list_, {0, box_height_ - kBorder, client.right, client.bottom});
    } else {
      SetWindowPos(window_, nullptr, 0, 0, client.Width(), box_height_, SWP_NOMOVE | SWP_NOZORDER);
    }
  }

  LRESULT AskList(uint16_t message, WPARAM wparam, LPARAM lparam) {
    const LRESULT result = SendMessage(list_, message, wparam, lparam);
    if (message == LB_SETCURSEL || message == LB_RESETCONTENT ||
        (message == LB_SELECTSTRING && result != LB_ERR))
      ShowSelection();
    if (message == LB_DELETESTRING) Invalidate();
    return result;
  }

  void ShowSelection() {
    const ScopedValue guard(setting_text_, true);
    accepted_ = Selected();
    SetWindowText(edit_, SelectedText().c_str());
    SendMessage(edit_, EM_SETSEL, 0, kSelectAll);
    Invalidate();
  }

  void Notify(uint16_t code) const {
    SendMessage(window_, WM_COMMAND, GetDlgCtrlID(window_), MAKELONG(window_, code));
  }

  void Drop() {
    if (IsSimple() || std::exchange(dropped_, true)) return;
    if (edit_)
      SendMessage(
          list_, LB_SETCURSEL,
          SendMessage(list_, LB_FINDSTRINGEXACT, kNoItem, ToParam(WindowText(edit_).c_str())));
    accepted_ = Selected();

    const RECT box = WindowRect(window_);
    const int row = std::max<int>(SendMessage(list_, LB_GETITEMHEIGHT), 1);
    const int rows =
        std::min<int>((full_height_ - box_height_) / row, SendMessage(list_, LB_GETCOUNT));
    const int height = std::max(rows, 1) * row + 2 * kBorder;
    const bool fits_below = box.bottom + height <= GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(list_, box.left, fits_below ? box.bottom - kBorder : box.top + kBorder - height,
               box.Width(), height, true);
    SendMessage(list_, LB_SETCURSEL, accepted_);
    Notify(CBN_DROPDOWN);
    if (!dropped_) return;
    ShowWindow(list_, SW_SHOWNA);
    SetCapture(list_);
    Invalidate();
  }

  /// An item that the pointer merely passed over is not chosen.
  void Close() {
    if (!std::exchange(dropped_, false)) return;
    if (HasCapture()) ReleaseCapture();
    ShowWindow(list_, SW_HIDE);
    SendMessage(list_, LB_SETCURSEL, accepted_);
    Invalidate();
    Notify(CBN_CLOSEUP);
  }

  void Accept() {
    const bool changed = Selected() != accepted_;
    ShowSelection();
    if (changed) Notify(CBN_SELCHANGE);
  }

  void OnKey(uint16_t key) {
    if (key == VK_F4) return dropped_ ? Close() : Drop();
    if (key == VK_RETURN && dropped_) Accept();
    if (key == VK_RETURN || key == VK_ESCAPE) return Close();
    SendMessage(list_, WM_KEYDOWN, key);
  }

  void OnFocusChange() {
    const bool focused = HasFocus() || (edit_ && GetFocus() == edit_);
    if (std::exchange(focused_, focused) == focused) return;
    focused ? void(SendMessage(edit_, EM_SETSEL, 0, kSelectAll)) : Close();
    Invalidate();
    Notify(focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
  }

  void OnCommand(HWND sender, uint16_t code) {
    if (sender == window_) {
      NotifyParent(window_, code);
    } else if (sender == list_) {
      if (code == kListItemChosen) SetFocus(window_);
      if (code == LBN_SELCHANGE || code == kListItemChosen) Accept();
      if (code == LBN_SELCANCEL || code == kListItemChosen) Close();
    } else if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      OnFocusChange();
    } else if (!setting_text_ && (code == EN_UPDATE || code == EN_CHANGE)) {
      Notify(code == EN_UPDATE ? CBN_EDITUPDATE : CBN_EDITCHANGE);
    }
  }

  void Paint(HDC dc) const {
    const RECT box = Box();
    FillRect(dc, &box, Prepare(dc, CTLCOLOR_EDIT));
    Outline(dc, box);
    if (!IsSimple())
      DrawArrowButton(dc, DropButton(), Direction::kDown, HasCapture(), IsWindowEnabled(window_));
    if (edit_) return;

    const bool marked = focused_ && !dropped_;
    if (Has(CBS_OWNERDRAWFIXED)) {
      const uint16_t state =
          (marked ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
      DRAWITEMSTRUCT item{ODT_COMBOBOX,
                          GetDlgCtrlID(window_),
                          WordOf(accepted_),
                          ODA_DRAWENTIRE,
                          state,
                          window_,
                          dc,
                          Field(),
                          SendMessage(list_, LB_GETITEMDATA, accepted_)};
      SendMessage(window_, WM_DRAWITEM, item.CtlID, ToParam(&item));
      return;
    }
    const RECT mark = Field().Inflated(1, 1);
    if (marked) Fill(dc, mark, COLOR_HIGHLIGHT);
    DrawLabel(dc, ListItemText(list_, dropped_ ? accepted_ : Selected()), Field().Inflated(-1, 0),
              marked ? COLOR_HIGHLIGHTTEXT : TextColor(COLOR_WINDOWTEXT), DT_NOPREFIX);
    if (marked) DrawFocusRect(dc, &mark);
  }

  HWND list_;
  HWND edit_;
  uint32_t list_styles_ = 0;
  int box_height_ = 0;
  int full_height_ = 0;
  int accepted_ = LB_ERR;  ///< The item that the field shows.
  bool dropped_ = false;
  bool focused_ = false;
  bool laying_out_ = false;
  bool setting_text_ = false;
};

}  // namespace

LRESULT ComboBoxProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<ComboBox>(window, message, wparam, lparam);
}

}  // namespace brevon::window
