// How the transport records its failures.
#pragma once

#include <cerrno>
#include <cstring>

#include "services/support.h"
#include "services/transport.h"

namespace brevon::transport {

/// Records an `RV_NetworkTransportError` and returns false.
inline bool TransportFailure(XPORTERROR error, std::string_view subject = {}, uint32_t detail = 0) {
  return services::FailAbout(RV_NetworkTransportError, error, subject, detail);
}

/// Whether `error`, an `errno` of the store, is 0. If not, it is recorded.
inline bool StoreSucceeded(int error) {
  if (error == 0) return true;
  if (error == ENOSPC || error == EDQUOT) return TransportFailure(kXportErrorDiskFull);
  if (error == EFBIG) return TransportFailure(kXportErrorTooLarge);
  return TransportFailure(kXportErrorStore, std::strerror(error), error);
}

}  // namespace brevon::transport
