// The combo box from which the user picks an attendee's status.
#include <array>

#include "sched/attendee_drawing.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/attendees/status_pictures.h"
#include "sched/engine/drawing/status_item.h"
#include "services/ids/calendar.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

/// All combo boxes show the same items, so none owns them.
using StatusItems = std::array<StatusItem, kStatusIndexCount>;

// Choosing an item writes one of these into the attendee's address: `status` replaces the old
// value, while `state` is merged under the mask `kAnswerStates`.
struct Answer {
  uint16_t status;
  uint16_t state;
};

// The state bits that an answer owns. They are cleared before the new ones go in, so that going
// from an accepting delegate to a plain acceptance drops `kStateDelegate`, and bits outside the
// mask survive.
constexpr uint16_t kAnswerStates = kStateDelegated | kStateDelegate | kStatePencilledIn;

/// By `StatusIndex`, for those that can be chosen.
constexpr Answer kAnswers[] = {
    {kStatusInvited, 0},
    {kStatusDeclined, 0},
    {kStatusAccepted, 0},
    {kStatusDeclined, kStateDelegated},
    {kStatusAccepted, kStatePencilledIn},
    {kStatusInvited, kStateDelegate},
    {kStatusAccepted, kStateDelegate},
    {kStatusDeclined, kStateDelegate},
};

// The combo box is given the address of the shared item, not a copy, and `ItemAt` gets it back as
// item data. Each box that is filled writes the same values into the same items again.
bool AddItem(HWND combo, StatusIndex index) {
  StatusItem& item = LibraryData<StatusItems>()[index];
  item.index = index;
  return LibraryData<StatusPictures>().Get(index) &&
         LoadSystemString(ids::kFirstStatus + index, item.text) &&
         (SendMessage(combo, CB_ADDSTRING, 0, ToParam(&item)) >= 0 ||
          Fail(RV_UserError, CB_ADDSTRING));
}

/// Null when there is no such item.
const StatusItem* ItemAt(HWND combo, LRESULT position) {
  if (position == CB_ERR) return nullptr;
  // Past the last item the answer is CB_ERR, which `IsObject` must turn down; the search in
  // `SCHEDSELECTSTATUSITEM` ends that way.
  const auto* item = FromParam<const StatusItem>(SendMessage(combo, CB_GETITEMDATA, position));
  return IsObject(item) ? item : nullptr;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDONINITSTATUSCOMBO(HWND combo) {
  for (uint16_t index = 0; index < kStatusIndexCount; ++index) {
    if (AddItem(combo, StatusIndex{index})) continue;
    // Takes out the items added before the one that failed, so a box is either full or empty.
    SCHEDONDESTROYSTATUSCOMBO(combo);
    return false;
  }
  return true;
}

BOOL SCHEDONDESTROYSTATUSCOMBO(HWND combo) {
  SendMessage(combo, CB_RESETCONTENT);
  return true;
}

LRESULT SCHEDSELECTSTATUSITEM(HWND combo, SCHEDATTENDEE entry) {
  if (!CheckHandle(entry)) return CB_ERR;
  for (WPARAM position = 0; const StatusItem* item = ItemAt(combo, position); ++position) {
    if (item->index == StatusIndexOf(entry->address)) {
      return SendMessage(combo, CB_SETCURSEL, position);
    }
  }
  return CB_ERR;
}

BOOL SCHEDCHANGESELECTSTATUS(HWND combo, SCHEDATTENDEE entry) {
  const StatusItem* item = ItemAt(combo, SendMessage(combo, CB_GETCURSEL));
  if (!item || !CheckHandle(entry)) return false;
  // The table has 8 answers, so indexes 0 to 7 can be chosen. A higher one leaves the attendee
  // alone, and the box is set back to the status that the attendee still has.
  if (item->index < std::size(kAnswers)) {
    const Answer& answer = kAnswers[item->index];
    entry->address.status = answer.status;
    entry->address.state = (entry->address.state & ~kAnswerStates) | answer.state;
  } else {
    SCHEDSELECTSTATUSITEM(combo, entry);
  }
  return false;
}
