// SOLOAGNT: the agent as a desktop program. Its window shows the log in a list box, its menu starts
// and stops the agent, and five timers drive it. Everything runs on the one thread of the message
// loop; engine work lets messages through, so that the guards below keep re-entry orderly.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "agent/engine/agent.h"
#include "agent/solo/preferences.h"
#include "platform/file.h"
#include "platform/window.h"

/// Runs the program, and returns 1 when its message loop ran, 0 when its start ended before it.
/// With a `previous` instance, or while another agent program holds the claim on the mailbox, it
/// only says which program runs already.
BRV_EXPORT int16_t WINMAIN(HINSTANCE instance, HINSTANCE previous, const char* command_line,
                           int16_t show_state);

/// The window procedure of the class "QWAGENT".
BRV_EXPORT LRESULT AGENTWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

namespace brevon::agent {

inline constexpr char kWindowClass[] = "QWAGENT";

/// A poll request that had to wait for the poll of another kind; wParam is its kind.
inline constexpr uint16_t WM_AGENTPOLL = WM_USER + 1;

enum AgentTimer : uint16_t {
  kPollTimer = 300,
  kRetryTimer = 301,
  kStatsTimer = 302,
  kRestartTimer = 303,
  kPostOfficeTimer = 304,
};
inline constexpr size_t kTimerCount = kPostOfficeTimer - kPollTimer + 1;

/// The one tab stop of the log's list box, which lines up the columns of the statistics.
inline constexpr int kLogTabStop = 16;

/// A soft timer's period is 16 bits of milliseconds, so a longer interval acts on every
/// `multiplier`th tick.
struct TimerPeriod {
  uint16_t milliseconds;
  uint16_t multiplier;

  friend bool operator==(const TimerPeriod&, const TimerPeriod&) = default;
};
TimerPeriod PeriodOf(uint16_t seconds);

class SoloAgent final : public FrontEnd {
 public:
  SoloAgent(HINSTANCE instance, HINSTANCE previous);
  SoloAgent(const SoloAgent&) = delete;
  SoloAgent& operator=(const SoloAgent&) = delete;
  ~SoloAgent();

  /// The program from its start to its end. Returns 1 when the message loop ran, and 0 when the
  /// start ended before it.
  int16_t WinMain(int16_t show_state);

  void PutLine(const OutputLine& line) override;
  bool AGENTPUMPMESSAGE() override;
  bool AGENTARMRESTART(SuspendReason reason) override;
  void AGENTRESTARTED() override;
  bool AGENTOPENLOGFILE(bool first) override;
  void AGENTCLOSELOGFILE() override;

  LRESULT WindowProcedure(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam);

 private:
  struct TimerTicks {
    uint16_t multiplier = 0;  ///< 0 while the timer does not run.
    uint16_t count = 0;
  };

  /// Marks a poll or a start processing on the stack, during which nothing that the running scan
  /// depends on may be closed.
  class Busy;

  // The program's stages.
  bool CreateMainWindow(int16_t show_state);
  /// False when the mailbox could not be claimed, which ends the program.
  bool StartAgent();
  void RunMessageLoop();
  void TearDown();
  /// Closes what of the start is still open, in reverse order. The window's end does it too.
  void UndoStages();
  bool SetTitle();

  // The window.
  bool OnCreate(HWND window);
  void OnSize(uint16_t kind, uint16_t width, uint16_t height);
  void OnClose();
  void OnDestroy();
  void OnTimer(uint16_t id);
  void OnInitMenu(HMENU menu) const;

  // Commands and processing.
  void AGENTCOMMAND(uint16_t id);
  void StopCommand();
  void PreferencesCommand();
  bool AGENTSTARTPROCESSING();
  void AGENTPOLL(AGENTCYCLEKIND kind);
  bool ChangeOfDay();
  void RunCycle(AGENTCYCLEKIND kind);
  bool AGENTCHECKPOSTOFFICE() const;
  bool PostOfficeIsWatched() const;
  void PostOfficeDown();
  void Suspend(SuspendReason reason);
  void AfterWork();

  // Timers.
  TimerTicks& TicksOf(uint16_t id);
  bool ArmTimer(uint16_t id, uint16_t seconds);
  bool ArmTimers();
  void KillTimer(uint16_t id);
  void KillTimers();
  void KillRestartTimer();

  /// The day's log file as the settings name it; nothing of it is written until it is opened.
  struct LogPlan {
    std::string path;
    uint16_t number = 0;  ///< Its LogFileNo.
    std::string day;      ///< Its LogFileDate.
    bool is_new = false;  ///< What an earlier day left in it goes.
  };

  // Output.
  void ShowInList(const std::string& text);
  void WriteToLog(std::string text);
  void AppendToLog(const std::string& text);
  void Commit();
  void ShowLogError();
  void HoldLog(LogPlan plan, bool& appended);
  /// Opens the log whose lines have been held, and writes them. False, with the error recorded,
  /// when it cannot be opened; the lines are then lost.
  bool OpenHeldLog();
  bool OpenLog(const LogPlan& plan, bool& appended);
  void PutLogHeader(bool first, bool appended, bool created);

  AGENTCONTEXT& agent_;
  HINSTANCE resources_{};
  HWND list_box_{};
  int extra_width_ = 0;
  int widest_line_ = 0;
  std::array<TimerTicks, kTimerCount> timers_{};
  AGENTCYCLEKIND running_kind_ = kCycleNewMail;

  // Log files.
  UniqueFile log_file_;
  std::string log_name_;
  std::string log_directory_;
  LogSettings log_settings_;
  OSDATETIME log_date_{};
  std::optional<std::string> held_log_;  ///< The lines for a log that opens once it is ours.
  LogPlan held_plan_;
  bool commit_failure_reported_ = false;
  bool boxed_ = false;  ///< Lines shown go to a message box too.

  bool started_ = false;
  bool gray_dialogs_ = false;
  bool session_open_ = false;

  int busy_ = 0;
  bool close_pending_ = false;  ///< The window is to be destroyed once the work has unwound.
  std::optional<SuspendReason> suspend_pending_;
  bool start_pending_ = false;  ///< Start was chosen during the work, and runs after it.
};

}  // namespace brevon::agent
