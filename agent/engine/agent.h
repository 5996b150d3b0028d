// The agent engine as a front end drives it. The calls nest:
//
//     NewAgent, AGENTINIT { AGENTSTART { AGENTOPENSESSION { AGENTRUNCYCLE ... }}}
//
// One that fails has undone itself, and leaves its error for `ShowError` unless it has shown it.
#pragma once

#include "agent/engine/context.h"
#include "agent/engine/errors.h"
#include "agent/engine/output.h"

namespace brevon::agent {

/// Starts the task's instance, after `DEFENCESTART`, and takes over its errors.
bool AGENTINIT();
/// Hands the task's errors back and stops its instance.
void AGENTEXIT();

/// Opens the log, binds the mail library and starts the database. Stop with the session closed.
bool AGENTSTART();
/// Stops the database, unbinds the mail library and closes the log.
void AGENTSTOP();

/// Loads the mail library and fills in `AGENTCONTEXT::mail`. Part of `AGENTSTART`.
bool AGENTBINDMAIL();
/// Ends the mail library and unloads it, and stops the transport.
void AGENTUNBINDMAIL();

/// Reads the settings, logs on, and completes the agent's names.
bool AGENTOPENSESSION();
/// Sets `AGENT_CLOSED`. Closing a closed session does nothing else.
void AGENTCLOSESESSION();

/// Closes the session and, unless `RestartFrequency` is 0, has the front end arm its restart.
void AGENTSUSPEND(SuspendReason reason);
/// Opens it again and tells the front end. After a failure the state is `AGENT_SUSPENDED`.
bool AGENTRESTART();

/// Serves the mail of one place. Outside `AGENT_SCANNING`, or within a cycle, it does nothing and
/// succeeds.
bool AGENTRUNCYCLE(AGENTCYCLEKIND kind);

/// After a run of cycles: an agent that is still `AGENT_SCANNING` becomes idle, and says so.
void FinishScanning();

/// Puts out the counts since the start: into the log alone, or also to the window.
void AGENTREPORTSTATISTICS(bool log_only);

}  // namespace brevon::agent
