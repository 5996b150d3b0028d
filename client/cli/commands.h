// The verbs of the command line. Each returns false with its error recorded.
#pragma once

#include <string>
#include <vector>

#include "client/core/calendar.h"

namespace brevon::client {

/// What separates the names that one argument gives, as in "--to Ann,Bob".
inline constexpr char kNameSeparator = ',';

/// The words that `answer` takes, by `Choice`.
inline constexpr const char* kChoiceWords[] = {"accept", "decline", "delegate"};

/// What was typed, in UTF-8. Each verb uses some of it.
struct Arguments {
  std::string user;    ///< Who acts, or whose entry or file is meant.
  std::string person;  ///< The delegate, or whose busy time is meant.
  std::vector<std::string> attendees;
  std::vector<std::string> attachments;
  std::string text;
  std::string start;
  std::string end;
  uint32_t number = 0;  ///< Of an entry or a message.
  uint16_t minutes = 0;
  Repeat repeat = Repeat::kNever;
  Choice choice = Choice::kAccept;
  bool room = false;
  bool automatic = false;
  bool with_password = false;
};

/// How `brevon repair` ends when the file that it rebuilt lacks some of what the damaged one held
/// or referred to. A repair that could not rebuild the file ends with 1, as every failure does.
inline constexpr int kExitLeftOut = 3;

/// Has the program end with `status` in place of 0, if the command succeeds.
void EndWith(int status);

// For whoever keeps the site.
bool InitSite(const Arguments& arguments);
bool AddUser(const Arguments& arguments);
bool RepairFile(const Arguments& arguments);

// For one user, who is logged on first.
bool Invite(const Arguments& arguments);
bool Move(const Arguments& arguments);
bool Cancel(const Arguments& arguments);
bool ShowInbox(const Arguments& arguments);
bool Answer(const Arguments& arguments);
bool ShowCalendar(const Arguments& arguments);
bool ShowBusyTime(const Arguments& arguments);

}  // namespace brevon::client
