// QWISOLAT: the site's language, country and code page.
#pragma once

#include "platform/types.h"

/// The list separator (default ';'), which is read only once.
BRV_EXPORT uint16_t OSGETSEPARATOR();

/// Copies the language code (default "en"). Returns 1.
BRV_EXPORT BOOL OSGETLANGUAGE(char* buffer, int16_t size);

/// The country's dialling code (default 1).
BRV_EXPORT uint16_t OSGETCOUNTRYCODE();

/// Copies the country's two letters, or "**", and fills the rest of the buffer with zeros; a size
/// of 2 leaves no NUL. Returns 1.
BRV_EXPORT BOOL OSGETCOUNTRY(char* buffer, int16_t size);

/// `CodePage` of the private profile, which is set to 1252 when it is absent.
BRV_EXPORT uint16_t OSGETCODEPAGE();
