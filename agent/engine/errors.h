// The agent runs unattended, so its errors become lines, never boxes, and none is fatal.
#pragma once

#include <string>

#include "foundation/error.h"
#include "services/vim.h"

/// Writes the text of one of the agent's own errors into the `capacity` bytes at `text`. `args` are
/// an `AgentErrorKind` and its details. Returns 0 when a string is missing.
BRV_EXPORT BOOL AGENTHANDLEERROR(char* text, uint16_t capacity, ArgList args);

/// The agent's `UIMESSAGEFUNC`: puts the text, without the advice after a tilde, out as an error
/// line, or collects it. Returns `IDCANCEL`.
BRV_EXPORT int16_t _AGENTDISPLAYERROR(HWND owner, HINSTANCE module, const char* caption,
                                      uint16_t string_id, uint16_t flags, ArgList args);

/// The task's `UIERRORCALLBACK`: diverts every display to `_AGENTDISPLAYERROR`, and makes an
/// encoded file name readable. Returns 0.
BRV_EXPORT BOOL AGENT_ONERROR(HWND owner, OSERRORINFO* error);

/// The task's `OSERRORFATALPROC`: puts out a line, and returns 0 to keep the task.
BRV_EXPORT BOOL AGENT_ONFATALERROR(uint16_t value, OSERRORINFO* error);

namespace brevon::agent {

enum AgentErrorKind : uint16_t {
  kMailStatusError = 100,  ///< A `VIMSTATUS` follows.
  kStringError = 101,      ///< A string's id follows, then its arguments.
};

/// `AGENTHANDLEERROR` as an `OSERRORFORMATPROC`.
void FormatAgentError(char* text, uint16_t capacity, ArgList args);

/// Records an error whose text is one of the system's strings. Returns false.
template <Argument... T>
bool Refuse(uint16_t string_id, const T&... args) {
  return Fail(RV_FormattedText, FormatAgentError, kStringError, string_id, args...);
}

/// Whether a call of the mail library succeeded. A failure is shown at once.
bool Check(VIMSTATUS status);

/// Shows the pending error, if there is one, and clears it.
void ShowError();

/// The same, but an error that has no text is shown by its name. Returns the text or the name.
std::string ExplainError();

/// Shows an error that has no text by its name, and returns the name.
std::string NameError(RV code);

}  // namespace brevon::agent
