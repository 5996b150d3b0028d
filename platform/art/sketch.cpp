/*
 * Draws pictures as rows of letters and packs them into bitmaps. Every drawing method ends in Set,
 * which checks the letter and grows the grid. The transformations build a new grid through Make by
 * asking, for each target pixel, which source pixel it shows. ToDib turns the letters into colour
 * indices and those into bits.
 */
#include "platform/art/sketch.h"

#include <cmath>
#include <ranges>
#include <stdexcept>

#include "platform/draw/dib.h"

namespace brevon::art {
namespace {

// A letter's position here is its index in kColors, so both must keep the same order. ToDib also
// needs black and white to stay first.
constexpr std::string_view kLetters = "#o-+RrGgBbYyCcMm";
constexpr uint32_t kColors[] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xFF0000, 0x800000,
                                0x00FF00, 0x008000, 0x0000FF, 0x000080, 0xFFFF00, 0x808000,
                                0x00FFFF, 0x008080, 0xFF00FF, 0x800080};

}  // namespace

// Clear pixels are set too, so the result reaches its full size even where its edges are clear.
template <typename ColorAt>
Sketch Sketch::Make(SIZE size, ColorAt color_at) {
  Sketch made;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) made.Set({x, y}, color_at(x, y));
  }
  return made;
}

char Sketch::At(POINT point) const {
  return RECT::At({}, size_).Contains(point) ? rows_[point.y][point.x] : kClear;
}

void Sketch::Grow(SIZE at_least) {
  if (at_least.cx <= size_.cx && at_least.cy <= size_.cy) return;
  size_ = {std::max(size_.cx, at_least.cx), std::max(size_.cy, at_least.cy)};
  rows_.resize(size_.cy);
  for (std::string& row : rows_) row.resize(size_.cx, kClear);
}

void Sketch::Set(POINT point, char color) {
  if (color != kClear && kLetters.find(color) == kLetters.npos) {
    throw std::runtime_error(std::string("'") + color + "' is no colour");
  }
  if (point.x < 0 || point.y < 0) throw std::runtime_error("a coordinate is negative");
  Grow({point.x + 1, point.y + 1});
  rows_[point.y][point.x] = color;
}

void Sketch::Fill(const RECT& rect, char color) {
  for (int y = rect.top; y < rect.bottom; ++y) Line({rect.left, y}, {rect.right - 1, y}, color);
}

// With diameter 4 the middle is 1.5 and the radius 2: the corner pixel, 2.12 away, stays clear,
// while its neighbour at 1.58 is coloured.
void Sketch::Disc(POINT corner, int diameter, char color) {
  const double middle = (diameter - 1) / 2.0;
  Put(Make({diameter, diameter},
           [&](int x, int y) {
             return std::hypot(x - middle, y - middle) <= diameter / 2.0 ? color : kClear;
           }),
      corner);
}

void Sketch::Line(POINT from, POINT to, char color) {
  const POINT along = to - from;
  // At least 1, so that a line of a single point does not divide by zero.
  const int steps = std::max({std::abs(along.x), std::abs(along.y), 1});
  for (int step = 0; step <= steps; ++step) {
    const auto part = [&](int length) {
      return static_cast<int>(std::lround(1.0 * length * step / steps));
    };
    Set(from + POINT{part(along.x), part(along.y)}, color);
  }
}

void Sketch::Put(const Sketch& other, POINT at) {
  // Growing comes first because Make reads size_. The old rows stay readable until the finished
  // copy replaces them.
  Grow({at.x + other.size_.cx, at.y + other.size_.cy});
  *this = Make(size_, [&](int x, int y) {
    const char over = other.At(POINT{x, y} - at);
    return over == kClear ? At({x, y}) : over;
  });
}

Sketch Sketch::Mirrored() const {
  return Make(size_, [&](int x, int y) { return At({size_.cx - 1 - x, y}); });
}

// Pixel (x, y) ends up with the one from (x, height - 1 - y).
Sketch Sketch::Flipped() const { return Transposed().Mirrored().Transposed(); }

Sketch Sketch::Transposed() const {
  return Make({size_.cy, size_.cx}, [&](int x, int y) { return At({y, x}); });
}

Sketch Sketch::Scaled(int factor) const {
  return Make({size_.cx * factor, size_.cy * factor}, [&](int x, int y) {
    return At({x / factor, y / factor});
  });
}

Sketch Sketch::Recolored(char from, char to) const {
  return Make(size_, [&](int x, int y) { return At({x, y}) == from ? to : At({x, y}); });
}

Sketch Sketch::Outlined(char color) const {
  Sketch shadow = Make(size_, [&](int x, int y) { return At({x, y}) == kClear ? kClear : color; });
  Sketch outlined;
  // Four shifted copies leave diagonal neighbours clear: one pixel becomes a plus sign. The
  // picture goes on last, to cover the copies inside it.
  for (const POINT at : {POINT{1, 0}, {0, 1}, {2, 1}, {1, 2}}) outlined.Put(shadow, at);
  outlined.Put(*this, {1, 1});
  return outlined;
}

Bytes Sketch::ToDib(uint32_t key) const {
  if (size_.cx == 0 || size_.cy == 0) throw std::runtime_error("a picture is empty");
  std::vector<uint32_t> table{kColors[0], kColors[1]};
  std::vector<uint8_t> indices;
  // A DIB of positive height stores its bottom row first.
  for (const std::string& row : std::views::reverse(rows_)) {
    for (const char letter : row) {
      const uint32_t color = letter == kClear ? key : kColors[kLetters.find(letter)];
      indices.push_back(std::ranges::find(table, color) - table.begin());
      // An index equal to the table's size means the colour was not found; adding it now makes
      // that index valid.
      if (indices.back() == table.size()) table.push_back(color);
    }
  }
  if (table.size() > std::size(kColors)) throw std::runtime_error("a picture has over 16 colours");

  DibHeader header{.width = size_.cx, .height = size_.cy};
  header.bit_count = table.size() == 2 ? 1 : 4;
  header.colors_used = table.size();
  Bytes bits(header.BitsSize());
  for (size_t pixel = 0; pixel < indices.size(); ++pixel) {
    const size_t bit =
        pixel / size_.cx * header.RowSize() * 8 + pixel % size_.cx * header.bit_count;
    // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 is shifted by 4 and pixel 1 by
    // 0.
    bits[bit / 8] |= indices[pixel] << (8 - header.bit_count - bit % 8);
  }
  ByteWriter out;
  header.Write(out);
  for (const uint32_t color : table) out.U32(color);
  return out.Append(bits).Finish();
}

}  // namespace brevon::art
