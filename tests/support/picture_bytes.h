// Builds the bytes of bitmaps and metafiles.
#pragma once

#include <initializer_list>

#include "platform/draw/dib.h"

namespace brevon::testing {

/// A packed DIB; `colors` are 0xRRGGBB.
inline Bytes PackedDib(const DibHeader& header, std::initializer_list<uint32_t> colors,
                       const Bytes& bits) {
  ByteWriter out;
  header.Write(out);
  for (const uint32_t color : colors) out.U32(color);
  return out.Append(bits).Finish();
}

/// 2 by 2 pixels: red and green above blue and red.
inline Bytes SmallDib() {
  return PackedDib({.width = 2, .height = 2, .bit_count = 8, .colors_used = 3},
                   {0xFF0000, 0x00FF00, 0x0000FF}, {2, 0, 0, 0, 0, 1, 0, 0});
}

class MetafileBuilder {
 public:
  enum Function : uint16_t {
    kSaveDC = 0x001E,
    kRestoreDC = 0x0127,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetWindowExt = 0x020C,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kStretchDib = 0x0F43,
  };

  /// `words` are in the order of the file.
  MetafileBuilder& Add(uint16_t function, std::initializer_list<int> words, ByteView tail = {}) {
    records_.U32(3 + words.size() + tail.size() / 2).U16(function);
    for (const int word : words) records_.U16(word);
    records_.Append(tail);
    return *this;
  }

  Bytes Bits() {
    ByteWriter out;
    out.U16(1).U16(9).U16(0x300).U32(9 + records_.size() / 2 + 3).Zeros(8);
    return out.Append(records_.bytes()).U32(3).U16(0).Finish();
  }

 private:
  ByteWriter records_;
};

}  // namespace brevon::testing
