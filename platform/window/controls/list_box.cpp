// The class "ListBox", which is also the list of a combo box. All its rows are equally high.

#include <deque>
#include <optional>

#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"
#include "platform/window/controls/stock_control.h"

namespace brevon::window {
namespace {

constexpr int kNone = -1;
constexpr int kMaxItems = INT16_MAX;
constexpr int kTextMargin = 2;
constexpr uint16_t kDragTimer = 0xFFFE;
constexpr uint16_t kDragInterval = 80;

/// What the owner answers to WM_VKEYTOITEM when it has dealt with the key itself.
constexpr int kKeyHandled = -2;

class ListBox : public StockControl {
 public:
  explicit ListBox(HWND window)
      : StockControl(window),
        in_combo_(HasClass(window, kComboListClass)),
        owner_(GetParent(window)),
        scroll_styles_(Style() & (WS_VSCROLL | WS_HSCROLL)) {}

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message >= WM_USER) {
      const int index = static_cast<int16_t>(wparam);
      const auto result = HandleItemMessage(message, index, lparam);
      return result ? *result : HandleListMessage(message, index, lparam);
    }
    if (HandleInput(message, wparam, lparam)) return 0;
    switch (message) {
      case WM_CREATE:
        MeasureRows();
        return 0;
      case WM_DESTROY:
        Clear();
        return 0;
      case WM_SETFONT:
        Default(message, wparam, lparam);
        if (!IsOwnerDrawn()) MeasureRows();
        return 0;
      case WM_SIZE:
        Fit();
        return 0;
      case WM_SETREDRAW:
        Default(message, wparam, lparam);
        if (wparam) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_PAINT:
        Paint(Painting(window_));
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  struct Item {
    std::string text;
    intptr_t data = 0;
    bool selected = false;
  };

  // ---- Messages ----

  /// Those whose wParam must name an item.
  std::optional<LRESULT> HandleItemMessage(uint16_t message, int index, LPARAM lparam) {
    constexpr uint16_t kMessages[] = {LB_DELETESTRING, LB_GETSEL,      LB_GETTEXT,
                                      LB_GETTEXTLEN,   LB_GETITEMDATA, LB_SETITEMDATA,
                                      LB_GETITEMRECT,  LB_SETTOPINDEX, LB_SETCARETINDEX};
    if (!std::ranges::count(kMessages, message)) return std::nullopt;
    if (!IsItem(index)) return LB_ERR;
    Item& item = items_[index];
    switch (message) {
      case LB_DELETESTRING:
        return Delete(index);
      case LB_GETSEL:
        return item.selected;
      case LB_GETTEXT:
        if (KeepsTexts())
          return CopyText({FromParam<char>(lparam), item.text.size() + 1}, item.text);
        std::memcpy(FromParam<void>(lparam), &item.data, sizeof item.data);
        return sizeof item.data;
      case LB_GETTEXTLEN:
        return KeepsTexts() ? item.text.size() : sizeof item.data;
      case LB_GETITEMDATA:
        return item.data;
      case LB_SETITEMDATA:
        item.data = lparam;
        return 0;
      case LB_GETITEMRECT:
        *FromParam<RECT>(lparam) = RowRect(index);
        return 0;
      case LB_SETTOPINDEX:
        ScrollTo(index);
        return 0;
      default:
        SetCaret(index);
        return 0;
    }
  }

  LRESULT HandleListMessage(uint16_t message, int index, LPARAM lparam) {
    switch (message) {
      case LB_ADDSTRING:
        return Insert(Has(LBS_SORT) ? SortedPlace(lparam) : Count(), lparam);
      case LB_INSERTSTRING:
        return Insert(index == kNone ? Count() : index, lparam);
      case LB_RESETCONTENT:
        Clear();
        return 0;
      case LB_GETCOUNT:
        return Count();
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT:
        return Search(index, lparam, message == LB_FINDSTRINGEXACT);
      case LB_SELECTSTRING:
        index = Search(index, lparam, false);
        return index == kNone ? LB_ERR : SelectOnly(index);
      case LB_SETCURSEL:
        return IsMultiple() || index >= Count() ? LB_ERR : SelectOnly(index);
      case LB_GETCURSEL:
        return IsItem(caret_) && (IsMultiple() || items_[caret_].selected) ? caret_ : LB_ERR;
      case LB_SETSEL: {
        const int item = static_cast<int16_t>(lparam);
        return item == kNone  ? SelectRange(0, Count() - 1, index)
               : IsItem(item) ? SelectRange(item, item, index)
                              : LB_ERR;
      }
      case LB_SELITEMRANGE:
        return SelectRange(LOWORD(lparam), HIWORD(lparam), index);
      case LB_GETSELCOUNT:
        return IsMultiple() ? std::ranges::count(items_, true, &Item::selected) : LB_ERR;
      case LB_GETSELITEMS:
        return IsMultiple() ? ListSelected(std::span(FromParam<int>(lparam), std::max(index, 0)))
                            : LB_ERR;
      case LB_GETCARETINDEX:
        return caret_;
      case LB_GETTOPINDEX:
        return top_;
      case LB_GETITEMHEIGHT:
        return row_height_;
      case LB_SETITEMHEIGHT:
        SetRowHeight(LOWORD(lparam));
        return 0;
      case LB_GETHORIZONTALEXTENT:
        return extent_;
      case LB_SETHORIZONTALEXTENT:
        extent_ = std::max(index, 0);
        ScrollTo(top_);
        return 0;
      case LB_SETTABSTOPS:
        tab_stops_.assign(FromParam<int>(lparam), FromParam<int>(lparam) + std::max(index, 0));
        Invalidate();
        return Has(LBS_USETABSTOPS);
      default:
        return 0;
    }
  }

  bool HandleInput(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateRow(caret_);
        Notify(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return true;
      case WM_LBUTTONDBLCLK:
        if (in_combo_ || !IsItem(RowAt(MAKEPOINT(lparam)))) {
          OnPress(MAKEPOINT(lparam));
        } else if (Has(LBS_NOTIFY)) {
          Notify(LBN_DBLCLK);
        }
        return true;
      case WM_LBUTTONDOWN:
        OnPress(MAKEPOINT(lparam));
        return true;
      case WM_MOUSEMOVE:
        OnDrag(MAKEPOINT(lparam));
        return true;
      case WM_LBUTTONUP:
        OnRelease();
        return true;
      case WM_KEYDOWN:
        OnKey(wparam);
        return true;
      case WM_CHAR:
        OnCharacter(static_cast<char>(wparam));
        return true;
      case WM_VSCROLL:
        ScrollTo(Scrolled(top_, wparam, LOWORD(lparam), 1, PageStep()));
        return true;
      case WM_HSCROLL:
        left_ =
            Scrolled(left_, wparam, LOWORD(lparam), BaseUnits(font_).cx, Client().Width() * 2 / 3);
        ScrollTo(top_);
        return true;
      default:
        return false;
    }
  }

  // ---- Items ----

  int Count() const { return items_.size(); }
  bool IsItem(int index) const { return index >= 0 && index < Count(); }
  bool IsOwnerDrawn() const { return Has(LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
  bool KeepsTexts() const { return !IsOwnerDrawn() || Has(LBS_HASSTRINGS); }
  bool IsMultiple() const { return Has(LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
  bool IsDropped() const { return in_combo_ && !GetParent(window_); }

  /// The control that the owner knows: a combo box speaks for its list.
  HWND Control() const { return in_combo_ ? owner_ : window_; }
  uint16_t ControlType() const { return in_combo_ ? ODT_COMBOBOX : ODT_LISTBOX; }
  HWND Owner() const { return in_combo_ ? owner_ : GetParent(window_); }

  LRESULT AskOwner(uint16_t message, auto record) const {
    return SendMessage(Owner(), message, record.CtlID, ToParam(&record));
  }

  void Notify(uint16_t code) const {
    SendMessage(Owner(), WM_COMMAND, GetDlgCtrlID(window_), MAKELONG(window_, code));
  }

  void NotifySelection() const {
    if (Has(LBS_NOTIFY)) Notify(LBN_SELCHANGE);
  }

  int Compare(LPARAM added, int index) const {
    if (KeepsTexts()) return lstrcmpi(FromParam<const char>(added), items_[index].text.c_str());
    return static_cast<int16_t>(AskOwner(
        WM_COMPAREITEM, COMPAREITEMSTRUCT{ControlType(), GetDlgCtrlID(Control()), Control(),
                                          kNoItem, added, WordOf(index), items_[index].data}));
  }

  int SortedPlace(LPARAM added) const {
    int low = 0;
    for (int high = Count(); low < std::min(high, Count());) {
      const int middle = (low + std::min(high, Count())) / 2;
      Compare(added, middle) < 0 ? high = middle : low = middle + 1;
    }
    return low;
  }

  LRESULT Insert(int index, LPARAM added) {
    if (index < 0 || index > Count()) return LB_ERR;
    if (Count() == kMaxItems) return LB_ERRSPACE;
    if (index <= caret_ && IsItem(caret_) && items_[caret_].selected) ++caret_;
    items_.insert(items_.begin() + index,
                  KeepsTexts()
                      ? Item{.text = std::string(TextOrEmpty(FromParam<const char>(added)))}
                      : Item{.data = added});
    ScrollTo(top_);
    return index;
  }

  LRESULT Delete(int index) {
    if (IsOwnerDrawn())
      AskOwner(WM_DELETEITEM, DELETEITEMSTRUCT{ControlType(), GetDlgCtrlID(Control()),
                                               WordOf(index), Control(), items_[index].data});
    if (IsItem(index)) items_.erase(items_.begin() + index);
    if (caret_ > 0 && (index < caret_ || caret_ == Count())) --caret_;
    ScrollTo(top_);
    return Count();
  }

  void Clear() {
    for (int index = Count() - 1; IsOwnerDrawn() && IsItem(index); --index) Delete(index);
    items_.clear();
    caret_ = anchor_ = left_ = 0;
    ScrollTo(0);
  }

  /// From the item after `start`, round the end.
  int Search(int start, LPARAM wanted, bool whole) const {
    const std::string_view text = KeepsTexts() ? TextOrEmpty(FromParam<const char>(wanted)) : "";
    for (int step = 1; step <= Count(); ++step) {
      const int index = (std::max(start, kNone) + step) % Count();
      const std::string_view candidate = items_[index].text;
      if (KeepsTexts()
              ? EqualIgnoringCase(whole ? candidate : candidate.substr(0, text.size()), text)
              : items_[index].data == wanted)
        return index;
    }
    return kNone;
  }

  // ---- Selection ----

  void Select(int index, bool selected) {
    if (std::exchange(items_[index].selected, selected) != selected) InvalidateRow(index);
  }

  LRESULT SelectOnly(int index) {
    for (int each = 0; each < Count(); ++each) Select(each, each == index);
    if (IsItem(index)) SetCaret(anchor_ = index);
    return index;
  }

  LRESULT SelectRange(int first, int last, bool selected) {
    if (!IsMultiple()) return LB_ERR;
    for (int index = first; index <= std::min(last, Count() - 1); ++index) Select(index, selected);
    return 0;
  }

  LRESULT ListSelected(std::span<int> indexes) const {
    size_t count = 0;
    for (int index = 0; index < Count() && count < indexes.size(); ++index) {
      if (items_[index].selected) indexes[count++] = index;
    }
    return count;
  }

  void SetCaret(int index) {
    InvalidateRow(std::exchange(caret_, index));
    InvalidateRow(index);
    if (index < top_ || index >= top_ + Rows()) ScrollTo(index < top_ ? index : index - Rows() + 1);
  }

  /// What the user's moving to an item does, by the list's kind of selection.
  void MoveTo(int index, bool extend) {
    if (Has(LBS_EXTENDEDSEL) && extend) {
      for (int each = 0; each < Count(); ++each)
        Select(each, each >= std::min(anchor_, index) && each <= std::max(anchor_, index));
    } else if (!Has(LBS_MULTIPLESEL)) {
      SelectOnly(index);
    }
    SetCaret(index);
  }

  void Toggle(int index) {
    Select(index, !items_[index].selected);
    SetCaret(anchor_ = index);
  }

  // ---- The mouse and the keys ----

  int RowAt(POINT point) const { return top_ + (point.y < 0 ? -1 : point.y / row_height_); }

  void OnPress(POINT point) {
    if (IsDropped() && !Client().Contains(point))
      return OnPressBesideRows(MapPoint(window_, nullptr, point));
    if (!in_combo_) SetFocus(window_);
    const int index = RowAt(point);
    if (!IsItem(index)) return;
    Has(LBS_MULTIPLESEL) || (Has(LBS_EXTENDEDSEL) && IsKeyDown(VK_CONTROL))
        ? Toggle(index)
        : MoveTo(index, IsKeyDown(VK_SHIFT));
    dragging_ = true;
    SetCapture(window_);
    SetTimer(window_, kDragTimer, kDragInterval, [](HWND window, uint16_t, uint16_t, uint32_t) {
      const POINT cursor = MapPoint(nullptr, window, MAKEPOINT(GetMessagePos()));
      if (!ClientRect(window).Contains(cursor))
        SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(cursor.x, cursor.y));
    });
  }

  /// A dropped list has the capture, so it also gets what was meant for its scroll bar or
  /// elsewhere.
  void OnPressBesideRows(POINT screen_point) {
    const LPARAM position = MAKELONG(screen_point.x, screen_point.y);
    if (SendMessage(window_, WM_NCHITTEST, 0, position) != HTVSCROLL) return Notify(LBN_SELCANCEL);
    SendMessage(window_, WM_NCLBUTTONDOWN, HTVSCROLL, position);
    if (IsWindowVisible(window_)) SetCapture(window_);
  }

  void OnDrag(POINT point) {
    const bool follows = dragging_ ? HasCapture() : IsDropped() && Client().Contains(point);
    if (!follows || items_.empty()) return;
    const int index = std::clamp(std::min(RowAt(point), top_ + Rows()), 0, Count() - 1);
    if (index != caret_ || IsDropped()) MoveTo(index, true);
  }

  void OnRelease() {
    if (!std::exchange(dragging_, false)) return;
    KillTimer(window_, kDragTimer);
    if (HasCapture()) ReleaseCapture();
    in_combo_ ? Notify(kListItemChosen) : NotifySelection();
  }

  int KeyTarget(uint16_t key) const {
    const bool unselected = !IsMultiple() && !items_[caret_].selected;
    switch (key) {
      case VK_UP:
      case VK_LEFT:
        return std::max(caret_ - !unselected, 0);
      case VK_DOWN:
      case VK_RIGHT:
        return caret_ + !unselected;
      case VK_PRIOR:
        return std::max(caret_ - PageStep(), 0);
      case VK_NEXT:
        return caret_ + PageStep();
      case VK_HOME:
        return 0;
      case VK_END:
        return Count() - 1;
      case VK_SPACE:
        return caret_;
      default:
        return kNone;
    }
  }

  void OnKey(uint16_t key) {
    int target = Has(LBS_WANTKEYBOARDINPUT)
                     ? static_cast<int16_t>(
                           SendMessage(Owner(), WM_VKEYTOITEM, key, MAKELONG(window_, caret_)))
                     : kNone;
    if (target == kKeyHandled || items_.empty()) return;
    if (target == kNone) target = KeyTarget(key);
    if (target < 0) return;
    const bool toggles = key == VK_SPACE && IsMultiple();
    toggles ? Toggle(caret_) : MoveTo(std::min(target, Count() - 1), IsKeyDown(VK_SHIFT));
    if (toggles || !Has(LBS_MULTIPLESEL)) NotifySelection();
  }

  void OnCharacter(char character) {
    if (static_cast<uint8_t>(character) <= ' ' || !KeepsTexts()) return;
    const char prefix[] = {character, '\0'};
    const int index =
        Search(IsItem(caret_) && items_[caret_].selected ? caret_ : kNone, ToParam(prefix), false);
    if (index == kNone) return;
    MoveTo(index, false);
    if (!Has(LBS_MULTIPLESEL)) NotifySelection();
  }

  // ---- Layout and painting ----

  int Rows() const { return std::max(Client().Height() / row_height_, 1); }
  int PageStep() const { return std::max(Rows() - 1, 1); }
  RECT RowRect(int index) const {
    return RECT::At({-left_, (index - top_) * row_height_},
                    {Client().Width() + left_, row_height_});
  }

  void InvalidateRow(int index) const {
    const RECT row = RowRect(index);
    InvalidateRect(window_, &row, false);
  }

  void MeasureRows() {
    MEASUREITEMSTRUCT measure{ControlType(), GetDlgCtrlID(Control()), 0, 0,
                              WordOf(BaseUnits(font_).cy)};
    if (IsOwnerDrawn()) SendMessage(Owner(), WM_MEASUREITEM, measure.CtlID, ToParam(&measure));
    SetRowHeight(measure.itemHeight);
  }

  void SetRowHeight(int height) {
    row_height_ = std::max(height, 1);
    Fit();
  }

  /// Shrinks the window to whole rows, as they are without a horizontal scroll bar.
  void Fit() {
    const SIZE size = WindowRect(window_).Size();
    const int inside = size.cy - (Has(WS_BORDER) ? 2 * kBorder : 0);
    if (!Has(LBS_NOINTEGRALHEIGHT) && inside > row_height_ && inside % row_height_ != 0) {
      SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy - inside % row_height_,
                   SWP_NOMOVE | SWP_NOZORDER);
    }
    ScrollTo(top_);
  }

  static int Scrolled(int position, uint16_t code, int thumb, int line, int page) {
    const int steps[] = {
        position - line, position + line, position - page, position + page, thumb, thumb, 0,
        INT16_MAX};
    return code < std::size(steps) ? steps[code] : position;
  }

  /// Also brings the scroll bars up to date; they show only while there is something to scroll.
  void ScrollTo(int top) {
    const auto last_top = [&] { return std::max(Count() - Rows(), 0); };
    const auto last_left = [&] { return std::max(extent_ - Client().Width(), 0); };
    if (!scrolling_) {
      const ScopedValue guard(scrolling_, true);
      if (scroll_styles_ & WS_HSCROLL) SetScrollRange(window_, SB_HORZ, 0, last_left(), false);
      if (scroll_styles_ & WS_VSCROLL) SetScrollRange(window_, SB_VERT, 0, last_top(), false);
    }
    top_ = std::clamp(top, 0, last_top());
    left_ = std::clamp(left_, 0, last_left());
    SetScrollPos(window_, SB_HORZ, left_, false);
    SetScrollPos(window_, SB_VERT, top_, false);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  }

  void Paint(const Painting& painting) const {
    const HDC dc = painting.dc();
    FillRect(dc, &painting.rect(), Prepare(dc, CTLCOLOR_LISTBOX));
    SetBkMode(dc, IsOwnerDrawn() ? OPAQUE : TRANSPARENT);
    const int last = RowAt({0, painting.rect().bottom - 1});
    for (int index = RowAt(painting.rect().Origin()); index <= last && IsItem(index); ++index) {
      const SavedDC saved(dc);
      IsOwnerDrawn() ? AskOwnerToPaint(dc, index, ODA_DRAWENTIRE) : PaintText(dc, index);
    }
    if (!HasFocus()) return;
    const RECT mark = RowRect(caret_);
    IsOwnerDrawn() && IsItem(caret_) ? AskOwnerToPaint(dc, caret_, ODA_FOCUS)
                                     : DrawFocusRect(dc, &mark);
  }

  void AskOwnerToPaint(HDC dc, int index, uint16_t action) const {
    const uint16_t state = (items_[index].selected ? ODS_SELECTED : 0) |
                           (action == ODA_FOCUS ? ODS_FOCUS : 0) |
                           (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
    AskOwner(WM_DRAWITEM,
             DRAWITEMSTRUCT{ControlType(), GetDlgCtrlID(Control()), WordOf(index), action, state,
                            Control(), dc, RowRect(index), items_[index].data});
  }

  void PaintText(HDC dc, int index) const {
    const RECT row = RowRect(index);
    const std::string& text = items_[index].text;
    if (items_[index].selected) {
      Fill(dc, row, COLOR_HIGHLIGHT);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    const int x = row.left + kTextMargin;
    if (!Has(LBS_USETABSTOPS)) {
      TextOut(dc, x, row.top, text);
      return;
    }
    std::vector<int> stops = tab_stops_;
    for (int& stop : stops) stop = stop * BaseUnits(font_).cx / kDialogUnitsPerBaseWidth;
    TabbedTextOut(dc, x, row.top, text.data(), text.size(), stops.size(), stops.data(), x);
  }

  const bool in_combo_;
  const HWND owner_;
  const uint32_t scroll_styles_;
  std::deque<Item> items_;
  std::vector<int> tab_stops_;
  int row_height_ = 1;
  int top_ = 0;
  int caret_ = 0;  ///< An item whenever there is one.
  int anchor_ = 0;
  int extent_ = 0;
  int left_ = 0;
  bool dragging_ = false;
  bool scrolling_ = false;
};

}  // namespace

LRESULT ListBoxProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<ListBox>(window, message, wparam, lparam);
}

}  // namespace brevon::window
