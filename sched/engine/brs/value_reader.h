// Reads the text of one value, which comes from a stranger.
#pragma once

#include <forward_list>
#include <string>
#include <string_view>

#include "foundation/datetime.h"
#include "sched/engine/brs/code_page.h"

namespace brevon::sched {

inline constexpr char kSeparator = '|';
/// Makes the byte after it data. It is never part of a string.
inline constexpr char kEscape = '\x1B';

/// The number that `text` begins with, after any blanks; it wraps, and no digits are 0.
uint32_t LeadingNumber(std::string_view text);

/// A missing sub-field or a bad date reads as zeros and fails the reader for good, so a caller
/// reads a whole value and tests `ok()` once.
class ValueReader {
 public:
  ValueReader(std::string_view text, CodePageConverter& converter)
      : rest_(text), converter_(converter) {}

  bool ok() const { return ok_; }
  void Require(bool condition) { ok_ = ok_ && condition; }

  /// Whether there is another sub-field, be it an empty one.
  bool more() const { return more_; }

  /// The next sub-field.
  std::string_view Next();
  /// All that is left, separators included.
  std::string_view Rest();

  /// `text` without escapes, in the local code page. The reader owns the result.
  const char* String(std::string_view text);

  uint16_t NextWord() { return static_cast<uint16_t>(LeadingNumber(Next())); }
  const char* NextString() { return String(Next()); }
  /// Null for a sub-field that is empty.
  const char* NextStringOrNull();

  enum Precision { kMinutes, kSeconds };
  /// A valid date-time, or one of the no-dates.
  OSDATETIME DateTime(std::string_view text, Precision precision = kMinutes);
  /// Whatever a text of the right length says.
  OSDATETIME UncheckedDateTime(std::string_view text, Precision precision = kMinutes);

 private:
  std::string_view rest_;
  CodePageConverter& converter_;
  std::forward_list<std::string> strings_;
  bool more_ = true;
  bool ok_ = true;
};

}  // namespace brevon::sched
