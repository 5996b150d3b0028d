// QWISOLAT: soft timers. A started task has up to 20, all served by one platform timer on its
// message loop. A timer fires at most once per tick of 55 ms and keeps its phase.
#pragma once

#include "platform/types.h"

/// Gets no window, `WM_TIMER`, the timer's id and the milliseconds by which it is late.
using OSTIMERPROC = void (*)(HWND window, uint16_t message, uint16_t id, uint32_t remainder);

/// Starts a timer that posts `WM_TIMER` to `window` or, without one, calls `callback`. The same
/// window and id again make a second timer. Returns 0 with `RV_Failure` when none is left.
BRV_EXPORT BOOL OSSETTIMER(HWND window, uint16_t id, uint16_t milliseconds, OSTIMERPROC callback);

/// Ends every timer with this window and id. Returns 0 with `RV_Warning` when there is none.
BRV_EXPORT BOOL OSKILLTIMER(HWND window, uint16_t id);

// The platform timer never needs reviving: these do nothing, and the second returns 1.
BRV_EXPORT void OSTIMERREINCARNATEMASTERTIMER();
BRV_EXPORT BOOL OSTIMERTESTREINCARNATE(uint16_t, uint16_t, uint16_t);
