// Bytes of files, streams and mail: little-endian, and never read or written out of bounds.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brevon {

static_assert(std::endian::native == std::endian::little, "Load and Store copy bytes as they are");

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

template <typename T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Whether `count` bytes at `offset` lie within `size` bytes. The sum cannot wrap.
constexpr bool Fits(uint64_t offset, uint64_t count, uint64_t size) {
  return offset <= size && count <= size - offset;
}

/// The number at `offset`; 0 when it does not lie within `bytes`.
template <Scalar T>
T Load(ByteView bytes, size_t offset) {
  T value{};
  if (Fits(offset, sizeof value, bytes.size())) std::memcpy(&value, &bytes[offset], sizeof value);
  return value;
}

/// Puts a number at `offset`; false, with nothing written, when it does not fit.
template <Scalar T>
bool Store(ByteSpan bytes, size_t offset, std::type_identity_t<T> value) {
  if (!Fits(offset, sizeof value, bytes.size())) return false;
  std::memcpy(&bytes[offset], &value, sizeof value);
  return true;
}

/// Reads in sequence. A read past the end gives zeros or nothing and fails the reader for good, so
/// a parser reads a whole structure and tests `ok()` once.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }

  void Seek(size_t position) {
    ok_ = ok_ && position <= bytes_.size();
    if (ok_) position_ = position;
  }
  void Skip(size_t count) { Take(count); }

  ByteView Take(size_t count) {
    ok_ = ok_ && count <= remaining();
    if (!ok_) return {};
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  template <Scalar T>
  T Read() {
    return Load<T>(Take(sizeof(T)), 0);
  }
  uint8_t U8() { return Read<uint8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  uint32_t U32() { return Read<uint32_t>(); }
  int16_t I16() { return Read<int16_t>(); }
  int32_t I32() { return Read<int32_t>(); }

  /// The text up to the next NUL, which is consumed. A missing NUL fails the reader.
  std::string_view Text() {
    const std::string_view text = AsText(Take(AsText(bytes_.subspan(position_)).find('\0')));
    Skip(1);
    return text;
  }

 private:
  ByteView bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

/// Builds bytes in sequence.
class ByteWriter {
 public:
  size_t size() const { return bytes_.size(); }
  Bytes& bytes() { return bytes_; }
  Bytes Finish() { return std::move(bytes_); }

  template <Scalar T>
  ByteWriter& Write(std::type_identity_t<T> value) {
    Zeros(sizeof value);
    Store<T>(bytes_, size() - sizeof value, value);
    return *this;
  }
  ByteWriter& U8(uint8_t value) { return Write<uint8_t>(value); }
  ByteWriter& U16(uint16_t value) { return Write<uint16_t>(value); }
  ByteWriter& U32(uint32_t value) { return Write<uint32_t>(value); }
  ByteWriter& I16(int16_t value) { return Write<int16_t>(value); }
  ByteWriter& I32(int32_t value) { return Write<int32_t>(value); }

  ByteWriter& Append(ByteView bytes) {
    Zeros(bytes.size());
    std::copy_backward(bytes.begin(), bytes.end(), bytes_.end());
    return *this;
  }
  /// The text and a NUL.
  ByteWriter& Text(std::string_view text) { return Append(AsBytes(text)).U8(0); }
  ByteWriter& Zeros(size_t count) {
    bytes_.resize(size() + count);
    return *this;
  }

 private:
  Bytes bytes_;
};

}  // namespace brevon
