/*
 * Builds the texts and the dialog templates for a shared file's access list, passwords and locks,
 * and puts them into a ResourceSet. The work starts at kProvider, whose lambda adds the string
 * table and then calls the dialog functions. Each of those describes its controls as a list of
 * items and returns the encoded template as bytes. The functions share no state beyond constants,
 * so the order in which they run does not matter.
 */
#include "services/ids/database.h"

#include "foundation/dialog_frame.h"
#include "platform/dialog_template.h"

namespace brevon::ids {
namespace {

// The %s places belong to the contract with the code that formats a text. kNoLockFile takes two
// names, the lock file first and then the file that is opened. The texts about read and write
// locks take one, the file's name. A place added or dropped here needs the same change where the
// text is formatted.
constexpr StringResource kStrings[] = {
    {kDatabaseHelpFile, "database.hlp"},
    {kEveryoneElse, "(Everyone else)"},
    {kCloseButton, "Close"},
    {kAccessListChanged,
     "The access list is changed. The changes count from the next time the file is opened."},
    {kAccessListNeedsOwner,
     "Somebody must own the file. Please give at least one name, or everyone else, the level "
     "Owner."},
    {kFilterRemoved, "The filtered records have changed, so the filter was removed."},
    {kPasswordsDiffer, "The two passwords differ. Please type both again."},
    {kNoLockFile,
     "The lock file %s cannot be created, so %s is opened for you alone. To share it, allow its "
     "users to write to its directory."},
    {kPasswordSet, "The password is set. Remember it: the file will ask for it."},
    {kReadLockGate, "%s cannot be read now: another user is locking it."},
    {kReadLockWriter, "%s cannot be read now: another user is changing it."},
    {kReadLockSlots, "%s cannot be read now: too many users are reading it."},
    {kWriteLockGate, "%s cannot be changed now: another user is locking it."},
    {kWriteLockReaders, "%s cannot be changed now: other users are reading it."},
    {kWriteLockPending, "%s cannot be changed now: another user is waiting to change it."},
    {kWriteLockWriter, "%s cannot be changed now: another user is changing it."},
};

// One id serves the Help button of the dialogs below, held as uint16_t so that it can be passed
// where a control id is expected.
constexpr uint16_t kHelp = DialogFrame::kHelpButton;

/// The buttons down the right of a dialog, from the top.
std::vector<DialogItem> ButtonColumn(int16_t x, std::initializer_list<DialogItem> buttons) {
  // Tops start at 6 and go down by 18, which is the height of 14 and a gap of 4. The seven buttons
  // of the access list thus start at 6, 24 and so on to 114, and the last ends at 128, inside the
  // dialog's height of 160.
  std::vector<DialogItem> column;
  int16_t y = 6;
  // Taken by value on purpose: the elements of an initializer_list are const, so a copy is needed
  // before the box can be set and the item moved.
  for (DialogItem button : buttons) {
    // Replaces whatever box the caller gave, which is why callers pass {}.
    button.box = {x, y, 50, 14};
    column.push_back(std::move(button));
    y += 18;
  }
  return column;
}

// The order of the items is the tab order, and a label's mnemonic moves to the control after it.
// So a label must stay directly before its field or list.
Bytes AccessListDialog() {
  namespace acl = access_list;
  DialogTemplate dialog{.caption = "Access List", .box = {20, 20, 266, 160}};
  auto& items = dialog.items;
  // The hidden picker area shares its top left corner with the list and is 200 wide, so it spans
  // the list and the Access group up to their right edge at 206. If those controls move, it has to
  // move with them.
  items = {Label("&Name:", {6, 6, 150, 8}), EditField(acl::kName, {6, 16, 150, 12}),
           PushButton("&Directory...", acl::kNamesButton, {160, 15, 46, 14}),
           Label("&Users:", {6, 34, 100, 8}), ListField(acl::kList, {6, 44, 104, 110}),
           // Hidden: only its place counts.
           DialogItem{"Static", "", acl::kPickerArea, {6, 44, 200, 110}, WS_CHILD},
           GroupBox("Access", {116, 38, 90, 96})};
  constexpr const char* kLevels[] = {"&Owner", "Create &tables", "&Write records",
                                     "&Read",  "&Lowest",        "No &access"};
  // The ids run on from kOwnerLevel in the order of kLevels: "&Read", at index 3, gets kOwnerLevel
  // + 3. Reordering the captions would therefore change what a chosen id means. The tops go from
  // 50 to 115, within the group box that ends at 134.
  for (size_t level = 0; level < std::size(kLevels); ++level) {
    // WS_GROUP on the first button alone lets the five after it join its group, so the arrow keys
    // move among the levels and Tab stops at the group once.
    const uint32_t first = level == 0 ? WS_GROUP | WS_TABSTOP : 0;
    items.push_back(RadioButton(kLevels[level], acl::kOwnerLevel + level,
                                {122, static_cast<int16_t>(50 + 13 * level), 80, 10}, first));
  }
  // The column stands at 212 and is 50 wide, which leaves 4 units to the dialog's right edge at
  // 266. The boxes are empty because ButtonColumn fills them in.
  std::ranges::move(
      ButtonColumn(
          212, {DefaultButton("OK", IDOK, {}), PushButton("Cancel", IDCANCEL, {}),
                PushButton("&Add", acl::kAdd, {}), PushButton("&Change", acl::kChange, {}),
                PushButton("D&elete", acl::kDelete, {}),
                PushButton("&Password...", acl::kPassword, {}), PushButton("&Help", kHelp, {})}),
      std::back_inserter(items));
  return dialog.Encode();
}

// Three dialogs share this layout and the field id kPasswordText; they differ in caption and
// prompt. The prompt brings its own & for the mnemonic, which leads to the password field behind
// it.
Bytes PasswordDialog(std::string caption, std::string prompt) {
  return DialogTemplate{.caption = std::move(caption),
                        .box = {40, 40, 200, 62},
                        .items = {Label(std::move(prompt), {8, 8, 184, 8}),
                                  EditField(kPasswordText, {8, 20, 184, 12}, ES_PASSWORD),
                                  DefaultButton("OK", IDOK, {34, 40, 50, 14}),
                                  PushButton("Cancel", IDCANCEL, {88, 40, 50, 14}),
                                  PushButton("&Help", kHelp, {142, 40, 50, 14})}}
      .Encode();
}

// OK and Set Password have ids of their own, so the answer tells going on from setting a password
// first. The buttons are placed by hand rather than by ButtonColumn, since they stand in a row and
// one is 64 wide.
Bytes NoPasswordDialog() {
  return DialogTemplate{
      .caption = "No Password",
      .box = {40, 40, 240, 84},
      .items = {Label("This file is shared on the network, but it has no password. Anyone whom "
                      "its access list lets in can open it without one.",
                      {8, 8, 224, 24}),
                CheckBox("&Do not warn me again", kDoNotWarnBox, {8, 38, 160, 10}),
                DefaultButton("OK", IDOK, {8, 62, 50, 14}),
                PushButton("&Set Password...", kSetPasswordButton, {62, 62, 64, 14}),
                PushButton("Cancel", IDCANCEL, {130, 62, 50, 14}),
                PushButton("&Help", kHelp, {184, 62, 50, 14})}}
      .Encode();
}

// The templates are encoded when the lambda runs. A new dialog needs its id and a line here to be
// found.
const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  set.Add(RT_DIALOG, kAccessListDialog, AccessListDialog());
  set.Add(RT_DIALOG, kPasswordDialog, PasswordDialog("Password", "Please type the &password:"));
  set.Add(RT_DIALOG, kVerifyPasswordDialog,
          PasswordDialog("Verify Password", "Please type the password again, to &verify it:"));
  set.Add(RT_DIALOG, kLegacyPasswordDialog,
          PasswordDialog("Password", "This file has a password. Please type the &password:"));
  set.Add(RT_DIALOG, kNoPasswordDialog, NoPasswordDialog());
});

}  // namespace
}  // namespace brevon::ids
