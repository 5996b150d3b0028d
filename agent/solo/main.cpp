// The program's entry. A second copy learns of the first through the agent's claim on the site,
// which both agent programs take.
#include "agent/solo/solo_agent.h"
#include "platform/module.h"

namespace {

const brevon::ModuleDeclaration kModule({.name = "SOLOAGNT"});

}  // namespace

int main() {
  return brevon::RunProgram([] {
    return WINMAIN(brevon::ThisModule(), nullptr, "", SW_SHOW) ? EXIT_SUCCESS : EXIT_FAILURE;
  });
}
