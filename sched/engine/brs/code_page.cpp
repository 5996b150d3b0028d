/*
 * Converts strings from the code page that a message declares into the local one, going through
 * Unicode. `Declare` selects the source for the strings that follow, and `ToLocal` rewrites each
 * in place, opening the sessions itself if nothing has done so. Text already in the local code
 * page is left alone.
 */
#include "sched/engine/brs/code_page.h"

#include "charset/convert.h"
#include "foundation/error.h"

namespace brevon::sched {

bool CodePageConverter::Declare(uint16_t code_page) {
  if (code_page == 0 || code_page == declared_) return true;
  declared_ = code_page;
  declared_session_.reset();
  return declared_ == local_ || OpenSessions();
}

bool CodePageConverter::OpenSessions() {
  char language[8];
  char country[3];
  OSGETLANGUAGE(language, sizeof language);
  OSGETCOUNTRY(country, sizeof country);
  // The local and Unicode sessions are opened once and kept; only the declared one is replaced
  // when the code page changes.
  const bool opened =
      (local_session_ ||
       (OpenCodePageSession(local_session_, local_, country, language) == KQSTR_OK &&
        OpenStrSession(unicode_session_, KQSTR_CS_UNICODE, country, language) == KQSTR_OK)) &&
      OpenCodePageSession(declared_session_, declared_, country, language) == KQSTR_OK;
  return opened || Fail(RV_Warning, "");
}

bool CodePageConverter::ToLocal(std::string& text) {
  if (declared_ == local_ || text.empty()) return true;
  if (!declared_session_ && !OpenSessions()) return false;

  constexpr size_t kMostBytesPerCharacter = 3;
  // Allows one unit for each byte and one for the NUL: 4 bytes of text give 5 units, and then 15
  // bytes of local text.
  std::u16string unicode(text.size() + 1, 0);
  std::string local(kMostBytesPerCharacter * unicode.size(), 0);
  if (KQSTRCPYXLATE(unicode_session_.get(), declared_session_.get(), unicode.data(), text.c_str(),
                    KQSTR_XLATE_NO_FALLBACK) != KQSTR_OK ||
      KQSTRCPYXLATE(local_session_.get(), unicode_session_.get(), local.data(), unicode.c_str(),
                    KQSTR_XLATE_NO_FALLBACK) != KQSTR_OK) {
    return Fail(RV_Warning, "");
  }
  local.erase(local.find('\0'));
  text = std::move(local);
  return true;
}

}  // namespace brevon::sched
