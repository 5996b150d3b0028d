// Reading a number from a session's string, as the C library reads one.
#pragma once

#include "charset/session.h"

/// Decimal integers; a number that does not fit wraps.
BRV_EXPORT kqtSTATUS KQSTRATOI(kqtSTRHStr session, const void* text, int16_t* value);
BRV_EXPORT kqtSTATUS KQSTRATOL(kqtSTRHStr session, const void* text, int32_t* value);

/// A floating-point number whose decimal point may be written as `*separator`.
BRV_EXPORT kqtSTATUS KQSTRATOF(kqtSTRHStr session, const void* text, double* value,
                               const char16_t* separator);

/// An unsigned number in `base`, 0xFFFFFFFF when it is larger. `*end`, if asked for, is the first
/// unit not taken. A Unicode session reads nothing but hexadecimal digits.
BRV_EXPORT kqtSTATUS KQSTRSTRTOUL(kqtSTRHStr session, const void* text, const void** end,
                                  int16_t base, uint32_t* value);
