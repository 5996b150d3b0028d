// The main window: its menu, its timers and the polls that they ask for.
//
// A poll or a start processing lets messages through between recipients. Whatever would pull the
// session, the mail library or the window from under the running message (a close request, a post
// office found down, a change of settings) only ends the scan then, and is done once the work has
// unwound.
#include "agent/solo/preferences.h"
#include "agent/solo/solo_agent.h"
#include "common/dialogs.h"
#include "foundation/timer.h"
#include "platform/controls.h"
#include "platform/draw/font.h"
#include "platform/menu.h"
#include "platform/paint.h"

namespace brevon::agent {

class SoloAgent::Busy {
 public:
  explicit Busy(SoloAgent& agent) : agent_(agent) { ++agent_.busy_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  ~Busy() {
    if (--agent_.busy_ == 0) agent_.AfterWork();
  }

 private:
  SoloAgent& agent_;
};

TimerPeriod PeriodOf(uint16_t seconds) {
  constexpr uint32_t kLongestPeriod = 0xFFFF;
  uint32_t milliseconds = seconds * uint32_t{1000};
  uint16_t multiplier = 1;
  for (; milliseconds > kLongestPeriod; milliseconds /= 2) multiplier *= 2;
  return {static_cast<uint16_t>(milliseconds), multiplier};
}

namespace {

constexpr uint16_t kArmedTimers[] = {kRetryTimer, kPollTimer, kStatsTimer, kPostOfficeTimer};
/// A post office that is down for maintenance holds a file of this name in its container.
constexpr char kPostOfficeDownFile[] = "KQPODOWN";

uint16_t IntervalOf(const Settings& settings, uint16_t id) {
  switch (id) {
    case kPollTimer:
      return settings.poll_frequency;
    case kRetryTimer:
      return settings.retry_frequency;
    case kStatsTimer:
      return settings.stats_frequency;
    case kRestartTimer:
      return settings.restart_frequency;
    default:
      return settings.post_office_frequency;
  }
}

bool EnabledIn(AgentState state, std::initializer_list<AgentState> states) {
  return std::ranges::count(states, state) > 0;
}

void Enable(HMENU menu, uint16_t id, bool enabled) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

}  // namespace
}  // namespace brevon::agent

using namespace brevon;
using namespace brevon::agent;

LRESULT AGENTWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  SoloAgent* const agent = LibraryData<SoloAgent*>();
  return agent ? agent->WindowProcedure(window, message, wparam, lparam)
               : DefWindowProc(window, message, wparam, lparam);
}

namespace brevon::agent {

LRESULT SoloAgent::WindowProcedure(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window) ? 0 : -1;
    case WM_SIZE:
      OnSize(wparam, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_COMMAND:
      AGENTCOMMAND(wparam);
      return 0;
    case WM_TIMER:
      OnTimer(wparam);
      return 0;
    case WM_INITMENU:
      OnInitMenu(HMENU(static_cast<uint16_t>(wparam)));
      return 0;
    case WM_AGENTPOLL:
      AGENTPOLL(static_cast<AGENTCYCLEKIND>(wparam));
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

bool SoloAgent::OnCreate(HWND window) {
  agent_.window = window;
  list_box_ =
      CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_USETABSTOPS,
                   0, 0, 0, 0, window, nullptr, agent_.instance);
  if (!list_box_) return false;
  SendMessage(list_box_, LB_SETTABSTOPS, 1, ToParam(&kLogTabStop));
  const WindowDC dc(list_box_);
  TEXTMETRIC metrics{};
  if (!dc || !GetTextMetrics(dc.get(), &metrics)) return false;
  extra_width_ = metrics.tmAveCharWidth;
  return true;
}

// The list box keeps whole lines, so the window shrinks to what it shows.
void SoloAgent::OnSize(uint16_t kind, uint16_t width, uint16_t height) {
  if (!list_box_) return;
  MoveWindow(list_box_, 0, 0, width, height, true);
  const int shown = WindowRect(list_box_).Height();
  if (kind != SIZE_RESTORED || shown >= height) return;
  const RECT frame = WindowRect(agent_.window);
  MoveWindow(agent_.window, frame.left, frame.top, frame.Width(), frame.Height() - (height - shown),
             true);
}

void SoloAgent::OnClose() {
  if (busy_ == 0) {
    DestroyWindow(agent_.window);
    return;
  }
  close_pending_ = true;
  if (agent_.state == AGENT_SCANNING || agent_.state == AGENT_IDLE) agent_.state = AGENT_STOPPING;
}

void SoloAgent::OnDestroy() {
  KillTimers();
  KillRestartTimer();
  UndoStages();
  PostQuitMessage(0);
  agent_.window = {};
  list_box_ = {};
}

void SoloAgent::OnInitMenu(HMENU menu) const {
  const AgentState state = agent_.state;
  Enable(menu, ids::kStartCommand, state == AGENT_STOPPED);
  Enable(menu, ids::kStopCommand, EnabledIn(state, {AGENT_SCANNING, AGENT_IDLE}));
  // Not during a scan: a change of settings would close the session under it.
  Enable(menu, ids::kPreferencesCommand,
         busy_ == 0 && EnabledIn(state, {AGENT_STOPPED, AGENT_FAILED, AGENT_SUSPENDED}));
}

void SoloAgent::AGENTCOMMAND(uint16_t id) {
  switch (id) {
    case ids::kStopCommand:
      start_pending_ = false;
      if (EnabledIn(agent_.state, {AGENT_SCANNING, AGENT_IDLE})) StopCommand();
      break;
    case ids::kStartCommand:
      // Chosen after a Stop, while the message in hand is still served.
      if (busy_ > 0) {
        start_pending_ = true;
      } else {
        AGENTSTARTPROCESSING();
      }
      break;
    case ids::kPreferencesCommand:
      if (busy_ == 0) PreferencesCommand();
      break;
    case ids::kStatisticsCommand:
      AGENTREPORTSTATISTICS(false);
      break;
    case ids::kExitCommand:
      PostMessage(agent_.window, WM_SYSCOMMAND, SC_CLOSE);
      break;
  }
}

// Also at the end of a start when nothing is to be polled: no timer runs then.
void SoloAgent::StopCommand() {
  agent_.state = AGENT_STOPPED;
  KillTimers();
  Put(kLevelAlways, kLineOrdinary | kLineForced, ids::kProcessingStopped);
  Put(kLevelAlways, kLineShown, ids::kHowToResume);
}

void SoloAgent::PreferencesCommand() {
  const bool bound_here = !started_;
  if (bound_here && !AGENTBINDMAIL()) {
    ShowError();
    return;
  }
  const ScopeExit unbind([&] {
    if (bound_here && !started_) AGENTUNBINDMAIL();
  });
  Preferences preferences(agent_, log_settings_);
  if (preferences.Run(resources_, agent_.window) == -1) {
    Fail(RV_UserError, "DialogBoxParam");
    ShowError();
  }
  if (!preferences.restart_needed()) return;
  if (!started_) {
    Say(kLevelAlways, ids::kSettingsAtNextStart);
    return;
  }
  agent_.state = AGENT_CLOSED;
  Say(kLevelAlways, ids::kSettingsRestart);
  agent_.settings.password.reset();
  Suspend(SuspendReason::kSettingsChanged);
}

bool SoloAgent::AGENTSTARTPROCESSING() {
  // Without a session there is nothing to scan; during a scan the running one goes on.
  if (!agent_.session.transport || agent_.state == AGENT_SCANNING || busy_ > 0) return false;
  const Busy busy(*this);
  agent_.state = AGENT_SCANNING;
  for (const AGENTCYCLEKIND kind : {kCycleFinalRetry, kCycleRetry, kCycleNewMail}) {
    RunCycle(kind);
    if (kind != kCycleNewMail) AGENTPUMPMESSAGE();
    if (agent_.state == AGENT_QUIT) return false;
  }
  // A Stop chosen meanwhile holds, and so does a close or a suspension.
  if (agent_.state != AGENT_SCANNING) return true;
  if (agent_.settings.poll_frequency == 0) {
    StopCommand();
    return true;
  }
  if (!ArmTimers()) {
    ShowError();
    agent_.state = AGENT_STOPPED;
    return false;
  }
  FinishScanning();
  return true;
}

void SoloAgent::AGENTPOLL(AGENTCYCLEKIND kind) {
  if (agent_.state == AGENT_SCANNING) {
    if (kind != running_kind_) PostMessage(agent_.window, WM_AGENTPOLL, kind);
    return;
  }
  if (agent_.state != AGENT_IDLE || busy_ > 0) return;
  const Busy busy(*this);
  agent_.state = AGENT_SCANNING;
  running_kind_ = kind;

  OSDATETIME now{};
  const bool logging = OSGETDATETIME(&now) && (now.day == log_date_.day || ChangeOfDay());
  if (logging && PostOfficeIsWatched() && !AGENTCHECKPOSTOFFICE()) {
    PostOfficeDown();
    return;
  }
  if (!logging || !AGENTRUNCYCLE(kind)) {
    ShowError();
  } else if (kind == kCycleFinalRetry && !AGENTPUMPMESSAGE()) {
    RunCycle(kCycleRetry);
  }
  FinishScanning();
}

bool SoloAgent::ChangeOfDay() {
  Put(kLevelProgress, kLineForced, ids::kDayChanged);
  return AGENTOPENLOGFILE(false);
}

void SoloAgent::RunCycle(AGENTCYCLEKIND kind) {
  if (!AGENTRUNCYCLE(kind)) ShowError();
}

bool SoloAgent::PostOfficeIsWatched() const {
  return agent_.mail.kind == MailSystemKind::kKqPost && !agent_.settings.container_path.empty();
}

bool SoloAgent::AGENTCHECKPOSTOFFICE() const {
  const std::string& container = agent_.settings.container_path;
  if (container.empty()) return true;
  uint16_t attributes = 0;
  const std::string down_file = container + '\\' + kPostOfficeDownFile;
  return DosGetFileAttributes(container.c_str(), &attributes) &&
         !DosGetFileAttributes(down_file.c_str(), &attributes);
}

void SoloAgent::PostOfficeDown() {
  agent_.state = AGENT_SUSPENDED;
  Say(kLevelAlways, ids::kPostOfficeDown);
  if (busy_ > 0) {
    suspend_pending_ = SuspendReason::kPostOfficeDown;
  } else {
    Suspend(SuspendReason::kPostOfficeDown);
  }
}

// The timers stop with the session, also when no restart is armed.
void SoloAgent::Suspend(SuspendReason reason) {
  KillTimers();
  AGENTSUSPEND(reason);
}

void SoloAgent::AfterWork() {
  const bool start = std::exchange(start_pending_, false);
  if (std::exchange(close_pending_, false)) {
    suspend_pending_.reset();
    DestroyWindow(agent_.window);
  } else if (const auto reason = std::exchange(suspend_pending_, std::nullopt)) {
    Suspend(*reason);
  } else if (start) {
    PostMessage(agent_.window, WM_COMMAND, ids::kStartCommand);
  }
}

bool SoloAgent::AGENTPUMPMESSAGE() {
  MSG message;
  if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    agent_.state = AGENT_QUIT;
    return true;
  }
  TranslateMessage(&message);
  DispatchMessage(&message);
  return agent_.state == AGENT_QUIT;
}

bool SoloAgent::AGENTARMRESTART(SuspendReason reason) {
  KillTimers();
  if (reason == SuspendReason::kSettingsChanged && AGENTRESTART()) return true;
  if (reason == SuspendReason::kSettingsChanged) ShowError();
  if (ArmTimer(kRestartTimer, agent_.settings.restart_frequency)) return true;
  ShowError();
  return false;
}

// Also after a start that could not open the session: the one opened now is closed at the end.
void SoloAgent::AGENTRESTARTED() {
  session_open_ = true;
  // After a start that failed before it could claim the mailbox, the session has now claimed it.
  if (!OpenHeldLog()) ShowError();
  KillRestartTimer();
  Say(kLevelAlways, ids::kSessionReopened);
  PostMessage(agent_.window, WM_COMMAND, ids::kStartCommand);
  if (!SetTitle()) ShowError();
}

void SoloAgent::OnTimer(uint16_t id) {
  TimerTicks& ticks = TicksOf(id);
  if (ticks.multiplier == 0 || ++ticks.count < ticks.multiplier) return;
  ticks.count = 0;
  switch (id) {
    case kPollTimer:
      AGENTPOLL(kCycleNewMail);
      break;
    case kRetryTimer:
      AGENTPOLL(kCycleFinalRetry);
      break;
    case kStatsTimer:
      AGENTREPORTSTATISTICS(false);
      break;
    case kRestartTimer:
      // A post office that is still down would only be found down again.
      if ((!PostOfficeIsWatched() || AGENTCHECKPOSTOFFICE()) && !AGENTRESTART()) ShowError();
      break;
    case kPostOfficeTimer:
      if (agent_.state == AGENT_SCANNING || agent_.state == AGENT_IDLE) {
        if (!AGENTCHECKPOSTOFFICE()) PostOfficeDown();
      }
      break;
  }
}

// A multiplier of 0 marks a timer that is not running.
SoloAgent::TimerTicks& SoloAgent::TicksOf(uint16_t id) { return timers_.at(id - kPollTimer); }

bool SoloAgent::ArmTimer(uint16_t id, uint16_t seconds) {
  const TimerPeriod period = PeriodOf(seconds);
  if (!OSSETTIMER(agent_.window, id, period.milliseconds, nullptr)) {
    return Fail(RV_Warning, "OSSETTIMER");
  }
  TicksOf(id) = {.multiplier = period.multiplier, .count = 0};
  return true;
}

bool SoloAgent::ArmTimers() {
  for (const uint16_t id : kArmedTimers) {
    const uint16_t interval = IntervalOf(agent_.settings, id);
    if ((interval != 0 || id == kPollTimer) && !ArmTimer(id, interval)) {
      KillTimers();
      return false;
    }
  }
  return true;
}

// Only those that run, so that none is asked for in vain.
void SoloAgent::KillTimer(uint16_t id) {
  if (std::exchange(TicksOf(id).multiplier, 0) != 0) OSKILLTIMER(agent_.window, id);
}

void SoloAgent::KillTimers() {
  for (const uint16_t id : kArmedTimers) KillTimer(id);
}

void SoloAgent::KillRestartTimer() { KillTimer(kRestartTimer); }

}  // namespace brevon::agent
