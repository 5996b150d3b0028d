// QWDIR for those who keep the site: whole entries, and adding them to directory.ini.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/directory.h"

namespace brevon::directory {

inline constexpr size_t kMaxNameLength = 79;

/// A person, room or agent. What is left empty when it is added gets the default beside it.
struct Entry {
  /// Without control characters, "=?" or any of []|; and without blanks at either end or in a row.
  std::string name;
  std::string full_name;  ///< The name.
  DIRUSERKIND kind = kDirPerson;
  bool is_agent = false;              ///< An agent, or the entry that one logs on with.
  std::string served_by;              ///< The agent that serves this entry.
  std::vector<std::string> deputies;  ///< Who may send under this name and open its mail.
  std::string location;               ///< "C:\users"
  std::string file;  ///< `FileNameFor(name)`, `kUserFileExtension`; none for an agent.
  std::string address;
  std::string group;
  std::string free_time;
  std::string mail_server;    ///< "Local"
  std::string mail_file;      ///< The name. Entries with one mail file share a mailbox.
  std::string password_hash;  ///< From crypt(3). Without one, any password logs on.
};

/// Appends `entry` to the directory in one atomic step, with the hash of `password` unless that is
/// empty. False, with the error recorded, for a name that is taken or a text that cannot be stored.
BRV_VISIBLE bool AddEntry(Entry entry, std::string_view password = {});

/// Whether `AddEntry` would take `entry` now, password aside: false, with the error recorded as it
/// would record it, for a name that is taken or a text that cannot be stored.
BRV_VISIBLE bool CheckEntry(const Entry& entry);

/// The entries that `name` matches; nothing, with the error recorded, when the directory is faulty.
BRV_VISIBLE std::optional<std::vector<Entry>> FindEntries(std::string_view name);

/// All entries, in the order of the file; nothing as above.
BRV_VISIBLE std::optional<std::vector<Entry>> ListEntries();

/// Any name as one harmless file name: "Room 1/b" is "room_1%2Fb". Only case is lost.
BRV_VISIBLE std::string FileNameFor(std::string_view name);

/// What follows `FileNameFor` in the name of a new entry's file.
inline constexpr char kUserFileExtension[] = ".brv";

}  // namespace brevon::directory
