// The command line, as a person or a script uses it.

#include "tests/cli/command_line.h"

namespace brevon::testing {
namespace {

// All refusals run against one site, so anything that one of them stored for Ann would appear in
// her calendar at the end.
TEST_F(CommandLine, SaysWhatIsWrongAndChangesNothing) {
  const std::string names = " The names are the sections of " + site_.Path("directory.ini") + ".";
  // Some cases lie just past a limit. "ANN" clashes with Ann because names are compared without
  // regard to case. A meeting at 23:30 on the last day of 2200 starts within the range, but its 60
  // minutes end in 2201. 1441 minutes is one more than a day has, and 99999999999 does not fit in
  // 32 bits.
  const std::pair<Words, std::string> kCases[] = {
      {{"init"}, "There is a site"},
      {{"add-user", "ANN"}, "already has an entry"},
      {{"add-user", "日本"}, "code page 1252"},
      {Invitation("Nobody", "2027-03-08T09:00"), "nobody called \"Nobody\"." + names},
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
      {{"calendar", "--as", "Nobody"}, "nobody called Nobody." + names},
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
  // U+0080 to U+009F are encoded in UTF-8 as 0xC2 and a second byte equal to the number itself, so
  // U+0085 becomes C2 85. The "a" in front makes each text more than a bare control character.
  for (int unit = 0x80; unit <= 0x9F; ++unit)
    texts.push_back({'a', '\xC2', static_cast<char>(unit)});
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Zoë is known and comes first in the list, so an invitation sent before the whole list is
    // checked would reach her inbox.
    const std::string to = "Zoë," + text;
    // The name of a file that is sent along is kept without its directory.
    site_.Write("sent/" + text, "plan");
    Words attached = Invitation("Zoë", "2027-03-08T09:00");
    attached.insert(attached.end(), {"--attach", site_.Path("sent/" + text)});
    // The same text stands in each place where a command takes one: the text of a meeting, an
    // attendee, the name of a sent file, a new person, the person acting, a person asked about,
    // and a delegate.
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
      // The message has to quote the text byte for byte. A "?" in it would mean that a character
      // was replaced on the way to the output.
      EXPECT_THAT(result.output,
                  AllOf(HasSubstr("only have the characters of code page 1252, not \"" + text),
                        ::testing::Not(HasSubstr("?"))));
    }
  }
  // Mail is carried before the inbox is read, since an invitation that had slipped out would
  // otherwise still be waiting unseen.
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
  // The three names differ in their first letter alone, so each of them carries all the characters
  // under test through every later step.
  for (const std::string& name : {organiser, attendee, delegate}) Do({"add-user", name});
  EXPECT_THAT(site_.Read("directory.ini"), HasSubstr("[" + attendee + "]\n"));

  // Only the name of a file that is sent along is kept, not the directory that it lies in.
  const std::string sent = "日本/" + high + ".txt";
  site_.Write(sent, "plan");
  const std::string id =
      Invite({"invite", "--as", organiser, "--to", "Zoë," + attendee, "--at", "2027-03-08T09:00",
              "--minutes", "60", "--text", high, "--attach", site_.Path(sent)});
  Deliver();
  // The row is checked from both ends because the path of the attachment's copy stands between
  // them. The name in brackets at the end is the one it was sent under, without "日本/".
  EXPECT_THAT(Do({"inbox", "--as", attendee}),
              AllOf(::testing::StartsWith(FirstMessage(attendee.c_str()) + "\tinvitation\t" +
                                          organiser + "\t2027-03-08T09:00\t60\t" + high + "\t"),
                    ::testing::EndsWith(" (" + high + ".txt)\n")));
  // The delegation waits in the organiser's inbox; the delegate's acceptance does not.
  Do({"answer", "--as", attendee, FirstMessage(attendee.c_str()), "delegate", delegate});
  Deliver();
  // The delegate can answer only after the delivery above has brought the delegated invitation,
  // and the organiser sees the acceptance after one more.
  Do({"answer", "--as", delegate, FirstMessage(delegate.c_str()), "accept"});
  Deliver();
  EXPECT_EQ(Do({"calendar", "--as", organiser}),
            id + "\t2027-03-08T09:00\t60\t" + high + "\t" + organiser + " (organiser), " +
                attendee + " (no answer), " + delegate + " (accepted), Zoë (no answer)\n");
  // This reads the delegate's own calendar through Ann, which shows that the acceptance was stored
  // there and not just reported to the organiser.
  EXPECT_EQ(Do({"busy", "--as", "Ann", delegate, "--from", "2027-03-08", "--to", "2027-03-09"}),
            "2027-03-08T09:00\t2027-03-08T10:00\tbusy\n");
}

TEST_F(CommandLine, ServesAPersonWhoseNameFoldsInAMailHeader) {
  // A mail header carries such a name in encoded form, where a single piece may have at most 75
  // characters. The name needs more, so it is split and has to be joined again. The space after
  // "O" is part of the name and must survive that.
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
  // Thirty-eight letters of three characters each make 114, the longest that is accepted; one more
  // letter makes 117. Both names are far below the 79 characters that the directory allows, so it
  // is the file name that decides.
  for (int letter = 0; letter < 38; ++letter) longest += "ë";  // Each is "%EB" in the file name.
  const std::string too_long = longest + "ë";
  // A calendar file without an entry in the directory, which the attempt to add Bob below runs
  // into.
  site_.Write("users/bob.brv", "left behind");
  const std::string directory = site_.Read("directory.ini");
  EXPECT_THAT(
      Refusal({"add-user", too_long}),
      AllOf(HasSubstr("too long"), HasSubstr("at most 114"), ::testing::Not(HasSubstr("1 to 79"))));
  // Plain letters reach the directory's own limit long before the file name's.
  EXPECT_THAT(Refusal({"add-user", std::string(120, 'a')}),
              AllOf(HasSubstr("1 to 79"), ::testing::Not(HasSubstr("114"))));
  // Bob is refused because of the file, and the message gives its path. The unchanged directory
  // shows that no entry was written before the file was found.
  EXPECT_THAT(Refusal({"add-user", "Bob"}), HasSubstr(site_.Path("users/bob.brv")));
  EXPECT_EQ(site_.Read("directory.ini"), directory);
  // When such a name is invited instead of added, it is simply unknown; the limit on its length
  // plays no part.
  EXPECT_THAT(Refusal(Invitation(too_long.c_str(), "2027-03-08T09:00")), HasSubstr("nobody"));

  // The longest name has to work throughout, not just be accepted: it gets a calendar, is invited
  // and receives the invitation.
  Do({"add-user", longest});
  Invite(Invitation(longest.c_str(), "2027-03-08T09:00"));
  Deliver();
  EXPECT_THAT(Do({"inbox", "--as", longest}), HasSubstr("\tinvitation\tAnn\t"));
}

TEST_F(CommandLine, AddsAPersonWhollyOrNotAtAllWhateverStandsInTheWay) {
  // Comparing the names of all files before and after an attempt shows both a file that was left
  // behind and one that was wrongly removed.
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

  // An assertion that ends its function needs one that returns nothing, so this is a lambda
  // without a result. A failure is still recorded if the mode cannot be changed.
  const auto set_mode = [](const std::string& path, mode_t mode) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  };
  const std::string lock = site_.Path("users/dora.LCK");
  const std::string orphan = site_.Path("users/orla.brv");
  const std::string home = std::filesystem::path(site_.Path("directory.ini")).parent_path();
  // One thing that makes adding a person fail, with the part of the message that tells it. `set`
  // puts it in place and `clear` takes it away completely, because the state of the site is
  // compared across the two. `options` are further words for the command, and are empty where a
  // row leaves them out.
  struct Obstacle {
    const char* name;
    std::string reason;
    std::function<void()> set;
    std::function<void()> clear;
    bool only_for_the_unprivileged;  ///< Root writes whatever the modes say.
    Words options;
  };
  // The obstacles stop the command at different stages. A directory in place of Dora's lock file
  // and the closed "users" directory hinder the making of files; the closed site directory hinders
  // the entry, after the files were made, so those have to be removed again.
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
    // Modes do not bind root, so these attempts would succeed and leave the person added.
    if (only_for_the_unprivileged && geteuid() == 0) continue;
    SCOPED_TRACE(name);
    // The state is taken before the obstacle is set, so that the obstacle itself does not count as
    // part of it.
    const std::string entries = site_.Read("directory.ini");
    const std::set<std::string> files = users();
    set();
    // On a terminal that would give a password, which none of them comes to ask for.
    Words words = {BuildPath("bin/brevon"), "add-user", name};
    words.insert(words.end(), options.begin(), options.end());
    const ProgramResult result = RunOnTerminal(words, [] { return "sésame"; });
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, AllOf(HasSubstr(reason), ::testing::Not(HasSubstr("Password"))));
    // The obstacle goes before the comparison, because a file or directory that it put into
    // "users" would show up as a difference.
    clear();
    EXPECT_EQ(site_.Read("directory.ini"), entries);
    EXPECT_EQ(users(), files);
    EXPECT_THAT(Refusal({"calendar", "--as", name}), HasSubstr("nobody called"));
    // The same name is added again, now without the obstacle. This fails if the first attempt left
    // a file or an entry behind. With `--auto` the meeting reaches the calendar without an answer,
    // so the last check needs no further command.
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
        // The flag makes the other command run at the first prompt only. Without it a second
        // prompt would try to add Dora again and fail for a reason that is not under test.
        if (!std::exchange(added, true)) Do({"add-user", "Dora", "--auto"});
        return "sésame";
      });
  EXPECT_EQ(first.status, 1);
  EXPECT_THAT(first.output, HasSubstr("already has an entry for Dora."));
  // The calendar opens without a password, so the entry is that of the second command and the
  // first has changed nothing in it.
  EXPECT_EQ(Do({"calendar", "--as", "Dora"}), "");
  Invite(Invitation("Dora", "2027-03-08T09:00"));
  Deliver();
  EXPECT_THAT(Do({"calendar", "--as", "Dora"}), HasSubstr("\tBudget\tAnn (organiser), "));
}

TEST_F(CommandLine, MakesASiteThatIsClosedToStrangers) {
  // Only the permission bits are compared, since `st_mode` also holds the type of the file. The
  // lambda returns a value, which rules out an `ASSERT` in it.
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
    // The directory is made before the umask changes, so it has mode 0755 in both rounds, and
    // `brevon init` has to close it.
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    setenv("BREVON_HOME", home.c_str(), true);
    // Programs started from here inherit the umask. It is restored when the round ends, also after
    // a failed assertion, so that it does not affect the next directory or other tests.
    const mode_t old_mask = umask(mask);
    const ScopeExit restore_mask([&] { umask(old_mask); });

    EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}), HasSubstr("brevon init"));
    EXPECT_EQ(Do({"init"}), "Made the site " + home +
                                ", with the agent Agent, whose password is in " + home +
                                "/BREVON.INI.\n");
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", "Bob"});
    // The steps from here on leave every kind of file that the site can hold by the end of the
    // loop: an attachment and its copy, Bob's answer in the mail, and what an interrupted commit
    // and its repair leave. Their modes are then checked together.
    Invite(Invitation("Bob", "2027-03-08T09:00"), {"--attach", site_.Path("plan.txt")});
    Deliver();
    Do({"answer", "--as", "Bob", FirstMessage("Bob"),
        "accept"});  // The answer waits in the agent's mail.
    InterruptCommit(home + "/users/bob.brv");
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
    // The file holds the agent's password, so it must differ from that of the site which the
    // fixture made.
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
  // An account without an entry among the system's users is shown by its number.
  const std::string account = other ? other->pw_name : std::to_string(kOther);
  // Just the directory changes hands, while the files in it stay root's. The refusal therefore
  // depends on the owner of the directory.
  ASSERT_EQ(chown(site_.directory().c_str(), kOther, -1), 0);
  const auto before = Contents(site_.directory());

  const Words kRuns[] = {{"brevon", "calendar", "--as", "Ann"},
                         {"brevon", "init"},
                         {"BRVAGNT", "--once"},
                         {"SOLOAGNT"}};
  for (Words words : kRuns) {
    const std::string program = words[0];
    // The bare name is kept in `program` because the message tells the user to run exactly that,
    // without the path of the build.
    words[0] = BuildPath("bin/" + program);
    words.insert(words.begin(), {"timeout", "30"});  // SOLOAGNT would serve until stopped.
    const ProgramResult result = RunToEnd(words);
    // `timeout` passes on the status of the program it runs and gives 124 when time runs out, so 1
    // means that the program ended by itself.
    EXPECT_EQ(result.status, 1) << program << ": " << result.output;
    EXPECT_THAT(result.output,
                HasSubstr("The site " + site_.directory() + " belongs to the account " + account +
                          "; run " + program + " as that account."));
  }
  // The programs ran as root and could have written anything, so the whole content of the site is
  // compared.
  EXPECT_EQ(Contents(site_.directory()), before);
}

TEST_F(CommandLine, RefusesPathsThatTheSystemWouldReadOtherwise) {
  const std::string fresh = site_.Path("fresh");
  const std::string file = site_.Path("directory.ini");
  const std::string directory = site_.Read(file);
  // The cases for `BREVON_HOME` have a backslash in a name, a file where the directory belongs,
  // and a path that leads through a file. Those for `BREVON_PROFILE` have a separator of either
  // kind and "..", none of which is the plain name of a file in the site.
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
    // `BREVON_HOME` is set first and then replaced in the cases that test it. The cases for the
    // profile thus have a home that is acceptable but not yet made, and each case starts without
    // the value of the one before.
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
    // The refusal must come before anything is made, even the directory that the path starts with.
    EXPECT_FALSE(std::filesystem::exists(fresh)) << variable << "=" << value;
    // If a program did make it, it is removed here, so that one failure does not make the
    // following cases fail too. The profile is unset for the same reason.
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
    // The warning does not stop the agent: it still ends with status 0.
    EXPECT_EQ(agent.status, 0) << agent.output;
    return std::pair(client.find(kWarning) != std::string::npos,
                     agent.output.find(kWarning) != std::string::npos);
  };
  // Reading or writing by the group or by others brings the warning, even writing alone (0702).
  // Mode 0711 lets others pass through the directory but neither list nor change it, and brings
  // none.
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
  // The password from the environment is accepted here, and the name is found although its case
  // differs from the one Bob was added with.
  Do({"inbox", "--as", "bob"});
  EXPECT_THAT(site_.Read("directory.ini"), ::testing::Not(HasSubstr("sésame")));
  setenv("BREVON_PASSWORD", "wrong", true);
  EXPECT_THAT(Refusal({"inbox", "--as", "Bob"}), HasSubstr("cannot log on"));
  unsetenv("BREVON_PASSWORD");
  // Without the variable the refusal names it, which tells the user where a password can be given.
  EXPECT_THAT(Refusal({"inbox", "--as", "Bob"}), HasSubstr("BREVON_PASSWORD"));
}

TEST_F(CommandLine, TakesMeetingsFromInvitationToEveryCalendar) {
  Do({"add-user", "Bob"});
  Do({"add-user", "Cleo"});
  site_.Write("plan.txt", "the plan");
  // In a mail header "=?" begins an encoded word. A file with these characters in its name shows
  // that the name is not decoded by mistake on its way to the inbox.
  site_.Write("a=?b.txt", "a =? b");
  const std::string budget =
      Invite(Invitation("Zoë,Library", "2027-03-08T09:00", "Café"),
             {"--attach", site_.Path("plan.txt"), "--attach", site_.Path("a=?b.txt")});
  // Weekly from the 9th until the 23rd makes three meetings: on the 9th, the 16th and the 23rd of
  // March.
  const std::string review = Invite(Invitation("Zoë,Bob", "2027-03-09T10:00", "Review"),
                                    {"--repeat", "weekly", "--until", "2027-03-23"});
  Deliver();

  const std::string inbox = Do({"inbox", "--as", "zoë"});
  const Words numbers = FirstFields(inbox);
  // The series arrives as a single message, so there are two numbers and not four. The test stops
  // here otherwise, as the lines below index both.
  ASSERT_EQ(numbers.size(), 2u) << inbox;
  EXPECT_THAT(
      inbox, ::testing::StartsWith(numbers[0] + "\tinvitation\tAnn\t2027-03-08T09:00\t60\tCafé\t"));
  // The copies lie beside the calendar, each shown with the name it was sent under.
  const std::string first = inbox.substr(0, inbox.find('\n'));
  // The attachments are the last field of a row, so everything behind the last tab belongs to
  // them.
  EXPECT_EQ(first.substr(first.rfind('\t') + 1), site_.Path("users/~AT0.TMP") + " (plan.txt), " +
                                                     site_.Path("users/~AT1.TMP") + " (a=?b.txt)");
  EXPECT_EQ(site_.Read("users/~AT0.TMP"), "the plan");
  EXPECT_EQ(site_.Read("users/~AT1.TMP"), "a =? b");
  EXPECT_THAT(inbox, HasSubstr("\n" + numbers[1] +
                               "\tinvitation (series)\tAnn\t2027-03-09T10:00\t60\tReview\t\n"));
  // Bob has the series already, so he cannot stand in for Zoë as well. The refusal leaves her
  // message unanswered, which lets the next command delegate it to Cleo.
  EXPECT_THAT(Refusal({"answer", "--as", "Zoë", numbers[1], "delegate", "Bob"}),
              HasSubstr("Bob is invited already"));
  Do({"answer", "--as", "Zoë", numbers[1], "delegate", "Cleo"});
  Do({"answer", "--as", "Zoë", numbers[0], "decline"});
  Deliver();
  // Cleo gets the delegated invitation by mail, so she can answer only after the delivery above.
  Do({"answer", "--as", "Cleo", FirstMessage("Cleo"), "accept"});
  Do({"answer", "--as", "Bob", FirstMessage("Bob"), "accept"});
  Deliver();

  const Words calendar = {"calendar", "--as", "Ann"};
  const std::string entries = Do(calendar);
  const auto id_at = [&](const std::string& start) {
    // The row starts behind the last line break before the match. In the first row there is none:
    // `rfind` gives `npos`, and adding 1 wraps that to 0, the start of the text.
    const size_t row = entries.rfind('\n', entries.find('\t' + start + '\t')) + 1;
    return entries.substr(row, entries.find('\t', row) - row);
  };
  // Each meeting of the series has its own number in the calendar, so one can be moved and another
  // cancelled while the first stays as it is.
  const std::string second = id_at("2027-03-16T10:00");
  const std::string third = id_at("2027-03-23T10:00");
  Do({"move", "--as", "Ann", second, "--at", "2027-03-17T11:00"});
  Do({"cancel", "--as", "Ann", third});
  Deliver();
  const auto review_row = [](const std::string& bob, const std::string& cleo) {
    return "60\tReview\tAnn (organiser), Bob (" + bob + "), Cleo (" + cleo + "), Zoë (delegated)\n";
  };
  // Moving the second meeting puts the answers of Bob and Cleo back to "no answer", as they
  // accepted another time, while Zoë stays delegated. The first meeting keeps its answers and the
  // third is gone.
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
  // Cleo has not answered the move and the cancellation yet, so her calendar still shows the old
  // times on the 16th and the 23rd. The meeting on the 9th lies before the range.
  EXPECT_EQ(Do({"busy", "--as", "Ann", "Cleo", "--from", "2027-03-10", "--to", "2027-04-01"}),
            "2027-03-16T10:00\t2027-03-16T11:00\tbusy\n"
            "2027-03-23T10:00\t2027-03-23T11:00\tbusy\n");
}

// Every mail fails once the agent's mailbox cannot take it: each change is kept, and each command
// says so, names those who were not told and prints the command that tells them, which then runs.
TEST_F(CommandLine, AChangeWhoseMailFailsAfterItsCommitSaysWhatIsKeptAndHowToTellThem) {
  // Cy's mail goes to Cy's own mailbox, and reaches it. The shell must take Ona's name as one word.
  const std::string ona = "Ona O'Day";
  Do({"add-user", ona});
  Do({"add-user", "Cy"});
  const std::string directory = site_.Read("directory.ini");
  // Without the line that names the agent, Cy's mail no longer goes through the agent's mailbox,
  // which is the one that is broken below.
  site_.Write("directory.ini",
              std::regex_replace(directory, std::regex("\\[Cy\\]\nServedBy=Agent\n"), "[Cy]\n"));
  // Both meetings are sent and delivered while mail still works, so that there is something to
  // move, answer and cancel afterwards.
  const std::string budget = Invite(Invitation("Zoë", "2027-03-08T09:00", "Budget"));
  const std::string tea = Invite(Invitation("Zoë,Library", "2027-03-09T09:00", "Tea"));
  Deliver();
  const std::string message = FirstMessage("Zoë");

  const std::string tmp = site_.Path("mail/agent/tmp");
  std::filesystem::remove_all(tmp);
  // A plain file now stands where the mailbox has its directory for mail being written. Each
  // attempt to make a file in it fails with "Not a directory", for root as well, which a change of
  // modes would not achieve.
  site_.Write("mail/agent/tmp", "");
  constexpr char kWhy[] = "The mail store cannot be used: Not a directory (error 20).";
  constexpr char kAgain[] = " Once mail can be sent, this sends it again: ";
  Words again;
  // Runs a command that has to fail for want of mail and checks what it says was kept. If it
  // offers a command for sending again, that is collected in `again`, in the order of the calls,
  // from the text between the announcement and the end of the line. It returns the whole output
  // for further checks.
  const auto untold = [&](const Words& words, const std::string& kept, bool can_send_again) {
    const ProgramResult result = Try(words);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_THAT(result.output, AllOf(HasSubstr(kWhy), HasSubstr("brevon: " + kept)));
    const size_t at = result.output.find(kAgain);
    EXPECT_EQ(at != std::string::npos, can_send_again) << result.output;
    if (at != std::string::npos) {
      const size_t from = at + std::strlen(kAgain);
      again.push_back(result.output.substr(from, result.output.find('\n', from) - from));
    }
    return result.output;
  };

  // The number of the new meeting is not known before the call, so the text that names it is
  // checked below and not by `untold`.
  Words invitation = Invitation("Cy,Zoë,Library", "2027-03-10T09:00", "Untold");
  invitation[2] = ona;
  const std::string invited = untold(invitation, "", true);
  std::smatch printed;  // On standard output, among the errors.
  // The output mixes both streams, so the number is recognised as the one line that has nothing
  // but digits.
  ASSERT_TRUE(std::regex_search(invited, printed, std::regex("(^|\n)([0-9]+)\n"))) << invited;
  const std::string untold_id = printed[2];
  // Cy is missing from the message because his mailbox took the invitation. Just Zoë and Library
  // are left to be told.
  EXPECT_THAT(invited, HasSubstr("Meeting " + untold_id +
                                 " is kept in the calendar of Ona O'Day, but the mail that invites "
                                 "Zoë and Library could not be sent."));
  untold({"move", "--as", "Ann", budget, "--at", "2027-03-08T10:00"},
         "Meeting " + budget +
             " is moved in the calendar of Ann, but the mail that tells Zoë could not be sent.",
         true);
  untold({"answer", "--as", "zoë", message, "accept"},
         "The answer to message " + message +
             " is kept in the calendar of Zoë, but the mail that tells Ann could not be sent, so "
             "the message stays in the inbox.",
         true);
  const std::string zoes = FirstFields(Do({"calendar", "--as", "Zoë"})).at(0);
  // Zoë does not own the meeting, so her move is a proposal to Ann. Nothing changes in her
  // calendar, and nothing was kept that the message could report.
  untold({"move", "--as", "zoë", zoes, "--at", "2027-03-08T11:00"},
         "The calendar of Zoë is unchanged, and the proposal to move meeting " + zoes +
             " could not be sent to Ann.",
         true);
  // A cancelled meeting is no longer there to name in a command, so none is offered.
  untold({"cancel", "--as", "Ann", tea},
         "The meeting is gone from the calendar of Ann, but the mail that tells Zoë and Library "
         "could not be sent: tell them by other means.",
         false);
  // The commands repeat "zoë" as it was typed. Ona's name is put in single quotes, which have to
  // be closed around an escaped apostrophe and opened again for the shell to read one word.
  EXPECT_EQ(again,
            (Words{"brevon move --as 'Ona O'\\''Day' " + untold_id + " --at 2027-03-10T09:00",
                   "brevon move --as Ann " + budget + " --at 2027-03-08T10:00",
                   "brevon answer --as zoë " + message + " accept",
                   "brevon move --as zoë " + zoes + " --at 2027-03-08T11:00"}));
  EXPECT_EQ(Contents(site_.Path("mail/cy/new")).size(), 1u);
  EXPECT_THAT(Do({"calendar", "--as", "Ann"}), AllOf(HasSubstr(budget + "\t2027-03-08T10:00\t"),
                                                     ::testing::Not(HasSubstr("\tTea\t"))));
  EXPECT_THAT(Do({"inbox", "--as", "Zoë"}), ::testing::StartsWith(message + "\t"));

  // Run as printed, once mail goes again.
  std::filesystem::remove(tmp);
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  const std::string path = getenv("PATH");
  // The printed commands call `brevon` without a path, so the shell needs the directory of the
  // build in front.
  setenv("PATH", (BuildPath("bin") + ":" + path).c_str(), true);
  const ScopeExit restore_path([&] { setenv("PATH", path.c_str(), true); });
  // The order counts: Ann's own move to 10:00 goes out before Zoë's proposal of 11:00, which is
  // the time that her calendar shows at the end.
  for (const std::string& command : again) {
    const ProgramResult result = RunToEnd({"/bin/sh", "-c", command});
    EXPECT_EQ(result.status, 0) << command << ": " << result.output;
  }
  Deliver();
  // The room has the invitation, and Ann the proposal, which she takes without asking.
  EXPECT_EQ(Do({"calendar", "--as", ona}),
            untold_id +
                "\t2027-03-10T09:00\t60\tUntold\tOna O'Day (organiser), Cy (no answer), "
                "Library (accepted), Zoë (no answer)\n");
  EXPECT_THAT(Do({"calendar", "--as", "Ann"}),
              HasSubstr(budget + "\t2027-03-08T11:00\t60\tBudget\t"));
  // The invitation reaches Zoë as a move to its start, and the answered message is gone.
  EXPECT_THAT(Do({"inbox", "--as", "Zoë"}),
              AllOf(HasSubstr("\tmove\tOna O'Day\t2027-03-10T09:00\t60\tUntold\t"),
                    ::testing::Not(::testing::StartsWith(message + "\t"))));
}

// A move sends again a single meeting, without files: it cannot stand in for the invitation to a
// series, or to one with files, and the command says so instead of offering it.
TEST_F(CommandLine, OffersNoMoveForAnUntoldInvitationThatAMoveCannotSendAgain) {
  // An ordinary invitation goes through first, while the mailbox is still whole.
  Invite(Invitation("Zoë", "2027-03-08T09:00"));
  Deliver();
  const std::string tmp = site_.Path("mail/agent/tmp");
  std::filesystem::remove_all(tmp);
  site_.Write("mail/agent/tmp", "");
  site_.Write("plan.txt", "plan");
  // Each case pairs the options that a move cannot carry with the words by which the message says
  // what would be lost.
  const std::pair<Words, const char*> kCases[] = {
      {{"--repeat", "weekly", "--until", "2027-03-29"}, "its first meeting"},
      {{"--attach", site_.Path("plan.txt")}, "its files"},
  };
  for (const auto& [more, lost] : kCases) {
    Words words = Invitation("Zoë", "2027-03-09T09:00");
    words.insert(words.end(), more.begin(), more.end());
    const ProgramResult result = Try(words);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_THAT(result.output, AllOf(HasSubstr("but the mail that invites Zoë could not be sent."),
                                     HasSubstr(lost), HasSubstr("tell them by other means."),
                                     ::testing::Not(HasSubstr("brevon move"))));
  }
}

// An acceptance that became a decline where it overlaps says so, though its mail failed.
TEST_F(CommandLine, AnUntoldAnswerSaysThatItDeclinedWhereItOverlaps) {
  Invite(Invitation("Zoë", "2027-03-08T09:00", "Budget"));
  Deliver();
  // Budget has to be in Zoë's calendar before Review is answered. It lasts from 09:00 to 10:00,
  // and Review starts at 09:30, so the two overlap.
  Do({"answer", "--as", "Zoë", FirstMessage("Zoë"), "accept"});
  Invite(Invitation("Zoë", "2027-03-08T09:30", "Review"));
  Deliver();
  const std::string tmp = site_.Path("mail/agent/tmp");
  std::filesystem::remove_all(tmp);
  site_.Write("mail/agent/tmp", "");
  // Budget has been answered and has left the inbox, so the first message is now the invitation to
  // Review.
  const std::string review = FirstMessage("Zoë");
  const ProgramResult result = Try({"answer", "--as", "Zoë", review, "accept"});
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_THAT(result.output, HasSubstr("The answer to message " + review +
                                       " is kept in the calendar of Zoë, declined where it "
                                       "overlaps another meeting, but the mail that tells Ann"));
}

TEST_F(CommandLine, NumbersEachMessageForGoodUntilItIsAnswered) {
  Invite(Invitation("Zoë", "2027-03-08T09:00", "Budget"));
  Invite(Invitation("Zoë", "2027-03-09T09:00", "Review"));
  Deliver();
  const Words numbers = FirstFields(Do({"inbox", "--as", "Zoë"}));
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_NE(numbers[0], numbers[1]);

  // Answering the first message must not move the second up to its number. The old number is
  // refused afterwards, so a repeated answer cannot hit another message.
  Do({"answer", "--as", "Zoë", numbers[0], "accept"});
  EXPECT_EQ(Do({"inbox", "--as", "Zoë"}),
            numbers[1] + "\tinvitation\tAnn\t2027-03-09T09:00\t60\tReview\t\n");
  EXPECT_THAT(Refusal({"answer", "--as", "Zoë", numbers[0], "decline"}),
              HasSubstr("The inbox of Zoë has no message " + numbers[0] + "."));
  Do({"answer", "--as", "Zoë", numbers[1], "decline"});
  EXPECT_EQ(Do({"inbox", "--as", "Zoë"}), "");
  const std::string calendar = Do({"calendar", "--as", "Zoë"});
  // The accepted meeting stays in the calendar and the declined one does not appear there.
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
  // On a terminal there is a heading, and spaces fill the columns in place of the tabs that
  // scripts get. Seven spaces follow "60": five up to the width of "MINUTES" and two between the
  // columns.
  EXPECT_THAT(on_terminal({"calendar", "--as", "Ann"}),
              ::testing::MatchesRegex("ID +START +MINUTES  TEXT +ATTENDEES\n"
                                      "[0-9]+ +2027-03-08T09:00  60       Café au lait  Ann "
                                      "\\(organiser\\), Library \\(no answer\\)\n"));
  // The commit is left unfinished so that the repair has work to do and shows its progress up to
  // the end.
  InterruptCommit("users/ann.brv");
  EXPECT_THAT(on_terminal({"repair", "Ann"}), HasSubstr("Repairing: 100%\n"));
  EXPECT_THAT(Do({"--help"}), AllOf(HasSubstr("Examples:\n  brevon init\n"),
                                    HasSubstr("brevon answer --as Bob N accept")));
}

}  // namespace
}  // namespace brevon::testing
