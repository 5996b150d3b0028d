// Colours, the system's colours and palettes. The display shows every colour as it is.
#pragma once

#include <span>

#include "platform/types.h"

/// 0x00BBGGRR. A high byte of 1 makes it an index into the context's palette; one of 2 asks for the
/// palette's nearest colour, which on this display is the colour itself.
using COLORREF = uint32_t;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
  return red | green << 8 | blue << 16;
}
constexpr COLORREF PALETTEINDEX(uint16_t index) { return 0x01000000 | index; }
constexpr COLORREF PALETTERGB(uint8_t red, uint8_t green, uint8_t blue) {
  return 0x02000000 | RGB(red, green, blue);
}
constexpr uint8_t GetRValue(COLORREF color) { return static_cast<uint8_t>(color); }
constexpr uint8_t GetGValue(COLORREF color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t GetBValue(COLORREF color) { return static_cast<uint8_t>(color >> 16); }

namespace brevon {
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kDarkGray = RGB(64, 64, 64);
inline constexpr COLORREF kGray = RGB(128, 128, 128);
inline constexpr COLORREF kLightGray = RGB(192, 192, 192);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
}  // namespace brevon

enum SystemColor : int {
  COLOR_SCROLLBAR,
  COLOR_BACKGROUND,
  COLOR_ACTIVECAPTION,
  COLOR_INACTIVECAPTION,
  COLOR_MENU,
  COLOR_WINDOW,
  COLOR_WINDOWFRAME,
  COLOR_MENUTEXT,
  COLOR_WINDOWTEXT,
  COLOR_CAPTIONTEXT,
  COLOR_ACTIVEBORDER,
  COLOR_INACTIVEBORDER,
  COLOR_APPWORKSPACE,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
  COLOR_BTNFACE,
  COLOR_BTNSHADOW,
  COLOR_GRAYTEXT,
  COLOR_BTNTEXT,
  COLOR_INACTIVECAPTIONTEXT,
  COLOR_BTNHIGHLIGHT,
};

/// Black for an index that is no `SystemColor`.
BRV_EXPORT COLORREF GetSysColor(int index);

/// The stock brush of a system colour. Its handle is the index + 1, as a window class gives it.
constexpr HBRUSH GetSysColorBrush(int index) { return HBRUSH(index + 1); }

/// The plain colour that `color` gives in the context: black or white on a 1-bit bitmap.
BRV_EXPORT COLORREF GetNearestColor(HDC dc, COLORREF color);

struct PALETTEENTRY {
  uint8_t peRed;
  uint8_t peGreen;
  uint8_t peBlue;
  uint8_t peFlags;
};

/// A palette of 1 to 65,535 entries, which the caller deletes.
BRV_EXPORT HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries);
/// Returns the palette that was selected.
BRV_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
/// Returns the number of entries of the context's palette; the display needs no preparation.
BRV_EXPORT int RealizePalette(HDC dc);
/// Copies up to `count` entries from `first` on. Returns how many; with `entries` null, how many
/// the palette has.
BRV_EXPORT int GetPaletteEntries(HPALETTE palette, int first, int count, PALETTEENTRY* entries);
/// The index of the entry closest to `color`; 0 for a stale handle.
BRV_EXPORT int GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
