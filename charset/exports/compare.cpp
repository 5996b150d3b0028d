/*
 * Orders two strings, either by the numeric value of their units or by collation rules.
 * `CompareCodes` does the first; `Collate` does the second, with the session's collation for
 * Unicode and the C library's locale for byte strings. The order comes back through a pointer,
 * apart from the status.
 */
#include "charset/compare.h"

#include "charset/engine/session.h"

using namespace brevon::charset;

namespace {

// Brings a difference down to -1, 0 or 1 before it is narrowed: 0xFFFF - 0 is 65535, which cast
// straight to `int16_t` would become -1 and reverse the order.
int16_t SignOf(int difference) { return static_cast<int16_t>((difference > 0) - (difference < 0)); }

kqtSTATUS CompareCodes(const Session* session, const void* a, const void* b, size_t count,
                       int16_t* order) {
  if (!AllGiven(session, a, b, order)) return KQSTR_ERR_FAIL;
  Text left = session->At(a);
  Text right = session->At(b);
  // Testing the left end is enough, as a right string that ends first differs there from a
  // non-zero unit. "ab" and "abc" give 0 - 'c', hence -1; a count of 2 is used up before that, and
  // they are equal.
  for (; count > 0 && *left != 0 && *left == *right; --count) {
    ++left;
    ++right;
  }
  *order = SignOf(count > 0 ? *left - *right : 0);
  return KQSTR_OK;
}

kqtSTATUS Collate(const Session* session, const void* a, const void* b, uint16_t flags,
                  size_t count, int16_t* order) {
  if (!AllGiven(session, a, b, order)) return KQSTR_ERR_FAIL;
  if (session->is_unicode()) {
    return session->collation().Compare(static_cast<const uint8_t*>(a),
                                        static_cast<const uint8_t*>(b), flags, count, *order);
  }
  *order = SignOf(count > 0 ? std::strcoll(static_cast<const char*>(a), static_cast<const char*>(b))
                            : 0);
  return KQSTR_OK;
}

}  // namespace

kqtSTATUS KQSTRCMP(kqtSTRHStr session, const void* a, const void* b, int16_t* order) {
  return CompareCodes(session, a, b, kUnlimited, order);
}

kqtSTATUS KQSTRNCMP(kqtSTRHStr session, const void* a, const void* b, uint16_t count,
                    int16_t* order) {
  return CompareCodes(session, a, b, count, order);
}

kqtSTATUS KQSTREQUAL(kqtSTRHStr session, const void* a, const void* b, uint16_t flags,
                     int16_t* order) {
  return Collate(session, a, b, flags, kUnlimited, order);
}

kqtSTATUS KQSTRNEQUAL(kqtSTRHStr session, const void* a, const void* b, uint16_t flags,
                      uint16_t count, int16_t* order) {
  return Collate(session, a, b, flags, count, order);
}
