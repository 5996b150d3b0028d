// What the keeper of a site does: making it, adding people, and repairing their files.

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>

#include "client/cli/commands.h"
#include "client/cli/logon.h"
#include "client/cli/terminal.h"
#include "client/core/damage.h"
#include "client/core/refusal.h"
#include "client/core/user_file.h"
#include "foundation/file.h"
#include "platform/descriptor.h"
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

/// The virtual name of the file that the directory will give `name`, which must fit a path and must
/// not be there yet; empty, with the error recorded, otherwise.
std::string NewFileFor(const std::string& name) {
  char file[kVirtualNameSize];
  const std::string file_name = directory::FileNameFor(name) + directory::kUserFileExtension;
  if (NETMAKEUSERFILENAME(nullptr, file, nullptr, file_name.c_str())) {
    if (OSDOESVIRTUALFILEEXIST(nullptr, nullptr, file)) {
      Fail(RV_FileExists, file);
      return "";
    }
    // A file that could not be looked at, such as one that another add-user is making, is there.
    return OSERRORGETERRORVALUE() == RV_Success ? file : "";
  }
  OSERRORCLEARERROR();
  // What a path leaves for the name, once the users directory and the extension are in.
  if (!NETMAKEUSERFILENAME(nullptr, file, nullptr, directory::kUserFileExtension)) return "";
  const size_t room = kMaxPath - 1 - std::string_view(file).size();
  Refuse(
      "The name %s is too long for the name of its file: a name can have at most %u characters, "
      "where a letter from A to Z, a digit, a blank, \"-\" or a \".\" that is not first counts "
      "once and any other character three times.",
      name, room);
  return "";
}

/// The new calendar `file` of `user` applies what it is sent without asking.
bool MakeAutomatic(const char* file, const std::string& user) {
  auto calendar = Calendar::OpenUnattended(file, user, nullptr);
  return calendar && calendar->ApplyRequestsUnasked();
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
  if (!directory::AddEntry({.name = kAgentName, .is_agent = true}, password)) return false;
  const std::string site = Utf8ToAnsi(SiteDirectory());
  PrintLine(Format("Made the site %s, with the agent %s, whose password is in %s/%s.", site,
                   kAgentName, site, profile));
  return true;
}

bool AddUser(const Arguments& arguments) {
  const std::string name = Utf8ToAnsi(arguments.user);
  if (name.find(kNameSeparator) != name.npos) {
    return Refuse(
        "The name %s cannot have a \"%s\": that separates the names that \"--to\" takes, so "
        "nobody could invite it.",
        name, std::string(1, kNameSeparator));
  }
  const directory::Entry entry{
      .name = name, .kind = arguments.room ? kDirRoom : kDirPerson, .served_by = ProfilesAgent()};
  if (!directory::CheckEntry(entry)) return false;
  const std::string file = NewFileFor(name);
  if (file.empty()) return false;
  const auto password = arguments.with_password ? AskPassword(name, true) : "";
  if (!password) return false;
  if (arguments.with_password && password->empty()) return Refuse("The password is empty.");

  // Another add-user of the same name may have passed the same checks meanwhile: making a file
  // replaces one that is there, and a step that fails takes it back, even when it is the other's.
  // So each holds the directory of the file from a second look at the entry until the entry is
  // written, and the second of two finds the first's entry. The password is asked before, for no
  // add-user should wait on somebody's typing.
  const std::string folder = HostPath(DirectoryName(file)).value_or("");
  const Descriptor turn = LockDirectory(folder, IfLocked::kWait);
  if (!turn) return Fail(RV_ForceOSError, DosErrorOf(errno), Utf8ToAnsi(folder));
  if (!directory::CheckEntry(entry)) return false;

  // The entry comes last, for it is what makes the file somebody's: until it is written, a step
  // that fails takes the file back and leaves the site as it was, so the same command can be run
  // again.
  if (!CreateUserFile(file.c_str(), name)) return false;
  ScopeExit take_back([&] { RemoveUserFile(file.c_str()); });
  if ((arguments.automatic || arguments.room) && !MakeAutomatic(file.c_str(), name)) return false;
  if (!directory::AddEntry(entry, *password)) return false;
  take_back.Dismiss();
  return true;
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

/// Ends a repair that failed with `said`: told ahead of the pending error, which says why, or as
/// the whole reason where no error is pending, so that a failure never reads as a success.
bool FailSaying(const std::string& said) {
  if (OSERRORGETERRORVALUE() == RV_Success) return Restate(said);
  PrintWarning(said);
  return false;
}

/// What `brevon repair` says of what the rebuild of `file` did not find or could not keep; empty
/// for nothing.
std::string LossesOf(const portdb::RepairLosses& losses, const char* file) {
  const auto count = [](uint32_t number, const char* one, const char* more) {
    return Format("%lu %s", number, number == 1 ? one : more);
  };
  std::vector<std::string> lost;
  if (losses.records != 0) lost.push_back(count(losses.records, "record", "records"));
  if (losses.links != 0) lost.push_back(count(losses.links, "link", "links") + " between records");
  if (losses.users != 0)
    lost.push_back(count(losses.users, "entry", "entries") + " of the access list");
  std::string kept;
  for (size_t index = 0; index < lost.size(); ++index) {
    if (index != 0) kept += index + 1 == lost.size() ? " and " : ", ";
    kept += lost[index];
  }
  std::string told;
  if (losses.missing != 0) {
    told = Format("could not find %s that the file counts",
                  count(losses.missing, "record", "records"));
  }
  if (!kept.empty()) told += (told.empty() ? "could not keep " : ", and could not keep ") + kept;
  if (!told.empty()) told += "; they are left out of the repaired file.";
  const std::string path = HostPathText(file);
  if (!losses.cut_short && !losses.refers_past_end) {
    std::string said = told.empty() ? "" : " In the file " + path + ", the repair " + told;
    if (losses.uncounted_tables) {
      said += (told.empty() ? " Some of what counts the records of the tables of " + path
                            : std::string(" Some of what counts the records of its tables")) +
              " cannot be read, so records may be missing.";
    }
    return said;
  }

  // A file that lost its end is told from one with a single reference gone astray.
  std::string cut = " The file " + path +
                    (losses.cut_short ? " was cut short" : " refers to a place past its end");
  if (losses.none()) {
    return cut + (losses.cut_short
                      ? ", but past its end lay only free space and indexes, which a repair makes "
                        "anew: nothing is left out."
                      : ", where nothing lay: nothing is left out.");
  }
  cut += told.empty() ? "." : ": the repair " + told;
  if (losses.uncounted_tables) {
    cut += losses.cut_short ? " Some of what counts the records of its tables lay past its end, so "
                              "more records may be missing."
                            : " Some of what counts the records of its tables cannot be read, so "
                              "records may be missing.";
  }
  std::string also;
  if (losses.uncounted_links) also = "Links between records";
  if (losses.uncounted_links && losses.uncounted_users) also += " and entries";
  if (!losses.uncounted_links && losses.uncounted_users) also = "Entries";
  if (losses.uncounted_users) also += " of its access list";
  if (!also.empty()) cut += " " + also + " that lay past its end are missing too.";
  return cut;
}

/// What is said of the entries of `calendar` whose times cannot be, empty when it has none; nothing
/// when it does not open or list, and then the error that tells why is pending.
std::optional<std::string> DamagedTimesIfItLists(const std::optional<Calendar>& calendar) {
  const std::optional<Listing> listing = calendar ? calendar->Entries() : std::nullopt;
  if (!listing) return std::nullopt;
  return listing->damaged.empty() ? "" : calendar->DamagedTimes(listing->damaged);
}

/// What `brevon repair` says of the bytes past the end of the objects of `file`, which the rebuild
/// dropped; empty for none.
std::string DroppedOf(const portdb::RepairLosses& losses, const char* file) {
  if (losses.dropped_bytes == 0) return "";
  const bool one = losses.dropped_bytes == 1;
  return Format(" The file %s had %lu %s past the end of its objects; the repair dropped %s.",
                HostPathText(file), losses.dropped_bytes, one ? "byte" : "bytes",
                one ? "it" : "them");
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
  // Entries whose times cannot be send a person to a backup, as every command does, even where the
  // rest of the file lists.
  std::optional<std::string> damaged_times;
  {
    const std::optional<Calendar> calendar = Calendar::OpenUnattended(file, user, context);
    damaged_times = DamagedTimesIfItLists(calendar);
    if (!damaged_times) opened = DamageOf(file, user, stage);
    OSERRORCLEARERROR();
  }
  const bool lists = damaged_times.has_value();
  // The walk tells where it broke, except at the file's start, which opening tells as well.
  if (losses.broken) {
    if (const auto broken =
            DescribeWalkBreak(*losses.broken, file, lists, damaged_times.value_or(""))) {
      return broken;
    }
  }
  if (lists && stage != RepairStage::kRebuilt) return DescribeStillOpens(file, *damaged_times);
  return opened ? opened : DescribeDamage(stopped, file, user, stage);
}

/// Puts the copy that the repair just kept of `file` back over it, as the file was before the
/// repair; false, with the error recorded, when it cannot.
bool PutKeptCopyBack(const char* file) {
  const std::optional<std::string> path = HostPath(file);
  const std::optional<std::string> copy = HostPath(KeptCopyOf(file));
  if (!path || !copy) return Fail(RV_WriteFailure, file);
  // Whole or not at all: the copy is made beside the file, then renamed over it.
  const std::string putting = *path + ".putting-back";
  std::error_code error;
  std::filesystem::copy_file(*copy, putting, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (!error) std::filesystem::rename(putting, *path, error);
  if (!error) return true;
  std::filesystem::remove(putting, error);
  return Fail(RV_WriteFailure, HostPathText(file));
}

/// Once a repair gave up on `user`'s file `file` as it is, and kept a copy that holds just that:
/// marks the file, so that nothing advises another repair of it. The mark says whether it still
/// opens and lists as a calendar: one that does is used as it is, and nothing writes into another.
void MarkGivenUp(const char* file, const std::string& user, HDIRCONTEXT context) {
  // A mark that an earlier repair left would keep the file from opening.
  portdb::MarkRepairGaveUp(file, false);
  bool lists = false;
  {
    const std::optional<Calendar> calendar = Calendar::OpenUnattended(file, user, context);
    lists = calendar && calendar->Entries();
  }
  if (!portdb::MarkRepairGaveUp(file, true, lists)) {
    PrintWarning(
        Format("No mark could be left beside the file of %s, so the agent may still write into it.",
               user));
  }
}

/// What `brevon repair` says of `user`'s file `file`, which it rebuilt into one that opens as the
/// calendar `calendar`: what it kept, and what it left out, which ends the program with its status.
bool TellRebuilt(Calendar& calendar, const char* file, const std::string& user,
                 const portdb::RepairLosses& losses, const std::string& set_aside) {
  const std::string kept =
      DescribeKeptCopy(file, true) + set_aside + DroppedOf(losses, file) + LossesOf(losses, file);
  // A rebuild keeps each record as it was stored, so a time that cannot be stays.
  const std::optional<Listing> listing = calendar.Entries();
  // What the listing met is the pending error; where the copies went must still be told.
  if (!listing) return FailSaying(Format("The file of %s was rebuilt.%s", user, kept));
  if (!listing->damaged.empty()) {
    return Restate(
        Format("The file of %s was rebuilt, but a repair cannot mend what it keeps. %s%s%s", user,
               calendar.DamagedTimes(listing->damaged, true), set_aside,
               DroppedOf(losses, file) + LossesOf(losses, file)));
  }
  PrintLine("Repaired." + kept);
  if (!losses.none()) EndWith(kExitLeftOut);
  return true;
}

bool TellUnusable(const char* file, const std::string& user, HDIRCONTEXT context,
                  const std::string& set_aside);

/// What `brevon repair` says of `user`'s file `file`, which was whole, and is left as it was with
/// no copy kept. What a calendar cannot use of it is what no repair mends, and is told as every
/// command tells it.
bool TellWhole(const char* file, const std::string& user, HDIRCONTEXT context) {
  const std::optional<Calendar> calendar = Calendar::OpenUnattended(file, user, context);
  const std::optional<Listing> listing = calendar ? calendar->Entries() : std::nullopt;
  if (!listing) return TellUnusable(file, user, context, "");
  if (!listing->damaged.empty()) return calendar->RefuseDamaged(listing->damaged);
  PrintLine(
      Format("Nothing to mend: the file of %s is whole. It is left as it was, and no copy of "
             "it is kept.",
             user));
  return true;
}

/// The rebuilt file `file` of `user` does not open as a calendar, so it would only pass for one
/// that another repair might mend: the file as it was goes back, and is told as a file that a
/// repair gave up on, with its copy.
bool PutBackWhatDoesNotOpen(const char* file, const std::string& user, HDIRCONTEXT context,
                            const std::string& set_aside) {
  if (!PutKeptCopyBack(file)) {
    return FailSaying(
        Format("The file of %s was rebuilt.%s%s", user, DescribeKeptCopy(file, true), set_aside));
  }
  return TellUnusable(file, user, context, set_aside);
}

/// The file `file` of `user`, as it is, does not open as a calendar, and no repair makes it one: it
/// is told as a file that a repair gave up on, with its copy if one was kept.
bool TellUnusable(const char* file, const std::string& user, HDIRCONTEXT context,
                  const std::string& set_aside) {
  watch.stage = RepairStage::kGaveUp;
  OSERRORCLEARERROR();
  // Told before any mark is left, which would tell every file that opens as beyond repair.
  std::optional<std::string> damage;
  bool advised_repair = false;
  bool lists = false;
  // Why the file as it was does not open, where that is no damage: it is told after all.
  OSERRORINFO failed{};
  {
    const std::optional<Calendar> as_it_was = Calendar::OpenUnattended(file, user, context);
    if (const auto damaged_times = DamagedTimesIfItLists(as_it_was)) {
      lists = true;
      damage = DescribeStillOpens(file, *damaged_times);
    } else {
      failed = *OSERRORGETERRORINFO();
      damage = DamageOf(file, user, watch.stage);
      advised_repair = damage && DescribeDamage(failed, file, user) != damage;
    }
  }
  OSERRORCLEARERROR();
  // Only a file that was told as one that a repair mends needs the mark, which keeps that advice
  // from coming back; another is told by its reason as it was.
  if (advised_repair || lists) MarkGivenUp(file, user, context);
  if (!damage) {
    OSERRORCLEARERROR();
    if (failed.rv != RV_Success) *OSERRORGETERRORINFO() = failed;
    return FailSaying(Format("The file of %s could not be rebuilt, and is left as it was.%s%s",
                             user, DescribeKeptCopy(file), set_aside));
  }
  return Restate(Format("The file of %s could not be repaired. %s%s", user, *damage, set_aside));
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
  // A mark that an earlier repair left no longer holds: this one decides anew, and the file must
  // open for what follows to tell whether it still lists.
  portdb::MarkRepairGaveUp(file, false);
  // A file keeps its tag through a repair, and may lack what a calendar needs: only opening it
  // tells whether it can be used now.
  if (rebuilt && losses.sound) return TellWhole(file, user->name, context.get());
  if (rebuilt) {
    std::optional<Calendar> calendar = Calendar::OpenUnattended(file, user->name, context.get());
    return calendar ? TellRebuilt(*calendar, file, user->name, losses, set_aside)
                    : PutBackWhatDoesNotOpen(file, user->name, context.get(), set_aside);
  }
  const std::optional<std::string> damage =
      GivenUpOn(file, user->name, context.get(), watch.stage, losses);
  if (damage && KeptCopyMatches(file)) MarkGivenUp(file, user->name, context.get());
  if (damage) {
    return Restate(
        Format("The file of %s could not be repaired. %s%s", user->name, *damage, set_aside));
  }
  // The pending error tells why; where the earlier copy went must still be told.
  if (OSERRORGETERRORVALUE() == RV_Success) {
    return Restate(Format("The file of %s could not be repaired.%s", user->name, set_aside));
  }
  if (!set_aside.empty()) PrintWarning(set_aside.substr(1));
  return false;
}

}  // namespace brevon::client
