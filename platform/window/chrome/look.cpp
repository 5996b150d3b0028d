/*
 * Draws the faces, arrows, check marks and labels that frames, menus and buttons are put together
 * from, and answers GetSystemMetrics from the same constants that size them. Shapes are built from
 * solid rectangles in device pixels, and composite ones rely on order: DrawArrowButton lays down
 * the outline, then the face inside it, then the arrow on top. No state is kept between calls, so
 * a caller repaints by calling again with another `pressed` or `enabled`.
 */
#include "platform/window/chrome/look.h"

#include "platform/draw/font.h"
#include "platform/draw/owners.h"
#include "platform/draw/shapes.h"
#include "platform/paint.h"
#include "platform/text.h"

namespace brevon::window {
namespace {

// Four rows give a triangle 4 pixels deep and 7 wide at its base.
constexpr int kArrowRows = 4;

// With an even width or height this is the pixel just right of or below the true centre: 2 for a
// width of 4.
POINT Middle(const RECT& rect) {
  return {rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

}  // namespace

void Fill(HDC dc, const RECT& rect, SystemColor color) {
  if (!rect.Empty()) FillSolid(dc, rect, GetSysColor(color));
}

void Outline(HDC dc, const RECT& rect, SystemColor color) {
  if (!rect.Empty()) FrameRect(dc, &rect, GetSysColorBrush(color));
}

void DrawFace(HDC dc, const RECT& rect, bool pressed, int depth) {
  Fill(dc, rect, COLOR_BTNFACE);
  // A raised face gets `depth` rings, each one pixel further in; a pressed one gets a single dark
  // line at its top and left. The shadow lines come last, so they own the two corners that they
  // share with the light ones.
  for (int ring = 0; ring < (pressed ? 1 : depth); ++ring) {
    const RECT r = rect.Inflated(-ring, -ring);
    const SystemColor lit = pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, lit);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, lit);
    if (pressed) continue;
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
  }
}

void DrawArrow(HDC dc, const RECT& rect, Direction direction, COLORREF color) {
  const POINT middle = Middle(rect);
  const bool backwards = direction == Direction::kLeft || direction == Direction::kUp;
  const bool sideways = direction == Direction::kLeft || direction == Direction::kRight;
  for (int row = 0; row < kArrowRows; ++row) {
    // Row 0 is the tip and row 3 the base. Pointing left or up, the rows run from -2 to 1;
    // otherwise from 1 down to -2, so both ways cover the same pixels.
    const int along = backwards ? row - kArrowRows / 2 : kArrowRows / 2 - 1 - row;
    const RECT line =
        sideways ? RECT{along, -row, along + 1, row + 1} : RECT{-row, along, row + 1, along + 1};
    FillSolid(dc, line.Moved(middle), color);
  }
}

void DrawArrowButton(HDC dc, const RECT& rect, Direction direction, bool pressed, bool enabled) {
  Outline(dc, rect);
  DrawFace(dc, rect.Inflated(-kBorder, -kBorder), pressed);
  // `pressed` counts as 0 or 1 here, which shifts the arrow by one pixel.
  DrawArrow(dc, rect.Moved({pressed, pressed}), direction,
            GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
}

void DrawCheckMark(HDC dc, const RECT& rect, COLORREF color) {
  // The top of each column, relative to the middle; with strokes 3 pixels high the mark fills 7 by
  // 7 pixels.
  constexpr int kTops[] = {-1, 0, 1, 0, -1, -2, -3};
  POINT at = Middle(rect) - POINT{std::ssize(kTops) / 2, 0};
  for (const int top : kTops) FillSolid(dc, RECT::At({at.x++, at.y + top}, {1, 3}), color);
}

void DrawLabel(HDC dc, std::string_view text, const RECT& rect, SystemColor color,
               uint16_t format) {
  const SavedDC saved(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(color));
  DrawText(dc, text, rect, DT_SINGLELINE | DT_VCENTER | format);
}

bool HasMnemonic(std::string_view text, char key) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    // The second increment steps over the character after "&", so "&&" is passed as a plain
    // ampersand. In "A && &B" the key is B. The first single "&" decides, and the loop bound
    // ignores one at the very end.
    if (text[i] == '&' && text[++i] != '&') return ToLower(text[i]) == ToLower(key);
  }
  return false;
}

SIZE BaseUnits(HFONT font) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr int kCount = kLetters.size();
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  const Selection selection(dc.get(), font);
  const SIZE extent = GetTextExtent(dc.get(), kLetters);
  // Rounds to the nearest pixel: 390 pixels for 52 letters, or 7.5, become 8. The lower bound of 1
  // keeps both units usable as divisors.
  return {std::max((extent.cx + kCount / 2) / kCount, 1), std::max(extent.cy, 1)};
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

int GetSystemMetrics(int metric) {
  constexpr int kIconSize = 32;
  constexpr int kDoubleClickReach = 4;
  switch (metric) {
    case SM_CXSCREEN:
      // Read from the desktop window at each call, unlike the constants below.
      return WindowRect(GetDesktopWindow()).Width();
    case SM_CYSCREEN:
      return WindowRect(GetDesktopWindow()).Height();
    case SM_CXVSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYHSCROLL:
      return kScrollBarWidth;
    case SM_CYCAPTION:
      return kCaptionHeight;
    case SM_CYMENU:
      return kMenuBarHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kFrameWidth;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return kIconSize;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return kDoubleClickReach;
    default:
      return 0;
  }
}
