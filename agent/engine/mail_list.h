// Enumerating the messages of the open container.
#pragma once

#include <optional>
#include <string>

#include "services/vim.h"

namespace brevon::agent {

/// What is known of a mail before it is opened.
struct Envelope {
  VIMREF reference{};
  std::string sender;
  std::string mail_class;
};

class MailList {
 public:
  /// `folder` goes with `kVimFilterFolder`.
  explicit MailList(VIMFILTER filter, std::string folder = {})
      : filter_(filter), folder_(std::move(folder)) {}

  /// Nothing at the end, and after a failure, which has been shown.
  std::optional<Envelope> Next();
  bool failed() const { return failed_; }

 private:
  VIMFILTER filter_;
  std::string folder_;
  VIMPOSITION position_{};
  BOOL more_ = true;
  bool failed_ = false;
};

}  // namespace brevon::agent
