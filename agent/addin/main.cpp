// The program's entry, and its registration with the host.
#include <cstdio>
#include <string_view>

#include "agent/addin/add_in.h"
#include "platform/message_box.h"
#include "platform/owner.h"
#include "platform/resource.h"
#include "services/host.h"

/// Returns the exit status. The arguments have gone to the host before.
BRV_EXPORT int16_t WINMAIN(HINSTANCE instance, HINSTANCE previous, const char* command_line,
                           int16_t show_state);

namespace brevon::agent {
namespace {

constexpr StringResource kStrings[] = {
    {kTaskName, "Brevon Agent"},
    {kTaskVersion, "Version 2.0"},
    {kHostLineFormat, "%s"},
};

// This and the provider are constructed before `main` runs, in the order in which they stand here.
const ModuleDeclaration kModule({.name = "BRVAGNT"});
const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

constexpr char kUsage[] = R"(Usage: BRVAGNT [--once]

Serves the scheduling mail of the site that BREVON_HOME names (default ./site): it applies requests
to calendars or files them in inboxes, sends the answers and notices, and retries what fails. Its
settings are in section [Agent] of the site's BREVON.INI, or of the file that BREVON_PROFILE names.
It logs to standard output, and stops in order on SIGTERM or SIGINT.

  --once   End after the first pass over the retry folders and the new mail.
  --help   Show this, and end.
)";

/// Room for the host's text of a status.
constexpr size_t kStatusTextSize = 256;

// Stays silent for success, for a status marked quiet, and when `get_text` finds no text. The
// caller passes the getter, because a failed runtime start has its own source of error texts.
void ShowStatus(HOSTSTATUS status, decltype(&HOSTGETERRORTEXT) get_text) {
  char text[kStatusTextSize];
  if (status != kHostOk && !(status & kHostStatusQuiet) &&
      get_text(status, text, sizeof text - 1)) {
    MessageBox(nullptr, text, ResourceString(ThisModule(), kTaskName).c_str(),
               MB_OK | MB_ICONEXCLAMATION);
  }
}

// Help counts only as the sole argument: `--once --help` makes `argc` 3 and goes on to the host.
bool AsksForHelp(int argc, char** argv) {
  return argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
}

HOSTSTATUS AGENTADDINRUN() {
  if (const HOSTSTATUS status = HOSTADDININIT(0, 0, 0)) return status;
  HADDIN add_in;
  HOSTGETADDINHANDLE(&add_in, 0, 0, 0, 0);
  // The whole run of the agent happens while this argument is evaluated; its 0 or 1 then goes to
  // `HOSTADDINEXIT`, whose result becomes the status.
  return HOSTADDINEXIT(add_in, AGENTADDINMAIN());
}

int16_t AGENTADDINSTARTUP(HINSTANCE instance, HINSTANCE previous) {
  if (const HOSTSTATUS status = HOSTRUNTIMEINIT()) {
    ShowStatus(status, HOSTGETINITERRORTEXT);
    // Returns before the scope exit below exists, so a runtime that did not start is not
    // terminated.
    return HOSTRUNTIMEEXIT(status);
  }
  const ScopeExit terminate(HOSTRUNTIMETERM);
  HOSTSTATUS status = HOSTREGISTERTASK(0, 0, 0, 0, 0, instance, previous);
  // A task that was not registered never runs the agent, and its status goes straight to the exit
  // call.
  if (status == kHostOk) {
    status = AGENTADDINRUN();
    ShowStatus(status, HOSTGETERRORTEXT);
  }
  return HOSTRUNTIMEEXIT(status);
}

}  // namespace
}  // namespace brevon::agent

int16_t WINMAIN(HINSTANCE instance, HINSTANCE previous, const char*, int16_t) {
  return brevon::agent::AGENTADDINSTARTUP(instance, previous);
}

int main(int argc, char** argv) {
  if (brevon::agent::AsksForHelp(argc, argv)) {
    std::fputs(brevon::agent::kUsage, stdout);
    // Flushing here lets a failed write of the help show in the exit status.
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  return brevon::RunProgram([&] {
    // The host must have the arguments first, since `WINMAIN` is given an empty command line.
    HOSTSETCOMMANDLINE(argc, argv);
    return WINMAIN(brevon::ThisModule(), nullptr, "", 0);
  });
}
