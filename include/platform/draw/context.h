// Device contexts: their life, their settings and their coordinates. Each setter returns the value
// that it replaces.
#pragma once

#include "platform/draw/color.h"
#include "platform/geometry.h"

/// A memory context with a 1-bit bitmap of one pixel; `like` may be null.
BRV_EXPORT HDC CreateCompatibleDC(HDC like);
BRV_EXPORT BOOL DeleteDC(HDC dc);

/// Saves the settings, the selected objects and the clip region. Returns the level, from 1.
BRV_EXPORT int SaveDC(HDC dc);
/// Goes back to a saved level and drops those above it; -1 is the latest.
BRV_EXPORT BOOL RestoreDC(HDC dc, int level);

enum DeviceCapability : int {
  BITSPIXEL = 12,   ///< 24
  PLANES = 14,      ///< 1
  NUMCOLORS = 24,   ///< -1: more than a table holds
  RASTERCAPS = 38,  ///< Without `RC_PALETTE`
  LOGPIXELSX = 88,  ///< 96
  LOGPIXELSY = 90,  ///< 96
};
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_PALETTE = 0x0100;

BRV_EXPORT int GetDeviceCaps(HDC dc, int capability);

BRV_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
BRV_EXPORT COLORREF GetTextColor(HDC dc);
BRV_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
BRV_EXPORT COLORREF GetBkColor(HDC dc);

enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };

BRV_EXPORT int SetBkMode(HDC dc, int mode);
BRV_EXPORT int GetBkMode(HDC dc);

/// How lines and the insides of shapes combine with what is there.
enum MixMode : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN,
  R2_MASKNOTPEN,
  R2_NOTCOPYPEN,
  R2_MASKPENNOT,
  R2_NOT,
  R2_XORPEN,
  R2_NOTMASKPEN,
  R2_MASKPEN,
  R2_NOTXORPEN,
  R2_NOP,
  R2_MERGENOTPEN,
  R2_COPYPEN,
  R2_MERGEPENNOT,
  R2_MERGEPEN,
  R2_WHITE,
};

BRV_EXPORT int SetROP2(HDC dc, int mode);
BRV_EXPORT int GetROP2(HDC dc);

/// The pixel of the context at which brush patterns start.
BRV_EXPORT POINT SetBrushOrg(HDC dc, int x, int y);

/// In the modes from `MM_LOMETRIC` to `MM_TWIPS`, y grows upwards.
enum MappingMode : int {
  MM_TEXT = 1,
  MM_LOMETRIC,
  MM_HIMETRIC,
  MM_LOENGLISH,
  MM_HIENGLISH,
  MM_TWIPS,
  MM_ISOTROPIC,
  MM_ANISOTROPIC,
};

// pixel = (logical - window origin) * viewport extent / window extent + viewport origin. Only the
// last two modes take extents, and none takes an extent of 0.
BRV_EXPORT int SetMapMode(HDC dc, int mode);
BRV_EXPORT int GetMapMode(HDC dc);
BRV_EXPORT POINT SetWindowOrg(HDC dc, int x, int y);
BRV_EXPORT POINT GetWindowOrg(HDC dc);
BRV_EXPORT POINT SetViewportOrg(HDC dc, int x, int y);
BRV_EXPORT POINT GetViewportOrg(HDC dc);
BRV_EXPORT SIZE SetWindowExt(HDC dc, int width, int height);
BRV_EXPORT SIZE GetWindowExt(HDC dc);
BRV_EXPORT SIZE SetViewportExt(HDC dc, int width, int height);
BRV_EXPORT SIZE GetViewportExt(HDC dc);
BRV_EXPORT BOOL LPtoDP(HDC dc, POINT* points, int count);
BRV_EXPORT BOOL DPtoLP(HDC dc, POINT* points, int count);
