#include "services/logon.h"

#include <algorithm>

#include "platform/handle_table.h"
#include "platform/task.h"
#include "services/directory/book.h"
#include "services/directory/password.h"
#include "services/support.h"

namespace brevon::directory {
namespace {

constexpr char kFallbackUser[] = "User";

struct Logon {
  std::string user;
  HTASK task;
};

struct Logons {
  HandleTable<HXPORT, Logon> table;
  std::vector<HXPORT> oldest_first;
};

bool IsOrStandsIn(const Entry& user, const Entry& other) {
  return &user == &other ||
         std::any_of(other.deputies.begin(), other.deputies.end(),
                     [&](const std::string& name) { return EqualIgnoringCase(name, user.name); });
}

}  // namespace

std::string DefaultUser() {
  return services::TextSetting(kSettings, kDefaultUserKey, kFallbackUser);
}

DIRRESULT Authenticate(std::string_view user, std::string_view password, Entry& entry) {
  const DIRRESULT found = FindEntry(user.empty() ? DefaultUser() : std::string(user), entry);
  if (found == kDirFailed) return kDirFailed;
  const bool granted = found == kDirOk && (entry.password_hash.empty() ||
                                           PasswordMatches(password, entry.password_hash));
  return granted ? kDirOk : kDirNotFound;
}

DIRRESULT AuthorizeSender(std::string_view user, std::string& sender) {
  const Book* book = Book::Current();
  if (!book) return kDirFailed;
  const Entry* self = book->Named(user);
  if (!self) return kDirNotFound;

  const Book::Matches matches = book->Match(sender.empty() ? user : sender);
  const Entry* other = matches.size() == 1 ? matches.front() : nullptr;
  if (!self->is_agent && !(other && IsOrStandsIn(*self, *other))) return kDirNotFound;
  if (other) sender = other->name;
  return kDirOk;
}

DIRRESULT AuthorizeReader(std::string_view user, std::string_view mail_file) {
  const Book* book = Book::Current();
  if (!book) return kDirFailed;
  const Entry* self = book->Named(user);
  const auto grants = [&](const Entry& owner) {
    return EqualIgnoringCase(owner.mail_file, mail_file) &&
           (IsOrStandsIn(*self, owner) || (self->is_agent && owner.is_agent));
  };
  const bool granted = self && std::any_of(book->entries().begin(), book->entries().end(), grants);
  return granted ? kDirOk : kDirNotFound;
}

HXPORT BeginLogon(std::string user) {
  Logons& logons = LibraryData<Logons>();
  const HXPORT transport =
      logons.table.Add(std::make_unique<Logon>(Logon{std::move(user), GetCurrentTask()}));
  if (transport) logons.oldest_first.push_back(transport);
  return transport;
}

void EndLogon(HXPORT transport) {
  Logons& logons = LibraryData<Logons>();
  logons.table.Remove(transport);
  std::erase(logons.oldest_first, transport);
}

HXPORT LatestLogon() {
  const Logons& logons = LibraryData<Logons>();
  const auto latest =
      std::find_if(logons.oldest_first.rbegin(), logons.oldest_first.rend(),
                   [&](HXPORT each) { return logons.table.Find(each)->task == GetCurrentTask(); });
  return latest == logons.oldest_first.rend() ? nullptr : *latest;
}

const char* UserOf(HXPORT transport) {
  const Logon* logon = LibraryData<Logons>().table.Find(transport);
  return logon ? logon->user.c_str() : nullptr;
}

}  // namespace brevon::directory
