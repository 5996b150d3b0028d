// The colour combo box: a superclass of the stock one, whose single item holds the chosen entry and
// whose list is painted over with the grid.

#include "controls/color_combo.h"

#include "controls/palette/color_grid.h"
#include "platform/draw/font.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "platform/window_state.h"
#include "services/ids/controls.h"
#include "services/resources.h"

namespace brevon::palette {
namespace {

constexpr uint16_t kBlinkTimer = 1;
constexpr uint16_t kBlinkTime = 350;
constexpr int kNoCell = -1;
constexpr int kStatusPoints = 8;
/// A colour combo box that a client has made under this name is closed like one of ours.
constexpr char kOtherComboClass[] = "kqpal_combo";

// State shared by the colour combo boxes and reached through TheLibrary(). KQREGISTERCLASS fills
// in the base procedure and the item height, so it has to succeed before a control is made. The
// grid, font and label are built on first use and then kept.
struct Library {
  const ColorGrid& Grid() { return grid ? *grid : grid.emplace(); }

  HFONT StatusFont(HDC dc) {
    // A negative height asks for the height of the characters without their internal leading. At
    // 96 dots per inch and 72 points to the inch, 8 points give 96 * 8 / 72 = 10 pixels, rounded
    // down.
    LOGFONT font{.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * kStatusPoints / kPointsPerInch),
                 .lfWeight = FW_NORMAL,
                 .lfOutPrecision = OUT_CHARACTER_PRECIS,
                 .lfQuality = PROOF_QUALITY};
    CopyText(font.lfFaceName, SystemString(ids::kColorStatusFace));
    // The font keeps the resolution of the device context it was first asked for with. The last
    // control to go releases it in WM_NCDESTROY.
    if (!status_font) status_font.reset(CreateFontIndirect(&font));
    return status_font.get();
  }

  const std::string& Label() {
    // The first call fixes the text, so a label for KQSETCOLORSTRING has to be given before a list
    // first shows its status line.
    if (!shown_label) shown_label = given_label.value_or(SystemString(ids::kColorStatusLabel));
    return *shown_label;
  }

  bool registered = false;
  WNDPROC base = nullptr;
  int item_height = 0;
  int controls = 0;
  std::optional<ColorGrid> grid;
  UniqueFont status_font;
  std::optional<std::string> given_label;
  std::optional<std::string> shown_label;
};

Library& TheLibrary() { return LibraryData<Library>(); }

/// Where an arrow key, Home or End leads, round the edges of the grid.
std::optional<int> CellAfterKey(int cell, uint16_t key) {
  const int row_start = cell - cell % kColumns;
  switch (key) {
    case VK_HOME:
      return 0;
    case VK_END:
      return kCellCount - 1;
    case VK_LEFT:
      // Adding kColumns - 1 steps left without going negative, and the remainder keeps the result
      // in the row: with 16 columns, cell 16 leads to 16 + 31 % 16 = 31.
      return row_start + (cell + kColumns - 1) % kColumns;
    case VK_RIGHT:
      return row_start + (cell + 1) % kColumns;
    case VK_UP:
      // Up and down keep the column and wrap over the whole grid, the standard row included: up
      // from cell 3 lands in column 3 of the last row.
      return (cell + kCellCount - kColumns) % kCellCount;
    case VK_DOWN:
      return (cell + kColumns) % kCellCount;
    default:
      return std::nullopt;
  }
}

class ColorCombo {
 public:
  explicit ColorCombo(HWND window) : window_(window) { ++TheLibrary().controls; }

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        // The stock combo box has to be set up before an item can go into it. Its failure is
        // passed on, which stops the creation.
        if (Base(message, wparam, lparam) == -1) return -1;
        if (EnsureItem()) SendMessage(window_, CB_SETCURSEL, 0);
        return 0;
      case WM_NCDESTROY:
        if (--TheLibrary().controls == 0) TheLibrary().status_font.reset();
        break;
      case WM_PARENTNOTIFY:
        // The handle of the list is learned here, from the first child created. The ListOwner
        // attached to it is how ListProcedure later finds this control.
        if (wparam == WM_CREATE && !list_) AttachState<ListOwner>(list_ = HWND(lparam), window_);
        break;
      case WM_COMMAND:
        if (HIWORD(lparam) != CBN_DROPDOWN) break;
        EnsureItem();
        PlaceDropDown();
        return 0;
      case WM_MEASUREITEM:
        FromParam<MEASUREITEMSTRUCT>(lparam)->itemHeight = TheLibrary().item_height;
        return 0;
      case WM_DRAWITEM:
        return OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lparam));
      case WM_CTLCOLOR:
        return GetStockObject(WHITE_BRUSH).value;
      case WM_KEYDOWN:
        if (const auto cell = CellAfterKey(cell_, wparam)) Choose(*cell);
        break;
      case CB_SETITEMDATA:
        // The parent hears of a new entry from here. EnsureItem, SetEntry and Choose therefore
        // send this message to the window; going straight to Base would store the entry without a
        // notification.
        Base(message, wparam, lparam);
        NotifyParent(window_, CBN_SELCHANGE);
        return 0;
      case KQPAL_SETENTRY:
        SetEntry(wparam, LOWORD(lparam));
        return 0;
      case KQPAL_GETENTRY:
        return Base(CB_GETCOUNT) == 1 ? Base(CB_GETITEMDATA, wparam) : -1;
      case KQPAL_SETRGB:
        return KQPALSETRGB(window_, lparam);
      case KQPAL_GETRGB:
        return KQPALGETRGB(window_, FromParam<COLORREF>(lparam));
      case KQPAL_CLOSEFOCUSED:
        // Acts on whichever window has the focus, which need not be this control.
        if (HasClass(GetFocus(), kColorComboClass) || HasClass(GetFocus(), kOtherComboClass))
          SendMessage(GetFocus(), CB_SHOWDROPDOWN, false);
        return 0;
    }
    return Base(message, wparam, lparam);
  }

 private:
  /// Leads from the list to its control.
  struct ListOwner {
    HWND control;
    WNDPROC procedure = nullptr;
  };

  LRESULT Base(uint16_t message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return CallWindowProc(TheLibrary().base, window_, message, wparam, lparam);
  }

  /// Returns whether the item had to be made.
  bool EnsureItem() const {
    if (Base(CB_GETCOUNT) != 0) return false;
    Base(CB_INSERTSTRING, kNoItem);
    SendMessage(window_, CB_SETITEMDATA, 0, kWhiteEntry);
    return true;
  }

  // An entry outside the table is stored all the same, but the highlight stays put, and with no
  // colour to be had from EntryColor the field is drawn without a swatch. A valid entry is
  // highlighted below the standard row: with 16 columns, entry 5 goes to cell 21.
  void SetEntry(WPARAM item, uint16_t entry) {
    if (Base(CB_GETCOUNT) == 0) Base(CB_INSERTSTRING, kNoItem);
    SendMessage(window_, CB_SETITEMDATA, item, entry);
    if (entry < kEntryCount) MoveHighlight(kColumns + entry);
    InvalidateRect(window_, nullptr, false);
  }

  // A cell past the last one, as CellAt returns for a point in the status strip, leaves the
  // highlight alone; the current entry is then stored and notified again.
  void Choose(int cell) {
    if (cell < kCellCount) MoveHighlight(cell);
    SendMessage(window_, CB_SETITEMDATA, 0, EntryOfCell(cell_));
    InvalidateRect(window_, nullptr, false);
  }

  // ---- The selection field ----

  bool OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemAction != ODA_DRAWENTIRE) return false;
    // The one item is drawn in two places, told apart by the left edge: 0 means the list, anything
    // else the selection field. The first drawing of the list is what sets off DropDown.
    if (item.rcItem.left == 0) {
      if (!dropped_) DropDown();
      return false;
    }
    const bool selected = item.itemState & ODS_SELECTED;
    FillSolid(item.hDC, item.rcItem, selected ? GetSysColor(COLOR_HIGHLIGHT) : kWhite);
    if (const auto color = EntryColor(Base(CB_GETITEMDATA, 0))) {
      const RECT swatch =
          item.rcItem.Inflated(-GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CXBORDER));
      FillSolid(item.hDC, swatch, *color);
      FrameRect(item.hDC, &swatch, GetStockObject(BLACK_BRUSH));
    }
    return true;
  }

  // ---- The drop-down ----

  void PlaceDropDown() const {
    const SIZE size = TheLibrary().Grid().DropDownSize();
    const RECT control = WindowRect(window_);
    POINT corner = WindowRect(list_).Origin();
    // A list that would run off the bottom goes above the control instead. On a screen 480 high, a
    // control from 440 to 460 with a list of 191 gets its top at 440 - 191 = 249.
    if (control.bottom + size.cy > GetSystemMetrics(SM_CYSCREEN)) corner.y = control.top - size.cy;
    if (control.left + size.cx > GetSystemMetrics(SM_CXSCREEN)) corner.x = control.right - size.cx;
    MoveWindow(list_, RECT::At(corner, size));
  }

  void DropDown() {
    // Set before the list is moved and drawn, because a repaint can come back to OnDrawItem, which
    // would start the drop-down again.
    dropped_ = true;
    tracking_ = highlighted_ = false;
    PlaceDropDown();
    TheLibrary().Grid().Draw(WindowDC(list_).get());
    StartBlinking();
    // The previous procedure is kept with the list, since ListProcedure both forwards to it and
    // puts it back when the list is hidden.
    StateOf<ListOwner>(list_)->procedure = SubclassWindow(list_, ListProcedure);
  }

  void StartBlinking() {
    // No cell equals kNoCell, so the first tick only records the current cell and the blinking
    // starts with the second.
    cell_at_last_tick_ = kNoCell;
    SetTimer(list_, kBlinkTimer, kBlinkTime);
  }

  static LRESULT ListProcedure(HWND list, uint16_t message, WPARAM wparam, LPARAM lparam) {
    const auto owner = StateOf<ListOwner>(list);
    const auto combo = owner ? StateOf<ColorCombo>(owner->control) : nullptr;
    if (combo && combo->HandleList(message, wparam, lparam)) return 0;
    // Undone at each hiding, to match the subclassing at each drop-down. HandleList has already
    // seen the message, so the timer is stopped and dropped_ is false by now.
    if (owner && message == WM_SHOWWINDOW && !wparam) SubclassWindow(list, owner->procedure);
    return CallWindowProc(owner ? owner->procedure : DefWindowProc, list, message, wparam, lparam);
  }

  /// Returns whether the list's own procedure is to be spared the message.
  bool HandleList(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_MOUSEMOVE:
        // Moves count only after a press inside the list; until then they are swallowed.
        if (!tracking_) return true;
        [[fallthrough]];
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        return Track(MAKEPOINT(lparam));
      case WM_LBUTTONUP:
        if (GetCapture() == list_) ReleaseCapture();
        if (highlighted_) ToggleHighlight();
        // Posted, not sent, so the list's own procedure finishes with this message before the list
        // closes.
        PostMessage(window_, CB_SHOWDROPDOWN, false);
        return false;
      case WM_SETFOCUS:
        StartBlinking();
        return false;
      case WM_TIMER:
        // Toggles only if the cell is the same as at the last tick. A cell just chosen thus stays
        // lit through the next tick instead of vanishing at once.
        if (wparam == kBlinkTimer && std::exchange(cell_at_last_tick_, cell_) == cell_)
          ToggleHighlight();
        return false;
      case WM_PAINT:
        PaintList();
        return true;
      case WM_SHOWWINDOW:
        if (wparam) return false;
        dropped_ = false;
        [[fallthrough]];
      case WM_KILLFOCUS:
        KillTimer(list_, kBlinkTimer);
        return false;
      default:
        return false;
    }
  }

  /// Returns whether the point is the grid's business; a press elsewhere closes the list.
  bool Track(POINT point) {
    SetCapture(list_);
    const RECT client = ClientRect(list_);
    // The extra pixel lets points on the right and bottom edges count as inside. Once tracking, a
    // point outside is swallowed and the last cell stays chosen.
    if (!RECT{0, 0, client.right + 1, client.bottom + 1}.Contains(point)) return tracking_;
    Choose(TheLibrary().Grid().CellAt(point));
    return tracking_ = true;
  }

  void PaintList() {
    // The highlight is drawn by inversion, so the picture is renewed as a whole.
    ValidateRect(list_, nullptr);
    const WindowDC dc(list_);
    FillSolid(dc.get(), ClientRect(list_), kWhite);
    TheLibrary().Grid().Draw(dc.get());
    // ToggleHighlight flips the flag, so it is cleared first: the highlight is drawn again on the
    // fresh picture and the flag ends up true.
    if (std::exchange(highlighted_, false)) ToggleHighlight();
  }

  void MoveHighlight(int cell) {
    // The old highlight has to be taken off while cell_ still names its cell, or the inversion
    // would hit the wrong place. With the list closed both toggles do nothing and only cell_
    // changes.
    if (highlighted_) ToggleHighlight();
    cell_ = cell;
    ToggleHighlight();
  }

  void ToggleHighlight() {
    if (!dropped_) return;
    highlighted_ = !highlighted_;
    const WindowDC context(list_);
    const HDC dc = context.get();
    // With the default black pen this mode inverts the pixels under the outline, so drawing the
    // same rectangle twice restores the picture.
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    const auto invert = [dc](int cell) {
      const RECT rect = TheLibrary().Grid().CellRect(cell);
      Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    };
    invert(cell_);
    // A standard cell also marks the same entry in the main part: cell 1 holds entry 15, so with
    // 16 columns cell 31 is inverted too.
    if (cell_ < kColumns) invert(kColumns + EntryOfCell(cell_));
    DrawStatus(dc);
  }

  void DrawStatus(HDC dc) const {
    SelectObject(dc, TheLibrary().StatusFont(dc));
    SetTextAlign(dc, TA_BOTTOM);
    const std::string& label = TheLibrary().Label();
    const std::string number = Format("%d", EntryOfCell(cell_));
    const int bottom = ClientRect(list_).bottom;
    // The box is as wide as three digits and filled opaquely, so that a short number such as 9
    // wipes out a longer one such as 255.
    const SIZE widest = GetTextExtent(dc, "000");
    const RECT box = RECT::At({GetTextExtent(dc, label).cx + 1, bottom - widest.cy}, widest);
    TextOut(dc, 1, bottom, label);
    ExtTextOut(dc, box.left, bottom, ETO_OPAQUE | ETO_CLIPPED, &box, number.data(), number.size(),
               nullptr);
  }

  HWND window_;
  HWND list_;
  int cell_ = 0;
  int cell_at_last_tick_ = kNoCell;
  bool dropped_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
};

const ModuleDeclaration kModule({.name = "KQPAL"});

}  // namespace
}  // namespace brevon::palette

using namespace brevon;
using namespace brevon::palette;

int32_t KQREGISTERCLASS(HINSTANCE module) {
  Library& library = TheLibrary();
  if (library.registered) return 0;
  TEXTMETRIC metrics;
  WNDCLASS window_class;
  if (!GetTextMetrics(WindowDC(nullptr).get(), &metrics) ||
      !GetClassInfo(nullptr, "ComboBox", &window_class))
    return -1;
  library.item_height = metrics.tmHeight + 2;
  // The stock procedure is saved for Base in the same step that puts ours into the class.
  library.base = std::exchange(window_class.lpfnWndProc, ObjectWindowProc<ColorCombo>);
  window_class.style |= CS_GLOBALCLASS;
  window_class.hInstance = module;
  window_class.lpszClassName = kColorComboClass;
  library.registered = RegisterClass(&window_class) != 0;
  return library.registered ? 0 : -1;
}

BOOL KQUNREGISTERCLASS(HINSTANCE module) {
  Library& library = TheLibrary();
  const bool unregistered =
      std::exchange(library.registered, false) && UnregisterClass(kColorComboClass, module);
  // Dropping the grid and the cached label has them built afresh, with the metrics and text then
  // in force, when next needed.
  library.grid.reset();
  library.shown_label.reset();
  return !std::exchange(library.given_label, std::nullopt) && unregistered;
}

int32_t KQSETCOLORSTRING(const char* text) {
  if (!text) return -1;
  std::string& label = TheLibrary().given_label.emplace(text);
  // Converts the library's own copy in place; the caller's text is not changed.
  OemToAnsi(label.c_str(), label.data());
  return 0;
}

int32_t KQPALSETRGB(HWND control, COLORREF color) {
  return control ? SendMessage(control, KQPAL_SETENTRY, 0, NearestEntry(color)) : -1;
}

int32_t KQPALGETRGB(HWND control, COLORREF* color) {
  // The caller's colour is written only on success; without exactly one item, or with an entry
  // outside the table, it keeps its value and -1 is returned.
  const auto chosen = SendMessage(control, CB_GETCOUNT) == 1
                          ? EntryColor(SendMessage(control, KQPAL_GETENTRY))
                          : std::nullopt;
  if (chosen) *color = *chosen;
  return chosen ? 0 : -1;
}
