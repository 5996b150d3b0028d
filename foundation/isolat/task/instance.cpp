/*
 * Registers a task with the library when it starts and removes it when it stops, in one record
 * that holds the list and a count of starts. Starting also sets the number of file handles and
 * starts the network, which fills in the identification text that is handed out later. The stop
 * that brings the count to zero stops the network as well.
 */
#include "foundation/isolat/task/instance.h"

#include "foundation/instance.h"
#include "foundation/isolat/library.h"
#include "foundation/profile.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/task.h"
#include "platform/text.h"
#include "services/net.h"

namespace brevon::isolat {
namespace {

struct Instances {
  std::vector<std::shared_ptr<Instance>> list;
  int started = 0;
  char network_identification[kNetIdentificationSize] = "";
};

/// Each section that a calendar includes keeps a database open, with its two companion files.
void ReserveFileHandles() {
  constexpr uint16_t kDefaultSections = 10;
  constexpr int kHandlesPerSection = 3;
  constexpr int kOtherHandles = 20;
  constexpr int kMostHandles = 255;
  const uint16_t sections =
      OSGETPROFILEINT("Settings", "MaxIncludedSections", kDefaultSections,
                      TheLibrary().private_profile.c_str(), kProfilePrivateThenShared);
  // The sum is made as an int, so a large setting cannot wrap before the cap: the default of 10
  // gives 50, while 79 would give 257 and is cut to 255.
  SetHandleCount(
      static_cast<uint16_t>(std::min(sections * kHandlesPerSection + kOtherHandles, kMostHandles)));
}

}  // namespace

std::shared_ptr<Instance> CurrentInstance() {
  for (const auto& instance : LibraryData<Instances>().list) {
    if (instance->task == GetCurrentTask()) return instance;
  }
  return nullptr;
}

}  // namespace brevon::isolat

using namespace brevon;
using namespace brevon::isolat;

BOOL ISOLATEINSTANCESTART(uint16_t, HINSTANCE) {
  Instances& instances = LibraryData<Instances>();
  instances.list.push_back(std::make_shared<Instance>(Instance{GetCurrentTask(), {}}));
  ReserveFileHandles();
  if (!NETSTART(instances.network_identification)) return false;
  ++instances.started;
  return true;
}

BOOL ISOLATEINSTANCESTOP(HINSTANCE) {
  Instances& instances = LibraryData<Instances>();
  if (const auto instance = CurrentInstance()) {
    instance->timers.KillAll();
    // The local shared pointer keeps the instance alive while the list lets go of it.
    std::erase(instances.list, instance);
  }
  return --instances.started == 0 ? NETSTOP() : BOOL{true};
}

BOOL NETDLLGETVERSION(char* text) {
  // No size is passed in, so the caller's buffer must have room for kNetIdentificationSize
  // characters.
  CopyText({text, kNetIdentificationSize}, TextIn(LibraryData<Instances>().network_identification));
  return true;
}
