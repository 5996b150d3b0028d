// Each task's slot: its error record, its error modes and its fatal callback.

#include <algorithm>
#include <array>

#include "foundation/defend/error_details.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/task.h"

namespace brevon::foundation {
namespace {

// The table has room for this many tasks at once; a further one is ended in OwnSlot.
constexpr size_t kMaxTasks = 8;
// Modes are indexed by the code itself, so RV_CriticalFault must stay the highest code that has a
// mode. Code that takes a caller's value tests it against this count first.
constexpr size_t kModeCount = RV_CriticalFault + 1;

constexpr RV kFatalByDefault[] = {RV_AssertionFailure,
                                  RV_StructSizeError,
                                  RV_StructPaddingError,
                                  RV_StructMemberMisAligned,
                                  RV_StructMemberCountError,
                                  RV_BadDataPtr,
                                  RV_BadCodePtr,
                                  RV_GPFault,
                                  RV_UserBreak,
                                  RV_DivideByZero,
                                  RV_ListBroken,
                                  RV_TreeBroken,
                                  RV_StackOverrun,
                                  RV_CriticalFault};

// The order counts: the fill gives every code a mode, then the exceptions overwrite it. The codes
// in kFatalByDefault index the array unchecked and so must lie below kModeCount.
constexpr std::array<uint16_t, kModeCount> DefaultModes() {
  std::array<uint16_t, kModeCount> modes;
  modes.fill(kErrorExpected);
  modes[RV_Failure] = kErrorReport;
  for (const RV code : kFatalByDefault) modes[code] = kErrorFatal;
  return modes;
}

struct OSERRORSLOT {
  // Any mode other than report and expected counts as fatal, even an unknown value passed to
  // OSERRORSETERRORMODE. A code beyond the table is never fatal.
  bool IsFatal(RV code) const {
    return code < kModeCount && modes[code] != kErrorReport && modes[code] != kErrorExpected;
  }

  HTASK task;
  std::array<uint16_t, kModeCount> modes = DefaultModes();
  bool quitting = false;
  OSERRORINFO info{};
  uint16_t fatalValue = 0;
  OSERRORFATALPROC fatalProc = nullptr;
};

struct Slots {
  std::array<OSERRORSLOT, kMaxTasks> slots;
  OSERRORINFO spare{};  ///< What a task sees after it has quit.
};

/// The current task's slot, made if need be. Null only when the task was ended for want of one.
OSERRORSLOT* OwnSlot() {
  auto& slots = LibraryData<Slots>().slots;
  const HTASK task = GetCurrentTask();
  auto slot = std::ranges::find(slots, task, &OSERRORSLOT::task);
  if (slot != slots.end()) return slot;

  // A slot is free once IsTask rejects its handle, so an ended task need not give its slot back.
  // Assigning a whole new slot then drops the modes, callback and pending error of the former
  // owner.
  slot = std::ranges::find_if_not(slots, IsTask, &OSERRORSLOT::task);
  if (slot == slots.end()) {
    FatalAppExit("Defensive can't handle any more tasks. Sorry");
    return nullptr;
  }
  *slot = {.task = task};
  return slot;
}

// Gives null after DEFENCEQUIT or a fatal error, which turns the calls below into no-ops with a
// neutral result until DEFENCESTART is called again.
OSERRORSLOT* UsableSlot() {
  OSERRORSLOT* slot = OwnSlot();
  return slot && !slot->quitting ? slot : nullptr;
}

RV CodeOfDosError(uint16_t dos_error) {
  switch (dos_error) {
    case kDosFileNotFound:
      return RV_NoFile;
    case kDosPathNotFound:
      return RV_BadPath;
    case kDosAccessDenied:
      return RV_AccessDenied;
    case kDosWriteProtected:
      return RV_WriteProtect;
    case kDosNetworkAccessDenied:
      return RV_NetworkAccessDenied;
    default:
      return RV_OSError;
  }
}

// The code kept may differ from the one passed in: RV_OSError with kDosFileNotFound is stored as
// RV_NoFile. Whoever needs the final code must read it back from the record.
void Record(OSERRORINFO& error, RV code, ArgList details) {
  if (code == RV_OSError || code == RV_ForceOSError) {
    error.dosError = code == RV_OSError ? uint16_t{DosExtendedError()} : details.Next().Word();
    code = CodeOfDosError(error.dosError);
  }
  error.pending = true;
  error.rv = code;
  // The context of an earlier error is wiped here, so OSERRORSETCONTEXT has to follow the error it
  // describes.
  error.contextStringId = 0;
  error.contextModule = nullptr;
  StoreDetails(error, details);
}

const ModuleDeclaration kModule({.name = "QWDEFEND"});

}  // namespace
}  // namespace brevon::foundation

using namespace brevon;
using namespace brevon::foundation;

// Only a slot that has quit is reset. A second start while running keeps the modes, the callback
// and any pending error.
BOOL DEFENCESTART() {
  OSERRORSLOT* slot = OwnSlot();
  if (slot && slot->quitting) *slot = {.task = GetCurrentTask()};
  return slot != nullptr;
}

void DEFENCEQUIT() {
  if (OSERRORSLOT* slot = UsableSlot()) slot->quitting = true;
}

void _OSERRORSETERRORINFO(RV code, ArgList details) {
  OSERRORSLOT* slot = UsableSlot();
  // The first error wins: later ones are dropped until OSERRORCLEARERROR is called, so a follow-on
  // failure can't hide the cause.
  if (!slot || slot->info.pending || slot->info.uiBusy || code == RV_Success) return;
  Record(slot->info, code, details);

  if (!slot->IsFatal(slot->info.rv)) return;
  // A callback that returns zero keeps the task alive, with the error still pending.
  if (slot->fatalProc && !slot->fatalProc(slot->fatalValue, &slot->info)) return;
  // Set before the task is ended, so that errors raised on the way out are ignored.
  slot->quitting = true;
  TerminateApp(slot->task);
}

RV OSERRORGETERRORVALUE() {
  const OSERRORSLOT* slot = UsableSlot();
  return slot && slot->info.pending ? slot->info.rv : RV_Success;
}

BOOL OSERRORCLEARERROR() {
  if (OSERRORSLOT* slot = UsableSlot()) {
    // Only the code and the pending mark go; the DOS error, the details and the context stay
    // readable in the record.
    slot->info.pending = false;
    slot->info.rv = RV_Success;
  }
  return 0;
}

// Never null. The pointer leads into the live slot, so the next recorded error changes what it
// shows.
OSERRORINFO* OSERRORGETERRORINFO() {
  OSERRORSLOT* slot = UsableSlot();
  return slot ? &slot->info : &LibraryData<Slots>().spare;
}

uint16_t OSERRORSETERRORMODE(RV code, uint16_t mode) {
  OSERRORSLOT* slot = UsableSlot();
  if (!slot) return 0;
  // Returns the mode that was in force, so a caller can put it back later. A code beyond the table
  // changes nothing.
  return code < kModeCount ? std::exchange(slot->modes[code], mode) : uint16_t{kErrorExpected};
}

void OSERRORSETCONTEXT(HINSTANCE module, uint16_t string_id) {
  if (OSERRORSLOT* slot = UsableSlot()) {
    slot->info.contextModule = module;
    slot->info.contextStringId = string_id;
  }
}

BOOL OSERRORREGISTERCALLBACK(uint16_t value, OSERRORFATALPROC callback) {
  OSERRORSLOT* slot = UsableSlot();
  if (!slot) return false;
  slot->fatalValue = value;
  // A task has one callback; a new one replaces it, and null removes it.
  slot->fatalProc = callback;
  return true;
}
