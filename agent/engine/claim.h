// The claim on a mailbox: one agent program at a time serves it, whatever profile each reads.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace brevon::agent {

class AgentClaim {
 public:
  /// Takes the claim on the mailbox of `mail_file` for `program`, whose name a rival is told.
  /// Check it with `operator bool`: when it could not be taken, the error is recorded, naming the
  /// program that holds it or the claim's file and why it could not be used.
  AgentClaim(std::string_view mail_file, std::string_view program);

  explicit operator bool() const { return static_cast<bool>(file_); }

  /// Whether this is the claim on the mailbox of `mail_file`.
  bool Covers(std::string_view mail_file) const;

 private:
  std::string path_;
  UniqueFile file_;
};

}  // namespace brevon::agent
