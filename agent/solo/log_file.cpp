// Where the agent's lines go: the list box of its window and the day's log file. Log files are
// used in turn, one a day, and a day's file is appended to by each start on that day.
#include "agent/solo/solo_agent.h"
#include "foundation/datetime_text.h"
#include "foundation/error_display.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "platform/controls.h"
#include "platform/draw/font.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

constexpr char kLogFileNoKey[] = "LogFileNo";
constexpr char kLogFileDateKey[] = "LogFileDate";
constexpr std::string_view kLineEnd = "\r\n";
/// How many of the oldest lines make room in a full list box.
constexpr int kLinesDropped = 10;

bool WriteSetting(const char* key, const std::string& value) {
  return OSWRITEPROFILESTRING(kAgentSection, key, value.c_str(), TheAgent().profile.c_str(),
                              kProfilePrivate);
}

}  // namespace

void SoloAgent::PutLine(const OutputLine& line) {
  std::string text;
  if (line.stamped) {
    const std::string now = DateTimeText(Now(), nullptr, kShortDate | kTimeWithSeconds);
    text = FormatPositional(agent_.timestamp_text, PackArgs(now));
  }
  text += line.margin;
  text += line.text;
  if (text.size() > kMaxLineLength) text.resize(kMaxLineLength);
  if (line.shown) ShowInList(text);
  if (line.logged && (log_file_ || held_log_)) WriteToLog(std::move(text));
}

void SoloAgent::ShowInList(const std::string& text) {
  const bool listed = list_box_ && IsWindowVisible(list_box_);
  if (!listed || boxed_) MessageBox(GetFocus(), text.c_str(), agent_.caption.c_str(), MB_OK);
  if (!listed) return;
  if (const WindowDC dc(list_box_); dc) {
    const int width =
        GetTabbedTextExtent(dc.get(), text.c_str(), text.size(), 1, &kLogTabStop).cx + extra_width_;
    if (width > widest_line_) {
      SendMessage(list_box_, LB_SETHORIZONTALEXTENT, width);
      widest_line_ = width;
    }
  }
  const auto add = [&] { return SendMessage(list_box_, LB_ADDSTRING, 0, ToParam(text.c_str())); };
  LRESULT index = add();
  if (index == LB_ERR || index == LB_ERRSPACE) {
    for (int i = 0; i < kLinesDropped; ++i) SendMessage(list_box_, LB_DELETESTRING, 0);
    index = add();
  }
  if (index < 0) return;
  SendMessage(list_box_, LB_SETTOPINDEX, index);
  UpdateWindow(list_box_);
}

// Lines held for a log that is not open yet wait in their order. A failure is shown, and kept out
// of the log; the next line tries again.
void SoloAgent::WriteToLog(std::string text) {
  if (text.size() > kMaxLineLength - kLineEnd.size()) text.resize(kMaxLineLength - kLineEnd.size());
  text += kLineEnd;
  if (held_log_) {
    *held_log_ += text;
    return;
  }
  AppendToLog(text);
}

// Each write goes at the file's end as it is then: another agent that logs to the same directory
// may have written there since.
void SoloAgent::AppendToLog(const std::string& text) {
  if (_lwrite(log_file_.get(), text.data(), text.size()) != static_cast<int32_t>(text.size())) {
    Fail(RV_WriteFailure, log_name_);
    ShowLogError();
    return;
  }
  Commit();
}

// Only the first failure to commit is told; the lines themselves still reach the file.
void SoloAgent::Commit() {
  if (commit_failure_reported_) {
    const ExpectedError expected(RV_OSError);
    if (!OSCOMMITFILE(log_file_.get(), log_name_.c_str())) OSERRORCLEARERROR();
    return;
  }
  if (OSCOMMITFILE(log_file_.get(), log_name_.c_str())) return;
  commit_failure_reported_ = true;
  ShowLogError();
  Say(kLevelError, ids::kLogNotCommitted);
}

void SoloAgent::ShowLogError() {
  const ScopedValue quiet(agent_.no_log_file, true);
  OSERRORSETCONTEXT(resources_, ids::kWritingLog);
  ShowError();
}

bool SoloAgent::AGENTOPENLOGFILE(bool first) {
  std::string pattern;
  if (!LoadSystemString(ids::kLogFileName, pattern)) return false;
  if (first) {
    log_settings_.directory = TextSetting(kLogFilesDirKey);
    log_directory_ = log_settings_.directory;
    if (log_directory_.empty() && !LoadSystemString(ids::kDefaultLogDirectory, log_directory_)) {
      return false;
    }
    if (!log_directory_.ends_with('\\') && !log_directory_.ends_with('/')) log_directory_ += '\\';
    log_settings_.max_files = NumberSetting(kMaxLogFilesKey, kDefaultMaxLogFiles);
  }
  log_date_ = Now();
  const uint16_t max_files = log_settings_.max_files;
  bool appended = false;
  bool created = false;
  if (max_files != 0) {
    LogPlan plan;
    // A number left from a larger MaxLogFiles counts within the files now in use.
    plan.number = NumberSetting(kLogFileNoKey, 0) % max_files;
    plan.day = DateTimeText(log_date_, nullptr, kShortDate);
    const std::string last_day = TextSetting(kLogFileDateKey);
    plan.is_new = !last_day.empty() && !EqualIgnoringCase(last_day, plan.day);
    if (plan.is_new) plan.number = (plan.number + 1) % max_files;
    plan.path = log_directory_ + Format(pattern, plan.number);
    if (first) {
      HoldLog(std::move(plan), appended);
    } else if (!OpenLog(plan, appended)) {
      return false;
    }
    created = !appended;
  }
  PutLogHeader(first, appended, created);
  return true;
}

// At the start the mailbox may still be another copy's, and these its log and its numbers: nothing
// of them changes until the session has claimed the mailbox. The log's lines wait meanwhile.
void SoloAgent::HoldLog(LogPlan plan, bool& appended) {
  AGENTCLOSELOGFILE();
  uint16_t attributes = 0;
  appended = !plan.is_new && DosGetFileAttributes(plan.path.c_str(), &attributes);
  log_name_ = plan.path;
  held_log_.emplace();
  held_plan_ = std::move(plan);
  agent_.no_log_file = false;
}

bool SoloAgent::OpenHeldLog() {
  if (!held_log_) return true;
  const std::string lines = std::exchange(*held_log_, {});
  bool appended = false;
  if (!OpenLog(held_plan_, appended)) {
    AGENTCLOSELOGFILE();
    return false;
  }
  AppendToLog(lines);
  return true;
}

bool SoloAgent::OpenLog(const LogPlan& plan, bool& appended) {
  if (!WriteSetting(kLogFileNoKey, std::to_string(plan.number)) ||
      !WriteSetting(kLogFileDateKey, plan.day)) {
    return false;
  }
  AGENTCLOSELOGFILE();
  DosMakeDirectory(log_directory_.c_str());  // A new site may lack it; opening then says why.
  const std::string& path = plan.path;
  if (plan.is_new && !DosDelete(path.c_str()) && DosExtendedError() != kDosFileNotFound) {
    return Fail(RV_OSError, path);
  }
  constexpr uint16_t kAppending = OF_READWRITE | OF_SHARE_DENY_NONE | OF_APPEND;
  UniqueFile file;
  if (!plan.is_new) {
    file.reset(_lopen(path.c_str(), kAppending));
    if (!file && DosExtendedError() != kDosFileNotFound) return Fail(RV_OSError, path);
  }
  appended = static_cast<bool>(file);
  if (!file) file.reset(_lopen(path.c_str(), OF_CREATE | kAppending));
  if (!file) return Fail(RV_OSError, path);
  log_file_ = std::move(file);
  log_name_ = path;
  agent_.no_log_file = false;
  return true;
}

void SoloAgent::PutLogHeader(bool first, bool appended, bool created) {
  const bool open = log_file_ || held_log_;
  const auto put = [](uint16_t flags, uint16_t id, const auto&... args) {
    Put(kLevelAlways, flags, id, args...);
  };
  const ScopedValue indentation(agent_.indentation, 0);
  const std::string shown_name = HostPathText(log_name_);
  if (!first && open) put(kLineStamped | kLineShown, ids::kLogFileIs, shown_name);
  if (appended) PutEmptyLine(kLevelAlways, kLineLogged);
  put(kLineLogged, ids::kLogRule);
  put(kLineLogged, ids::kPlainText, agent_.caption);
  put(first ? kLineUnstamped : kLineLogged, ids::kLogHeading);
  if (first && open) put(kLineShown, ids::kLogFileIs, shown_name);
  if (created) put(kLineLogged, ids::kLogFileStarted, DateTimeText(log_date_, nullptr, kLongDate));
  if (!first) put(kLineLogged, ids::kAgentServing, agent_.settings.agent_name);
  put(kLineLogged, ids::kLogRule);
  if (first) PutEmptyLine(kLevelAlways, kLineShown);
}

void SoloAgent::AGENTCLOSELOGFILE() {
  log_file_.reset();
  held_log_.reset();
  log_name_.clear();
  agent_.no_log_file = true;
}

}  // namespace brevon::agent
