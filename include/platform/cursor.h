// The mouse cursor and the text caret.
#pragma once

#include "platform/draw/icon.h"
#include "platform/geometry.h"

/// Returns the cursor that it replaces.
BRV_EXPORT HCURSOR SetCursor(HCURSOR cursor);
BRV_EXPORT HCURSOR GetCursor();
/// Counts up or down and returns the count; the cursor shows unless that is negative.
BRV_EXPORT int ShowCursor(BOOL show);

// On the screen.
BRV_EXPORT void GetCursorPos(POINT* point);
BRV_EXPORT void SetCursorPos(int x, int y);
/// Keeps the positions that windows are told within `rect`; null ends that.
BRV_EXPORT void ClipCursor(const RECT* rect);

/// Replaces the one caret by a hidden one in this window. The caret is laid over the window's
/// pixels as they are shown, so drawing never disturbs it.
BRV_EXPORT void CreateCaret(HWND window, int width, int height);
BRV_EXPORT void DestroyCaret();
BRV_EXPORT void SetCaretPos(int x, int y);
BRV_EXPORT void GetCaretPos(POINT* point);
/// These nest, and do nothing unless `window` is null or has the caret.
BRV_EXPORT void ShowCaret(HWND window);
BRV_EXPORT void HideCaret(HWND window);
