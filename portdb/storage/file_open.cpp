// Opening a database file.

#include "platform/message_box.h"
#include "platform/task.h"
#include "portdb/access/access_list.h"
#include "portdb/sharing/locks.h"
#include "portdb/storage/commit.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/open_files.h"
#include "portdb/storage/table_hooks.h"
#include "services/ids/database.h"

using namespace brevon;
using namespace brevon::portdb;

namespace {

bool OpenBuffer(File& file, HDIRCONTEXT context, FileName name, uint16_t mode) {
  auto buffer = Buffer::Open({file.owner, file.transport}, context, name, mode, true);
  if (!buffer) return false;
  file.buffer = std::move(buffer);
  return true;
}

void ExplainSingleUse(const File& file, HDIRCONTEXT context) {
  char lock_path[kMaxPath];
  char name[kVirtualNameSize];
  if (NETGETLOCALPATH(context, file.lock_file.name().c_str(), lock_path) &&
      NETGETDISPLAYNAME(file.name(), name, sizeof name, nullptr)) {
    ShowMessage(file.owner, ids::kNoLockFile, MB_ICONINFORMATION, PackArgs(lock_path, name));
  }
}

/// Where no lock file can be made, the file is used by one user at a time.
bool OpenLockFile(File& file, HDIRCONTEXT context) {
  const ExpectedError not_created(RV_FileCreationError), read_only(RV_WriteProtect),
      refused(RV_NetworkAccessDenied), denied(RV_AccessDenied);
  file.shared = file.lock_file.Open({file.owner, file.transport}, context, file.buffer->name());
  if (file.shared) return true;
  // One that exists and is closed to us may well be in use by others.
  if (!file.lock_file.missing()) return false;
  if (!(not_created.Take() || read_only.Take() || refused.Take() || denied.Take())) return false;
  if (file.owner) ExplainSingleUse(file, context);
  OSERRORCLEARERROR();
  return true;
}

/// Looks at the file as it is now, which another user may have changed since it was opened.
bool ReadHeader(File& file) {
  if (!file.buffer->Reload()) return false;
  const std::vector<Tag>& accepted = file.accepted_tags;
  if (file.buffer->size() < header::kSize) return Fail(RV_BadID, 0, accepted.front(), 0);
  uint8_t start[sizeof(Tag)];
  if (!file.buffer->Read(0, start)) return false;
  const Tag tag = Get(start, object::kTag);
  if (tag == 0 || std::find(accepted.begin(), accepted.end(), tag) == accepted.end()) {
    return Fail(RV_BadID, tag, accepted.front(), 0);
  }
  return LoadHeader(file, tag);
}

bool ReopenForWritingAlone(File& file, HDIRCONTEXT context) {
  const FileName name = file.buffer->name();
  file.buffer.reset();
  if (!OpenBuffer(file, context, name, kWriteAlone)) {
    const RV error = OSERRORGETERRORVALUE();
    if (error != RV_NetworkAccessDenied && error != RV_AccessDenied && error != RV_WriteProtect) {
      return false;
    }
    OSERRORCLEARERROR();
    if (!OpenBuffer(file, context, name, kReadAlone)) return false;
    file.level = DBACCESS_READ;
  }
  return ReadHeader(file);  // Another single user may have had the file in between.
}

bool ReopenForLevel(File& file, HDIRCONTEXT context) {
  if (file.level == DBACCESS_NONE || file.level > DBACCESS_OWNER) {
    return Fail(RV_AccessViolation, file.level, file.wanted_level);
  }
  if (file.level < DBACCESS_WRITE) return true;
  const ExpectedError refused(RV_NetworkAccessDenied), denied(RV_AccessDenied);
  if (!file.shared) return ReopenForWritingAlone(file, context);
  if (!OpenBuffer(file, context, file.buffer->name(), kWriteShared)) {
    OSERRORCLEARERROR();
    file.level = DBACCESS_READ;
  }
  return true;
}

bool Open(File& file, HDIRCONTEXT context, const FileName& name, uint16_t flags) {
  if (!OpenBuffer(file, context, name, kReadShared) || !OpenLockFile(file, context)) return false;
  // The lock lasts until the change counters are read, so no commit can fall between them and the
  // header. On a failure it goes with the lock file.
  if (!BeginUncheckedRead(file) || !ReadHeader(file)) return false;
  if (!AccessAtOpen(file, context, flags & DBOPEN_NO_PROMPT)) return false;
  file.shared = file.shared && file.lock_file.in_use();
  if (!ReopenForLevel(file, context)) return false;
  if (file.shared && !file.buffer->OpenCounters(context)) return false;
  EndRead(file);
  if (!file.shared) file.lock_file.Remove(context);
  return true;
}

}  // namespace

DBFILE DBFILEOPENEX(HWND owner, const char* name, const uint32_t* tags, HXPORT transport,
                    HDIRCONTEXT context, DBACCESSLEVEL wanted, uint16_t flags) {
  const FileName file_name(name);
  if (File* const open = FindOpenFile(file_name.c_str())) {
    ++open->open_count;
    return open;
  }

  auto file = std::make_unique<File>(File{.open_count = 1,
                                          .owner = owner,
                                          .transport = transport,
                                          .task = GetCurrentTask(),
                                          .wanted_level = wanted});
  for (; tags && *tags != 0; ++tags) file->accepted_tags.push_back(*tags);
  file->accepted_tags.push_back(0);

  const ErrorAside aside;
  if (!Open(*file, context, file_name, flags)) return nullptr;
  File* const opened = AddOpenFile(std::move(file));
  if (!(flags & DBOPEN_NO_TABLES) && !OpenAllTables(*opened)) OSERRORCLEARERROR();
  return opened;
}

DBFILE DBFILEOPEN(HWND owner, const char* name, const uint32_t* tags, HXPORT transport,
                  HDIRCONTEXT context, DBACCESSLEVEL wanted) {
  return DBFILEOPENEX(owner, name, tags, transport, context, wanted, DBOPEN_NO_TABLES);
}
