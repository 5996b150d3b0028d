#include "services/ids/directory.h"

#include "platform/dialog_template.h"
#include "platform/message_box.h"
#include "platform/resource.h"

namespace brevon::ids {
namespace {

/// The picker is laid out again wherever it is placed, so only the order and the styles count.
Bytes NamePickerDialog() {
  return DialogTemplate{.caption = "Directory",
                        .box = {0, 0, 160, 120},
                        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                        .items = {Label("&Names:", {6, 6, 148, 8}),
                                  ListField(kPickerNames, {6, 16, 148, 80}, LBS_EXTENDEDSEL),
                                  DefaultButton("&Add", IDOK, {50, 100, 50, 14}),
                                  PushButton("Close", IDCANCEL, {104, 100, 50, 14})}}
      .Encode();
}

const ResourceProvider kProvider([](ResourceSet& set) {
  set.Add(RT_DIALOG, kNamePickerDialog, NamePickerDialog());
});

}  // namespace
}  // namespace brevon::ids
