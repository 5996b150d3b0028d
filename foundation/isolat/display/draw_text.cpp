#include "foundation/error_display.h"
#include "platform/draw/font.h"

int DRAWTEXT(HDC dc, const char* text, int count, RECT* rect, uint16_t format) {
  if (text && *text) return DrawText(dc, text, count, rect, format);
  if (format & DT_CALCRECT) *rect = RECT::At(rect->Origin(), {0, 0});
  return 0;
}
