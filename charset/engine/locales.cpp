/*
 * Translates three-letter language codes into a country and a language by searching a constant
 * table from the front.
 */
#include "charset/engine/locales.h"

namespace brevon::charset {
namespace {

// Each array has room for its terminator, so the fields can be used as C strings.
struct Language {
  char code[4];
  char iso_language[3];
  char iso_country[3];
};

// Codes are unique, but several may lead to the same pair: "deu" and "ger" both give German in
// Germany. The search does not depend on the alphabetical order, so a new row works anywhere.
constexpr Language kLanguages[] = {
    {"ara", "ar", "SA"}, {"arb", "ar", "LB"}, {"are", "ar", "EG"}, {"arg", "ar", "DZ"},
    {"arh", "ar", "BH"}, {"ari", "ar", "IQ"}, {"arj", "ar", "JO"}, {"ark", "ar", "KW"},
    {"arl", "ar", "LY"}, {"arm", "ar", "MA"}, {"aro", "ar", "OM"}, {"arq", "ar", "QA"},
    {"ars", "ar", "SY"}, {"art", "ar", "TN"}, {"aru", "ar", "AE"}, {"ary", "ar", "YD"},
    {"bah", "in", "ID"}, {"bel", "be", "BY"}, {"brg", "bg", "BG"}, {"cat", "ca", "ES"},
    {"chh", "zh", "HK"}, {"chi", "zh", "SG"}, {"chs", "zh", "CN"}, {"cht", "zh", "TW"},
    {"csy", "cs", "CZ"}, {"dan", "da", "DK"}, {"dea", "de", "AT"}, {"dec", "de", "LI"},
    {"del", "de", "LU"}, {"des", "de", "CH"}, {"deu", "de", "DE"}, {"dut", "nl", "NL"},
    {"ell", "el", "GR"}, {"ena", "en", "AU"}, {"enc", "en", "CA"}, {"eng", "en", "GB"},
    {"enu", "en", "US"}, {"enz", "en", "NZ"}, {"esm", "es", "MX"}, {"esn", "es", "ES"},
    {"esp", "es", "ES"}, {"eti", "et", "EA"}, {"euq", "eu", "ES"}, {"far", "fa", "IR"},
    {"fcf", "fr", "CA"}, {"fin", "fi", "FI"}, {"fra", "fr", "FR"}, {"frb", "fr", "BE"},
    {"frc", "fr", "FR"}, {"frl", "fr", "LU"}, {"frn", "fr", "FR"}, {"frs", "fr", "CH"},
    {"ger", "de", "DE"}, {"heb", "iw", "IL"}, {"hun", "hu", "HU"}, {"ice", "is", "IS"},
    {"isl", "is", "IS"}, {"ita", "it", "IT"}, {"itn", "it", "IT"}, {"its", "it", "CH"},
    {"jpn", "ja", "JP"}, {"kor", "ko", "KR"}, {"lth", "lt", "LT"}, {"lvi", "lv", "LV"},
    {"mkd", "mk", "MD"}, {"nlb", "nl", "BE"}, {"nld", "nl", "NL"}, {"non", "no", "NO"},
    {"nor", "no", "NO"}, {"plk", "pl", "PL"}, {"por", "pt", "PT"}, {"ptb", "pt", "BR"},
    {"ptg", "pt", "PT"}, {"rms", "rm", "FR"}, {"rom", "ro", "RO"}, {"rov", "ro", "MD"},
    {"rum", "ru", "MD"}, {"rus", "ru", "SU"}, {"sbn", "sr", "DE"}, {"shc", "sr", "SI"},
    {"shl", "hr", "HR"}, {"sky", "sk", "SK"}, {"slv", "sl", "SI"}, {"spa", "es", "ES"},
    {"sqi", "sq", "AL"}, {"sve", "sv", "SE"}, {"swe", "sv", "SE"}, {"tha", "th", "TH"},
    {"trk", "tr", "TR"}, {"ukr", "uk", "UA"}, {"urd", "ur", "PK"}, {"usa", "en", "US"},
};

}  // namespace

// The match is exact, so "ENU" or "en" finds nothing and yields a default Locale.
Locale LocaleOfLanguage(std::string_view code) {
  for (const Language& language : kLanguages) {
    // The table names the language first, while Locale takes the country first: the row for "enu"
    // becomes {"US", "en"}. Swapping the two would still compile.
    if (language.code == code) return {language.iso_country, language.iso_language};
  }
  return {};
}

}  // namespace brevon::charset
