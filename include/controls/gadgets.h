// QWGADGET: the custom controls. Each class has a header of its own beside this one.
//
// A control tells its parent of events by WM_COMMAND, with its id in wParam and MAKELONG(control,
// code) in lParam. It never shows an error: it records it for the calling task.
#pragma once

#include "platform/types.h"

/// Registers all classes, the colour combo box included, or counts another use of them. Returns 0
/// with the error recorded. The argument is ignored.
BRV_EXPORT BOOL REGISTERGADGETS(uint16_t);

/// Ends one use; the last unregisters the classes. Returns the uses left, or -1 when there was
/// none.
BRV_EXPORT int16_t UNREGISTERGADGETS();

/// Chooses text colours that suit a grey-scale display, for colours that are set from now on.
/// Returns `on`.
BRV_EXPORT BOOL GADGETS_LCDOPTION(BOOL on);
