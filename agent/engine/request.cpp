#include "agent/engine/request.h"

#include "agent/engine/context.h"
#include "platform/text.h"

namespace brevon::agent {

TextList Request::Files() const {
  TextList files;
  for (const Attachment& attachment : attachments) files.Add(attachment.file.path());
  return files;
}

TextList Request::Aliases() const {
  TextList aliases;
  for (const Attachment& attachment : attachments) aliases.Add(attachment.alias);
  return aliases;
}

std::vector<std::vector<const BRSADDRESS*>> Request::Blocks() const {
  std::vector<std::vector<const BRSADDRESS*>> blocks;
  uint16_t keyword = BRS_AGENTNAME;
  BRSFIELDNODE block = nullptr;
  for (const void* name = BRSGETFIRSTFIELDEX(message.get(), &keyword, &block); name;
       name = BRSGETNEXTFIELDEX(message.get(), &keyword, &block)) {
    if (!EqualIgnoringCase(static_cast<const char*>(name), TheAgent().settings.agent_name))
      continue;
    auto& recipients = blocks.emplace_back();
    for (BRSFIELDNODE field = block;;) {
      uint16_t found = kAnyKeyword;
      const void* value = BRSGETNEXTFIELDEX(message.get(), &found, &field);
      if (!value || found != BRS_AGENTRECIPIENT) break;
      recipients.push_back(static_cast<const BRSADDRESS*>(value));
    }
  }
  return blocks;
}

}  // namespace brevon::agent
