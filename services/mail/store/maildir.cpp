/*
 * Keeps each message as a file of its own under `new` or `cur`, and answers with `errno` values, 0
 * for success. Storing a message durably takes two calls that the caller combines: `WriteNewFile`
 * syncs the bytes, and `SyncDirectory` the entry that names them. Reading, writing, syncing,
 * renaming and deleting go through `Consult` first, so the platform's file hook can refuse them.
 * `NewMessageName` puts the delivery time into the name and `DeliveryTime` reads it back, which
 * gives listings their order. The last time handed out is the only state kept between calls.
 */
#include "services/mail/store/maildir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/descriptor.h"
#include "platform/file_seam.h"
#include "platform/module.h"

namespace brevon::mail {
namespace {

// The mail is the site owner's alone, whatever the umask: whoever may write it may forge a sender.
// The umask cuts the modes that mkdir and open are given, so they are set again afterwards.
constexpr mode_t kDirectoryMode = S_IRWXU;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;

/// Room for the largest mail in the bulkiest encoding.
constexpr off_t kMaxFileSize = off_t{4} * kMaxContentSize;
// 64 bits wide, so that 32-bit seconds multiplied by it do not overflow: 4294967295 seconds become
// about 4.3e15 microseconds.
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kNanosecondsPerMicrosecond = 1'000;

struct DeliveryClock {
  // Microseconds since the epoch, as used in the newest name. It only grows.
  int64_t last_microsecond = 0;
};

// Has to take the result of the system call directly: another call in between could change
// `errno`.
StoreError ErrorOf(int result) { return result < 0 ? errno : 0; }

StoreError Consult(FileOperation::Kind kind, const std::string& path, size_t size = 0) {
  // The hook answers with DOS errors. A full disk keeps its meaning, so that the transport can
  // report it as such; every other refusal becomes `EIO`.
  const DosError error = ConsultFileHook({kind, path, 0, static_cast<uint32_t>(size)});
  if (error == kDosOk) return 0;
  return error == kDosDiskFull ? ENOSPC : EIO;
}

StoreError Sync(const Descriptor& file, const std::string& path) {
  if (const StoreError error = Consult(FileOperation::kSync, path)) return error;
  return ErrorOf(fsync(file.get()));
}

StoreError MakeDirectory(const std::string& path) {
  // Only a directory made here has its modes set; one that exists keeps its own. `EEXIST` is a
  // success, so two processes may make the same Maildir at once.
  if (mkdir(path.c_str(), kDirectoryMode) == 0) return ErrorOf(chmod(path.c_str(), kDirectoryMode));
  return errno == EEXIST ? 0 : errno;
}

/// Opens `file` for writing, and makes it if it is missing.
StoreError CreateFile(const std::string& path, int flags, Descriptor& file) {
  // With `O_EXCL` in `flags` an existing file is an error; with 0 it is opened and keeps its
  // content.
  file.reset(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, kFileMode));
  return file ? ErrorOf(fchmod(file.get(), kFileMode)) : errno;
}

/// Appends the plain files of a sub-directory, as "SUB/NAME".
StoreError ListFiles(const std::string& maildir, const std::string& sub,
                     std::vector<std::string>& files) {
  // A missing sub-directory counts as an empty one.
  const Unique<DIR*, closedir> directory(opendir((maildir + '/' + sub).c_str()));
  if (!directory) return errno == ENOENT ? 0 : errno;
  for (;;) {
    // `readdir` returns null at the end as well as on an error, and only `errno` tells the two
    // apart. It is cleared on every round because `fstatat` below may have set it.
    errno = 0;
    const dirent* entry = readdir(directory.get());
    if (!entry) return errno;
    struct stat status {};
    // Some file systems leave the type unknown; only then is the file itself asked, without
    // following a link.
    const bool is_plain = entry->d_type == DT_REG || (entry->d_type == DT_UNKNOWN &&
                                                      fstatat(dirfd(directory.get()), entry->d_name,
                                                              &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                                                      S_ISREG(status.st_mode));
    if (is_plain && entry->d_name[0] != '.') files.push_back(sub + '/' + entry->d_name);
  }
}

/// When a message was delivered. Names begin "SECONDS." and, as a rule, have "MMICROSECONDS" in
/// what follows; any other file counts from when it was written.
int64_t DeliveryTime(const std::string& maildir, const std::string& file) {
  const std::string_view name = MessageName(file);
  uint32_t seconds = 0;
  // "1700000000.M000042P7R0.brevon" gives 1700000000 seconds and, further down, 42 microseconds:
  // 1700000000000042 in all. Seconds that do not fit 32 bits count as no time at all.
  const auto [rest, error] = std::from_chars(name.begin(), name.end(), seconds);
  if (error != std::errc() || rest == name.end() || *rest != '.') {
    struct stat status {};
    stat((maildir + '/' + file).c_str(), &status);
    return static_cast<uint32_t>(status.st_mtim.tv_sec) * kMicrosecondsPerSecond +
           status.st_mtim.tv_nsec / kNanosecondsPerMicrosecond;
  }
  // The mark is looked for up to the second dot only, so an "M" in a host name after it is not
  // taken for one. Without a mark the microseconds stay 0.
  const char* end = std::find(rest + 1, name.end(), '.');
  uint32_t microseconds = 0;
  if (const char* mark = std::find(rest, end, 'M'); mark != end) {
    std::from_chars(mark + 1, end, microseconds);
  }
  return seconds * kMicrosecondsPerSecond + microseconds;
}

}  // namespace

std::string NewMessageName() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t& time = LibraryData<DeliveryClock>().last_microsecond;
  // Follows the clock unless that stands still or is set back: after 1000, a reading of 990 gives
  // 1001.
  time = std::max(time + 1,
                  now.tv_sec * kMicrosecondsPerSecond + now.tv_nsec / kNanosecondsPerMicrosecond);

  // Process numbers repeat between hosts and containers that share a site.
  uint64_t random = 0;
  // If this fails, `random` stays 0, and the time and process number alone keep names apart.
  std::ignore = getrandom(&random, sizeof random, 0);

  char name[80];
  std::snprintf(name, sizeof name, "%ld.M%06ldP%dR%016lx.brevon", time / kMicrosecondsPerSecond,
                time % kMicrosecondsPerSecond, getpid(), random);
  return name;
}

StoreError MakeMaildir(const std::string& maildir, bool is_folder) {
  const auto exists = [&](const char* sub) { return access((maildir + sub).c_str(), F_OK) == 0; };
  if (exists("/tmp") && exists("/new") && exists("/cur")) return 0;

  const std::string parent = maildir.substr(0, maildir.rfind('/'));
  for (const std::string& path : {parent, maildir, maildir + "/cur", maildir + "/new"}) {
    if (const StoreError error = MakeDirectory(path)) return error;
  }
  if (is_folder) {
    Descriptor marker;
    if (const StoreError error = CreateFile(maildir + "/maildirfolder", 0, marker)) return error;
  }
  // Syncs each directory that may have gained an entry: the Maildir for its sub-directories and
  // marker, the parent for the Maildir, and the directory above for the parent.
  for (const std::string& path : {maildir, parent, parent + "/.."}) {
    if (const StoreError error = SyncDirectory(path)) return error;
  }
  // Last, so that whoever finds it can rely on the rest.
  return MakeDirectory(maildir + "/tmp");
}

StoreError ListMessages(const std::string& maildir, std::vector<std::string>& files) {
  // In this order a message that a reader marks meanwhile is seen twice rather than never.
  std::vector<std::string> found;
  for (const char* sub : {"new", "cur"}) {
    if (const StoreError error = ListFiles(maildir, sub, found)) return error;
  }

  std::vector<std::tuple<int64_t, std::string_view, const std::string*>> order;
  order.reserve(found.size());
  for (const std::string& file : found) {
    order.emplace_back(DeliveryTime(maildir, file), MessageName(file), &file);
  }
  // Sorts by time, then name, then place in `found`. Two sightings of one message with the same
  // time end up side by side, the one in "new" first, and the loop below keeps the first.
  std::sort(order.begin(), order.end());
  std::string_view previous;
  for (const auto& [time, name, file] : order) {
    if (std::exchange(previous, name) != name) files.push_back(*file);
  }
  return 0;
}

// Only a different path with the same message name counts. The result is false, and `file`
// unchanged, if the message is gone or still where it was.
bool FindRenamed(const std::string& maildir, std::string& file) {
  std::vector<std::string> files;
  // A failed listing is not reported; the search goes on with what was found.
  ListFiles(maildir, "cur", files);
  if (std::string unread = "new/" + std::string(MessageName(file));
      access((maildir + '/' + unread).c_str(), F_OK) == 0) {
    files.push_back(std::move(unread));
  }
  const auto found = std::find_if(files.begin(), files.end(), [&](const std::string& other) {
    return other != file && MessageName(other) == MessageName(file);
  });
  if (found == files.end()) return false;
  file = *found;
  return true;
}

StoreError ReadFile(const std::string& path, Bytes& bytes) {
  // A link in place of the file is refused, and opening a pipe does not wait for a writer.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat status {};
  if (!file || fstat(file.get(), &status) != 0) return errno;
  if (status.st_size > kMaxFileSize) return EFBIG;
  if (const StoreError error = Consult(FileOperation::kRead, path, status.st_size)) return error;

  bytes.resize(status.st_size);
  for (size_t done = 0; done < bytes.size();) {
    // One `read` may return less than asked for. 0 means that the file has shrunk since `fstat`,
    // which is an error: otherwise the rest would pass as zero bytes of mail.
    const ssize_t count = TEMP_FAILURE_RETRY(read(file.get(), &bytes[done], bytes.size() - done));
    if (count <= 0) return count < 0 ? errno : EIO;
    done += count;
  }
  return 0;
}

StoreError WriteNewFile(const std::string& path, ByteView bytes) {
  Descriptor file;
  if (const StoreError error = CreateFile(path, O_EXCL, file)) return error;
  if (const StoreError error = Consult(FileOperation::kWrite, path, bytes.size())) return error;
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(file.get(), bytes.data(), bytes.size()));
    if (count < 0) return errno;
    // `write` may take only a part; the next round goes on with the remainder.
    bytes = bytes.subspan(count);
  }
  return Sync(file, path);
}

StoreError RenameFile(const std::string& from, const std::string& to) {
  if (const StoreError error = Consult(FileOperation::kRename, from)) return error;
  // `rename` replaces an existing `to` silently, so the caller must pick a name that is free.
  return ErrorOf(rename(from.c_str(), to.c_str()));
}

StoreError RemoveFile(const std::string& path) {
  if (const StoreError error = Consult(FileOperation::kDelete, path)) return error;
  return ErrorOf(unlink(path.c_str()));
}

StoreError SyncDirectory(const std::string& path) {
  const Descriptor directory(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return directory ? Sync(directory, path) : errno;
}

}  // namespace brevon::mail
