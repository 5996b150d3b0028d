// QWDLL2: text turned by 90 degrees, and paragraphs with an indent.
#pragma once

#include "platform/geometry.h"

/// Counts one user of vertical text; without any, none is drawn. Returns the new count.
BRV_EXPORT uint16_t UIVERTDRAWTEXTINIT();
/// Ends one use; the last one forgets all fonts.
BRV_EXPORT void UICLEANUPVERTDRAWTEXT();
/// Forgets a font that is about to be deleted. Vertical text is drawn in at most 10 fonts at a
/// time.
BRV_EXPORT void UITRASHVERTFONT(HFONT font);

enum VerticalTextFlag : uint16_t {
  kVertCenterColumn = 0x0001,
  kVertRight = 0x0002,
  kVertCenterText = 0x0004,
  kVertBottom = 0x0008,
  kVertUnlimited = 0x0100,  ///< Places the text by its whole size, even when that does not fit.
};

enum VerticalDirection : int16_t { kVertBottomUp = 0, kVertTopDown = 1 };

/// Draws `count` characters (-1: all), or those before a NUL, in the context's font, until the
/// column is full. They are combined with the target by OR when the text colour is white, else by
/// AND. Returns 0, with `RV_GDIError` recorded, when the context is stale.
BRV_EXPORT BOOL UIVERTDRAWTEXT(HDC dc, const char* text, int count, const RECT* rect,
                               uint16_t flags, int16_t direction);

/// `DRAWTEXT` of the whole text, whatever `count`, whose first line starts at `first_left` and
/// reaches down at least to `first_bottom`. Returns the height of the lines. With `DT_CALCRECT` it
/// sets the rectangle's bottom; an empty text then has no height unless `empty_has_height`.
BRV_EXPORT int DRAWTEXTWITHINDENT(HDC dc, const char* text, int count, RECT* rect, uint16_t format,
                                  int first_bottom, int first_left, BOOL empty_has_height);
