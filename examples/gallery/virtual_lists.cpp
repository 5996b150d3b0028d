/*
 * Shows two lists that hold no data of their own but ask a callback for the rows they need.
 * `Meetings` serves rows by index, `Rooms` by a key of four bytes. Each callback turns a fill or
 * fetch request into a range of numbers and adds one string for each.
 */
#include <array>
#include <string>

#include "controls/virtual_list.h"
#include "examples/gallery/exhibit.h"
#include "platform/scroll_bar.h"

namespace brevon::gallery {
namespace {

/// A million numbered meetings, made up as the list asks for them.
int32_t Meetings(HWND window, uint16_t code, void* block, intptr_t) {
  uint32_t first = 0;
  uint32_t last = 0;
  // `last` is included in the range, hence the minus one: 40 rows are 0 to 39.
  if (code == VLBCB_FILL) last = static_cast<VLBFILLBLOCK*>(block)->rows - 1;
  if (code == VLBCB_FETCH) {
    first = static_cast<VLBFETCHBLOCK*>(block)->first;
    last = static_cast<VLBFETCHBLOCK*>(block)->last;
  }
  // Without this test, any other code would add row 0, since both ends start at 0.
  if (code == VLBCB_FILL || code == VLBCB_FETCH) {
    for (uint32_t index = first; index <= last; ++index)
      VLISTBOX_ADDSTRING(window, index, ("Meeting " + std::to_string(index + 1)).c_str(), index);
  }
  return 0;
}

using Key = std::array<char, 4>;

// The highest byte comes first, so keys compared byte by byte sort like the numbers: 258 becomes
// 0, 0, 1, 2.
Key KeyOf(int32_t position) {
  return {char(position >> 24), char(position >> 16), char(position >> 8), char(position)};
}

/// Rooms by key, from the first on.
int32_t Rooms(HWND window, uint16_t code, void* block, intptr_t) {
  int32_t first = 0;
  int32_t count = 0;
  if (code == VLBCB_FILL) count = static_cast<VLBFILLBLOCK*>(block)->rows;
  if (code == VLBCB_FETCH) {
    const auto* fetch = static_cast<DVLBFETCHBLOCK*>(block);
    // `DVLB_FROMTOP` is a marker and not a row number, so it is replaced before any arithmetic.
    first = fetch->position == DVLB_FROMTOP ? 0 : fetch->position;
    count = int32_t(fetch->count);
  }
  // A range that begins before the first room loses only that part: from -3 with a count of 10,
  // rooms 0 to 6 are added.
  for (int32_t position = std::max(first, 0); position < first + count; ++position) {
    const Key key = KeyOf(position);
    DVLISTBOX_ADDSTRING(window, position, key.data(), ("Room " + std::to_string(position)).c_str(),
                        0);
  }
  return 0;
}

void CreateLists(Panel& panel) {
  const HWND meetings = panel.Add(kVListBoxClass, {0, 0, 130, 112}, WS_BORDER | WS_VSCROLL);
  VLISTBOX_INITIALIZE(meetings, 1'000'000, kVListLargestCache, 40, Meetings, 0);
  // Indexes count from 0 and titles from 1, so this selects "Meeting 500000".
  VLISTBOX_SETCURSEL(meetings, 499'999);
  SendMessage(meetings, WM_VSCROLL, SB_LINEUP);

  const HWND rooms = panel.Add(kDVListBoxClass, {150, 0, 280, 112},
                               WS_BORDER | WS_VSCROLL | VLBS_OFFSCREEN | VLBS_EXTENDEDSEL);
  DVLISTBOX_INITIALIZE(rooms, 40, kVListLargestCache, 20, sizeof(Key), Rooms, 0);
  // Leaves out room 3, so that the selection shows a gap.
  for (const int32_t position : {1, 2, 4}) {
    const Key key = KeyOf(position);
    DVLISTBOX_SETSELREF(rooms, 1, key.data());
  }
}

const Exhibit kExhibit({"QwVListBox, QwDVListBox", {300, 112}, CreateLists});

}  // namespace
}  // namespace brevon::gallery
