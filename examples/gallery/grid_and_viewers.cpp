/*
 * Fills five exhibits: a grid, a page layout, a stop watch, a bitmap and a scrolled text. Each
 * function creates one control over the whole client area of its panel and sets it up by messages.
 * The text alone needs the panel's help, through a handler that measures and draws for it.
 */
#include "controls/combo.h"
#include "controls/page_layout.h"
#include "controls/stop_watch.h"
#include "controls/viewers.h"
#include "controls/waffle.h"
#include "examples/gallery/exhibit.h"
#include "platform/controls.h"
#include "platform/draw.h"
#include "platform/window_state.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::gallery {
namespace {

void CreateGrid(Panel& panel) {
  const HWND grid = panel.Add(kWaffleClass, ClientRect(panel.window));
  SendMessage(grid, WM_SETFONT, GetStockObject(ANSI_VAR_FONT).value);
  uint16_t id = 0;
  for (const char* title : {"Task", "Who", "Due"}) {
    // The members are initialised in order, so `id == 2` already sees the raised number: the
    // columns get 1, 2 and 3, and "Who" has the list.
    WAFFLECOLUMN column{.id = ++id, .width = kFlexibleWidth, .hasList = id == 2};
    SendMessage(grid, WFM_ADDCOLUMN, 0, ToParam(&column));
    SendMessage(grid, WFM_SETTITLE, id, ToParam(title));
  }
  for (const char* name : {"Ann", "Bob", "Cleo"})
    SendMessage(grid, WFM_ADDCHOICE, 2, ToParam(name));
  SendMessage(grid, WFM_SETDROPDOWN, 2, QCK_DATETRACKER);
  SendMessage(grid, WFM_SETROWS, 12);
  // The strings follow one another and an empty one ends them: the literal's own terminator comes
  // right after the last written `\0`.
  SendMessage(grid, WFM_SETCOLUMN, 0, ToParam("Agenda\0Minutes\0Catering\0"));
  SendMessage(grid, WFM_SETCOLUMN, 1, ToParam("Ann\0Cleo\0Bob\0"));
}

void CreatePage(Panel& panel) {
  PAGELAYOUT layout{.columns = 2,
                    .rows = 3,
                    .margins = {20, 25, 20, 25},
                    .insets = {8, 8, 8, 8},
                    .pageWidth = 210,
                    .pageHeight = 297,
                    .panelWidth = 80,
                    .panelHeight = 75};
  SendMessage(panel.Add(kPageClass, ClientRect(panel.window)), PGM_SETLAYOUT, 0, ToParam(&layout));
}

void CreateStopWatch(Panel& panel) {
  STOPWATCHTIME time{1, 20, 40};
  SendMessage(panel.Add(kStopWatchClass, ClientRect(panel.window)), SWM_SETTIME, 0, ToParam(&time));
}

void CreateBitmap(Panel& panel) {
  // The panel's window holds the owner of the bitmap. A local owner would delete the bitmap on
  // return, while the control still has the handle.
  const auto bitmap = AttachState<UniqueBitmap>(
      panel.window, RESOURCELOADBITMAP(RESOURCEGETHANDLE(), ids::kStopwatchBitmap));
  SendMessage(panel.Add(kBitmapClass, ClientRect(panel.window), QBS_TRANSPARENT | WS_BORDER),
              QBM_SETBITMAP, bitmap->get().value);
}

void CreateText(Panel& panel) {
  panel.handler = [](uint16_t message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    constexpr std::string_view kText =
        "The parent measures\nand draws this text.\nThe control only\nscrolls it, and shows\nits "
        "bars when they\nare needed.";
    // `itemID` carries the device context to measure with. `DT_CALCRECT` draws nothing: it returns
    // the height of the lines and widens the empty `size` to the longest one.
    if (message == WM_MEASUREITEM) {
      auto& item = *FromParam<MEASUREITEMSTRUCT>(lparam);
      RECT size{};
      item.itemHeight = DrawText(HDC(item.itemID), kText.data(), kText.size(), &size, DT_CALCRECT);
      item.itemWidth = size.right;
    }
    // The pointer means something for `WM_DRAWITEM` only, so it is not followed before the message
    // is known.
    if (const auto* item = FromParam<DRAWITEMSTRUCT>(lparam); message == WM_DRAWITEM)
      DrawText(item->hDC, kText, item->rcItem, DT_LEFT);
    // White replaces the grey that the panel procedure would give to static and button controls.
    // Other messages go on to the panel, the two above included.
    return message == WM_CTLCOLOR ? std::optional(GetStockObject(WHITE_BRUSH).value) : std::nullopt;
  };
  // Added after the handler is set, so that messages sent during creation already find it.
  panel.Add(kSuperTextClass, ClientRect(panel.window), WS_BORDER);
}

const Exhibit kGrid({"Waffle", {270, 110}, CreateGrid});
// Half of the 210 by 297 page in the layout, so the picture keeps its proportions.
const Exhibit kPage({"Page", {105, 148}, CreatePage});
const Exhibit kStopWatch({"StopWatch", {76, 70}, CreateStopWatch});
const Exhibit kBitmap({"QwBitmap", {70, 50}, CreateBitmap});
const Exhibit kText({"SuperText", {160, 66}, CreateText});

}  // namespace
}  // namespace brevon::gallery
