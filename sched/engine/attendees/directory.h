// What the directory knows about a person.
#pragma once

#include <optional>
#include <string>

#include "platform/bytes.h"
#include "services/directory.h"

namespace brevon::sched {

/// The kind and the four directory texts of a `BRSADDRESS`.
struct DirectoryDetails {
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

/// Looks a person up without asking the user. An unknown one has no texts; nothing is a failure.
/// `full_name` may be null.
std::optional<DirectoryDetails> LookUpDetails(HDIRCONTEXT context, const char* name,
                                              const char* full_name);

}  // namespace brevon::sched
