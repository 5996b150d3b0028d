/*
 * Wraps one iconv converter, which is opened once and reused by every call; each call leaves it
 * reset for the next.
 */
#include "charset/builder/iconv.h"

#include <stdexcept>

namespace brevon::charset {

Iconv::Iconv(const std::string& to, const std::string& from)
    : converter_(iconv_open(to.c_str(), from.c_str())) {
  // Throwing here skips the destructor, so iconv_close never sees the invalid handle.
  if (reinterpret_cast<intptr_t>(converter_) == -1) {
    throw std::runtime_error("iconv cannot convert from " + from + " to " + to);
  }
}

std::optional<std::string> Iconv::operator()(std::string_view bytes) const {
  // Output beyond four bytes per input byte makes iconv fail, and the caller gets nothing.
  constexpr size_t kMostGrowth = 4;
  constexpr auto kFailed = static_cast<size_t>(-1);
  std::string result(bytes.size() * kMostGrowth, '\0');
  char* in = const_cast<char*>(bytes.data());
  char* out = result.data();
  size_t in_left = bytes.size();
  size_t out_left = result.size();
  const bool converted = iconv(converter_, &in, &in_left, &out, &out_left) != kFailed;
  // This writes out a character that was held back for a mark, and resets the converter.
  const bool flushed = iconv(converter_, nullptr, nullptr, &out, &out_left) != kFailed;
  // The flush has run even after a failed conversion, so no state leaks into the next call.
  if (!converted || !flushed) return std::nullopt;
  result.resize(result.size() - out_left);
  return result;
}

}  // namespace brevon::charset
