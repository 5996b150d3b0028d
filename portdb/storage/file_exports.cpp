// What callers do with an open file: save it, drop its changes, ask and set.

#include "portdb/buffer.h"
#include "portdb/sharing/locks.h"
#include "portdb/sharing/resync.h"
#include "portdb/storage/commit.h"
#include "portdb/storage/table_hooks.h"

using namespace brevon;
using namespace brevon::portdb;

namespace {

bool DiscardChanges(File& file) {
  if (!file.buffer->Reload()) return false;
  const ReadLock lock(file);
  return lock && Resynchronise(file, Resync::kForced);
}

}  // namespace

BOOL DBFILECOMMIT(DBFILE file) {
  return CheckHandle(file) && CommitFile(*file) && CommitIncludedFiles(*file);
}

BOOL DBFILEISDIRTY(DBFILE file) {
  if (!CheckHandle(file)) return false;
  const std::vector<File*> included = IncludedFiles(*file);
  const auto is_dirty = [](const File* each) { return each->buffer->dirty(); };
  return is_dirty(file) || std::any_of(included.begin(), included.end(), is_dirty);
}

BOOL DBFILECREATEBACKUP(HWND owner, DBFILE file, const char* target) {
  if (!CheckHandle(file)) return false;
  const ReadLock lock(*file);  // A commit during the copy would tear it.
  return lock && DBFILEDELETE(owner, nullptr, target) &&
         OSBUFFERCREATEBACKUP(owner, file->transport, file->buffer.get(), target);
}

BOOL DBFILECOMMITAS(HWND owner, DBFILE file, const char* target) {
  if (!CheckHandle(file)) return false;
  Buffer& buffer = *file->buffer;
  if (buffer.disk_state() == Buffer::DiskState::kTorn) return Damaged(*file);
  if (!DBFILECREATEBACKUP(owner, file, target)) return false;
  if (file->shared && !buffer.dirty()) return true;
  const auto copy =
      Buffer::Open({owner, file->transport}, nullptr, FileName(target), kWriteAlone, true);
  return copy && buffer.MoveTo(*copy, [&] { return CommitFile(*file); }) &&
         CommitIncludedFiles(*file);
}

BOOL DBFILEDISCARDCHANGES(DBFILE file) {
  if (!CheckHandle(file)) return false;
  // A filter's indexes would still name the records that are given up.
  if (file->buffer->dirty()) RemoveFilter(*file, true);
  bool all = true;
  for (File* const included : IncludedFiles(*file)) all = DiscardChanges(*included) && all;
  return DiscardChanges(*file) && all;
}

BOOL DBFILEREOPEN(DBFILE file) { return CheckHandle(file) && file->buffer->Reopen(); }

int16_t DBFILEREOPENWITHEXCLUSIVEACCESS(DBFILE file) {
  return CheckHandle(file) ? file->buffer->ReopenAlone() : -1;
}

DBACCESSLEVEL DBFILEGETACCESSLEVEL(DBFILE file) {
  return CheckHandle(file) ? file->level : DBACCESS_NONE;
}

BOOL DBFILEISLOCKING(DBFILE file) { return CheckHandle(file) && file->shared; }

BOOL DBFILESAVEAFTEREACHCHANGE(DBFILE file, BOOL save) {
  if (!CheckHandle(file)) return false;
  file->save_after_each_change = save;
  return true;
}

DBCHANGEPROC DBFILESETCHANGECALLBACK(DBFILE file, DBCHANGEPROC callback, uint16_t data,
                                     uint16_t* previous_data) {
  if (!CheckHandle(file)) return DBCHANGEPROC_ERROR;
  return file->on_change.Replace(callback, data, previous_data);
}

DBVIEWUPDATEPROC DBFILESETVIEWUPDATECALLBACK(DBFILE file, DBVIEWUPDATEPROC callback, uint16_t data,
                                             uint16_t* previous_data) {
  if (!CheckHandle(file)) return DBVIEWUPDATEPROC_ERROR;
  return file->on_view_update.Replace(callback, data, previous_data);
}

BOOL DBMEMFILETOVIRTUALFILE(DBFILE file, char* name) {
  if (!CheckHandle(file)) return false;
  file->buffer->name().CopyTo(name);
  return true;
}

BOOL DBFILEPURGELRULIST(DBFILE file) { return CheckHandle(file); }
