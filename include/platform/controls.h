// The styles, messages and notifications of the stock controls. A notification is a WM_COMMAND with
// the control's id in wParam and MAKELONG(control, code) in lParam. An index of -1 is passed as
// `kNoItem`.
#pragma once

#include "platform/window.h"

namespace brevon {
inline constexpr WPARAM kNoItem = 0xFFFF;
}  // namespace brevon

// What WM_GETDLGCODE answers.
inline constexpr uint16_t DLGC_WANTARROWS = 0x0001;
inline constexpr uint16_t DLGC_WANTTAB = 0x0002;
inline constexpr uint16_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr uint16_t DLGC_HASSETSEL = 0x0008;
inline constexpr uint16_t DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr uint16_t DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr uint16_t DLGC_RADIOBUTTON = 0x0040;
inline constexpr uint16_t DLGC_WANTCHARS = 0x0080;
inline constexpr uint16_t DLGC_STATIC = 0x0100;
inline constexpr uint16_t DLGC_BUTTON = 0x2000;

// ---- "Button". Bits 0 and 1 of its window word 0 are its check state. ----

inline constexpr uint32_t BS_PUSHBUTTON = 0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 1;
inline constexpr uint32_t BS_CHECKBOX = 2;
inline constexpr uint32_t BS_AUTOCHECKBOX = 3;
inline constexpr uint32_t BS_RADIOBUTTON = 4;
inline constexpr uint32_t BS_3STATE = 5;
inline constexpr uint32_t BS_AUTO3STATE = 6;
inline constexpr uint32_t BS_GROUPBOX = 7;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 9;
inline constexpr uint32_t BS_OWNERDRAW = 11;
inline constexpr uint32_t BS_TYPEMASK = 0x0F;
inline constexpr uint32_t BS_LEFTTEXT = 0x20;

inline constexpr uint16_t BM_GETCHECK = WM_USER + 0;
inline constexpr uint16_t BM_SETCHECK = WM_USER + 1;
inline constexpr uint16_t BM_GETSTATE = WM_USER + 2;
inline constexpr uint16_t BM_SETSTATE = WM_USER + 3;
inline constexpr uint16_t BM_SETSTYLE = WM_USER + 4;

inline constexpr uint16_t BN_CLICKED = 0;
inline constexpr uint16_t BN_DOUBLECLICKED = 5;

// ---- "Static" ----

inline constexpr uint32_t SS_LEFT = 0;
inline constexpr uint32_t SS_CENTER = 1;
inline constexpr uint32_t SS_RIGHT = 2;
inline constexpr uint32_t SS_ICON = 3;
inline constexpr uint32_t SS_BLACKRECT = 4;
inline constexpr uint32_t SS_GRAYRECT = 5;
inline constexpr uint32_t SS_WHITERECT = 6;
inline constexpr uint32_t SS_BLACKFRAME = 7;
inline constexpr uint32_t SS_GRAYFRAME = 8;
inline constexpr uint32_t SS_WHITEFRAME = 9;
inline constexpr uint32_t SS_SIMPLE = 11;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 12;
inline constexpr uint32_t SS_TYPEMASK = 0x0F;
inline constexpr uint32_t SS_NOPREFIX = 0x80;

/// wParam is the icon.
inline constexpr uint16_t STM_SETICON = WM_USER + 0;

// ---- "Edit": one line of text ----

inline constexpr uint32_t ES_LEFT = 0;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_UPPERCASE = 0x0008;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr uint32_t ES_OEMCONVERT = 0x0400;
inline constexpr uint32_t ES_READONLY = 0x0800;

// A selection is MAKELONG(start, end), in lParam or the result; an end past the text is its end.
inline constexpr uint16_t EM_GETSEL = WM_USER + 0;
inline constexpr uint16_t EM_SETSEL = WM_USER + 1;
inline constexpr uint16_t EM_GETMODIFY = WM_USER + 8;
inline constexpr uint16_t EM_SETMODIFY = WM_USER + 9;
inline constexpr uint16_t EM_REPLACESEL = WM_USER + 18;
inline constexpr uint16_t EM_LIMITTEXT = WM_USER + 21;
inline constexpr uint16_t EM_SETREADONLY = WM_USER + 31;

inline constexpr uint16_t EN_SETFOCUS = 0x0100;
inline constexpr uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr uint16_t EN_CHANGE = 0x0300;
inline constexpr uint16_t EN_UPDATE = 0x0400;
inline constexpr uint16_t EN_MAXTEXT = 0x0501;

namespace brevon {
/// The lParam of EM_SETSEL that selects everything.
inline constexpr LPARAM kSelectAll = MAKELONG(0, 0xFFFF);
}  // namespace brevon

// ---- "ListBox" ----

inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002;
inline constexpr uint32_t LBS_NOREDRAW = 0x0004;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;

// An index goes in wParam, except for LB_SETSEL (wParam: select; lParam: the index) and
// LB_SELITEMRANGE (lParam: MAKELONG(first, last)). LB_GETSELITEMS and LB_SETTABSTOPS take a count
// and an array of int; tab stops are in dialog units.
inline constexpr uint16_t LB_ADDSTRING = WM_USER + 1;
inline constexpr uint16_t LB_INSERTSTRING = WM_USER + 2;
inline constexpr uint16_t LB_DELETESTRING = WM_USER + 3;
inline constexpr uint16_t LB_RESETCONTENT = WM_USER + 5;
inline constexpr uint16_t LB_SETSEL = WM_USER + 6;
inline constexpr uint16_t LB_SETCURSEL = WM_USER + 7;
inline constexpr uint16_t LB_GETSEL = WM_USER + 8;
inline constexpr uint16_t LB_GETCURSEL = WM_USER + 9;
inline constexpr uint16_t LB_GETTEXT = WM_USER + 10;
inline constexpr uint16_t LB_GETTEXTLEN = WM_USER + 11;
inline constexpr uint16_t LB_GETCOUNT = WM_USER + 12;
inline constexpr uint16_t LB_SELECTSTRING = WM_USER + 13;
inline constexpr uint16_t LB_GETTOPINDEX = WM_USER + 15;
inline constexpr uint16_t LB_FINDSTRING = WM_USER + 16;
inline constexpr uint16_t LB_GETSELCOUNT = WM_USER + 17;
inline constexpr uint16_t LB_GETSELITEMS = WM_USER + 18;
inline constexpr uint16_t LB_SETTABSTOPS = WM_USER + 19;
inline constexpr uint16_t LB_GETHORIZONTALEXTENT = WM_USER + 20;
inline constexpr uint16_t LB_SETHORIZONTALEXTENT = WM_USER + 21;
inline constexpr uint16_t LB_SETTOPINDEX = WM_USER + 24;
inline constexpr uint16_t LB_GETITEMRECT = WM_USER + 25;
inline constexpr uint16_t LB_GETITEMDATA = WM_USER + 26;
inline constexpr uint16_t LB_SETITEMDATA = WM_USER + 27;
inline constexpr uint16_t LB_SELITEMRANGE = WM_USER + 28;
inline constexpr uint16_t LB_SETCARETINDEX = WM_USER + 31;
inline constexpr uint16_t LB_GETCARETINDEX = WM_USER + 32;
inline constexpr uint16_t LB_SETITEMHEIGHT = WM_USER + 33;
inline constexpr uint16_t LB_GETITEMHEIGHT = WM_USER + 34;
inline constexpr uint16_t LB_FINDSTRINGEXACT = WM_USER + 35;

inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;

inline constexpr uint16_t LBN_ERRSPACE = 0xFFFE;
inline constexpr uint16_t LBN_SELCHANGE = 1;
inline constexpr uint16_t LBN_DBLCLK = 2;
inline constexpr uint16_t LBN_SELCANCEL = 3;
inline constexpr uint16_t LBN_SETFOCUS = 4;
inline constexpr uint16_t LBN_KILLFOCUS = 5;

// ---- "ComboBox" ----
// Its list (class "ComboLBox") is created as its first child, and then moves to the desktop unless
// the style is CBS_SIMPLE. Notifications and owner-draw messages pass through the combo box's own
// procedure on their way to its parent, so that a superclass sees them.

inline constexpr uint32_t CBS_SIMPLE = 1;
inline constexpr uint32_t CBS_DROPDOWN = 2;
inline constexpr uint32_t CBS_DROPDOWNLIST = 3;
inline constexpr uint32_t CBS_TYPEMASK = 3;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t CBS_HASSTRINGS = 0x0200;

inline constexpr uint16_t CB_GETEDITSEL = WM_USER + 0;
inline constexpr uint16_t CB_LIMITTEXT = WM_USER + 1;
inline constexpr uint16_t CB_SETEDITSEL = WM_USER + 2;
inline constexpr uint16_t CB_ADDSTRING = WM_USER + 3;
inline constexpr uint16_t CB_DELETESTRING = WM_USER + 4;
inline constexpr uint16_t CB_GETCOUNT = WM_USER + 6;
inline constexpr uint16_t CB_GETCURSEL = WM_USER + 7;
inline constexpr uint16_t CB_GETLBTEXT = WM_USER + 8;
inline constexpr uint16_t CB_GETLBTEXTLEN = WM_USER + 9;
inline constexpr uint16_t CB_INSERTSTRING = WM_USER + 10;
inline constexpr uint16_t CB_RESETCONTENT = WM_USER + 11;
inline constexpr uint16_t CB_FINDSTRING = WM_USER + 12;
inline constexpr uint16_t CB_SELECTSTRING = WM_USER + 13;
inline constexpr uint16_t CB_SETCURSEL = WM_USER + 14;
inline constexpr uint16_t CB_SHOWDROPDOWN = WM_USER + 15;
inline constexpr uint16_t CB_GETITEMDATA = WM_USER + 16;
inline constexpr uint16_t CB_SETITEMDATA = WM_USER + 17;
inline constexpr uint16_t CB_GETDROPPEDSTATE = WM_USER + 23;
inline constexpr uint16_t CB_FINDSTRINGEXACT = WM_USER + 24;

inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

inline constexpr uint16_t CBN_SELCHANGE = 1;
inline constexpr uint16_t CBN_DBLCLK = 2;
inline constexpr uint16_t CBN_SETFOCUS = 3;
inline constexpr uint16_t CBN_KILLFOCUS = 4;
inline constexpr uint16_t CBN_EDITCHANGE = 5;
inline constexpr uint16_t CBN_EDITUPDATE = 6;
inline constexpr uint16_t CBN_DROPDOWN = 7;
inline constexpr uint16_t CBN_CLOSEUP = 8;

// ---- Owner-draw messages: the control's id in wParam, one of these records in lParam ----

inline constexpr uint16_t ODT_LISTBOX = 2;
inline constexpr uint16_t ODT_COMBOBOX = 3;
inline constexpr uint16_t ODT_BUTTON = 4;
inline constexpr uint16_t ODA_DRAWENTIRE = 1;
inline constexpr uint16_t ODA_SELECT = 2;
inline constexpr uint16_t ODA_FOCUS = 4;
inline constexpr uint16_t ODS_SELECTED = 0x01;
inline constexpr uint16_t ODS_DISABLED = 0x04;
inline constexpr uint16_t ODS_FOCUS = 0x10;

struct DRAWITEMSTRUCT {
  uint16_t CtlType;
  uint16_t CtlID;
  uint16_t itemID;
  uint16_t itemAction;
  uint16_t itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  intptr_t itemData;
};

struct MEASUREITEMSTRUCT {
  uint16_t CtlType;
  uint16_t CtlID;
  uint16_t itemID;
  uint16_t itemWidth;
  uint16_t itemHeight;
  intptr_t itemData;
};

struct DELETEITEMSTRUCT {
  uint16_t CtlType;
  uint16_t CtlID;
  uint16_t itemID;
  HWND hwndItem;
  intptr_t itemData;
};

struct COMPAREITEMSTRUCT {
  uint16_t CtlType;
  uint16_t CtlID;
  HWND hwndItem;
  uint16_t itemID1;
  intptr_t itemData1;
  uint16_t itemID2;
  intptr_t itemData2;
};

namespace brevon {

/// The text of an item of a list box that keeps texts; empty when there is no such item.
inline std::string ListItemText(HWND list, WPARAM index) {
  std::string text(std::max<LRESULT>(SendMessage(list, LB_GETTEXTLEN, index), 0), '\0');
  if (!text.empty()) SendMessage(list, LB_GETTEXT, index, ToParam(text.data()));
  return text;
}

}  // namespace brevon
