// A repair from its start to the exchange of the files.

#include "portdb/repair.h"

#include "portdb/damage.h"
#include "portdb/repair/rebuild.h"
#include "portdb/repair/soundness.h"
#include "portdb/sharing/locks.h"
#include "portdb/sharing/resync.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/work_file.h"
#include "portdb/table/table.h"

using namespace brevon;
using namespace brevon::portdb;

namespace {

constexpr Stage kBackupStage{0, kRebuildStage.start};
constexpr Stage kReplaceStage{kRebuildStage.end(), 100 - kRebuildStage.end()};
constexpr char kWorkPrefix[] = "UTL";

/// Whether there is a table of this type decides what callers offer as the tag option.
constexpr Tag kTelltaleTableType = 2048;

/// Follows the chain of tables as far as it makes sense. Nothing when the file cannot be read.
std::optional<bool> HasTelltaleTable(const RepairJob& job) {
  using namespace table_descriptor;
  uint32_t offset = job.header.Get(header::kFirstTable);
  const uint32_t end = job.damaged.size();
  for (uint32_t room = end / kSize; room > 0 && offset != 0 && Fits(offset, kSize, end); --room) {
    uint8_t descriptor[kSize];
    if (!job.damaged.Read(offset, descriptor)) return std::nullopt;
    if (Get(descriptor, object::kTag) != kTableTag) break;
    if (Get(descriptor, kType) == kTelltaleTableType) return true;
    offset = Get(descriptor, kNext);
  }
  return false;
}

bool KeepBackup(const RepairJob& job) {
  const std::string copy = KeptCopyOf(job.options.name);
  if (copy.empty()) return false;
  const FileName name(copy.c_str());
  const HDIRCONTEXT context = job.options.context;
  if (OSDOESVIRTUALFILEEXIST(job.opener.owner, context, name.c_str()) &&
      !job.Ask(DBREPAIR_BACKUP_EXISTS, 0, name.c_str())) {
    return false;
  }
  const auto progress = [&](uint32_t done, uint32_t total) {
    return job.Ask(DBREPAIR_PROGRESS, kBackupStage.At(done, total));
  };
  const DiskFile& source = job.damaged.disk();
  const ExpectedError no_space(RV_WriteFailure);
  if (DiskFile(job.opener, name, kWriteAlone).CreateAsCopy(context, source, source, progress)) {
    return true;
  }
  if (no_space.Take()) job.Ask(DBREPAIR_BACKUP_NO_SPACE, 0, name.c_str());
  return false;
}

/// From here on the callback is only told, and not asked.
bool PutInPlace(const RepairJob& job, const FileName& work) {
  const auto progress = [&](uint32_t done, uint32_t total) {
    if (done < total) job.Ask(DBREPAIR_PROGRESS, kReplaceStage.At(done, total));
    return true;
  };
  DiskFile rebuilt(job.opener, work, kReadAlone);
  if (!rebuilt.Open(job.options.context) || !job.damaged.Replace(rebuilt, progress)) return false;
  job.Ask(DBREPAIR_PROGRESS, kReplaceStage.end());
  return true;
}

/// With `sound_as_it_is`, a file that needs no repair is left as it is, and told as sound.
bool Repair(RepairJob job, bool sound_as_it_is = false) {
  Bytes start(header::kSize);
  if (!job.damaged.Read(0, start)) return false;
  job.header = Object(std::move(start));
  if (sound_as_it_is && job.losses && NeedsNoRepair(job)) {
    job.losses->sound = true;
    return true;
  }
  if (!job.Ask(DBREPAIR_START, 0, job.options.name)) return false;
  const std::optional<bool> telltale = HasTelltaleTable(job);
  if (!telltale) return false;
  job.Ask(DBREPAIR_OPTIONS, *telltale, &job.options);
  if (job.options.backup && !KeepBackup(job)) return false;
  if (!job.Ask(DBREPAIR_PROGRESS, kBackupStage.end())) return false;

  const std::optional<FileName> work = CreateWorkFile(kWorkPrefix);
  if (!work) return false;
  const ScopeExit remove_work([&] { DBFILEDELETE(nullptr, job.options.context, work->c_str()); });
  return Rebuild(job, *work) && job.Ask(DBREPAIR_PROGRESS, kRebuildStage.end()) &&
         PutInPlace(job, *work);
}

}  // namespace

namespace {

BOOL RepairNamed(HWND owner, const char* name, HXPORT transport, HDIRCONTEXT context,
                 DBREPAIRPROC callback, uint16_t tag_option, RepairLosses& losses,
                 bool sound_as_it_is) {
  const ErrorAside aside;  // Typically that of the open which called for the repair.
  losses = {};
  const auto buffer = Buffer::Open({owner, transport}, context, FileName(name), kWriteAlone, true);
  return buffer && Repair({*buffer,
                           {owner, transport},
                           {tag_option, true, callback, context, name},
                           {},
                           &losses},
                          sound_as_it_is);
}

}  // namespace

BOOL brevon::portdb::RepairWithLosses(HWND owner, const char* name, HXPORT transport,
                                      HDIRCONTEXT context, DBREPAIRPROC callback,
                                      uint16_t tag_option, RepairLosses& losses) {
  return RepairNamed(owner, name, transport, context, callback, tag_option, losses, true);
}

BOOL DBFILEREPAIREX2(HWND owner, const char* name, HXPORT transport, HDIRCONTEXT context,
                     DBREPAIRPROC callback, uint16_t tag_option) {
  // The exports rebuild every file they are given.
  RepairLosses losses;
  return RepairNamed(owner, name, transport, context, callback, tag_option, losses, false);
}

BOOL DBFILEREPAIR(HWND owner, const char* name, HXPORT transport, HDIRCONTEXT context,
                  DBREPAIRPROC callback) {
  return DBFILEREPAIREX2(owner, name, transport, context, callback, DBREPAIR_TAG_USER);
}

BOOL DBFILEREPAIREX(HWND owner, DBFILE file, HXPORT transport, HDIRCONTEXT context,
                    DBREPAIRPROC callback, BOOL backup) {
  const ErrorAside aside;
  if (!CheckHandle(file) || !BeginUncheckedRead(*file)) return false;
  const ScopeExit unlock([&] { EndRead(*file); });
  Buffer& buffer = *file->buffer;
  // A writer who died announced nothing, so the cache says nothing about the disk. Unsaved changes,
  // on the other hand, are part of what is repaired.
  const bool unsaved = buffer.dirty();
  if (!unsaved && !buffer.Reload()) return false;

  const uint64_t files_before = buffer.replacements();
  const DBREPAIROPTIONS options{DBREPAIR_TAG_USER, backup, callback, context, file->name()};
  const bool done = Repair({buffer, {owner, transport}, options});
  if (buffer.replacements() != files_before) return Resynchronise(*file, Resync::kRebuilt) && done;
  if (!unsaved) buffer.Reload();  // Optimistic reads must not see what the scan loaded.
  return false;
}
