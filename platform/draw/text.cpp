// Measuring and drawing one run of text.
#include "platform/draw/text.h"

#include "platform/draw/canvas.h"
#include "platform/draw/typeface.h"

using namespace brevon;
using namespace brevon::draw;

namespace {

/// An underline or a strike-out is this fraction of the cell high, and at least a pixel.
constexpr int kCellsPerRule = 20;
/// A strike-out lies this fraction of the ascent above the baseline.
constexpr int kAscentsPerStrikeOut = 3;

/// Where each character starts, in pixels, and then where the text ends.
std::vector<int> Offsets(Typeface& face, std::string_view text, const int* advances,
                         const Mapping& mapping) {
  // There is one entry more than there are characters, so `back()` is the width and is 0 for an
  // empty text.
  std::vector<int> offsets{0};
  int64_t sum = 0;
  for (size_t index = 0; index < text.size(); ++index) {
    // Given advances are logical units and are converted, while the typeface's own are pixels
    // already. Converting the running sum keeps rounding from piling up: at 1.5 pixels a unit, ten
    // advances of 1 end at 15, not at 10 or 20.
    sum += advances ? advances[index] : face[text[index]].advance;
    // Just the copy is clamped; the 64-bit sum stays exact, so a later negative advance still
    // counts from the true position.
    const auto end = static_cast<int>(std::clamp<int64_t>(sum, -kMaxCoordinate, kMaxCoordinate));
    offsets.push_back(advances ? mapping.ToDevice(SIZE{end, 0}).cx : end);
  }
  return offsets;
}

/// The top left corner of a text of this width that is aligned on `anchor`.
POINT Aligned(POINT anchor, uint16_t alignment, int width, const Typeface& face) {
  // TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the masked value
  // must be compared whole. A test for one bit would take centred text for right-aligned.
  const int across = alignment & TA_CENTER;
  const int down = alignment & TA_BASELINE;
  // With an anchor at x 100 and a width of 40, centred text starts at 80 and right-aligned text at
  // 60.
  return anchor - POINT{across == TA_CENTER  ? width / 2
                        : across == TA_RIGHT ? width
                                             : 0,
                        down == TA_BASELINE ? face.ascent()
                        : down == TA_BOTTOM ? face.height()
                                            : 0};
}

void DrawRun(Canvas& canvas, POINT anchor, std::string_view text, const int* advances) {
  ContextState& state = canvas.state();
  const auto face = Typeface::Of(state);
  const std::vector<int> offsets = Offsets(*face, text, advances, state.mapping);
  const int width = offsets.back();
  const RECT cell =
      RECT::At(Aligned(anchor, state.text_alignment, width, *face), {width, face->height()});
  // The position is kept in logical units, because ExtTextOut maps it again when the next run
  // starts from it. Its y stays as it was.
  if (state.text_alignment & TA_UPDATECP) {
    state.position.x = state.mapping.ToLogical(POINT{cell.right, 0}).x;
  }
  // The background goes down before the ink, which it would otherwise cover.
  if (state.background_mode == OPAQUE) canvas.Fill(cell, canvas.Resolve(state.background_color));

  const Ink ink = canvas.Resolve(state.text_color);
  const int baseline = cell.top + face->ascent();
  // Characters whose pen is far outside the clip are skipped to save the fills. The margin of two
  // cell heights is there because ink can lie to either side of the pen.
  const RECT reach = canvas.ClipBounds().Inflated(2 * face->height(), 2 * face->height());
  for (size_t index = 0; index < text.size(); ++index) {
    const POINT pen{cell.left + offsets[index], baseline};
    if (!reach.Contains(pen)) continue;
    for (const RECT& run : (*face)[text[index]].runs) canvas.Fill(run.Moved(pen), ink);
  }

  // A cell 16 high gives 16 / 20 = 0, raised to one pixel; a cell 60 high gives 3.
  const SIZE rule{width, std::max(1, face->height() / kCellsPerRule)};
  const LOGFONT& font = state.font->description;
  if (font.lfUnderline) canvas.Fill(RECT::At({cell.left, baseline + 1}, rule), ink);
  // With an ascent of 13 the line lies 13 / 3 = 4 pixels above the baseline.
  if (font.lfStrikeOut)
    canvas.Fill(RECT::At({cell.left, baseline - face->ascent() / kAscentsPerStrikeOut}, rule), ink);
}

}  // namespace

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  const DeviceContext* context = FindContext(dc);
  if (!context) return false;
  const ContextState& state = context->state;
  const auto face = Typeface::Of(state);
  // The typeface measures in pixels, but the caller expects logical units, so each measure goes
  // back through the mapping.
  const auto across = [&](char character) {
    return state.mapping.ToLogical(SIZE{(*face)[character].advance, 0}).cx;
  };
  const auto down = [&](int pixels) { return state.mapping.ToLogical(SIZE{0, pixels}).cy; };
  const int weight = state.font->description.lfWeight;
  *metrics = {.tmHeight = down(face->height()),
              .tmAscent = down(face->ascent()),
              .tmDescent = down(face->descent()),
              .tmInternalLeading = down(face->height() - face->em()),
              .tmAveCharWidth = across('x'),
              .tmMaxCharWidth = std::max(across('W'), across('@')),
              .tmWeight = weight == FW_DONTCARE ? FW_NORMAL : weight,
              .tmFirstChar = ' ',
              .tmLastChar = UINT8_MAX};
  return true;
}

BOOL GetCharWidth(HDC dc, int first, int last, int* widths) {
  // A typeface has 256 glyphs, hence the upper bound. The caller's array needs last - first + 1
  // entries; when `first` is above `last`, nothing is written and the call succeeds.
  if (!FindContext(dc) || first < 0 || last > UINT8_MAX) return false;
  for (int code = first; code <= last; ++code) {
    const auto character = static_cast<char>(code);
    widths[code - first] = GetTextExtent(dc, &character, 1).cx;
  }
  return true;
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size) {
  const DeviceContext* context = FindContext(dc);
  if (!context) return false;
  const Mapping& mapping = context->state.mapping;
  const auto face = Typeface::Of(context->state);
  // Without advances the offsets are plain pixels, so the mapping is applied once, to the finished
  // size.
  const int width = Offsets(*face, Counted(text, count), nullptr, mapping).back();
  *size = mapping.ToLogical(SIZE{width, face->height()});
  return true;
}

SIZE GetTextExtent(HDC dc, const char* text, int count) {
  // This zero size is what the caller gets when the context is not found.
  SIZE size{};
  GetTextExtentPoint(dc, text, count, &size);
  return size;
}

uint16_t SetTextAlign(HDC dc, uint16_t alignment) {
  return Exchange(dc, &ContextState::text_alignment, alignment);
}

uint16_t GetTextAlign(HDC dc) { return Setting(dc, &ContextState::text_alignment); }

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
  return ExtTextOut(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, uint16_t options, const RECT* rect, const char* text,
                int count, const int* advances) {
  Canvas canvas(dc);
  if (!canvas) return false;
  const ContextState& state = canvas.state();
  // The rectangle is handled before the text and even without any, so a call with an empty string
  // can serve as a plain fill. The text then lands on top of the fill and inside the narrowed
  // clip.
  if (rect) {
    const RECT area = state.mapping.ToDevice(*rect);
    if (options & ETO_OPAQUE) canvas.Fill(area, canvas.Resolve(state.background_color));
    if (options & ETO_CLIPPED) canvas.Narrow(area);
  }
  if (const std::string_view run = Counted(text, count); !run.empty()) {
    // With TA_UPDATECP the arguments `x` and `y` are ignored.
    const POINT anchor = state.text_alignment & TA_UPDATECP ? state.position : POINT{x, y};
    DrawRun(canvas, state.mapping.ToDevice(anchor), run, advances);
  }
  return true;
}
