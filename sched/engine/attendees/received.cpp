// What a received message says about a meeting's people.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"
#include "sched/brs_fields.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/session/session.h"
#include "sched/tables.h"

namespace brevon::sched {
namespace {

bool IsOriginator(const BRSADDRESS* person) { return person->state & kStateOriginator; }

/// The one originator among `people`, if the unique id names them too.
const BRSADDRESS* OnlyOriginator(const std::vector<BRSADDRESS*>& people,
                                 const BRSUNIQUEID& unique) {
  // Exactly one entry may carry the originator flag; with none or two the result is null. The
  // count also guarantees that the search below finds something to dereference.
  if (std::ranges::count_if(people, IsOriginator) != 1) return nullptr;
  const BRSADDRESS* originator = *std::ranges::find_if(people, IsOriginator);
  const std::string_view name = originator->name;
  // Under that name a stranger's record would pass for the user's options.
  return name == unique.name && !EqualIgnoringCase(name, kOptionsRecordName) ? originator : nullptr;
}

// Copies the two numbers and leaves `address.name` alone, because that pointer must keep referring
// to the entry's own string and not to the item's text.
void TakeAnswer(Attendee& entry, const BRSADDRESS& person) {
  entry.address.status = person.status;
  entry.address.state = person.state;
}

/// The sender's entry and the item's stage.
struct Stage {
  Attendee* sender;  ///< Null for somebody who is not listed.
  uint32_t number;
};

// Empty when the list handle does not pass, the message names no sender, or the item lacks a stage
// for a listed sender.
std::optional<Stage> StageOf(AttendeeList* list, BRSDECOMPOSED message, BRSDECOMPOSEDITEM item) {
  const BRSADDRESS* sender = CheckHandle(list) ? FindField<BRS_SENDER>(message) : nullptr;
  if (!sender) return std::nullopt;
  // Removed attendees are searched too, so a late answer from one of them is still measured
  // against the serial kept for that entry.
  Attendee* entry = list->Find(sender->name, true);
  // This comes before the stage is read, so a stranger's message counts as a success even when the
  // item has no stage.
  if (!entry) return Stage{};
  const uint16_t* number = FindField<BRS_MSGSTAGE>(item);
  return number ? std::optional(Stage{entry, *number}) : std::nullopt;
}

}  // namespace

void MergeAttendees(AttendeeList& list, BRSDECOMPOSEDITEM item) {
  std::unordered_map<std::string_view, Attendee*> known;
  // The keys are views of the entries' constant names. The entries live on the heap, so the keys
  // survive when `Append` makes the vector grow.
  for (const auto& entry : list.attendees) known.emplace(entry->name, entry.get());

  std::unordered_set<std::string_view> listed;
  for (const BRSADDRESS* person : FindFields<BRS_EVENTATTENDEE>(item)) {
    listed.insert(person->name);
    if (IsOriginator(person)) {
      TakeAnswer(list.originator, *person);
    } else if (person->name != list.session.user_name) {
      // An unknown name puts a null into the map, which the next line replaces. A name that the
      // item lists twice is therefore appended once, and its second answer overwrites the first.
      Attendee*& entry = known[person->name];
      if (!entry) entry = &list.Append(*person);
      TakeAnswer(*entry, *person);
    }
  }
  // This runs both ways: somebody missing from the item is marked removed, and somebody listed
  // again loses the mark. The user's name was put into `listed` above, so the user's entry follows
  // the same rule although its status was skipped.
  for (const auto& entry : list.attendees) entry->MarkRemoved(!listed.contains(entry->name));
}

}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

SCHEDATTENDEELIST SCHEDBUILDBRSATTENDEELIST(SCHEDSESSION session, DBRECORD host,
                                            BRSDECOMPOSEDITEM item) {
  if (!CheckHandle(session)) return SCHEDATTENDEELIST_ERROR;
  const BRSUNIQUEID* unique = FindField<BRS_EVENTUNIQUEID>(item);
  const auto people = FindFields<BRS_EVENTATTENDEE>(item);
  const BRSADDRESS* originator = unique ? OnlyOriginator(people, *unique) : nullptr;
  if (!originator) {
    Fail(RV_Failure, "");
    return SCHEDATTENDEELIST_ERROR;
  }
  auto list = std::make_unique<AttendeeList>(*session, host, *originator);
  list->unique.created = unique->created;
  list->unique.original = unique->original;
  for (const BRSADDRESS* person : people) {
    // Compares addresses, not names: only the very field that became the originator is left out.
    if (person != originator) list->Append(*person);
  }
  return Publish(std::move(list));
}

BOOL SCHEDDIFFRECEIVEDMESSAGESTAGE(SCHEDATTENDEELIST list, BRSDECOMPOSED message,
                                   BRSDECOMPOSEDITEM item, int32_t* difference) {
  const auto stage = StageOf(list, message, item);
  // On failure `*difference` is not written. Otherwise the unsigned subtraction is read as signed:
  // stage 3 after a received 5 gives -2, and an unlisted sender gives 1.
  if (!stage) return false;
  *difference =
      stage->sender ? static_cast<int32_t>(stage->number - stage->sender->serial_received) : 1;
  return true;
}

BOOL SCHEDSETRECEIVEDMESSAGESTAGE(SCHEDATTENDEELIST list, BRSDECOMPOSED message,
                                  BRSDECOMPOSEDITEM item) {
  const auto stage = StageOf(list, message, item);
  if (stage && stage->sender) {
    // The serial never goes back: stage 2 arriving after 5 leaves 5 in place. For an unlisted
    // sender nothing is stored, yet the call succeeds.
    stage->sender->serial_received = std::max(stage->sender->serial_received, stage->number);
  }
  return stage.has_value();
}
