// A site with an agent's mailbox, and the engine behind a front end that only takes notes.
#pragma once

#include <functional>

#include "agent/engine/agent.h"
#include "tests/sched/office.h"
#include "tests/support/agent.h"
#include "tests/support/client.h"

namespace brevon::testing {

inline constexpr char kRetry1[] = "RetryFolder1";
inline constexpr char kRetry2[] = "RetryFolder2";
inline constexpr char kFailed[] = "FailedFolder";
inline constexpr char kOtherMail[] = "OtherMailFolder";

/// Ann invites. Her own agent never runs, so what is sent to her stays in its mailbox.
class AgentSiteTest : public ::testing::Test, public Office {
 protected:
  static constexpr char kAnnsAgent[] = "Far Agent";

  AgentSiteTest() {
    AddAgent(kAnnsAgent);
    AddToDirectory({.name = "Ann", .full_name = "Ann Lee", .served_by = kAnnsAgent});
    Hire("Bob", kAutoEverything);
    SetAgentSetting("UserName", kAgent);
  }

  /// Where the agent's mail lies: "new, FailedFolder", with a place once for each mail.
  static std::string Places() {
    std::string places;
    for (const char* folder : {"", kRetry1, kRetry2, kFailed, kOtherMail}) {
      for (size_t n = ListMail(kAgent, folder).size(); n > 0; --n) {
        places += Format("%s%s", places.empty() ? "" : ", ", *folder ? folder : "new");
      }
    }
    return places;
  }

  /// What the site's tmp holds besides the agents' claims on their mailboxes: the files of mail.
  std::vector<std::string> MailFilesInTmp() const {
    std::vector<std::string> files = site_.List("tmp");
    std::erase_if(files, [](const std::string& file) { return file.ends_with(".RUN"); });
    return files;
  }

  static std::vector<OSDATETIME> Meetings(const std::string& user) {
    return UserAtWork(user).Starts();
  }

  /// Takes the non-delivery notices for Ann, each as "Cy Di: the reason".
  static std::vector<std::string> TakeNotices() {
    std::vector<std::string> notices;
    for (const mail::Mail& mail : TakeMail(kAnnsAgent)) {
      const UniqueMessage message = MessageIn(mail);
      if (BRSMSGTYPE(message.get()) != kMsgNonDelivery) continue;
      std::string names;
      for (const char* name : FindFields<BRS_MSGNONDELIVERYRECIPIENT>(message.get())) {
        names += Format("%s%s", names.empty() ? "" : " ", name);
      }
      notices.push_back(names + ": " + FindField<BRS_MSGNONDELIVERYSTRING>(message.get()));
    }
    return notices;
  }
};

class EngineTest : public AgentSiteTest, public agent::FrontEnd {
 protected:
  ~EngineTest() override { Stop(); }

  /// Runs the engine up to its open session, on the settings of the moment.
  bool Start(bool is_add_in = false) {
    using namespace agent;
    Stop();
    TakeLines();
    NewAgent(*this, is_add_in);
    initialized_ = AGENTINIT();
    started_ = initialized_ && AGENTSTART();
    if (started_ && AGENTOPENSESSION()) return true;
    ShowError();
    return false;
  }

  void Stop() {
    using namespace agent;
    if (std::exchange(started_, false)) {
      AGENTCLOSESESSION();
      AGENTSTOP();
    }
    if (std::exchange(initialized_, false)) AGENTEXIT();
  }

  static bool Cycle(AGENTCYCLEKIND kind = kCycleNewMail) {
    agent::TheAgent().state = agent::AGENT_SCANNING;
    return agent::AGENTRUNCYCLE(kind) && OSERRORGETERRORVALUE() == RV_Success;
  }

  /// What has been logged since the last call.
  std::string TakeLines() {
    std::string log;
    for (const agent::OutputLine& line : std::exchange(lines_, {})) {
      if (line.logged) log += line.margin + line.text + "\n";
    }
    return log;
  }

  void PutLine(const agent::OutputLine& line) override { lines_.push_back(line); }
  bool AGENTPUMPMESSAGE() override { return before_recipient_ && before_recipient_(); }
  bool AGENTARMRESTART(agent::SuspendReason) override { return ++restarts_armed_; }
  void AGENTRESTARTED() override { ++restarts_; }

  std::vector<agent::OutputLine> lines_;
  std::function<bool()> before_recipient_;
  int restarts_armed_ = 0;
  int restarts_ = 0;

 private:
  bool initialized_ = false;
  bool started_ = false;
};

struct Setting {
  const char* section;
  const char* key;
  const char* value;
};

/// Settings that hold for one row of a table.
class ScopedSettings {
 public:
  explicit ScopedSettings(std::vector<Setting> settings) : settings_(std::move(settings)) {
    std::string trace;
    for (const auto& [section, key, value] : settings_) {
      SetSetting(section, key, value);
      trace += Format("%s=%s ", key, value);
    }
    trace_.emplace(__FILE__, __LINE__, trace);
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  ~ScopedSettings() {
    for (const Setting& setting : settings_) SetSetting(setting.section, setting.key, nullptr);
  }

 private:
  std::vector<Setting> settings_;
  std::optional<::testing::ScopedTrace> trace_;
};

inline constexpr Setting kWithoutFolders = {"VIM", "OmitOrdinals", "1002,1003"};

}  // namespace brevon::testing
