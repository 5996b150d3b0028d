// A position in a caller's terminated string of bytes or of 16-bit units, which may be unaligned.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace brevon::charset {

inline constexpr size_t kUnlimited = SIZE_MAX;

inline char16_t WideUnitAt(const uint8_t* bytes) {
  char16_t unit;
  std::memcpy(&unit, bytes, sizeof unit);
  return unit;
}

/// Moves and indexes in units, as a pointer would.
template <typename Byte>
class BasicText {
 public:
  using Address = std::conditional_t<std::is_const_v<Byte>, const void*, void*>;

  BasicText(Address address, size_t width) : bytes_(static_cast<Byte*>(address)), width_(width) {}
  operator BasicText<const Byte>() const requires(!std::is_const_v<Byte>) {
    return {bytes_, width_};
  }

  Byte* address() const { return bytes_; }
  size_t width() const { return width_; }

  char16_t operator*() const { return width_ == 1 ? *bytes_ : WideUnitAt(bytes_); }
  char16_t operator[](size_t index) const { return *(*this + index); }
  BasicText operator+(size_t units) const { return {bytes_ + units * width_, width_}; }
  BasicText operator-(size_t units) const { return {bytes_ - units * width_, width_}; }
  BasicText& operator++() { return *this = *this + 1; }
  BasicText& operator--() { return *this = *this - 1; }
  bool operator==(const BasicText&) const = default;

  /// The units before the terminator, at most `limit`.
  size_t Length(size_t limit = kUnlimited) const {
    size_t length = 0;
    while (length < limit && (*this)[length] != 0) ++length;
    return length;
  }

  /// Stores a unit here; in a byte string, its low byte.
  void Put(char16_t unit) const { std::memcpy(bytes_, &unit, width_); }

  /// Stores `count` units of `source`, which may overlap, and returns the position after them.
  BasicText Put(BasicText<const Byte> source, size_t count) const {
    std::memmove(bytes_, source.address(), count * width_);
    return *this + count;
  }

 private:
  Byte* bytes_;
  size_t width_;
};

using Text = BasicText<const uint8_t>;
using MutableText = BasicText<uint8_t>;

}  // namespace brevon::charset
