// The agent's section of the private profile. docs/agent.md describes the keys.
#pragma once

#include <optional>
#include <string>

#include "foundation/profile.h"

namespace brevon::agent {

inline constexpr char kAgentSection[] = "Agent";

inline constexpr char kOutputDetailKey[] = "OutputDetail";
inline constexpr char kPollFrequencyKey[] = "PollFrequency";
inline constexpr char kRetryFrequencyKey[] = "RetryFrequency";
inline constexpr char kGatewaySessionKey[] = "GatewaySession";
inline constexpr char kContainerPathKey[] = "ContainerPath";
inline constexpr char kUserNameKey[] = "UserName";
inline constexpr char kAgentNameKey[] = "AgentName";

inline constexpr uint16_t kDefaultOutputDetail = 2;
inline constexpr uint16_t kDefaultPollFrequency = 60;
inline constexpr uint16_t kDefaultRetryFrequency = 1800;

/// The room for a name, a path or a setting, with its NUL.
inline constexpr uint16_t kTextSize = 1024;

/// An empty text is one that is not set. The frequencies are seconds, and 0 is never.
struct Settings {
  bool was_read = false;
  uint16_t output_detail = kDefaultOutputDetail;
  bool prefix_all_levels = false;
  uint16_t poll_frequency = 0;
  uint16_t retry_frequency = 0;
  uint16_t stats_frequency = 0;
  uint16_t restart_frequency = 0;
  uint16_t post_office_frequency = 0;
  uint16_t gateway_session = 0;

  // Opening a session completes these.
  std::string container_path;
  std::string user_name;
  std::optional<std::string> password;  ///< Never put out.
  std::string agent_name;
  bool agent_name_configured = false;
  std::string mail_file;
  bool mail_file_configured = false;
};

/// A key of `[Agent]` in the private profile, or `fallback` when it is not set.
uint16_t NumberSetting(const char* key, uint16_t fallback);
/// A key's text from `section` at `location`, by default `[Agent]` of the private profile; fewer
/// than `kTextSize` characters, or `fallback` when it is not set.
std::string TextSetting(const char* key, const std::string& fallback = {},
                        OSPROFILELOCATION location = kProfilePrivate,
                        const char* section = kAgentSection);

/// Reads what the output depends on, and nothing else. False when the detail had to be corrected.
bool ReadOutputDetail();

/// Reads the settings that the bound mail system needs; a key that has gone keeps its value. False,
/// with a line for each missing key and the error recorded, when a session cannot be opened on
/// them.
bool AGENTREADCONFIG();

}  // namespace brevon::agent
