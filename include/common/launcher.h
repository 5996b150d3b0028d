// QWDLL2: starting other programs. When one is not found, the user may point to it. Both calls
// return 1 once a program has started; otherwise they have told the user why not, and return 0.
#pragma once

#include "platform/types.h"

/// Starts, without arguments, the program that `key` names in section "Vantor Applications" of
/// VANTOR.INI, or else that of `default_command`.
BRV_EXPORT BOOL VANTORLAUNCH(HWND owner, const char* key, const char* default_command,
                             int16_t show);

/// Starts a command of up to 127 characters.
BRV_EXPORT BOOL CUSTOMLAUNCH(HWND owner, const char* command, int16_t show);
