// QwCombo: a box with a button that drops a control of the client's choice, and QwListBox: a list
// whose window text is its selection.
#pragma once

#include "platform/window.h"

namespace brevon {
inline constexpr char kComboClass[] = "QwCombo";
inline constexpr char kTextListClass[] = "QwListBox";
}  // namespace brevon

inline constexpr uint32_t QCS_CLOSEONCHOICE = 0x0001;
inline constexpr uint32_t QCS_NOEDIT = 0x0002;  ///< The box shows the control's own window text.
inline constexpr uint32_t QCS_NOSAVEBITS = 0x0004;  ///< Has no effect: a drop-down damages nothing.

enum QWCOMBOKIND : uint8_t {
  QCK_TIMETRACKER = 1,
  QCK_QWLISTBOX,
  QCK_TIMESETTER,
  QCK_DATETRACKER,
  QCK_LISTBOX,
  QCK_NONE,
  QCK_VLISTBOX
};

enum QWCOMBOCLOSE : uint16_t {
  QCC_NORMAL,    ///< The parent is told, and the focus goes back to the box.
  QCC_SILENT,    ///< The focus has gone elsewhere.
  QCC_ANCESTOR,  ///< The same, because of something that happened to an ancestor.
};

enum QWCOMBOMESSAGE : uint16_t {
  /// wParam: a `QWCOMBOKIND`, with the id of the drop-down's notifications in the high byte;
  /// lParam: the drop-down's style. Gives 1, or -1.
  QCM_SETDROPDOWN = WM_USER + 1,
  /// wParam: by how many scroll-bar widths the drop-down is narrower; lParam: 1 to align it left.
  QCM_SETINSET = WM_USER + 2,
  QCM_GETDROPDOWN = WM_USER + 3,  ///< Gives 0xFFFF, the broadcast handle, when there is none.
  QCM_GETEDIT = WM_USER + 4,
  /// wParam 1 drops it and returns once it has closed again; wParam 0 closes it, with a
  /// `QWCOMBOCLOSE` in lParam.
  QCM_SHOWDROPDOWN = WM_USER + 5,
  QCM_ISDROPPED = WM_USER + 6,
  QCM_SETBOXHEIGHT = WM_USER + 7,  ///< wParam: the height; 0 takes it from the font.
  QCM_GETTEXTSIZE = WM_USER + 8,   ///< The size of the buffer that `QCM_GETTEXT` needs.
  /// wParam: the size; lParam: the buffer. Gives the length, but 1 for no text. For `QCK_QWLISTBOX`
  /// the text is a list: items that end in a NUL, and one more NUL.
  QCM_GETTEXT = WM_USER + 10,
  QCM_UPDATETEXT = WM_USER + 17,     ///< Copies the drop-down's text into the box, and selects it.
  QCM_SETDROPHEIGHT = WM_USER + 18,  ///< wParam: the height, up to half the screen's.
  QCM_LAYOUT = WM_USER + 19,
  QCM_SETTEXT = WM_USER + 41,  ///< lParam: a text, or a list, of which it gives the bytes taken.
};

/// The edit's notifications are passed on as the control's own, the drop-down's under its own id.
enum QWCOMBONOTIFICATION : uint16_t {
  QCN_ERROR = 100,
  QCN_DROPCHANGE = 200,  ///< It has opened, or closed normally.
  QCN_CLICKED = 300,
};

/// A QwListBox takes the messages of a list box with multiple selection. Its text is the selected
/// items, joined by the list separator; parts that name no item stay in it.
inline constexpr uint32_t QLS_OWNERDRAW = 0x0010;

// The window procedures of `kComboClass` and `kTextListClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADCOMBOWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
BRV_EXPORT LRESULT GADLBWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

// The procedures that these controls put on their children and, while dropped, on their ancestors.
BRV_EXPORT LRESULT GADCOMBOEDITSUBPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
BRV_EXPORT LRESULT GADCOMBODROPDOWNSUBCLASSPROC(HWND window, uint16_t message, WPARAM wparam,
                                                LPARAM lparam);
BRV_EXPORT LRESULT GADCOMBOPARENTSUBCLASSPROC(HWND window, uint16_t message, WPARAM wparam,
                                              LPARAM lparam);
BRV_EXPORT LRESULT GADLBLISTBOXSUBPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
