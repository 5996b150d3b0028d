// A font at one size in pixels: its measures and the pixels of its characters.
#pragma once

#include <optional>

#include "platform/draw/device_context.h"

namespace brevon::draw {

struct Glyph {
  int advance = 0;
  std::vector<RECT> runs;  ///< Of black pixels, from the pen's position on the baseline.
};

struct FontFile {
  enum Family { kSans, kSerif, kMono } family;
  bool bold;
  bool italic;

  friend auto operator<=>(const FontFile&, const FontFile&) = default;
};

/// A cell is 16 sixteenths high; the characters without the room for accents take 13 of them, and
/// what hangs below the baseline 3.
inline constexpr int kCellSixteenths = 16;
inline constexpr int kEmSixteenths = 13;
inline constexpr int kDescentSixteenths = 3;

class Typeface {
 public:
  /// The context's font at the size that its mapping gives it.
  static std::shared_ptr<Typeface> Of(const ContextState& state);

  Typeface(FontFile file, int height);

  int height() const { return height_; }
  int descent() const { return (height_ * kDescentSixteenths + 10) / kCellSixteenths; }
  int ascent() const { return height_ - descent(); }
  /// The height of the characters without the room for accents.
  int em() const {
    return std::max(1, (height_ * kEmSixteenths + kCellSixteenths / 2) / kCellSixteenths);
  }

  const Glyph& operator[](char character);

 private:
  FontFile file_;
  int height_;
  std::array<std::optional<Glyph>, 256> glyphs_;
};

}  // namespace brevon::draw
