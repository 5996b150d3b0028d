// QWISOLAT: starting and stopping a client task.
#pragma once

#include "foundation/error.h"

/// Starts the current task's use of the library, after `DEFENCESTART`, and the network layer with
/// it. Every host has the file locking we need, so neither argument matters. Returns 0 on failure.
BRV_EXPORT BOOL ISOLATEINSTANCESTART(uint16_t skip_checks, HINSTANCE client);

/// Ends the task's use and its soft timers. The last stop also stops the network layer and returns
/// that layer's result; any other returns 1.
BRV_EXPORT BOOL ISOLATEINSTANCESTOP(HINSTANCE client);

/// Copies the network layer's identification into `kNetIdentificationSize` (13) bytes. Returns 1.
BRV_EXPORT BOOL NETDLLGETVERSION(char* text);

namespace brevon {

/// The current task as a started client: its error slot and its instance. False when it failed.
class [[nodiscard]] ClientTask {
 public:
  ClientTask() : started_(DEFENCESTART() && ISOLATEINSTANCESTART(0, nullptr)) {}
  ClientTask(const ClientTask&) = delete;
  ClientTask& operator=(const ClientTask&) = delete;
  ~ClientTask() {
    if (started_) ISOLATEINSTANCESTOP(nullptr);
    DEFENCEQUIT();
  }

  explicit operator bool() const { return started_; }

 private:
  bool started_;
};

}  // namespace brevon
