// Making and deleting database files.

#include "foundation/datetime.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "portdb/access/access_list.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/file.h"
#include "portdb/storage/table_hooks.h"

using namespace brevon;
using namespace brevon::portdb;

namespace {

constexpr DBUNIQID kHeaderId{1, 0};
constexpr std::string_view kCreator = "Brevon";

std::optional<Object> NewHeader(Tag tag, bool tombstones) {
  OSDATETIME now;
  if (!OSGETDATETIME(&now)) return std::nullopt;
  Object image(tag, header::kSize);
  image.Set(object::kId, kHeaderId);
  image.Set(header::kNextId, kHeaderId.sequence + 1);
  image.Set(header::kCreatedTicks, GetTickCount());
  image.Set(header::kTombstones, tombstones);
  image.Set(header::kCreated, now);
  std::copy(kCreator.begin(), kCreator.end(), image.bytes(header::kCreator).begin());
  return image;
}

bool Initialise(File& file, HDIRCONTEXT context, DBACCESSLEVEL default_level) {
  file.open_count = 1;
  file.locks.writes = 1;  // Nobody else can have the file, and a failure deletes it.
  const ScopeExit close([&] { CloseAllTables(file); });
  return FreeSpace(file, header::kSize, GrowthUnit(file) - header::kSize) &&
         SetInitialOwner(file, context, default_level) && WriteHeader(file) &&
         CreateFileRefTable(file) && WriteHeader(file) && file.buffer->Flush();
}

}  // namespace

BOOL DBFILECREATE(HWND owner, const char* name, uint32_t tag, DBACCESSLEVEL default_level,
                  HXPORT transport, HDIRCONTEXT context, BOOL tombstones) {
  std::optional<Object> image = NewHeader(tag, tombstones);
  DiskFile disk({owner, transport}, FileName(name), kWriteAlone);
  if (!image || !DBFILEDELETE(owner, context, name) || !disk.Create(context)) return false;

  File file{.buffer = Buffer::Open(std::move(disk), true),
            .header = std::move(*image),
            .owner = owner,
            .transport = transport};
  if (file.buffer && Initialise(file, context, default_level)) return true;
  file.buffer.reset();
  DBFILEDELETE(owner, context, name);
  return false;
}

BOOL DBFILEDELETE(HWND owner, HDIRCONTEXT context, const char* name) {
  const ErrorAside aside;
  const ExpectedError missing(RV_NoFile);
  const FileName database(name);
  if (!OSDELETEVIRTUALFILE(owner, context, database.c_str()) && !missing.Take()) return false;
  for (const char* extension : {kLockExtension, kCounterExtension}) {
    // One that stays is in use by a database whose name differs in the extension only.
    if (const std::optional<FileName> companion = database.WithExtension(extension)) {
      DiskFile({owner}, *companion, kWriteAlone).Discard(context);
    }
  }
  OSERRORCLEARERROR();
  return true;
}
