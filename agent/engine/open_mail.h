// Reading one mail of the container.
#pragma once

#include <optional>

#include "agent/engine/context.h"
#include "agent/engine/temp_file.h"

namespace brevon::agent {

inline void EndMessage(VIMMESSAGE message) { TheAgent().vim.end_message(message); }
using VimMessage = Unique<VIMMESSAGE, EndMessage>;

/// A call that fails has shown the mail library's status.
class OpenMail {
 public:
  /// Opens the mail at `reference` in the container of the running cycle.
  bool Open(VIMREF reference);

  /// Steps to the next attached file. After the last one it succeeds, and `item` is empty.
  bool NextFile(std::optional<VIMITEM>& item);

  /// Writes the item's content into `file`.
  bool Save(const VIMITEM& item, const TempFile& file) const;

  /// When it was sent; now, when it does not say or makes no sense.
  std::optional<OSDATETIME> Date() const;

 private:
  const VimCalls& vim_ = TheAgent().vim;
  VimMessage message_;
  VIMPOSITION position_{};
};

}  // namespace brevon::agent
