// A paragraph whose first line has a left edge of its own.
#include "common/parse.h"
#include "common/text_layout.h"
#include "foundation/error.h"
#include "foundation/error_display.h"
#include "platform/draw/font.h"

#include <cstring>

namespace {

constexpr const char* kDelimiters = " \t\r\n";

struct FirstLine {
  const char* end;
  const char* rest;
};

bool IsAtLineBreak(const char* text) { return ISCRLF(*SKIPWHITESPACE(text)); }

const char* SkipDelimiters(const char* text) { return text + std::strspn(text, kDelimiters); }

/// Takes the words that fit, up to a line break. Several line breaks in a row count as one.
FirstLine BreakFirstLine(HDC dc, const char* text, int width) {
  const char* line_end = text;
  for (const char* word = text; *word; word = SkipDelimiters(line_end)) {
    const char* word_end = word + std::strcspn(word, kDelimiters);
    if (GetTextExtent(dc, {text, word_end}).cx > width) return {line_end, SkipDelimiters(line_end)};
    line_end = word_end;
    if (IsAtLineBreak(line_end)) {
      const char* rest = line_end + 1;
      while (IsAtLineBreak(rest)) ++rest;
      return {line_end, rest};
    }
  }
  const char* end = text + std::strlen(text);
  return {end, end};
}

}  // namespace

int DRAWTEXTWITHINDENT(HDC dc, const char* text, int, RECT* rect, uint16_t format, int first_bottom,
                       int first_left, BOOL empty_has_height) {
  if (!*text && format & DT_CALCRECT) {
    if (!empty_has_height) return 0;
    rect->bottom = rect->top + GetTextExtent(dc, " ").cy;
    return rect->Height();
  }
  TEXTMETRIC metrics{};
  if (!GetTextMetrics(dc, &metrics)) return brevon::Fail(RV_GDIError);
  int height = metrics.tmHeight + metrics.tmExternalLeading;
  RECT first{first_left, rect->top, rect->right, std::max(rect->top + height, first_bottom)};
  RECT rest{rect->left, first.bottom, rect->right, rect->bottom};

  const FirstLine line = BreakFirstLine(dc, text, first.Width());
  DRAWTEXT(dc, text, static_cast<int>(line.end - text), &first,
           (format & ~DT_WORDBREAK) | DT_BOTTOM | DT_SINGLELINE);
  if (*line.rest) height += DRAWTEXT(dc, line.rest, -1, &rest, format);
  if (format & DT_CALCRECT) rect->bottom = std::max(first.bottom, rest.bottom);
  return height;
}
