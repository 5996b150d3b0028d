// QWDLL2: sorting, with the wait cursor shown.
#pragma once

#include "platform/types.h"

/// Negative, zero or positive as `a` sorts before, with or after `b`.
using QSORTCOMPAREPROC = int16_t (*)(const void* a, const void* b);

/// Sorts `count` elements of `size` bytes in place. An array that is in order is left alone;
/// otherwise equal elements may change places, always in the same way.
BRV_EXPORT void QSORT(void* base, uint16_t count, uint16_t size, QSORTCOMPAREPROC compare);
BRV_EXPORT void QSORTLONG(void* base, uint32_t count, uint16_t size, QSORTCOMPAREPROC compare);
