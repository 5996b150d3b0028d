// Comparing two strings of a session. `*order` becomes -1, 0 or 1: `a` before, with or after `b`.
#pragma once

#include "charset/session.h"

/// By code value; the second over at most `count` units.
BRV_EXPORT kqtSTATUS KQSTRCMP(kqtSTRHStr session, const void* a, const void* b, int16_t* order);
BRV_EXPORT kqtSTATUS KQSTRNCMP(kqtSTRHStr session, const void* a, const void* b, uint16_t count,
                               int16_t* order);

// The flags of a comparison by collation.
inline constexpr uint16_t KQSTR_IGNORE_CASE = 1;
inline constexpr uint16_t KQSTR_IGNORE_SECONDARY = 2;  ///< Disregard bit 0x2000 of each weight.
inline constexpr uint16_t KQSTR_IGNORE_ACCENTS = 4;
inline constexpr uint16_t KQSTR_DIGITS_LAST = 8;  ///< Digits sort after letters.

/// By collation; the second over at most `count` units. The first unequal pair of characters
/// decides, even when they differ only in accent or case. A byte session compares the whole strings
/// in the C library's locale and disregards the flags.
///
/// A character without a weight is `KQSTR_ERR_TABLE` or `VNL_ERR_TABLE`, and leaves `*order` alone.
/// The tables that we ship weigh every unit.
BRV_EXPORT kqtSTATUS KQSTREQUAL(kqtSTRHStr session, const void* a, const void* b, uint16_t flags,
                                int16_t* order);
BRV_EXPORT kqtSTATUS KQSTRNEQUAL(kqtSTRHStr session, const void* a, const void* b, uint16_t flags,
                                 uint16_t count, int16_t* order);
