// The state of the one agent that a program runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "agent/engine/claim.h"
#include "agent/engine/front_end.h"
#include "agent/engine/settings.h"
#include "agent/engine/vim_calls.h"
#include "foundation/datetime.h"
#include "platform/module.h"
#include "services/directory.h"
#include "services/transport.h"

namespace brevon::agent {

enum AgentState : uint16_t {
  AGENT_STARTING = 0,
  AGENT_OPENING = 1,
  AGENT_SCANNING = 2,  ///< Only this lets a cycle run; a scan ends when the state leaves it.
  AGENT_IDLE = 3,
  AGENT_STOPPED = 4,
  AGENT_FAILED = 5,
  AGENT_QUIT = 6,
  AGENT_CLOSED = 7,
  AGENT_STOPPING = 8,
  AGENT_SUSPENDED = 9,
};

enum class MailSystemKind { kKqPost = 1, kVesmer = 2, kOther = 4 };

/// What `AGENTBINDMAIL` has loaded and learnt.
struct MailSystem {
  Unique<HINSTANCE, FreeLibrary> library;
  bool initialized = false;
  std::string name;  ///< As it is shown.
  MailSystemKind kind = MailSystemKind::kOther;
  bool transport_owns_session = false;
  bool transport_sends = false;
  bool needs_container_path = false;
  bool needs_user_name = false;
  int32_t max_text_item = kVimNoLimit;
  int32_t text_form = 0;
  int32_t rich_text = 0;
  bool send_through_vim = false;
  bool folders_usable = false;
};

/// What `AGENTOPENSESSION` has opened; all empty while the session is closed.
struct Session {
  MailLogon transport;
  VIMSESSION vim{};
  DirectorySession directory_session;
  DirectoryContext directory;  ///< A scan closes it, and the next message opens another.
  uint16_t reference_size_a = 0;
  uint16_t reference_size_b = 0;
};

struct Statistics {
  OSDATETIME start{};
  uint32_t new_messages = 0;
  uint32_t new_recipients = 0;
  uint16_t non_requests = 0;
  uint16_t malformed = 0;
  uint32_t retried_messages = 0;
  uint32_t retried_recipients = 0;
  uint32_t foreign_items = 0;
};

/// The errors that were displayed while one recipient was served.
struct CollectedErrors {
  std::string recipient;  ///< Whose file damage that names no file is.
  std::vector<std::string> texts;
  RV first_code = RV_Success;
};

struct AGENTCONTEXT {
  // The front end sets these.
  FrontEnd& front_end;
  const bool is_add_in;
  HINSTANCE instance;
  HINSTANCE previous_instance;
  HWND window;
  bool no_log_file = false;  ///< Keeps error lines out of the log.
  AgentState state = AGENT_STARTING;

  // Loaded by `AGENTINIT`.
  std::string caption;
  std::string profile;
  std::string timestamp_text;  ///< The add-in's prefix of a log line, else a format for the time.
  std::string indentation_unit;

  Settings settings;
  VimCalls vim{};
  MailSystem mail;
  Session session;
  Statistics statistics;
  /// Taken when a session opens, on the mailbox that it serves; held until `AGENTEXIT`.
  std::optional<AgentClaim> claim;
  bool unclaimed = false;  ///< The last session open failed for want of the claim.

  bool cycle_running = false;
  VIMCONTAINER container{};  ///< Open during a cycle.
  int indentation = 0;
  CollectedErrors* collected_errors = nullptr;  ///< If set, errors go there in place of a line.
  std::string* captured_error = nullptr;        ///< If set, it gets a copy of an error's text.
};

/// The program that runs `agent`, by the name that a second copy is told.
inline const char* ProgramName(const AGENTCONTEXT& agent) {
  return agent.is_add_in ? "BRVAGNT" : "SOLOAGNT";
}

/// Makes the program's agent, in place of any earlier one. `front_end` must outlive its use.
AGENTCONTEXT& NewAgent(FrontEnd& front_end, bool is_add_in);
/// The agent that `NewAgent` made last; it lives as long as the library's data.
AGENTCONTEXT& TheAgent();

}  // namespace brevon::agent
