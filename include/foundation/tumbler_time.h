// QWISOLAT: the time texts of the Tumbler control, whose value is a number of minutes ("930").
//
// Every call reads any of the forms, stops at 23:59, turns a blank source into an empty text and
// returns 1. The source and the destination may be the same.
#pragma once

#include "platform/types.h"

namespace brevon {
/// The size of a destination, except for the real form.
inline constexpr size_t kTumblerTextSize = 16;
/// The size of a destination for the real form.
inline constexpr size_t kTumblerRealTextSize = 6;
}  // namespace brevon

/// The hour-minute form is "15:30", or "15h 30m" where the clock has 12 hours.
BRV_EXPORT BOOL OSCONVERTHOURMINUTESTRINGTOTUMBLERTIMESTRING(const char* source, char* destination);
BRV_EXPORT BOOL OSCONVERTTUMBLERTIMESTRINGTOHOURMINUTESTRING(const char* source, char* destination);

/// The real form is a time of day in five characters: "15:30", or "03h 3" where the clock has 12
/// hours, which is too little to be read back. "3:30 PM" and "15" are read too.
BRV_EXPORT BOOL OSCONVERTREALSTRINGTOTUMBLERTIMESTRING(const char* source, char* destination);
BRV_EXPORT BOOL OSCONVERTTUMBLERTIMESTRINGTOREALSTRING(const char* source, char* destination);
