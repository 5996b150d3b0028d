// QWISOLAT: bounded formatting by the rules of `brevon::Format`.
//
// `maximum` counts characters: the destination must hold `maximum` PLUS ONE bytes. All calls return
// the number of characters stored.
#pragma once

#include <string>

#include "platform/text.h"

BRV_EXPORT int16_t OSCVSPRINTF(char* text, int16_t maximum, const char* format, ArgList args);
BRV_EXPORT int16_t _OSCSPRINTF(char* text, int16_t maximum, const char* format, ArgList args);
template <brevon::Argument... T>
int16_t _OSCSPRINTF(char* text, int16_t maximum, const char* format, const T&... args) {
  return OSCVSPRINTF(text, maximum, format, brevon::PackArgs(args...));
}

/// The same with positional arguments: "@2%s" takes the second. A format that names one argument
/// so must name them all.
BRV_EXPORT int16_t OSRVSPRINTF(char* text, int16_t maximum, const char* format, ArgList args);
BRV_EXPORT int16_t _OSRSPRINTF(char* text, int16_t maximum, const char* format, ArgList args);
template <brevon::Argument... T>
int16_t _OSRSPRINTF(char* text, int16_t maximum, const char* format, const T&... args) {
  return OSRVSPRINTF(text, maximum, format, brevon::PackArgs(args...));
}

namespace brevon {

/// `OSRVSPRINTF` into a string.
inline std::string FormatPositional(const std::string& format, ArgList args) {
  char text[kMaxFormatted + 1];
  return {text, static_cast<size_t>(OSRVSPRINTF(text, kMaxFormatted, format.c_str(), args))};
}

}  // namespace brevon
