// Messages from string resources, in boxes.
#pragma once

#include "platform/args.h"

namespace brevon::isolat {

/// The `UIMESSAGEFUNC` of the error display, unless a client brings its own.
int16_t ShowErrorBox(HWND owner, HINSTANCE module, const char* caption, uint16_t string_id,
                     uint16_t flags, ArgList args);

}  // namespace brevon::isolat
