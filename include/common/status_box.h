// QWDLL2: a modeless box with a text and a gauge, for long work. It needs `REGISTERGADGETS`.
#pragma once

#include "platform/types.h"

// The flags of `STATUSBOX`: one of the first two, and any of the others.
inline constexpr uint16_t STATUS_SIMPLE = 0;
inline constexpr uint16_t STATUS_CANCEL = 1;  ///< With a Cancel button.
inline constexpr uint16_t STATUS_HIDDEN = 0x4000;
inline constexpr uint16_t STATUS_AUTOCLOSE = 0x8000;  ///< Closes when a value reaches the maximum.

/// Opens a box and disables `parent`, which may be null. Returns null with the error recorded.
BRV_EXPORT HWND STATUSBOX(HWND parent, const char* text, uint32_t minimum, uint32_t maximum,
                          uint16_t flags);

/// Moves the gauge. Returns 0.
BRV_EXPORT BOOL STATUSVALUE(HWND box, uint32_t value);
/// Replaces the text above the gauge.
BRV_EXPORT void STATUSSETTEXT(HWND box, const char* text);

/// Whether the user has pressed a button or tried to close the box, which stays open.
BRV_EXPORT BOOL STATUSCANCELED(HWND box);

/// Enables the parent again and destroys the box.
BRV_EXPORT BOOL STATUSCLOSE(HWND box);
