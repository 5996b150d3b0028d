// The ids of the bitmaps, cursors and icons in QWRES, and their transparent colours.
#pragma once

#include "platform/draw/color.h"

namespace brevon::ids {

/// 17 by 17. It and the two buttons of 11 by 13 are transparent where they have `kClockKey`.
inline constexpr uint16_t kClockFaceBitmap = 1;
inline constexpr uint16_t kUpButtonBitmap = 4;
inline constexpr uint16_t kDownButtonBitmap = 5;
inline constexpr COLORREF kClockKey = RGB(0, 129, 129);

inline constexpr uint16_t kRangeBarPattern = 3;

/// Scroll buttons of 11 by 13; the next id is the pressed picture of each.
inline constexpr uint16_t kScrollDownBitmap = 2300;
inline constexpr uint16_t kScrollUpBitmap = 2302;
inline constexpr uint16_t kScrollDownToRangeBitmap = 2304;
inline constexpr uint16_t kScrollUpToRangeBitmap = 2306;
inline constexpr uint16_t kScrollDownAtLimitBitmap = 2308;
inline constexpr uint16_t kScrollUpAtLimitBitmap = 2310;
inline constexpr COLORREF kScrollButtonKey = RGB(0, 128, 128);

/// The transparent colour of the month arrows, the statuses, the stopwatch and the tabs.
inline constexpr COLORREF kPictureKey = RGB(0, 255, 255);

inline constexpr uint16_t kPreviousMonthBitmap = 7;
inline constexpr uint16_t kNextMonthBitmap = 8;

/// Ten of 14 by 14: invited, declined, accepted, delegated, pencilled in; a delegate who is
/// invited, has accepted, has declined; the originator; a room.
inline constexpr uint16_t kFirstStatusBitmap = 10;
inline constexpr uint16_t kRoomStatusBitmap = 2021;
inline constexpr COLORREF kRoomStatusKey = RGB(255, 0, 255);

/// Strips of three cells: normal, pressed and disabled.
inline constexpr uint16_t kFirstBarButtonBitmap = 20;
inline constexpr uint16_t kSecondBarButtonBitmap = 21;

/// Black arrows on white, of 1 bit per pixel.
inline constexpr uint16_t kSpinUpBitmap = 30;
inline constexpr uint16_t kSpinDownBitmap = 31;

inline constexpr uint16_t kStopwatchBitmap = 60;
inline constexpr uint16_t kStopwatchPressedBitmap = 61;

/// Check boxes above radio buttons; the column is twice the state, plus 1 when pressed.
inline constexpr uint16_t kDeepCheckGlyphs = 70;  ///< On light grey.
inline constexpr uint16_t kFlatCheckGlyphs = 71;  ///< On white.

/// The left end of a tab beside its right end.
inline constexpr uint16_t kCurrentTabBitmap = 2100;
inline constexpr uint16_t kOtherTabBitmap = 2101;

/// The frames of the wait cursor, in turn from `kFirstWaitCursor`.
inline constexpr uint16_t kFirstWaitCursor = 1;
inline constexpr size_t kWaitCursorFrames = 8;
inline constexpr uint16_t kNoDropCursor = 10;
inline constexpr uint16_t kDragSeveralCursor = 11;
inline constexpr uint16_t kLeftHandCursor = 21;
inline constexpr uint16_t kRightHandCursor = 22;
inline constexpr uint16_t kHorizontalLineCursor = 30;
inline constexpr uint16_t kVerticalLineCursor = 31;
inline constexpr uint16_t kMoveRangeCursor = 80;
inline constexpr uint16_t kMoveRangeUpCursor = 81;
inline constexpr uint16_t kMoveRangeDownCursor = 82;
inline constexpr uint16_t kMoveTimeCursor = 83;
inline constexpr uint16_t kMoveTimeUpCursor = 84;
inline constexpr uint16_t kMoveTimeDownCursor = 85;

inline constexpr uint16_t kAgentIcon = 3;

}  // namespace brevon::ids
