// What the handles of drawing objects stand for.
#pragma once

#include <array>
#include <memory>
#include <variant>

#include "platform/draw/font.h"
#include "platform/draw/object.h"
#include "platform/draw/surface.h"

namespace brevon::draw {

inline constexpr Pixel kBlackPixel = 0x000000;
inline constexpr Pixel kWhitePixel = 0xFFFFFF;

/// The depth of every bitmap and context that is not monochrome.
inline constexpr int kColorBitCount = 24;

/// The depth that a bitmap shows to callers: 1 bit, or `kColorBitCount`.
constexpr int BitCountOf(bool monochrome) { return monochrome ? 1 : kColorBitCount; }

/// A 1-bit bitmap is kept as black and white pixels, so that one blitter serves both depths.
struct Bitmap {
  Surface surface;
  bool monochrome = false;
};

inline constexpr int kPatternSize = 8;
using Pattern = std::array<std::array<Pixel, kPatternSize>, kPatternSize>;

struct Brush {
  enum class Style { kNull, kSolid, kHatch, kMonochromePattern, kColorPattern };

  Style style = Style::kNull;
  COLORREF color = kBlack;
  Pattern pattern{};  ///< Of a hatch: black lines on white.
};

struct Pen {
  int style;
  int width;
  COLORREF color;
};

struct Font {
  LOGFONT description;
  bool scales;  ///< Stock fonts keep their size in every mapping mode.
};

using Palette = std::vector<PALETTEENTRY>;
using Object = std::variant<Bitmap, Brush, Pen, Font, Palette, Region>;

/// The bitmap that a new memory context holds.
inline constexpr HBITMAP kDefaultBitmap{kFirstStockObject + SYSTEM_FIXED_FONT + 1};

HGDIOBJ AddObject(Object object);
std::shared_ptr<Object> ShareObject(HGDIOBJ handle);
size_t CountObjects();

template <typename H>
H Add(Object object) {
  return H(AddObject(std::move(object)).value);
}

/// Null for a stale handle or one of another kind.
template <typename T>
std::shared_ptr<T> Find(HGDIOBJ handle) {
  std::shared_ptr<Object> object = ShareObject(handle);
  T* content = std::get_if<T>(object.get());
  return content ? std::shared_ptr<T>(std::move(object), content) : nullptr;
}

size_t CountMetafiles();

}  // namespace brevon::draw
