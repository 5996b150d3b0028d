// HOSTLIB: the start and end of the process, and texts.

#include <cstdio>
#include <cstdlib>

#include "platform/module.h"
#include "platform/path.h"
#include "platform/task.h"
#include "platform/text.h"
#include "services/host.h"

namespace brevon::host {
namespace {

const ModuleDeclaration kModule({.name = "HOSTLIB"});

std::string TextOf(HOSTSTATUS status) {
  switch (status) {
    case kHostNoSite:
      return Utf8ToAnsi(SiteAbsence());
    case kHostBadCommandLine:
      return "The options are --once, which ends the task after its first processing, and --help, "
             "which shows how to run it.";
    case kHostNotRegistered:
      return "The task has not registered with the host.";
    case kHostBadHandle:
      return "The add-in is not running.";
    default:
      return {};
  }
}

}  // namespace
}  // namespace brevon::host

using namespace brevon;
using namespace brevon::host;

HOSTSTATUS HOSTRUNTIMEINIT() {
  CatchStopSignals();
  return SiteAbsence().empty() ? kHostOk : kHostNoSite;
}

int16_t HOSTRUNTIMEEXIT(HOSTSTATUS status) {
  return status == kHostOk ? EXIT_SUCCESS : EXIT_FAILURE;
}

void HOSTRUNTIMETERM() { std::fflush(stdout); }

uint16_t HOSTGETINITERRORTEXT(HOSTSTATUS status, char* text, uint16_t max_length) {
  return HOSTGETERRORTEXT(status, text, max_length);
}

uint16_t HOSTGETERRORTEXT(HOSTSTATUS status, char* text, uint16_t max_length) {
  return CopyText(TextBuffer(text, max_length + 1), TextOf(status));
}

uint16_t HOSTTRANSLATETEXT(uint16_t, const char* source, uint16_t source_size, char* target,
                           uint16_t size) {
  if (size == 0) return 0;
  const std::string text = AnsiToUtf8(TextIn({source, source ? source_size : 0u}));
  size_t length = std::min<size_t>(text.size(), size - 1);
  while (length > 0 && IsUtf8Continuation(text[length])) --length;
  return CopyText(TextBuffer(target, size), {text.data(), length});
}
