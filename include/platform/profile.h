// Profile (ini) files. A name without a directory lies in the site. Nothing is cached here.
#pragma once

#include "platform/types.h"

/// Copies a key's value, without the blanks and quotes around it, or else `fallback`; returns the
/// number of characters stored. A null key lists the section's keys, each with its NUL, and one
/// more.
BRV_EXPORT int16_t GetPrivateProfileString(const char* section, const char* key,
                                           const char* fallback, char* buffer, int16_t size,
                                           const char* file);

/// The number that a key's value begins with, in 16 bits; `fallback` when there is no value.
BRV_EXPORT uint16_t GetPrivateProfileInt(const char* section, const char* key, int16_t fallback,
                                         const char* file);

/// Sets a key; a null value deletes it, a null key its section. The file is replaced atomically and
/// keeps its comments and permissions; a new one is private to its owner. Returns 0 on failure, and
/// for a text with a line end in it.
BRV_EXPORT BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                                          const char* file);

// The same on WIN.INI.
BRV_EXPORT int16_t GetProfileString(const char* section, const char* key, const char* fallback,
                                    char* buffer, int16_t size);
BRV_EXPORT uint16_t GetProfileInt(const char* section, const char* key, int16_t fallback);
BRV_EXPORT BOOL WriteProfileString(const char* section, const char* key, const char* value);
