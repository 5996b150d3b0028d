/*
 * Supplies the two dialogs for choosing names from the directory, one for picking names and one
 * for telling apart entries of the same name, and adds them as encoded templates through
 * kProvider.
 */
#include "services/ids/directory.h"

#include "platform/dialog_template.h"
#include "platform/message_box.h"
#include "platform/resource.h"

namespace brevon::ids {
namespace {

/// The picker is laid out again wherever it is placed, so only the order and the styles count.
Bytes NamePickerDialog() {
  // LBS_EXTENDEDSEL lets several names be marked at once. Add carries IDOK and Close carries
  // IDCANCEL, so the code behind the dialog sees the standard ids whatever the captions say.
  return DialogTemplate{.caption = "Directory",
                        .box = {0, 0, 160, 120},
                        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                        .items = {Label("&Names:", {6, 6, 148, 8}),
                                  ListField(kPickerNames, {6, 16, 148, 80}, LBS_EXTENDEDSEL),
                                  DefaultButton("&Add", IDOK, {50, 100, 50, 14}),
                                  PushButton("Close", IDCANCEL, {104, 100, 50, 14})}}
      .Encode();
}

// LBS_USETABSTOPS makes the list expand tab characters, so an entry can show further columns
// beside the name that it shares with others.
Bytes NameChooserDialog() {
  return DialogTemplate{
      .caption = "Directory",
      .box = {0, 0, 200, 120},
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
      .items = {Label("Several entries have this name. &Choose one:", {6, 6, 188, 8}),
                ListField(kChooserNames, {6, 16, 188, 80}, LBS_USETABSTOPS),
                DefaultButton("OK", IDOK, {90, 100, 50, 14}),
                PushButton("Cancel", IDCANCEL, {144, 100, 50, 14})}}
      .Encode();
}

// Each template is stored under its own id, and both are built anew when the lambda runs.
const ResourceProvider kProvider([](ResourceSet& set) {
  set.Add(RT_DIALOG, kNamePickerDialog, NamePickerDialog());
  set.Add(RT_DIALOG, kNameChooserDialog, NameChooserDialog());
});

}  // namespace
}  // namespace brevon::ids
