// What the directory knows about a person.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "sched/brs_values.h"
#include "services/directory.h"

namespace brevon::sched {

/// The room that the engine gives a text that the directory answers, with its NUL.
inline constexpr uint16_t kDirectoryTextSize = 256;

/// The kind and the four directory texts of a `BRSADDRESS`.
struct DirectoryDetails {
  /// Gives `person` the kind, and texts that point into this object.
  void Describe(BRSADDRESS& person) const;

  uint16_t kind = kDirPerson;
  std::optional<std::string> location;
  std::optional<std::string> file;
  std::optional<std::string> agent;
  std::optional<std::string> address;
};

/// A part is empty until the entry was found.
struct DirectoryReference {
  Bytes part_a;
  Bytes part_b;
};

}  // namespace brevon::sched
