// FieldMapper: two lists side by side, with a line from each left item to the right item that it is
// mapped to. The user maps a pair by selecting its two items, and removes a mapping by selecting
// one of them again; the client fills the lists with the list box messages.
#pragma once

#include "platform/window.h"

namespace brevon {
inline constexpr char kFieldMapperClass[] = "FieldMapper";
}  // namespace brevon

/// A right item is mapped from one left item at most.
inline constexpr uint32_t FMS_ONESOURCE = 0x0002;
/// A mapped left item is mapped again only once its mapping has been removed.
inline constexpr uint32_t FMS_FIRSTMAPPING = 0x0004;
/// Both lists are owner-drawn with a fixed item height. Their WM_MEASUREITEM and WM_DRAWITEM go to
/// the parent as they are: the item's control id is that of its list.
inline constexpr uint32_t FMS_OWNERDRAW = 0x0008;

/// The left items 0 to 99 and the right items 0 to 255 can be mapped.
inline constexpr uint16_t kFieldMapperLeftItems = 100;
inline constexpr uint16_t kFieldMapperRightItems = 256;

/// The ids of the two lists.
inline constexpr uint16_t kFieldMapperLeftList = 1;
inline constexpr uint16_t kFieldMapperRightList = 2;

enum FIELDMAPPERMESSAGE : uint16_t {
  FMM_GETLEFTLIST = WM_USER + 1,   ///< Gives the left list box.
  FMM_GETRIGHTLIST = WM_USER + 2,  ///< Gives the right list box.
  /// wParam: nonzero to map, 0 to remove; lParam: MAKELONG(left, right). A new mapping replaces
  /// the left item's old one. Gives 1 when done, and also when the style's rule leaves the pair
  /// alone; -1 when the pair is mapped already, there is nothing to remove, or an index cannot be
  /// mapped.
  FMM_SETMAPPING = WM_USER + 3,
  /// wParam: a left item. Gives the number of right items mapped to it, 0 or 1; 0xFFFF for an item
  /// that cannot be mapped.
  FMM_GETCOUNT = WM_USER + 4,
  /// wParam: a left item; lParam: a buffer of a byte per right item. Gives the number of right
  /// items copied to it, or 0xFFFF, with nothing written, when there is none.
  FMM_GETMAPPING = WM_USER + 5,
  FMM_CLEAR = WM_USER + 8,  ///< Removes every mapping and both selections. Gives 0.
};

enum FIELDMAPPERNOTIFICATION : uint16_t {
  FMN_PAINTED = 100,  ///< At the end of every paint.
};

/// The window procedure of `kFieldMapperClass`, which `REGISTERGADGETS` registers.
BRV_EXPORT LRESULT GADFMWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);
