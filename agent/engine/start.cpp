// Starting and stopping the libraries that the engine works with.
#include "agent/engine/agent.h"
#include "foundation/instance.h"
#include "platform/path.h"
#include "platform/text.h"
#include "portdb/file.h"
#include "services/ids/general.h"
#include "services/net.h"

namespace brevon::agent {
namespace {

void ReportNetworkLayer() {
  // The buffer starts zeroed, so an identification left unfilled is reported as an unknown layer.
  char identification[kNetIdentificationSize] = {};
  NETDLLGETVERSION(identification);
  switch (identification[0]) {
    case 'N':
      Say(kLevelDiagnostic, ids::kNetworkFiles);
      break;
    case 'L':
      Say(kLevelDiagnostic, ids::kLocalFiles);
      break;
    case ' ':
      Say(kLevelDiagnostic, ids::kPlainFiles);
      break;
    default:
      Say(kLevelError, ids::kUnknownNetworkLayer);
  }
  PutEmptyLine(kLevelDiagnostic, kLineUnstamped);
}

}  // namespace

// The log opens first, so that later steps can report to it. A failed PORTDBINIT unbinds the mail
// library and then closes the log; a failed binding only closes the log.
bool AGENTSTART() {
  FrontEnd& front_end = TheAgent().front_end;
  if (!front_end.AGENTOPENLOGFILE(true)) return false;
  if (SiteIsOpenToOthers()) Say(kLevelWarning, ids::kSiteOpen, Utf8ToAnsi(SiteDirectory()));
  if (AGENTBINDMAIL()) {
    ReportNetworkLayer();
    if (PORTDBINIT()) return true;
    AGENTUNBINDMAIL();
  }
  front_end.AGENTCLOSELOGFILE();
  return false;
}

// Undoes AGENTSTART in reverse order; the log closes last, so that the steps before it can still
// write to it.
void AGENTSTOP() {
  AGENTCONTEXT& agent = TheAgent();
  agent.state = AGENT_STOPPING;
  PORTDBEXIT();
  AGENTUNBINDMAIL();
  agent.front_end.AGENTCLOSELOGFILE();
}

}  // namespace brevon::agent
