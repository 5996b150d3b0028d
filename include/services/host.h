// HOSTLIB and HOSTAPI: the host of an add-in task, which here is the service manager. The log is
// standard output, and SIGTERM and SIGINT are the request to stop.
#pragma once

#include "platform/types.h"

namespace brevon::kind {
struct AddIn {};
}  // namespace brevon::kind

using HADDIN = brevon::Handle<brevon::kind::AddIn>;

/// A status with this bit needs no message: the add-in has said what went wrong.
inline constexpr uint16_t kHostStatusQuiet = 0x8000;

enum HOSTSTATUS : uint16_t {
  kHostOk = 0,
  kHostNoSite = 1,
  kHostBadCommandLine = 2,
  kHostNotRegistered = 3,
  kHostBadHandle = 4,
  kHostAddInFailed = kHostStatusQuiet | 5,
};

// HOSTLIB, the run time.

/// Fails when the site's directory is missing. From now on the stop signals are requests.
BRV_EXPORT HOSTSTATUS HOSTRUNTIMEINIT();

/// The exit status of a process that ends with `status`: 0 only for `kHostOk`.
BRV_EXPORT int16_t HOSTRUNTIMEEXIT(HOSTSTATUS status);
/// Flushes what the task has written, before it exits.
BRV_EXPORT void HOSTRUNTIMETERM();

/// The text for a status, in at most `max_length` characters and a NUL. They return its length,
/// which is 0 when there is none.
BRV_EXPORT uint16_t HOSTGETINITERRORTEXT(HOSTSTATUS status, char* text, uint16_t max_length);
BRV_EXPORT uint16_t HOSTGETERRORTEXT(HOSTSTATUS status, char* text, uint16_t max_length);

/// Converts `source`, up to its NUL or `source_size`, into the host's UTF-8. The result has a NUL
/// within `size` bytes, and is cut between characters. Returns its length.
BRV_EXPORT uint16_t HOSTTRANSLATETEXT(uint16_t mode, const char* source, uint16_t source_size,
                                      char* target, uint16_t size);

// HOSTAPI, the add-in's interface. Its unnamed parameters are reserved, and are 0.

/// Hands the program's arguments to the host, before `HOSTADDININIT`. The one option is "--once",
/// which ends the add-in after its first processing; anything else makes `HOSTADDININIT` fail.
BRV_EXPORT void HOSTSETCOMMANDLINE(int count, const char* const* arguments);

/// `instance` is the module whose strings are the formats of the log and the status line.
BRV_EXPORT HOSTSTATUS HOSTREGISTERTASK(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                       HINSTANCE instance, HINSTANCE previous);

/// Starts the add-in of a registered task; its intervals count from here.
BRV_EXPORT HOSTSTATUS HOSTADDININIT(uint32_t, uint32_t, uint32_t);
/// The handle of the task's running add-in, or null.
BRV_EXPORT void HOSTGETADDINHANDLE(HADDIN* add_in, uint32_t, uint32_t, uint32_t, uint32_t);

/// Ends the add-in. A `result` other than 0 gives `kHostAddInFailed`.
BRV_EXPORT HOSTSTATUS HOSTADDINEXIT(HADDIN add_in, uint16_t result);

/// Once nonzero, always nonzero.
BRV_EXPORT BOOL HOSTSTOPREQUESTED();

/// Begins the next turn of the main loop, after a second's sleep that a stop request cuts short.
/// Returns nonzero when the task is to end: for a stop request or, at once, with "--once".
BRV_EXPORT BOOL HOSTIDLE();

/// Whether this turn is the first since `seconds` have passed again. The answer holds for the whole
/// turn, so equal intervals all fire in it.
BRV_EXPORT BOOL HOSTINTERVALELAPSED(uint32_t seconds);

/// Tell the service manager the task's status, and write a log line after a timestamp. `text` is
/// UTF-8, and is the one argument of the task's string `format_id`. Control characters are blanked.
BRV_EXPORT void HOSTSETSTATUSLINE(uint16_t format_id, const char* text);
BRV_EXPORT void HOSTLOGTEXT(const char* text, uint16_t reserved, uint16_t format_id);
