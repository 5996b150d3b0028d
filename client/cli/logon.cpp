/*
 * Checks that there is a site, resolves a typed name to a single directory entry, and runs an
 * action under that user's mail logon. AsUser finds the user first, then settles the password,
 * starts the transport and logs on, and a failure at any step keeps the action from running.
 */
#include "client/cli/logon.h"

#include "client/cli/terminal.h"
#include "client/core/refusal.h"
#include "platform/file.h"
#include "services/transport.h"

namespace brevon::client {

bool RequireSite() {
  // Being denied access to the file shows that it exists, so only other failures are told as a
  // missing site.
  return _lopen("directory.ini", OF_EXIST) != HFILE_ERROR ||
         DosExtendedError() == kDosAccessDenied ||
         Refuse("There is no site in %s. Run \"brevon init\", or set BREVON_HOME.",
                Utf8ToAnsi(SiteDirectory()));
}

std::optional<directory::Entry> FindUser(const std::string& typed) {
  const std::string name = Utf8ToAnsi(typed);
  const auto entries = directory::FindEntries(name);
  if (entries && entries->size() == 1) return entries->front();
  if (entries && entries->empty())
    Refuse("The directory knows nobody called %s. %s", name, WhereNamesAre());
  if (entries && !entries->empty()) Refuse("Several entries of the directory are called %s.", name);
  return std::nullopt;
}

bool AsUser(const std::string& typed, const std::function<bool(HXPORT)>& action,
            std::optional<std::string> password) {
  const auto user = FindUser(typed);
  if (!user) return false;
  if (!password) password = user->password_hash.empty() ? "" : AskPassword(user->name);
  if (!password || !XPORTSTART()) return false;
  // Declared before the logon, since locals are destroyed in reverse order: the logon ends first,
  // then the transport stops.
  const ScopeExit stop(XPORTSTOP);
  const MailLogon logon = LogOnToMail(user->name.c_str(), password->c_str());
  return logon && action(logon.get());
}

}  // namespace brevon::client
