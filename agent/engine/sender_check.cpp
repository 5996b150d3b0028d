#include "agent/engine/sender_check.h"

#include "agent/engine/directory_entry.h"
#include "agent/engine/output.h"
#include "platform/text.h"
#include "sched/brs_fields.h"
#include "sched/message_type.h"

namespace brevon::agent {
namespace {

bool IsThisAgent(const std::string& name) {
  const Settings& settings = TheAgent().settings;
  return EqualIgnoringCase(name, settings.user_name) ||
         EqualIgnoringCase(name, settings.agent_name);
}

std::vector<const BRSADDRESS*> Claims(const Request& request) {
  std::vector<const BRSADDRESS*> claims = {request.sender};
  if (IsReply(BRSMSGTYPE(request.message.get()))) {
    for (const BRSADDRESS* author : FindFields<BRS_MSGORIGINALSENDER>(request.message.get())) {
      claims.push_back(author);
    }
  }
  return claims;
}

}  // namespace

Verdict CheckSender(const Request& request) {
  if (IsThisAgent(request.mail_sender)) return Verdict::kGenuine;
  const DirectoryEntry mailer(request.mail_sender);
  if (mailer.failed()) return Verdict::kUnproven;
  if (mailer.found()) {
    std::string mark;
    const DIRRESULT is_agent = mailer.Read(kDirAttrAgent, mark);
    if (is_agent == kDirFailed) return Verdict::kUnproven;
    if (is_agent == kDirOk || IsThisAgent(mailer.name())) return Verdict::kGenuine;
  }

  for (const BRSADDRESS* claim : Claims(request)) {
    const DirectoryEntry claimed(claim->name);
    if (claimed.failed()) return Verdict::kUnproven;
    // Mail from nobody speaks for nobody: its retry would go out under the agent's own name.
    if (mailer.name().empty() || !EqualIgnoringCase(claimed.name(), mailer.name())) {
      Say(kLevelError, ids::kSenderForged, request.mail_sender, claim->name);
      return Verdict::kForged;
    }
  }
  return Verdict::kGenuine;
}

}  // namespace brevon::agent
