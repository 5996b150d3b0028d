/*
 * Copies strings between character sets, changes their case, strips accents and composes
 * characters from typed keys. The two translating copies share `CopyTranslated`, which turns flags
 * into options for `Translate`. Case and accents go through `MapInPlace`, which rewrites a string
 * where it stands, so `KQSTRCONV` works on a copy of its source. `KQSTRCOMPOSEKEY` chooses between
 * a table and a hexadecimal code by the number of keys.
 */
#include "charset/convert.h"

#include "charset/engine/reader.h"
#include "charset/engine/translation.h"
#include "charset/numbers.h"
#include "charset/strings.h"

using namespace brevon;
using namespace brevon::charset;

namespace {

/// Callers do not say how much room they have; this is the most that a result may take.
constexpr size_t kMaxResultSize = 0xFFFF;

/// `implied` is the flag that the export adds to the caller's.
kqtSTATUS CopyTranslated(Session* to, const Session* from, void* target, const void* source,
                         size_t count, uint16_t flags, uint16_t implied) {
  // Refused only when all three bits are set. As the export supplies one of them, flags of `1 |
  // KQSTR_XLATE_TERMINATE` fail in `KQSTRNCPYXLATE` but pass this test in `KQSTRCPYXLATE`, where
  // the fallback bit is still missing.
  constexpr uint16_t kRefused = 1 | KQSTR_XLATE_TERMINATE | KQSTR_XLATE_NO_FALLBACK;
  const uint16_t control = flags | implied;
  if (!AllGiven(to, from, target, source) || (control & kRefused) == kRefused)
    return KQSTR_ERR_FAIL;
  // Only `terminate` is read from `control`. The implied `KQSTR_XLATE_NO_FALLBACK` thus counts for
  // the refusal alone, and fallback stays on unless the caller's own flags turn it off.
  return Translate(*to, *from, {static_cast<uint8_t*>(target), kMaxResultSize}, source,
                   {.count = count,
                    .terminate = (control & KQSTR_XLATE_TERMINATE) != 0,
                    .replace = (flags & KQSTR_XLATE_DROP) == 0,
                    .use_fallback = (flags & KQSTR_XLATE_NO_FALLBACK) == 0});
}

// Expects a plain unit, 0x20-0x7F, which fits a `char` unchanged. Stripping accents leaves such a
// unit as it is.
char16_t MapPlain(TableClass mapping, char16_t unit) {
  if (mapping == TableClass::kToUpper) return ToUpper(static_cast<char>(unit));
  if (mapping == TableClass::kToLower) return ToLower(static_cast<char>(unit));
  return unit;
}

/// Maps each character in place. Only one of a single unit can be replaced by another; the others
/// are passed over whole, so that a trail byte is never taken for a letter.
kqtSTATUS MapInPlace(const Session* session, void* address, TableClass mapping) {
  if (!AllGiven(session, address)) return KQSTR_ERR_FAIL;
  for (MutableText text = session->MutableAt(address); *text != 0;) {
    if (IsPlain(*text)) {
      text.Put(MapPlain(mapping, *text));
      ++text;
      continue;
    }
    // The other forms of Unicode are bytes to everything but translation.
    const bool is_opaque = IsUnicodeForm(session->charset()) && !session->is_unicode();
    const Character character = is_opaque ? Character{.bytes = {text.address(), 1}, .key = *text}
                                          : ReadCharacter(*session, text.address());
    const size_t units = character.bytes.size() / text.width();
    const uint32_t value = session->Find(mapping, character, sizeof(char16_t)).value();
    // The units of a byte string are bytes, so only the low byte of the target can be stored
    // there.
    const char16_t mapped = session->is_unicode() ? LOWORD(value) : LOBYTE(LOWORD(value));
    // A zero would end the string here, so it is taken as "no mapping". With longer characters
    // left alone as well, the string keeps its length.
    if (units == 1 && mapped != 0) text.Put(mapped);
    text = text + units;
  }
  return KQSTR_OK;
}

kqtSTATUS ComposePair(const Session& session, char16_t first, char16_t second, MutableText result) {
  // Lets the caller tell a session without the table from a pair that the table lacks, which gives
  // `KQSTR_ERR_FAIL`.
  if (!session.table(TableClass::kCompose)) return KQSTR_ERR_TABLE;
  const char16_t keys[] = {first, second};
  // `pair` only points at `keys`. The first key is the high word of the lookup key: 0x0061 and
  // 0x0301 give 0x00610301.
  const Character pair{.bytes = {reinterpret_cast<const uint8_t*>(keys), sizeof keys},
                       .key = MAKELONG(second, first)};
  // The size limit keeps one unit of `KQSTR_COMPOSED_SIZE` free for the terminator.
  const Target composed =
      session.Find(TableClass::kCompose, pair, (KQSTR_COMPOSED_SIZE - 1) * sizeof(char16_t));
  if (!composed) return KQSTR_ERR_FAIL;
  // A target reads as zeros beyond its end, which completes an odd last byte.
  result.Put(session.At(composed.bytes().data()), (composed.bytes().size() + 1) / 2).Put(0);
  return KQSTR_OK;
}

kqtSTATUS ComposeHexadecimal(Session& session, const void* keys, MutableText result) {
  uint32_t code = 0;
  constexpr int16_t kHexadecimal = 16;
  // Reading stops at the first key that is no hexadecimal digit: "00E9" gives 0xE9 and "12G4"
  // gives 0x12.
  KQSTRSTRTOUL(&session, keys, nullptr, kHexadecimal, &code);
  // Zero means no digits or a code such as "0000", which could not be stored, since 0 ends a
  // string.
  if (code == 0) return KQSTR_ERR_FAIL;
  // Four digits cannot exceed 0xFFFF, so the low word is the whole code.
  result.Put(LOWORD(code));
  (result + 1).Put(0);
  return KQSTR_OK;
}

}  // namespace

kqtSTATUS KQSTRCPYXLATE(kqtSTRHStr to, kqtSTRHStr from, void* target, const void* source,
                        uint16_t flags) {
  return CopyTranslated(to, from, target, source, kUnlimited, flags, KQSTR_XLATE_TERMINATE);
}

kqtSTATUS KQSTRNCPYXLATE(kqtSTRHStr to, kqtSTRHStr from, void* target, const void* source,
                         uint16_t count, uint16_t flags) {
  return CopyTranslated(to, from, target, source, count == KQSTR_NO_LIMIT ? kUnlimited : count,
                        flags, KQSTR_XLATE_NO_FALLBACK);
}

kqtSTATUS KQSTRCONV(kqtSTRHStr session, void* target, const void* source, uint16_t flags) {
  constexpr uint16_t kAnyConversion = KQSTR_CONV_UPPER | KQSTR_CONV_LOWER | KQSTR_CONV_HALF_PITCH |
                                      KQSTR_CONV_FULL_PITCH | KQSTR_CONV_STRIP_ACCENTS;
  if (!AllGiven(session, target, source)) return KQSTR_ERR_FAIL;
  // The steps below change `target` in place, so the copy must come first. Without any of these
  // flags `target` is not written, yet the status is `KQSTR_OK`.
  if (flags & kAnyConversion) KQSTRCPY(session, target, source);
  // Upper case wins when both flags are set.
  if (flags & KQSTR_CONV_UPPER) {
    KQSTRIUPR(session, target);
  } else if (flags & KQSTR_CONV_LOWER) {
    KQSTRILWR(session, target);
  }
  if (flags & KQSTR_CONV_STRIP_ACCENTS) MapInPlace(session, target, TableClass::kStripAccents);
  return KQSTR_OK;
}

kqtSTATUS KQSTRIUPR(kqtSTRHStr session, void* text) {
  return MapInPlace(session, text, TableClass::kToUpper);
}

kqtSTATUS KQSTRILWR(kqtSTRHStr session, void* text) {
  return MapInPlace(session, text, TableClass::kToLower);
}

kqtSTATUS KQSTRHALF(kqtSTRHStr session, void* target, const void* source) {
  return KQSTRCONV(session, target, source, KQSTR_CONV_HALF_PITCH);
}

kqtSTATUS KQSTRFULL(kqtSTRHStr session, void* target, const void* source) {
  return KQSTRCONV(session, target, source, KQSTR_CONV_FULL_PITCH);
}

kqtSTATUS KQSTRCOMPOSEKEY(kqtSTRHStr session, const void* keys, void* result) {
  constexpr char16_t kNoSecondKey = 0xFFFF;
  constexpr size_t kHexadecimalKeys = 4;
  if (!AllGiven(session, keys, result) || !session->is_unicode()) return KQSTR_ERR_FAIL;
  const Text typed = session->At(keys);
  const MutableText composed = session->MutableAt(result);
  // Any failure below leaves this empty string as the result. The keys are measured only
  // afterwards, so `result` must not overlap them.
  composed.Put(0);
  switch (typed.Length()) {
    case 1:
      // A lone key is looked up with 0xFFFF as its partner, so "a" has the key 0x0061FFFF.
      return ComposePair(*session, typed[0], kNoSecondKey, composed);
    case 2:
      return ComposePair(*session, typed[0], typed[1], composed);
    case kHexadecimalKeys:
      return ComposeHexadecimal(*session, keys, composed);
    default:
      return KQSTR_ERR_FAIL;
  }
}
