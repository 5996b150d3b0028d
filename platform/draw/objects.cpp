/*
 * Holds the drawing objects behind GDI handles. Low handles index a fixed array of stock objects
 * that is filled once in the constructor, and the others come from a table that the `Create`
 * functions add to. Lookups give out shared pointers, so an object in use outlives the deletion of
 * its handle.
 */
#include "platform/draw/objects.h"

#include "platform/handle_table.h"
#include "platform/module.h"

namespace brevon::draw {
namespace {

const ModuleDeclaration kModule({.name = "GDI"});

// Divides the two kinds of handle: `ShareObject` and `DeleteObject` treat a value below it as a
// stock index, and the table of owned objects is set up with it.
constexpr uint16_t kFirstOwnedObject = 64;

Font StockFontOf(int height, int weight, uint8_t pitch_and_family) {
  return {{.lfHeight = height, .lfWeight = weight, .lfPitchAndFamily = pitch_and_family}, false};
}

Palette DefaultPalette() {
  return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

struct Objects {
  Objects() {
    const auto solid = [](COLORREF color) { return Brush{Brush::Style::kSolid, color}; };
    // Relies on the system colours being numbered without gaps between these two.
    for (int index = COLOR_SCROLLBAR; index <= COLOR_BTNHIGHLIGHT; ++index) {
      Stock(GetSysColorBrush(index), solid(GetSysColor(index)));
    }
    Stock(GetStockObject(WHITE_BRUSH), solid(kWhite));
    Stock(GetStockObject(LTGRAY_BRUSH), solid(kLightGray));
    Stock(GetStockObject(GRAY_BRUSH), solid(kGray));
    Stock(GetStockObject(DKGRAY_BRUSH), solid(kDarkGray));
    Stock(GetStockObject(BLACK_BRUSH), solid(kBlack));
    Stock(GetStockObject(NULL_BRUSH), Brush{});
    // A width of 0 still draws, as `Stroke` raises it to one pixel.
    Stock(GetStockObject(WHITE_PEN), Pen{PS_SOLID, 0, kWhite});
    Stock(GetStockObject(BLACK_PEN), Pen{PS_SOLID, 0, kBlack});
    Stock(GetStockObject(NULL_PEN), Pen{PS_NULL, 0, kBlack});
    Stock(GetStockObject(OEM_FIXED_FONT), StockFontOf(16, FW_NORMAL, FIXED_PITCH));
    Stock(GetStockObject(ANSI_FIXED_FONT), StockFontOf(15, FW_NORMAL, FIXED_PITCH));
    Stock(GetStockObject(SYSTEM_FIXED_FONT), StockFontOf(16, FW_BOLD, FIXED_PITCH));
    Stock(GetStockObject(ANSI_VAR_FONT), StockFontOf(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS));
    Stock(GetStockObject(SYSTEM_FONT), StockFontOf(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS));
    // Both handles share one object. This must come after the system font is stocked, or it would
    // copy a null pointer.
    stock[GetStockObject(DEVICE_DEFAULT_FONT).value] = stock[GetStockObject(SYSTEM_FONT).value];
    Stock(GetStockObject(DEFAULT_PALETTE), DefaultPalette());
    Stock(kDefaultBitmap, Bitmap{Surface({1, 1}), true});
  }

  void Stock(HGDIOBJ handle, Object object) {
    // The handle must be below `kFirstOwnedObject`, because the index is not checked here.
    stock[handle.value] = std::make_shared<Object>(std::move(object));
  }

  std::array<std::shared_ptr<Object>, kFirstOwnedObject> stock;
  HandleTable<HGDIOBJ, Object, std::shared_ptr<Object>> owned{kFirstOwnedObject};
};

bool IsOnHatchLine(int style, int x, int y) {
  const bool horizontal = y == kPatternSize / 2;
  const bool vertical = x == kPatternSize / 2;
  const bool falling = x == y;
  const bool rising = x + y == kPatternSize - 1;
  // In the order of the `HS_` constants, from `HS_HORIZONTAL` to `HS_DIAGCROSS`. The caller has to
  // check the range of the style first.
  const bool by_style[] = {horizontal,       vertical, falling, rising, horizontal || vertical,
                           falling || rising};
  return by_style[style];
}

Pattern MakePattern(auto pixel_at) {
  Pattern pattern;
  for (int y = 0; y < kPatternSize; ++y) {
    // Rows come first in a pattern, although the callback takes x before y.
    for (int x = 0; x < kPatternSize; ++x) pattern[y][x] = pixel_at(x, y);
  }
  return pattern;
}

}  // namespace

HGDIOBJ AddObject(Object object) {
  return LibraryData<Objects>().owned.Add(std::make_shared<Object>(std::move(object)));
}

std::shared_ptr<Object> ShareObject(HGDIOBJ handle) {
  const Objects& objects = LibraryData<Objects>();
  // A stock index that was never filled gives null, just like a stale handle.
  return handle.value < kFirstOwnedObject ? objects.stock[handle.value]
                                          : objects.owned.Share(handle);
}

size_t CountObjects() { return LibraryData<Objects>().owned.size(); }

}  // namespace brevon::draw

using namespace brevon::draw;

BOOL IsGDIObject(HGDIOBJ object) { return ShareObject(object) != nullptr; }

BOOL DeleteObject(HGDIOBJ object) {
  // Stock objects are never removed, but asking for it counts as success if the object exists.
  if (object.value < kFirstOwnedObject) return IsGDIObject(object);
  return brevon::LibraryData<Objects>().owned.Remove(object) != nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) { return Add<HBRUSH>(Brush{Brush::Style::kSolid, color}); }

HBRUSH CreateHatchBrush(int style, COLORREF color) {
  if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
  const Pattern lines = MakePattern(
      [&](int x, int y) { return IsOnHatchLine(style, x, y) ? kBlackPixel : kWhitePixel; });
  return Add<HBRUSH>(Brush{Brush::Style::kHatch, color, lines});
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  const auto source = Find<Bitmap>(bitmap);
  if (!source) return nullptr;
  const SIZE size = source->surface.size();
  const Pattern pattern =
      MakePattern([&](int x, int y) { return source->surface.Row(y % size.cy)[x % size.cx]; });
  // A monochrome source is marked as such, so that its black and white can be told from real
  // colours later.
  const auto style =
      source->monochrome ? Brush::Style::kMonochromePattern : Brush::Style::kColorPattern;
  return Add<HBRUSH>(Brush{style, brevon::kBlack, pattern});
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // An unknown style becomes solid, which keeps it a valid index into the dash table of `Stroke`.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  return Add<HPEN>(Pen{style, width, color});
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  return font ? Add<HFONT>(Font{*font, true}) : nullptr;
}

BOOL GetObject(HFONT font, LOGFONT* description) {
  const auto found = Find<Font>(font);
  // On failure the caller's description is left as it was.
  if (found) *description = found->description;
  return found != nullptr;
}
