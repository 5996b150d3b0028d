// Formatting into a session's string.
#pragma once

#include "charset/session.h"
#include "platform/args.h"

/// Formats as `wsprintf` does; in a Unicode session the format, "%s" and "%c" are Unicode. `output`
/// must hold the result. `*count`, if asked for, is the number of units before its terminator; an
/// empty result is `KQSTR_ERR_FAIL`.
BRV_EXPORT kqtSTATUS _KQSTRSPRINTF(kqtSTRHStr session, uint16_t* count, void* output,
                                   const void* format, ArgList args);
template <brevon::Argument... T>
kqtSTATUS _KQSTRSPRINTF(kqtSTRHStr session, uint16_t* count, void* output, const void* format,
                        const T&... args) {
  return _KQSTRSPRINTF(session, count, output, format, ArgList(brevon::PackArgs(args...)));
}
