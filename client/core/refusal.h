// Telling the user what is wrong with what they asked for.
#pragma once

#include <string>

#include "foundation/error.h"
#include "platform/path.h"
#include "platform/text.h"

namespace brevon::client {

/// Records a sentence, formatted by the rules of `Format`, as the error. Returns false.
template <Argument... T>
bool Refuse(const char* format, const T&... args) {
  const OSERRORFORMATPROC write = [](char* text, uint16_t capacity, ArgList sentence) {
    CopyText({text, capacity}, sentence[0].Text());
  };
  return Fail(RV_FormattedText, write, Format(format, args...));
}

/// Where to look for the names that the directory knows, after one that it does not.
inline std::string WhereNamesAre() {
  return Format("The names are the sections of %s.",
                Utf8ToAnsi(SiteDirectory() + "/directory.ini"));
}

/// Records `sentence` in place of the pending error. Returns false.
inline bool Restate(const std::string& sentence) {
  OSERRORCLEARERROR();
  return Refuse("%s", sentence);
}

}  // namespace brevon::client
