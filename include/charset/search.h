// Searching a session's string, and stepping through it. `*position` is where to start on the way
// in, and the answer on the way out.
#pragma once

#include "charset/session.h"

/// The first and the last occurrence of `*character` (its low byte in a byte session), or null.
/// The terminator can be searched for.
BRV_EXPORT kqtSTATUS KQSTRCHR(kqtSTRHStr session, const void** position, const char16_t* character);
BRV_EXPORT kqtSTATUS KQSTRRCHR(kqtSTRHStr session, const void** position,
                               const char16_t* character);

/// The number of leading units that are not in `set`, and that are in it.
BRV_EXPORT kqtSTATUS KQSTRCSPN(kqtSTRHStr session, const void* text, const void* set,
                               uint16_t* count);
BRV_EXPORT kqtSTATUS KQSTRSPN(kqtSTRHStr session, const void* text, const void* set,
                              uint16_t* count);

/// The first member of `set`, or null.
BRV_EXPORT kqtSTATUS KQSTRPBRK(kqtSTRHStr session, const void** position, const void* set);

/// The first occurrence of `part`, or null. An empty part is found at once.
BRV_EXPORT kqtSTATUS KQSTRSTR(kqtSTRHStr session, const void** position, const void* part);

/// The next token, whose delimiter is overwritten with a terminator. A null `*position` goes on
/// after the last token that anyone took. When none is left: null and `KQSTR_ERR_NOT_FOUND`.
BRV_EXPORT kqtSTATUS KQSTRTOK(kqtSTRHStr session, void** position, const void* delimiters);

/// One unit on, but never past the terminator; and one unit back, unchecked.
BRV_EXPORT kqtSTATUS KQSTRNEXT(kqtSTRHStr session, const void** position);
BRV_EXPORT kqtSTATUS KQSTRPREV(kqtSTRHStr session, const void** position);

/// The start of the next word, the start of the previous one (not before `start`), and the next
/// place where a line may break. Letters and digits form words; a forced break is a word by itself.
/// When there is none, `*position` stays and the status is `KQSTR_ERR_NOT_FOUND`.
BRV_EXPORT kqtSTATUS KQSTRNEXTWORD(kqtSTRHStr session, const void** position);
BRV_EXPORT kqtSTATUS KQSTRPREVWORD(kqtSTRHStr session, const void** position, const void* start);
BRV_EXPORT kqtSTATUS KQSTRLINEBRK(kqtSTRHStr session, const void** position);
