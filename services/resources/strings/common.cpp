/*
 * Supplies the range messages for input fields, the texts for finding a program, and a status
 * dialog with a gauge in two forms, with and without Cancel.
 */
#include "services/ids/common.h"

#include "controls/gas_gauge.h"
#include "foundation/dialog_frame.h"
#include "platform/dialog_template.h"

namespace brevon::ids {
namespace {

constexpr StringResource kStrings[] = {
    {kWholeNumberRange, "Please enter a whole number from %lu to %lu."},
    {kNumberRange, "Please enter a number from %lu to %lu."},
    {kDateRange, "Please enter a date from %s to %s."},
    {kTimeRange, "Please enter a time from %s to %s."},
    {kFindProgramTitle, "Find the program"},
    {kProgramFilter, "All files|*.*|"},
};

// Both forms share one layout, so the gauge and the text keep their ids and places. SS_NOPREFIX
// shows an ampersand in the status text as it is.
Bytes StatusDialog(bool with_cancel) {
  DialogTemplate dialog{.caption = "Brevon",
                        .box = {40, 40, 200, 62},
                        .items = {Label("", {8, 6, 184, 16}, kStatusText, SS_NOPREFIX),
                                  Control(kGasGaugeClass, "", kStatusGauge, {8, 24, 184, 12})}};
  // Added before Help so that Tab reaches it first. Without it Help stays at 142, ending at 192
  // like the gauge.
  if (with_cancel) dialog.items.push_back(DefaultButton("Cancel", IDCANCEL, {88, 42, 50, 14}));
  dialog.items.push_back(PushButton("&Help", DialogFrame::kHelpButton, {142, 42, 50, 14}));
  return dialog.Encode();
}

const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  set.Add(RT_DIALOG, kSimpleStatusDialog, StatusDialog(false));
  set.Add(RT_DIALOG, kCancelStatusDialog, StatusDialog(true));
});

}  // namespace
}  // namespace brevon::ids
