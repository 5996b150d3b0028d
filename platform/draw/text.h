// Text as the calls take it.
#pragma once

#include <string_view>

namespace brevon::draw {

/// `count` characters; with a negative count, those before the NUL.
inline std::string_view Counted(const char* text, int count) {
  if (!text) return {};
  return count < 0 ? std::string_view(text) : std::string_view(text, count);
}

}  // namespace brevon::draw
