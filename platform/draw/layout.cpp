// Text with tabs, and text laid out in a rectangle.
#include <span>
#include <string>
#include <vector>

#include "platform/draw/font.h"
#include "platform/draw/owners.h"
#include "platform/draw/region.h"
#include "platform/draw/shapes.h"
#include "platform/draw/text.h"

namespace brevon::draw {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr int kCharactersPerTab = 8;

TEXTMETRIC MetricsOf(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return metrics;
}

// Measures and draws through the same `Walk`, so both agree on where tabs lead. The stops are only
// viewed, so the caller's array must outlive the object.
class TabbedText {
 public:
  TabbedText(HDC dc, std::span<const int> stops, int origin)
      : dc_(dc), metrics_(MetricsOf(dc)), stops_(stops), origin_(origin) {}

  SIZE Measure(std::string_view text) const {
    return {Walk(text, 0, [](int, int, std::string_view) {}), metrics_.tmHeight};
  }

  SIZE Draw(POINT at, std::string_view text) const {
    const uint16_t options = GetBkMode(dc_) == OPAQUE ? ETO_OPAQUE : 0;
    const int end = Walk(text, at.x, [&](int left, int right, std::string_view piece) {
      // The cell reaches to the start of the next piece, so in opaque mode the gap that a tab
      // leaves gets the background too.
      const RECT cell{left, at.y, right, at.y + metrics_.tmHeight};
      ExtTextOut(dc_, left, at.y, options, &cell, piece.data(), static_cast<int>(piece.size()),
                 nullptr);
    });
    return {end - at.x, metrics_.tmHeight};
  }

 private:
  int NextStop(int x) const {
    // A single positive stop is a distance that repeats; several stops are single positions, after
    // which the default spacing applies.
    const bool repeats = stops_.size() == 1 && stops_[0] > 0;
    for (const int stop : stops_) {
      // Stops count from the origin. Only one strictly beyond `x` will do, so a tab always moves
      // forward.
      if (origin_ + stop > x) return origin_ + stop;
    }
    // At least 1, because the step is a divisor below.
    const int step = repeats ? stops_[0] : std::max(1, kCharactersPerTab * metrics_.tmAveCharWidth);
    // Goes to the next multiple of the step from the origin. With origin 0 and step 64, 70 leads
    // to 128 and 64 also to 128. Adding the step before the second remainder handles columns left
    // of the origin: -10 leads to 0.
    return x + step - ((x - origin_) % step + step) % step;
  }

  /// Visits each piece between tabs with the columns that it and its tab take. Returns the end.
  int Walk(std::string_view text, int x, auto visit) const {
    for (;;) {
      const size_t tab = text.find('\t');
      const std::string_view piece = text.substr(0, tab);
      const int end = x + GetTextExtent(dc_, piece).cx;
      const int next = tab == npos ? end : NextStop(end);
      visit(x, next, piece);
      // A tab at the end is followed by one more, empty piece, so its width counts in the result.
      if (tab == npos) return end;
      text.remove_prefix(tab + 1);
      x = next;
    }
  }

  HDC dc_;
  TEXTMETRIC metrics_;
  std::span<const int> stops_;
  int origin_;
};

std::span<const int> Stops(const int* tabs, int count) {
  return tabs && count > 0 ? std::span(tabs, count) : std::span<const int>();
}

/// A text broken into lines for `DrawText`.
class Paragraph {
 public:
  Paragraph(HDC dc, std::string_view text, int width, uint16_t format)
      : dc_(dc), format_(format), metrics_(MetricsOf(dc)) {
    // Must finish before any line is added: the lines are views into `text_`, which could move if
    // it grew later.
    TakeOutPrefixes(text);
    // Line breaks are not looked for here, and even an empty text makes one line. Otherwise an
    // empty text has no lines and a height of 0.
    if (format & DT_SINGLELINE) {
      lines_.push_back(text_);
      return;
    }
    for (std::string_view rest = text_; !rest.empty();) {
      const std::string_view line = rest.substr(0, rest.find_first_of("\r\n"));
      Wrap(line, width);
      rest.remove_prefix(line.size());
      // Takes `\r\n` as one break, a lone `\r` or `\n` as one, and nothing at the end of the text.
      // A break that ends the text adds no empty line.
      rest.remove_prefix(rest.starts_with("\r\n") ? 2 : !rest.empty());
    }
  }

  int Height() const { return static_cast<int>(lines_.size()) * metrics_.tmHeight; }
  int Width() const {
    int widest = 0;
    for (const std::string_view line : lines_) widest = std::max(widest, WidthOf(line));
    return widest;
  }

  void Draw(const RECT& rect) const {
    int y = rect.top;
    // Vertical alignment works for a single line only; other text starts at the top.
    if (format_ & DT_SINGLELINE) y += Share(rect.Height() - Height(), DT_VCENTER, DT_BOTTOM);
    for (const std::string_view line : lines_) {
      DrawLine({rect.left + Share(rect.Width() - WidthOf(line), DT_CENTER, DT_RIGHT), y}, line);
      y += metrics_.tmHeight;
    }
  }

 private:
  /// How much of the spare room goes before the text.
  int Share(int room, uint16_t centered, uint16_t at_end) const {
    // `room` is negative when the text is too large, so centred text then sticks out on both
    // sides.
    return format_ & centered ? room / 2 : format_ & at_end ? room : 0;
  }

  int WidthOf(std::string_view text) const {
    return (format_ & DT_EXPANDTABS ? TabbedText(dc_, {}, 0).Measure(text)
                                    : GetTextExtent(dc_, text))
        .cx;
  }

  void TakeOutPrefixes(std::string_view text) {
    for (size_t index = 0; index < text.size(); ++index) {
      // `Save &As` becomes `Save As` with position 5 underlined, and `&&` gives a plain `&`. The
      // last mark wins, and a lone `&` at the end is dropped.
      if (text[index] == '&' && !(format_ & DT_NOPREFIX)) {
        if (++index == text.size()) break;
        if (text[index] != '&') underlined_ = text_.size();
      }
      text_ += text[index] == '\t' && !(format_ & DT_EXPANDTABS) ? ' ' : text[index];
    }
  }

  /// Adds the line, broken before each word that passes `width`; a line keeps at least one word.
  void Wrap(std::string_view line, int width) {
    constexpr std::string_view kBlanks = " \t";
    const auto end_of_word = [&](size_t from) {
      // Skips blanks and then runs to the end of the word. When nothing more is found the search
      // gives `npos`, which the minimum turns into the length of the line.
      return std::min(line.find_first_of(kBlanks, line.find_first_not_of(kBlanks, from)),
                      line.size());
    };
    // The body runs at least once, so a blank line in the text still takes up a line.
    do {
      size_t end = format_ & DT_WORDBREAK ? end_of_word(0) : line.size();
      // Adds one word at a time while the line fits. The first word is taken unmeasured, so each
      // round makes progress even at width 0.
      while (end < line.size() && WidthOf(line.substr(0, end_of_word(end))) <= width) {
        end = end_of_word(end);
      }
      lines_.push_back(line.substr(0, end));
      // The blanks at a break belong to neither line: `one two three` with room for `one two`
      // gives `one two` and `three`.
      line.remove_prefix(std::min(line.find_first_not_of(kBlanks, end), line.size()));
    } while (!line.empty());
  }

  void DrawLine(POINT at, std::string_view line) const {
    // Tabs count from the start of the line, as they do in `WidthOf`, so the drawn width matches
    // the measured one wherever the line begins.
    TabbedText(dc_, {}, at.x).Draw(at, line);
    // Turns the position in the text into one in this line. If the mark lies before the line, the
    // unsigned difference wraps to a huge value, so the one comparison below rejects both sides.
    const size_t index = underlined_ - (line.data() - text_.data());
    if (underlined_ == npos || index >= line.size()) return;
    const int y = at.y + metrics_.tmAscent + 1;
    FillSolid(dc_,
              {at.x + WidthOf(line.substr(0, index)), y, at.x + WidthOf(line.substr(0, index + 1)),
               y + 1},
              GetTextColor(dc_));
  }

  HDC dc_;
  uint16_t format_;
  TEXTMETRIC metrics_;
  std::string text_;
  size_t underlined_ = npos;
  // Views into `text_`, so a copied or moved paragraph could not rely on them.
  std::vector<std::string_view> lines_;
};

}  // namespace
}  // namespace brevon::draw

using namespace brevon::draw;

SIZE TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tab_count,
                   const int* tabs, int tab_origin) {
  return TabbedText(dc, Stops(tabs, tab_count), tab_origin).Draw({x, y}, Counted(text, count));
}

SIZE GetTabbedTextExtent(HDC dc, const char* text, int count, int tab_count, const int* tabs) {
  // Starts at column 0 with the origin there, so it matches `TabbedTextOut` when that gets a tab
  // origin equal to its `x`.
  return TabbedText(dc, Stops(tabs, tab_count), 0).Measure(Counted(text, count));
}

int DrawText(HDC dc, const char* text, int count, RECT* rect, uint16_t format) {
  // `rect` is read before any flag is looked at, so it can't be null. Its width guides the
  // wrapping even for `DT_CALCRECT`.
  const Paragraph paragraph(dc, Counted(text, count), rect->Width(), format);
  // Only measures: the corner stays, the size becomes that of the text, and nothing is drawn.
  if (format & DT_CALCRECT) {
    *rect = RECT::At(rect->Origin(), {paragraph.Width(), paragraph.Height()});
    return paragraph.Height();
  }
  const brevon::SavedDC saved(dc);
  // `Paragraph` works out left and top positions itself, so another alignment would shift the
  // text.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  if (!(format & DT_NOCLIP)) {
    // Nothing could show in an empty rectangle, but the height is still reported.
    if (rect->Empty()) return paragraph.Height();
    IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  }
  paragraph.Draw(*rect);
  return paragraph.Height();
}
