// Measuring, copying and joining a session's strings.
#pragma once

#include "charset/session.h"

/// The units before the terminator.
BRV_EXPORT kqtSTATUS KQSTRLEN(kqtSTRHStr session, const void* text, uint16_t* length);

/// The size in bytes, terminator included.
BRV_EXPORT kqtSTATUS KQSTRLENBYTES(kqtSTRHStr session, const void* text, uint16_t* size);

/// The size in bytes of at most `count` units, the terminator being one of them.
BRV_EXPORT kqtSTATUS KQSTRNLENBYTES(kqtSTRHStr session, const void* text, uint16_t count,
                                    uint16_t* size);

/// The size of a terminator: 2 or 1.
BRV_EXPORT kqtSTATUS KQSTRSIZEOFNULL(kqtSTRHStr session, uint16_t* size);

/// Append `source`, or at most `count` units of it, and a terminator.
BRV_EXPORT kqtSTATUS KQSTRCAT(kqtSTRHStr session, void* target, const void* source);
BRV_EXPORT kqtSTATUS KQSTRNCAT(kqtSTRHStr session, void* target, const void* source,
                               uint16_t count);

/// Copies `source` with its terminator.
BRV_EXPORT kqtSTATUS KQSTRCPY(kqtSTRHStr session, void* target, const void* source);

/// Writes exactly `count` units: a shorter source is padded with zeros, and a longer one gets no
/// terminator.
BRV_EXPORT kqtSTATUS KQSTRNCPY(kqtSTRHStr session, void* target, const void* source,
                               uint16_t count);

/// Writes a terminator at `target`.
BRV_EXPORT kqtSTATUS KQSTRTERM(kqtSTRHStr session, void* target);
