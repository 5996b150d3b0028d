// SOLOAGNT in its window, off-screen, driven by queued input on the frozen clock: a test plays a
// script of steps while the program runs in a task of its own.
#pragma once

#include <deque>

#include "agent/solo/solo_agent.h"
#include "foundation/datetime_text.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/task.h"
#include "tests/agent/agent_test.h"
#include "tests/support/user.h"

namespace brevon::testing {

inline constexpr OSDATETIME kMonday = {2027, 3, 1, 8, 0, 0, 0};

class SoloAgentTest : public AgentSiteTest {
 protected:
  SoloAgentTest() {
    FreezeAt(kMonday);
    SetMessageBoxHandler([this](const MessageBoxRequest& box) {
      boxes_.push_back(box.text);
      return kSafeAnswer;
    });
  }

  /// Runs the program in a task of its own until it ends, playing the script on the way.
  int16_t Run(HINSTANCE previous = nullptr) {
    if (!script_.empty()) user::Then([this] { Advance(); });
    const HTASK own = SwitchTask(CreateTask());
    const int16_t result = WINMAIN(ThisModule(), previous, "", SW_SHOW);
    SwitchTask(own);
    EXPECT_THAT(script_, ::testing::IsEmpty()) << "The program ended before its script";
    script_.clear();
    return result;
  }

  /// Once the start has run, and not during a scan.
  static bool Between() {
    const agent::AgentState state = agent::TheAgent().state;
    return !agent::TheAgent().cycle_running && state != agent::AGENT_STARTING &&
           state != agent::AGENT_OPENING && state != agent::AGENT_SCANNING;
  }

  /// How a line of this moment begins.
  static std::string Stamp(const OSDATETIME& at = kMonday) {
    return DateTimeText(at, nullptr, kShortDate | kTimeWithSeconds) + "  ";
  }
  static std::string Today() { return DateTimeText(kMonday, nullptr, kShortDate); }

  /// Adds a step to the script. The program takes the steps in turn whenever it looks for input,
  /// also during a scan; each waits until `ready`, by default for a moment between scans.
  void Then(std::function<void()> action, std::function<bool()> ready = Between) {
    script_.push_back({std::move(ready), std::move(action)});
  }

  static bool InScan() { return agent::TheAgent().cycle_running; }

  static HWND Window() { return FindWindow(agent::kWindowClass, nullptr); }

  void Command(uint16_t id) {
    Then([id] { PostMessage(Window(), WM_COMMAND, id); });
  }

  /// Lets so many seconds pass, a second at a time, so that each timer has its turn.
  void Pass(int seconds) {
    for (int i = 0; i < seconds; ++i) Then([] { Sleep(1000); });
  }

  static std::string ListLines() {
    const HWND list = GetWindow(Window(), GW_CHILD);
    std::string lines;
    const LRESULT count = SendMessage(list, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
      char text[agent::kTextSize] = {};
      SendMessage(list, LB_GETTEXT, i, ToParam(text));
      lines += text + std::string("\n");
    }
    return lines;
  }

  /// Notes what the list box shows at this point of the script.
  void NoteList() {
    Then([this] { shown_.push_back(ListLines()); });
  }

  /// Notes the log as it is at this point of the script.
  void NoteLog(int number = 0) {
    Then([this, number] { logged_.push_back(Log(number)); });
  }

  /// "+" for each command that the menu enables, "-" for each that it grays.
  void NoteMenu(std::initializer_list<uint16_t> commands) {
    Then([this, ids = std::vector<uint16_t>(commands)] {
      const HMENU menu = GetMenu(Window());
      SendMessage(Window(), WM_INITMENU, menu.value);
      std::string states;
      for (const uint16_t id : ids) {
        states += GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED ? '-' : '+';
      }
      shown_.push_back(states);
    });
  }

  std::string Log(int number = 0) const { return site_.Read(Format("logs/agent%d.log", number)); }

  static size_t Count(const std::string& text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  std::vector<std::string> boxes_;
  std::vector<std::string> shown_;
  std::vector<std::string> logged_;

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };

  // Queued again after each look. A step taken ends the look, so that the program goes on; a step
  // that waits lets time pass, so that the timers go on.
  void Advance() {
    constexpr int kPatience = 10'000;
    constexpr uint32_t kPause = 100;
    bool taken = false;
    if (!script_.empty() && script_.front().ready()) {
      const Step step = std::move(script_.front());
      script_.pop_front();
      looks_ = 0;
      taken = true;
      step.action();
    } else if (++looks_ > kPatience) {
      ADD_FAILURE() << "A step waited in vain; " << script_.size() << " were left\n" << ListLines();
      script_.clear();
      PostMessage(Window(), WM_CLOSE);
    }
    if (script_.empty()) return;
    user::Then([this] { Advance(); });
    if (taken) {
      PostMessage(Window(), WM_NULL);
    } else {
      Sleep(kPause);
    }
  }

  std::deque<Step> script_;
  int looks_ = 0;
};

}  // namespace brevon::testing
