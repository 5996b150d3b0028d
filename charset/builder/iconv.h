// The C library's converter.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace brevon::charset {

/// The name under which it knows our Unicode.
inline constexpr char kIconvUnicode[] = "UTF-16LE";

class Iconv {
 public:
  /// Throws when the C library lacks either character set.
  Iconv(const std::string& to, const std::string& from);
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  ~Iconv() { iconv_close(converter_); }

  /// Nothing unless all of `bytes` converts.
  std::optional<std::string> operator()(std::string_view bytes) const;

 private:
  iconv_t converter_;
};

}  // namespace brevon::charset
