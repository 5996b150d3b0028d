// Text turned by 90 degrees, from characters that are turned once for each font.
#include <array>
#include <cstring>
#include <map>

#include "common/text_layout.h"
#include "foundation/error.h"
#include "platform/draw.h"

using namespace brevon;

namespace {

constexpr size_t kMaxFonts = 10;

/// A 1-bit picture of the character turned clockwise, and beside it turned counter-clockwise.
MemoryDC TurnCharacter(HFONT font, char character, SIZE upright_size) {
  const auto [width, height] = upright_size;
  const MemoryDC upright = MemoryDC::Monochrome(nullptr, upright_size);
  MemoryDC turned = MemoryDC::Monochrome(nullptr, {2 * height, width});
  if (!turned || !SelectObject(upright.get(), font)) return {};
  PatBlt(upright.get(), 0, 0, width, height, WHITENESS);
  TextOut(upright.get(), 0, 0, &character, 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF color = GetPixel(upright.get(), x, y);
      SetPixel(turned.get(), height - 1 - y, x, color);
      SetPixel(turned.get(), height + y, width - 1 - x, color);
    }
  }
  return turned;
}

struct TurnedFont {
  HFONT font;  ///< Null in a free entry.
  std::map<char, UniqueBitmap> characters;
};

struct Cache {
  uint16_t users = 0;
  std::array<TurnedFont, kMaxFonts> fonts;
};

/// The column, with the edges moved that the flags speak of.
RECT Place(RECT rect, SIZE extent, uint16_t flags) {
  int length = extent.cx;
  int thickness = extent.cy;
  if (!(flags & kVertUnlimited)) {
    length = std::min(length, rect.Height());
    thickness = std::min(thickness, rect.Width());
  }
  if (flags & kVertCenterColumn) {
    rect.left += (rect.Width() - thickness) / 2;
  } else if (flags & kVertRight) {
    rect.left = rect.right - thickness;
  }
  if (flags & kVertCenterText) {
    rect.top += (rect.Height() - length) / 2;
    rect.bottom = rect.top + length;
  } else if (flags & kVertBottom) {
    rect.top = rect.bottom - length;
  }
  return rect;
}

void DrawColumn(HDC dc, HDC scratch, TurnedFont& turned, std::string_view text, RECT column,
                bool top_down) {
  const uint32_t operation = GetTextColor(dc) == kWhite ? SRCPAINT : SRCAND;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  for (const char character : text) {
    if (column.top >= column.bottom) return;
    if (static_cast<uint8_t>(character) < metrics.tmFirstChar) continue;
    const int width = GetTextExtent(dc, &character, 1).cx;
    UniqueBitmap& picture = turned.characters[character];
    if (!picture) {
      picture.reset(
          TurnCharacter(turned.font, character, {width, metrics.tmHeight}).ReleaseBitmap());
    }
    const int rows = std::min(width, column.Height());
    const int y = top_down ? std::exchange(column.top, column.top + rows) : column.bottom -= rows;
    if (const Selection selected(scratch, picture.get()); selected) {
      BitBlt(dc, column.left, y, metrics.tmHeight, rows, scratch, top_down ? 0 : metrics.tmHeight,
             0, operation);
    } else {
      Fail(RV_GDIError);
    }
  }
}

}  // namespace

uint16_t UIVERTDRAWTEXTINIT() { return ++LibraryData<Cache>().users; }

void UICLEANUPVERTDRAWTEXT() {
  Cache& cache = LibraryData<Cache>();
  if (cache.users > 0 && --cache.users == 0) cache.fonts = {};
}

void UITRASHVERTFONT(HFONT font) {
  for (TurnedFont& entry : LibraryData<Cache>().fonts) {
    if (entry.font == font) entry = {};
  }
}

BOOL UIVERTDRAWTEXT(HDC dc, const char* text, int count, const RECT* rect, uint16_t flags,
                    int16_t direction) {
  const UniqueDC scratch(CreateCompatibleDC(dc));
  const HFONT font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SelectObject(dc, font);
  if (!scratch || !font) return Fail(RV_GDIError);

  Cache& cache = LibraryData<Cache>();
  if (cache.users == 0 || direction > kVertTopDown) return true;
  auto entry = std::ranges::find(cache.fonts, font, &TurnedFont::font);
  if (entry == cache.fonts.end())
    entry = std::ranges::find(cache.fonts, HFONT(), &TurnedFont::font);
  if (entry == cache.fonts.end()) return true;
  entry->font = font;

  const std::string_view shown(text, count < 0 ? std::strlen(text) : strnlen(text, count));
  DrawColumn(dc, scratch.get(), *entry, shown, Place(*rect, GetTextExtent(dc, shown), flags),
             direction != kVertBottomUp);
  return true;
}
