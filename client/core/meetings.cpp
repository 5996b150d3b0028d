// What a user does to their meetings: invite, move and cancel. Each is one transaction, whose mail
// goes once it is committed, so that a mistake changes nothing and tells nobody.
#include "client/core/calendar.h"
#include "client/core/refusal.h"
#include "platform/file.h"
#include "platform/text_list.h"
#include "sched/brs_fields.h"
#include "sched/calendar.h"
#include "sched/mail_hold.h"
#include "sched/request.h"
#include "sched/tables.h"

namespace brevon::client {
namespace {

/// Seconds do not travel in a message, so no entry has any.
bool CheckStart(const OSDATETIME& start) {
  // The three tests run left to right, so `Refuse` is reached only when one of them fails, and its
  // false becomes the result.
  return (OSISVALIDDATETIME(&start) && !IsNoDate(start) && start.second == 0) ||
         Refuse("A meeting starts on a whole minute of a date from %u to %u.", kFirstYear,
                kLastYear);
}

/// At its limit the repeat engine would stop and ask.
bool CheckSeries(const Invitation& series) {
  // The first entry is no spacing at all and would divide by zero below, so `Check` must keep a
  // meeting that does not repeat away from here.
  constexpr size_t kLeastDaysApart[] = {0, 1, kDaysPerWeek, 30, 365};  // By `Repeat`.
  // Only the dates are compared, so a series may end on the day it starts. The test also keeps the
  // unsigned subtraction below from wrapping round.
  if (!OSISVALIDDATETIME(&series.until) || IsNoDate(series.until) ||
      DateOf(series.until) < DateOf(series.start)) {
    return Refuse("A series needs a last day that is not before its first.");
  }
  const size_t days = DayNumber(series.until) - DayNumber(series.start);
  // An upper estimate from the spacing: a weekly series whose last day is 28 days after its first
  // counts 28 / 7 + 1 = 5 meetings.
  const size_t meetings = days / kLeastDaysApart[static_cast<int>(series.repeat)] + 1;
  return meetings < kMaxRepeatDates ||
         Refuse("A series must have fewer than %u meetings.", kMaxRepeatDates);
}

/// The mail goes after the commit, too late to find that a file cannot go with it.
bool CheckAttachments(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // Reading a byte tests more than opening does. An empty file passes, since reading nothing
    // gives zero and not a negative count.
    const UniqueFile file(_lopen(path.c_str(), OF_READ));
    char first = 0;
    if (!file || _lread(file.get(), &first, 1) < 0) {
      // Clears what the failed open or read may have left, so that the sentence below is the error
      // the user sees.
      OSERRORCLEARERROR();
      return Refuse("%s cannot be read, so it cannot be attached.", path);
    }
  }
  return true;
}

// The first test to fail records its sentence and ends the check. `Invite` calls this before it
// takes the lock, so a refusal here has nothing to undo.
bool Check(const Invitation& invitation) {
  if (!CheckStart(invitation.start)) return false;
  if (invitation.text.empty()) return Refuse("A meeting needs a text.");
  if (invitation.attendees.empty()) return Refuse("A meeting needs somebody to invite.");
  return (invitation.repeat == Repeat::kNever || CheckSeries(invitation)) &&
         CheckAttachments(invitation.attachments);
}

// Translates the user's choice into the engine's rule. `rule.days` points at the local `day`, so
// the rule must not outlive this call. The end is the last day at the hour and minute of the
// start, so a meeting on that day falls on the end and not past it.
Record NewRepeatRecord(DBTABLE repeats, const Invitation& invitation) {
  const OSDATETIME& start = invitation.start;
  const OSDATETIME& until = invitation.until;
  uint16_t day = 0;
  BRSREPEATALGORITHM rule{.start = start,
                          .end = {until.year, until.month, until.day, start.hour, start.minute},
                          .kind = kRepeatDaily,
                          .days = &day};
  if (invitation.repeat == Repeat::kWeekly) {
    rule.kind = kRepeatWeekly;
    rule.dayCount = 1;
    OSDAYOFWEEK(&start, &day);
  } else if (invitation.repeat == Repeat::kMonthly) {
    rule.kind = kRepeatMonthlyByDay;
    rule.dayCount = 1;
    // Days of the month count from zero here: a series that starts on the 1st stores 0, and one on
    // the 31st stores 30.
    day = start.day - 1;
  } else if (invitation.repeat == Repeat::kYearly) {
    rule.kind = kRepeatYearly;
  }
  return Record(REPEATENGINE_CREATEREPEATREC(repeats, &rule, nullptr));
}

/// All instances from `first` on; none on failure.
std::vector<Record> InstancesFrom(const Record& first) {
  // The first element is `first` itself, through a handle of its own, so a successful walk is
  // never empty and `Invite` can take an empty result for failure.
  std::vector<Record> instances;
  Record next = ShareRecord(first.get());
  while (next) {
    instances.push_back(std::move(next));
    next = OpenLinkedRecord(instances.back().get(), kLinkToNextInstance);
  }
  // The loop stops both at the end of the chain and on an error. Only `failed` tells them apart,
  // and half a series must not pass for a whole one.
  if (next.failed()) instances.clear();
  return instances;
}

UniqueItem ItemFor(const Record& entry, DBRECORD repeat = nullptr) {
  return UniqueItem(CALENG_MAKEITEM(entry.get(), repeat, kRepeatAsk, nullptr));
}

}  // namespace

// Until `lock.Commit` succeeds, each early return leaves the entries uncommitted and the mail
// unsent. After it the meeting exists, whatever becomes of the mail.
std::optional<EntryId> Calendar::Invite(const Invitation& invitation, Untold* untold) {
  if (!Check(invitation)) return std::nullopt;
  MailHold invitations(session_.get());
  TableWriteLock lock(entries_.get());
  Record first;
  Record repeat;
  // `repeat` stays empty for a single meeting, so `ItemFor` below then gets a null repeat record.
  if (!lock || !MakeEntries(invitation, first, repeat)) return std::nullopt;
  const std::vector<Record> instances = InstancesFrom(first);
  // The stamp has to be free for every instance, not just the first, because the whole series
  // shares it.
  const auto created = instances.empty() ? std::nullopt : UnusedStamp(instances);
  const OwnedAttendeeList list = NewList(invitation, first.get());
  const UniqueItem item = ItemFor(first, repeat.get());
  if (!created || !list || !item ||
      !Tell(list.get(), item.get(), kRequestChange, &*created, first.get())) {
    return std::nullopt;
  }
  // `Tell` has stored the list for the first instance, and this repeats it for the others.
  // `subspan(1)` needs at least one instance, which the test of `created` has ensured; for a
  // single meeting the loop does nothing.
  for (const Record& later : std::span(instances).subspan(1)) {
    if (!SCHEDREPEATATTENDEELIST(list.get(), session_.get(), later.get())) return std::nullopt;
  }
  if (!lock.Commit()) return std::nullopt;
  const EntryId id = first.id().sequence;
  const auto kept = [&](const std::string& names) {
    return Format(
        "Meeting %lu is kept in the calendar of %s, but the mail that invites %s could not be "
        "sent.",
        id, user_, names);
  };
  // Without the mail the result is empty although the meeting is in the calendar. `untold` carries
  // its id, so a caller must look there before inviting again, or the meeting is made twice.
  return SendHeld(invitations, id, kept, untold) ? std::optional(id) : std::nullopt;
}

bool Calendar::Move(EntryId id, const OSDATETIME& start, Untold* untold) {
  MailHold requests(session_.get());
  TableWriteLock lock(entries_.get());
  // The start is checked only once the lock is held, and the entry is looked up only if the start
  // is good; otherwise the empty record ends the move.
  const Record entry = lock && CheckStart(start) ? FindEntry(id) : Record();
  if (!entry) return false;
  const OwnedAttendeeList list = StoredList(entry.get());
  const UniqueItem item = ItemFor(entry);
  // The item takes the new start first, since both the calendar update and the request below are
  // made from it.
  if (!list || !item || !BRSDECOMPOSEDITEMCHANGEFIELD(item.get(), BRS_EVENTDATETIME, &start)) {
    return false;
  }
  BOOL organising = false;
  // Only the organiser's own entry is changed here. For anybody else the request is a proposal and
  // the calendar stays as it was, which is why `kept` has two sentences.
  SCHEDGETORIGINATOR(list.get(), &organising);
  if ((organising && !SCHEDUPDATEITEM(session_.get(), entries_.get(), entry.get(), kCalendarItem,
                                      item.get(), false, nullptr)) ||
      !Tell(list.get(), item.get(), kRequestReschedule) || !lock.Commit()) {
    return false;
  }
  const auto kept = [&](const std::string& names) {
    return organising ? Format(
                            "Meeting %lu is moved in the calendar of %s, but the mail that "
                            "tells %s could not be sent.",
                            id, user_, names)
                      : Format(
                            "The calendar of %s is unchanged, and the proposal to move "
                            "meeting %lu could not be sent to %s.",
                            user_, id, names);
  };
  return SendHeld(requests, id, kept, untold);
}

bool Calendar::Cancel(EntryId id, Untold* untold) {
  MailHold cancellations(session_.get());
  TableWriteLock lock(entries_.get());
  const Record entry = lock ? FindEntry(id) : Record();
  if (!entry) return false;
  // The list and the item are read from the entry, so both must be built before the entry is
  // removed.
  const OwnedAttendeeList list = StoredList(entry.get());
  const UniqueItem item = ItemFor(entry);
  if (!list || !item) return false;
  // Once the entry is removed, the list is detached from it, so that `Tell` does not send and
  // store a list that still points at a deleted record.
  if (!SCHEDREMOVEITEM(session_.get(), entries_.get(), entry.get(), kCalendarItem, item.get(),
                       nullptr) ||
      !SCHEDSETATTENDEELISTHOSTREC(list.get(), nullptr) ||
      !Tell(list.get(), item.get(), kRequestCancel) || !lock.Commit()) {
    return false;
  }
  const auto kept = [&](const std::string& names) {
    return Format(
        "The meeting is gone from the calendar of %s, but the mail that tells %s could not be "
        "sent: tell them by other means.",
        user_, names);
  };
  // The id is 0 because no entry is left for the caller to refer to.
  return SendHeld(cancellations, 0, kept, untold);
}

bool Calendar::MakeEntries(const Invitation& invitation, Record& first, Record& repeat) const {
  const UniqueItem draft(BRSNEWDECOMPOSEDITEM(kCalendarItem));
  if (!AppendField<BRS_BODY>(draft.get(), invitation.text) ||
      !AppendField<BRS_EVENTDATETIME>(draft.get(), invitation.start) ||
      !AppendField<BRS_EVENTDURATION>(draft.get(), invitation.minutes)) {
    return false;
  }
  // `first` is only generated here. A single meeting is committed directly, while for a series it
  // is handed to the repeat engine together with the rule.
  first.reset(CALENG_GENERATEITEM(nullptr, entries_.get(), draft.get()));
  if (!first) return false;
  if (invitation.repeat == Repeat::kNever) return first.Commit();

  repeat = NewRepeatRecord(repeats_.get(), invitation);
  DBRECORD rule = repeat.get();
  // Any answer other than `kRepeatDone` counts as failure, and a missing rule never reaches the
  // engine.
  return rule &&
         REPEATENGINE_COMMIT(nullptr, repeats_.get(), first.get(), &rule, 0, CALENG_REPEATCALLBACK,
                             nullptr, nullptr, kRepeatThis, nullptr, false) == kRepeatDone;
}

OwnedAttendeeList Calendar::NewList(const Invitation& invitation, DBRECORD host) const {
  OwnedAttendeeList list(SCHEDNEWATTENDEELIST(session_.get(), host, user_.c_str()));
  if (!list) return list;
  // One name that does not resolve gives up the whole list, so nobody is invited to a meeting that
  // lacks somebody the user asked for.
  for (const std::string& typed : invitation.attendees) {
    const auto name = Resolve(typed);
    if (!name || !SCHEDADDATTENDEE(list.get(), name->c_str(), nullptr, nullptr, 0)) {
      return OwnedAttendeeList();
    }
  }
  TextList files;
  for (const std::string& path : invitation.attachments) files.Add(path);
  if (!files.empty() && !SCHEDSETATTACHFILELIST(list.get(), files.get(), -1)) list.reset();
  return list;
}

/// A meeting is known everywhere by its organiser, its start and the second in which it was made.
/// Of two that would share all three, the later one is stamped a second later.
std::optional<OSDATETIME> Calendar::UnusedStamp(const std::vector<Record>& instances) const {
  BRSUNIQUEID unique{.name = user_.c_str(), .created = Now()};
  // A clash moves the stamp and starts again from the first instance, as instances already passed
  // were tested against the old stamp. If the second of three clashes at 10:00:05, all three are
  // tested at 10:00:06.
  for (size_t i = 0; i < instances.size();) {
    unique.original = instances[i].Get<OSDATETIME>(CalendarField::kStart);
    const Record twin(SCHEDORIGINATORFROMUNIQUE(session_.get(), &unique));
    if (twin.failed()) return std::nullopt;
    if (twin) OSADJUSTDATETIME(&unique.created, 0, 0, 0, 0, 0, 1, 0);
    i = twin ? 0 : i + 1;
  }
  return unique.created;
}

OwnedAttendeeList Calendar::StoredList(DBRECORD entry) const {
  Record originator(SCHEDORIGINATORFROMHOSTREC(session_.get(), entry));
  if (!originator) {
    Refuse("That entry is not a meeting.");
    return OwnedAttendeeList();
  }
  OwnedAttendeeList list(SCHEDBUILDATTENDEELIST(session_.get(), entry, originator.get(), false));
  // Ownership passes only if the list was built; otherwise `originator` still closes the record on
  // return.
  if (list) static_cast<void>(originator.release());  // The list closes it.
  return list;
}

bool Calendar::SendHeld(MailHold& hold, EntryId entry,
                        const std::function<std::string(const std::string& names)>& kept,
                        Untold* untold) {
  if (hold.Send()) return true;
  const std::vector<std::string>& unsent = hold.Unsent();
  std::string names = unsent.empty() ? "them" : "";
  for (size_t i = 0; i < unsent.size(); ++i) {
    // Three names become "A, B and C": the second is preceded by a comma, and the last by "and".
    // With no names known, the sentence says "them".
    if (i > 0) names += i + 1 == unsent.size() ? " and " : ", ";
    names += unsent[i];
  }
  if (untold) *untold = {.entry = entry, .sentence = kept(names)};
  return false;
}

/// Sends the request to wherever the directory says, and stores the list.
bool Calendar::Tell(SCHEDATTENDEELIST list, BRSDECOMPOSEDITEM item, SCHEDREQUESTKIND kind,
                    const OSDATETIME* created, DBRECORD entry) const {
  // The organiser and then each attendee get their directory details before the request goes out,
  // and one failure stops it for all. The list keeps the position of the walk itself, so the loop
  // must not start a second one.
  if (!SCHEDADDDIRECTORYDETAILS(nullptr, directory_.get(), SCHEDGETORIGINATOR(list, nullptr))) {
    return false;
  }
  for (SCHEDATTENDEE person = SCHEDFIRSTATTENDEE(list); person; person = SCHEDNEXTATTENDEE(list)) {
    if (!SCHEDADDDIRECTORYDETAILS(nullptr, directory_.get(), person)) return false;
  }
  return SCHEDGROUPREQUEST(session_.get(), list, item, kind, true, created, false, entry) &&
         SCHEDCOMMITATTENDEECHANGES(list);
}

}  // namespace brevon::client
