/*
 * Runs a strip of tabs over a dialog, where each tab owns a page that is entered when the tab is
 * selected and left when another takes its place. The exported TAB_ functions find the strip's
 * state from its window and call into it, while clicks and arrow keys arrive as messages; both
 * ways of selecting meet in Select, which notifies the parent before and after. The window also
 * covers the page area, so mouse messages that hit no tab are handed to whatever window lies
 * beneath. Positions in the strip are worked out again whenever a label, the font or the size
 * changes.
 */
#include "controls/dialog_tab.h"

#include <deque>
#include <ranges>

#include "common/drawing.h"
#include "controls/blit.h"
#include "controls/gadget/core/gadget.h"
#include "controls/gadget/tabs/page.h"
#include "platform/cursor.h"
#include "platform/text.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

/// The window that lies over each tab, and hands its clicks to the strip.
constexpr char kCompanionClass[] = "Zindle";

constexpr int kTabTop = 2;
// Pixels by which a tab reaches under the one before it.
constexpr int kOverlap = 6;
constexpr int kLabelPadding = 3;
constexpr int kOtherTabsWeight = 500;
constexpr int kWindowBytes = 12;

// The rectangle is empty until LayOut has run. A hidden tab keeps its rectangle, and so its place
// in the strip.
struct Tab {
  std::string label;
  int16_t id;
  Page page;
  RECT rect{};
  HWND companion;
  bool hidden = false;
};

/// Nothing, with the error recorded, for a string that does not exist.
std::optional<std::string> LabelText(ResourceId label, HINSTANCE module) {
  // A name is used as it is, even an empty one; otherwise the number is looked up, and an empty
  // result counts as missing. Fail stands last in the condition below so that it records an error
  // only in that case.
  const std::string text = label.name ? label.name : ResourceString(module, label.number);
  return label.name || !text.empty() || Fail(RV_StringNonExistant, label.number)
             ? std::optional(text)
             : std::nullopt;
}

// The current tab's end picture sets the height of every tab, so both pictures are laid out to
// this size.
SIZE TabEndSize() { return BitmapSize(SharedBitmap(ids::kCurrentTabBitmap)); }

class DialogTab : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_SETFONT:
        font_ = HFONT(wparam);
        if (LOWORD(lparam)) Invalidate(true);
        // Label widths depend on the font, so a new one needs the same layout as a new size.
        [[fallthrough]];
      case WM_SIZE:
        LayOut();
        return 0;
      case WM_GETFONT:
        return Font().value;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateStrip();
        return 0;
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys to this window; otherwise they would
        // move the focus between controls and never reach WM_KEYDOWN.
        return DLGC_WANTARROWS;
      case WM_KEYDOWN:
        if (wparam == VK_LEFT || wparam == VK_RIGHT) SelectNeighbour(wparam == VK_LEFT ? -1 : 1);
        return 0;
      case WM_SETCURSOR:
        return PassCursorThrough(lparam);
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (SelectAt(MAKEPOINT(lparam))) return 0;
        // A press that hits no tab goes on to the window beneath, as releases and moves do.
        [[fallthrough]];
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
        PassMouseThrough(message, wparam, MapPoint(window_, nullptr, MAKEPOINT(lparam)));
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

  // Accepts optionals so that callers can pass on a label or page that could not be made; nothing
  // is added then. The companion starts with no size and gets its place from LayOut.
  bool Add(const std::optional<std::string>& label, int16_t id, std::optional<Page> page) {
    if (!label || !page) return false;
    const HWND companion =
        CreateWindow(kCompanionClass, label->c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_);
    if (!companion) return Fail(RV_UserError);
    const Tab& tab = tabs_.emplace_back(*label, id, std::move(*page), RECT{}, companion);
    LayOut();
    if (!current_) {
      // The first tab becomes current by itself. kLastTab finds it by position, whatever id it was
      // given.
      Select(kLastTab);
    } else if (tab.page.is_inclusion()) {
      // The current page stays in front, so a newly added inclusion page has to be left straight
      // away.
      tab.page.Leave(&current_->page);
    }
    return true;
  }

  // Gives an existing tab a new page, label and id. The new page and label are both obtained
  // before anything is altered, so a failure leaves the old tab whole. An id that is not found is
  // an error.
  bool Change(int16_t id, int16_t new_id, ResourceId label, HINSTANCE module,
              ResourceId dialog_template) {
    const auto tab = std::ranges::find(tabs_, id, &Tab::id);
    if (tab == tabs_.end()) return Fail(RV_Failure);
    Tab& changed = *tab;
    auto page = Page::FromTemplate(window_, module, dialog_template);
    const auto text = page ? LabelText(label, module) : std::nullopt;
    if (!text) return false;

    if (&changed == current_) Notify(TABN_CHANGING);
    // Worked out after the notification, because a handler of TABN_CHANGING can select another
    // tab. From here on the page is left and entered only if the tab is still current.
    const bool is_current = &changed == current_;
    // The old page must be left before the assignment below replaces it.
    if (is_current) changed.page.Leave(&*page);
    changed.page = std::move(*page);
    changed.label = *text;
    changed.id = new_id;
    LayOut();
    if (is_current) changed.page.Enter();
    if (is_current) Notify(TABN_CHANGED);
    return true;
  }

  // An id that is not found leaves no tab current. TABN_CHANGING goes out even when the same tab
  // is chosen again, but then nothing else happens and TABN_CHANGED is not sent.
  void Select(int16_t id, bool repaint_dialog = false) {
    Notify(TABN_CHANGING);
    Tab* const next = Find(id);
    const Tab* const old = std::exchange(current_, next);
    if (old == next) return;
    InvalidateStrip();
    // Paints the strip at once, so the new tab shows as current before the pages are exchanged.
    UpdateWindow(window_);
    if (old) old->page.Leave(next ? &next->page : nullptr);
    if (next) next->page.Enter();
    if (repaint_dialog)
      RedrawWindow(GetParent(window_), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    Notify(TABN_CHANGED);
  }

  // Affects painting, clicks and arrow keys; the selection and the places of the other tabs do not
  // change.
  void SetHidden(int16_t id, bool hidden) {
    if (Tab* tab = Find(id)) tab->hidden = hidden;
    Invalidate();
  }

  int16_t CurrentId() const { return current_ ? current_->id : -1; }
  // Positions follow the order of adding and count hidden tabs too; one past the end gives -1.
  int16_t IdAt(size_t position) const { return position < tabs_.size() ? tabs_[position].id : -1; }

 private:
  Tab* Find(int16_t id) {
    if (id == kLastTab) return tabs_.empty() ? nullptr : &tabs_.back();
    const auto found = std::ranges::find(tabs_, id, &Tab::id);
    return found == tabs_.end() ? nullptr : &*found;
  }

  HFONT Font() const { return font_ ? font_ : GetStockObject(SYSTEM_FONT); }
  // All tabs share one height and top, so the first speaks for the strip. With no tabs it is 0 and
  // the page frame takes the whole client area.
  int StripBottom() const { return tabs_.empty() ? 0 : tabs_.front().rect.bottom; }

  void InvalidateStrip() const {
    const RECT strip{0, 0, Client().right, StripBottom()};
    InvalidateRect(window_, &strip, false);
  }

  void LayOut() {
    const SIZE end = TabEndSize();
    const WindowDC dc(window_);
    const Selection font(dc.get(), Font());
    // Starts at the overlap so that the first tab begins at 0. With widths of 50 and 60, the first
    // covers 0 to 50 and the second 44 to 104.
    int edge = kOverlap;
    for (Tab& tab : tabs_) {
      tab.rect = RECT::At({edge - kOverlap, kTabTop},
                          {GetTextExtent(dc.get(), tab.label).cx + end.cx + kLabelPadding, end.cy});
      edge = tab.rect.right;
      MoveWindow(tab.companion, tab.rect, false);
    }
    InvalidateStrip();
  }

  // ---- The user ----

  void SelectNeighbour(int step) {
    if (!current_) return;
    const auto is_current = [this](const Tab& tab) { return &tab == current_; };
    // Skips hidden tabs and stops at either end without going round. A step left from tab 0 wraps
    // the unsigned index to a huge value, which the test against size() also catches.
    for (size_t index = std::ranges::find_if(tabs_, is_current) - tabs_.begin() + step;
         index < tabs_.size(); index += step) {
      if (!tabs_[index].hidden) return Select(tabs_[index].id);
    }
  }

  bool SelectAt(POINT point) {
    // Searches from the first tab, so in an overlap the earlier one gets the click: at x = 46,
    // tabs at 0 to 50 and 44 to 104 yield the first.
    const auto hit = std::ranges::find_if(
        tabs_, [&](const Tab& tab) { return !tab.hidden && tab.rect.Contains(point); });
    if (hit == tabs_.end()) return false;
    const int16_t id = hit->id;
    SetFocus(window_);
    Select(id);
    return true;
  }

  // WindowFromPoint ignores windows that are not visible, so the style bit is taken off for the
  // length of the call. Changing only the bit hides nothing on the screen and causes no repaint;
  // the saved style then puts it back.
  HWND WindowBeneath(POINT screen_point) const {
    const uint32_t style = WindowStyle(window_);
    SetStyleBits(window_, WS_VISIBLE, false);
    const HWND beneath = WindowFromPoint(screen_point);
    SetWindowLong(window_, GWL_STYLE, style);
    return beneath;
  }

  void PassMouseThrough(uint16_t message, WPARAM keys, POINT screen_point) {
    if (passing_) return;  // Another strip beneath this one has passed it back.
    const ScopedValue guard(passing_, true);
    const HWND beneath = WindowBeneath(screen_point);
    const LPARAM on_screen = MAKELONG(screen_point.x, screen_point.y);
    const POINT client = MapPoint(nullptr, beneath, screen_point);
    // The window beneath says which part of it was hit. Outside its client area it needs the
    // non-client form of the message, with the part in wparam and the point in screen coordinates.
    if (const auto part = static_cast<int16_t>(SendMessage(beneath, WM_NCHITTEST, 0, on_screen));
        part != HTCLIENT) {
      // The mouse messages run in the same order in both groups: WM_LBUTTONDOWN, 0x201, less 0x160
      // is WM_NCLBUTTONDOWN, 0xA1.
      SendMessage(beneath, message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), part, on_screen);
    } else {
      SendMessage(beneath, message, keys, MAKELONG(client.x, client.y));
    }
  }

  // WM_SETCURSOR carries no position, so the cursor is asked for it. The answer of the window
  // beneath is returned as this window's own.
  LRESULT PassCursorThrough(LPARAM lparam) {
    if (passing_) return 0;
    const ScopedValue guard(passing_, true);
    POINT cursor;
    GetCursorPos(&cursor);
    const HWND beneath = WindowBeneath(cursor);
    return SendMessage(beneath, WM_SETCURSOR, beneath.value, lparam);
  }

  // ---- Painting ----

  void Paint(HDC dc) const {
    const RECT client = Client();
    if (const MemoryDC strip(dc, SIZE{client.right, StripBottom()}); !tabs_.empty()) {
      PaintStrip(strip.get(), client.right);
      BitBlt(dc, 0, 0, client.right, StripBottom(), strip.get(), 0, 0, SRCCOPY);
    }
    const RECT page{0, StripBottom(), client.right, client.bottom};
    const RECT inner = page.Inflated(-1, -1);
    DRAW3DFRAME(dc, &page, kWhite, kBlack, kFrameLeft | kFrameRight | kFrameBottom);
    DRAW3DFRAME(dc, &inner, kWhite, kGray, kFrameRight | kFrameBottom);
  }

  /// Earlier tabs overlap later ones, and the current one both its neighbours.
  void PaintStrip(HDC dc, int width) const {
    const int bottom = StripBottom();
    FillSolid(dc, {0, 0, width, bottom}, kLightGray);
    LOGFONT lighter;
    GetObject(Font(), &lighter);
    lighter.lfWeight = kOtherTabsWeight;
    const UniqueFont other_font(CreateFontIndirect(&lighter));
    // Painted from last to first, so that each tab lies over the one after it; the current one
    // follows, on top of both sides.
    for (const Tab& tab : std::views::reverse(tabs_)) {
      if (!tab.hidden && &tab != current_) PaintTab(dc, tab, other_font.get());
    }
    if (current_) PaintTab(dc, *current_, Font());
    FillSolid(dc, {0, bottom - 1, width, bottom}, kWhite);
    // Opens the white base line under the current tab, so that the tab and its page look like one
    // surface.
    if (current_)
      FillSolid(dc, {current_->rect.left + 1, bottom - 1, current_->rect.right - 1, bottom},
                kLightGray);
  }

  void PaintTab(HDC target, const Tab& tab, HFONT font) const {
    const bool is_current = &tab == current_;
    const HBITMAP end = SharedBitmap(is_current ? ids::kCurrentTabBitmap : ids::kOtherTabBitmap);
    const RECT whole = RECT::At({}, tab.rect.Size());
    const RECT left_end = RECT::At({}, BitmapSize(end));
    const RECT right_end = left_end.Moved({whole.right - left_end.right, 0});
    // Reaches half an end picture in from each side. With ends 12 wide on a tab of 60, they cover
    // 0 to 12 and 48 to 60, and the middle covers 6 to 54, replacing their inner halves.
    const RECT middle = whole.Inflated(-left_end.right / 2, 0);

    const MemoryDC picture(target, whole.Size());
    const HDC dc = picture.get();
    GADUTILBITBLT(dc, &left_end, end);
    GADUTILBITBLT(dc, &right_end, end);
    FillSolid(dc, middle, kLightGray);
    FillSolid(dc, RECT::At(middle.Origin(), {middle.Width(), 1}), kWhite);

    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const SIZE extent = GetTextExtent(dc, tab.label);
    const RECT mark = RECT::At(Centered(whole, extent), extent).Inflated(1, 1);
    DrawText(dc, tab.label, whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (is_current && HasFocus()) DrawFocusRect(dc, &mark);

    // Tabs that are not current sit one pixel lower and lose their bottom row, so all end on the
    // same line.
    const int lower = is_current ? 0 : 1;
    UIMASKBLT(target, tab.rect.left, tab.rect.top + lower, whole.right, whole.bottom - lower, dc, 0,
              0, ids::kPictureKey);
  }

  std::deque<Tab> tabs_;  ///< Tabs are only ever appended, so pointers to them stay good.
  Tab* current_ = nullptr;
  HFONT font_;
  bool passing_ = false;
};

// The parent works in its own client coordinates, so the point is converted before the message is
// passed on. Default handling still follows.
LRESULT CompanionProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
    const POINT point = MapPoint(window, GetParent(window), MAKEPOINT(lparam));
    SendMessage(GetParent(window), message, wparam, MAKELONG(point.x, point.y));
  }
  return DefWindowProc(window, message, wparam, lparam);
}

const GadgetClass kClass({kDialogTabClass, kAligned | CS_DBLCLKS, ObjectWindowProc<DialogTab>,
                          kWindowBytes});
const GadgetClass kCompanion({kCompanionClass, kRedrawnOnSize | CS_DBLCLKS, CompanionProc,
                              kWindowBytes});

}  // namespace
}  // namespace brevon::gadget

using namespace brevon;
using namespace brevon::gadget;

// The page is made first, and the label is looked up only if that worked. If the label then fails,
// Add refuses and the page is destroyed with its optional.
BOOL TAB_ADDDIALOGTAB(HWND control, ResourceId label, int16_t id, HINSTANCE module,
                      ResourceId dialog_template) {
  const auto tabs = StateOf<DialogTab>(control);
  auto page = tabs ? Page::FromTemplate(control, module, dialog_template) : std::nullopt;
  return page && tabs->Add(LabelText(label, module), id, std::move(page));
}

BOOL TAB_ADDINCLUSIONTAB(HWND control, const char* label, int16_t id, const uint16_t* controls,
                         uint16_t) {
  const auto tabs = StateOf<DialogTab>(control);
  return tabs && tabs->Add(std::string(TextOrEmpty(label)), id, Page::Including(control, controls));
}

BOOL TAB_ADDEXCLUSIONTAB(HWND control, const char* label, int16_t id, const uint16_t* controls) {
  const auto tabs = StateOf<DialogTab>(control);
  return tabs && tabs->Add(std::string(TextOrEmpty(label)), id, Page::Excluding(control, controls));
}

// The tab keeps its place in the strip, and the id is free to change along with the page.
BOOL TAB_TRANSMOGRIFYDIALOGTAB(HWND control, ResourceId label, int16_t id, int16_t new_id,
                               HINSTANCE module, ResourceId dialog_template) {
  const auto tabs = StateOf<DialogTab>(control);
  return tabs && tabs->Change(id, new_id, label, module, dialog_template);
}

void TAB_SETCURRENTTAB(HWND control, int16_t id) {
  if (const auto tabs = StateOf<DialogTab>(control)) tabs->Select(id);
}

// Painting waits for the message loop, so there is nothing for one form to save over the other.
void TAB_SETCURRENTTABEX(HWND control, int16_t id) { TAB_SETCURRENTTABEXEX(control, id); }

void TAB_SETCURRENTTABEXEX(HWND control, int16_t id) {
  if (const auto tabs = StateOf<DialogTab>(control)) tabs->Select(id, true);
}

int16_t TAB_GETCURRENTTAB(HWND control) {
  const auto tabs = StateOf<DialogTab>(control);
  return tabs ? tabs->CurrentId() : -1;
}

int16_t TAB_GETTABFROMPOSITION(HWND control, uint16_t position) {
  const auto tabs = StateOf<DialogTab>(control);
  return tabs ? tabs->IdAt(position) : -1;
}

void TAB_HIDETAB(HWND control, int16_t id) {
  if (const auto tabs = StateOf<DialogTab>(control)) tabs->SetHidden(id, true);
}

void TAB_SHOWTAB(HWND control, int16_t id) {
  if (const auto tabs = StateOf<DialogTab>(control)) tabs->SetHidden(id, false);
}

// Comes from the picture alone and does not depend on the window: a picture 26 high gives 26 + 2 *
// 2 = 30, and one without a height gives 0.
int16_t TAB_GETTABHEIGHT(HWND) {
  const int height = TabEndSize().cy;
  return height > 0 ? height + 2 * kTabTop : 0;
}
