// Tasks. A program is one task; tests run several in one process and switch between them.
#pragma once

#include "platform/types.h"

/// The task that runs now.
BRV_EXPORT HTASK GetCurrentTask();

/// Whether `task` is alive.
BRV_EXPORT BOOL IsTask(HTASK task);

/// Ends `task` (null: the current one). Ending the program's own task exits the process with a
/// failure status; ending any other returns, with the program's task current if that one was.
BRV_EXPORT void TerminateApp(HTASK task);

/// Prints `message` to standard error and ends the current task.
BRV_EXPORT void FatalAppExit(const char* message);

/// Starts another task in this process. It is not current until switched to.
BRV_EXPORT HTASK CreateTask();

/// Makes `task` current and returns the task that was.
BRV_EXPORT HTASK SwitchTask(HTASK task);

/// From now on SIGTERM and SIGINT request a stop instead of killing the process.
BRV_EXPORT void CatchStopSignals();

/// Requests a stop as those signals do.
BRV_EXPORT void RequestStop();

/// How often a stop was requested; it never goes back to 0.
BRV_EXPORT int StopRequests();

/// Sleeps like `Sleep`, but wakes once there were more than `seen` stop requests.
BRV_EXPORT void SleepUntilStop(uint32_t milliseconds, int seen = 0);
