// How each keyword is written, where it may stand, and how its value is handled.
#pragma once

#include <string_view>

#include "sched/engine/brs/values.h"

namespace brevon::sched {

inline constexpr uint16_t kLastKeyword = BRS_CODEPAGE;

inline constexpr std::string_view kSignature = "0|1|400158896";

/// The most bytes of a value on one line with a length.
inline constexpr size_t kMaxPiece = 74;

enum KeywordFlag : uint8_t {
  kWithLength = 0x01,
  kContinues = 0x02,  ///< A long value goes on in `BRS_CONTINUATION` lines.
  kInItems = 0x04,
  kRouting = 0x10,  ///< Left out of a copy of the message.
};

struct Keyword {
  uint8_t flags = 0;
  const ValueType* type = &kNoValue;  ///< Null when no field can be made with the keyword.

  bool is(KeywordFlag flag) const { return flags & flag; }
};

/// A number without a meaning describes a field without a value, up to `kLastKeyword`.
Keyword DescribeKeyword(uint16_t number);

}  // namespace brevon::sched
