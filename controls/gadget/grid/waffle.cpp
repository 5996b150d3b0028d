#include "controls/waffle.h"

#include <optional>

#include "controls/combo.h"
#include "controls/date_tracker.h"
#include "controls/gadget/core/gadget.h"
#include "controls/gadget/grid/cell_store.h"
#include "foundation/datetime_text.h"
#include "platform/controls.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"
#include "platform/text_list.h"

namespace brevon::gadget {
namespace {

enum ChildId : uint16_t { kEditId = 30001, kScrollBarId, kHeaderId };

constexpr int kTextInset = 3;
constexpr int kFrameThickness = 3;
constexpr int kDropDownRows = 5;

struct Column {
  /// Null when the header has none.
  HWND DropDown() const {
    const HWND window(SendMessage(header, QCM_GETDROPDOWN));
    return window == HWND_BROADCAST ? nullptr : window;
  }

  WAFFLECOLUMN definition;
  HWND header;
  uint16_t kind = QCK_LISTBOX;
  int left = 0;
  int right = 0;
};

class Waffle : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        return Create() ? 0 : -1;
      case WM_SIZE:
        LayOut();
        return 0;
      case WM_SETFOCUS:
        SetFocus(edit_);
        return 0;
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_SETFONT:
        SetFont(HFONT(wparam));
        return 0;
      case WM_GETFONT:
        return given_font_.value;
      case WM_MEASUREITEM:
      case WM_DRAWITEM:
        SendMessage(GetParent(window_), message, 0, lparam);
        return 0;
      case WM_COMMAND:
        OnCommand(wparam, HIWORD(lparam));
        return 0;
      case WM_VSCROLL:
        Scroll(wparam, LOWORD(lparam));
        return 0;
      case WM_LBUTTONDOWN:
        OnPress(wparam, MAKEPOINT(lparam));
        return 0;
      default:
        return message > WM_USER ? HandleLayout(message, wparam, lparam)
                                 : Default(message, wparam, lparam);
    }
  }

  LRESULT HandleEdit(uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDBLCLK || (message == WM_CHAR && wparam == VK_TAB)) return 0;
    if (message == WM_SYSKEYDOWN && wparam == VK_DOWN && !columns_.empty())
      return SendMessage(columns_[CurrentColumn()].header, QCM_SHOWDROPDOWN, true);
    if (const auto cell = message == WM_KEYDOWN ? CellAfterKey(wparam) : std::nullopt)
      return MoveTo(*cell, true);
    return CallWindowProc(edit_procedure_, edit_, message, wparam, lparam);
  }

 private:
  LRESULT HandleLayout(uint16_t message, WPARAM wparam, LPARAM lparam) {
    const auto named = std::ranges::find(columns_, wparam,
                                         [](const Column& column) { return column.definition.id; });
    const Column column = named == columns_.end() ? Column() : *named;
    switch (message) {
      case WFM_SETROWS:
        rows_ = wparam;
        LayOut();
        return 1;
      case WFM_ADDCOLUMN:
        return AddColumn(*FromParam<WAFFLECOLUMN>(lparam)) ? 1 : -1;
      case WFM_SETTITLE:
        SetWindowText(column.header, FromParam<const char>(lparam));
        if (column.header) InvalidateRect(column.header, nullptr, false);
        return 1;
      case WFM_ADDCHOICE:
        return column.kind == QCK_DATETRACKER
                   ? 0
                   : LOWORD(SendMessage(column.DropDown(), LB_ADDSTRING, 0, lparam));
      case WFM_GETHEADER:
        return column.header.value;
      case WFM_SETDROPDOWN:
        if (wparam < columns_.size()) SetDropDown(columns_[wparam], LOBYTE(lparam), 0);
        return -1;
      case WFM_SETCELL:
        return MoveTo(static_cast<int16_t>(wparam), true);
      case WFM_GETROW:
        return current_ / Stride();
      case WFM_GETCOLUMN:
        return CurrentColumn();
      case WFM_GETCELL:
        return current_;
      case WFM_INSERTROW:
        MoveTo(RowStart(), true);
        store_.Insert(RowStart(), Stride());
        return ShowCurrent();
      case WFM_DELETEROW:
        store_.Erase(RowStart(), Stride());
        return ShowCurrent();
      default:
        return HandleTexts(message, wparam, lparam);
    }
  }

  LRESULT HandleTexts(uint16_t message, WPARAM wparam, LPARAM lparam) {
    char* const text = FromParam<char>(lparam);
    switch (message) {
      case WFM_STORETEXT:
      case WFM_SETTEXT:
        return SetText(wparam, text, message == WFM_SETTEXT) ? 1 : -1;
      case WFM_STORECOLUMN:
      case WFM_SETCOLUMN: {
        bool all = true;
        int cell = wparam;
        for (const char* each : TextsIn(text))
          all &= SetText(std::exchange(cell, cell + Stride()), each, message == WFM_SETCOLUMN);
        Invalidate(true);
        return all ? 1 : -1;
      }
      case WFM_GETTEXT:
        CopyText({text, kWaffleTextSize}, store_.Text(wparam));
        return 1;
      case WFM_GETLASTROW:
        return store_.LastCell() / Stride();
      case WFM_GETROWSIZE:
      case WFM_GETROWTEXTS:
      case WFM_GETCOLUMNSIZE:
      case WFM_GETCOLUMNTEXTS: {
        const bool by_row = message <= WFM_GETROWTEXTS;
        const std::string list = store_.List(
            [&](int cell) { return (by_row ? cell / Stride() : cell % Stride()) == wparam; });
        if (message == WFM_GETROWSIZE || message == WFM_GETCOLUMNSIZE) return std::ssize(list);
        std::ranges::copy(list, text);
        return 1;
      }
      default:
        return 0;
    }
  }

  // ---- Children and layout ----

  HWND AddChild(const char* class_name, uint16_t id, uint32_t style, int height = 0) const {
    return CreateWindow(class_name, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0,
                        height, window_, HMENU(id));
  }

  bool Create() {
    SetStyleBits(window_, WS_CLIPCHILDREN, true);
    edit_ = AddChild("Edit", kEditId, ES_AUTOHSCROLL);
    scroll_bar_ = AddChild("ScrollBar", kScrollBarId, SBS_VERT);
    if (!edit_ || !scroll_bar_) return Fail(RV_UserError);
    SendMessage(edit_, EM_LIMITTEXT, kWaffleTextSize);
    edit_procedure_ = SubclassWindow(edit_, GADWEDITSUBPROC);
    SetFont(nullptr);
    return true;
  }

  /// The headers are bold and the cells are not; whichever the given font is not, is made from it.
  void SetFont(HFONT font) {
    LOGFONT other{};
    given_font_ = cell_font_ = header_font_ = font;
    made_font_.reset();
    if (GetObject(font, &other)) {
      const bool normal = other.lfWeight <= FW_NORMAL;
      other.lfWeight = normal ? FW_BOLD : FW_NORMAL;
      made_font_.reset(CreateFontIndirect(&other));
      (normal ? header_font_ : cell_font_) = made_font_.get();
    }
    const TEXTMETRIC metrics = FontMetrics(header_font_);
    row_height_ = metrics.tmHeight + metrics.tmInternalLeading + 2;
    character_width_ = metrics.tmAveCharWidth;
    for (const Column& column : columns_) GiveFonts(column);
    SendMessage(edit_, WM_SETFONT, cell_font_.value, true);
    LayOut();
  }

  void GiveFonts(const Column& column) const {
    SendMessage(column.header, WM_SETFONT, header_font_.value, true);
    SendMessage(column.DropDown(), WM_SETFONT, cell_font_.value);
  }

  bool SetDropDown(Column& column, uint8_t kind, uint32_t style) const {
    column.kind = kind;
    const bool made =
        SendMessage(column.header, QCM_SETDROPDOWN, LOBYTE(column.definition.id) << 8 | kind,
                    style | (kind == QCK_LISTBOX ? WS_VSCROLL | LBS_NOTIFY : 0)) != -1;
    GiveFonts(column);
    SendMessage(column.header, QCM_SETDROPHEIGHT, kDropDownRows * row_height_);
    return made;
  }

  bool AddColumn(const WAFFLECOLUMN& definition) {
    Column column{definition, AddChild(kComboClass, kHeaderId, QCS_CLOSEONCHOICE | QCS_NOEDIT,
                                       kDropDownRows * row_height_)};
    SetWindowPos(column.header, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    GiveFonts(column);
    if (!column.header ||
        (definition.hasList &&
         !SetDropDown(column, QCK_LISTBOX,
                      definition.listStyle | (definition.sorted ? LBS_SORT : 0)))) {
      DestroyWindow(column.header);
      return false;
    }
    columns_.push_back(column);
    LayOut();
    return true;
  }

  /// The number of columns, for arithmetic: a grid without any counts as having one.
  int Stride() const { return std::max<int>(columns_.size(), 1); }
  int CurrentColumn() const { return current_ % Stride(); }
  int RowStart() const { return current_ - CurrentColumn(); }
  int HeaderHeight() const { return columns_.empty() ? 0 : row_height_; }
  int VisibleRows() const { return (Client().bottom - HeaderHeight()) / row_height_; }
  int TopRow() const { return GetScrollPos(scroll_bar_, SB_CTL); }

  void LayOut() {
    if (const int spare = Client().bottom % row_height_; spare != 0 && !HasStyle(WFS_KEEPHEIGHT)) {
      const SIZE outer = WindowRect(window_).Size();
      SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy - spare, SWP_NOMOVE | SWP_NOZORDER);
    }
    const RECT client = Client();
    const int hidden_rows = std::max(rows_ - VisibleRows(), 0);
    const int bar_width = hidden_rows > 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    SetScrollRange(scroll_bar_, SB_CTL, 0, hidden_rows, true);
    MoveWindow(scroll_bar_, client.right - bar_width, row_height_ + 1, bar_width,
               client.bottom - row_height_ - 1, true);

    ShareWidth(client.right - bar_width);
    for (const Column& column : std::vector(columns_)) {
      // Neighbours share a line, and the last one reaches over the scroll bar.
      const bool is_last = column.header == columns_.back().header;
      MoveWindow(column.header,
                 {column.left, 0, column.right + (is_last && bar_width ? bar_width : 1),
                  kDropDownRows * row_height_});
      SendMessage(column.header, QCM_SETDROPHEIGHT, kDropDownRows * row_height_);
    }
    PlaceEdit();
  }

  void ShareWidth(int width) {
    int flexible = 0;
    for (const Column& column : columns_) {
      column.definition.width == kFlexibleWidth
          ? ++flexible
          : width -= column.definition.width * character_width_;
    }
    int edge = 0;
    for (Column& column : columns_) {
      int share = column.definition.width * character_width_;
      if (column.definition.width == kFlexibleWidth) {
        share = std::max((width + flexible - 1) / flexible, 0);
        width -= share;
        --flexible;
      }
      column.left = edge;
      column.right = edge = std::min<int>(edge + share, INT16_MAX);
    }
  }

  RECT CellRect(int cell) const {
    if (columns_.empty()) return {};
    const Column& column = columns_[cell % Stride()];
    const int top = row_height_ * (1 + cell / Stride() - TopRow());
    return {column.left, top, column.right, top + row_height_};
  }

  void PlaceEdit() const {
    const RECT cell = CellRect(current_);
    MoveWindow(edit_,
               {cell.left + kTextInset, cell.top + 2, cell.right - kTextInset, cell.bottom - 1});
    Invalidate(true);
  }

  void Paint(HDC dc) const {
    const RECT client = Client();
    for (int row = 1; row <= std::min(rows_, VisibleRows() + 1); ++row)
      FillSolid(dc, RECT::At({0, row * row_height_}, {client.right, 1}), kLightGray);
    for (const Column& column : columns_)
      FillSolid(dc, {column.right, row_height_, column.right + 1, client.bottom}, kLightGray);
    const RECT body{0, row_height_ + 1, client.right, client.bottom};
    FrameRect(dc, &body, GetStockObject(BLACK_BRUSH));

    IntersectClipRect(dc, 1, HeaderHeight(), client.right - 1, client.bottom - 1);
    SelectObject(dc, cell_font_);
    SetBkMode(dc, TRANSPARENT);
    for (const auto& [cell, text] : store_.entries()) {
      RECT rect = CellRect(cell);
      rect.left += kTextInset;
      if (cell != current_ && RectVisible(dc, &rect))
        DrawText(dc, text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (!has_focus_ || columns_.empty()) return;
    const RECT cell = CellRect(current_);
    const RECT outer{cell.left - 1, cell.top - 1, cell.right + 2, cell.bottom + 2};
    const RECT inner = outer.Inflated(-kFrameThickness, -kFrameThickness);
    ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    InvertRect(dc, &outer);
  }

  // ---- The current cell ----

  bool SetText(int cell, const char* given, bool show) {
    const std::string_view text = TextOrEmpty(given);
    if (text.size() >= kWaffleTextSize) return Fail(RV_Failure);
    if (show && cell == current_) SetWindowText(edit_, given);
    store_.Store(cell, text);
    return true;
  }

  void KeepEdit() { store_.Store(current_, WindowText(edit_).substr(0, kWaffleTextSize - 1)); }

  LRESULT ShowCurrent() const {
    SetWindowText(edit_, store_.Text(current_).c_str());
    SendMessage(edit_, EM_SETSEL, 0, kSelectAll);
    PlaceEdit();
    return 0;
  }

  LRESULT MoveTo(int cell, bool notify) {
    const int column = (cell % Stride() + Stride()) % Stride();
    if (cell < 0) cell = column;
    if (rows_ > 0 && cell / Stride() >= rows_) cell = column + Stride() * (rows_ - 1);
    KeepEdit();
    current_ = cell;
    const int row = cell / Stride();
    SetScrollPos(scroll_bar_, SB_CTL, std::min(std::max(TopRow(), row - VisibleRows() + 1), row),
                 true);
    ShowCurrent();
    if (notify) Notify(WFN_CELLCHANGE);
    return 1;
  }

  void Scroll(uint16_t code, int thumb) const {
    const int targets[] = {TopRow() - 1, TopRow() + 1, TopRow() - VisibleRows(),
                           TopRow() + VisibleRows(), thumb};
    if (code > SB_THUMBPOSITION) return;
    SetScrollPos(scroll_bar_, SB_CTL, targets[code], true);
    PlaceEdit();
  }

  std::optional<int> CellAfterKey(uint16_t key) const {
    const uint32_t selection = SendMessage(edit_, EM_GETSEL);
    const int length = GetWindowTextLength(edit_);
    const bool shift = IsKeyDown(VK_SHIFT);
    if (key == VK_PRIOR || key == VK_NEXT)
      return current_ + (key == VK_NEXT ? 1 : -1) * VisibleRows() * Stride();
    if (key == VK_UP || key == VK_DOWN) return current_ + (key == VK_DOWN ? 1 : -1) * Stride();
    if (key == VK_HOME && shift) return 0;
    if (key == VK_END && shift) return Stride() * rows_ - 1;
    if (key == VK_LEFT && selection == 0) return current_ - 1;
    if (key == VK_RIGHT && selection == MAKELONG(length, length)) return current_ + 1;
    return std::nullopt;
  }

  void OnPress(WPARAM keys, POINT point) {
    const auto hit = std::ranges::find_if(columns_, [&](const Column& column) {
      return point.x >= column.left && point.x < column.right;
    });
    if (hit == columns_.end()) return;
    MoveTo(
        (TopRow() + (point.y - HeaderHeight()) / row_height_) * Stride() + (hit - columns_.begin()),
        true);
    SetFocus(window_);
    const POINT in_edit = MapPoint(window_, edit_, point);
    SendMessage(edit_, WM_LBUTTONDOWN, keys, MAKELONG(in_edit.x, in_edit.y));
  }

  void TrackFocus() {
    const HWND focus = GetFocus();
    const auto holds_focus = [&](const Column& column) {
      return column.header == focus || IsChild(column.header, focus);
    };
    const bool inside = focus == edit_ || std::ranges::any_of(columns_, holds_focus);
    if (!inside && focus != window_) KeepEdit();
    if (std::exchange(has_focus_, inside) != inside) Invalidate(true);
  }

  // ---- Notifications of the children ----

  void OnCommand(uint16_t id, uint16_t code) {
    if (id == kEditId && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) TrackFocus();
    if (id == kHeaderId && code == QCN_ERROR) Notify(WFN_ERROR);
    if (id == kHeaderId && code == QCN_DROPCHANGE) OnDropChange();
    if (id >= kEditId) return;
    for (const Column& column : std::vector(columns_)) {
      if (column.definition.id == id) OnDropDownCommand(column, code);
    }
  }

  void OnDropChange() {
    const auto dropped = std::ranges::find_if(
        columns_, [](const Column& column) { return SendMessage(column.header, QCM_ISDROPPED); });
    if (dropped == columns_.end()) {
      SetFocus(edit_);
      return;
    }
    const Column column = *dropped;
    if (column.kind != QCK_LISTBOX && column.kind != QCK_DATETRACKER) return;
    MoveTo(RowStart() + (dropped - columns_.begin()), column.kind == QCK_LISTBOX);
    if (column.kind != QCK_LISTBOX) return;
    const LRESULT item = SendMessage(column.DropDown(), LB_FINDSTRINGEXACT, 0,
                                     ToParam(store_.Text(current_).c_str()));
    SendMessage(column.DropDown(), LB_SETCURSEL, std::max<LRESULT>(item, 0));
  }

  void OnDropDownCommand(const Column& column, uint16_t code) {
    const HWND drop_down = column.DropDown();
    if (column.kind == QCK_LISTBOX) {
      const LRESULT item = SendMessage(drop_down, LB_GETCURSEL);
      if (code == LBN_SELCHANGE && item != LB_ERR)
        SetWindowText(edit_, ListItemText(drop_down, item).c_str());
      if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS) TrackFocus();
    } else if (column.kind == QCK_DATETRACKER && code == DTN_CHOSEN) {
      OSDATETIME date = kNoDateLow;
      SendMessage(drop_down, DTM_GETDATE, 0, ToParam(&date));
      SetWindowText(edit_, DateTimeText(date, nullptr, kShortDate).c_str());
    }
  }

  HWND edit_;
  HWND scroll_bar_;
  WNDPROC edit_procedure_ = nullptr;
  HFONT given_font_;
  HFONT cell_font_;
  HFONT header_font_;
  UniqueFont made_font_;
  int row_height_ = 1;
  int character_width_ = 1;

  std::vector<Column> columns_;
  CellStore store_;
  int rows_ = 0;
  int current_ = 0;
  bool has_focus_ = false;
};

const GadgetClass kClass({.name = kWaffleClass,
                          .style = kRedrawnOnSize,
                          .procedure = GADWWNDPROC,
                          .cursor = IDC_IBEAM,
                          .background = kWindowColor});

}  // namespace
}  // namespace brevon::gadget

using namespace brevon;
using namespace brevon::gadget;

LRESULT GADWWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<Waffle>(window, message, wparam, lparam);
}

LRESULT GADWEDITSUBPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ChildWindowProc<Waffle, &Waffle::HandleEdit>(window, message, wparam, lparam);
}
