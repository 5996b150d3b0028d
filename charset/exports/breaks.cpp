/*
 * Moves a caller's position to the next word, the previous word or the next place where a line may
 * break. Each export checks its pointers, lets `BreakFinder` search from the position and hands
 * the outcome to `MoveTo`, which alone writes the position back. The searches tell a character
 * that joins its neighbours in a word from one that stands alone.
 */
#include "charset/engine/properties.h"
#include "charset/search.h"

using namespace brevon::charset;

namespace {

constexpr std::u16string_view kNoBreakAfter = u"([{";
constexpr std::u16string_view kNoBreakBefore = u"),.]}";

/// Each search gives nothing when there is no such place.
class BreakFinder {
 public:
  explicit BreakFinder(const Session& session) : session_(session) {}

  std::optional<Text> NextWord(Text text) const {
    if (StandsAlone(text)) return UnlessAtEnd(text + 1);
    while (JoinsWord(text)) ++text;
    // A word may run straight into a character that stands alone, which is then the next word
    // itself. Otherwise blanks and marks are passed: from the "a" of "ab, cd" the search ends at
    // "c".
    if (!StandsAlone(text)) {
      while (*text != 0 && !IsAlphanumeric(text)) ++text;
    }
    return UnlessAtEnd(text);
  }

  std::optional<Text> PreviousWord(Text text, Text start) const {
    // Tells whether the search got out of the word it began in. From the "d" of "ab cd" the blank
    // sets it and the result is "a"; from the "b" it stays unset and there is no result.
    bool left_word = text != start && StandsAlone(text);
    if (left_word) {
      --text;
    } else {
      while (text != start && JoinsWord(text)) --text;
    }
    for (; text != start && !IsAlphanumeric(text); --text) left_word = true;
    if (JoinsWord(text)) {
      while (text != start && JoinsWord(text - 1)) --text;
    }
    return left_word && IsAlphanumeric(text) ? std::optional(text) : std::nullopt;
  }

  std::optional<Text> LineBreak(Text text) const {
    // In "(ab), c" the bracket is passed, then the word, then "),", so the break comes before the
    // blank.
    text = Skip(text, kNoBreakAfter);
    if (JoinsWord(text)) {
      while (JoinsWord(text)) ++text;
    } else if (*text != 0) {
      ++text;
    }
    return UnlessAtEnd(Skip(text, kNoBreakBefore));
  }

 private:
  bool IsAlphanumeric(Text text) const { return HasProperty(session_, text, kAlphanumeric); }
  bool StandsAlone(Text text) const { return HasProperty(session_, text, kForcedBreak); }
  bool JoinsWord(Text text) const { return IsAlphanumeric(text) && !StandsAlone(text); }

  // The view of a literal leaves out its terminator, so the end of the text is in neither set and
  // stops the loop.
  static Text Skip(Text text, std::u16string_view set) {
    while (set.find(*text) != set.npos) ++text;
    return text;
  }
  static std::optional<Text> UnlessAtEnd(Text text) {
    return *text != 0 ? std::optional(text) : std::nullopt;
  }

  const Session& session_;
};

kqtSTATUS MoveTo(std::optional<Text> place, const void** position) {
  // The caller's position stays as it was.
  if (!place) return KQSTR_ERR_NOT_FOUND;
  *position = place->address();
  return KQSTR_OK;
}

}  // namespace

kqtSTATUS KQSTRNEXTWORD(kqtSTRHStr session, const void** position) {
  if (!AllGiven(session, position) || !*position) return KQSTR_ERR_FAIL;
  return MoveTo(BreakFinder(*session).NextWord(session->At(*position)), position);
}

kqtSTATUS KQSTRPREVWORD(kqtSTRHStr session, const void** position, const void* start) {
  if (!AllGiven(session, position, start) || !*position) return KQSTR_ERR_FAIL;
  return MoveTo(BreakFinder(*session).PreviousWord(session->At(*position), session->At(start)),
                position);
}

kqtSTATUS KQSTRLINEBRK(kqtSTRHStr session, const void** position) {
  if (!AllGiven(session, position) || !*position) return KQSTR_ERR_FAIL;
  return MoveTo(BreakFinder(*session).LineBreak(session->At(*position)), position);
}
