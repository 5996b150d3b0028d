// Cutting a text into words, and reading the numbers in them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text.h"

namespace brevon::isolat {

/// The runs of characters between `separators`; none is empty.
inline std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  for (size_t start = text.find_first_not_of(separators); start != std::string_view::npos;) {
    const size_t end = text.find_first_of(separators, start);
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return words;
}

constexpr bool BeginsWithDigit(std::string_view text) { return !text.empty() && IsDigit(text[0]); }

constexpr std::string_view LeadingDigits(std::string_view text) {
  return text.substr(0, text.find_first_not_of("0123456789"));
}

/// The number that all the digits of `text` make, wrapped to 16 bits.
constexpr uint16_t NumberOfDigits(std::string_view text) {
  uint16_t number = 0;
  for (const char c : text) {
    if (IsDigit(c)) number = static_cast<uint16_t>(number * 10 + (c - '0'));
  }
  return number;
}

/// 0 for a text that begins with no digit.
constexpr uint16_t LeadingNumber(std::string_view text) {
  return NumberOfDigits(LeadingDigits(text));
}

/// No text contains the empty one.
constexpr bool Contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != std::string_view::npos;
}

}  // namespace brevon::isolat
