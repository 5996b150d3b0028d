// The options record: a record of the originator table under a name that no person has.
#include "sched/options.h"

#include <algorithm>

#include "sched/engine/session/session.h"
#include "sched/engine/tables/upgrade.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

/// What the originator table's fields mean in this record. The values are words in 32-bit fields.
enum class OptionField : uint16_t { kKey = 2, kBestFit = 6, kFreeTimeView = 7, kAttendee = 8 };

/// What a value reads as when the file has no options record, and when the record lacks it.
struct OptionAnswers {
  OptionField field;
  uint16_t without_record;
  uint16_t without_value;
};

constexpr OptionAnswers kFreeTimeView{OptionField::kFreeTimeView, kDefaultFreeTimeView,
                                      kOptionsUnavailable};
constexpr OptionAnswers kBestFit{OptionField::kBestFit, kDefaultBestFit, 0xFFFF};
constexpr OptionAnswers kAttendee{OptionField::kAttendee, kDefaultAttendeeOptions,
                                  kOptionsUnavailable};
constexpr OptionAnswers kAllOptions[] = {kBestFit, kFreeTimeView, kAttendee};

// Tells three cases apart: no record open, a record without the value, and a stored value.
uint16_t GetOption(const Session& session, const OptionAnswers& option) {
  if (!session.options) return option.without_record;
  // A stored zero is four bytes long and so is not taken for a missing value; it is returned as 0.
  if (session.options.GetBytes(option.field).empty()) return option.without_value;
  return static_cast<uint16_t>(session.options.Get<uint32_t>(option.field));
}

// Only puts the value, widened to the field's 32 bits; committing the record is left to the
// caller.
bool PutOption(RecordView options, OptionField field, uint16_t value) {
  return options.Put(field, uint32_t{value});
}

}  // namespace

// Writes the answer for a missing value into the option fields that a table upgrade has just
// added, those numbered `first_added` and up. With 7, fields 7 and 8 are written, and field 6
// keeps what the user chose.
bool KeepOlderOptionsUnset(DBTABLE originators, uint16_t first_added) {
  const auto added = [&](const OptionAnswers& option) {
    return WordOf(option.field) >= first_added;
  };
  // Without the key field there is no options record.
  if (first_added <= WordOf(OptionField::kKey) || !std::ranges::any_of(kAllOptions, added)) {
    return true;
  }
  const Record options = FindRecord(originators, OptionField::kKey, kOptionsRecordName);
  // A file without an options record has nothing to mark; only a failed search is an error.
  if (!options) return !options.failed();
  if (!options.Lock()) return false;
  for (const OptionAnswers& option : kAllOptions) {
    if (added(option) && !PutOption(options, option.field, option.without_value)) return false;
  }
  return options.Commit();
}

}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// Makes the record with the default values but leaves `session->options` empty, so
// `SCHEDOPENOPTIONS` has to follow before the session can use it.
BOOL SCHEDCREATEOPTIONS(SCHEDSESSION session) {
  TableWriteLock lock(session->originators);
  if (!lock) return false;
  session->options.reset();
  const Record options = CreateRecord(session->originators);
  return options && options.Put(OptionField::kKey, kOptionsRecordName) &&
         PutOption(options, OptionField::kFreeTimeView, kDefaultFreeTimeView) &&
         PutOption(options, OptionField::kAttendee, kDefaultAttendeeOptions) &&
         PutOption(options, OptionField::kBestFit, kDefaultBestFit) && options.Commit() &&
         lock.Commit();
}

// Finding no record is a success as well: the getters then answer with their defaults. False means
// that the search itself failed.
BOOL SCHEDOPENOPTIONS(SCHEDSESSION session) {
  session->options = FindRecord(session->originators, OptionField::kKey, kOptionsRecordName);
  return !session->options.failed();
}

BOOL SCHEDCLOSEOPTIONS(SCHEDSESSION session) {
  session->options.reset();
  return true;
}

// Gives the session an options record if it has none, then locks it. The setters can be used after
// this, and `SCHEDUNLOCKANDCOMMITOPTIONS` ends the change.
DBLOCKRESULT SCHEDLOCKOPTIONS(SCHEDSESSION session) {
  if (!session->options) {
    // Another user may have made the record since the session began; there must be only one.
    TableWriteLock lock(session->originators);
    // The search is repeated under the write lock, so nobody can add a record between it and the
    // making of a new one.
    if (!lock || !SCHEDOPENOPTIONS(session)) return DBLOCK_ERROR;
    if (!session->options && !SCHEDCREATEOPTIONS(session)) return DBLOCK_ERROR;
    // The record has to be opened again, because `SCHEDCREATEOPTIONS` leaves the session without
    // one.
    if (!lock.Commit() || !SCHEDOPENOPTIONS(session)) return DBLOCK_ERROR;
  }
  return DBRECLOCK(session->options.get());
}

// Expects the record that `SCHEDLOCKOPTIONS` has locked. Without `commit` the lock is merely given
// up.
BOOL SCHEDUNLOCKANDCOMMITOPTIONS(SCHEDSESSION session, BOOL commit) {
  if (commit) return session->options.Commit();
  DBRECUNLOCK(session->options.get());
  return true;
}

uint16_t SCHEDGETFREETIMEVIEWOPTIONS(SCHEDSESSION session) {
  return GetOption(*session, kFreeTimeView);
}

int16_t SCHEDGETFREETIMEBESTFITFOR(SCHEDSESSION session) {
  // A record that lacks the value yields 0xFFFF, which the cast turns into -1.
  return static_cast<int16_t>(GetOption(*session, kBestFit));
}

uint16_t SCHEDGETATTENDEEOPTIONS(SCHEDSESSION session) { return GetOption(*session, kAttendee); }

// Needs an open record, which `SCHEDLOCKOPTIONS` provides; the change is committed by
// `SCHEDUNLOCKANDCOMMITOPTIONS`.
BOOL SCHEDSETFREETIMEVIEWOPTIONS(SCHEDSESSION session, uint16_t value) {
  return PutOption(session->options, OptionField::kFreeTimeView, value);
}

// Gives back `value` itself, not whether it was written. The sign survives the unsigned field: -1
// is stored as 65535, and the getter makes it -1 again.
int16_t SCHEDSETFREETIMEBESTFITFOR(SCHEDSESSION session, int16_t value) {
  PutOption(session->options, OptionField::kBestFit, static_cast<uint16_t>(value));
  return value;
}

BOOL SCHEDSETATTENDEEOPTIONS(SCHEDSESSION session, uint16_t value) {
  return PutOption(session->options, OptionField::kAttendee, value);
}
