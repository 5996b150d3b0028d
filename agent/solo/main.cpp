// The program's entry. A second copy learns of the first through the agent's claim on its mailbox,
// which both agent programs take.
#include <cstdio>
#include <string>
#include <string_view>

#include "agent/solo/solo_agent.h"
#include "platform/module.h"
#include "platform/path.h"

namespace {

const brevon::ModuleDeclaration kModule({.name = "SOLOAGNT"});

constexpr char kUsage[] = R"(Usage: SOLOAGNT

Serves the scheduling mail of the site that BREVON_HOME names (default ./site): it applies requests
to calendars or files them in inboxes, sends the answers and notices, and retries what fails. Its
window, on the screen that DISPLAY names, lists what it does; its Agent menu starts and stops it,
edits its settings and ends it. Without a screen it runs all the same, and tells on standard error
why it could not start. Its settings are in section [Agent] of the site's BREVON.INI, or of the file
that BREVON_PROFILE names. It logs to the site's logs/, and closes in order on SIGTERM or SIGINT.

  --help   Show this, and end.
)";

bool AsksForHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && AsksForHelp(argv[1])) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  if (argc > 1) {
    const char* refused = AsksForHelp(argv[1]) ? argv[2] : argv[1];
    std::fprintf(stderr, "SOLOAGNT has no option %s. \"SOLOAGNT --help\" shows how to run it.\n",
                 refused);
    return EXIT_FAILURE;
  }
  return brevon::RunProgram([] {
    // Without a site there is nothing to serve, and nothing that its settings could put right.
    if (const std::string absence = brevon::SiteAbsence(); !absence.empty()) {
      std::fprintf(stderr, "%s\n", absence.c_str());
      return EXIT_FAILURE;
    }
    return WINMAIN(brevon::ThisModule(), nullptr, "", SW_SHOW) ? EXIT_SUCCESS : EXIT_FAILURE;
  });
}
