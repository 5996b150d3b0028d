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
  const std::string place = is_local ? "" : server + std::string(kServerSeparator);

  std::string file;
  if (entry.Read(kDirAttrMailFile, file) != kDirOk || place.size() + file.size() >= kTextSize) {
    return Refuse(ids::kAttributeMissing, kDirAttrMailFile, entry.name());
  }
  settings.mail_file = place + file;
  return true;
}

std::string ServedMailFile() {
  const Settings& settings = TheAgent().settings;
  std::string_view named = settings.mail_file;
  if (const size_t server_end = named.find(kServerSeparator); server_end != named.npos) {
    named.remove_prefix(server_end + kServerSeparator.size());
  }
  if (!named.empty()) return std::string(named);
  // An entry without a mail file of its own has the one named after it.
  const DirectoryEntry user(settings.user_name, kQuickLookUp);
  std::string file;
  if (user.failed()) return "";
  if (!user.found() || user.Read(kDirAttrMailFile, file) != kDirOk || file.empty()) {
    return user.name();
  }
  return file;
}

}  // namespace brevon::agent
