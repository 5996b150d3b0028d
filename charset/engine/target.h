// What a table yields for a character.
#pragma once

#include <array>

#include "platform/bytes.h"

namespace brevon::charset {

enum class Outcome : uint8_t {
  kOk,
  kNoTarget,
  kTooWide,  ///< The target does not fit the room that the caller has.
  kBadTable,
};

class Target {
 public:
  /// More than any width that a table can state.
  static constexpr size_t kCapacity = 32;

  explicit Target(Outcome outcome = Outcome::kOk) : outcome_(outcome) {}

  /// Decodes the `StoredSize` bytes of a target of this kind. VMBCS characters of `group` lose
  /// their group byte wherever they can do without it.
  Target(uint8_t kind, ByteView stored, uint8_t group);

  /// The bytes that a target of this kind takes in a sub-table of this width.
  static size_t StoredSize(uint8_t kind, size_t width);

  explicit operator bool() const { return outcome_ == Outcome::kOk; }
  Outcome outcome() const { return outcome_; }
  ByteView bytes() const { return {bytes_.data(), size_}; }

  /// The first four bytes as a number, missing ones being 0.
  uint32_t value() const { return Load<uint32_t>(bytes_, 0); }

 private:
  void Append(ByteView bytes) {
    for (const uint8_t byte : bytes) bytes_[size_++] = byte;
  }
  void AppendVmbcs(ByteView stored, int count, uint8_t group);

  std::array<uint8_t, kCapacity> bytes_{};
  size_t size_ = 0;
  Outcome outcome_ = Outcome::kOk;
};

}  // namespace brevon::charset
