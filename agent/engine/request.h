// A received scheduling message, with what came in the same mail.
#pragma once

#include <string>
#include <vector>

#include "agent/engine/temp_file.h"
#include "platform/text_list.h"
#include "sched/brs.h"

namespace brevon::agent {

/// How the agent signs the messages that it writes.
inline constexpr BRSCREATORAPP kCreator = {"Corvane Agent 2.1", 5};

struct Attachment {
  TempFile file;
  std::string alias;  ///< Never empty.
};

struct Request {
  std::string mail_sender;
  UniqueMessage message;
  const BRSADDRESS* sender = nullptr;  ///< This and the item belong to the message.
  BRSDECOMPOSEDITEM item = nullptr;
  std::vector<Attachment> attachments;  ///< One for each `BRS_ATTACHMENT` of the message.

  /// The paths of the saved attachments, and the names that they came with, in the same order.
  TextList Files() const;
  TextList Aliases() const;

  /// Those whom the message assigns to this agent, one list for each block that names the agent.
  std::vector<std::vector<const BRSADDRESS*>> Blocks() const;
};

}  // namespace brevon::agent
