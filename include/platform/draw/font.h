// Fonts and text. Text is code page 1252, drawn without smoothing; a `count` of -1 means up to the
// NUL. The faces are a sans, a serif and a fixed-pitch one, chosen by name, family and pitch.
#pragma once

#include <string_view>

#include "platform/geometry.h"

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t OUT_DEFAULT_PRECIS = 0;
inline constexpr uint8_t OUT_CHARACTER_PRECIS = 2;
inline constexpr uint8_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr uint8_t DEFAULT_QUALITY = 0;
inline constexpr uint8_t PROOF_QUALITY = 2;

inline constexpr uint8_t DEFAULT_PITCH = 0x00;
inline constexpr uint8_t FIXED_PITCH = 0x01;
inline constexpr uint8_t VARIABLE_PITCH = 0x02;
inline constexpr uint8_t FF_DONTCARE = 0x00;
inline constexpr uint8_t FF_ROMAN = 0x10;
inline constexpr uint8_t FF_SWISS = 0x20;
inline constexpr uint8_t FF_MODERN = 0x30;

inline constexpr int LF_FACESIZE = 32;

namespace brevon {
/// A font's size in points becomes pixels by the context's `LOGPIXELSY` over this.
inline constexpr int kPointsPerInch = 72;
}  // namespace brevon

struct LOGFONT {
  int lfHeight;  ///< Of the cell; negative: of the characters; 0: that of the system font.
  int lfWidth;   ///< Kept but not used, like the two angles, the precisions and the quality.
  int lfEscapement;
  int lfOrientation;
  int lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

/// A font as described, which the caller deletes; it is matched to a face when it is drawn.
BRV_EXPORT HFONT CreateFontIndirect(const LOGFONT* font);
/// The description that the font was made with.
BRV_VISIBLE BOOL GetObject(HFONT font, LOGFONT* description);

struct TEXTMETRIC {
  int tmHeight;
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  int tmOverhang;
  uint8_t tmFirstChar;
  uint8_t tmLastChar;
};

// Measures are in logical units.
BRV_EXPORT BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
BRV_EXPORT BOOL GetCharWidth(HDC dc, int first, int last, int* widths);
BRV_EXPORT BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size);
BRV_EXPORT SIZE GetTextExtent(HDC dc, const char* text, int count);

inline constexpr uint16_t TA_LEFT = 0;
inline constexpr uint16_t TA_TOP = 0;
inline constexpr uint16_t TA_UPDATECP = 1;
inline constexpr uint16_t TA_RIGHT = 2;
inline constexpr uint16_t TA_CENTER = 6;
inline constexpr uint16_t TA_BOTTOM = 8;
inline constexpr uint16_t TA_BASELINE = 24;

/// Returns the alignment that it replaces.
BRV_EXPORT uint16_t SetTextAlign(HDC dc, uint16_t alignment);
BRV_EXPORT uint16_t GetTextAlign(HDC dc);

/// Draws `count` characters at (x, y), placed by the alignment, in the text colour and, unless the
/// mode is `TRANSPARENT`, on the background colour.
BRV_EXPORT BOOL TextOut(HDC dc, int x, int y, const char* text, int count);

inline constexpr uint16_t ETO_OPAQUE = 2;   ///< Fills `rect` with the background colour first.
inline constexpr uint16_t ETO_CLIPPED = 4;  ///< Clips to `rect`.

/// `advances`, when given, replace the widths of the characters.
BRV_EXPORT BOOL ExtTextOut(HDC dc, int x, int y, uint16_t options, const RECT* rect,
                           const char* text, int count, const int* advances);

// Tab stops count from `tab_origin`. A single stop repeats; without any, and after the last of
// several, there is one every 8 average characters.
BRV_EXPORT SIZE TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tab_count,
                              const int* tabs, int tab_origin);
BRV_EXPORT SIZE GetTabbedTextExtent(HDC dc, const char* text, int count, int tab_count,
                                    const int* tabs);

inline constexpr uint16_t DT_TOP = 0x0000;
inline constexpr uint16_t DT_LEFT = 0x0000;
inline constexpr uint16_t DT_CENTER = 0x0001;
inline constexpr uint16_t DT_RIGHT = 0x0002;
inline constexpr uint16_t DT_VCENTER = 0x0004;  ///< With `DT_SINGLELINE` only, like `DT_BOTTOM`.
inline constexpr uint16_t DT_BOTTOM = 0x0008;
inline constexpr uint16_t DT_WORDBREAK = 0x0010;
inline constexpr uint16_t DT_SINGLELINE = 0x0020;
inline constexpr uint16_t DT_EXPANDTABS = 0x0040;
inline constexpr uint16_t DT_NOCLIP = 0x0100;
inline constexpr uint16_t DT_EXTERNALLEADING = 0x0200;
inline constexpr uint16_t DT_CALCRECT =
    0x0400;  ///< Sets the right and bottom edges; draws nothing.
inline constexpr uint16_t DT_NOPREFIX = 0x0800;  ///< Else "&x" underlines x, and "&&" is "&".

/// Lays the text out in the rectangle. Returns its height.
BRV_EXPORT int DrawText(HDC dc, const char* text, int count, RECT* rect, uint16_t format);

// The same calls for a string.
inline SIZE GetTextExtent(HDC dc, std::string_view text) {
  return GetTextExtent(dc, text.data(), static_cast<int>(text.size()));
}
inline BOOL TextOut(HDC dc, int x, int y, std::string_view text) {
  return TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
}
inline int DrawText(HDC dc, std::string_view text, RECT rect, uint16_t format) {
  return DrawText(dc, text.data(), static_cast<int>(text.size()), &rect, format);
}
