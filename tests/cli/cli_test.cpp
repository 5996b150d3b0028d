// The command line, as a person or a script uses it.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "platform/owner.h"
#include "portdb/storage/scramble.h"
#include "tests/portdb/items.h"
#include "tests/support/process.h"
#include "tests/support/site_test.h"
#include "tests/support/trees.h"

namespace brevon::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using Words = std::vector<std::string>;

/// The tag of a calendar entry: the type of its table.
constexpr int32_t kEntryType = 256;

/// How `brevon repair` ends when the file that it rebuilt lacks some of what it held.
constexpr int kLeftOut = 3;

class CommandLine : public SiteTest {
 protected:
  CommandLine() {
    Do({"init"});
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", "Zoë"});
    Do({"add-user", "Library", "--room"});
  }

  static ProgramResult Try(Words words) {
    words.insert(words.begin(), BuildPath("bin/brevon"));
    return RunToEnd(words);
  }

  /// Lets the agent carry the mail until nothing waits for it.
  static void Deliver() {
    for (int run = 0; run < 2; ++run) {
      const ProgramResult result = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
      ASSERT_EQ(result.status, 0) << result.output;
    }
  }

  static std::string Do(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_EQ(result.status, 0) << words[0] << ": " << result.output;
    return result.output;
  }

  /// A repair that rebuilt the file but left something out.
  static std::string RepairLeavingOut(const char* user) {
    const ProgramResult result = Try({"repair", user});
    EXPECT_EQ(result.status, kLeftOut) << result.output;
    return result.output;
  }

  static std::string Refusal(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_NE(result.status, 0) << ::testing::PrintToString(words);
    return result.output;
  }

  static Words Invitation(const char* to, const char* at, const char* text = "Budget") {
    return {"invite", "--as", "Ann", "--to", to, "--at", at, "--minutes", "60", "--text", text};
  }

  /// Every path under `root` with what it holds; a directory holds nothing.
  std::map<std::string, std::string> Contents(const std::string& root) const {
    std::map<std::string, std::string> contents;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, missing)) {
      contents[entry.path()] = entry.is_directory() ? "" : site_.Read(entry.path().string());
    }
    return contents;
  }

  static Words Lines(const std::string& text) {
    Words lines;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
      lines.push_back(text.substr(at, text.find('\n', at) - at));
    return lines;
  }

  /// The first field of each line: the IDs of a calendar, the numbers of an inbox.
  static Words FirstFields(const std::string& table) {
    Words fields;
    for (const std::string& row : Lines(table)) fields.push_back(row.substr(0, row.find('\t')));
    return fields;
  }

  /// The number of the first message in the user's inbox.
  static std::string FirstMessage(const char* user) {
    return FirstFields(Do({"inbox", "--as", user})).at(0);
  }

  /// Rewrites the bytes that the file `path` keeps once as `before`, in its words as they are on
  /// the disk, to begin with `after`.
  void Damage(std::string_view path, std::string_view before, std::string_view after) const {
    std::string content = site_.Read(path);
    const ByteSpan bytes(reinterpret_cast<uint8_t*>(content.data()), content.size());
    portdb::Unscramble(bytes);
    const size_t at = content.find(before);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(content.find(before, at + 1), std::string::npos);
    content.replace(at, after.size(), after);
    portdb::Scramble(bytes);
    site_.Write(path, content);
  }

  /// Returns the entry's ID.
  static std::string Invite(Words words, const Words& more = {}) {
    words.insert(words.end(), more.begin(), more.end());
    const std::string id = Do(words);
    return id.substr(0, id.find('\n'));
  }

  /// Flips a bit of the byte `at` in the `index`th object tagged `tag` in the calendar `file`.
  void DamageObject(const char* file, int32_t tag, size_t index, size_t at) {
    PlainFile plain(site_, file);
    const auto objects = plain.ObjectsTagged(tag);
    ASSERT_LT(index, objects.size()) << "no such object in " << file;
    plain.bytes[objects[index].offset + at] ^= 0x10;
    plain.Save(site_, file);
  }

  /// What is said of the user's file `users/STEM.brv` once a repair has given up on it as it is.
  std::string BeyondRepair(const std::string& stem) const {
    return "The file " + site_.Path("users/" + stem + ".brv") +
           " is damaged beyond repair; restore it from a backup. A copy of it is kept as " +
           site_.Path("users/" + stem + ".OLD") + ".";
  }
};

TEST_F(CommandLine, SaysWhatIsWrongAndChangesNothing) {
  const std::pair<Words, const char*> kCases[] = {
      {{"init"}, "There is a site"},
      {{"add-user", "ANN"}, "already has an entry"},
      {{"add-user", "日本"}, "code page 1252"},
      {Invitation("Nobody", "2027-03-08T09:00"), "nobody called \"Nobody\""},
      {Invitation("Zoë", "2027-02-30T09:00"), "is not a time"},
      {Invitation("Zoë", "2027-03-08T09:00x"), "is not a time"},
      {Invitation("Zoë", "2500-06-01T09:00"),
       "\"2500-06-01T09:00\" is outside the years 1800 to 2200"},
      {{"busy", "--as", "Ann", "Zoë", "--from", "1799-12-31", "--to", "2027-03-09"},
       "\"1799-12-31\" is outside the years 1800 to 2200"},
      {Invitation("Zoë", "2200-12-31T23:30"), "outside the years 1800 to 2200"},
      {{"cancel", "--as", "Ann", "999"}, "no entry 999"},
      {{"answer", "--as", "Zoë", "1", "delegate"}, "NAME"},
      {{"answer", "--as", "Zoë", "1", "maybe"},
       "ANSWER: Give accept, decline or delegate, not \"maybe\"."},
      {{"answer", "--as", "Zoë", "abc", "accept"},
       "N: Give a number that \"brevon inbox --as NAME\" shows, not \"abc\"."},
      {{"cancel", "--as", "Ann", "-1"},
       "ID: Give a number that \"brevon calendar --as NAME\" shows, not \"-1\"."},
      {{"move", "--as", "Ann", "99999999999", "--at", "2027-03-08T09:00"}, "not \"99999999999\"."},
      {{"calendar", "--as", "Nobody"}, "nobody called Nobody"},
      {{"frobnicate"}, "There is no command \"frobnicate\". The commands are init, add-user,"},
      {{}, "A command comes first. The commands are init,"},
      {{"invite", "--as", "Ann", "--to", "Zoë", "--at", "2027-03-08T09:00", "--minutes", "abc",
        "--text", "Budget"},
       "--minutes: The minutes are a whole number from 1 to 1440, not \"abc\"."},
      {{"invite", "--as", "Ann", "--to", "Zoë", "--at", "2027-03-08T09:00", "--minutes", "1441",
        "--text", "Budget"},
       "from 1 to 1440, not \"1441\"."},
  };
  for (const auto& [words, reason] : kCases) EXPECT_THAT(Refusal(words), HasSubstr(reason));
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), "");
}

TEST_F(CommandLine, RefusesATextThatWouldNotBeStoredAsTyped) {
  const std::string directory = site_.Read("directory.ini");
  // Beyond code page 1252, and not UTF-8 at all; then every control character from U+0080 to
  // U+009F, which the code page has not. Five of them share their numbers with places of the code
  // page that hold no character, which the stored form would have changed.
  std::vector<std::string> texts = {"会議", "caf\xE9"};
  for (int unit = 0x80; unit <= 0x9F; ++unit)
    texts.push_back({'a', '\xC2', static_cast<char>(unit)});
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string to = "Zoë," + text;
    // The name of a file that is sent along is kept without its directory.
    site_.Write("sent/" + text, "plan");
    Words attached = Invitation("Zoë", "2027-03-08T09:00");
    attached.insert(attached.end(), {"--attach", site_.Path("sent/" + text)});
    const Words kCommands[] = {
        Invitation("Zoë", "2027-03-08T09:00", text.c_str()),
        Invitation(to.c_str(), "2027-03-08T09:00"),
        attached,
        {"add-user", text},
        {"calendar", "--as", text},
        {"busy", "--as", "Ann", text, "--from", "2027-03-08", "--to", "2027-03-09"},
        {"answer", "--as", "Zoë", "1", "delegate", text},
    };
    for (const Words& words : kCommands) {
      const ProgramResult result = Try(words);
      EXPECT_EQ(result.status, 1) << ::testing::PrintToString(words);
      EXPECT_THAT(result.output,
                  AllOf(HasSubstr("only have the characters of code page 1252, not \"" + text),
                        ::testing::Not(HasSubstr("?"))));
    }
  }
  Deliver();
  EXPECT_EQ(Do({"inbox", "--as", "Zoë"}), "");
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), "");
  EXPECT_EQ(site_.Read("directory.ini"), directory);
}

TEST_F(CommandLine, KeepsEveryCharacterOfTheCodePageAsTyped) {
  // The characters of code page 1252 from 0x80 to 0x9F: all but its five empty places.
  const std::string high = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
  const std::string organiser = "O" + high;
  const std::string attendee = "A" + high;
  const std::string delegate = "D" + high;
  for (const std::string& name : {organiser, attendee, delegate}) Do({"add-user", name});
  EXPECT_THAT(site_.Read("directory.ini"), HasSubstr("[" + attendee + "]\n"));

  // Only the name of a file that is sent along is kept, not the directory that it lies in.
  const std::string sent = "日本/" + high + ".txt";
  site_.Write(sent, "plan");
  const std::string id =
      Invite({"invite", "--as", organiser, "--to", "Zoë," + attendee, "--at", "2027-03-08T09:00",
              "--minutes", "60", "--text", high, "--attach", site_.Path(sent)});
  Deliver();
  EXPECT_THAT(Do({"inbox", "--as", attendee}),
              AllOf(::testing::StartsWith(FirstMessage(attendee.c_str()) + "\tinvitation\t" +
                                          organiser + "\t2027-03-08T09:00\t60\t" + high + "\t"),
                    ::testing::EndsWith(" (" + high + ".txt)\n")));
  // The delegation waits in the organiser's inbox; the delegate's acceptance does not.
  Do({"answer", "--as", attendee, FirstMessage(attendee.c_str()), "delegate", delegate});
  Deliver();
  Do({"answer", "--as", delegate, FirstMessage(delegate.c_str()), "accept"});
  Deliver();
  EXPECT_EQ(Do({"calendar", "--as", organiser}),
            id + "\t2027-03-08T09:00\t60\t" + high + "\t" + organiser + " (organiser), " +
                attendee + " (no answer), " + delegate + " (accepted), Zoë (no answer)\n");
  EXPECT_EQ(Do({"busy", "--as", "Ann", delegate, "--from", "2027-03-08", "--to", "2027-03-09"}),
            "2027-03-08T09:00\t2027-03-08T10:00\tbusy\n");
}

TEST_F(CommandLine, ServesAPersonWhoseNameFoldsInAMailHeader) {
  const std::string name = "O €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
  Do({"add-user", name});
  Invite({"invite", "--as", name, "--to", "Zoë", "--at", "2027-03-08T09:00", "--minutes", "60",
          "--text", "Budget"});
  Deliver();
  EXPECT_THAT(Do({"inbox", "--as", "Zoë"}),
              HasSubstr("\tinvitation\t" + name + "\t2027-03-08T09:00\t60\tBudget\t\n"));
}

TEST_F(CommandLine, AddsAPersonWhollyOrNotAtAll) {
  std::string longest;
  for (int letter = 0; letter < 38; ++letter) longest += "ë";  // Each is "%EB" in the file name.
  const std::string too_long = longest + "ë";
  site_.Write("users/bob.brv", "left behind");
  const std::string directory = site_.Read("directory.ini");
  EXPECT_THAT(
      Refusal({"add-user", too_long}),
      AllOf(HasSubstr("too long"), HasSubstr("at most 114"), ::testing::Not(HasSubstr("1 to 79"))));
  // Plain letters reach the directory's own limit long before the file name's.
  EXPECT_THAT(Refusal({"add-user", std::string(120, 'a')}),
              AllOf(HasSubstr("1 to 79"), ::testing::Not(HasSubstr("114"))));
  EXPECT_THAT(Refusal({"add-user", "Bob"}), HasSubstr(site_.Path("users/bob.brv")));
  EXPECT_EQ(site_.Read("directory.ini"), directory);
  EXPECT_THAT(Refusal(Invitation(too_long.c_str(), "2027-03-08T09:00")), HasSubstr("nobody"));

  Do({"add-user", longest});
  Invite(Invitation(longest.c_str(), "2027-03-08T09:00"));
  Deliver();
  EXPECT_THAT(Do({"inbox", "--as", longest}), HasSubstr("\tinvitation\tAnn\t"));
}

TEST_F(CommandLine, AddsAPersonWhollyOrNotAtAllWhateverStandsInTheWay) {
  const auto users = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(site_.Path("users")))
      names.insert(entry.path().filename());
    return names;
  };
  const std::string directory = site_.Read("directory.ini");
  EXPECT_THAT(Refusal({"add-user", "Ann,Bob"}),
              HasSubstr("cannot have a \",\": that separates the names that \"--to\" takes"));
  EXPECT_EQ(site_.Read("directory.ini"), directory);

  const auto set_mode = [](const std::string& path, mode_t mode) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  };
  const std::string lock = site_.Path("users/dora.LCK");
  const std::string orphan = site_.Path("users/orla.brv");
  const std::string home = std::filesystem::path(site_.Path("directory.ini")).parent_path();
  struct Obstacle {
    const char* name;
    std::string reason;
    std::function<void()> set;
    std::function<void()> clear;
    bool only_for_the_unprivileged;  ///< Root writes whatever the modes say.
    Words options;
  };
  const Obstacle kObstacles[] = {
      {"Dora", "Access to the file " + lock + " was denied",
       [&] { ASSERT_EQ(mkdir(lock.c_str(), 0700), 0); }, [&] { ASSERT_EQ(rmdir(lock.c_str()), 0); },
       false},
      {"Dan", "denied", [&] { set_mode(site_.Path("users"), 0500); },
       [&] { set_mode(site_.Path("users"), 0700); }, true},
      // The files can be made, but not the entry.
      {"Dee", "directory.ini cannot be written", [&] { set_mode(home, 0500); },
       [&] { set_mode(home, 0700); }, true},
      // A file that no entry names, which is found before a password is asked for.
      {"Orla",
       "The file " + orphan + " already exists.",
       [&] { site_.Write("users/orla.brv", "left behind"); },
       [&] { ASSERT_EQ(unlink(orphan.c_str()), 0); },
       false,
       {"--password"}},
  };
  for (const auto& [name, reason, set, clear, only_for_the_unprivileged, options] : kObstacles) {
    if (only_for_the_unprivileged && geteuid() == 0) continue;
    SCOPED_TRACE(name);
    const std::string entries = site_.Read("directory.ini");
    const std::set<std::string> files = users();
    set();
    // On a terminal that would give a password, which none of them comes to ask for.
    Words words = {BuildPath("bin/brevon"), "add-user", name};
    words.insert(words.end(), options.begin(), options.end());
    const ProgramResult result = RunOnTerminal(words, [] { return "sésame"; });
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, AllOf(HasSubstr(reason), ::testing::Not(HasSubstr("Password"))));
    clear();
    EXPECT_EQ(site_.Read("directory.ini"), entries);
    EXPECT_EQ(users(), files);
    EXPECT_THAT(Refusal({"calendar", "--as", name}), HasSubstr("nobody called"));
    Do({"add-user", name, "--auto"});
    EXPECT_EQ(Do({"calendar", "--as", name}), "");
    Invite(Invitation(name, "2027-03-08T09:00"));
    Deliver();
    EXPECT_THAT(Do({"calendar", "--as", name}), HasSubstr("\tBudget\tAnn (organiser), "));
  }
}

TEST_F(CommandLine, AddsAPersonOnceWhenTwoAddThemAtOnce) {
  // The other comes while the first waits for its password, past its checks, and wins.
  bool added = false;
  const ProgramResult first =
      RunOnTerminal({BuildPath("bin/brevon"), "add-user", "Dora", "--password"}, [&] {
        if (!std::exchange(added, true)) Do({"add-user", "Dora", "--auto"});
        return "sésame";
      });
  EXPECT_EQ(first.status, 1);
  EXPECT_THAT(first.output, HasSubstr("already has an entry for Dora."));
  EXPECT_EQ(Do({"calendar", "--as", "Dora"}), "");
  Invite(Invitation("Dora", "2027-03-08T09:00"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Dora"}), HasSubstr("\tBudget\tAnn (organiser), "));
}

TEST_F(CommandLine, MakesASiteThatIsClosedToStrangers) {
  const auto mode_of = [](const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & ACCESSPERMS;
  };
  site_.Write("plan.txt", "the plan");
  ASSERT_EQ(mkdir(site_.Path("new").c_str(), 0755), 0);
  // A umask that shares, and one that would leave the owner unable to write what it made.
  for (const mode_t mask : {0002, 0277}) {
    // Made beforehand as an administrator would, open to all.
    const std::string home = site_.Path("new/site" + std::to_string(mask));
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    setenv("BREVON_HOME", home.c_str(), true);
    const mode_t old_mask = umask(mask);
    const ScopeExit restore_mask([&] { umask(old_mask); });

    EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}), HasSubstr("brevon init"));
    Do({"init"});
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", "Bob"});
    Invite(Invitation("Bob", "2027-03-08T09:00"), {"--attach", site_.Path("plan.txt")});
    Deliver();
    Do({"answer", "--as", "Bob", FirstMessage("Bob"),
        "accept"});  // The answer waits in the agent's mail.
    Do({"repair", "Bob"});

    EXPECT_EQ(mode_of(home), 0700u);
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
      EXPECT_EQ(mode_of(entry.path()), entry.is_directory() ? 0700u : 0600u)
          << entry.path() << " under " << std::oct << mask;
      seen.insert(entry.path().extension());
    }
    // Calendars with their companions and the copy that the repair kept, an attachment's copy,
    // mail.
    for (const char* kind : {".brv", ".LCK", ".GCF", ".OLD", ".TMP", ".brevon"})
      EXPECT_TRUE(seen.contains(kind)) << kind << " under " << std::oct << mask;
    EXPECT_NE(site_.Read(home + "/BREVON.INI"), site_.Read("BREVON.INI"));
  }
}

TEST_F(CommandLine, LeavesTheDirectoriesAboveANewSiteOpenToItsOwnerWhateverTheUmask) {
  // A umask that takes the owner's own rights must not leave them unable to enter and write what
  // "brevon init" made on the way to the site, or to make the site in it at all.
  const std::string home = site_.Path("above/new/site");
  setenv("BREVON_HOME", home.c_str(), true);
  const mode_t old_mask = umask(0277);
  const ScopeExit restore_mask([&] { umask(old_mask); });
  Do({"init"});
  for (const char* made : {"above", "above/new", "above/new/site"}) {
    struct stat status {};
    ASSERT_EQ(stat(site_.Path(made).c_str(), &status), 0) << made;
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0700u) << made;
  }
}

TEST_F(CommandLine, WorksOnlyOnASiteOfItsOwnAccount) {
  if (geteuid() != 0) GTEST_SKIP() << "Only root can give the site to another account.";
  constexpr uid_t kOther = 65534;
  const passwd* other = getpwuid(kOther);
  const std::string account = other ? other->pw_name : std::to_string(kOther);
  ASSERT_EQ(chown(site_.directory().c_str(), kOther, -1), 0);
  const auto before = Contents(site_.directory());

  const Words kRuns[] = {{"brevon", "calendar", "--as", "Ann"},
                         {"brevon", "init"},
                         {"BRVAGNT", "--once"},
                         {"SOLOAGNT"}};
  for (Words words : kRuns) {
    const std::string program = words[0];
    words[0] = BuildPath("bin/" + program);
    words.insert(words.begin(), {"timeout", "30"});  // SOLOAGNT would serve until stopped.
    const ProgramResult result = RunToEnd(words);
    EXPECT_EQ(result.status, 1) << program << ": " << result.output;
    EXPECT_THAT(result.output,
                HasSubstr("The site " + site_.directory() + " belongs to the account " + account +
                          "; run " + program + " as that account."));
  }
  EXPECT_EQ(Contents(site_.directory()), before);
}

TEST_F(CommandLine, RefusesPathsThatTheSystemWouldReadOtherwise) {
  const std::string fresh = site_.Path("fresh");
  const std::string file = site_.Path("directory.ini");
  const std::string directory = site_.Read(file);
  const struct {
    const char* variable;
    std::string value;
    const char* reason;
  } kCases[] = {
      {"BREVON_HOME", fresh + "/we\\ird", "but a backslash would separate names there"},
      {"BREVON_HOME", file, "which is not a directory."},
      {"BREVON_HOME", file + "/site", "which is not a directory."},
      {"BREVON_PROFILE", "/x.ini", "but it takes the name of a file in the site alone"},
      {"BREVON_PROFILE", "agents\\x.ini", "but it takes the name of a file in the site alone"},
      {"BREVON_PROFILE", "..", "but it takes the name of a file in the site alone"},
  };
  for (const auto& [variable, value, reason] : kCases) {
    setenv("BREVON_HOME", fresh.c_str(), true);
    setenv(variable, value.c_str(), true);
    for (const Words& run : {Words{"bin/brevon", "init"}, Words{"bin/BRVAGNT", "--once"}}) {
      const ProgramResult result = RunToEnd({BuildPath(run[0]), run[1]});
      EXPECT_EQ(result.status, 1) << run[0] << ": " << result.output;
      EXPECT_THAT(
          result.output,
          AllOf(HasSubstr(std::string(variable) + " names \"" + value + "\""), HasSubstr(reason)))
          << run[0];
    }
    EXPECT_FALSE(std::filesystem::exists(fresh)) << variable << "=" << value;
    std::filesystem::remove_all(fresh);
    unsetenv("BREVON_PROFILE");
  }
  EXPECT_EQ(site_.Read(file), directory);
}

TEST_F(CommandLine, WarnsWhileOtherAccountsMayReadOrWriteTheSite) {
  constexpr char kWarning[] = "Other accounts can read or write the site";
  const auto warnings = [&] {
    const std::string client = Do({"calendar", "--as", "Ann"});
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_EQ(agent.status, 0) << agent.output;
    return std::pair(client.find(kWarning) != std::string::npos,
                     agent.output.find(kWarning) != std::string::npos);
  };
  const std::pair<mode_t, bool> kCases[] = {
      {0755, true}, {0770, true}, {0702, true}, {0700, false}, {0711, false}};
  for (const auto& [mode, warned] : kCases) {
    ASSERT_EQ(chmod(site_.directory().c_str(), mode), 0);
    EXPECT_EQ(warnings(), std::pair(warned, warned)) << std::oct << mode;
  }
}

TEST_F(CommandLine, ChecksPasswordsAndNeverStoresThem) {
  setenv("BREVON_PASSWORD", "sésame", true);
  Do({"add-user", "Bob", "--password", "--auto"});
  Do({"inbox", "--as", "bob"});
  EXPECT_THAT(site_.Read("directory.ini"), ::testing::Not(HasSubstr("sésame")));
  setenv("BREVON_PASSWORD", "wrong", true);
  EXPECT_THAT(Refusal({"inbox", "--as", "Bob"}), HasSubstr("cannot log on"));
  unsetenv("BREVON_PASSWORD");
  EXPECT_THAT(Refusal({"inbox", "--as", "Bob"}), HasSubstr("BREVON_PASSWORD"));
}

TEST_F(CommandLine, TakesMeetingsFromInvitationToEveryCalendar) {
  Do({"add-user", "Bob"});
  Do({"add-user", "Cleo"});
  site_.Write("plan.txt", "the plan");
  site_.Write("a=?b.txt", "a =? b");
  const std::string budget =
      Invite(Invitation("Zoë,Library", "2027-03-08T09:00", "Café"),
             {"--attach", site_.Path("plan.txt"), "--attach", site_.Path("a=?b.txt")});
  const std::string review = Invite(Invitation("Zoë,Bob", "2027-03-09T10:00", "Review"),
                                    {"--repeat", "weekly", "--until", "2027-03-23"});
  Deliver();

  const std::string inbox = Do({"inbox", "--as", "zoë"});
  const Words numbers = FirstFields(inbox);
  ASSERT_EQ(numbers.size(), 2u) << inbox;
  EXPECT_THAT(
      inbox, ::testing::StartsWith(numbers[0] + "\tinvitation\tAnn\t2027-03-08T09:00\t60\tCafé\t"));
  // The copies lie beside the calendar, each shown with the name it was sent under.
  const std::string first = inbox.substr(0, inbox.find('\n'));
  EXPECT_EQ(first.substr(first.rfind('\t') + 1), site_.Path("users/~AT0.TMP") + " (plan.txt), " +
                                                     site_.Path("users/~AT1.TMP") + " (a=?b.txt)");
  EXPECT_EQ(site_.Read("users/~AT0.TMP"), "the plan");
  EXPECT_EQ(site_.Read("users/~AT1.TMP"), "a =? b");
  EXPECT_THAT(inbox, HasSubstr("\n" + numbers[1] +
                               "\tinvitation (series)\tAnn\t2027-03-09T10:00\t60\tReview\t\n"));
  EXPECT_THAT(Refusal({"answer", "--as", "Zoë", numbers[1], "delegate", "Bob"}),
              HasSubstr("Bob is invited already"));
  Do({"answer", "--as", "Zoë", numbers[1], "delegate", "Cleo"});
  Do({"answer", "--as", "Zoë", numbers[0], "decline"});
  Deliver();
  Do({"answer", "--as", "Cleo", FirstMessage("Cleo"), "accept"});
  Do({"answer", "--as", "Bob", FirstMessage("Bob"), "accept"});
  Deliver();

  const Words calendar = {"calendar", "--as", "Ann"};
  const std::string entries = Do(calendar);
  const auto id_at = [&](const std::string& start) {
    const size_t row = entries.rfind('\n', entries.find('\t' + start + '\t')) + 1;
    return entries.substr(row, entries.find('\t', row) - row);
  };
  const std::string second = id_at("2027-03-16T10:00");
  const std::string third = id_at("2027-03-23T10:00");
  Do({"move", "--as", "Ann", second, "--at", "2027-03-17T11:00"});
  Do({"cancel", "--as", "Ann", third});
  Deliver();
  const auto review_row = [](const std::string& bob, const std::string& cleo) {
    return "60\tReview\tAnn (organiser), Bob (" + bob + "), Cleo (" + cleo + "), Zoë (delegated)\n";
  };
  EXPECT_EQ(Do(calendar), budget +
                              "\t2027-03-08T09:00\t60\tCafé\tAnn (organiser), Library (accepted), "
                              "Zoë (declined)\n" +
                              review + "\t2027-03-09T10:00\t" + review_row("accepted", "accepted") +
                              second + "\t2027-03-17T11:00\t" +
                              review_row("no answer", "no answer"));
  const std::string bobs = Do({"inbox", "--as", "Bob"});
  const Words bobs_numbers = FirstFields(bobs);
  ASSERT_EQ(bobs_numbers.size(), 2u) << bobs;
  EXPECT_EQ(bobs, bobs_numbers[0] + "\tmove\tAnn\t2027-03-17T11:00\t60\tReview\t\n" +
                      bobs_numbers[1] + "\tcancellation\tAnn\t2027-03-23T10:00\t60\tReview\t\n");
  EXPECT_EQ(Do({"busy", "--as", "Ann", "Cleo", "--from", "2027-03-10", "--to", "2027-04-01"}),
            "2027-03-16T10:00\t2027-03-16T11:00\tbusy\n"
            "2027-03-23T10:00\t2027-03-23T11:00\tbusy\n");
}

TEST_F(CommandLine, NumbersEachMessageForGoodUntilItIsAnswered) {
  Invite(Invitation("Zoë", "2027-03-08T09:00", "Budget"));
  Invite(Invitation("Zoë", "2027-03-09T09:00", "Review"));
  Deliver();
  const Words numbers = FirstFields(Do({"inbox", "--as", "Zoë"}));
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_NE(numbers[0], numbers[1]);

  Do({"answer", "--as", "Zoë", numbers[0], "accept"});
  EXPECT_EQ(Do({"inbox", "--as", "Zoë"}),
            numbers[1] + "\tinvitation\tAnn\t2027-03-09T09:00\t60\tReview\t\n");
  EXPECT_THAT(Refusal({"answer", "--as", "Zoë", numbers[0], "decline"}),
              HasSubstr("The inbox of Zoë has no message " + numbers[0] + "."));
  Do({"answer", "--as", "Zoë", numbers[1], "decline"});
  EXPECT_EQ(Do({"inbox", "--as", "Zoë"}), "");
  const std::string calendar = Do({"calendar", "--as", "Zoë"});
  EXPECT_THAT(calendar, AllOf(HasSubstr("\tBudget\t"), ::testing::Not(HasSubstr("Review"))));
}

TEST_F(CommandLine, AlignsItsColumnsAndShowsProgressOnATerminal) {
  Invite(Invitation("Library", "2027-03-08T09:00", "Café au lait"));
  const auto on_terminal = [](Words words) {
    words.insert(words.begin(), BuildPath("bin/brevon"));
    const ProgramResult result = RunOnTerminal(words);
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  };
  EXPECT_THAT(on_terminal({"calendar", "--as", "Ann"}),
              ::testing::MatchesRegex("ID +START +MINUTES  TEXT +ATTENDEES\n"
                                      "[0-9]+ +2027-03-08T09:00  60       Café au lait  Ann "
                                      "\\(organiser\\), Library \\(no answer\\)\n"));
  EXPECT_THAT(on_terminal({"repair", "Ann"}), HasSubstr("Repairing: 100%\n"));
  EXPECT_THAT(Do({"--help"}), AllOf(HasSubstr("Examples:\n  brevon init\n"),
                                    HasSubstr("brevon answer --as Bob N accept")));
}

TEST_F(CommandLine, RepairsAFileWhoseCommitWasInterrupted) {
  const std::string id = Invite(Invitation("Zoë", "2027-03-08T09:00", "Café\tplan\n€"));
  const std::string calendar =
      id + "\t2027-03-08T09:00\t60\tCafé plan €\tAnn (organiser), Zoë (no answer)\n";
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);

  constexpr size_t kCommitMarker = 24;
  site_.Write("users/ann.brv", site_.Read("users/ann.brv").replace(kCommitMarker, 1, "\xFF"));
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") +
                        " of Ann is damaged. Run \"brevon repair Ann\""));
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("Repaired."));
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);
  EXPECT_EQ(Do({"busy", "--as", "Zoë", "Ann", "--from", "2027-03-08", "--to", "2027-03-09"}),
            "2027-03-08T09:00\t2027-03-08T10:00\tbusy\n");
}

TEST_F(CommandLine, SaysWhyAFileCannotBeUsedOrRepaired) {
  const std::string file = site_.Path("users/ann.brv");
  const std::string whole = site_.Read("users/ann.brv");
  const struct {
    const char* damage;
    std::string content;
    std::string why;
  } kCases[] = {
      // Repair keeps a tag that is not a calendar's, so the file stays unusable.
      {"a foreign tag", std::string(whole).replace(0, 4, "XXXX"),
       "The file " + file + " is not a calendar file; restore it from a backup."},
      {"cut short", whole.substr(0, 600),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      // Whatever a reader meets first in a file cut past its header, its start is whole.
      {"cut past its header", whole.substr(0, 513),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      {"cut further on", whole.substr(0, 3000),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      {"cut near its end", whole.substr(0, whole.size() - 100),
       "The file " + file + " ends in the middle of its data; restore it from a backup."},
      {"cut to less than a header", whole.substr(0, 100),
       "The file " + file + " is cut short, or blank at its start; restore it from a backup."},
      {"blank at its start", std::string(whole).replace(0, 4, 4, '\0'),
       "The file " + file + " is cut short, or blank at its start; restore it from a backup."},
      {"another kind of file, of a size that no database has",
       "\x89PNG\r\n\x1A\n" + std::string(8979, 'x'),
       "The file " + file + " is not a calendar file; restore it from a backup."},
  };
  for (const auto& [damage, content, why] : kCases) {
    SCOPED_TRACE(damage);
    site_.Write("users/ann.brv", content);
    const std::string refused = Refusal({"calendar", "--as", "Ann"});
    EXPECT_THAT(refused, HasSubstr(why));
    EXPECT_THAT(refused, ::testing::Not(HasSubstr("(RV_")));
    for (int run = 0; run < 2; ++run) {
      site_.Remove("users/ann.OLD");
      const std::string repaired = Refusal({"repair", "Ann"});
      EXPECT_THAT(repaired,
                  AllOf(HasSubstr("The file of Ann could not be repaired."), HasSubstr(why),
                        ::testing::Not(HasSubstr("Repaired.")), ::testing::Not(HasSubstr("(RV_"))));
      // A repair that kept a copy says where it is. A rebuild that does not open is undone, so the
      // copy holds the file as it is.
      if (damage == kCases[0].damage) {
        EXPECT_EQ(site_.Read("users/ann.brv"), content) << "a rebuild that does not open stayed";
      }
      if (site_.Exists("users/ann.OLD")) {
        EXPECT_THAT(repaired, HasSubstr("A copy of it is kept as " + site_.Path("users/ann.OLD")));
      }
    }
  }
}

TEST_F(CommandLine, EveryProgramGivesADamagedFileOneReason) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Plan"});
  const std::string whole = site_.Read("users/bob.brv");
  const std::string file = site_.Path("users/bob.brv");
  const std::string copy = site_.Path("users/bob.OLD");
  const std::string copy_of_it = " A copy of it is kept as " + copy + ".";
  // The table that says whose tables are whose, under another name.
  const auto wide = [](std::string_view text) {
    std::string units;
    for (const char c : text) units += {c, '\0'};
    return units;
  };
  Damage("users/bob.brv", wide("__SECTIONS"), wide("__SECTIONZ"));
  const std::string renamed = site_.Read("users/bob.brv");
  // The first record that names Bob is the one that says which of the tables are his.
  site_.Write("users/bob.brv", whole);
  PlainFile plain(site_, "users/bob.brv");
  plain.bytes.at(AsText(plain.bytes).find(wide("Bob")) + 2) = 'x';
  plain.Save(site_, "users/bob.brv");
  const std::string unnamed = site_.Read("users/bob.brv");
  const struct {
    const char* damage;
    std::string content;
    std::string why;
    std::string kept;   ///< What the repair says of its copy.
    std::string after;  ///< What every later message says of it.
  } kCases[] = {
      {"cut short", whole.substr(0, 600),
       " ends in the middle of its data; restore it from a backup.", copy_of_it, copy_of_it},
      // Where readers meet another fault first, such as free space beyond the end.
      {"cut at a chunk", whole.substr(0, whole.size() - 2048),
       " ends in the middle of its data; restore it from a backup.", copy_of_it, copy_of_it},
      {"empty", "", " is cut short, or blank at its start; restore it from a backup.", "", ""},
      {"all zero", std::string(whole.size(), '\0'),
       " is cut short, or blank at its start; restore it from a backup.", copy_of_it, copy_of_it},
      {"another kind", "PK\x03\x04" + std::string(whole.size() - 4, 'z'),
       " is not a calendar file; restore it from a backup.", copy_of_it, copy_of_it},
      // A rebuild keeps the table under its name, and what it rebuilds does not open: the file as
      // it was is put back, which its copy holds.
      {"a table renamed", renamed, " is damaged beyond repair; restore it from a backup.",
       copy_of_it, copy_of_it},
      {"its user's name changed", unnamed,
       " is not set up for group scheduling: the record that names its user is missing or "
       "damaged; restore it from a backup.",
       copy_of_it, copy_of_it},
      // A repair keeps the tag, and rebuilds what lies behind it.
      {"the tag of another kind", "PK\x03\x04" + whole.substr(4),
       " is not a calendar file; restore it from a backup.", copy_of_it, copy_of_it},
  };
  const Words busy = {"busy", "--as", "Ann", "Bob", "--from", "2027-03-01", "--to", "2027-03-30"};
  for (const auto& [damage, content, why, kept, after] : kCases) {
    SCOPED_TRACE(damage);
    site_.Remove("users/bob.OLD");
    site_.Write("users/bob.brv", content);
    const std::string reason = "The file " + file + why;
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), "brevon: " + reason + "\n");
    EXPECT_EQ(Refusal(busy), "brevon: " + reason + "\n");
    Do(Invitation("Bob", "2027-03-10T09:00"));
    EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
                AllOf(HasSubstr("Error: " + reason + "\n"), ::testing::Not(HasSubstr("RV_"))));
    // An empty file has nothing to copy, and the repair stops before it keeps a copy.
    EXPECT_EQ(Refusal({"repair", "Bob"}),
              "brevon: The file of Bob could not be repaired. " + reason + kept + "\n");
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), "brevon: " + reason + after + "\n");
    EXPECT_EQ(Refusal(busy), "brevon: " + reason + after + "\n");
  }

  // A file of another kind put in place of a calendar that a repair rebuilt is not what the copy
  // holds.
  site_.Write("users/bob.brv", whole);
  site_.Remove("users/bob.OLD");
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  site_.Write("users/bob.brv", "PK\x03\x04" + whole.substr(4));
  EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}),
            "brevon: The file " + file +
                " is not a calendar file; restore it from a backup. An earlier repair kept a copy "
                "of the file as it was then: " +
                copy + ".\n");
}

TEST_F(CommandLine, NamesTheCalendarWhoseDamageTheDatabaseGivesNoReasonFor) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Plan"});
  const std::string whole = site_.Read("users/bob.brv");
  const std::string reason = "The file " + site_.Path("users/bob.brv") +
                             " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                             "open.";
  // The second half of the id by which the meeting's link finds its attendee, where the database
  // meets no record, which only a listing reads; and a table that now claims to come from another
  // file, which the agent meets too.
  const struct {
    int32_t tag;
    size_t at;
    bool met_by_agent;
    bool mended;
  } kCases[] = {{layout::kLinkTag, layout::link::kRecord + 4, false, true},
                {layout::kTableTag, layout::table::kFileReference + 5, true, false}};
  for (const auto& [tag, at, met_by_agent, mended] : kCases) {
    SCOPED_TRACE(tag);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", tag, 0, at);
    EXPECT_EQ(Refusal({"calendar", "--as", "Bob"}), "brevon: " + reason + "\n");
    if (met_by_agent) {
      Do(Invitation("Bob", "2027-03-10T09:00"));
      EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
                  AllOf(HasSubstr("Error: " + reason + "\n"), ::testing::Not(HasSubstr("RV_"))));
    }
    if (mended) {
      // The link that names no record is lost, and the repair says so.
      const ProgramResult repaired = Try({"repair", "Bob"});
      EXPECT_EQ(repaired.status, kLeftOut);
      EXPECT_THAT(repaired.output, HasSubstr("Repaired."));
      EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tPlan\t"));
    }
  }
}

TEST_F(CommandLine, AReadPastTheEndOfAFileOfWholeLengthIsDamageThatARepairMends) {
  Do({"add-user", "Bob"});
  Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Plan"});
  const Words calendar = {"calendar", "--as", "Bob"};
  const std::string listed = Do(calendar);
  const std::string whole = site_.Read("users/bob.brv");
  const std::string reason = "brevon: The file " + site_.Path("users/bob.brv") +
                             " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                             "open.\n";
  // An index node whose next one lies far beyond the end: the file is not cut short.
  const size_t nodes = PlainFile(site_, "users/bob.brv").ObjectsTagged(layout::kNodeTag).size();
  int refused = 0;
  for (size_t index = 0; index < nodes; ++index) {
    SCOPED_TRACE(index);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", layout::kNodeTag, index, layout::node::kNext + 2);
    const ProgramResult result = Try(calendar);
    if (result.status == 0) continue;
    ++refused;
    EXPECT_EQ(result.output, reason);
    // Where the damaged node led on to the index that counts the records, the repair cannot tell
    // whether all were found, and owns up to that.
    const ProgramResult repaired = Try({"repair", "Bob"});
    EXPECT_THAT(repaired.status, ::testing::AnyOf(0, kLeftOut));
    EXPECT_THAT(repaired.output, HasSubstr("Repaired."));
    EXPECT_EQ(Do(calendar), listed);
  }
  EXPECT_GT(refused, 0);
}

TEST_F(CommandLine, TheAgentNamesTheCalendarWhoseFreeSpaceItCannotRead) {
  Do({"add-user", "Bob"});
  const std::string listed = Do({"calendar", "--as", "Bob"});
  // More entries than the list of free space has room for: reading is not hindered, but the agent
  // cannot find room for what it writes.
  PlainFile plain(site_, "users/bob.brv");
  constexpr uint32_t kCount = 24;
  plain.SetLong(plain.ObjectsTagged(layout::kFreeListTag).at(0).offset + kCount, 999);
  plain.Save(site_, "users/bob.brv");
  Do(Invitation("Bob", "2027-03-08T09:00"));
  const std::string reason = "The file " + site_.Path("users/bob.brv") +
                             " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                             "open.";
  EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
              AllOf(HasSubstr("Error: " + reason + "\n"),
                    ::testing::Not(HasSubstr("could not be read and may be damaged")),
                    ::testing::Not(HasSubstr("RV_"))));
  EXPECT_EQ(Do({"calendar", "--as", "Bob"}), listed);
  const Words invitation = {"invite",           "--as",      "Bob", "--to",   "Ann", "--at",
                            "2027-03-09T09:00", "--minutes", "60",  "--text", "Plan"};
  EXPECT_EQ(Refusal(invitation), "brevon: " + reason + "\n");
  // A rebuild gives the file new free space.
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  Do(invitation);
}

TEST_F(CommandLine, ARepairThatCannotRebuildAFileThatStillOpensSaysSo) {
  Do({"add-user", "Bob"});
  const std::string id = Invite({"invite", "--as", "Bob", "--to", "Ann", "--at", "2027-03-09T09:00",
                                 "--minutes", "60", "--text", "Plan"});
  const std::string listed = Do({"calendar", "--as", "Bob"});
  const std::string whole = site_.Read("users/bob.brv");
  // A table's descriptor that claims another size, and an index node that claims another size or
  // place: the file is of full length and lists as before, since it is read by the places that
  // others keep of these, but the walk through its objects stops there.
  const std::pair<int32_t, size_t> kDamages[] = {{layout::kTableTag, layout::object::kSize},
                                                 {layout::kNodeTag, layout::object::kSize},
                                                 {layout::kNodeTag, layout::object::kOffset}};
  for (const auto& [tag, at] : kDamages) {
    SCOPED_TRACE(::testing::Message() << tag << " at " << at);
    site_.Write("users/bob.brv", whole);
    site_.Remove("users/bob.OLD");
    DamageObject("users/bob.brv", tag, 0, at);
    const std::string damaged = site_.Read("users/bob.brv");
    const std::string repaired = Refusal({"repair", "Bob"});
    EXPECT_THAT(repaired,
                AllOf(HasSubstr("The file " + site_.Path("users/bob.brv") +
                                " is damaged beyond repair. It could not be rebuilt: the header "
                                "of the object at byte "),
                      HasSubstr(" makes no sense, so the walk through its objects could not go on "
                                "from there. The file is left as it was, and still opens: keep "
                                "using it, since a backup would restore it only without what has "
                                "changed since. A copy of it is kept as " +
                                site_.Path("users/bob.OLD") + ".\n"),
                      ::testing::Not(HasSubstr("restore it from a backup"))));
    EXPECT_EQ(site_.Read("users/bob.brv"), damaged);
    EXPECT_EQ(Do({"calendar", "--as", "Bob"}), listed);
  }
}

TEST_F(CommandLine, ARepairNeverReplacesTheCopyThatAnEarlierOneKept) {
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  const std::string whole = site_.Read("users/ann.brv");
  const auto interrupt = [&] {
    constexpr size_t kCommitMarker = 24;
    site_.Write("users/ann.brv", site_.Read("users/ann.brv").replace(kCommitMarker, 1, "\xFF"));
    return site_.Read("users/ann.brv");
  };
  const std::string first_damage = interrupt();
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("Repaired."));
  EXPECT_EQ(site_.Read("users/ann.OLD"), first_damage);

  // Each earlier copy moves to the next free name before the repair keeps its own.
  const std::string second_damage = interrupt();
  EXPECT_THAT(Do({"repair", "Ann"}),
              HasSubstr("Repaired. The file as it was is kept as " + site_.Path("users/ann.OLD") +
                        ". The copy that an earlier repair kept is now " +
                        site_.Path("users/ann.1.OLD") + "."));
  site_.Write("users/ann.2.OLD", "another file of that name");
  const std::string third_damage = interrupt();
  EXPECT_THAT(Do({"repair", "Ann"}), HasSubstr("is now " + site_.Path("users/ann.3.OLD") + "."));
  EXPECT_EQ(site_.Read("users/ann.1.OLD"), first_damage);
  EXPECT_EQ(site_.Read("users/ann.2.OLD"), "another file of that name");
  EXPECT_EQ(site_.Read("users/ann.3.OLD"), second_damage);
  EXPECT_EQ(site_.Read("users/ann.OLD"), third_damage);

  // A repair that cannot have the file, which somebody has open, moves no copy.
  interrupt();
  const int open_file = open(site_.Path("users/ann.brv").c_str(), O_RDONLY);
  ASSERT_EQ(flock(open_file, LOCK_SH), 0);
  EXPECT_THAT(Refusal({"repair", "Ann"}), HasSubstr("is in use"));
  close(open_file);
  EXPECT_EQ(site_.Read("users/ann.OLD"), third_damage);
  EXPECT_FALSE(site_.Exists("users/ann.4.OLD"));

  // A copy that holds what the file holds now is no earlier one: a repair that gave up may run
  // again, and the copy stays where it is.
  site_.Write("users/ann.brv", whole.substr(0, 600));
  site_.Remove("users/ann.OLD");
  for (int run = 0; run < 2; ++run) {
    const std::string refused = Refusal({"repair", "Ann"});
    EXPECT_THAT(refused, AllOf(HasSubstr("ends in the middle of its data"),
                               ::testing::Not(HasSubstr("an earlier repair kept is now"))));
    EXPECT_EQ(site_.Read("users/ann.OLD"), whole.substr(0, 600));
  }
}

TEST_F(CommandLine, AdvisesARepairOnlyWhereOneCanHelp) {
  Do({"add-user", "Bob"});
  std::string zeroed = site_.Read("users/bob.brv");
  zeroed.replace(4096, 4096, 4096, '\0');
  site_.Write("users/bob.brv", zeroed);
  const std::string before = Refusal({"calendar", "--as", "Bob"});
  EXPECT_THAT(before, HasSubstr("Run \"brevon repair Bob\""));
  // The file is of full length: the walk through it met a header that makes no sense.
  EXPECT_THAT(Refusal({"repair", "Bob"}),
              AllOf(HasSubstr("The file " + site_.Path("users/bob.brv") +
                              " is damaged beyond repair. The header of the object at byte "),
                    HasSubstr("so the walk through its objects could not go on from there"),
                    ::testing::Not(HasSubstr("ends in the middle"))));

  // The repair has given up on the file as it is, and the copy that it kept is named.
  const std::string restore = BeyondRepair("bob");
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}), HasSubstr(restore));
  Invite(Invitation("Bob", "2027-03-08T09:00"));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output,
              AllOf(HasSubstr("Error: " + restore), ::testing::Not(HasSubstr("brevon repair"))));

  // Another kind of file, whose size suits a database, is told as such however far it is read.
  std::string picture = "\x89PNG\r\n\x1A\n";
  for (int row = 0; picture.size() < 8192; ++row) picture += "IDAT" + std::to_string(row * 7919);
  site_.Write("users/bob.brv", picture.substr(0, 8192));
  site_.Remove("users/bob.OLD");
  const std::string repaired = Refusal({"repair", "Bob"});
  EXPECT_THAT(repaired, AllOf(HasSubstr("The file " + site_.Path("users/bob.brv") +
                                        " is not a calendar file; restore it from a backup."),
                              ::testing::Not(HasSubstr("brevon repair"))));
}

TEST_F(CommandLine, AdvisesNoSecondRepairOfARecordThatDisagreesWithItsPlace) {
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  // The attendee's record claims another size, which a listing meets when it reads the meeting's
  // people; the objects then no longer run to the file's end, which no repair rebuilds.
  constexpr int32_t kAttendeeType = 2049;
  DamageObject("users/ann.brv", kAttendeeType, 0, layout::object::kSize);
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") +
                        " of Ann is damaged. Run \"brevon repair Ann\" once nobody has it open."));
  EXPECT_THAT(Refusal({"repair", "Ann"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") +
                        " is damaged beyond repair. The header of the object at byte "));
  const std::string after = Refusal({"calendar", "--as", "Ann"});
  EXPECT_THAT(after, AllOf(HasSubstr(BeyondRepair("ann")), ::testing::Not(HasSubstr("epair it"))));
}

TEST_F(CommandLine, NamesTheDamagedCalendarWhoseBusyTimeIsAsked) {
  Do({"add-user", "Bob"});
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  std::string zeroed = site_.Read("users/ann.brv");
  zeroed.replace(4096, 4096, 4096, '\0');
  site_.Write("users/ann.brv", zeroed);
  EXPECT_THAT(Refusal({"busy", "--as", "Bob", "Ann", "--from", "2027-03-08", "--to", "2027-03-09"}),
              HasSubstr("The file " + site_.Path("users/ann.brv") + " of Ann is damaged."));
}

TEST_F(CommandLine, ARepairThatGivesUpSaysWhyAndWhereTheCopyIs) {
  // The descriptor of a field names no table that the file has. The calendar is read without it,
  // so a backup would only lose what changed since.
  const std::string listed = Do({"calendar", "--as", "Ann"});
  DamageObject("users/ann.brv", layout::kFieldTag, 0, layout::field::kTable);
  const std::string damaged = site_.Read("users/ann.brv");
  // As an earlier repair that gave up on another file of Ann's would have left it.
  site_.Write("users/ann.BAD", "");
  EXPECT_THAT(
      Refusal({"repair", "Ann"}),
      HasSubstr("The file of Ann could not be repaired. The file " + site_.Path("users/ann.brv") +
                " is damaged beyond repair. It could not be rebuilt from what it holds. The file "
                "is left as it was, and still opens: keep using it, since a backup would restore "
                "it only without what has changed since. A copy of it is kept as " +
                site_.Path("users/ann.OLD") + "."));
  EXPECT_EQ(site_.Read("users/ann.brv"), damaged);
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), listed);
  // The file still opens and lists, so it is used as it is, by the agent and by Ann's commands;
  // its mark says so, and keeps any damage that a delivery meets from being told as repairable.
  EXPECT_THAT(site_.Read("users/ann.BAD"), HasSubstr("The file still lists, and is left in use."));
  Invite({"invite", "--as", "Zoë", "--to", "Ann", "--at", "2027-03-09T09:00", "--minutes", "60",
          "--text", "Review"});
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tReview\tZoë (organiser), Ann (accepted)\n"));
  EXPECT_THAT(Do({"calendar", "--as", "Ann"}), HasSubstr("\tReview\t"));

  // A calendar that has lost a table is told by its file, not by its user's name.
  Do({"add-user", "Bob"});
  // Only its header is left: a rebuild of it does not open, and the file as it was is put back,
  // so every program gives it the reason that it gave before the repair.
  site_.Write("users/bob.brv", site_.Read("users/bob.brv").substr(0, 512));
  const std::string cut = "The file " + site_.Path("users/bob.brv") +
                          " ends in the middle of its data; restore it from a backup. A copy of "
                          "it is kept as " +
                          site_.Path("users/bob.OLD") + ".";
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}), HasSubstr(" ends in the middle of its data"));
  EXPECT_THAT(Refusal({"repair", "Bob"}), HasSubstr(cut));
  Invite(Invitation("Bob", "2027-03-08T09:00"));
  const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(agent.output,
              AllOf(HasSubstr("Error: " + cut + "\n"), ::testing::Not(HasSubstr("The file Bob"))));
}

TEST_F(CommandLine, TheAgentWritesNothingIntoAFileThatARepairGaveUpOn) {
  Do({"add-user", "Bob", "--auto"});
  // Zoë, unlike Ann, files a non-delivery notice in her inbox rather than apply it.
  const auto invitation = [](const char* at, const char* text) {
    return Words{"invite", "--as",      "Zoë", "--to",   "Bob", "--at",
                 at,       "--minutes", "60",  "--text", text};
  };
  Invite(invitation("2027-03-08T09:00", "Budget"));
  Deliver();
  const std::string sound = site_.Read("users/bob.brv");
  // Bob's entry no longer names its own place. Only what reads that entry meets the damage, and a
  // repair, which walks every object, gives up.
  DamageObject("users/bob.brv", kEntryType, 0, layout::object::kOffset);
  const std::string damaged = site_.Read("users/bob.brv");
  EXPECT_THAT(Refusal({"repair", "Bob"}), HasSubstr("could not be repaired"));
  ASSERT_TRUE(site_.Read("users/bob.OLD") == damaged);
  const std::string beyond = BeyondRepair("bob");
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}), HasSubstr(beyond));
  struct stat mark {};
  EXPECT_EQ(stat(site_.Path("users/bob.BAD").c_str(), &mark), 0) << "the repair left no mark";
  EXPECT_EQ(mark.st_mode & ACCESSPERMS, 0600u);

  // Nor does a command of Bob's, which tells the file as the agent does.
  const Words kWriting[] = {
      {"invite", "--as", "Bob", "--to", "Zoë", "--at", "2027-03-12T09:00", "--minutes", "30",
       "--text", "Mine"},
      {"cancel", "--as", "Bob", "999"},
  };
  for (const Words& words : kWriting) {
    SCOPED_TRACE(words[0]);
    EXPECT_THAT(Refusal(words), HasSubstr(beyond));
    EXPECT_TRUE(site_.Read("users/bob.brv") == damaged) << "the command wrote into the file";
  }

  // The request fails in both retry folders, as for any file that cannot be used, and on the last
  // try Zoë is told.
  Invite(invitation("2027-03-09T10:00", "Review"));
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_EQ(agent.status, 0) << agent.output;
    EXPECT_TRUE(site_.Read("users/bob.brv") == damaged) << "the agent wrote into the file";
    EXPECT_THAT(agent.output, AllOf(HasSubstr("The calendar of Bob could not take the message"),
                                    ::testing::Not(HasSubstr("brevon repair"))));
    if (run < 2) {
      EXPECT_THAT(agent.output, HasSubstr("Error: " + beyond + "\n"));
    }
  }
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\t2027-03-09T10:00\t60\tReview\tZoë (organiser), Bob (no answer)\n"));
  EXPECT_THAT(Do({"inbox", "--as", "Zoë"}),
              HasSubstr("\tnot delivered\tZoë\t2027-03-09T10:00\t60\tReview\t"));
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}),
              AllOf(HasSubstr(beyond), ::testing::Not(HasSubstr("brevon repair"))));
  EXPECT_THAT(Refusal({"repair", "Bob"}), ::testing::Not(HasSubstr("an earlier repair kept")));
  EXPECT_FALSE(site_.Exists("users/bob.1.OLD"));
  EXPECT_TRUE(site_.Read("users/bob.OLD") == damaged);

  // A file restored from a backup is served again, though the copy stays beside it.
  site_.Write("users/bob.brv", sound);
  Invite(invitation("2027-03-10T12:00", "Lunch"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tLunch\tZoë (organiser), Bob (accepted)\n"));
  EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tLunch\t"));

  // So is a file that a repair rebuilt, whose copy holds it as it was.
  constexpr size_t kCommitMarker = 24;
  site_.Write("users/bob.brv", site_.Read("users/bob.brv").replace(kCommitMarker, 1, "\xFF"));
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  Invite(invitation("2027-03-11T12:00", "Plan"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tPlan\tZoë (organiser), Bob (accepted)\n"));
  EXPECT_FALSE(site_.Exists("users/bob.BAD"));

  // A repair of a sound file succeeds and keeps it as it was: put back over the file, that copy
  // undoes the repair, and the file is as sound as before.
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  site_.Write("users/bob.brv", site_.Read("users/bob.OLD"));
  Invite(invitation("2027-03-12T12:00", "Walk"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Zoë"}),
              HasSubstr("\tWalk\tZoë (organiser), Bob (accepted)\n"));
  EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tWalk\t"));

  // A file that a repair can mend, beside a copy of just what it holds, as a repair that succeeded
  // keeps it: no repair gave up on it, so the advice is to repair, and the repair rebuilds it.
  site_.Write("users/bob.brv", site_.Read("users/bob.brv").replace(kCommitMarker, 1, "\xFF"));
  site_.Write("users/bob.OLD", site_.Read("users/bob.brv"));
  EXPECT_THAT(Refusal({"calendar", "--as", "Bob"}),
              AllOf(HasSubstr("brevon repair"), ::testing::Not(HasSubstr("beyond repair"))));
  EXPECT_THAT(Do({"repair", "Bob"}), HasSubstr("Repaired."));
  EXPECT_THAT(Do({"calendar", "--as", "Bob"}), HasSubstr("\tWalk\t"));
}

TEST_F(CommandLine, TheAgentTellsAFileThatARepairGaveUpOnAsTheCommandsDo) {
  Do({"add-user", "Bob", "--auto"});
  Invite(Invitation("Bob", "2027-03-08T09:00"));
  Deliver();
  const std::string whole = site_.Read("users/bob.brv");
  // The object at `offset` names another place as its own.
  const auto misplaced = [&](uint32_t offset) {
    PlainFile plain(site_, "users/bob.brv");
    plain.bytes[offset + layout::object::kOffset] ^= 0x10;
    plain.Save(site_, "users/bob.brv");
    const std::string content = site_.Read("users/bob.brv");
    site_.Write("users/bob.brv", whole);
    return content;
  };
  const uint32_t entry = PlainFile(site_, "users/bob.brv").ObjectsTagged(kEntryType).at(0).offset;
  const struct {
    const char* damage;
    std::string content;
  } kCases[] = {
      // The agent could open the first file, though not the others.
      {"an entry that names another place", misplaced(entry)},
      {"a header that names another place", misplaced(0)},
      {"cut short", whole.substr(0, 600)},
  };
  for (const auto& [damage, content] : kCases) {
    SCOPED_TRACE(damage);
    site_.Write("users/bob.brv", content);
    site_.Remove("users/bob.OLD");
    Refusal({"repair", "Bob"});
    ASSERT_TRUE(site_.Read("users/bob.OLD") == content);
    const std::string told = Refusal({"calendar", "--as", "Bob"});
    EXPECT_THAT(told, AllOf(HasSubstr("A copy of it is kept as " + site_.Path("users/bob.OLD")),
                            ::testing::Not(HasSubstr("brevon repair"))));
    Invite(Invitation("Bob", "2027-03-09T09:00"));
    const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    EXPECT_THAT(agent.output, AllOf(HasSubstr("Error: " + told.substr(told.find(' ') + 1)),
                                    ::testing::Not(HasSubstr("brevon repair"))));
    EXPECT_TRUE(site_.Read("users/bob.brv") == content) << "the agent wrote into the file";
  }
}

TEST_F(CommandLine, ARepairSaysHowManyRecordsItCouldNotKeep) {
  const std::string id = Invite(Invitation("Zoë", "2027-03-08T09:00"));
  EXPECT_THAT(Do({"repair", "Ann"}), ::testing::EndsWith(site_.Path("users/ann.OLD") + ".\n"));
  site_.Remove("users/ann.OLD");
  const std::string whole = site_.Read("users/ann.brv");
  // One damaged byte of the attendee's record: in the table that it names, which the file does
  // not have, or in its id, by which its link to the meeting finds it.
  constexpr int32_t kAttendeeType = 2049;
  const struct {
    size_t at;
    std::string lost;
  } cases[] = {
      {layout::record::kTable, "1 record and 1 link between records"},
      {layout::object::kId, "1 link between records"},
  };
  for (const auto& [at, lost] : cases) {
    SCOPED_TRACE(at);
    site_.Write("users/ann.brv", whole);
    site_.Remove("users/ann.OLD");
    DamageObject("users/ann.brv", kAttendeeType, 0, at);
    EXPECT_THAT(
        RepairLeavingOut("Ann"),
        HasSubstr("Repaired. The file as it was is kept as " + site_.Path("users/ann.OLD") +
                  ". In the file " + site_.Path("users/ann.brv") + ", the repair could not keep " +
                  lost + "; they are left out of the repaired file."));
    EXPECT_EQ(Do({"calendar", "--as", "Ann"}),
              id + "\t2027-03-08T09:00\t60\tBudget\tAnn (organiser)\n");
  }
}

TEST_F(CommandLine, ARepairOfAFileCutShortSaysHowManyRecordsItLacks) {
  EXPECT_THAT(Do({"repair", "--help"}), HasSubstr(std::to_string(kLeftOut) + " when"));
  // Two meetings a day for 20 days: enough for the file to span several units of growth.
  for (int day = 10; day < 30; ++day) {
    for (const char* hour : {"09", "14"}) {
      const std::string at = "2027-03-" + std::to_string(day) + "T" + hour + ":00";
      Invite(Invitation("Zoë", at.c_str(), at.c_str()));
    }
  }
  const std::string whole = site_.Read("users/ann.brv");
  const std::string calendar = Do({"calendar", "--as", "Ann"});
  // A record's tag is its table's type. The library's own objects have small negative tags, three
  // of which are tables' types as well.
  const auto records_in = [&](const std::string& file) {
    site_.Write("users/counted.brv", file);
    const auto objects = PlainFile(site_, "users/counted.brv").Objects();
    return std::ranges::count_if(objects, [](const PlainFile::Object& object) {
      constexpr int32_t kLowestOwnTag = -255, kLowestTableType = -9, kHighestTableType = -7;
      return object.offset != 0 &&
             (object.tag < kLowestOwnTag ||
              (object.tag >= kLowestTableType && object.tag <= kHighestTableType) ||
              object.tag >= 0);
    });
  };
  const auto whole_records = records_in(whole);
  // Cut at every boundary of the smallest chunks, and where no object ends.
  constexpr size_t kChunk = 2048;
  std::vector<size_t> lengths = {600, 9000, 12345, whole.size() - 8, whole.size() - 1};
  for (size_t length = kChunk; length <= whole.size(); length += kChunk) lengths.push_back(length);
  ASSERT_GT(whole.size(), 8 * kChunk);
  for (const size_t length : lengths) {
    SCOPED_TRACE(length);
    site_.Write("users/ann.brv", whole.substr(0, length));
    site_.Remove("users/ann.OLD");
    const ProgramResult repaired = Try({"repair", "Ann"});
    if (repaired.status == 0) {
      EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar) << repaired.output;
      continue;
    }
    // A repair that could not rebuild the file, or rebuilt one that cannot be used, says why.
    if (repaired.status == 1) {
      EXPECT_THAT(repaired.output, ::testing::StartsWith("brevon: "));
      continue;
    }
    ASSERT_EQ(repaired.status, kLeftOut) << repaired.output;
    EXPECT_THAT(repaired.output,
                HasSubstr("Repaired. The file as it was is kept as " + site_.Path("users/ann.OLD") +
                          ". The file " + site_.Path("users/ann.brv") + " was cut short"));
    // What it could not find, and what it found and could not keep.
    long told = 0;
    const std::regex count("([0-9]+) records?\\b");
    for (std::sregex_iterator match(repaired.output.begin(), repaired.output.end(), count);
         match != std::sregex_iterator(); ++match) {
      told += std::stol((*match)[1]);
    }
    const long lost = whole_records - records_in(site_.Read("users/ann.brv"));
    if (repaired.output.find("more records may be missing") == std::string::npos) {
      EXPECT_EQ(told, lost) << repaired.output;
    } else {
      EXPECT_LE(told, lost) << repaired.output;
    }
  }
}

TEST_F(CommandLine, ARepairOwnsUpToWhateverOneDamagedByteMadeItLeaveOut) {
  // Where an entry of the access list keeps its level with a value of the directory's, and its
  // name.
  constexpr size_t kAccessLevel = 28, kAccessName = 32;
  for (int day = 10; day < 16; ++day) {
    const std::string at = "2027-03-" + std::to_string(day) + "T09:00";
    Invite(Invitation("Zoë", at.c_str(), at.c_str()));
  }
  const std::string whole = site_.Read("users/ann.brv");
  // What a repair must keep of the calendar: each entry with its attendees. A damaged text or time
  // is kept as it is.
  const auto entries_of = [](const std::string& listing) {
    Words entries;
    for (const std::string& row : Lines(listing))
      entries.push_back(row.substr(0, row.find('\t')) + row.substr(row.rfind('\t')));
    return entries;
  };
  const Words calendar = entries_of(Do({"calendar", "--as", "Ann"}));
  const PlainFile sound(site_, "users/ann.brv");
  // Who may do what: the level and the name of each entry of the access list.
  const auto access_of = [](const PlainFile& plain) {
    std::multiset<std::pair<uint32_t, std::u16string>> entries;
    for (const PlainFile::Object& entry : plain.ObjectsTagged(layout::kAccessTag)) {
      std::u16string name;
      for (size_t at = entry.offset + kAccessName; at + 1 < entry.offset + entry.size; at += 2) {
        const char16_t unit = Load<uint16_t>(plain.bytes, at);
        if (unit == 0) break;
        name += unit;
      }
      entries.emplace(plain.Long(entry.offset + kAccessLevel), name);
    }
    return entries;
  };
  const auto access = access_of(sound);
  ASSERT_FALSE(access.empty());
  const PlainFile::Object end = sound.ObjectsTagged(layout::kLinkTag).at(3);
  const PlainFile::Object entry = sound.ObjectsTagged(layout::kAccessTag).at(0);
  // What each must own up to: the far side of a link, the tag of a link end, the only entry of
  // the access list.
  const struct {
    size_t at;
    uint8_t flip;
    const char* lost;
  } cases[] = {
      {end.offset + layout::link::kOtherRecord, 0x10, "1 link between records"},
      {end.offset + layout::link::kPartner, 0x01, "1 link between records"},
      {end.offset + layout::object::kTag, 0x10, "1 link between records"},
      {entry.offset + layout::object::kTag, 0xFF, "1 entry of the access list"},
  };
  std::vector<std::tuple<size_t, uint8_t, const char*>> changes;
  for (const auto& [at, flip, lost] : cases) changes.emplace_back(at, flip, lost);
  // And one byte in every stretch of the file, changed in one of three ways.
  constexpr size_t kStride = 211;
  constexpr uint8_t kFlips[] = {0xFF, 0x01, 0x10};
  for (size_t at = 0; at < whole.size(); at += kStride)
    changes.emplace_back(at, kFlips[at / kStride % 3], nullptr);
  const std::regex owned_up("could not (find|keep) [0-9]+ |may be missing|missing too");
  for (const auto& [at, flip, lost] : changes) {
    SCOPED_TRACE(::testing::Message() << at << " ^ " << int{flip});
    PlainFile damaged = sound;
    damaged.bytes.at(at) ^= flip;
    damaged.Save(site_, "users/ann.brv");
    site_.Remove("users/ann.OLD");
    const ProgramResult repaired = Try({"repair", "Ann"});
    // No byte of a whole file makes it one that was cut.
    EXPECT_THAT(repaired.output, ::testing::Not(HasSubstr("cut short")));
    if (lost) {
      EXPECT_EQ(repaired.status, kLeftOut) << repaired.output;
    }
    // A repair that could not rebuild the file, or rebuilt one that cannot be used, says why.
    if (repaired.status == 1) {
      EXPECT_THAT(repaired.output, ::testing::StartsWith("brevon: "));
      continue;
    }
    if (repaired.status == kLeftOut) {
      EXPECT_THAT(repaired.output, HasSubstr("Repaired. The file as it was is kept as " +
                                             site_.Path("users/ann.OLD") + "."));
      EXPECT_THAT(repaired.output, HasSubstr(" file " + site_.Path("users/ann.brv")));
      EXPECT_TRUE(std::regex_search(repaired.output, owned_up)) << repaired.output;
      if (lost) {
        EXPECT_THAT(repaired.output, HasSubstr("could not keep " + std::string(lost)));
      }
      continue;
    }
    ASSERT_EQ(repaired.status, 0) << repaired.output;
    EXPECT_EQ(entries_of(Try({"calendar", "--as", "Ann"}).output), calendar) << repaired.output;
    EXPECT_EQ(access_of(PlainFile(site_, "users/ann.brv")), access) << repaired.output;
  }
}

TEST_F(CommandLine, NamesTheCalendarWhoseObjectIsNotWhatACommandReads) {
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  // The attendee's record no longer says that it is one, and reading the meeting's people finds it.
  constexpr int32_t kAttendeeType = 2049;
  DamageObject("users/ann.brv", kAttendeeType, 0, layout::object::kTag);
  const std::string named =
      "The file " + site_.Path("users/ann.brv") +
      " of Ann is damaged. Run \"brevon repair Ann\" once nobody has it open.";
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}),
              AllOf(HasSubstr(named), ::testing::Not(HasSubstr("cut short"))));
  EXPECT_THAT(RepairLeavingOut("Ann"), HasSubstr("Repaired."));
  EXPECT_THAT(Do({"calendar", "--as", "Ann"}), HasSubstr("Budget\tAnn (organiser)\n"));
}

TEST_F(CommandLine, NamesEntriesWhoseStoredTimesCannotBeAndListsTheRest) {
  const auto stored = [](uint16_t year, char month, char day, char hour, char minute) {
    const char bytes[] = {
        static_cast<char>(year), static_cast<char>(year >> 8), month, day, hour, minute, 0, 0};
    return std::string(bytes, sizeof bytes);
  };
  const std::string year_word = Invite(Invitation("Zoë", "2027-03-08T09:00", "Budget"));
  const std::string day_byte = Invite(Invitation("Zoë", "2027-03-09T10:00", "Review"));
  const std::string backwards = Invite(Invitation("Zoë", "2027-03-10T11:00", "Lunch"));
  const std::string sound = Invite(Invitation("Zoë", "2027-03-11T09:00", "Plan"));
  // A record keeps its start and then its end.
  Damage("users/ann.brv", stored(2027, 3, 8, 9, 0) + stored(2027, 3, 8, 10, 0),
         stored(50421, 3, 8, 9, 0));
  Damage("users/ann.brv", stored(2027, 3, 9, 10, 0) + stored(2027, 3, 9, 11, 0),
         stored(2027, 3, 161, 10, 0));
  Damage("users/ann.brv", stored(2027, 3, 10, 11, 0) + stored(2027, 3, 10, 12, 0),
         stored(2027, 3, 10, 11, 0) + stored(2027, 3, 10, 10, 59));

  const std::string damage = "brevon: The file " + site_.Path("users/ann.brv") +
                             " of Ann is damaged: the start or end that it keeps for ID ";
  const ProgramResult listed = Try({"calendar", "--as", "Ann"});
  EXPECT_EQ(listed.status, 1);
  // Its errors may come before or after what it prints.
  EXPECT_THAT(Lines(listed.output),
              ::testing::UnorderedElementsAre(
                  sound + "\t2027-03-11T09:00\t60\tPlan\tAnn (organiser), Zoë (no answer)",
                  damage + year_word + ", " + day_byte + ", " + backwards +
                      " is no real date and time. Restore the file from a backup."));
  for (const std::string& id : {year_word, backwards}) {
    EXPECT_THAT(Refusal({"cancel", "--as", "Ann", id}), HasSubstr(damage + id + " is no real"));
    EXPECT_THAT(Refusal({"move", "--as", "Ann", id, "--at", "2027-03-12T09:00"}),
                HasSubstr(damage + id + " is no real"));
  }
  // Whether a meeting of that day would clash with it cannot be told.
  Do({"invite", "--as", "Zoë", "--to", "Ann", "--at", "2027-03-10T11:30", "--minutes", "60",
      "--text", "Clash"});
  const std::string logged = "Error: The calendar file " + site_.Path("users/ann.brv") +
                             " is damaged: the start or end that it keeps for ID " + backwards;
  EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
              HasSubstr(logged + " is no real date and time."));

  // A rebuild keeps each record as it was stored, so the repair does not call the file sound.
  const ProgramResult repaired = Try({"repair", "Ann"});
  EXPECT_EQ(repaired.status, 1);
  EXPECT_THAT(
      repaired.output,
      AllOf(HasSubstr("brevon: The file of Ann was rebuilt, but a repair cannot mend what it "
                      "keeps. The file " +
                      site_.Path("users/ann.brv") + " of Ann is damaged"),
            HasSubstr(" is no real date and time. Restore the file from a backup. The file "
                      "as it was is kept as " +
                      site_.Path("users/ann.OLD") + "."),
            ::testing::Not(HasSubstr("Repaired."))));
  for (const std::string& id : {year_word, day_byte, backwards})
    EXPECT_THAT(repaired.output, HasSubstr(id));
  // From then on the copy is named as the file as it was before that repair.
  EXPECT_THAT(Refusal({"cancel", "--as", "Ann", backwards}),
              HasSubstr(damage + backwards +
                        " is no real date and time. Restore the file from a backup. An earlier "
                        "repair kept a copy of the file as it was then: " +
                        site_.Path("users/ann.OLD") + "."));
}

TEST_F(CommandLine, EndsTheProgressLineBeforeAFailure) {
  site_.Write("users/ann.brv", site_.Read("users/ann.brv").substr(0, 600));
  const ProgramResult result = RunOnTerminal({BuildPath("bin/brevon"), "repair", "Ann"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output,
              ::testing::MatchesRegex("(\rRepairing: [0-9]+%)+\n"
                                      "brevon: The file of Ann could not be repaired\\. The file "
                                      "[^\n]* ends in the middle of its data; restore it from a "
                                      "backup\\. A copy of it is kept as [^\n]*/ann\\.OLD\\.\n"));
}

TEST_F(CommandLine, TheAgentNamesADamagedFileAndItsRemedy) {
  Do({"add-user", "Bob"});
  Do({"add-user", "Cleo"});
  Invite(Invitation("Bob,Cleo", "2027-03-08T09:00"));
  constexpr size_t kCommitMarker = 24;
  site_.Write("users/bob.brv", site_.Read("users/bob.brv").replace(kCommitMarker, 1, "\xFF"));
  site_.Write("users/cleo.brv", site_.Read("users/cleo.brv").substr(0, 600));
  Do({"add-user", "Dan"});
  Do({"add-user", "Eve"});
  Invite(Invitation("Dan,Eve", "2027-03-09T09:00"));
  site_.Write("users/dan.brv", site_.Read("users/dan.brv").replace(0, 4, "XXXX"));
  site_.Write("users/eve.brv", site_.Read("users/eve.brv").substr(0, 100));
  const ProgramResult result = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
  EXPECT_THAT(
      result.output,
      AllOf(HasSubstr("Error: The file " + site_.Path("users/bob.brv") +
                      " of Bob is damaged. Run \"brevon repair Bob\" once nobody has it "
                      "open.\n"),
            HasSubstr("Error: The file " + site_.Path("users/cleo.brv") +
                      " ends in the middle of its data; restore it from a backup.\n"),
            // A repair keeps a file's tag, so it would not mend these two.
            HasSubstr("Error: The file " + site_.Path("users/dan.brv") +
                      " is not a calendar file; restore it from a backup.\n"),
            HasSubstr("Error: The file " + site_.Path("users/eve.brv") +
                      " is cut short, or blank at its start; restore it from a backup.\n"),
            ::testing::Not(HasSubstr("should be repaired")), ::testing::Not(HasSubstr("RV_"))));
}

}  // namespace
}  // namespace brevon::testing
