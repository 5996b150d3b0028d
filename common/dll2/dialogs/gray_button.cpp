// Check boxes, radio buttons and group boxes in the three-dimensional look.

#include "common/dialogs.h"
#include "common/dll2/dialogs/look.h"
#include "common/dll2/drawing/checked.h"
#include "common/drawing.h"
#include "foundation/error_display.h"
#include "platform/dialog.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/window_state.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::common {
namespace {

constexpr int kStateWord = 0;
constexpr uint16_t kStateMask = 3;
constexpr uint16_t kCheckStates = 3;  ///< Unchecked, checked and indeterminate.
// Columns are the three states, each released and then pressed; the rows are check boxes and then
// radio buttons.
constexpr SIZE kGlyphGrid{6, 2};
constexpr int kGroupTextIndent = 6;

/// One button at a time follows the mouse or the space bar.
struct Tracking {
  // Null while no button is being pressed.
  HWND button;
  bool pressed = false;
  bool taking_focus = false;
};

struct ShownBitmap {
  HBITMAP bitmap;
};

// An object lives for one message only. What must last between messages is in the button's window
// word or in the shared `Tracking`, so a new member would forget its value at once.
class GrayButton {
 public:
  explicit GrayButton(HWND window) : window_(window), type_(WindowStyle(window) & BS_TYPEMASK) {}

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    // A group box has just its painting replaced. Its other messages, and all those of buttons
    // without a glyph, go to the original procedure.
    if (type_ == BS_GROUPBOX && message == WM_PAINT) return PaintGroupBox(Painting(window_).dc());
    if (!HasGlyph()) return CallUndressed(window_, message, wparam, lparam);
    switch (message) {
      case WM_PAINT:
        // The temporary `Painting` ends with this condition, so painting is over before an error
        // is shown or the focus is passed on.
        if (!Paint(Painting(window_).dc())) UIHANDLEERROR(GetParent(window_));
        // Painting has covered the focus mark, so the original procedure is told of the focus
        // again to put it back.
        if (GetFocus() == window_) PassOnFocus(nullptr);
        return 0;
      case WM_SETFOCUS:
        return PassOnFocus(HWND(wparam));
      case WM_KILLFOCUS:
        // Losing the focus drops the press without a click.
        EndTracking();
        break;
      case WM_LBUTTONDBLCLK:
        // A double click is also a second press, so quick clicking on a check box changes it each
        // time.
        if (IsRadio()) NotifyParent(window_, BN_DOUBLECLICKED);
        [[fallthrough]];
      case WM_LBUTTONDOWN:
        return StartTracking();
      case WM_MOUSEMOVE:
        // Dragging off the button shows it released and dragging back shows it pressed, so letting
        // go outside does not click.
        if (IsTracked() && (wparam & MK_LBUTTON))
          SetPressed(ClientRect(window_).Contains(MAKEPOINT(lparam)));
        return 0;
      case WM_LBUTTONUP:
        return EndTracking() ? Click() : 0;
      case WM_KEYDOWN:
        if (wparam == VK_SPACE) return StartTracking();
        break;
      case WM_KEYUP:
        if (wparam == VK_SPACE) return EndTracking() ? Click() : 0;
        break;
    }
    // The button's own procedure keeps the state in the window word, and invalidates.
    return CallUndressed(window_, message, wparam, lparam);
  }

 private:
  bool IsRadio() const { return type_ == BS_RADIOBUTTON || type_ == BS_AUTORADIOBUTTON; }
  bool HasGlyph() const { return IsRadio() || (type_ >= BS_CHECKBOX && type_ <= BS_AUTO3STATE); }
  bool IsTracked() const { return tracking_.button == window_; }
  uint16_t State() const { return GetWindowWord(window_, kStateWord) & kStateMask; }

  LRESULT PassOnFocus(HWND previous) {
    // The flag is up only while the original procedure handles the focus, and only if a press
    // brought it; `ButtonIsTakingFocus` reports it meanwhile.
    const ScopedValue taking(tracking_.taking_focus, IsTracked());
    return CallUndressed(window_, WM_SETFOCUS, previous.value, 0);
  }

  void SetPressed(bool pressed) {
    // Repaints only on a change. The background need not be erased, as `Paint` fills the whole
    // client area.
    if (std::exchange(tracking_.pressed, pressed) != pressed)
      InvalidateRect(window_, nullptr, false);
  }

  LRESULT StartTracking() {
    // Must come before `SetFocus`, which sends `WM_SETFOCUS` at once: `PassOnFocus` then asks
    // whether this button is tracked.
    tracking_.button = window_;
    SetFocus(window_);
    SetCapture(window_);
    SetPressed(true);
    return 0;
  }

  /// Returns whether it ended pressed.
  bool EndTracking() {
    if (!IsTracked()) return false;
    // Read before `SetPressed` clears it, since the caller decides by it whether to click.
    const bool pressed = tracking_.pressed;
    SetPressed(false);
    tracking_.button = nullptr;
    if (GetCapture() == window_) ReleaseCapture();
    return pressed;
  }

  LRESULT Click() const {
    // The automatic types change their own state; the others only notify the parent. Three states
    // go 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. The state is set before the parent hears of
    // the click, so the parent reads the new one.
    if (type_ == BS_AUTOCHECKBOX) SendMessage(window_, BM_SETCHECK, !State());
    if (type_ == BS_AUTO3STATE) SendMessage(window_, BM_SETCHECK, (State() + 1) % kCheckStates);
    if (type_ == BS_AUTORADIOBUTTON) {
      SendMessage(window_, BM_SETCHECK, true);
      UncheckNeighbours(-1);
      UncheckNeighbours(1);
    }
    return NotifyParent(window_, BN_CLICKED);
  }

  /// A group is a run of automatic radio buttons with consecutive ids.
  void UncheckNeighbours(int step) const {
    // Walks one way until an id is not an automatic radio button. With a group of 101 to 103, a
    // click on 102 clears 101 and 103. A gap in the ids splits a group.
    for (uint16_t id = GetDlgCtrlID(window_) + step;; id += step) {
      const HWND other = GetDlgItem(GetParent(window_), id);
      if (!HasClass(other, "Button") || (WindowStyle(other) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
        return;
      SendMessage(other, BM_SETCHECK, false);
    }
  }

  void PrepareText(HDC dc) const {
    SelectObject(dc, HFONT(SendMessage(window_, WM_GETFONT)));
    SetTextColor(dc, IsWindowEnabled(window_) ? kBlack : kGray);
    SetBkColor(dc, UIGETDLGCOLOR());
  }

  LRESULT PaintGroupBox(HDC dc) const {
    PrepareText(dc);
    RECT box = ClientRect(window_);
    RECT label{kGroupTextIndent, 0, box.right, box.bottom};
    // Lowers the top of the frame by a third of the text height, so that the label, drawn
    // afterwards, sits across the line with a space at each end.
    box.top += GetTextExtent(dc, " ").cy / 3;
    UITROUGHRECT(dc, &box);
    if (const std::string text = WindowText(window_); !text.empty())
      DRAWTEXT(dc, (' ' + text + ' ').c_str(), -1, &label, DT_SINGLELINE);
    return 0;
  }

  bool Paint(HDC dc) const {
    const MemoryDC glyphs(dc, UniqueBitmap(RESOURCELOADBITMAP(
                                  RESOURCEGETHANDLE(), LookHasBeenOn() ? ids::kDeepCheckGlyphs
                                                                       : ids::kFlatCheckGlyphs)));
    if (!glyphs) return Fail(RV_GDIError);
    const SIZE glyph{glyphs.size().cx / kGlyphGrid.cx, glyphs.size().cy / kGlyphGrid.cy};
    const bool text_first = WindowStyle(window_) & BS_LEFTTEXT;
    // An indeterminate button held down takes column 2 * 2 + 1 = 5, the last one.
    const int column = 2 * State() + (IsTracked() && tracking_.pressed);
    RECT label = ClientRect(window_);
    FillSolid(dc, label, UIGETDLGCOLOR());
    BitBlt(dc, text_first ? label.right - glyph.cx : 0, Centered(label, glyph).y, glyph.cx,
           glyph.cy, glyphs.get(), column * glyph.cx, IsRadio() * glyph.cy, SRCCOPY);

    // The gap is half a glyph: a glyph 13 wide keeps 19 pixels from the label.
    const int glyph_and_gap = glyph.cx + glyph.cx / 2;
    text_first ? label.right -= glyph_and_gap : label.left += glyph_and_gap;
    if (const auto shown = StateOf<ShownBitmap>(window_)) {
      const int width = BitmapSize(shown->bitmap).cx;
      // The label shrinks to the width of the bitmap, on the side next to the glyph.
      text_first ? label.left = label.right - width : label.right = label.left + width;
      return UIMASKBLTNOFLICKERTLC(dc, &label, shown->bitmap);
    }
    PrepareText(dc);
    DRAWTEXT(dc, WindowText(window_).c_str(), -1, &label,
             DT_SINGLELINE | DT_VCENTER | (text_first ? DT_RIGHT : DT_LEFT));
    return true;
  }

  HWND window_;
  uint32_t type_;
  Tracking& tracking_ = LibraryData<Tracking>();
};

}  // namespace

// True only inside the nested focus call that a press causes.
bool ButtonIsTakingFocus() { return LibraryData<Tracking>().taking_focus; }

}  // namespace brevon::common

using namespace brevon;
using namespace brevon::common;

LRESULT UIBUTTONSUBCLASSPROC(HWND button, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return GrayButton(button).Handle(message, wparam, lparam);
}

// Gives the button a bitmap for a label. The bitmap is attached before the button is dressed, so
// the new procedure finds it from its first paint on.
BOOL UIBITMAPCHECKBOX(HWND button, HBITMAP bitmap) {
  if (!HasClass(button, "Button")) return false;
  const WindowDC dc(button);
  // The letter has to be measured in the button's own font. For a bitmap 50 wide and an "i" of 3,
  // 50 / 3 + 1 = 17 letters cover 51 pixels.
  const Selection font(dc.get(), HFONT(SendMessage(button, WM_GETFONT)));
  const int width = BitmapSize(bitmap).cx;
  if (!Checked(width)) return false;
  AttachState<ShownBitmap>(button, bitmap);
  Dress(button, UIBUTTONSUBCLASSPROC);
  // The text is never drawn, but it gives the focus mark the bitmap's width.
  SetWindowText(button,
                std::string(width / std::max(GetTextExtent(dc.get(), "i").cx, 1) + 1, 'i').c_str());
  return true;
}
