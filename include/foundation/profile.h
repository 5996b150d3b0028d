// QWISOLAT: profile files through a cache that all tasks share.
//
// A file is read once; only writes made through these calls are seen after that. WIN.INI is never
// cached. Names match in any case, the first of two equal ones counts, and a value keeps its
// leading blanks and its quotes. The system's own file is `SystemString(ids::kPrivateProfile)`.
#pragma once

#include "platform/types.h"

/// The private file is the given base name in the site. The shared file is the given name if it has
/// a directory, else that name in the directory `SharedIniPath` (default: that of our libraries),
/// where the system's own file goes by `ids::kSharedProfile`.
enum OSPROFILELOCATION : uint16_t {
  kProfilePrivateThenShared = 0,  ///< An empty private value counts as absent. Writes are private.
  kProfilePrivate = 1,
  kProfileShared = 2,
};

/// Copies a value, or else `fallback`, cut to `size` - 1 characters; returns its length. A null key
/// lists the section's keys, each with its NUL, and returns the number of bytes written.
BRV_EXPORT int16_t OSGETPROFILESTRING(const char* section, const char* key, const char* fallback,
                                      char* buffer, int16_t size, const char* file,
                                      OSPROFILELOCATION location);

/// The digits that a value begins with, in 16 bits; there is no sign, so "-1" is 0. An absent or
/// empty value gives `fallback`.
BRV_EXPORT uint16_t OSGETPROFILEINT(const char* section, const char* key, uint16_t fallback,
                                    const char* file, OSPROFILELOCATION location);

/// Sets a key; a null value deletes it, a null key its section. Returns 0 with `RV_WriteFailure`.
BRV_EXPORT BOOL OSWRITEPROFILESTRING(const char* section, const char* key, const char* value,
                                     const char* file, OSPROFILELOCATION location);
/// Writes `value` in decimal, as `OSWRITEPROFILESTRING` writes a text.
BRV_EXPORT BOOL OSWRITEPROFILEINT(const char* section, const char* key, int16_t value,
                                  const char* file, OSPROFILELOCATION location);
