/*
 * Keeps the entries of directory.ini in memory and appends new ones to the file. Look-ups,
 * listings and additions all start from Book::Current, which compares the file's stamp with the
 * one last loaded and parses the file again when they differ. Parsing fills one vector, and two
 * maps of pointers into it serve the look-ups; numbered references hold names instead, so they
 * outlast a reload. AddEntry changes only the file, and the next Current picks the change up.
 */
#include "services/directory/book.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/descriptor.h"
#include "platform/file.h"
#include "services/directory/entry_text.h"
#include "services/directory/password.h"
#include "services/logon.h"
#include "services/support.h"

namespace brevon::directory {
namespace {

constexpr char kFileName[] = "directory.ini";

/// A file's times advance in ticks, so one changed this recently may change again unnoticed.
constexpr int64_t kTimeGrainNs = 20'000'000;

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

int64_t Nanoseconds(const timespec& time) {
  return time.tv_sec * kNanosecondsPerSecond + time.tv_nsec;
}

bool IsRecent(int64_t time_ns) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::abs(Nanoseconds(now) - time_ns) < kTimeGrainNs;
}

/// The file's text with `section` at its end; nothing when it cannot be read.
std::optional<std::string> WithSection(std::string_view section) {
  const std::optional<Bytes> bytes = ReadWholeFile(kFileName);
  // A missing file counts as empty, but any other failure stops here: the caller rewrites the
  // whole file, and would replace entries it could not read with the new section alone.
  if (!bytes && DosExtendedError() != kDosFileNotFound) return std::nullopt;
  std::string text(bytes ? AsText(*bytes) : "");
  if (!text.empty()) text += text.ends_with('\n') ? "\n" : "\n\n";
  return text.append(section);
}

bool IsFree(const Book& book, std::string_view name) {
  return !book.Named(name) || DirectoryFailure(kDirErrorEntryExists, name);
}

}  // namespace

DIRRESULT DirectoryFailure(DIRERROR error, std::string_view subject, uint32_t detail) {
  services::FailAbout(RV_NetworkDirectoryError, error, subject, detail);
  return kDirFailed;
}

Book* Book::Current() {
  Book& book = LibraryData<Book>();
  return book.Refresh() ? &book : nullptr;
}

bool Book::Refresh() {
  struct stat status {};
  const bool exists = stat((SiteDirectory() + '/' + kFileName).c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return DirectoryFailure(kDirErrorUnreadable, kFileName);

  // Without a file the zeroed status gives an all-zero stamp, so absence is remembered too and the
  // empty book is not loaded again on each call.
  const FileStamp stamp{status.st_ino, status.st_size, Nanoseconds(status.st_ctim)};
  if (loaded_ == stamp) return true;
  // Judged before the file is read: after a slow load a fresh stamp could look old, and a write
  // within the same tick would go unnoticed.
  const bool settled = !IsRecent(stamp.changed_ns);
  // A file read while recent leaves no stamp. Were an older all-zero one kept, it would match
  // again once that file is deleted, and the deleted file's entries would still be served.
  loaded_.reset();
  if (!Load(exists)) return false;
  if (settled) loaded_ = stamp;
  return true;
}

bool Book::Load(bool exists) {
  const std::optional<Bytes> bytes = exists ? ReadWholeFile(kFileName) : Bytes();
  if (!bytes) return DirectoryFailure(kDirErrorUnreadable, kFileName);

  // Skipping a bad line could drop a password, or give its keys to the entry above.
  std::vector<Entry> entries;
  if (const auto bad = ParseEntries(AsText(*bytes), entries)) {
    return DirectoryFailure(kDirErrorBadLine, bad->fault, bad->number);
  }
  entries_ = std::move(entries);
  // The maps still point into the vector just replaced, so they must be rebuilt before the next
  // look-up.
  Index();
  return true;
}

void Book::Index() {
  by_name_.clear();
  by_alias_.clear();
  for (const Entry& entry : entries_) {
    by_name_.emplace(ToLower(entry.name), &entry);
    by_alias_[ToLower(entry.full_name)].push_back(&entry);
    // An address equal to the full name would list the entry twice under one key, and a single
    // match would then be told as ambiguous.
    if (!entry.address.empty() && !EqualIgnoringCase(entry.address, entry.full_name)) {
      by_alias_[ToLower(entry.address)].push_back(&entry);
    }
  }
}

const Entry* Book::Named(std::string_view name) const {
  const auto found = by_name_.find(ToLower(name));
  return found == by_name_.end() ? nullptr : found->second;
}

Book::Matches Book::Match(std::string_view name) const {
  const std::string key = ToLower(name);
  // A name outranks the aliases of other entries. The span covers the map's own pointer, so it
  // ends with the next Index.
  if (const auto named = by_name_.find(key); named != by_name_.end()) return {&named->second, 1};
  const auto aliased = by_alias_.find(key);
  return aliased == by_alias_.end() ? Matches() : aliased->second;
}

uint32_t Book::ReferenceTo(const Entry& entry) {
  // The third new name gets 3 and sits at index 2 of the list; a name seen before keeps its
  // number.
  const auto [found, is_new] = references_.emplace(ToLower(entry.name), references_.size() + 1);
  if (is_new) referenced_names_.push_back(entry.name);
  return found->second;
}

const Entry* Book::Referenced(uint32_t reference) const {
  if (reference == 0 || reference > referenced_names_.size()) return nullptr;
  return Named(referenced_names_[reference - 1]);
}

bool AddEntry(Entry entry, std::string_view password) {
  if (!password.empty()) {
    entry.password_hash = HashPassword(password);
    if (entry.password_hash.empty()) return DirectoryFailure(kDirErrorBadEntry, entry.name);
  }
  const std::optional<std::string> section = FormatEntry(entry);
  if (!section) return DirectoryFailure(kDirErrorBadEntry, entry.name);

  // The file itself is replaced, so those who add at the same time queue on its directory.
  const Descriptor lock = LockDirectory(SiteDirectory(), IfLocked::kWait);
  if (!lock) return DirectoryFailure(kDirErrorUnwritable, kFileName);
  // Read under the lock, so that it includes what the previous holder added; checked earlier, two
  // callers could both find the same name free.
  const Book* book = Book::Current();
  if (!book) return false;
  if (!IsFree(*book, entry.name)) return false;

  const std::optional<std::string> text = WithSection(*section);
  if (!text) return DirectoryFailure(kDirErrorUnreadable, kFileName);
  return WriteWholeFile(kFileName, AsBytes(*text)) ||
         DirectoryFailure(kDirErrorUnwritable, kFileName);
}

// Takes no lock, so the name may be taken before it is added; AddEntry therefore tests again.
bool CheckEntry(const Entry& entry) {
  if (!FormatEntry(entry)) return DirectoryFailure(kDirErrorBadEntry, entry.name);
  const Book* book = Book::Current();
  return book && IsFree(*book, entry.name);
}

DIRRESULT FindEntry(std::string_view name, Entry& entry) {
  const Book* book = Book::Current();
  if (!book) return kDirFailed;
  const Book::Matches matches = book->Match(name);
  if (matches.size() == 1) entry = *matches.front();
  return ResultOf(matches);
}

std::optional<std::vector<Entry>> FindEntries(std::string_view name) {
  const Book* book = Book::Current();
  if (!book) return std::nullopt;
  std::vector<Entry> entries;
  for (const Entry* entry : book->Match(name)) entries.push_back(*entry);
  return entries;
}

std::optional<std::vector<Entry>> ListEntries() {
  const Book* book = Book::Current();
  if (!book) return std::nullopt;
  return book->entries();
}

}  // namespace brevon::directory
