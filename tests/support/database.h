// Database files in the site of the running test. Benchmarks and fuzz targets use this header too.
// Link QWPORTDB, QWISOLAT, QWDIR, QWRES and QWDEFEND.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "foundation/instance.h"
#include "foundation/profile.h"
#include "platform/task.h"
#include "portdb/access.h"
#include "portdb/owners.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::testing {

/// A file in the users directory counts as lying on the network, and is always shared.
inline constexpr char kSharedFile[] = "C:\\users\\shared.brv";
inline constexpr char kLocalFile[] = "C:\\local.brv";

/// Ends the program when a test's database cannot be set up.
inline void RequireDatabase(bool done, const char* action) {
  if (done) return;
  std::fprintf(stderr, "The database could not %s: %s\n", action,
               OSERRORGETRVERRORSTRING(OSERRORGETERRORVALUE()));
  std::abort();
}

/// The current task as a user of the database. Declare it after the site.
class DatabaseClient {
 public:
  DatabaseClient() { RequireDatabase(task_ && PORTDBINIT(), "start"); }
  DatabaseClient(const DatabaseClient&) = delete;
  DatabaseClient& operator=(const DatabaseClient&) = delete;
  ~DatabaseClient() { PORTDBEXIT(); }

 private:
  ClientTask task_;
};

/// How a busy lock is waited for. It counts only before the first lock is taken.
inline void SetLockPatience(int16_t pause_ms, int16_t pauses) {
  const std::string profile = SystemString(ids::kPrivateProfile);
  OSWRITEPROFILEINT("MultiUser", "Pause Delay", pause_ms, profile.c_str(), kProfilePrivate);
  OSWRITEPROFILEINT("MultiUser", "Pauses Before Alert", pauses, profile.c_str(), kProfilePrivate);
}

/// Empty, with the error recorded, when the open fails.
inline DatabaseFile OpenDatabase(const char* name = kSharedFile,
                                 DBACCESSLEVEL level = DBACCESS_OWNER, HWND owner = nullptr) {
  return DatabaseFile(DBFILEOPEN(owner, name, kUserFileTags, nullptr, nullptr, level));
}

/// Another handle, with a cache and locks of its own, as a second user has. Use it like any other.
inline DatabaseFile OpenAsAnotherUser(const char* name = kSharedFile,
                                      DBACCESSLEVEL level = DBACCESS_OWNER, HWND owner = nullptr) {
  const HTASK other = CreateTask();
  const HTASK self = SwitchTask(other);
  DatabaseFile file = OpenDatabase(name, level, owner);
  const OSERRORINFO error = *OSERRORGETERRORINFO();
  SwitchTask(self);
  TerminateApp(other);
  if (!file) *OSERRORGETERRORINFO() = error;
  return file;
}

/// Creates and opens a shared file without an access list, which everybody owns.
inline DatabaseFile NewDatabase(const char* name = kSharedFile, bool tombstones = false) {
  RequireDatabase(
      DBFILECREATE(nullptr, name, DBFILETAG_USER, DBACCESS_OWNER, nullptr, nullptr, tombstones),
      "create a file");
  DatabaseFile file = OpenDatabase(name);
  RequireDatabase(static_cast<bool>(file), "open a new file");
  return file;
}

/// The same for a single user: nothing reaches the disk before `DBFILECOMMIT`.
inline DatabaseFile NewUnsharedDatabase(const char* name = kLocalFile, bool tombstones = false) {
  RequireDatabase(DBACLSETSINGLEUSER(NewDatabase(name, tombstones).get(), true), "stop sharing");
  DatabaseFile file = OpenDatabase(name);
  RequireDatabase(file && !DBFILEISLOCKING(file.get()), "open a file unshared");
  return file;
}

/// Creates and opens a table; `fields` are numbered from `kFirstOwnField`.
inline Table NewTable(DBFILE file, const char* name, uint32_t type,
                      std::initializer_list<DBFIELDDEF> fields) {
  FileWriteLock lock(file);
  RequireDatabase(lock && DBTABLECREATE(file, name, type), "create a table");
  Table table = OpenTable(file, name);
  const auto count = static_cast<uint16_t>(fields.size());
  RequireDatabase(
      table && DBFIELDCREATEINDIRECT(table.get(), fields.begin(), count) == count && lock.Commit(),
      "create fields");
  return table;
}

}  // namespace brevon::testing
