#include "client/cli/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "client/core/damage.h"
#include "client/core/refusal.h"
#include "foundation/error_display.h"
#include "foundation/format.h"
#include "platform/message_box.h"
#include "platform/owner.h"
#include "platform/path.h"
#include "platform/resource.h"
#include "platform/text.h"
#include "services/resources.h"

namespace brevon::client {
namespace {

constexpr size_t kColumnGap = 2;
/// How the libraries' paths to files in the site begin.
constexpr std::string_view kSiteDrive = "C:\\";
constexpr int kWholePercent = 100;

/// Below the space lie the controls, and from the delete character to the no-break space the
/// second set of them.
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kNoBreakSpace = 0xA0;

/// Texts come from other people's mail, and must neither break a line nor steer a terminal.
std::string Harmless(std::string text) {
  std::ranges::replace_if(
      text,
      [](char c) {
        const char16_t unit = AnsiToUnicode(c);
        return unit < u' ' || (unit >= kDelete && unit < kNoBreakSpace);
      },
      ' ');
  return text;
}

/// Whether a progress figure stands at the end of the terminal's last line.
bool progress_shown = false;

void EndProgressLine() {
  if (std::exchange(progress_shown, false)) std::fputc('\n', stderr);
}

void PrintRow(const Row& row, const std::vector<size_t>& widths) {
  EndProgressLine();
  std::string line;
  for (size_t column = 0; column < row.size(); ++column) {
    line += Harmless(row[column]);
    if (column + 1 == row.size()) break;
    widths.empty() ? line += '\t'
                   : line.append(widths[column] - row[column].size() + kColumnGap, ' ');
  }
  std::puts(AnsiToUtf8(line).c_str());
}

void Complain(const std::string& text) {
  EndProgressLine();
  std::fprintf(stderr, "brevon: %s\n", AnsiToUtf8(Harmless(text)).c_str());
}

int16_t ShowOnStandardError(HWND, HINSTANCE module, const char*, uint16_t string_id, uint16_t,
                            ArgList args) {
  std::string format = ResourceString(module, string_id);
  std::ranges::replace(format, '~', ' ');
  Complain(FormatPositional(format, args));
  return IDOK;
}

std::string ReadUnseen(const std::string& prompt) {
  termios seen;
  tcgetattr(STDIN_FILENO, &seen);
  termios unseen = seen;
  unseen.c_lflag = (unseen.c_lflag & ~ECHO) | ECHONL;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &unseen);
  const ScopeExit restore([&] { tcsetattr(STDIN_FILENO, TCSANOW, &seen); });

  std::fputs(AnsiToUtf8(prompt).c_str(), stderr);
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
    line += static_cast<char>(c);
  return line;
}

}  // namespace

void PrintTable(const Row& heading, const std::vector<Row>& rows) {
  std::vector<size_t> widths;
  if (isatty(STDOUT_FILENO)) {
    for (size_t column = 0; column < heading.size(); ++column) {
      size_t& width = widths.emplace_back(heading[column].size());
      for (const Row& row : rows) width = std::max(width, row[column].size());
    }
    PrintRow(heading, widths);
  }
  for (const Row& row : rows) PrintRow(row, widths);
}

void PrintLine(const std::string& text) { PrintRow({text}, {}); }

void ShowProgress(const char* activity, int percent) {
  if (!isatty(STDERR_FILENO)) return;
  std::fprintf(stderr, "\r%s: %d%%", activity, percent);
  progress_shown = true;
  if (percent == kWholePercent) EndProgressLine();
}

void ReportError() {
  OSERRORINFO& pending = *OSERRORGETERRORINFO();
  const std::string_view text = TextIn(pending.text);
  // Damage is told by the file that it names, or else by the calendar that the command read, as
  // every program tells it.
  if (const auto damage = DamageNamedBy(pending)) {
    OSERRORCLEARERROR();
    return Complain(*damage);
  }
  // A file of the site is named as it is found on this machine.
  if (text.starts_with(kSiteDrive)) {
    if (const auto host_path = HostPath(text)) CopyText(pending.text, Utf8ToAnsi(*host_path));
  }
  const OSERRORINFO error = pending;
  if (UIHANDLEERRORFUNC(nullptr, false, ShowOnStandardError) == IDOK) return;
  // The error display keeps some codes to itself, but a command must say why it failed.
  switch (error.rv) {
    case RV_Cancel:
    case RV_FileLocked:
      return Complain("The calendar is in use by somebody else. Try again in a moment.");
    case RV_AlreadyInvited:
      return Complain(Format("%s is invited already.", std::string(TextIn(error.text))));
    case RV_YearRange:
      // A time that was typed is checked at once; this is one worked out from it, such as an end.
      return Complain(
          Format("The meeting would reach outside the years %u to %u that a calendar holds.",
                 kFirstYear, kLastYear));
    default:
      // Damage of a file that is neither named nor read as a calendar.
      if (IsDamageError(error)) {
        return Complain(
            "A file that the command reads is damaged, and the database did not say which. Run "
            "\"brevon repair\" for the calendars that it reads, or restore them from a backup.");
      }
      // Every failure records its reason; this one was lost on the way.
      if (error.rv == RV_Success) return Complain("The command failed, and did not say why.");
      return Complain(Format("The command failed with the error %s, which has no message.",
                             OSERRORGETRVERRORSTRING(error.rv)));
  }
}

void PrintWarning(const std::string& text) { Complain(text); }

std::optional<std::string> AskPassword(const std::string& user, bool twice) {
  if (const char* given = std::getenv("BREVON_PASSWORD")) return given;
  if (!isatty(STDIN_FILENO)) {
    Refuse("The password of %s is needed: set BREVON_PASSWORD, or use a terminal.", user);
    return std::nullopt;
  }
  const std::string password = ReadUnseen(Format("Password for %s: ", user));
  if (!twice || ReadUnseen("Once more: ") == password) return password;
  Refuse("The two passwords differ.");
  return std::nullopt;
}

std::optional<OSDATETIME> ParseTime(const std::string& text) {
  OSDATETIME time{};
  std::sscanf(text.c_str(), "%4hu-%2hhu-%2hhuT%2hhu:%2hhu", &time.year, &time.month, &time.day,
              &time.hour, &time.minute);
  const bool spelt = TimeText(time) == text || TimeText(time) == text + "T00:00";
  if (spelt && (time.year < kFirstYear || time.year > kLastYear)) {
    Refuse("\"%s\" is outside the years %u to %u that a calendar holds.", text, kFirstYear,
           kLastYear);
    return std::nullopt;
  }
  if (spelt && OSISVALIDDATETIME(&time)) return time;
  Refuse("\"%s\" is not a time such as 2027-03-08T09:00, nor a date such as 2027-03-08.",
         Utf8ToAnsi(text));
  return std::nullopt;
}

std::string TimeText(const OSDATETIME& time) {
  return IsNoDate(time) ? ""
                        : Format("%04d-%02d-%02dT%02d:%02d", time.year, time.month, time.day,
                                 time.hour, time.minute);
}

}  // namespace brevon::client
