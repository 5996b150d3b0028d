// Making a string from another: in another character set, in another case, or from keys.
#pragma once

#include "charset/session.h"

// The flags of a copy with translation. 1, 2 and 8 together are refused.
inline constexpr uint16_t KQSTR_XLATE_TERMINATE = 2;    ///< End with a terminator; never pad.
inline constexpr uint16_t KQSTR_XLATE_DROP = 4;         ///< Drop what the target lacks: no "?".
inline constexpr uint16_t KQSTR_XLATE_NO_FALLBACK = 8;  ///< Do not look for a near equivalent.

/// Copies `source`, a string of the session `from`, into the character set of `to`, and terminates
/// it. `target` must hold the result: a character takes at most 2 bytes in Unicode or a code page,
/// and 3 in VMBCS, whose katakana with a voicing mark count as one and take 4 in Unicode. The
/// tables that we ship translate to and from Unicode and ASCII, and between VMBCS and 850 or 932.
///
/// Returns `KQSTR_ERR_TABLE` when no table joins the two sets, and `KQSTR_ERR_FAIL` when they are
/// the same or the result with its terminator exceeds 65,535 bytes.
BRV_EXPORT kqtSTATUS KQSTRCPYXLATE(kqtSTRHStr to, kqtSTRHStr from, void* target, const void* source,
                                   uint16_t flags);

/// A count of characters that stands for the whole string.
inline constexpr uint16_t KQSTR_NO_LIMIT = 0xFFFF;

/// The same for exactly `count` characters (not bytes): a shorter source is padded with zeros, and
/// a longer one gets no terminator. `KQSTR_NO_LIMIT` copies the whole source and terminates it.
BRV_EXPORT kqtSTATUS KQSTRNCPYXLATE(kqtSTRHStr to, kqtSTRHStr from, void* target,
                                    const void* source, uint16_t count, uint16_t flags);

// The flags of `KQSTRCONV`. Upper case wins over lower case.
inline constexpr uint16_t KQSTR_CONV_UPPER = 0x01;
inline constexpr uint16_t KQSTR_CONV_LOWER = 0x02;
inline constexpr uint16_t KQSTR_CONV_HALF_PITCH = 0x04;
inline constexpr uint16_t KQSTR_CONV_FULL_PITCH = 0x08;
inline constexpr uint16_t KQSTR_CONV_STRIP_ACCENTS = 0x10;

/// Copies and converts; the two strings may be the same. Without a flag it does nothing.
BRV_EXPORT kqtSTATUS KQSTRCONV(kqtSTRHStr session, void* target, const void* source,
                               uint16_t flags);

/// Change case in place.
BRV_EXPORT kqtSTATUS KQSTRIUPR(kqtSTRHStr session, void* text);
BRV_EXPORT kqtSTATUS KQSTRILWR(kqtSTRHStr session, void* text);

/// Half and full pitch: both copy the string as it is.
BRV_EXPORT kqtSTATUS KQSTRHALF(kqtSTRHStr session, void* target, const void* source);
BRV_EXPORT kqtSTATUS KQSTRFULL(kqtSTRHStr session, void* target, const void* source);

/// The units that the result of `KQSTRCOMPOSEKEY` may take, its terminator included.
inline constexpr size_t KQSTR_COMPOSED_SIZE = 5;

/// The character that one or two keys compose, or that four keys give in hexadecimal, as a string.
/// `KQSTR_ERR_FAIL` when there is none or the session is not Unicode; `KQSTR_ERR_TABLE` when the
/// session has no compose table.
BRV_EXPORT kqtSTATUS KQSTRCOMPOSEKEY(kqtSTRHStr session, const void* keys, void* result);
