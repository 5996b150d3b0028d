/*
 * Checks the directory calls against a small directory.ini that the tests rewrite as they go. The
 * helpers turn a call into one string, either the answer or the result number in brackets, so that
 * a refusal compares like a value. A lookup also fills a_ and b_, the reference by which later
 * calls reach the same entry again. An expected error stays pending until a test takes it, which
 * keeps it from being mistaken for the next one.
 */
#include "platform/task.h"
#include "services/net.h"
#include "tests/post_office/fixture.h"
#include "tests/support/process.h"

namespace brevon::testing {
namespace {

class Directory : public PostOfficeTest {
 protected:
  /// The value, or the result in brackets.
  std::string Attribute(const char* name, DIRATTRIBUTE attribute) const {
    char value[256];
    const DIRRESULT result =
        DIRGETATTRIBUTEBYNAME(context_.get(), name, attribute, value, sizeof value, nullptr);
    // The buffer is not initialised, so it is read only after kDirOk; result 8, for example,
    // becomes "[8]".
    return result == kDirOk ? value : Format("[%u]", result);
  }

  std::string LookUp(const char* name, uint16_t flags = kDirLookUp | kDirLookEverywhere) {
    char canonical[256];
    uint16_t size = sizeof canonical;
    const DIRRESULT result = DIRLOOKUPNAME(context_.get(), flags, name, &a_, &b_, canonical, &size);
    return result == kDirOk ? canonical : Format("[%u]", result);
  }

  static std::string CurrentUser(HDIRCONTEXT context, DIRRESULT expected = kDirOk) {
    // Starts empty, so that a call that writes nothing still leaves a terminated string to return.
    char name[80] = "";
    EXPECT_EQ(DIRGETCURRENTUSER(nullptr, context, name, sizeof name, nullptr), expected);
    return name;
  }

  DirectoryContext context_{DIROPENCONTEXT(nullptr)};
  DIRREF a_{};
  DIRREF b_{};
};

TEST_F(Directory, AnEmptySiteHasAUserAndNoEntries) {
  // A missing file counts as an empty directory, not as an error. "User" is only the fallback name
  // for the current user, which is why looking it up finds no entry.
  site_.Remove("directory.ini");
  EXPECT_EQ(CurrentUser(context_.get()), "User");
  EXPECT_EQ(CurrentUser(nullptr), "User");
  EXPECT_EQ(LookUp("User"), "[8]");
  EXPECT_FALSE(XPORTQUERYFEATURE(kXportStandAlone));
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Success);

  SetMailSetting(directory::kSettings, directory::kDefaultUserKey, "Zoe");
  SetMailSetting(directory::kSettings, directory::kCurrentUserAnswerKey, "3");
  // The name is still written when the result is kDirUnverifiedUser, so callers must check both.
  EXPECT_EQ(CurrentUser(context_.get(), kDirUnverifiedUser), "Zoe");
}

TEST_F(Directory, EachContextAnswersForItsOwnLogon) {
  const MailLogon ann = LogOnToMail("ANN");
  MailLogon bob = LogOnToMail("Bob");
  const DirectoryContext of_ann(DIROPENCONTEXT(ann.get()));
  EXPECT_EQ(CurrentUser(of_ann.get()), "Ann");
  // A context opened on null follows the task's newest logon, here Bob's, and falls back to Ann's
  // when Bob's ends. The context opened on Ann's logon stays with her.
  EXPECT_EQ(CurrentUser(context_.get()), "Bob");

  // The new task has no logon, so the same context answers with the fallback. The returned handle
  // is what leads back to the first task.
  const HTASK first = SwitchTask(CreateTask());
  EXPECT_EQ(CurrentUser(context_.get()), "User");
  SwitchTask(first);
  bob.reset();
  EXPECT_EQ(CurrentUser(context_.get()), "Ann");

  // Keeps the bare handle past the reset, to show that a closed context gives an error.
  const HDIRCONTEXT closed = context_.get();
  context_.reset();
  CurrentUser(closed, kDirFailed);
  EXPECT_EQ(TakeError(RV_NetworkDirectoryError), kDirErrorBadContext);
}

TEST_F(Directory, GivesAttributesAndTheirDefaults) {
  // Mixes a byte order mark, both line ends, and blanks around names, keys and values. The value
  // CN=Host/O=Unit holds further equals signs, so a line must be split at its first one.
  site_.Write("directory.ini",
              "\xEF\xBB\xBF; People\r\n[ Zo\xC3\xAB Lee ]\r\n  kind = Room \r\nServedBy=East\r\n"
              "FreeTime=3, 2\nGroup=Sales\nMailServer=CN=Host/O=Unit\nMailFile=zl\nAddress=z@x\n"
              "# The rest\n[Cy]\n[East]\nAgent=1");
  // The file holds the name in UTF-8, while calls use code page 1252: C3 AB there is EB here. CB
  // is its capital, so case is ignored beyond ASCII too.
  const char* zoe = "ZO\xCB LEE";
  // An entry that lacks an attribute gives either a default or result 13. Cy gets kind 0, an empty
  // serving agent and its own name as mail file, but no free time. The password hash is refused by
  // name like an absent attribute. In file names, letters become small, a blank becomes an
  // underscore and EB becomes %EB.
  const struct {
    const char* name;
    DIRATTRIBUTE attribute;
    const char* value;
  } cases[] = {
      {zoe, kDirAttrKind, "4"},
      {zoe, kDirAttrFile, "zo%EB_lee.brv"},
      {zoe, kDirAttrLocation, "C:\\users"},
      {zoe, kDirAttrServingAgent, "East"},
      {zoe, kDirAttrFreeTime, "3, 2"},
      {zoe, kDirAttrGroup, "Sales"},
      {zoe, kDirAttrAddress, "z@x"},
      {zoe, kDirAttrMailServer, "CN=Host/O=Unit"},
      {zoe, kDirAttrMailFile, "zl"},
      {zoe, kDirAttrAgent, "[13]"},
      {"Cy", kDirAttrKind, "0"},
      {"Cy", kDirAttrServingAgent, ""},
      {"Cy", kDirAttrFreeTime, "[13]"},
      {"Cy", kDirAttrMailFile, "Cy"},
      {"Cy", "PasswordHash", "[13]"},
      {"East", kDirAttrAgent, "1"},
      {"East", kDirAttrFile, "[13]"},
      {"Nobody", kDirAttrKind, "[8]"},
      {"", kDirAttrKind, "[8]"},
  };
  for (const auto& [name, attribute, value] : cases) {
    EXPECT_EQ(Attribute(name, attribute), value) << name << ' ' << attribute.number;
  }
}

TEST_F(Directory, SaysHowMuchRoomAnAnswerNeeds) {
  uint16_t length = 0;
  char value[6] = "?";
  const auto ask = [&](char* buffer, uint16_t size) {
    return DIRGETATTRIBUTEBYNAME(context_.get(), "Ann", kDirAttrServingAgent, buffer, size,
                                 &length);
  };
  EXPECT_EQ(ask(nullptr, 0), kDirBufferTooSmall);
  // The length counts the terminator: "Agent" needs 5 + 1 = 6. A size of 5 is therefore refused,
  // and the buffer keeps its "?".
  EXPECT_EQ(length, 6);
  EXPECT_EQ(ask(value, 5), kDirBufferTooSmall);
  EXPECT_STREQ(value, "?");
  EXPECT_EQ(ask(value, length), kDirOk);
  EXPECT_STREQ(value, "Agent");

  EXPECT_EQ(DIRGETCURRENTUSER(nullptr, context_.get(), nullptr, 0, &length), kDirBufferTooSmall);
  EXPECT_EQ(length, sizeof "User");
  // Here the length goes in as the room and comes out as the need: 3 is too little for "Bob" and
  // its terminator, so it becomes 4.
  length = 3;
  EXPECT_EQ(DIRLOOKUPNAME(context_.get(), kDirLookEverywhere, "bob", &a_, &b_, value, &length),
            kDirBufferTooSmall);
  EXPECT_EQ(length, 4);
}

TEST_F(Directory, MatchesNamesBeforeFullNamesAndAddresses) {
  AddToDirectory({.name = "jl1", .full_name = "Jo Lee"});
  AddToDirectory({.name = "jl2", .full_name = "jo lee", .address = "jo@example.org"});
  AddToDirectory({.name = "impostor", .full_name = "Bob"});
  AddToDirectory({.name = "dd", .full_name = "Di Day"});
  // Two entries share this full name, so the lookup gives neither of them.
  EXPECT_EQ(LookUp("Jo Lee"), "[6]");
  EXPECT_EQ(Attribute("Jo Lee", kDirAttrKind), "[6]");
  EXPECT_EQ(LookUp("JO@example.org"), "jl2");
  // The entry's own name wins over the impostor's full name, so this is not ambiguous.
  EXPECT_EQ(LookUp("bob"), "Bob");
  EXPECT_EQ(LookUp("Di"), "[8]");

  char name[256] = "di day";
  uint16_t matches = 0;
  // The same buffer serves as input and output, so the call must be done with "di day" before it
  // writes "dd".
  EXPECT_EQ(DIRRESOLVENAME(context_.get(), name, 1, name, sizeof name, nullptr, &matches), kDirOk);
  EXPECT_STREQ(name, "dd");

  EXPECT_EQ(DIRFINDFULLNAME(context_.get(), "Jo Lee", &a_), kDirNotFound);
  ASSERT_EQ(DIRFINDFULLNAME(context_.get(), "Di Day", &a_), kDirOk);
  EXPECT_STREQ(DIRGETFULLNAME(context_.get(), &a_), "Di Day");
  EXPECT_EQ(LookUp("Ann", kDirLookUp), "[8]");
  EXPECT_EQ(LookUp("DD", kDirLookUp), "dd");
}

TEST_F(Directory, AReferenceFollowsItsEntryThroughEdits) {
  ASSERT_EQ(LookUp("Bob"), "Bob");
  char value[16];
  const auto agent = [&] {
    return DIRGETATTRIBUTE(context_.get(), &a_, &b_, kDirAttrServingAgent, value, 16, nullptr);
  };
  // Edits of one size, in place, in the same instant.
  for (const std::string served_by : {"East", "West"}) {
    // Bob also moves from third place to first, so the reference cannot rest on position. East and
    // West have equal length, so a check of file size and time alone could miss the second edit.
    site_.Write("directory.ini", "[Bob]\nServedBy=" + served_by + "\n[Ann]\n");
    ASSERT_EQ(agent(), kDirOk);
    EXPECT_EQ(value, served_by);
  }
  site_.Write("directory.ini", "[Ann]\n");
  EXPECT_EQ(agent(), kDirNotFound);
  EXPECT_EQ(DIRGETFULLNAME(context_.get(), &a_), nullptr);
  EXPECT_EQ(TakeError(RV_NetworkDirectoryError), kDirErrorBadReference);
}

TEST_F(Directory, ABadLineIsReportedByNumberAndLetsNobodyIn) {
  // One bad line makes the whole directory unusable, even for the sound entry after it. [ANN]
  // repeats [Ann] and fullname repeats FullName, since case does not tell them apart.
  for (const char* line : {"Password=secret", "secret", "[Cy", "[ANN]", "[]", "[a|b]", "Kind=hall",
                           "Agent=yes", "fullname=again"}) {
    site_.Write("directory.ini", std::string("[Ann]\nFullName=Ann Lee\n\n") + line + "\n[Bob]\n");
    EXPECT_EQ(LookUp("Bob"), "[0]") << line;
    EXPECT_THAT(Shown(DIRUIHANDLEERROR), AllOf(HasSubstr("line 4"), Not(HasSubstr("secret"))));
    EXPECT_FALSE(LogOnToMail("Ann")) << line;
    EXPECT_EQ(TakeError(RV_NetworkDirectoryError), kDirErrorBadLine);
  }
  // The next lookup reads the mended file without a new context.
  site_.Write("directory.ini", "[Bob]\n");
  EXPECT_EQ(LookUp("Bob"), "Bob");
}

TEST_F(Directory, AddingKeepsTheFileAndStoresOnlyAHash) {
  // The last line has no line end, so adding must supply one before the new section.
  site_.Write("directory.ini", "; Ours\n[Ann]");
  AddToDirectory({.name = "Di", .kind = kDirResource, .deputies = {"Ann", "Bob"}}, "s\xE9same");
  // The tail "same" is plain ASCII, so this search would catch the password in either encoding.
  EXPECT_THAT(site_.Read("directory.ini"),
              AllOf(::testing::StartsWith("; Ours\n[Ann]\n\n[Di]\n"), Not(HasSubstr("same\n"))));
  EXPECT_THAT(EntryOf("Di").deputies, ElementsAre("Ann", "Bob"));
  EXPECT_EQ(EntryOf("Di").kind, kDirResource);

  EXPECT_TRUE(LogOnToMail("Di", "s\xE9same"));
  // Ann's entry has no hash, so any password will do.
  EXPECT_TRUE(LogOnToMail("Ann", "anything"));
  const std::string hash = EntryOf("Di").password_hash;
  // Covers another case, an empty password, the stored hash itself and null.
  for (const char* wrong : {"S\xE9same", "", hash.c_str(), static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(LogOnToMail("Di", wrong));
    EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorLogonRefused);
  }
  // No password matches this hash, not even the same character.
  AddToDirectory({.name = "Locked", .password_hash = "*"});
  EXPECT_FALSE(LogOnToMail("Locked", "*"));
}

TEST_F(Directory, RefusesEntriesThatWouldNotReadBack) {
  const std::string before = site_.Read("directory.ini");
  for (const directory::Entry& entry :
       std::vector<directory::Entry>{{.name = ""},
                                     {.name = "=?utf-8?q?Ann?="},
                                     {.name = "x]\nAgent=1\n[y"},
                                     {.name = std::string(80, 'x')},
                                     {.name = "Di", .full_name = "x\nAgent=1"},
                                     {.name = "Di", .deputies = {"a;b"}}}) {
    EXPECT_FALSE(directory::AddEntry(entry));
    EXPECT_EQ(TakeError(RV_NetworkDirectoryError), kDirErrorBadEntry);
  }
  EXPECT_FALSE(directory::AddEntry({.name = "ANN"}));
  EXPECT_EQ(TakeError(RV_NetworkDirectoryError), kDirErrorEntryExists);
  // A refused entry must leave the file unchanged to the last byte.
  EXPECT_EQ(site_.Read("directory.ini"), before);
}

TEST_F(Directory, ProcessesThatAddAtOnceLoseNoEntry) {
  std::vector<Child> children;
  for (int child = 0; child < 4; ++child) {
    // Takes the number by value, because the loop moves on while the child uses it.
    children.emplace_back([child] {
      for (int i = 0; i < 10; ++i) AddUser(Format("user %d.%d", child, i));
      return 0;
    });
  }
  for (Child& child : children) EXPECT_EQ(child.Wait(), 0);
  // Four children add ten each to the four entries of the fixture, 44 in all. Two writers that
  // overwrote each other would leave fewer.
  EXPECT_EQ(directory::ListEntries()->size(), 44);
}

TEST_F(Directory, UserFilesStayUnderTheUsersDirectory) {
  char name[kVirtualNameSize];
  ASSERT_TRUE(NETMAKENAME(context_.get(), "ANN", name));
  EXPECT_STREQ(name, "C:\\users\\ann.brv");
  ASSERT_TRUE(NETMAKEUSERFILENAME(context_.get(), name, "users/east", "x.brv"));
  EXPECT_STREQ(name, "C:\\users\\east\\x.brv");
  // A null location means the users directory itself.
  ASSERT_TRUE(NETMAKEUSERFILENAME(context_.get(), name, nullptr, "x.brv"));
  EXPECT_STREQ(name, "C:\\users\\x.brv");

  const std::string too_long(200, 'x');
  const std::pair<const char*, const char*> refused[] = {{"/etc", "passwd"},
                                                         {"C:\\users", "..\\BREVON.INI"},
                                                         {"users/../mail", "x"},
                                                         {"C:\\users2", "x"},
                                                         {"D:\\users", "x"},
                                                         {"", ""},
                                                         {"", "."},
                                                         {"", too_long.c_str()}};
  for (const auto& [location, file] : refused) {
    EXPECT_FALSE(NETMAKEUSERFILENAME(context_.get(), name, location, file)) << location << file;
    TakeError(RV_BadPath);
  }
  // An agent has no user file, and a path is not taken for a user's name.
  for (const char* user : {"Nobody", "Agent", "C:\\BREVON.INI"}) {
    EXPECT_FALSE(NETMAKENAME(context_.get(), user, name)) << user;
    TakeError(RV_NoNamedFile);
  }
}

}  // namespace
}  // namespace brevon::testing
