// A file's access list, and the level that it gives a user.
#pragma once

#include <string_view>

#include "portdb/sharing/locks.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {

namespace access_entry {
inline constexpr uint32_t kSize = 112;
inline constexpr Member<uint32_t> kNext{24};
inline constexpr Member<DBACCESSLEVEL> kLevel{28};
inline constexpr Member<uint16_t> kDirectoryValue{30};
inline constexpr Area kName{32, 80};
/// The longest name that an entry holds.
inline constexpr size_t kMaxName = kName.size / sizeof(char16_t) - 1;
}  // namespace access_entry

/// The first entry with exactly this name; an empty object when there is none; nothing on an error.
std::optional<Object> FindAclEntry(File& file, std::string_view name);

/// The level of the entry at `offset`, or the default level for offset 0; nothing on an error.
std::optional<DBACCESSLEVEL> AclLevel(File& file, uint32_t offset);

/// Gives a complete entry its place in the file and links it in at the head of the list.
bool LinkAclEntry(File& file, Object& entry);
/// A new entry that the caller links in.
std::optional<Object> NewAclEntry(File& file, std::string_view name, DBACCESSLEVEL level);

/// Takes the entry at `offset` out of the list and frees its space. An entry that the list does
/// not reach marks the file damaged.
bool UnlinkAclEntry(File& file, uint32_t offset);

/// Stores a copy of an entry, with its id, level and name, at the head of the list.
bool WriteAclEntry(File& file, Object entry);
/// Stores a new entry there.
bool WriteAclEntry(File& file, std::string_view name, DBACCESSLEVEL level);

/// Gives a new file its owner and its default level.
bool SetInitialOwner(File& file, HDIRCONTEXT context, DBACCESSLEVEL default_level);

/// Decides the file's level, which may be `DBACCESS_NONE`, and whether it is to be shared.
bool AccessAtOpen(File& file, HDIRCONTEXT context, bool no_prompt);

/// The body of an export for the owner: runs `change` under a write lock and writes the header.
bool ChangeAsOwner(DBFILE file, auto change) {
  if (!CheckHandle(file) || !RequireLevel(file->level, DBACCESS_OWNER)) return false;
  WriteLock lock(*file);
  return lock && lock.Finish(change() && WriteHeader(*file));
}

}  // namespace brevon::portdb
