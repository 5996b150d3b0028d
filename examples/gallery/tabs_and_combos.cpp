/*
 * Shows two tabs that take turns with controls on the same panel: two combos on one page, a list
 * of rooms on the other. The controls are created first, and the tab control then gets the ids
 * that belong to each page.
 */
#include "controls/combo.h"
#include "controls/dialog_tab.h"
#include "examples/gallery/exhibit.h"
#include "platform/controls.h"

namespace brevon::gallery {
namespace {

void AddItems(HWND list, std::initializer_list<const char*> items) {
  for (const char* item : items) SendMessage(list, LB_ADDSTRING, 0, ToParam(item));
}

void CreateTabs(Panel& panel) {
  // Ids start at 1, since 0 ends the lists of ids below.
  enum : uint16_t { kTabs = 1, kDate, kPeople, kRooms };
  // Both combos span 14 to 204 across, the same edges as the list of rooms.
  const auto add_combo = [&](uint16_t id, int top, QWCOMBOKIND kind, uint32_t style) {
    const HWND combo = panel.Add(kComboClass, RECT::At({14, top}, {190, 190}), style, "", id);
    SendMessage(combo, QCM_SETDROPDOWN, kind);
    return combo;
  };
  add_combo(kDate, 36, QCK_DATETRACKER, QCS_CLOSEONCHOICE);
  const HWND people = add_combo(kPeople, 68, QCK_QWLISTBOX, 0);
  AddItems(HWND(SendMessage(people, QCM_GETDROPDOWN)), {"Ann", "Bob", "Cleo", "Dora"});
  // Each name has its own terminator, and the literal's final one closes the list.
  SendMessage(people, QCM_SETTEXT, 0, ToParam("Ann\0Cleo\0"));
  const HWND rooms = panel.Add(kTextListClass, {14, 36, 204, 94}, WS_BORDER, "", kRooms);
  AddItems(rooms, {"Library", "Roof garden", "Workshop"});
  SetWindowText(rooms, "Library;Workshop");

  constexpr uint16_t kMeetingPage[] = {kDate, kPeople, 0};
  constexpr uint16_t kRoomsPage[] = {kRooms, 0};
  // A sibling of the controls it shows and hides, not their parent.
  const HWND tabs = panel.Add(kDialogTabClass, {0, 0, 220, 104}, 0, "", kTabs);
  TAB_ADDINCLUSIONTAB(tabs, "Meeting", 1, kMeetingPage, 0);
  TAB_ADDINCLUSIONTAB(tabs, "Rooms", 2, kRoomsPage, 0);
}

const Exhibit kExhibit({"DialogTab, QwCombo", {220, 104}, CreateTabs});

}  // namespace
}  // namespace brevon::gallery
