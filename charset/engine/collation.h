// Ordering Unicode strings by the 32-bit weights of their characters.
#pragma once

#include <array>

#include "charset/session.h"

namespace brevon::charset {

class Collation {
 public:
  /// For the tables that the session has now. The session outlives it.
  explicit Collation(const Session& session);

  /// `KQSTRNEQUAL`
  kqtSTATUS Compare(const uint8_t* a, const uint8_t* b, uint16_t flags, size_t count,
                    int16_t& order) const;

 private:
  class Cursor;

  /// The Latin, Greek and Cyrillic alphabets lie below this.
  static constexpr size_t kKnownUnits = 0x500;

  /// 0 when the unit has to go through the tables each time, or is the terminator.
  uint32_t KnownWeight(char16_t unit) const { return unit < kKnownUnits ? weights_[unit] : 0; }

  uint32_t MaskFor(uint16_t flags) const;
  kqtSTATUS CompareThroughTables(Cursor a, Cursor b, uint16_t flags, int16_t& order) const;

  const Session& session_;
  uint32_t case_bits_ = 0;
  std::array<uint32_t, kKnownUnits> weights_{};
};

}  // namespace brevon::charset
