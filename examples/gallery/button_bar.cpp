/*
 * Shows a button bar that holds a single bitmap button, in a window class which this exhibit
 * registers itself around the library's window procedure.
 */
#include "controls/button_bar.h"

#include "examples/gallery/exhibit.h"
#include "platform/draw/color.h"
#include "services/ids/pictures.h"

namespace brevon::gallery {
namespace {

void Create(Panel& panel) {
  const WNDCLASS bar_class{.style = CS_DBLCLKS,
                           .lpfnWndProc = GADBBARWNDPROC,
                           .cbWndExtra = 6,
                           .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                           .lpszClassName = "ButtonBar"};
  // Must come before `panel.Add`, which creates the window by this class name.
  RegisterClass(&bar_class);
  const HWND bar = panel.Add(bar_class.lpszClassName, {},
                             WS_BORDER | BBS_FIRSTBUTTON | BBS_SECONDBUTTON | BBS_FIT);
  SendMessage(bar, BB_ADDBUTTON, ids::kFirstBarButtonBitmap, PUMPCLASS_BUTTON);
}

// The constructor puts the exhibit on the gallery's list before `main` runs.
const Exhibit kExhibit({"Button bar", {190, 24}, Create});

}  // namespace
}  // namespace brevon::gallery
