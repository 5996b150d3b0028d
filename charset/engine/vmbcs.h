// VMBCS, the multi-byte character set. A byte 0x20-0x7F is ASCII. A byte below that names a group,
// and the character's one or two bytes follow. A byte from 0x80 belongs to the string's
// optimisation group, whose group byte is left out.
#pragma once

#include "charset/session.h"

namespace brevon::charset {

inline constexpr uint8_t kNoGroup = 0;
inline constexpr uint8_t kCp850Group = 0x01;
inline constexpr uint8_t kCp932Group = 0x10;
inline constexpr uint8_t kCp949Group = 0x11;
inline constexpr uint8_t kCp950Group = 0x12;
inline constexpr uint8_t kCp936Group = 0x13;

/// The characters that are the same in every character set, and so never go through a table.
constexpr bool IsPlain(uint32_t unit) { return unit >= 0x20 && unit <= 0x7F; }
constexpr bool IsAscii(uint32_t unit) { return unit <= 0x7F; }
constexpr bool IsGroupByte(uint8_t byte) { return byte < 0x20; }

/// A character of such a group is a lead and a trail byte, or the group byte again and one byte.
constexpr bool IsDoubleByteGroup(uint8_t group) { return (group & 0x18) == 0x10; }

/// The group that holds a double-byte code page; `kNoGroup` for any other character set.
constexpr uint8_t DoubleByteGroupOf(kqtSTRCharSet charset) {
  constexpr kqtSTRCharSet kCp932Variant = 97;
  switch (charset) {
    case KQSTR_CS_CP932:
    case kCp932Variant:
      return kCp932Group;
    case KQSTR_CS_CP949:
      return kCp949Group;
    case KQSTR_CS_CP950:
      return kCp950Group;
    case KQSTR_CS_CP936:
      return kCp936Group;
    default:
      return kNoGroup;
  }
}

/// The lead bytes of a double-byte group, for a session without a table of them.
constexpr bool IsBuiltInLeadByte(uint8_t group, uint8_t byte) {
  if (group == kCp932Group) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return group > kCp936Group || (byte >= 0xA1 && byte <= 0xFE);
}

// A half-width katakana and the voicing mark after it are read as one character.
inline constexpr uint32_t kFirstKatakanaKey = 0x1010A6;
inline constexpr uint32_t kLastKatakanaKey = 0x1010DD;
inline constexpr uint8_t kVoicedMark = 0xDE;
inline constexpr uint8_t kSemiVoicedMark = 0xDF;

}  // namespace brevon::charset
