// DialogTab: a strip of tabs that turns an area of a dialog into pages. The controls of the pages
// are its siblings, and show through it.
#pragma once

#include "platform/resource.h"

namespace brevon {
inline constexpr char kDialogTabClass[] = "DialogTab";
/// As a tab id, where a call says so.
inline constexpr int16_t kLastTab = -1;
}  // namespace brevon

/// Showing a page leaves the texts of its labels and buttons as they are.
inline constexpr uint32_t TABS_KEEPTEXTS = 0x0002;

enum TABNOTIFICATION : uint16_t {
  TABN_CHANGING = 100,  ///< On every attempt to select a tab.
  TABN_CHANGED = 200,
};

// Each of these appends a tab, and the first tab becomes current. They return 0 with the error
// recorded. A label is a text or, where it is a `ResourceId`, may be a string id of `module`.

/// A tab whose page is a dialog template. Its controls are created now, unless the dialog has one
/// with the same id, which the pages then share.
BRV_EXPORT BOOL TAB_ADDDIALOGTAB(HWND control, ResourceId label, int16_t id, HINSTANCE module,
                                 ResourceId dialog_template);
/// A tab that shows the controls with these ids, a list that ends in 0, only while it is current.
/// The last argument is not used.
BRV_EXPORT BOOL TAB_ADDINCLUSIONTAB(HWND control, const char* label, int16_t id,
                                    const uint16_t* controls, uint16_t unused);
/// A tab that hides them while it is current.
BRV_EXPORT BOOL TAB_ADDEXCLUSIONTAB(HWND control, const char* label, int16_t id,
                                    const uint16_t* controls);

/// Gives tab `id` another label, id and template. On failure it stays as it was.
BRV_EXPORT BOOL TAB_TRANSMOGRIFYDIALOGTAB(HWND control, ResourceId label, int16_t id,
                                          int16_t new_id, HINSTANCE module,
                                          ResourceId dialog_template);

/// Selects tab `id` or `kLastTab`; an unknown id selects none. The other two forms also repaint the
/// whole dialog.
BRV_EXPORT void TAB_SETCURRENTTAB(HWND control, int16_t id);
BRV_EXPORT void TAB_SETCURRENTTABEX(HWND control, int16_t id);
BRV_EXPORT void TAB_SETCURRENTTABEXEX(HWND control, int16_t id);

/// Both give -1 when there is no such tab. Positions run from 0, and hidden tabs count.
BRV_EXPORT int16_t TAB_GETCURRENTTAB(HWND control);
BRV_EXPORT int16_t TAB_GETTABFROMPOSITION(HWND control, uint16_t position);

/// Tab `id` or `kLastTab`. A hidden tab keeps its place, and shows all the same while it is
/// current.
BRV_EXPORT void TAB_HIDETAB(HWND control, int16_t id);
BRV_EXPORT void TAB_SHOWTAB(HWND control, int16_t id);

/// The height of the strip.
BRV_EXPORT int16_t TAB_GETTABHEIGHT(HWND control);
