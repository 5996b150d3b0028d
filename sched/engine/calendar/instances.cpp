// What the repeat engine has done to each instance of a calendar entry.
#include "sched/engine/attendees/list.h"
#include "sched/engine/calendar/period.h"
#include "sched/engine/session/session.h"
#include "sched/engine/tables/records.h"
#include "sched/request.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

/// Whether a record conflicts where it lies now; nothing on failure.
std::optional<bool> Conflicts(DBRECORD record) {
  // The record itself is passed along so that CALENG_DORECORDSOVERLAP can pass over it; otherwise
  // a stored entry would overlap itself.
  const auto period = Period::Of(record);
  return period ? FindConflict(DBRECTABLE(record), record, *period) : std::nullopt;
}

/// Tells the others that the user's entry goes: a decline, or from the originator a cancellation.
bool SendCancellation(Session& session, DBRECORD record) {
  const DirectoryContext directory(DIROPENCONTEXT(session.transport));
  if (!directory) return false;
  Record originator(SCHEDORIGINATORFROMHOSTREC(&session, record));
  // Having no originator is not an error: nothing is sent, and the caller may go on to delete the
  // entry. Only a failed lookup returns false.
  if (!originator) return !originator.failed();
  const UniqueItem item(CALENG_MAKEITEM(record, nullptr, kRepeatAsk, nullptr));
  if (!item) return false;
  const OwnedAttendeeList list(SCHEDBUILDATTENDEELIST(&session, record, originator.get(), false));
  if (!list) return false;

  // Removed attendees count as looked up. The first failure among the others stops the search, and
  // no cancellation is sent.
  const auto look_up = [&](SCHEDATTENDEE entry) {
    return entry->removed() || SCHEDADDDIRECTORYDETAILS(nullptr, directory.get(), entry);
  };
  (void)originator.release();  // The list closes it.
  return look_up(&list.get()->originator) &&
         std::ranges::all_of(list.get()->attendees, look_up, &std::unique_ptr<Attendee>::get) &&
         SCHEDGROUPREQUEST(&session, list.get(), item.get(), kRequestCancel, false, nullptr, false,
                           record);
}

/// The callback's operations. The steps that concern a request are skipped when there is none.
class InstanceHandler {
 public:
  // A null context is allowed and leaves request_ null. The methods use context_ only after
  // finding a request, which proves that there is a context as well.
  explicit InstanceHandler(CALENGCONTEXT* context)
      : context_(context), request_(context ? context->request : nullptr) {}

  // Returns the record for an instance, null when none is to be made, or DBRECORD_ERROR on
  // failure.
  DBRECORD Make(REPEATSUBCODE sub_code, DBRECORD entry, const Period& period) const {
    const bool later = sub_code != kFirstInstance;
    // The first instance is the entry itself, which has its times already; a later one is a copy
    // that still needs its own period.
    Record instance = later ? Record(DBRECCOPY(nullptr, entry, 0)) : ShareRecord(entry);
    if (!instance || (later && !period.PutInto(instance))) return DBRECORD_ERROR;
    if (!request_) return instance.release();
    if (!later) {
      request_->entry = entry;
      if (!SCHEDSETATTENDEELISTHOSTREC(request_->list, entry)) return DBRECORD_ERROR;
    }

    BOOL create = false;
    // A known entry takes the place of the instance. If there is none, create decides: false means
    // that no record is made, true that the request is accepted for the new one before it is
    // handed over.
    Record known(SCHEDFINDREPEATENTITY(request_->list, later, &period.start, &create));
    if (known.failed()) return DBRECORD_ERROR;
    if (known) return JoinSeries(std::move(known), later);
    if (!create) return nullptr;
    return Process(kReplyAccept, later, instance.get()) ? instance.release() : DBRECORD_ERROR;
  }

  // Commits the record, then settles conflicts if it is new and belongs to a request. A
  // conflicting instance is cancelled and deleted, but for kLaterInstance this waits in the
  // context until the next new one is committed. If instances 2 and 3 of 4 conflict, committing 3
  // gives up 2, and committing 4 gives up 3.
  bool Commit(REPEATSUBCODE sub_code, DBRECORD record) const {
    // Must be read before DBRECCOMMIT, after which the record would count as committed and no
    // conflict would be looked for.
    const bool is_new = !DBRECISCOMMITTED(record);
    if (!DBRECCOMMIT(record)) return false;
    if (!request_ || !is_new) return true;
    // Both fields are cleared before GiveUp runs, so a failure leaves no record behind that could
    // be given up twice.
    if (std::exchange(context_->deferred, false) &&
        !GiveUp(std::exchange(context_->deferredRecord, nullptr))) {
      return false;
    }
    if (sub_code == kFirstInstance && request_->list &&
        !SCHEDDESTROYATTENDEELIST(std::exchange(request_->list, nullptr))) {
      return false;
    }

    const auto conflicts = Conflicts(record);
    // False only when the check itself failed; an entry without a conflict is finished.
    if (!conflicts || !*conflicts) return conflicts.has_value();
    if (sub_code != kLaterInstance) return GiveUp(record);
    // Its link to the next instance is stored only by that one's commit.
    context_->deferred = true;
    context_->deferredRecord = record;
    return true;
  }

  // Without a request this is a plain commit. On a conflict the request is declined: the
  // originator's record is kept and committed, another user's is deleted.
  bool CheckAndCommit(DBRECORD record) const {
    const auto conflicts = request_ ? Conflicts(record) : false;
    if (!conflicts) return false;
    if (!*conflicts) return DBRECCOMMIT(record);

    if (!CheckHandle(request_->list)) return false;
    const bool stays = request_->list->user_is_originator();
    // Deletion precedes the decline, so an entry that could not be deleted is not declined.
    if ((!stays && !Drop(record)) || !Process(kReplyDecline, false, nullptr)) return false;
    NoteConflict();
    return !stays || DBRECCOMMIT(record);
  }

  /// Deletes a record that is locked; a failure unlocks it.
  bool Delete(DBRECORD record) const {
    if (!DBRECDELETE(record)) {
      DBRECUNLOCK(record);
      return false;
    }
    // The list's next commit must not link the meeting to it again.
    if (request_ && request_->list && request_->list->host == record) {
      request_->list->host = nullptr;
    }
    return true;
  }

 private:
  /// An entry that the calendar has already stands in for a new instance, unless it is one.
  static DBRECORD JoinSeries(Record known, bool later) {
    if (later && known.Get<uint16_t>(CalendarField::kRepeats)) return nullptr;
    // The mark is set only if this call obtained the lock; otherwise the entry is returned as it
    // is.
    if (DBRECLOCK(known.get()) == DBLOCK_LOCKED) known.Put(CalendarField::kRepeats, uint16_t{1});
    return known.release();
  }

  bool Process(SCHEDREPLY reply, bool repeat_copy, DBRECORD record) const {
    return SCHEDPROCESSGROUPREQUEST(nullptr, request_, reply, nullptr, nullptr, nullptr, false,
                                    false, repeat_copy, record);
  }

  bool Drop(RecordView record) const { return record.Lock() && Delete(record.get()); }

  bool GiveUp(DBRECORD record) const {
    // The cancellation goes first because its item and attendee list are built from the record,
    // which must still exist.
    if (!SendCancellation(*request_->session, record) || !Drop(record)) return false;
    NoteConflict();
    return true;
  }

  void NoteConflict() const {
    if (context_->conflict) *context_->conflict = true;
  }

  CALENGCONTEXT* const context_;
  SCHEDPREPROCESSINFO* const request_;
};

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// Success returns entry, except for kMakeInstance, which returns what Make returns and needs start
// and end to be non-null. The handler is built anew for each call, so what must last from one
// instance to the next lives in the context.
DBRECORD CALENG_REPEATCALLBACK(REPEATOPERATION operation, REPEATSUBCODE sub_code, HWND,
                               const OSDATETIME* start, const OSDATETIME* end, DBRECORD entry,
                               DBRECORD, void* context, REPEATACTION, const OSDATETIME*,
                               const OSDATETIME*) {
  const InstanceHandler handler(static_cast<CALENGCONTEXT*>(context));
  const auto result = [&](bool done) { return done ? entry : DBRECORD_ERROR; };
  switch (operation) {
    case kCommitInstance:
      return result(handler.Commit(sub_code, entry));
    case kDeleteInstance:
      return result(LockAnew(entry) && handler.Delete(entry));
    case kCheckAndCommitInstance:
      return result(handler.CheckAndCommit(entry));
    case kMakeInstance:
      // A sub_code past kLastInstance leaves the switch and fails like an unknown operation.
      if (sub_code <= kLastInstance) return handler.Make(sub_code, entry, {*start, *end});
  }
  return result(Fail(RV_Failure, ""));
}
