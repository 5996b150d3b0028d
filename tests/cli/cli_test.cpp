// The command line, as a person or a script uses it.

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "platform/owner.h"
#include "portdb/storage/scramble.h"
#include "tests/support/process.h"
#include "tests/support/site_test.h"
#include "tests/support/trees.h"

namespace brevon::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using Words = std::vector<std::string>;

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

  static std::string Refusal(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_NE(result.status, 0) << ::testing::PrintToString(words);
    return result.output;
  }

  static Words Invitation(const char* to, const char* at, const char* text = "Budget") {
    return {"invite", "--as", "Ann", "--to", to, "--at", at, "--minutes", "60", "--text", text};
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
};

TEST_F(CommandLine, SaysWhatIsWrongAndChangesNothing) {
  const std::pair<Words, const char*> kCases[] = {
      {{"init"}, "There is a site"},
      {{"add-user", "ANN"}, "already has an entry"},
      {{"add-user", "日本"}, "code page 1252"},
      {Invitation("Nobody", "2027-03-08T09:00"), "nobody called \"Nobody\""},
      {Invitation("Zoë", "2027-02-30T09:00"), "is not a time"},
      {Invitation("Zoë", "2027-03-08T09:00x"), "is not a time"},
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

TEST_F(CommandLine, MakesASiteThatIsClosedToStrangers) {
  // Made beforehand as an administrator would, open to all, and used under a umask that shares.
  const std::string home = site_.Path("new/site");
  ASSERT_EQ(mkdir(site_.Path("new").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  setenv("BREVON_HOME", home.c_str(), true);
  const mode_t old_mask = umask(0002);
  const ScopeExit restore_mask([&] { umask(old_mask); });

  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}), HasSubstr("brevon init"));
  Do({"init"});
  Do({"add-user", "Ann", "--auto"});
  Do({"add-user", "Bob"});
  site_.Write("plan.txt", "the plan");
  Invite(Invitation("Bob", "2027-03-08T09:00"), {"--attach", site_.Path("plan.txt")});
  Deliver();
  Do({"answer", "--as", "Bob", FirstMessage("Bob"),
      "accept"});  // The answer waits in the agent's mail.
  Do({"repair", "Bob"});

  const auto mode_of = [](const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & ACCESSPERMS;
  };
  EXPECT_EQ(mode_of(home), 0700u);
  std::set<std::string> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    EXPECT_EQ(mode_of(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
    seen.insert(entry.path().extension());
  }
  // Calendars with their companions and the copy that the repair kept, an attachment's copy, mail.
  for (const char* kind : {".brv", ".LCK", ".GCF", ".OLD", ".TMP", ".brevon"})
    EXPECT_TRUE(seen.contains(kind)) << kind;
  EXPECT_NE(site_.Read("new/site/BREVON.INI"), site_.Read("BREVON.INI"));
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
  const std::string budget = Invite(Invitation("Zoë,Library", "2027-03-08T09:00", "Café"),
                                    {"--attach", site_.Path("plan.txt")});
  const std::string review = Invite(Invitation("Zoë,Bob", "2027-03-09T10:00", "Review"),
                                    {"--repeat", "weekly", "--until", "2027-03-23"});
  Deliver();

  const std::string inbox = Do({"inbox", "--as", "zoë"});
  const Words numbers = FirstFields(inbox);
  ASSERT_EQ(numbers.size(), 2u) << inbox;
  EXPECT_THAT(
      inbox, ::testing::StartsWith(numbers[0] + "\tinvitation\tAnn\t2027-03-08T09:00\t60\tCafé\t"));
  const std::string first = inbox.substr(0, inbox.find('\n'));
  EXPECT_EQ(site_.Read(first.substr(first.rfind('\t') + 1)), "the plan");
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
      {"cut to less than a header", whole.substr(0, 100),
       "The file " + file + " is cut short, or blank at its start; restore it from a backup."},
      {"blank at its start", std::string(whole).replace(0, 4, 4, '\0'),
       "The file " + file + " is cut short, or blank at its start; restore it from a backup."},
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
      // A repair that went through says where the file as it was is kept.
      if (damage == kCases[0].damage) {
        EXPECT_THAT(repaired, HasSubstr("The file as it was is kept as " +
                                        site_.Path("users/ann.OLD") + "."));
      } else if (site_.Exists("users/ann.OLD")) {
        // One that gave up after copying the file aside says where the copy is.
        EXPECT_THAT(repaired, HasSubstr("A copy of it is kept as " + site_.Path("users/ann.OLD")));
      }
    }
  }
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
  const std::string logged =
      "Error: The calendar file is damaged: the start or end that it keeps for ID " + backwards;
  EXPECT_THAT(RunToEnd({BuildPath("bin/BRVAGNT"), "--once"}).output,
              HasSubstr(logged + " is no real date and time."));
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
