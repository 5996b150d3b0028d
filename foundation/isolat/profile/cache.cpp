// The profile cache: which file a call means, and reading each file only once.
#include <unordered_map>

#include "foundation/error.h"
#include "foundation/isolat/library.h"
#include "foundation/isolat/profile/profile.h"
#include "foundation/isolat/text/words.h"
#include "foundation/profile.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/profile.h"

using namespace brevon;
using namespace brevon::isolat;

namespace {

constexpr char kWinIni[] = "WIN.INI";
constexpr int kReadAttempts = 2048;
constexpr int kWriteAttempts = 20;
constexpr uint32_t kRetryPause = 1;  // ms
constexpr size_t kNumberSize = 20;

/// By canonical path, so that every spelling of a file's name sees the same writes.
struct Cache {
  std::unordered_map<std::string, Profile> files;
};

// A path that has no canonical form is its own key.
std::string CacheKey(const std::string& path) { return CanonicalPath(path).value_or(path); }

// Drops any directory. Every spelling of WIN.INI becomes the one constant, because `Read` compares
// the path with it exactly.
std::string PrivatePath(std::string_view file) {
  const std::string_view name = BaseName(file);
  return EqualIgnoringCase(name, kWinIni) ? kWinIni : std::string(name);
}

std::string SharedPath(std::string_view file) {
  // A name that carries a directory is taken as it is; only a bare name is placed in the shared
  // directory.
  if (BaseName(file) != file) return std::string(file);
  const Library& library = TheLibrary();
  // The private profile goes by another name in the shared directory.
  if (file == library.private_profile) file = library.shared_profile;
  return library.shared_directory + '/' + std::string(file);
}

/// Nothing for a file that cannot be read; that it is missing is no error.
std::optional<Bytes> ReadProfileFile(const std::string& path) {
  // Only a sharing violation is worth another try, as the other program may soon close the file.
  // With 2048 attempts and a pause of 1 ms after each, giving up takes about two seconds or more.
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (auto bytes = ReadWholeFile(path.c_str())) return bytes;
    const DosError reason = DosExtendedError();
    if (reason != kDosSharingViolation) {
      if (reason != kDosFileNotFound && reason != kDosPathNotFound) {
        Fail(RV_ForceOSError, reason, path);
      }
      return std::nullopt;
    }
    Sleep(kRetryPause);
  }
  Fail(RV_Warning);
  return std::nullopt;
}

const Profile* CachedProfile(const std::string& path) {
  auto& files = LibraryData<Cache>().files;
  const std::string key = CacheKey(path);
  if (const auto found = files.find(key); found != files.end()) return &found->second;
  // A file that could not be read is not remembered, so the next call tries again. Once read, it
  // is answered from memory, and changes that other programs make to it go unseen.
  const std::optional<Bytes> bytes = ReadProfileFile(path);
  // Map elements stay where they are when the map grows, so the pointer remains good as other
  // files are added.
  return bytes ? &files.emplace(key, AsText(*bytes)).first->second : nullptr;
}

size_t ListKeys(const Profile::Section& section, std::span<char> buffer) {
  size_t used = 0;
  for (const Profile::Key& key : section.keys) {
    // Tested before each copy, since a full buffer has no room even for a terminator.
    if (used == buffer.size()) break;
    // The extra 1 keeps the terminator between names: "A" and "Bc" take 2 + 3 = 5 bytes.
    used += CopyText(buffer.subspan(used), key.name) + 1;
  }
  return used;
}

size_t Read(const std::string& path, const char* section, const char* key, const char* fallback,
            std::span<char> buffer) {
  // WIN.INI is left to the platform and never enters the cache.
  if (path == kWinIni) {
    return GetPrivateProfileString(section, key, fallback, buffer.data(),
                                   static_cast<int16_t>(buffer.size()), kWinIni);
  }
  const Profile* profile = CachedProfile(path);
  if (!profile) return CopyText(buffer, TextOrEmpty(fallback));
  const Profile::Section* found = profile->Find(TextOrEmpty(section));
  // A null key asks for the names of the section's keys. If there are none the result is empty,
  // and the fallback is not used.
  if (!key) return found && !found->keys.empty() ? ListKeys(*found, buffer) : CopyText(buffer, "");
  const Profile::Key* entry = found ? found->Find(key) : nullptr;
  return CopyText(buffer, entry ? entry->value : TextOrEmpty(fallback));
}

/// The file that answers a read.
std::string PathToRead(const char* section, const char* key, std::string_view file,
                       OSPROFILELOCATION location) {
  if (location == kProfileShared) return SharedPath(file);
  std::string path = PrivatePath(file);
  char probe[kNumberSize];
  // With no fixed location the private file answers if it has a nonempty value, and otherwise the
  // shared one does. A key that is present but empty in the private file therefore does not hide
  // the shared value. The probe can be short because only its being nonempty matters.
  if (location == kProfilePrivate || Read(path, section, key, "", probe) > 0) return path;
  return SharedPath(file);
}

}  // namespace

int16_t OSGETPROFILESTRING(const char* section, const char* key, const char* fallback, char* buffer,
                           int16_t size, const char* file, OSPROFILELOCATION location) {
  const std::string path = PathToRead(section, key, TextOrEmpty(file), location);
  return static_cast<int16_t>(Read(path, section, key, fallback, TextBuffer(buffer, size)));
}

uint16_t OSGETPROFILEINT(const char* section, const char* key, uint16_t fallback, const char* file,
                         OSPROFILELOCATION location) {
  char value[kNumberSize];
  // An empty value gets the fallback just as a missing one does.
  if (OSGETPROFILESTRING(section, key, "", value, sizeof value, file, location) == 0)
    return fallback;
  return LeadingNumber(Trim(value));
}

BOOL OSWRITEPROFILESTRING(const char* section, const char* key, const char* value, const char* file,
                          OSPROFILELOCATION location) {
  // Any location but the shared one writes to the private file, which is also where an unfixed
  // read looks first.
  const std::string path =
      (location == kProfileShared ? SharedPath : PrivatePath)(TextOrEmpty(file));
  for (int attempt = 1; !WritePrivateProfileString(section, key, value, path.c_str()); ++attempt) {
    // Any failure is retried, whatever its reason. The twentieth one is final and returns without
    // another pause.
    if (attempt == kWriteAttempts) return Fail(RV_WriteFailure, path);
    Sleep(kRetryPause);
  }
  auto& files = LibraryData<Cache>().files;
  // The copy in memory changes only after the file did, so a failed write leaves the two in step.
  // A file not yet cached needs nothing, as its first read will find the new value. A null key or
  // value, which asks the platform for a deletion, is passed on unchanged.
  if (const auto cached = files.find(CacheKey(path)); cached != files.end()) {
    cached->second.Write(TextOrEmpty(section), key, value);
  }
  return true;
}

BOOL OSWRITEPROFILEINT(const char* section, const char* key, int16_t value, const char* file,
                       OSPROFILELOCATION location) {
  return OSWRITEPROFILESTRING(section, key, Format("%d", value).c_str(), file, location);
}
