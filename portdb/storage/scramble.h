// The rotation of 16-bit words with which a database lies on the disk. It hides text from a casual
// look and is no protection. Bytes after the last whole group of 8 stay as they are.
#pragma once

#include "platform/bytes.h"

namespace brevon::portdb {

inline constexpr uint32_t kScrambleGroup = sizeof(uint64_t);

namespace scramble {
inline constexpr uint64_t kLowBits = 0x0001'0001'0001'0001;
inline constexpr uint64_t kHighBits = kLowBits << 15;

void EachGroup(ByteSpan bytes, auto rotate) {
  for (size_t at = 0; at + kScrambleGroup <= bytes.size(); at += kScrambleGroup) {
    Store<uint64_t>(bytes, at, rotate(Load<uint64_t>(bytes, at)));
  }
}
}  // namespace scramble

/// Rotates each word right by one bit.
inline void Scramble(ByteSpan bytes) {
  using namespace scramble;
  EachGroup(bytes,
            [](uint64_t words) { return (words & ~kLowBits) >> 1 | (words & kLowBits) << 15; });
}

/// Rotates each word left by one bit, which undoes `Scramble`.
inline void Unscramble(ByteSpan bytes) {
  using namespace scramble;
  EachGroup(bytes,
            [](uint64_t words) { return (words & ~kHighBits) << 1 | (words & kHighBits) >> 15; });
}

}  // namespace brevon::portdb
