// What the keeper of a site does: making it, adding people, and repairing their files.

#include <sys/stat.h>
#include <unistd.h>

#include "client/cli/commands.h"
#include "client/cli/logon.h"
#include "client/cli/terminal.h"
#include "client/core/damage.h"
#include "client/core/refusal.h"
#include "client/core/user_file.h"
#include "foundation/file.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "portdb/repair.h"
#include "services/ids/general.h"
#include "services/net.h"
#include "services/resources.h"

namespace brevon::client {
namespace {

constexpr char kAgentName[] = "Agent";
constexpr char kAgentSection[] = "Agent";

constexpr char kInternationalSettings[] =
    R"(; How dates and times are written in notices, logs and dialogs.
[intl]
iDate=2
sDate=-
sShortDate=yyyy-MM-dd
iTime=1
iTLZero=1
)";

bool MakeDirectories() {
  const std::string& site = SiteDirectory();
  for (size_t end = site.find('/', 1); end != site.npos; end = site.find('/', end + 1))
    DosMakeDirectory(site.substr(0, end).c_str());
  for (const char* path : {"C:\\", "C:\\users", "C:\\mail", "C:\\logs", "C:\\tmp"}) {
    if (!DosMakeDirectory(path)) return Fail(RV_FileCreationError, Utf8ToAnsi(*HostPath(path)));
  }
  // File permissions are all that protects the calendars, so the site is its owner's alone, even
  // when it was made open to others before.
  return chmod(site.c_str(), S_IRWXU) == 0 ||
         Fail(RV_ForceOSError, DosErrorOf(errno), Utf8ToAnsi(site));
}

/// Empty when the host has no randomness to give.
std::string RandomPassword() {
  uint8_t bytes[16];
  std::string password;
  if (getentropy(bytes, sizeof bytes) != 0) return password;
  for (const uint8_t byte : bytes) password += Format("%02x", byte);
  return password;
}

/// The agent that the private profile sets up, which serves the users who are added with it.
std::string ProfilesAgent() {
  const std::string profile = SystemString(ids::kPrivateProfile);
  char logon[directory::kMaxNameLength + 1];
  char name[sizeof logon];
  GetPrivateProfileString(kAgentSection, "UserName", kAgentName, logon, sizeof logon,
                          profile.c_str());
  GetPrivateProfileString(kAgentSection, "AgentName", logon, name, sizeof name, profile.c_str());
  return name;
}

/// The file that the directory will give `name` must fit a path and must not be there yet. Checked
/// before the entry is written, so that a name which cannot have a file never gets one.
bool CheckFileFor(const std::string& name) {
  constexpr char kExtension[] = ".brv";
  char file[kVirtualNameSize];
  const std::string file_name = directory::FileNameFor(name) + kExtension;
  if (NETMAKEUSERFILENAME(nullptr, file, nullptr, file_name.c_str())) {
    if (!OSDOESVIRTUALFILEEXIST(nullptr, nullptr, file)) return true;
    // While somebody of that name has an entry the file is theirs, and the directory says so.
    const auto entries = directory::FindEntries(name);
    const auto named = [&](const directory::Entry& entry) {
      return EqualIgnoringCase(entry.name, name);
    };
    return entries && (std::ranges::any_of(*entries, named) || Fail(RV_FileExists, file));
  }
  OSERRORCLEARERROR();
  // What a path leaves for the name, once the users directory and the extension are in.
  if (!NETMAKEUSERFILENAME(nullptr, file, nullptr, kExtension)) return false;
  const size_t room = kMaxPath - 1 - std::string_view(file).size();
  return Refuse(
      "The name %s is too long for the name of its file: a name can have at most %u characters, "
      "where a letter from A to Z, a digit, a blank, \"-\" or a \".\" that is not first counts "
      "once and any other character three times.",
      name, room);
}

}  // namespace

bool InitSite(const Arguments&) {
  const auto entries = directory::ListEntries();
  if (!entries) return false;
  if (!entries->empty())
    return Refuse("There is a site in %s already.", Utf8ToAnsi(SiteDirectory()));

  const std::string password = RandomPassword();
  const std::string profile = SystemString(ids::kPrivateProfile);
  if (password.empty() || !MakeDirectories()) return Fail(RV_Failure);
  if (!WritePrivateProfileString(kAgentSection, "UserName", kAgentName, profile.c_str()) ||
      !WritePrivateProfileString(kAgentSection, "Password", password.c_str(), profile.c_str())) {
    return Fail(RV_WriteFailure, profile);
  }
  if (!WriteWholeFile("WIN.INI", AsBytes(kInternationalSettings)))
    return Fail(RV_WriteFailure, "WIN.INI");
  // The directory comes last: until it exists, a start that failed can simply be made again.
  return directory::AddEntry({.name = kAgentName, .is_agent = true}, password);
}

bool AddUser(const Arguments& arguments) {
  const std::string name = Utf8ToAnsi(arguments.user);
  if (!CheckFileFor(name)) return false;
  const auto password = arguments.with_password ? AskPassword(name, true) : "";
  if (!password) return false;
  if (arguments.with_password && password->empty()) return Refuse("The password is empty.");
  if (!directory::AddEntry({.name = name,
                            .kind = arguments.room ? kDirRoom : kDirPerson,
                            .served_by = ProfilesAgent()},
                           *password))
    return false;

  const DirectoryContext context(DIROPENCONTEXT(nullptr));
  char file[kVirtualNameSize];
  if (!context || !NETMAKENAME(context.get(), name.c_str(), file) || !CreateUserFile(file, name))
    return false;
  const auto make_automatic = [](HXPORT transport) {
    auto calendar = Calendar::Open(transport);
    return calendar && calendar->ApplyRequestsUnasked();
  };
  return !(arguments.automatic || arguments.room) ||
         AsUser(arguments.user, make_automatic, password);
}

/// Tells one version of a file from another: a file written anew, or replaced, differs.
struct FileStamp {
  ino_t inode;
  int64_t changed_ns;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  constexpr int64_t kNanoseconds = 1'000'000'000;
  return FileStamp{status.st_ino, status.st_ctim.tv_sec * kNanoseconds + status.st_ctim.tv_nsec};
}

bool RepairFile(const Arguments& arguments) {
  const auto user = FindUser(arguments.user);
  const DirectoryContext context(DIROPENCONTEXT(nullptr));
  char file[kVirtualNameSize];
  if (!user || !context || !NETMAKENAME(context.get(), user->name.c_str(), file)) return false;

  char backup[kVirtualNameSize];
  std::ranges::copy(file, backup);
  NETSETNAMEPART(backup, kNetExtension, "OLD");
  const std::string backup_path = Utf8ToAnsi(*HostPath(backup));
  const std::optional<FileStamp> backup_before = StampOf(backup_path);

  static RepairStage stage;  // The callback has no value of ours.
  stage = RepairStage::kNotTried;
  const DBREPAIRPROC follow = [](HWND, DBREPAIRCODE code, uint32_t, uint16_t value, void*) -> BOOL {
    if (code == DBREPAIR_PROGRESS) ShowProgress("Repairing", value);
    if (code == DBREPAIR_UNREADABLE) stage = RepairStage::kUnreadable;
    return true;
  };
  const bool rebuilt = DBFILEREPAIR(nullptr, file, nullptr, context.get(), follow);
  if (rebuilt) stage = RepairStage::kRebuilt;
  // A file keeps its tag through a repair, and may lack what a calendar needs: only opening it
  // tells whether it can be used now.
  const bool usable = rebuilt && Calendar::CanOpen(file, user->name, context.get());
  const std::string kept = Format("The file as it was is kept as %s.", backup_path);
  if (usable) {
    PrintLine("Repaired. " + kept);
    return true;
  }
  // A repair that gave up may still have copied the file aside first.
  const std::optional<FileStamp> backup_after = StampOf(backup_path);
  const bool copied = rebuilt || (backup_after && backup_after != backup_before);
  const std::string copy = rebuilt  ? " " + kept
                           : copied ? Format(" A copy of it is kept as %s.", backup_path)
                                    : "";
  const auto damage = DamageOf(file, user->name, stage);
  return damage &&
         Restate(Format("The file of %s could not be repaired. %s%s", user->name, *damage, copy));
}

}  // namespace brevon::client
