// The preferences dialog: the agent's settings in section [Agent] of the private profile.
#pragma once

#include <string>

#include "agent/engine/agent.h"

/// The dialog procedure of "AGENTPREFS". Its WM_INITDIALOG takes the `Preferences`.
BRV_EXPORT LRESULT AGENTPREFSPROC(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam);

namespace brevon::agent {

inline constexpr char kMaxLogFilesKey[] = "MaxLogFiles";
inline constexpr char kLogFilesDirKey[] = "LogFilesDir";
inline constexpr uint16_t kDefaultMaxLogFiles = 2;

/// The log's settings as the program holds them.
struct LogSettings {
  uint16_t max_files = kDefaultMaxLogFiles;
  std::string directory;  ///< As configured; empty for the default.
};

class Preferences {
 public:
  Preferences(AGENTCONTEXT& agent, LogSettings& log) : agent_(agent), log_(log) {}

  /// Runs the dialog. Returns 1 after OK, 0 after Cancel and -1 when it could not be shown. A
  /// value written stays written, whatever comes after.
  int16_t Run(HINSTANCE resources, HWND owner);

  /// Whether a changed value is one that the session must be opened again for.
  bool restart_needed() const { return restart_needed_; }

  LRESULT Procedure(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam);

 private:
  bool AGENTPREFSINIT(HWND dialog);
  /// The names, the path and the gateway setting, as far as the mail system takes them.
  bool ShowMailFields(HWND dialog);
  /// The output detail, the log files and the frequencies.
  bool ShowOutputFields(HWND dialog);
  void AGENTPREFSCOMMAND(HWND dialog, uint16_t id, uint16_t code);
  bool Apply(HWND dialog);
  /// The field follows UserName, since AgentName is not configured.
  bool AgentNameFollows() const;

  // Each writes the key when the value changed, reports it and stores it. False when the write
  // failed.
  bool StoreText(const char* key, const std::string& text, std::string& value, bool restart,
                 const std::string& removing_value = {});
  bool StoreNumber(const char* key, uint16_t number, uint16_t& value, uint16_t removing_number,
                   AGENTLEVEL level, bool restart, const std::string& typed = {});
  bool Write(const char* key, const char* value, AGENTLEVEL level, bool restart);

  AGENTCONTEXT& agent_;
  LogSettings& log_;
  bool changed_ = false;
  bool restart_needed_ = false;
};

}  // namespace brevon::agent
