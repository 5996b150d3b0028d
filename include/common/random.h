// QWDLL2: pseudo-random numbers, not fit for secrets.
#pragma once

#include "platform/types.h"

/// Seeds the generator from the tick count and returns the seed.
BRV_EXPORT uint16_t SEEDRND();

/// A number from 0 to `bound` - 1; 0 for a bound of 0.
BRV_EXPORT uint16_t RND(uint16_t bound);
