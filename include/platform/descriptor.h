// Descriptors of the host, for the platform and the services that call it themselves.
#pragma once

#include <unistd.h>

#include <string>

#include "platform/owner.h"
#include "platform/types.h"

namespace brevon {

using Descriptor = Unique<int, close, -1>;

enum class IfLocked { kWait, kFail };

/// Keeps everybody else who asks, in this process too, from a host directory until the descriptor
/// is closed or its holder dies. None on failure, with `errno` set: `EWOULDBLOCK` when it is taken.
BRV_VISIBLE Descriptor LockDirectory(const std::string& host_path, IfLocked if_locked);

}  // namespace brevon
