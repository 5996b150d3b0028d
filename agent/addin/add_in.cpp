/*
 * Runs the agent as an add-in: it brings the engine up in nested steps, makes one pass over all
 * three mail places, then repeats passes as the host's timer says. The front-end object creates
 * the agent context and receives its output, which goes to the host's status line and log. A stop
 * request from the host becomes `AGENT_QUIT`, which ends both a run of cycles and the serving
 * loop.
 */
#include "agent/addin/add_in.h"

#include <utility>

#include "agent/engine/agent.h"
#include "platform/window.h"
#include "services/host.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

constexpr char kConsoleClass[] = "OSConsoleWindow";

std::string ForHost(const std::string& line) {
  char text[kMaxLineLength + 1];
  HOSTTRANSLATETEXT(0, line.c_str(), kMaxLineLength, text, sizeof text);
  return text;
}

class AddIn final : public FrontEnd {
 public:
  AddIn() {
    agent_.window = FindWindow(kConsoleClass, nullptr);
    if (agent_.window) agent_.instance = HINSTANCE(GetWindowWord(agent_.window, GWW_HINSTANCE));
  }

  bool Run() {
    if (!Require(AGENTINIT())) return false;
    // Scope exits run in reverse order, so `AGENTSTOP` comes before `AGENTEXIT`, and neither runs
    // for a step that failed.
    const ScopeExit exit(AGENTEXIT);
    Put(kLevelProgress, kLineForced, ids::kAgentStarting);

    if (!Require(AGENTSTART())) return false;
    const ScopeExit stop([] {
      Put(kLevelProgress, kLineForced, ids::kAgentStopping);
      AGENTSTOP();
      Say(kLevelProgress, ids::kAgentStopped);
    });

    if (!Require(AGENTOPENSESSION())) return false;
    Serve();
    AGENTCLOSESESSION();
    return true;
  }

  // The host's lines begin with the agent's name, so that one without text would say nothing.
  void PutLine(const OutputLine& line) override {
    if (line.text.empty()) return;
    if (line.forced) HOSTSETSTATUSLINE(kHostLineFormat, ForHost(line.text).c_str());
    if (line.logged) {
      HOSTLOGTEXT(ForHost(agent_.timestamp_text + line.margin + line.text).c_str(), 0,
                  kHostLineFormat);
    }
  }

  bool AGENTPUMPMESSAGE() override {
    if (HOSTSTOPREQUESTED()) agent_.state = AGENT_QUIT;
    return agent_.state == AGENT_QUIT;
  }

 private:
  static bool Require(bool done) {
    if (!done) ExplainError();
    return done;
  }

  // A frequency of 0 turns the job off without asking the host.
  static bool IsDue(uint16_t frequency) { return frequency != 0 && HOSTINTERVALELAPSED(frequency); }

  // The last try comes before the first, so that a message gets one try a pass.
  void Serve() {
    const Settings& settings = agent_.settings;
    RunCycles({kCycleFinalRetry, kCycleRetry, kCycleNewMail});
    // A single pass has looked at the new mail: only an agent that goes on would miss it.
    bool first_turn = true;
    while (agent_.state != AGENT_QUIT && !HOSTIDLE()) {
      if (std::exchange(first_turn, false) && settings.poll_frequency == 0)
        Say(kLevelWarning, ids::kPollingOff);
      if (IsDue(settings.retry_frequency)) RunCycles({kCycleFinalRetry, kCycleRetry});
      if (IsDue(settings.poll_frequency)) RunCycles({kCycleNewMail});
      if (IsDue(settings.stats_frequency)) AGENTREPORTSTATISTICS(false);
    }
  }

  void RunCycles(std::initializer_list<AGENTCYCLEKIND> kinds) {
    for (const AGENTCYCLEKIND kind : kinds) {
      // This must come before the state is set: writing `AGENT_SCANNING` over `AGENT_QUIT` would
      // lose the stop request.
      if (AGENTPUMPMESSAGE()) return;
      agent_.state = AGENT_SCANNING;
      if (!AGENTRUNCYCLE(kind)) ShowError();
    }
    FinishScanning();
  }

  // Initialized before the constructor's body runs, which already writes the window and instance
  // into it.
  AGENTCONTEXT& agent_ = NewAgent(*this, true);
};

}  // namespace

uint16_t AGENTADDINMAIN() {
  DEFENCESTART();
  const ScopeExit quit(DEFENCEQUIT);
  // Without a resource handle no `AddIn` is made, and the result is 1.
  return RESOURCEGETHANDLE() && AddIn().Run() ? 0 : 1;
}

}  // namespace brevon::agent
