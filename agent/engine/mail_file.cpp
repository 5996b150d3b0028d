#include "agent/engine/mail_file.h"

#include "agent/engine/agent.h"
#include "agent/engine/directory_entry.h"
#include "platform/text.h"

namespace brevon::agent {

std::string AGENTABBREVIATENAME(std::string_view name) {
  std::string brief(name.find('=') == name.npos ? name : "");
  for (size_t sign = name.find('='); sign != name.npos && brief.size() < kTextSize;
       sign = name.find('=', sign + 1)) {
    const size_t last = std::min(name.find('/', sign), name.size());
    brief += name.substr(sign + 1, last - sign);
  }
  return brief.substr(0, kTextSize - 1);
}

bool AGENTFINDMAILFILE() {
  AGENTCONTEXT& agent = TheAgent();
  Settings& settings = agent.settings;
  const DirectoryEntry entry(settings.agent_name, kQuickLookUp);
  if (entry.failed()) return false;
  if (entry.result() == kDirAmbiguous) return Refuse(ids::kNameAmbiguous, entry.name());
  if (!entry.found()) return Refuse(ids::kAgentNotListed, entry.name());
  settings.agent_name = entry.name();

  std::string server;
  if (entry.Read(kDirAttrMailServer, server) != kDirOk) {
    return Refuse(ids::kAttributeMissing, kDirAttrMailServer, entry.name());
  }
  server = AGENTABBREVIATENAME(server);
  settings.user_name = AGENTABBREVIATENAME(settings.user_name);
  const bool is_local = agent.is_add_in && EqualIgnoringCase(server, settings.user_name);
  const std::string place = is_local ? "" : server + "!!";

  std::string file;
  if (entry.Read(kDirAttrMailFile, file) != kDirOk || place.size() + file.size() >= kTextSize) {
    return Refuse(ids::kAttributeMissing, kDirAttrMailFile, entry.name());
  }
  settings.mail_file = place + file;
  return true;
}

}  // namespace brevon::agent
