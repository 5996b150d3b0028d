// The measures and the small drawings that frames and stock controls share.
#pragma once

#include <string_view>

#include "platform/draw/color.h"
#include "platform/geometry.h"

namespace brevon::window {

inline constexpr int kBorder = 1;
inline constexpr int kFrameWidth = 4;
inline constexpr int kCaptionHeight = 20;   ///< With the lines above and below it.
inline constexpr int kMenuBarHeight = 18;   ///< Without the line below it.
inline constexpr int kScrollBarWidth = 17;  ///< With the lines on both sides.

enum class Direction { kLeft, kUp, kRight, kDown };

void Fill(HDC dc, const RECT& rect, SystemColor color);
void Outline(HDC dc, const RECT& rect, SystemColor color = COLOR_WINDOWFRAME);

/// A raised or pressed face of a button, inside its outline.
void DrawFace(HDC dc, const RECT& rect, bool pressed, int depth = 1);

/// A triangle in the middle of `rect`.
void DrawArrow(HDC dc, const RECT& rect, Direction direction, COLORREF color);
/// An outlined button with such a triangle.
void DrawArrowButton(HDC dc, const RECT& rect, Direction direction, bool pressed, bool enabled);

void DrawCheckMark(HDC dc, const RECT& rect, COLORREF color);

/// One line of text without a background, vertically centred; `format` adds to that.
void DrawLabel(HDC dc, std::string_view text, const RECT& rect, SystemColor color,
               uint16_t format = 0);

/// Whether "&" marks `key` in `text`, in either case.
bool HasMnemonic(std::string_view text, char key);

/// The average character width and the height of a font; null is the system font.
SIZE BaseUnits(HFONT font);

/// Dialog units are these fractions of a font's base units, across and down.
inline constexpr int kDialogUnitsPerBaseWidth = 4;
inline constexpr int kDialogUnitsPerBaseHeight = 8;

}  // namespace brevon::window
