/*
 * Answers what language, country, code page and list separator are in force, from the "Intl"
 * section of the profiles, with a default for each. The code page is kept in the library's private
 * profile and the others in WIN.INI; the shared files are not consulted. Only the separator is
 * remembered between calls.
 */
#include "foundation/locale.h"

#include "foundation/isolat/library.h"
#include "foundation/profile.h"
#include "platform/module.h"
#include "platform/text.h"

using namespace brevon;

namespace {

constexpr char kSection[] = "Intl";
constexpr char kWinIni[] = "WIN.INI";
constexpr uint16_t kDefaultCountry = 1;
constexpr uint16_t kDefaultCodePage = 1252;

constexpr std::pair<uint16_t, std::string_view> kCountries[] = {
    {1, "US"},  {2, "CA"},  {31, "NL"}, {33, "FR"}, {34, "ES"},  {39, "IT"},  {44, "GB"},
    {45, "DK"}, {46, "SE"}, {47, "NO"}, {49, "DE"}, {351, "PT"}, {358, "FI"},
};

struct ListSeparator {
  char text[5] = "";
};

std::string_view CountryLetters(uint16_t country) {
  for (const auto& [number, letters] : kCountries) {
    if (number == country) return letters;
  }
  return "**";
}

}  // namespace

uint16_t OSGETSEPARATOR() {
  auto& text = LibraryData<ListSeparator>().text;
  // Empty text means that the setting has not been read yet.
  if (!*text)
    OSGETPROFILESTRING(kSection, "sList", ";", text, sizeof text, kWinIni, kProfilePrivate);
  // Going through `uint8_t` keeps characters above 127 positive: 0xA7 gives 167, not 0xFFA7.
  return static_cast<uint8_t>(*text);
}

BOOL OSGETLANGUAGE(char* buffer, int16_t size) {
  OSGETPROFILESTRING(kSection, "sLanguage", "en", buffer, size, kWinIni, kProfilePrivate);
  return true;
}

uint16_t OSGETCOUNTRYCODE() {
  return OSGETPROFILEINT(kSection, "iCountry", kDefaultCountry, kWinIni, kProfilePrivate);
}

BOOL OSGETCOUNTRY(char* buffer, int16_t size) {
  const std::span<char> code = TextBuffer(buffer, size);
  // `copy` adds no terminator, so the zeros written here end the text when the buffer has room
  // beyond the two letters.
  std::fill(code.begin(), code.end(), '\0');
  CountryLetters(OSGETCOUNTRYCODE()).copy(code.data(), code.size());
  return true;
}

uint16_t OSGETCODEPAGE() {
  constexpr char kKey[] = "CodePage";
  const char* file = isolat::TheLibrary().private_profile.c_str();
  // A page of 0 counts as not set. The default is then written to the profile, and it is returned
  // even if that write fails.
  if (const uint16_t page = OSGETPROFILEINT(kSection, kKey, 0, file, kProfilePrivate)) return page;
  OSWRITEPROFILEINT(kSection, kKey, kDefaultCodePage, file, kProfilePrivate);
  return kDefaultCodePage;
}
