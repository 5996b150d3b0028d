// QWPORTDB: copying and filling memory. Both return 1.
#pragma once

#include "platform/types.h"

/// The two ranges may overlap.
BRV_EXPORT BOOL OSHMEMCPY(void* target, const void* source, uint32_t count);

/// Fills with the low byte of `value`.
BRV_EXPORT BOOL OSHMEMSET(void* target, uint16_t value, uint32_t count);
