// Logging on to the transport, the mail library and the directory, and off again.
#include "agent/engine/agent.h"
#include "agent/engine/mail_file.h"
#include "foundation/locale.h"
#include "platform/text.h"

namespace brevon::agent {
namespace {

const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

const char* Password(const Settings& settings) {
  return settings.password ? settings.password->c_str() : nullptr;
}

bool LogOn(AGENTCONTEXT& agent) {
  const Settings& settings = agent.settings;
  const uint16_t flags = kXportLogonUnattended |
                         (settings.gateway_session ? kXportLogonGateway : 0) |
                         (agent.is_add_in ? kXportLogonAddIn : 0);
  if (!XPORTLOGON(agent.window, TextOrNull(settings.container_path), TextOrNull(settings.user_name),
                  Password(settings), flags)) {
    return false;
  }
  HXPORT transport;
  if (!XPORTGETHANDLE(agent.window, &transport)) {
    XPORTLOGOFF(agent.window);
    return false;
  }
  agent.session.transport.reset(transport);
  return true;
}

bool ReadItem(const Session& session, XPORTSESSIONITEM item, std::string& value) {
  char text[kXportItemTextSize] = {};
  uint16_t size = sizeof text;
  if (!XPORTGETSESSIONINFO(session.transport.get(), item, &size, text)) return false;
  value = TextIn(text);
  return true;
}

bool BorrowVimSession(AGENTCONTEXT& agent) {
  Session& session = agent.session;
  uint16_t size = sizeof session.vim;
  return XPORTGETSESSIONINFO(session.transport.get(), kXportItemVimSession, &size, &session.vim) &&
         (!agent.mail.needs_container_path ||
          ReadItem(session, kXportItemContainerPath, agent.settings.container_path));
}

VIMCHARSET CharsetOf(uint16_t code_page) {
  constexpr uint16_t kWesternDos = 850;
  constexpr uint16_t kUnicode = 1200;
  if (code_page == kWesternDos) return kVimCharset850;
  return code_page == kUnicode ? kVimCharsetUnicode : kVimCharset1252;
}

bool OpenOwnVimSession(AGENTCONTEXT& agent) {
  const uint16_t code_page = OSGETCODEPAGE();
  if (code_page == 0) return false;
  const Settings& settings = agent.settings;
  VIMSESSION session{};
  const auto open = [&](auto call, const char* password) {
    return call(TextOrNull(settings.container_path), TextOrNull(settings.user_name), password,
                kVimVersion, CharsetOf(code_page), &session);
  };

  VIMSTATUS status = kVimNotSupported;
  if (settings.gateway_session && agent.vim.open_gateway_session) {
    status = open(agent.vim.open_gateway_session, Password(settings));
    // The host may vouch for its add-in.
    if (agent.is_add_in && VimStatusCode(status) != kVimOk) {
      status = open(agent.vim.open_gateway_session, nullptr);
    }
  }
  if (VimStatusCode(status) == kVimNotSupported) {
    status = open(agent.vim.open_session, Password(settings));
  }
  if (!Check(status)) return false;
  agent.session.vim = session;
  return true;
}

bool ObtainVimSession(AGENTCONTEXT& agent) {
  if (!agent.mail.transport_sends) agent.settings.mail_file.clear();
  std::string password;
  if (!ReadItem(agent.session, kXportItemPassword, password)) return false;
  agent.settings.password = std::move(password);
  return agent.mail.transport_owns_session ? BorrowVimSession(agent) : OpenOwnVimSession(agent);
}

bool LearnNames(AGENTCONTEXT& agent) {
  BOOL logged_on = false;
  const char* name = nullptr;
  if (!XPORTGETUSER(agent.session.transport.get(), &logged_on, 0, 0, &name)) return false;
  if (!logged_on) return Refuse(ids::kNotLoggedOn);
  agent.settings.user_name = name;
  if (agent.settings.agent_name.empty()) agent.settings.agent_name = name;
  return true;
}

bool OpenDirectory(AGENTCONTEXT& agent) {
  Session& session = agent.session;
  const HXPORT transport = session.transport.get();
  session.directory_session.reset(DIROPENSESSION(transport, !agent.settings.gateway_session));
  if (!session.directory_session) return false;
  session.directory.reset(DIROPENCONTEXT(transport));
  const uint16_t size = sizeof session.reference_size_a;
  return session.directory &&
         DIRGETREFSIZE(kDirRefPartA, &size, &session.reference_size_a) == kDirOk &&
         DIRGETREFSIZE(kDirRefPartB, &size, &session.reference_size_b) == kDirOk;
}

/// Keeps the claim while the session serves the same mailbox; a new one is taken before the old
/// one goes, so that no other agent slips in between.
bool ClaimMailbox(AGENTCONTEXT& agent) {
  const std::string mail_file = ServedMailFile();
  if (mail_file.empty()) return false;
  if (agent.claim && agent.claim->Covers(mail_file)) return true;
  AgentClaim claim(mail_file, ProgramName(agent));
  agent.unclaimed = !claim;
  if (agent.unclaimed) return false;
  agent.claim = std::move(claim);
  return true;
}

/// Closes whatever is open.
void ReleaseSession() {
  AGENTCONTEXT& agent = TheAgent();
  Session& session = agent.session;
  session.directory.reset();
  session.directory_session.reset();
  const VIMSESSION vim = std::exchange(session.vim, {});
  if (vim != VIMSESSION{} && !agent.mail.transport_owns_session) agent.vim.close_session(vim);
  session.transport.reset();
}

}  // namespace

bool AGENTOPENSESSION() {
  AGENTCONTEXT& agent = TheAgent();
  agent.unclaimed = false;
  if (!AGENTREADCONFIG()) return false;
  agent.state = AGENT_OPENING;
  ScopeExit release(ReleaseSession);
  if (!LogOn(agent) || !ObtainVimSession(agent) || !LearnNames(agent) || !OpenDirectory(agent)) {
    return false;
  }
  const bool must_find_mail_file =
      agent.mail.kind == MailSystemKind::kVesmer && !agent.settings.mail_file_configured;
  if (must_find_mail_file && !AGENTFINDMAILFILE()) return false;
  if (!ClaimMailbox(agent)) return false;
  release.Dismiss();
  Say(kLevelAlways, ids::kAgentServing, agent.settings.agent_name);
  return true;
}

void AGENTCLOSESESSION() {
  AGENTCONTEXT& agent = TheAgent();
  agent.state = AGENT_CLOSED;
  const bool has_worked = agent.statistics.new_messages || agent.statistics.retried_messages;
  if (agent.session.transport && has_worked) AGENTREPORTSTATISTICS(true);
  ReleaseSession();
}

void AGENTSUSPEND(SuspendReason reason) {
  AGENTCONTEXT& agent = TheAgent();
  agent.state = AGENT_STOPPING;
  agent.indentation = 0;
  Say(kLevelProgress, ids::kSuspendingSession);
  AGENTCLOSESESSION();
  if (agent.settings.restart_frequency != 0) agent.front_end.AGENTARMRESTART(reason);
}

bool AGENTRESTART() {
  AGENTCONTEXT& agent = TheAgent();
  agent.state = AGENT_SUSPENDED;
  Say(kLevelProgress, ids::kReopeningSession);
  if (!AGENTOPENSESSION()) {
    agent.state = AGENT_SUSPENDED;
    return false;
  }
  agent.front_end.AGENTRESTARTED();
  return true;
}

}  // namespace brevon::agent
