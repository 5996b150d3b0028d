#include "portdb/access/access_list.h"

#include "platform/text.h"
#include "portdb/access.h"
#include "portdb/access/password.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/text.h"
#include "services/directory.h"
#include "services/transport.h"

namespace brevon::portdb {
namespace {

using access_entry::kMaxName;

struct User {
  DIRRESULT standing;
  std::string name;
};

std::optional<User> CurrentUser(const File& file, HDIRCONTEXT context) {
  char name[kVirtualNameSize] = "";
  const DIRRESULT standing = DIRGETCURRENTUSER(file.owner, context, name, sizeof name, nullptr);
  if (standing == kDirBufferTooSmall) Fail(RV_Warning, "");
  if (standing == kDirFailed || standing == kDirBufferTooSmall) return std::nullopt;
  return User{standing, name};
}

/// A network file also lists its own name as an owner.
bool ListNetworkOwners(File& file, const std::string& user) {
  char shown[kMaxPath];
  if (!NETGETDISPLAYNAME(file.name(), shown, sizeof shown, nullptr)) return false;
  return (user == shown || WriteAclEntry(file, user, DBACCESS_OWNER)) &&
         WriteAclEntry(file, shown, DBACCESS_OWNER);
}

bool ApplyAccessList(File& file, const User& user) {
  BOOL on_network = false;
  if (!NETISNETWORKNAME(file.name(), &on_network)) return false;
  const bool single_user = file.header.Get(header::kSingleUser) && !on_network;
  const bool has_list = file.header.Get(header::kFirstAccessEntry) != 0;
  const std::optional<Object> entry = FindAclEntry(file, user.name);
  if (!entry) return false;

  const bool listed = !entry->empty();
  file.level = std::min(file.wanted_level, listed ? entry->Get(access_entry::kLevel)
                                                  : file.header.Get(header::kDefaultLevel));
  if (single_user && (listed || !has_list)) file.shared = false;
  if (has_list && file.level == DBACCESS_LOWEST && file.wanted_level > DBACCESS_LOWEST) {
    file.level = DBACCESS_NONE;
  }
  const bool unverified = user.standing == kDirUnverifiedUser && file.level > DBACCESS_LOWEST;
  return !unverified || CheckFilePassword(file, file.owner);
}

bool MakeOwner(File& file, std::string_view name) {
  std::optional<Object> entry = FindAclEntry(file, name);
  if (!entry) return false;
  if (entry->empty()) return WriteAclEntry(file, name, DBACCESS_OWNER);
  entry->Set(access_entry::kLevel, DBACCESS_OWNER);
  return WriteObject(file, *entry);
}

}  // namespace

std::optional<Object> FindAclEntry(File& file, std::string_view name) {
  const std::optional<std::u16string> wanted = ToStoredText(name, kMaxName);
  if (!wanted) return std::nullopt;
  ChainGuard guard(file);
  for (uint32_t offset = file.header.Get(header::kFirstAccessEntry); offset != 0;) {
    std::optional<Object> entry = ReadObject(file, offset, kAccessTag, access_entry::kSize);
    if (!entry || !guard.Visit(offset)) return std::nullopt;
    const std::u16string stored = LoadText(entry->bytes(access_entry::kName));
    const std::optional<int> order = CompareText(stored.c_str(), wanted->c_str(), Case::kCounts);
    if (!order) return std::nullopt;
    if (*order == 0) return entry;
    offset = entry->Get(access_entry::kNext);
  }
  return Object();
}

std::optional<DBACCESSLEVEL> AclLevel(File& file, uint32_t offset) {
  if (offset == 0) return file.header.Get(header::kDefaultLevel);
  const std::optional<Object> entry = ReadObject(file, offset, kAccessTag, access_entry::kSize);
  if (!entry) return std::nullopt;
  return entry->Get(access_entry::kLevel);
}

bool LinkAclEntry(File& file, Object& entry) {
  const uint32_t offset = AllocateSpace(file, access_entry::kSize);
  if (offset == 0) return false;
  entry.Resize(access_entry::kSize);
  entry.Set(object::kOffset, offset);
  entry.Set(access_entry::kNext, file.header.Get(header::kFirstAccessEntry));
  file.header.Set(header::kFirstAccessEntry, offset);
  return WriteHeader(file) && WriteObject(file, entry);
}

bool UnlinkAclEntry(File& file, uint32_t offset) {
  const std::optional<Object> entry = ReadObject(file, offset, kAccessTag, access_entry::kSize);
  if (!entry) return false;
  const uint32_t next = entry->Get(access_entry::kNext);
  bool unlinked = false;
  if (file.header.Get(header::kFirstAccessEntry) == offset) {
    file.header.Set(header::kFirstAccessEntry, next);
    unlinked = WriteHeader(file);
  } else {
    ChainGuard guard(file);
    for (uint32_t at = file.header.Get(header::kFirstAccessEntry); at != 0;) {
      std::optional<Object> before = ReadObject(file, at, kAccessTag, access_entry::kSize);
      if (!before || !guard.Visit(at)) return false;
      at = before->Get(access_entry::kNext);
      if (at != offset) continue;
      before->Set(access_entry::kNext, next);
      unlinked = WriteObject(file, *before);
      break;
    }
    if (!unlinked && OSERRORGETERRORVALUE() == RV_Success) Damaged(file);
  }
  return unlinked && FreeSpace(file, offset, access_entry::kSize);
}

std::optional<Object> NewAclEntry(File& file, std::string_view name, DBACCESSLEVEL level) {
  const std::optional<std::u16string> stored = ToStoredText(name, kMaxName);
  if (!stored) return std::nullopt;
  Object entry(kAccessTag, access_entry::kSize);
  entry.Set(object::kId, NewId(file));
  entry.Set(access_entry::kLevel, level);
  StoreText(entry.bytes(access_entry::kName), *stored);
  return entry;
}

bool WriteAclEntry(File& file, Object entry) {
  entry.Set(access_entry::kDirectoryValue, 0);
  return LinkAclEntry(file, entry);
}

bool WriteAclEntry(File& file, std::string_view name, DBACCESSLEVEL level) {
  std::optional<Object> entry = NewAclEntry(file, name, level);
  return entry && WriteAclEntry(file, std::move(*entry));
}

bool SetInitialOwner(File& file, HDIRCONTEXT context, DBACCESSLEVEL default_level) {
  file.level = DBACCESS_OWNER;
  if (!context) {
    file.header.Set(header::kDefaultLevel, default_level);
    return default_level >= DBACCESS_CREATE || Fail(RV_Warning, "");
  }
  file.header.Set(header::kDefaultLevel, DBACCESS_OWNER);
  if (XPORTQUERYFEATURE(kXportStandAlone)) {
    file.header.Set(header::kSingleUser, true);
    return true;
  }

  const std::optional<User> user = CurrentUser(file, context);
  BOOL on_network = false;
  if (!user || !NETISNETWORKNAME(file.name(), &on_network)) return false;
  if (!on_network) return WriteAclEntry(file, user->name, DBACCESS_OWNER);
  if (user->standing != kDirUnverifiedUser) {
    file.header.Set(header::kDefaultLevel, std::max(default_level, DBACCESS_LOWEST));
  }
  return ListNetworkOwners(file, user->name);
}

bool AccessAtOpen(File& file, HDIRCONTEXT context, bool no_prompt) {
  const std::optional<User> user = CurrentUser(file, context);
  if (!user) return false;
  if (user->standing == kDirTrustedUser || user->standing == kDirOwnerUser) {
    file.level = user->standing == kDirOwnerUser ? DBACCESS_OWNER : DBACCESS_CREATE;
    return true;
  }
  if (!XPORTQUERYFEATURE(kXportStandAlone)) return ApplyAccessList(file, *user);
  file.level = DBACCESS_OWNER;
  if (file.header.Get(header::kSingleUser)) file.shared = false;
  return CheckFilePassword(file, no_prompt ? nullptr : file.owner);
}

}  // namespace brevon::portdb

using namespace brevon::portdb;

DBACCESSLEVEL DBACLGETACCESSLEVEL(DBFILE file) { return DBFILEGETACCESSLEVEL(file); }

BOOL DBACLSETOWNER(DBFILE file, const char* name, DBACCESSLEVEL default_level) {
  return ChangeAsOwner(file, [&] {
    file->header.Set(header::kDefaultLevel, default_level);
    return MakeOwner(*file, brevon::TextOrEmpty(name));
  });
}

BOOL DBACLSETSINGLEUSER(DBFILE file, BOOL single_user) {
  return ChangeAsOwner(file, [&] {
    file->header.Set(header::kSingleUser, single_user);
    return true;
  });
}

BOOL DBACLGETSINGLEUSER(DBFILE file, BOOL* single_user) {
  if (!CheckHandle(file)) return false;
  const ReadLock lock(*file);
  if (lock) *single_user = file->header.Get(header::kSingleUser);
  return static_cast<bool>(lock);
}
