// The ids of the post office's strings in QWRES. The text of an error is at its service's id plus
// its `DIRERROR` or `XPORTERROR`, and takes its subject and its detail; a code without a text is
// shown by the service's id, which takes the code and the detail.
#pragma once

#include "services/ids/general.h"

namespace brevon::ids {

inline constexpr uint16_t kTransportError = 40200;

}  // namespace brevon::ids
