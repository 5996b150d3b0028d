// The 8-byte reference of a list that the owner walks by key, as tests and benchmarks build it.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

namespace brevon::testing {

using Reference = std::array<char, 8>;

/// The key, big-endian, so that byte order is key order.
inline Reference ReferenceOf(int64_t key) {
  Reference reference{};
  for (size_t i = 0; i < reference.size(); ++i) {
    reference[reference.size() - 1 - i] =
        static_cast<char>(static_cast<uint64_t>(key) >> (CHAR_BIT * i));
  }
  return reference;
}

/// The key that `ReferenceOf` made these bytes from.
inline int64_t KeyOf(const void* reference) {
  uint64_t key = 0;
  for (size_t i = 0; i < sizeof(Reference); ++i) {
    key = key << CHAR_BIT | static_cast<const uint8_t*>(reference)[i];
  }
  return static_cast<int64_t>(key);
}

}  // namespace brevon::testing
