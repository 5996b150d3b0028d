#include "agent/engine/output.h"

#include "foundation/format.h"
#include "platform/path.h"
#include "platform/text.h"
#include "services/resources.h"
#include "services/support.h"

namespace brevon::agent {
namespace {

constexpr uint16_t kPrefixes[] = {ids::kErrorPrefix, ids::kWarningPrefix, ids::kProgressPrefix,
                                  ids::kDiagnosticPrefix};

bool MakeMargin(const AGENTCONTEXT& agent, int16_t level, std::string& margin) {
  const int16_t last_prefixed = agent.settings.prefix_all_levels ? kLevelDiagnostic : kLevelWarning;
  const bool prefixed = level >= kLevelError && level <= last_prefixed;
  if (prefixed && !LoadSystemString(kPrefixes[level - kLevelError], margin)) return false;
  for (int i = 0; i < agent.indentation; ++i) margin.insert(0, agent.indentation_unit);
  return true;
}

}  // namespace

}  // namespace brevon::agent

using namespace brevon;
using namespace brevon::agent;

void _AGENTDISPLAYMESSAGE(int16_t level, uint16_t flags, uint16_t string_id, ArgList args) {
  AGENTCONTEXT& agent = TheAgent();
  if (level == kLevelIndent) ++agent.indentation;
  if (level == kLevelOutdent && agent.indentation > 0) --agent.indentation;
  const bool forced = flags & kLineForced;
  if (level < kLevelAlways || !(forced || IsWanted(level))) return;

  OutputLine line{.stamped = (forced || (flags & kLineStamped)) && agent.indentation == 0,
                  .logged = (flags & kLineLogged) && IsWanted(level),
                  .shown = forced || (flags & kLineShown),
                  .forced = forced};
  std::string format;
  if (!LoadSystemString(string_id, format) || !MakeMargin(agent, level, line.margin)) return;
  // The arguments may come from a mail, whose line ends would forge lines of the log.
  line.text = services::OneLine(FormatPositional(format, args).substr(0, kMaxLineLength));
  agent.front_end.PutLine(line);
}
