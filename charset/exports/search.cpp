/*
 * Searches and splits strings unit by unit, mostly by moving the caller's position. The set
 * searches and `KQSTRTOK` rest on `Span`, which counts the units up to a change of membership.
 * When a unit, a part or a member of a set is not found, the position becomes null and the status
 * is still `KQSTR_OK`. `KQSTRTOK` differs: it writes into the string, keeps its place in shared
 * data between calls and reports the end as `KQSTR_ERR_NOT_FOUND`.
 */
#include "charset/search.h"

#include "charset/engine/session.h"
#include "platform/module.h"

using namespace brevon;
using namespace brevon::charset;

namespace {

/// Where `KQSTRTOK` goes on, for all callers at once.
struct TokenPosition {
  // Null when no string is in progress. Otherwise it points into a caller's string, which must
  // stay alive and writable until its last token is taken.
  void* next = nullptr;
};

enum class Members { kInside, kOutside };

// A `unit` of 0 is in no set, since the search ends at the terminator.
bool Contains(Text set, char16_t unit) {
  while (*set != 0 && *set != unit) ++set;
  return *set != 0;
}

/// The number of leading units that are all inside, or all outside, the set.
size_t Span(Text text, Text set, Members members) {
  // The terminator ends the count in both modes. In "abc,d" with the set ",", `kOutside` counts 3
  // and `kInside` counts 0.
  size_t count = 0;
  while (text[count] != 0 && Contains(set, text[count]) == (members == Members::kInside)) ++count;
  return count;
}

kqtSTATUS CountSpan(const Session* session, const void* text, const void* set, Members members,
                    uint16_t* count) {
  if (!AllGiven(session, text, set, count)) return KQSTR_ERR_FAIL;
  *count = static_cast<uint16_t>(Span(session->At(text), session->At(set), members));
  return KQSTR_OK;
}

enum class Occurrence { kFirst, kLast };

kqtSTATUS FindUnit(const Session* session, const void** position, const char16_t* character,
                   Occurrence occurrence) {
  if (!AllGiven(session, position, character) || !*position) return KQSTR_ERR_FAIL;
  const char16_t wanted = session->is_unicode() ? *character : LOBYTE(*character);
  // `*position` is cleared to serve as the result, so its old value has to be taken in the same
  // step.
  for (Text text = session->At(std::exchange(*position, nullptr));; ++text) {
    // Tested before the end, so a wanted 0 finds the terminator. In "a.b.c", `kFirst` stops at the
    // first "." while `kLast` goes on and replaces it with the second.
    if (*text == wanted) *position = text.address();
    if (*text == 0 || (*position && occurrence == Occurrence::kFirst)) return KQSTR_OK;
  }
}

// An empty `start` matches anywhere. A text that ends first does not match, as its 0 differs from
// the unit wanted.
bool StartsWith(Text text, Text start) {
  for (; *start != 0 && *start == *text; ++start) ++text;
  return *start == 0;
}

}  // namespace

kqtSTATUS KQSTRCHR(kqtSTRHStr session, const void** position, const char16_t* character) {
  return FindUnit(session, position, character, Occurrence::kFirst);
}

kqtSTATUS KQSTRRCHR(kqtSTRHStr session, const void** position, const char16_t* character) {
  return FindUnit(session, position, character, Occurrence::kLast);
}

kqtSTATUS KQSTRCSPN(kqtSTRHStr session, const void* text, const void* set, uint16_t* count) {
  return CountSpan(session, text, set, Members::kOutside, count);
}

kqtSTATUS KQSTRSPN(kqtSTRHStr session, const void* text, const void* set, uint16_t* count) {
  return CountSpan(session, text, set, Members::kInside, count);
}

kqtSTATUS KQSTRPBRK(kqtSTRHStr session, const void** position, const void* set) {
  if (!AllGiven(session, position, set) || !*position) return KQSTR_ERR_FAIL;
  const Text text = session->At(*position);
  // If no unit is in the set, this is the terminator, which the next line turns into null.
  const Text member = text + Span(text, session->At(set), Members::kOutside);
  *position = *member != 0 ? member.address() : nullptr;
  return KQSTR_OK;
}

kqtSTATUS KQSTRSTR(kqtSTRHStr session, const void** position, const void* part) {
  if (!AllGiven(session, position, part) || !*position) return KQSTR_ERR_FAIL;
  for (Text text = session->At(std::exchange(*position, nullptr));; ++text) {
    // Tested before the end, so an empty part is found at once, even in an empty text.
    if (StartsWith(text, session->At(part))) *position = text.address();
    if (*text == 0 || *position) return KQSTR_OK;
  }
}

kqtSTATUS KQSTRTOK(kqtSTRHStr session, void** position, const void* delimiters) {
  if (!AllGiven(session, position, delimiters)) return KQSTR_ERR_FAIL;
  // A reference, so what is assigned to it lasts until the next call.
  void*& next = LibraryData<TokenPosition>().next;
  // A given position starts a new string and drops the one in progress; a null one goes on with
  // it.
  if (*position) next = *position;
  if (!next) return KQSTR_ERR_NOT_FOUND;

  const Text set = session->At(delimiters);
  // With the delimiter ",", the text ",a,b" gives "a" and leaves `next` at "b", then gives "b" and
  // leaves `next` at the terminator; the third call finds nothing and clears it.
  const MutableText token =
      session->MutableAt(next) + Span(session->At(next), set, Members::kInside);
  if (*token == 0) {
    *position = next = nullptr;
    return KQSTR_ERR_NOT_FOUND;
  }
  MutableText end = token + Span(token, set, Members::kOutside);
  // Only a delimiter is overwritten and passed. At the terminator `next` must stay put, or the
  // next call would read beyond the string.
  if (*end != 0) {
    end.Put(0);
    ++end;
  }
  next = end.address();
  *position = token.address();
  return KQSTR_OK;
}

kqtSTATUS KQSTRNEXT(kqtSTRHStr session, const void** position) {
  if (!AllGiven(session, position) || !*position) return KQSTR_ERR_FAIL;
  // `Length(1)` is 0 at the terminator, so the position stays there instead of leaving the string.
  const Text text = session->At(*position);
  *position = (text + text.Length(1)).address();
  return KQSTR_OK;
}

kqtSTATUS KQSTRPREV(kqtSTRHStr session, const void** position) {
  // The start of the string is not known here, so the caller must pass a position beyond its first
  // unit.
  if (!AllGiven(session, position) || !*position) return KQSTR_ERR_FAIL;
  *position = (session->At(*position) - 1).address();
  return KQSTR_OK;
}
