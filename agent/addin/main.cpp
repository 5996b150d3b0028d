// The program's entry, and its registration with the host.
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

const ModuleDeclaration kModule({.name = "BRVAGNT"});
const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

/// Room for the host's text of a status.
constexpr size_t kStatusTextSize = 256;

void ShowStatus(HOSTSTATUS status, decltype(&HOSTGETERRORTEXT) get_text) {
  char text[kStatusTextSize];
  if (status != kHostOk && !(status & kHostStatusQuiet) &&
      get_text(status, text, sizeof text - 1)) {
    MessageBox(nullptr, text, "", MB_OK | MB_ICONEXCLAMATION);
  }
}

HOSTSTATUS AGENTADDINRUN() {
  if (const HOSTSTATUS status = HOSTADDININIT(0, 0, 0)) return status;
  HADDIN add_in;
  HOSTGETADDINHANDLE(&add_in, 0, 0, 0, 0);
  return HOSTADDINEXIT(add_in, AGENTADDINMAIN());
}

int16_t AGENTADDINSTARTUP(HINSTANCE instance, HINSTANCE previous) {
  if (const HOSTSTATUS status = HOSTRUNTIMEINIT()) {
    ShowStatus(status, HOSTGETINITERRORTEXT);
    return HOSTRUNTIMEEXIT(status);
  }
  const ScopeExit terminate(HOSTRUNTIMETERM);
  HOSTSTATUS status = HOSTREGISTERTASK(0, 0, 0, 0, 0, instance, previous);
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
  return brevon::RunProgram([&] {
    HOSTSETCOMMANDLINE(argc, argv);
    return WINMAIN(brevon::ThisModule(), nullptr, "", 0);
  });
}
