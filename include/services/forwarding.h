// QWFORWRD: carries mail between a user's message boxes and the store. It stands above the
// database, which links the transport, so the transport binds it late for `XPORTSENDNOW` and
// `XPORTRECEIVENOW` and has checked the user's rights by then.
#pragma once

#include "services/contexts.h"

namespace brevon::transport {
inline constexpr char kForwardingLibrary[] = "QWFORWRD.DLL";
}  // namespace brevon::transport

/// `file` is a `DBFILE`, and `user` names its boxes. They return 0 with the error recorded.
BRV_EXPORT BOOL FORWARDOUTBOUND(HXPORT transport, void* file, const char* user);
BRV_EXPORT BOOL FORWARDINBOUND(HXPORT transport, void* file, const char* user);
