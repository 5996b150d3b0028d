/*
 * Lets many readers or one writer into a shared file by locking single bytes of its lock file. A
 * reader passes the gate, finds both writer bytes free and keeps one slot byte. A writer passes
 * the gate, claims the pending byte, finds all slots free and keeps the writer byte. An attempt
 * that meets another user's lock is repeated after a pause, and after enough pauses the user is
 * asked; any other failure ends it at once.
 */
#include "portdb/sharing/protocol.h"

#include "foundation/profile.h"
#include "foundation/wait.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/module.h"
#include "services/ids/database.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::portdb {
namespace {

constexpr Range kGate{25, 1};
constexpr Range kWriter{26, 1};
constexpr Range kPendingWriter{27, 1};
// Covers bytes 26 and 27, so a single lock tells a reader that nobody writes or waits to write.
constexpr Range kAnyWriter{26, 2};
// Bytes 28 to 59, one for each reader, which limits the file to 32 readers at a time.
constexpr Range kAllReaders{28, 32};

constexpr Range ReaderSlot(uint32_t slot) { return {kAllReaders.offset + slot, 1}; }

struct Patience {
  static uint16_t Setting(const char* key, uint16_t fallback) {
    const std::string profile = SystemString(ids::kPrivateProfile);
    return OSGETPROFILEINT("MultiUser", key, fallback, profile.c_str(), kProfilePrivateThenShared);
  }

  static constexpr uint16_t kDefaultPauseDelay = 100;  ///< Milliseconds.
  static constexpr uint16_t kDefaultPausesBeforeAlert = 16;

  uint16_t first_pause = Setting("Pause Delay", kDefaultPauseDelay);
  uint16_t pauses_before_alert = Setting("Pauses Before Alert", kDefaultPausesBeforeAlert);
};

/// How an attempt ended, and for a busy range the string that says so.
struct Outcome {
  OSLOCKRESULT result;
  uint16_t alert = 0;

  explicit operator bool() const { return result == kLockingDone; }
};

/// A range that is held for a part of an acquisition only.
class Hold {
 public:
  Hold(File& file, Range range) : lock_file_(file.lock_file), range_(range) {}
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  ~Hold() { Release(); }

  Outcome Take(uint16_t alert) {
    // A range that is still held from an earlier attempt is not locked twice, as with the pending
    // byte of a waiting writer.
    const Outcome outcome{held_ ? kLockingDone : lock_file_.Lock(range_), alert};
    held_ = static_cast<bool>(outcome);
    return outcome;
  }
  void Release() {
    if (std::exchange(held_, false)) lock_file_.Unlock(range_);
  }

 private:
  LockFile& lock_file_;
  Range range_;
  bool held_ = false;
};

bool UserWantsToRetry(const File& file, uint16_t alert) {
  char name[kMaxPath];
  constexpr uint16_t kStyle = MB_RETRYCANCEL | MB_ICONINFORMATION | MB_TASKMODAL;
  // Without an owner window or a name to show, nobody is asked and the answer is no.
  return file.owner && NETGETDISPLAYNAME(file.name(), name, sizeof name, nullptr) &&
         ShowMessage(file.owner, alert, kStyle, PackArgs(name)) == IDRETRY;
}

/// Repeats `attempt` until nobody is in its way. The pauses grow by chance, so that users who
/// collided once do not go on colliding.
bool Persist(const File& file, auto attempt, auto before_alert) {
  const Patience& patience = LibraryData<Patience>();
  uint32_t pause = patience.first_pause;
  uint16_t pauses = 0;
  for (;;) {
    const Outcome outcome = attempt();
    if (outcome.result != kLockingViolation) return static_cast<bool>(outcome);
    // From 100 the next pause is 100 to 149, and the one after grows from there. A pause of 0 or 1
    // stays as it is, because the remainder would divide by zero.
    if (pause / 2 != 0) pause += GetTickCount() % (pause / 2);
    OSREWAIT(false);
    Sleep(pause);
    if (++pauses != patience.pauses_before_alert) continue;
    before_alert();
    if (!UserWantsToRetry(file, outcome.alert)) return Fail(RV_Cancel);
    pause = patience.first_pause;
    pauses = 0;
  }
}

Outcome TakeWriterByteFromReaders(File& file, Hold& pending) {
  // Locking all slots at once works only while no reader has one. They are free again on return,
  // when the writer byte, if taken, keeps new readers out.
  Hold readers(file, kAllReaders);
  if (const Outcome outcome = readers.Take(ids::kWriteLockReaders); !outcome) return outcome;
  const Outcome outcome{file.lock_file.Lock(kWriter), ids::kWriteLockWriter};
  // Given up only once the writer byte is held, so that no reader finds both bytes free in
  // between. After a failure it stays claimed for the next attempt.
  if (outcome) pending.Release();
  return outcome;
}

Outcome AttemptWrite(File& file, Hold& pending) {
  // Let go at the end of each attempt, so others can pass while this writer pauses.
  Hold gate(file, kGate);
  if (const Outcome outcome = gate.Take(ids::kWriteLockGate); !outcome) return outcome;
  if (const Outcome outcome = pending.Take(ids::kWriteLockPending); !outcome) return outcome;

  // Our own read lock must not count as a reader in the way. Behind the gate nobody can take it.
  const std::optional<uint32_t> own_slot = file.locks.reader_slot;
  ReleaseReaderSlot(file);
  const Outcome outcome = TakeWriterByteFromReaders(file, pending);
  // The slot is taken back whether or not the writer byte was won, as the read lock goes on
  // beneath the write lock. If that fails, the writer byte goes too, and the plain failure keeps
  // `Persist` from trying again.
  if (own_slot && file.lock_file.Lock(ReaderSlot(*own_slot)) != kLockingDone) {
    ReleaseWriterByte(file);
    Fail(RV_FileLocked, file.name());
    return {kLockingFailed};
  }
  file.locks.reader_slot = own_slot;
  return outcome;
}

Outcome AttemptRead(File& file) {
  Hold gate(file, kGate);
  if (const Outcome outcome = gate.Take(ids::kReadLockGate); !outcome) return outcome;
  // Held until the slot is locked, so a writer who comes next finds this reader there.
  Hold writers(file, kAnyWriter);
  if (const Outcome outcome = writers.Take(ids::kReadLockWriter); !outcome) return outcome;

  for (uint32_t slot = GetTickCount() % kAllReaders.length; slot < kAllReaders.length; ++slot) {
    const OSLOCKRESULT result = file.lock_file.Lock(ReaderSlot(slot));
    if (result == kLockingDone) file.locks.reader_slot = slot;
    // Only a slot that another reader has leads on to the next one.
    if (result != kLockingViolation) return {result};
  }
  return {kLockingViolation, ids::kReadLockSlots};
}

}  // namespace

bool AcquireWriterByte(File& file) {
  // Kept across the pauses, so that new readers cannot starve us; but not while the user thinks.
  Hold pending(file, kPendingWriter);
  const auto attempt = [&] { return AttemptWrite(file, pending); };
  // The pending byte keeps readers out, so it is dropped before the question is shown; the next
  // attempt claims it anew.
  return Persist(file, attempt, [&] { pending.Release(); });
}

bool AcquireReaderSlot(File& file) {
  const auto attempt = [&] { return AttemptRead(file); };
  return Persist(file, attempt, [] {});
}

void ReleaseWriterByte(File& file) { file.lock_file.Unlock(kWriter); }

void ReleaseReaderSlot(File& file) {
  // The slot is forgotten before it is unlocked, so a second release does nothing.
  const std::optional<uint32_t> slot = std::exchange(file.locks.reader_slot, std::nullopt);
  if (slot) file.lock_file.Unlock(ReaderSlot(*slot));
}

}  // namespace brevon::portdb
