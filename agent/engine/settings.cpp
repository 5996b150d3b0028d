#include "agent/engine/settings.h"

#include <charconv>

#include "agent/engine/errors.h"
#include "agent/engine/output.h"
#include "platform/text.h"

namespace brevon::agent {
namespace {

constexpr uint16_t kOneHour = 3600;
/// Tells a missing key from an empty one. It is nobody's password.
constexpr char kNoPassword[] = "#!#KiTpqnszao#!#HgUhnazmzi#!#";

/// Takes a key's value, unless that is empty.
bool Take(std::string value, std::string& setting) {
  if (value.empty()) return false;
  setting = std::move(value);
  return true;
}

/// Whether reading the profile failed, which leaves every key missing.
bool ProfileUnreadable() {
  return OSERRORGETERRORVALUE() != RV_Success &&
         EqualIgnoringCase(TextIn(OSERRORGETERRORINFO()->text), TheAgent().profile);
}

bool Require(const char* key, bool present) {
  // The profile's own error says why a key is missing from a profile that could not be read.
  if (!present && !ProfileUnreadable())
    Say(kLevelError, ids::kSettingMissing, key, kAgentSection, TheAgent().profile);
  return present;
}

/// Digits alone, of a number that fits 16 bits.
bool IsWholeNumber(std::string_view text) {
  uint16_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

/// Seconds, as the profile reads them. A text that is no such number still reads as something,
/// often 0, which may stop the work that the key times; so it is told.
uint16_t IntervalSetting(const char* key, uint16_t fallback) {
  const uint16_t seconds = NumberSetting(key, fallback);
  const std::string text = TextSetting(key);
  if (!text.empty() && !IsWholeNumber(Trim(text))) {
    Say(kLevelWarning, ids::kIntervalNotANumber, key, kAgentSection, TheAgent().profile, text,
        seconds);
  }
  return seconds;
}

void ReadNumbers(AGENTCONTEXT& agent) {
  Settings& settings = agent.settings;
  if (!ReadOutputDetail()) {
    Say(kLevelWarning, ids::kDetailOutOfRange, kOutputDetailKey, kAgentSection, agent.profile);
  }
  settings.poll_frequency = IntervalSetting(kPollFrequencyKey, kDefaultPollFrequency);
  settings.retry_frequency = IntervalSetting(kRetryFrequencyKey, kDefaultRetryFrequency);
  settings.stats_frequency = IntervalSetting("StatsFrequency", kOneHour);
  settings.restart_frequency = IntervalSetting("RestartFrequency", kOneHour);
  settings.post_office_frequency =
      agent.mail.transport_sends ? 0 : IntervalSetting("KQDownFrequency", kOneHour);
  settings.gateway_session = agent.is_add_in ? 1 : NumberSetting(kGatewaySessionKey, 1);
}

void ReadPassword(AGENTCONTEXT& agent) {
  const std::string fallback =
      agent.is_add_in ? TextSetting("DefaultPassword", {}, kProfilePrivateThenShared) : kNoPassword;
  std::string password = TextSetting("Password", fallback);
  if (agent.is_add_in || password != kNoPassword) agent.settings.password = std::move(password);
}

std::string ContainerPath() {
  std::string path = TextSetting(kContainerPathKey);
  if (path.ends_with('\\')) path.pop_back();
  return path;
}

}  // namespace

uint16_t NumberSetting(const char* key, uint16_t fallback) {
  return OSGETPROFILEINT(kAgentSection, key, fallback, TheAgent().profile.c_str(), kProfilePrivate);
}

std::string TextSetting(const char* key, const std::string& fallback, OSPROFILELOCATION location,
                        const char* section) {
  char text[kTextSize];
  OSGETPROFILESTRING(section, key, fallback.c_str(), text, sizeof text, TheAgent().profile.c_str(),
                     location);
  return text;
}

bool ReadOutputDetail() {
  const uint16_t detail = NumberSetting(kOutputDetailKey, kDefaultOutputDetail);
  const bool valid = detail >= kLevelError && detail <= kLevelDiagnostic;
  TheAgent().settings.output_detail = valid ? detail : kDefaultOutputDetail;
  return valid;
}

bool AGENTREADCONFIG() {
  AGENTCONTEXT& agent = TheAgent();
  Settings& settings = agent.settings;
  settings.was_read = true;
  ReadNumbers(agent);
  ReadPassword(agent);

  bool complete = !agent.mail.needs_container_path ||
                  Require(kContainerPathKey, Take(ContainerPath(), settings.container_path));
  const bool has_agent_name = Take(TextSetting(kAgentNameKey), settings.agent_name);
  settings.agent_name_configured |= has_agent_name;
  if (agent.mail.needs_user_name) {
    complete &= Require(kUserNameKey, Take(TextSetting(kUserNameKey), settings.user_name));
  } else {
    complete &= Require(kAgentNameKey, has_agent_name);
    settings.mail_file_configured |= Take(TextSetting("MailFile"), settings.mail_file);
  }
  return complete || Refuse(ids::kSettingsIncomplete);
}

}  // namespace brevon::agent
