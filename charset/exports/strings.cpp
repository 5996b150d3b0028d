/*
 * Measures, joins, copies and ends strings in a session's character set, through the Text and
 * MutableText views that the session makes of plain addresses. Limits and counts are in units,
 * while sizes are in bytes: units times the session's width. A null argument gives KQSTR_ERR_FAIL,
 * and room in the target is the caller's to provide.
 */
#include "charset/strings.h"

#include "charset/engine/session.h"

using namespace brevon::charset;

namespace {

/// The size of the string with its terminator, or of `limit` units if that is less.
kqtSTATUS Measure(const Session* session, const void* text, size_t limit, uint16_t* size) {
  if (!AllGiven(session, text, size)) return KQSTR_ERR_FAIL;
  // With units of two bytes, "abc" measures min(3 + 1, limit) = 4 units, or 8 bytes. A limit of 2
  // gives 4 bytes, with no terminator counted.
  const size_t units = std::min(session->At(text).Length(limit) + 1, limit);
  *size = static_cast<uint16_t>(units * session->width());
  return KQSTR_OK;
}

// The limit bounds what is taken from the source, not the joined length. A terminator is added
// after it, so the target needs its old length, plus the limit, plus one.
kqtSTATUS Append(const Session* session, void* target, const void* source, size_t limit) {
  if (!AllGiven(session, target, source)) return KQSTR_ERR_FAIL;
  const MutableText text = session->MutableAt(target);
  const Text tail = session->At(source);
  (text + text.Length()).Put(tail, tail.Length(limit)).Put(0);
  return KQSTR_OK;
}

}  // namespace

kqtSTATUS KQSTRLEN(kqtSTRHStr session, const void* text, uint16_t* length) {
  if (!AllGiven(session, text, length)) return KQSTR_ERR_FAIL;
  *length = static_cast<uint16_t>(session->At(text).Length());
  return KQSTR_OK;
}

kqtSTATUS KQSTRLENBYTES(kqtSTRHStr session, const void* text, uint16_t* size) {
  return Measure(session, text, kUnlimited, size);
}

kqtSTATUS KQSTRNLENBYTES(kqtSTRHStr session, const void* text, uint16_t count, uint16_t* size) {
  return Measure(session, text, count, size);
}

kqtSTATUS KQSTRSIZEOFNULL(kqtSTRHStr session, uint16_t* size) {
  return Measure(session, u"", kUnlimited, size);
}

kqtSTATUS KQSTRCAT(kqtSTRHStr session, void* target, const void* source) {
  return Append(session, target, source, kUnlimited);
}

kqtSTATUS KQSTRNCAT(kqtSTRHStr session, void* target, const void* source, uint16_t count) {
  return Append(session, target, source, count);
}

kqtSTATUS KQSTRCPY(kqtSTRHStr session, void* target, const void* source) {
  if (!AllGiven(session, target, source)) return KQSTR_ERR_FAIL;
  const Text text = session->At(source);
  // The extra unit brings the terminator along. A string copied onto itself is left alone.
  if (target != source) session->MutableAt(target).Put(text, text.Length() + 1);
  return KQSTR_OK;
}

kqtSTATUS KQSTRNCPY(kqtSTRHStr session, void* target, const void* source, uint16_t count) {
  if (!AllGiven(session, target, source)) return KQSTR_ERR_FAIL;
  const Text text = session->At(source);
  const size_t length = text.Length(count);
  // Put returns the place after what it wrote, and the rest of the count is zeroed from there.
  // With a count of 5, "abc" is followed by 2 zero units, while "abcdef" fills all 5 and gets no
  // terminator.
  const MutableText rest = session->MutableAt(target).Put(text, length);
  std::memset(rest.address(), 0, (count - length) * rest.width());
  return KQSTR_OK;
}

kqtSTATUS KQSTRTERM(kqtSTRHStr session, void* target) {
  if (!AllGiven(session, target)) return KQSTR_ERR_FAIL;
  session->MutableAt(target).Put(0);
  return KQSTR_OK;
}
