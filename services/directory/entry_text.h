// The text of directory.ini: one section per entry, in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/address_book.h"

namespace brevon::directory {

struct BadLine {
  uint32_t number;
  const char* fault;  ///< Says what is wrong without quoting the line, which may hold a secret.
};

/// Reads entries, with their defaults filled in, up to the first bad line.
std::optional<BadLine> ParseEntries(std::string_view text, std::vector<Entry>& entries);

/// The section that reads back as `entry`; nothing when there is no such text.
std::optional<std::string> FormatEntry(const Entry& entry);

}  // namespace brevon::directory
