// The class "Button": push buttons, check boxes, radio buttons and group boxes.

#include "platform/dialog.h"
#include "platform/window/controls/stock_control.h"

namespace brevon::window {
namespace {

// The check state is kept in the window's own extra memory at this offset, in the two bits of the
// mask below.
constexpr int kCheckWord = 0;
constexpr uint16_t kCheckMask = 3;
constexpr uint16_t kIndeterminate = 2;
// These bits of BM_GETSTATE lie above the check state: a checked button with the focus answers 1 |
// 8, or 9.
constexpr uint16_t kStatePressed = 4;
constexpr uint16_t kStateFocused = 8;

constexpr int kGlyphSize = 13;
// 19 pixels: the glyph's 13 and a gap of 6.
constexpr int kTextIndent = kGlyphSize * 3 / 2;
constexpr int kGroupTextIndent = 7;
/// The box of a group is cleared this far on both sides of its text.
constexpr int kGroupTextGap = 2;
/// How far the focus mark of a check box or radio button reaches round its text.
constexpr SIZE kLabelFocusMargin{2, 1};
/// How far inside a radio button's circle its dot lies.
constexpr int kRadioDotInset = 3;
/// How deep a push button's face is shaded, and how far inside it the focus mark lies.
constexpr int kPushFaceDepth = 2;
constexpr int kPushFocusInset = 4;

// All button types in one class, told apart by the style bits, which are read afresh so that
// BM_SETSTYLE takes effect at any time. Mouse and space bar share one path: SetPressed shows the
// press, and Release turns it into a change of the check and a BN_CLICKED to the parent.
class Button : public StockControl {
 public:
  using StockControl::StockControl;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_NCHITTEST:
        // Lets the mouse through to the controls that the box surrounds.
        return Type() == BS_GROUPBOX ? HTTRANSPARENT : Default(message, wparam, lparam);
      case WM_GETDLGCODE:
        return DialogCode();
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        OnFocusChange();
        return 0;
      case WM_LBUTTONDBLCLK:
        // For the other types a double click counts as one more press, so quick clicks on a check
        // box each toggle it.
        if (Type() == BS_RADIOBUTTON || Type() == BS_OWNERDRAW)
          return NotifyParent(window_, BN_DOUBLECLICKED);
        [[fallthrough]];
      case WM_LBUTTONDOWN:
        SetFocus(window_);
        // With the capture, the button hears of moves and of the release even outside its area.
        SetCapture(window_);
        return SetPressed(true);
      case WM_MOUSEMOVE:
        // Dragging off the button lifts it and dragging back presses it again, so a release
        // outside is no click.
        return HasCapture() ? SetPressed(Client().Contains(MAKEPOINT(lparam))) : 0;
      case WM_LBUTTONUP:
        return Release();
      case WM_KEYDOWN:
        // The repeated messages of a held key change nothing after the first; the click comes when
        // the key goes up.
        return wparam == VK_SPACE ? SetPressed(true) : 0;
      case WM_KEYUP:
        return wparam == VK_SPACE ? Release() : 0;
      case BM_GETCHECK:
        return Check();
      case BM_SETCHECK:
        SetCheck(wparam);
        return 0;
      case BM_GETSTATE:
        return Check() | (pressed_ ? kStatePressed : 0) | (HasFocus() ? kStateFocused : 0);
      case BM_SETSTATE:
        // Changes just the look; the parent hears nothing.
        return SetPressed(wparam);
      case BM_SETSTYLE:
        SetWindowLong(window_, GWL_STYLE, (Style() & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK));
        Invalidate();
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  uint32_t Type() const { return Style() & BS_TYPEMASK; }
  // Relies on the two push button types having the lowest style values.
  bool IsPush() const { return Type() <= BS_DEFPUSHBUTTON; }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
  bool HasGlyph() const { return !IsPush() && Type() != BS_GROUPBOX && Type() != BS_OWNERDRAW; }
  uint16_t Check() const { return GetWindowWord(window_, kCheckWord) & kCheckMask; }

  // Tells the dialog code which button can be the default one and which are radio buttons.
  uint16_t DialogCode() const {
    if (Type() == BS_GROUPBOX) return DLGC_STATIC;
    if (IsPush())
      return DLGC_BUTTON | (Type() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    return DLGC_BUTTON | (IsRadio() ? DLGC_RADIOBUTTON : 0);
  }

  void SetCheck(uint16_t check) {
    if (!HasGlyph()) return;
    const bool three_states = Type() == BS_3STATE || Type() == BS_AUTO3STATE;
    // Larger values are cut to the highest state of the type: 2 sent to a plain check box is
    // stored as 1.
    SetWindowWord(window_, kCheckWord,
                  std::min<uint16_t>(check, three_states ? kIndeterminate : 1));
    // The Tab key leads to the checked button of a group.
    if (IsRadio()) SetStyleBits(window_, WS_TABSTOP, check);
    Invalidate();
  }

  LRESULT SetPressed(bool pressed) {
    if (std::exchange(pressed_, pressed) != pressed) Invalidate();
    return 0;
  }

  LRESULT Release() {
    if (HasCapture()) ReleaseCapture();
    // The press was already lifted, by leaving the button or losing the focus, so there is no
    // click.
    if (!pressed_) return 0;
    SetPressed(false);
    // The check changes before BN_CLICKED, so a parent that asks in its handler gets the new
    // state. It is changed by message, which lets a subclass see it.
    if (Type() == BS_AUTOCHECKBOX) SendMessage(window_, BM_SETCHECK, !Check());
    // Goes round from 0 to 1 to 2 and back to 0.
    if (Type() == BS_AUTO3STATE)
      SendMessage(window_, BM_SETCHECK, (Check() + 1) % (kIndeterminate + 1));
    if (Type() == BS_AUTORADIOBUTTON) CheckAloneInGroup();
    return NotifyParent(window_, BN_CLICKED);
  }

  // Clears the other automatic radio buttons of the group. A group starts at a sibling with
  // WS_GROUP and ends before the next one. With A, B, C and D, where A and D have that style, a
  // click on C walks back to A, clears A and B, checks C, and stops at D.
  void CheckAloneInGroup() const {
    const std::vector<HWND> siblings = ChildWindows(GetParent(window_));
    auto each = std::ranges::find(siblings, window_);
    if (each == siblings.end()) return;
    while (each != siblings.begin() && !(WindowStyle(*each) & WS_GROUP)) --each;
    // The first sibling usually carries WS_GROUP itself, so the test for the end must come after
    // it has been handled.
    do {
      // The class is checked first, since these style bits mean something else in other classes.
      if (HasClass(*each, "Button") && (WindowStyle(*each) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessage(*each, BM_SETCHECK, *each == window_);
    } while (++each != siblings.end() && !(WindowStyle(*each) & WS_GROUP));
  }

  /// A subclass that paints the glyph and the text itself still leaves the focus mark to us, so
  /// that mark is drawn at once, alone, and in a way that can be repeated.
  void OnFocusChange() {
    // Without the focus, a press under way is dropped, so a later release does not count as a
    // click.
    if (!HasFocus() && HasCapture()) ReleaseCapture();
    if (!HasFocus()) SetPressed(false);
    if (!HasGlyph()) return Invalidate();
    const WindowDC dc(window_);
    DrawFocusMark(dc.get(), Prepare(dc.get(), CTLCOLOR_BTN));
  }

  /// Where the text of a check box or radio button lies.
  RECT LabelRect(HDC dc) const {
    const RECT client = Client();
    const std::string text = WindowText(window_);
    RECT extent{};
    DrawText(dc, text.data(), text.size(), &extent, DT_SINGLELINE | DT_CALCRECT);
    // The gap of 6 is the same on either side: in a width of 100, a text of 40 starts at 41 and
    // ends at 81, and a right-hand glyph starts at 87.
    const int left = Has(BS_LEFTTEXT) ? client.right - kTextIndent - extent.Width() : kTextIndent;
    return extent.Moved({left, (client.Height() - extent.Height()) / 2});
  }

  void DrawFocusMark(HDC dc, HBRUSH background) const {
    const RECT mark =
        LabelRect(dc).Inflated(kLabelFocusMargin.cx, kLabelFocusMargin.cy).Intersection(Client());
    // DrawFocusRect inverts pixels, so drawing it twice would remove it. Wiping the frame with the
    // background first makes the result the same however often this runs.
    FrameRect(dc, &mark, background);
    if (HasFocus()) DrawFocusRect(dc, &mark);
  }

  void Paint(HDC dc) const {
    const HBRUSH background = Prepare(dc, CTLCOLOR_BTN);
    if (IsPush()) return PaintPushButton(dc);
    if (Type() == BS_GROUPBOX) return PaintGroupBox(dc, background);
    if (Type() == BS_OWNERDRAW) return AskOwnerToPaint(dc);

    const RECT client = Client();
    FillRect(dc, &client, background);
    PaintGlyph(dc, RECT::At({Has(BS_LEFTTEXT) ? client.right - kGlyphSize : 0,
                             (client.Height() - kGlyphSize) / 2},
                            {kGlyphSize, kGlyphSize}));
    DrawLabel(dc, WindowText(window_), LabelRect(dc), TextColor(COLOR_WINDOWTEXT));
    DrawFocusMark(dc, background);
  }

  void PaintGlyph(HDC dc, const RECT& glyph) const {
    const SystemColor inside = pressed_ || Check() == kIndeterminate ? COLOR_BTNFACE : COLOR_WINDOW;
    const SystemColor mark =
        Check() == kIndeterminate ? COLOR_BTNSHADOW : TextColor(COLOR_WINDOWTEXT);
    if (!IsRadio()) {
      Fill(dc, glyph, inside);
      Outline(dc, glyph);
      if (Check()) DrawCheckMark(dc, glyph, GetSysColor(mark));
      return;
    }
    // Ellipse draws the rim with the current pen and fills with the selected brush, so the first
    // disc also gives the circle its line. The dot is 13 - 2 * 3, or 7 pixels across.
    const auto disc = [dc](const RECT& rect, SystemColor color) {
      const Selection brush(dc, GetSysColorBrush(color));
      Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    };
    disc(glyph, inside);
    if (Check()) disc(glyph.Inflated(-kRadioDotInset, -kRadioDotInset), mark);
  }

  void PaintPushButton(HDC dc) const {
    RECT face = Client();
    // A default button has a second outline, and its face shrinks by a pixel on each side to make
    // room.
    for (int line = 0; line < (Type() == BS_DEFPUSHBUTTON ? 2 : 1); ++line) {
      Outline(dc, face);
      face = face.Inflated(-kBorder, -kBorder);
    }
    DrawFace(dc, face, pressed_, kPushFaceDepth);
    DrawLabel(dc, WindowText(window_), face.Moved({pressed_, pressed_}), TextColor(COLOR_BTNTEXT),
              DT_CENTER);
    // Measured from the client area rather than the face, so the mark stays still while the text
    // moves with the press.
    const RECT mark = Client().Inflated(-kPushFocusInset, -kPushFocusInset);
    if (HasFocus()) DrawFocusRect(dc, &mark);
  }

  void PaintGroupBox(HDC dc, HBRUSH background) const {
    // Takes just the size from LabelRect, whose position is meant for text beside a glyph.
    const RECT label = RECT::At({kGroupTextIndent, 0}, LabelRect(dc).Size());
    RECT box = Client();
    // Puts the top line at half the height of the text: 8 pixels down for a font 16 high.
    box.top += BaseUnits(font_).cy / 2;
    Outline(dc, box);
    const RECT gap = label.Inflated(kGroupTextGap, 0);
    // Interrupts the line behind the text, so it must come after the outline and before the label.
    // Without text the line stays whole.
    if (label.Width() > 0) FillRect(dc, &gap, background);
    DrawLabel(dc, WindowText(window_), label, TextColor(COLOR_WINDOWTEXT));
  }

  void AskOwnerToPaint(HDC dc) const {
    const uint16_t state = (pressed_ ? ODS_SELECTED : 0) | (HasFocus() ? ODS_FOCUS : 0) |
                           (IsWindowEnabled(window_) ? 0 : ODS_DISABLED);
    DRAWITEMSTRUCT item{ODT_BUTTON, GetDlgCtrlID(window_), 0, ODA_DRAWENTIRE, state, window_, dc,
                        Client()};
    // Must be sent rather than posted: the item is a local variable, and the dc is needed just for
    // this painting.
    SendMessage(GetParent(window_), WM_DRAWITEM, item.CtlID, ToParam(&item));
  }

  // Whether the button looks pressed now; during a drag it goes off and on with the mouse, and
  // Release reads it to decide on a click.
  bool pressed_ = false;
};

}  // namespace

LRESULT ButtonProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<Button>(window, message, wparam, lparam);
}

}  // namespace brevon::window
