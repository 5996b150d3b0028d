/*
 * Answers colour and palette calls from fixed values and from the state of a device context.
 * System colours come from one switch, while the nearest colour is whatever the context's own
 * `Resolve` gives, so a monochrome context answers with black or white. Palettes are objects found
 * by handle, and the one selected in a context decides what its palette index colours mean.
 */
#include "platform/draw/color.h"

#include "platform/draw/canvas.h"

using namespace brevon;
using namespace brevon::draw;

namespace {

// The colours of the look that only some system colours have.
constexpr COLORREF kTrackGray = RGB(224, 224, 224);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kNavy = RGB(0, 0, 128);

}  // namespace

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR:
      return kTrackGray;
    case COLOR_BACKGROUND:
      return kTeal;
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
      return kNavy;
    case COLOR_INACTIVECAPTION:
    case COLOR_MENU:
    case COLOR_WINDOW:
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
      return kWhite;
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
    case COLOR_BTNFACE:
      return kLightGray;
    case COLOR_APPWORKSPACE:
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
      return kGray;
    default:
      return kBlack;
  }
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
  const DeviceContext* context = FindContext(dc);
  return context ? ToColor(context->Resolve(color)) : CLR_INVALID;
}

HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries) {
  // An empty palette is refused because `DeviceContext::Resolve` falls back to entry 0; the upper
  // limit keeps every index within the 16 bits that it reads.
  if (entries.empty() || entries.size() > UINT16_MAX) return nullptr;
  return Add<HPALETTE>(Palette(entries.begin(), entries.end()));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DeviceContext* context = FindContext(dc);
  return context ? HPALETTE(context->state.palette.Select(palette).value) : nullptr;
}

int RealizePalette(HDC dc) {
  const DeviceContext* context = FindContext(dc);
  return context ? static_cast<int>(context->state.palette->size()) : 0;
}

int GetPaletteEntries(HPALETTE palette, int first, int count, PALETTEENTRY* entries) {
  const auto found = Find<Palette>(palette);
  if (!found) return 0;
  const int size = static_cast<int>(found->size());
  // Without a buffer the call asks for the size, and `first` and `count` are ignored.
  if (!entries) return size;
  if (first < 0 || first >= size) return 0;
  // `first` is below `size` by now, so the bounds are in order. With 16 entries, `first` 10 and
  // `count` 20, 6 are copied.
  count = std::clamp(count, 0, size - first);
  std::copy_n(found->begin() + first, count, entries);
  return count;
}

int GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  const auto found = Find<Palette>(palette);
  if (!found) return 0;
  const auto distance = [color](const PALETTEENTRY& entry) {
    const int red = entry.peRed - GetRValue(color);
    const int green = entry.peGreen - GetGValue(color);
    const int blue = entry.peBlue - GetBValue(color);
    // Squared distance, at most 3 * 255 * 255 = 195075, so an `int` holds it. Among equally near
    // entries the first wins.
    return red * red + green * green + blue * blue;
  };
  return static_cast<int>(std::ranges::min_element(*found, {}, distance) - found->begin());
}
