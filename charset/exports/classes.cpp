/*
 * Answers whether the character at an address belongs to a class such as letters or digits. The
 * exports pass a property mask to `Test`, which looks the character up through the session; the
 * ASCII check instead compares the first unit alone. A yes is `KQSTR_TRUE` and a no is `KQSTR_OK`,
 * so a caller must compare with `KQSTR_TRUE` and not merely test for success.
 */
#include "charset/classes.h"

#include "charset/engine/properties.h"

using namespace brevon::charset;

namespace {

kqtSTATUS Test(const Session* session, const void* character, uint16_t properties) {
  // Must come first, as the next line dereferences the session.
  if (!AllGiven(session, character)) return KQSTR_ERR_FAIL;
  return HasProperty(*session, session->At(character), properties) ? KQSTR_TRUE : KQSTR_OK;
}

}  // namespace

kqtSTATUS KQSTRISASCII(kqtSTRHStr session, const void* character) {
  if (!AllGiven(session, character)) return KQSTR_ERR_FAIL;
  // Needs no property: a unit up to 0x7F counts, so control characters and the terminator do too,
  // while 0x80 does not.
  return IsAscii(*session->At(character)) ? KQSTR_TRUE : KQSTR_OK;
}

kqtSTATUS KQSTRISALPHA(kqtSTRHStr session, const void* character) {
  return Test(session, character, kLetter);
}

kqtSTATUS KQSTRISALNUM(kqtSTRHStr session, const void* character) {
  return Test(session, character, kAlphanumeric);
}

kqtSTATUS KQSTRISCNTRL(kqtSTRHStr session, const void* character) {
  return Test(session, character, kControl);
}

kqtSTATUS KQSTRISDIGIT(kqtSTRHStr session, const void* character) {
  return Test(session, character, kDigit);
}

kqtSTATUS KQSTRISLOWER(kqtSTRHStr session, const void* character) {
  return Test(session, character, kLowerCase);
}

kqtSTATUS KQSTRISPUNCT(kqtSTRHStr session, const void* character) {
  return Test(session, character, kPunctuation);
}

kqtSTATUS KQSTRISSPACE(kqtSTRHStr session, const void* character) {
  return Test(session, character, kSpace);
}

kqtSTATUS KQSTRISUPPER(kqtSTRHStr session, const void* character) {
  return Test(session, character, kUpperCase);
}

kqtSTATUS KQSTRISXDIGIT(kqtSTRHStr session, const void* character) {
  return Test(session, character, kHexDigit);
}

kqtSTATUS KQSTRISFORCEBRK(kqtSTRHStr session, const void* character) {
  return Test(session, character, kForcedBreak);
}

kqtSTATUS KQSTRISLEADBYTE(kqtSTRHStr session, const void* character) {
  return Test(session, character, 0);
}
