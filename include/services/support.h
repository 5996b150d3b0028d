// What the libraries of the post office have in common: settings, errors and late binding.
#pragma once

#include <string>
#include <string_view>

#include "foundation/error.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::services {

/// A value in the private profile. Nothing is cached, so a change holds at once.
inline std::string TextSetting(const char* section, const char* key, const char* fallback = "") {
  char value[256];
  GetPrivateProfileString(section, key, fallback, value, sizeof value,
                          SystemString(ids::kPrivateProfile).c_str());
  return value;
}
inline uint16_t NumberSetting(const char* section, const char* key, int16_t fallback = 0) {
  return GetPrivateProfileInt(section, key, fallback, SystemString(ids::kPrivateProfile).c_str());
}

constexpr bool IsControl(char c) { return static_cast<uint8_t>(c) < ' ' || c == '\x7F'; }

/// `text` with a blank for each control character, so that it can start no header and no log line.
inline std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), IsControl, ' ');
  return line;
}

/// Records an error with two numbers and the name of what it concerns. Returns false.
inline bool FailAbout(RV code, uint32_t number, std::string_view subject, uint32_t number2 = 0) {
  const bool is_first = OSERRORGETERRORVALUE() == RV_Success;
  Fail(code, number, number2);
  if (is_first && OSERRORGETERRORVALUE() == code) {
    CopyText(OSERRORGETERRORINFO()->text, OneLine(subject));
  }
  return false;
}

/// Shows such an error by string `base` + its number or, lacking that, by `base` itself. The
/// strings take the subject and the second number; `base` takes the two numbers.
inline int16_t ShowErrorAbout(uint16_t base, HWND owner, const OSERRORINFO& error,
                              UIMESSAGEFUNC show, const char* caption, uint16_t flags) {
  constexpr uint32_t kStringsPerService = 100;
  const auto id = static_cast<uint16_t>(base + error.number);
  const std::string subject(TextIn(error.text));
  if (error.number == 0 || error.number >= kStringsPerService || SystemString(id).empty()) {
    return show(owner, RESOURCEGETHANDLE(), caption, base, flags,
                PackArgs(error.number, error.number2));
  }
  return show(owner, RESOURCEGETHANDLE(), caption, id, flags, PackArgs(subject, error.number2));
}

/// The library of that name, loaded on first use and then kept; null when it is not installed.
inline HINSTANCE KeepLibrary(const char* name) {
  const HINSTANCE running = GetModuleHandle(name);
  return running ? running : LoadLibrary(name);
}

/// An export of such a library; null, with `RV_ExecuteError` recorded, when there is none.
template <typename Function>
Function BindLate(const char* library, const char* name) {
  const HINSTANCE module = KeepLibrary(library);
  const Function function = module ? Bind<Function>(module, name) : nullptr;
  if (!function) Fail(RV_ExecuteError, library, 0);
  return function;
}

}  // namespace brevon::services
