// Predicates on the unit at `character`: `KQSTR_TRUE` or 0. ASCII is classed as in the C locale,
// everything else by the session's property table.
#pragma once

#include "charset/session.h"

BRV_EXPORT kqtSTATUS KQSTRISALPHA(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISALNUM(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISASCII(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISCNTRL(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISDIGIT(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISLOWER(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISPUNCT(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISSPACE(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISUPPER(kqtSTRHStr session, const void* character);
BRV_EXPORT kqtSTATUS KQSTRISXDIGIT(kqtSTRHStr session, const void* character);

/// Whether the character is a word by itself, as an ideograph is.
BRV_EXPORT kqtSTATUS KQSTRISFORCEBRK(kqtSTRHStr session, const void* character);

/// Never holds: outside translation, every byte counts as a character.
BRV_EXPORT kqtSTATUS KQSTRISLEADBYTE(kqtSTRHStr session, const void* character);
