// What the keeper of a site does: making it, adding people, and repairing their files.

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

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
#include "portdb/damage.h"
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

/// Makes what is missing of the directories above the site. Outside the site the umask decides,
/// but the owner keeps the right to enter and write each one, so that the next can be made in it.
void MakeParents(const std::string& site) {
  for (size_t end = site.find('/', 1); end != site.npos; end = site.find('/', end + 1)) {
    const std::string parent = site.substr(0, end);
    struct stat status {};
    if (stat(parent.c_str(), &status) == 0 || !DosMakeDirectory(parent.c_str()) ||
        stat(parent.c_str(), &status) != 0)
      continue;
    chmod(parent.c_str(), (status.st_mode & ACCESSPERMS) | S_IWUSR | S_IXUSR);
  }
}

bool MakeDirectories() {
  const std::string& site = SiteDirectory();
  MakeParents(site);
  for (const char* path : {"C:\\", "C:\\users", "C:\\mail", "C:\\logs", "C:\\tmp"}) {
    if (!DosMakeDirectory(path)) return Fail(RV_FileCreationError, HostPathText(path));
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
  // A name that is too long for the directory is left to it, which states that limit instead.
  if (name.size() > directory::kMaxNameLength) return true;
  char file[kVirtualNameSize];
  const std::string file_name = directory::FileNameFor(name) + directory::kUserFileExtension;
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
  if (!NETMAKEUSERFILENAME(nullptr, file, nullptr, directory::kUserFileExtension)) return false;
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

namespace {

/// Moves the copy that an earlier repair kept of `file` to the first free name NAME.1.OLD,
/// NAME.2.OLD, … Its new host path, or nothing when it cannot be moved: the repair then stops
/// rather than replace it.
std::optional<std::string> SetEarlierCopyAside(const char* file) {
  const std::optional<std::string> copy = HostPath(KeptCopyOf(file));
  if (!copy) return std::nullopt;
  const std::string stem = copy->substr(0, copy->rfind('.'));
  const std::string extension = copy->substr(stem.size());
  constexpr int kMostEarlierCopies = 1000;
  for (int number = 1; number <= kMostEarlierCopies; ++number) {
    const std::string aside = stem + "." + std::to_string(number) + extension;
    // A link never replaces a file of that name, as a rename would.
    if (link(copy->c_str(), aside.c_str()) == 0) {
      if (unlink(copy->c_str()) == 0) return aside;
      unlink(aside.c_str());
      return std::nullopt;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

/// What the repair's callback needs to know, since it has no value of ours.
struct RepairWatch {
  const char* file = nullptr;
  RepairStage stage = RepairStage::kNotTried;
  std::optional<std::string> set_aside;  ///< Where the copy that an earlier repair kept went.
  bool kept_earlier_copy = false;        ///< The repair was stopped so as not to replace that copy.
};

RepairWatch watch;

BOOL FollowRepair(HWND, DBREPAIRCODE code, uint32_t, uint16_t value, void*) {
  switch (code) {
    case DBREPAIR_PROGRESS:
      ShowProgress("Repairing", value);
      return true;
    case DBREPAIR_UNREADABLE:
      watch.stage = RepairStage::kUnreadable;
      return true;
    case DBREPAIR_BACKUP_EXISTS:
      // Asked only once the repair has the file to itself and is about to keep its own copy, so a
      // repair that stops before then moves nothing. A copy that holds what the file holds now
      // loses nothing when it is replaced; another may be all that is left of the file as it was
      // before.
      if (KeptCopyMatches(watch.file)) return true;
      watch.set_aside = SetEarlierCopyAside(watch.file);
      watch.kept_earlier_copy = !watch.set_aside;
      return !watch.kept_earlier_copy;
    default:
      return true;
  }
}

/// What `brevon repair` says of the records that the rebuild could not keep; empty for none.
std::string LossesOf(const portdb::RepairLosses& losses) {
  const auto count = [](uint32_t number, const char* what) {
    return Format("%lu %s%s", number, what, number == 1 ? "" : "s");
  };
  if (losses.records == 0 && losses.links == 0) return "";
  std::string lost = losses.records != 0 ? count(losses.records, "record") : "";
  if (losses.records != 0 && losses.links != 0) lost += " and ";
  if (losses.links != 0) lost += count(losses.links, "link") + " between records";
  return Format(" It could not keep %s; they are left out of the repaired file.", lost);
}

/// What is said of `user`'s file `file` once a repair at `stage` has failed, with the error that
/// stopped it pending: where the repair's walk through the file broke, or that the file still
/// opens and lists as it was, or else the reason that opening the file gives, as every command
/// gives it. Nothing when the error does not tell of damage, and is left pending.
std::optional<std::string> GivenUpOn(const char* file, const std::string& user, HDIRCONTEXT context,
                                     RepairStage stage, const portdb::RepairLosses& losses) {
  const OSERRORINFO stopped = *OSERRORGETERRORINFO();
  if (!losses.broken && !IsDamageError(stopped)) return std::nullopt;
  OSERRORCLEARERROR();
  std::optional<std::string> opened;
  bool lists = false;
  {
    const std::optional<Calendar> calendar = Calendar::OpenUnattended(file, user, context);
    lists = calendar && calendar->Entries();
    if (!lists) opened = DamageOf(file, user, stage);
    OSERRORCLEARERROR();
  }
  // The walk tells where it broke, except at the file's start, which opening tells as well.
  if (losses.broken) {
    if (const auto broken = DescribeWalkBreak(*losses.broken, file, lists)) return broken;
  }
  if (lists && stage != RepairStage::kRebuilt) return DescribeStillOpens(file);
  return opened ? opened : DescribeDamage(stopped, file, user, stage);
}

}  // namespace

bool RepairFile(const Arguments& arguments) {
  const auto user = FindUser(arguments.user);
  const DirectoryContext context(DIROPENCONTEXT(nullptr));
  char file[kVirtualNameSize];
  if (!user || !context || !NETMAKENAME(context.get(), user->name.c_str(), file)) return false;

  watch = {.file = file};
  portdb::RepairLosses losses;
  const bool rebuilt = portdb::RepairWithLosses(nullptr, file, nullptr, context.get(), FollowRepair,
                                                DBREPAIR_TAG_USER, losses);
  const std::string set_aside =
      watch.set_aside
          ? Format(" The copy that an earlier repair kept is now %s.", Utf8ToAnsi(*watch.set_aside))
          : "";
  if (watch.kept_earlier_copy) {
    const std::string backup_path = HostPathText(KeptCopyOf(file));
    return Refuse(
        "The file of %s was not repaired, so as to keep the copy that an earlier repair made: %s. "
        "Move that copy elsewhere, then run \"brevon repair %s\" again.",
        user->name, backup_path, user->name);
  }
  if (rebuilt) watch.stage = RepairStage::kRebuilt;
  if (!rebuilt && watch.stage == RepairStage::kNotTried) watch.stage = RepairStage::kGaveUp;
  // A file keeps its tag through a repair, and may lack what a calendar needs: only opening it
  // tells whether it can be used now.
  if (rebuilt) {
    const std::optional<Calendar> calendar =
        Calendar::OpenUnattended(file, user->name, context.get());
    if (calendar) {
      const std::string kept = DescribeKeptCopy(file, true) + set_aside + LossesOf(losses);
      // A rebuild keeps each record as it was stored, so a time that cannot be stays.
      const std::optional<Listing> listing = calendar->Entries();
      // What the listing met is the pending error; where the copies went must still be told.
      if (!listing) {
        PrintWarning(Format("The file of %s was rebuilt.%s", user->name, kept));
        return false;
      }
      if (!listing->damaged.empty()) {
        return Restate(
            Format("The file of %s was rebuilt, but a repair cannot mend what it keeps. %s%s%s",
                   user->name, calendar->DamagedTimes(listing->damaged, true), set_aside,
                   LossesOf(losses)));
      }
      PrintLine("Repaired." + kept);
      return true;
    }
  }
  const std::optional<std::string> damage =
      GivenUpOn(file, user->name, context.get(), watch.stage, losses);
  if (damage) {
    return Restate(
        Format("The file of %s could not be repaired. %s%s", user->name, *damage, set_aside));
  }
  // The pending error tells why; where the earlier copy went must still be told.
  if (!set_aside.empty()) PrintWarning(set_aside.substr(1));
  return false;
}

}  // namespace brevon::client
