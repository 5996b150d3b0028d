#include "common/launcher.h"

#include "foundation/error_display.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "services/ids/common.h"
#include "services/resources.h"

namespace brevon::common {
namespace {

constexpr size_t kCommandSize = 128;

bool IsNotFound(uint16_t result) {
  return result == kShellFileNotFound || result == kShellPathNotFound;
}

uint16_t Start(HWND owner, const std::string& command, int16_t show) {
  return command.size() < kCommandSize
             ? ShellExecute(owner, nullptr, command.c_str(), nullptr, nullptr, show)
             : kShellBadFormat;
}

bool ShowFailure(HWND owner, const std::string& command, uint16_t result) {
  Fail(RV_ExecuteError, command, result);
  UIHANDLEERROR(owner);
  return false;
}

/// Lets the user pick the program. False when they would not, or with the error recorded.
bool AskForProgram(HWND owner, std::string& program) {
  std::string filter = SystemString(ids::kProgramFilter);
  const std::string title = SystemString(ids::kFindProgramTitle);
  if (filter.empty()) return Fail(RV_StringNonExistant, ids::kProgramFilter);
  std::ranges::replace(filter, char{filter.back()}, '\0');

  char file[kCommandSize] = "";
  OPENFILENAME request{
      .hwndOwner = owner,
      .lpstrFilter = filter.c_str(),
      .nFilterIndex = 1,
      .lpstrFile = file,
      .nMaxFile = sizeof file,
      .lpstrTitle = title.c_str(),
      .Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST};
  if (!GetOpenFileName(&request))
    return CommDlgExtendedError() != 0 &&
           Fail(RV_CommDlgError, GetOpenFileName, CommDlgExtendedError());
  program = file;
  return true;
}

}  // namespace
}  // namespace brevon::common

using namespace brevon;
using namespace brevon::common;

BOOL VANTORLAUNCH(HWND owner, const char* key, const char* default_command, int16_t show) {
  char value[kCommandSize + 1];  // One more, so that a name which was cut does not fit either.
  GetPrivateProfileString("Vantor Applications", key, "", value, sizeof value, "VANTOR.INI");
  const std::string_view command = *value ? value : TextOrEmpty(default_command);
  for (std::string program(command.substr(0, command.find(' ')));;) {
    const uint16_t result = Start(owner, program, show);
    if (result >= kShellStarted) return true;
    if (!IsNotFound(result) || !AskForProgram(owner, program))
      return ShowFailure(owner, program, result);
  }
}

BOOL CUSTOMLAUNCH(HWND owner, const char* command, int16_t show) {
  for (std::string program(TextOrEmpty(command));;) {
    const uint16_t result = Start(owner, program, show);
    if (result >= kShellStarted) return true;
    ShowFailure(owner, program, result);
    if (!IsNotFound(result) || !AskForProgram(owner, program)) return false;
  }
}
