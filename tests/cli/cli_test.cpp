// The command line, as a person or a script uses it.

#include <sys/stat.h>

#include "tests/support/process.h"
#include "tests/support/site_test.h"
#include "tests/support/trees.h"

namespace brevon::testing {
namespace {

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

  static std::string Do(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_EQ(result.status, 0) << words[0] << ": " << result.output;
    return result.output;
  }

  static std::string Refusal(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_NE(result.status, 0) << words[0];
    return result.output;
  }

  static Words Invitation(const char* to, const char* at, const char* text = "Budget") {
    return {"invite", "--as", "Ann", "--to", to, "--at", at, "--minutes", "60", "--text", text};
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
      {{"answer", "--as", "Zoë", "1", "maybe"}, "maybe"},
      {{"calendar", "--as", "Nobody"}, "nobody called Nobody"},
  };
  for (const auto& [words, reason] : kCases) EXPECT_THAT(Refusal(words), HasSubstr(reason));
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), "");
}

TEST_F(CommandLine, MakesASiteThatIsClosedToStrangers) {
  setenv("BREVON_HOME", site_.Path("new/site").c_str(), true);
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}), HasSubstr("brevon init"));
  Do({"init"});
  struct stat status;
  ASSERT_EQ(stat(site_.Path("new/site").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & S_IRWXO, 0);
  EXPECT_NE(site_.Read("new/site/BREVON.INI"), site_.Read("BREVON.INI"));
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

TEST_F(CommandLine, RepairsAFileWhoseCommitWasInterrupted) {
  const std::string id = Invite(Invitation("Zoë", "2027-03-08T09:00", "Café\tplan\n€"));
  const std::string calendar =
      id + "\t2027-03-08T09:00\t60\tCafé plan €\tAnn (organiser), Zoë (no answer)\n";
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);

  constexpr size_t kCommitMarker = 24;
  site_.Write("users/ann.brv", site_.Read("users/ann.brv").replace(kCommitMarker, 1, "\xFF"));
  EXPECT_THAT(Refusal({"calendar", "--as", "Ann"}), HasSubstr("ann.brv"));
  Do({"repair", "Ann"});
  EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar);
  EXPECT_EQ(Do({"busy", "--as", "Zoë", "Ann", "--from", "2027-03-08", "--to", "2027-03-09"}),
            "2027-03-08T09:00\t2027-03-08T10:00\tbusy\n");
}

}  // namespace
}  // namespace brevon::testing
