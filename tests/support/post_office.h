// People, rooms, agents and their mail, in the site of the running test.
// Link QWDIR, QWXPORT and QWMAIL.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "services/address_book.h"
#include "services/ids/general.h"
#include "services/mail_store.h"
#include "services/resources.h"
#include "services/transport.h"

namespace brevon::testing {

/// Ends the program when a test's post office cannot be set up. Benchmarks use this header too.
inline void RequirePostOffice(bool done, const char* action, const std::string& name) {
  if (done) return;
  std::fprintf(stderr, "The post office could not %s \"%s\".\n", action, name.c_str());
  std::abort();
}

/// Adds any entry: `AddToDirectory({.name = "Ann", .deputies = {"Bob"}}, "secret")`.
inline void AddToDirectory(const directory::Entry& entry, std::string_view password = {}) {
  RequirePostOffice(directory::AddEntry(entry, password), "add", entry.name);
}

/// Their database file, which the test makes, is the one that `NETMAKENAME` names with a context.
inline void AddUser(const std::string& name, const std::string& agent = {}) {
  AddToDirectory({.name = name, .served_by = agent});
}
inline void AddRoom(const std::string& name, const std::string& agent = {}) {
  AddToDirectory({.name = name, .kind = kDirRoom, .served_by = agent});
}
inline void AddAgent(const std::string& name, std::string_view password = {}) {
  AddToDirectory({.name = name, .is_agent = true}, password);
}

/// Sets a key of the private profile: `SetMailSetting(transport::kSettings, "Sends", "1")`.
inline void SetMailSetting(const char* section, const char* key, const char* value) {
  const std::string profile = SystemString(ids::kPrivateProfile);
  RequirePostOffice(WritePrivateProfileString(section, key, value, profile.c_str()), "set", key);
}

inline directory::Entry EntryOf(const std::string& name) {
  const auto entries = directory::FindEntries(name);
  RequirePostOffice(entries && entries->size() == 1, "find", name);
  return entries->front();
}

inline mail::Mailbox MailboxOf(const std::string& name) {
  return mail::Mailbox(EntryOf(name).mail_file);
}

inline mail::Item MailItem(std::string name, std::string_view content) {
  return {std::move(name), Bytes(content.begin(), content.end())};
}

/// Delivers under any sender's name, as a mail server could:
/// `DeliverMail("Agent", {.sender = "Ann", .items = {MailItem("ATTACH", request)}})`.
inline void DeliverMail(const std::string& to, const mail::Mail& mail,
                        std::string_view folder = {}) {
  const directory::Entry recipient = EntryOf(to);
  mail::Place place;
  RequirePostOffice(mail::Deliver(mail, {&recipient, 1}, folder, place) == 0, "deliver to", to);
}

inline std::vector<mail::Place> ListMail(const std::string& name, std::string_view folder = {}) {
  std::vector<mail::Place> places;
  RequirePostOffice(MailboxOf(name).List(folder, places) == 0, "list the mail of", name);
  return places;
}

/// The mail in a folder, in the order of delivery.
inline std::vector<mail::Mail> ReadMail(const std::string& name, std::string_view folder = {}) {
  const mail::Mailbox mailbox = MailboxOf(name);
  std::vector<mail::Mail> mails;
  for (mail::Place& place : ListMail(name, folder)) {
    RequirePostOffice(mailbox.Read(place, mails.emplace_back()) == 0, "read", place.file);
  }
  return mails;
}

/// The same, and removes it.
inline std::vector<mail::Mail> TakeMail(const std::string& name, std::string_view folder = {}) {
  std::vector<mail::Mail> mails = ReadMail(name, folder);
  for (mail::Place& place : ListMail(name, folder)) {
    RequirePostOffice(MailboxOf(name).Remove(place) == 0, "remove", place.file);
  }
  return mails;
}

}  // namespace brevon::testing
