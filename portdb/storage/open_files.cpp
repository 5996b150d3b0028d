#include "portdb/storage/open_files.h"

#include "platform/module.h"
#include "platform/task.h"
#include "portdb/storage/error_aside.h"
#include "portdb/storage/table_hooks.h"

namespace brevon::portdb {
namespace {

struct OpenFiles : std::vector<std::unique_ptr<File>> {};

bool SameFile(const char* a, const char* b) {
  const ErrorAside aside;
  int16_t order = 0;
  if (NETCOMPARENAMES(nullptr, a, b, &order)) return order == 0;
  OSERRORCLEARERROR();
  return false;
}

/// Does nothing to a file that is being closed: that one has left the list.
void Close(const File* handle) {
  OpenFiles& files = LibraryData<OpenFiles>();
  const auto found = std::find_if(files.begin(), files.end(),
                                  [&](const auto& open) { return open.get() == handle; });
  if (found == files.end()) return;
  const std::unique_ptr<File> file = std::move(*found);
  files.erase(found);

  // Tables of other files that stay open must not keep the filter's layer.
  RemoveFilter(*file, false);
  CloseAllTables(*file);
}

}  // namespace

File* FindOpenFile(const char* name) {
  for (const auto& file : LibraryData<OpenFiles>()) {
    if (file->task == GetCurrentTask() && SameFile(file->name(), name)) return file.get();
  }
  return nullptr;
}

File* AddOpenFile(std::unique_ptr<File> file) {
  return LibraryData<OpenFiles>().emplace_back(std::move(file)).get();
}

void CloseFilesOf(HTASK task) {
  // Closing one file can close others, so the search starts anew. A filter's file is younger than
  // the file it serves, and goes with that.
  OpenFiles& files = LibraryData<OpenFiles>();
  const auto is_theirs = [&](const auto& file) { return !task || file->task == task; };
  for (;;) {
    const auto oldest = std::find_if(files.begin(), files.end(), is_theirs);
    if (oldest == files.end()) return;
    Close(oldest->get());
  }
}

}  // namespace brevon::portdb

using namespace brevon::portdb;

BOOL DBFILECLOSE(DBFILE file) {
  if (!CheckHandle(file)) return false;
  if (file->open_count > 0 && --file->open_count == 0) Close(file);
  return true;
}

BOOL DBFILEFORCECLOSE(DBFILE file) {
  if (!CheckHandle(file)) return false;
  Close(file);
  return true;
}
