/*
 * Translates text between the site's code page and the 16-bit Unicode of the file, and collates
 * stored texts. Both jobs go through two sessions that all tasks share, so `OpenTextSessions` has
 * to succeed before anything here translates or compares. A failed call of the string library
 * becomes an empty optional, with the error already recorded by `Check`. `LoadText` and
 * `StoreText` only move units between bytes and strings, and need no session.
 */
#include "portdb/storage/text.h"

#include "charset/compare.h"
#include "charset/convert.h"
#include "foundation/error.h"
#include "foundation/locale.h"
#include "platform/module.h"
#include "platform/text.h"
#include "portdb/field.h"

namespace brevon::portdb {
namespace {

constexpr size_t kLanguageSize = 8;
constexpr size_t kCountrySize = 3;
constexpr size_t kMaxBytesPerCharacter = 2;

struct Sessions {
  UniqueStrSession unicode;
  UniqueStrSession code_page;
};

bool Check(kqtSTATUS status) { return status == KQSTR_OK || Fail(RV_Warning, ""); }

}  // namespace

bool OpenTextSessions() {
  Sessions& sessions = LibraryData<Sessions>();
  // The code page session is opened last, so its presence tells that both are open. When only the
  // first could be opened, the next call starts again with both.
  if (sessions.code_page) return true;
  char language[kLanguageSize];
  char country[kCountrySize];
  OSGETLANGUAGE(language, sizeof language);
  OSGETCOUNTRY(country, sizeof country);
  return Check(OpenStrSession(sessions.unicode, KQSTR_CS_UNICODE, country, language)) &&
         Check(OpenCodePageSession(sessions.code_page, OSGETCODEPAGE(), country, language));
}

kqtSTRHStr UnicodeSession() { return LibraryData<Sessions>().unicode.get(); }

kqtSTRHStr CodePageSession() { return LibraryData<Sessions>().code_page.get(); }

std::optional<std::u16string> ToStoredText(std::string_view text, size_t max_characters) {
  // The cut comes after the translation, so that it cannot split a character of two bytes.
  const size_t needed = std::min(text.size(), max_characters) * kMaxBytesPerCharacter;
  // A limit of 10 characters lets up to 20 bytes through, enough even if each character takes two.
  const std::string source(text.substr(0, needed));
  std::u16string stored(source.size() + 1, u'\0');
  if (!Check(KQSTRCPYXLATE(UnicodeSession(), CodePageSession(), stored.data(), source.c_str(),
                           KQSTR_XLATE_NO_FALLBACK))) {
    return std::nullopt;
  }
  // Units after the terminator are dropped first, then whatever exceeds the limit.
  stored.resize(std::min(stored.find(u'\0'), max_characters));
  return stored;
}

std::optional<std::string> FromStoredText(std::u16string_view text) {
  const std::u16string source(text);
  // Room for two bytes per unit and the terminator: 5 units get 11 bytes.
  std::string result(source.size() * kMaxBytesPerCharacter + 1, '\0');
  if (!Check(KQSTRCPYXLATE(CodePageSession(), UnicodeSession(), result.data(), source.c_str(),
                           KQSTR_XLATE_NO_FALLBACK))) {
    return std::nullopt;
  }
  result.resize(TextIn(result).size());
  return result;
}

std::u16string LoadText(ByteView bytes) {
  std::u16string text;
  ByteReader reader(bytes);
  while (const char16_t unit = reader.Read<char16_t>()) text += unit;
  return text;
}

void StoreText(ByteSpan bytes, std::u16string_view text) {
  std::fill(bytes.begin(), bytes.end(), 0);
  const size_t room = bytes.size() / sizeof(char16_t);
  // The last whole unit stays zero as the terminator: 8 bytes have room for 4 units and take at
  // most 3 of text. With less than two units of room nothing is copied.
  for (size_t index = 0; index < text.size() && index + 1 < room; ++index) {
    Store<char16_t>(bytes, index * sizeof(char16_t), text[index]);
  }
}

std::optional<int> CompareText(const void* a, const void* b, Case letter_case) {
  const uint16_t flags = letter_case == Case::kIgnored ? KQSTR_IGNORE_CASE : 0;
  int16_t order = 0;
  if (!Check(KQSTREQUAL(UnicodeSession(), a, b, flags, &order))) return std::nullopt;
  return order;
}

}  // namespace brevon::portdb

std::optional<std::string> brevon::AsStoredText(std::string_view text) {
  using namespace brevon::portdb;
  // The way there and back shows a caller its text as a file would return it.
  const std::optional<std::u16string> stored =
      OpenTextSessions() ? ToStoredText(text) : std::nullopt;
  return stored ? FromStoredText(*stored) : std::nullopt;
}
