// Which message tells a person about which error.
#pragma once

#include <optional>
#include <string>

#include "foundation/error.h"

namespace brevon::isolat {

struct ErrorMessage {
  uint16_t string_id;
  uint16_t icon;
  bool system_caption;  ///< The message is about the product, whatever was being done.

  // The format's arguments: a number, or up to two texts.
  std::optional<uint32_t> number;
  std::string text, text2;
};

/// Nothing for an error that people are not told about.
std::optional<ErrorMessage> MessageFor(const OSERRORINFO& error);

}  // namespace brevon::isolat
