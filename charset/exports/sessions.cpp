/*
 * Opens and closes the sessions that the string calls work in, and converts between character set
 * and code page numbers. A handle is a plain pointer to a heap object, which the caller owns from
 * a successful open until the close that deletes it.
 */
#include <memory>

#include "charset/engine/locales.h"
#include "charset/engine/session.h"
#include "platform/module.h"

using namespace brevon;
using namespace brevon::charset;

namespace {

const ModuleDeclaration kModule({.name = "BRVCSW10"});

Locale LocaleFor(const char* country, const char* language) {
  if (!language) return {};
  // Only capitals are written to, so a literal in lower case is safe.
  Locale locale = LocaleOfLanguage(AnsiLower(const_cast<char*>(language)));
  if (!country || std::string_view(country) == KQSTR_GENERIC) locale.country = KQSTR_GENERIC;
  return locale;
}

}  // namespace

kqtSTATUS KQSTROPENSTRSESSION(kqtSTRHStr* session, const char* country, const char* language,
                              kqtSTRCharSet charset) {
  if (!session) return KQSTR_ERR_FAIL;
  *session = nullptr;
  auto opened = std::make_unique<Session>(charset);
  // The unique_ptr still owns the session here, so a failed load frees it and the caller's handle
  // stays null.
  if (const kqtSTATUS status = opened->LoadTables(LocaleFor(country, language))) return status;
  *session = opened.release();
  return KQSTR_OK;
}

kqtSTATUS KQSTRCLOSESTRSESSION(kqtSTRHStr session) {
  delete session;
  return KQSTR_OK;
}

// The direction decides which pointer is read and which is written; any value but
// KQSTR_CSID_TO_CODEPAGE looks up the charset. The first matching row wins.
kqtSTATUS KQSTRCSIDCONV(kqtSTRCharSet* charset, uint16_t* code_page, uint16_t direction) {
  if (!AllGiven(charset, code_page)) return KQSTR_ERR_FAIL;
  for (const CodePage& page : kCodePages) {
    if (direction == KQSTR_CSID_TO_CODEPAGE) {
      if (page.charset != *charset) continue;
      *code_page = page.number;
    } else {
      if (page.number != *code_page) continue;
      *charset = page.charset;
    }
    return KQSTR_OK;
  }
  return KQSTR_ERR_NOT_FOUND;
}
