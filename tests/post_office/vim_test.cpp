/*
 * Plays the part of a mail agent that works through the VIM calls, and compares the outcome with
 * the mailbox on disk. The fixture opens a gateway session for Agent and a container on it, which
 * the helpers share. Scan lists one message at a time and calls the test back before it asks for
 * the next, so filing and removing happen in the middle of a walk. Outgoing mail starts with Draft
 * and leaves through VIMSUBMITMESSAGE, or through MakeReady followed by VIMENDMESSAGE. Subjects,
 * ReadMail and ListMail then look at the result without the VIM calls.
 */
#include "services/vim.h"

#include <cstdio>

#include "tests/post_office/fixture.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

// The buffers that VIMLISTMESSAGES fills for one message. Scan passes their sizes along, so a
// field can be resized here alone.
struct Listed {
  VIMREF reference;
  char subject[64];
  char sender[64];
  char message_class[16];
};

// The order in the constructor matters: the library is initialized, then the session opened, then
// the container on that session. Tests that act as another user open a session of their own.
class Vim : public PostOfficeTest {
 protected:
  Vim() {
    VIMINITIALIZE();
    session_ = OpenSession("Agent");
    EXPECT_EQ(VIMOPENCONTAINER(session_, nullptr, &container_), kVimOk);
  }

  // No password is passed, so a test can act as any user it names. Failures are noted with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  static VIMSESSION OpenSession(const char* user) {
    VIMSESSION session{};
    EXPECT_EQ(VIMOPENGATEWAYSESSION("", user, nullptr, kVimVersion, kVimCharset1252, &session),
              kVimOk);
    return session;
  }

  /// Walks a place as the agent does, and returns the subjects seen.
  std::vector<std::string> Scan(VIMFILTER filter, const char* folder = nullptr,
                                const std::function<void(const Listed&)>& visit = {}) const {
    // One buffer serves the whole scan. A visitor gets a reference to it and must copy what it
    // wants to keep, since the next listing overwrites it.
    Listed listed{};
    // The 4 in the listing call below is the length of this array; the two must change together.
    const VIMATTRIBUTE attributes[] = {
        {kVimHeaderReference, sizeof listed.reference, &listed.reference},
        {kVimHeaderSubject, sizeof listed.subject, listed.subject},
        {kVimHeaderSender, sizeof listed.sender, listed.sender},
        {kVimHeaderClass, sizeof listed.message_class, listed.message_class}};
    std::vector<std::string> subjects;
    // A zeroed position starts at the first message, and each call moves it on.
    VIMPOSITION position{};
    for (BOOL more = true; more;) {
      // count goes in as the room for one message and comes back as the number found, so it is set
      // again in each round.
      uint16_t count = 1;
      const VIMSTATUS status = VIMLISTMESSAGES(container_, &position, kVimForward, 4, attributes,
                                               &count, filter, folder, 0, &more);
      EXPECT_EQ(status, count ? kVimOk : kVimNoMoreMessages);
      // more can still be true when nothing is left, as in an empty place, where the first call
      // already finds no message.
      if (count == 0) break;
      subjects.push_back(listed.subject);
      if (visit) visit(listed);
    }
    return subjects;
  }

  /// "NAME=CONTENT" of each attached file.
  std::vector<std::string> Items(VIMREF reference) const {
    VIMMESSAGE message{};
    EXPECT_EQ(VIMOPENMESSAGE(container_, reference, 0, &message), kVimOk);
    std::vector<std::string> items;
    const VIMITEMCLASS files = kVimItemFile;
    // Each item is saved to this one path and read back before the next overwrites it.
    const VIMFILE target{.path = "C:\\tmp\\item"};
    for (VIMPOSITION position{};;) {
      VIMITEM item;
      uint16_t count = 1;
      BOOL more;
      // Unlike VIMLISTMESSAGES, this call reports kVimOk at the end as well, so the count alone
      // ends the loop.
      EXPECT_EQ(VIMLISTITEMS(message, &position, kVimForward, &count, &item, kVimFilterItemClass,
                             &files, &more),
                kVimOk);
      if (count == 0) break;
      EXPECT_EQ(VIMSAVEITEM(message, item.reference, 0, kVimNative, &target), kVimOk);
      // The parentheses build a std::string first. Adding '=' straight to a character array would
      // be pointer arithmetic.
      items.push_back(item.name + ('=' + site_.Read(target.path)));
    }
    EXPECT_EQ(VIMENDMESSAGE(message), kVimOk);
    return items;
  }

  static VIMRECIPIENT Person(const char* name) {
    VIMRECIPIENT person;
    CopyText(person.address, name);
    return person;
  }

  // A zero session stands for the fixture's own. Each draft is addressed to Agent, so if one went
  // out by mistake it would show up in the mailbox the tests look at. The subject travels by
  // length and needs no terminator.
  VIMMESSAGE Draft(std::string_view subject, VIMSESSION session = {}) const {
    VIMMESSAGE message{};
    const VIMRECIPIENT agent = Person("Agent");
    VIMCREATEMESSAGE(session == VIMSESSION{} ? session_ : session, kVimClassMail, &message);
    EXPECT_EQ(VIMADDRECIPIENT(message, kVimRoleTo, &agent), kVimOk);
    EXPECT_EQ(VIMSETHEADER(message, kVimHeaderSubject, subject.size(), subject.data()), kVimOk);
    return message;
  }

  // Marks the draft as ready, after which ending it is enough to send it. The status is handed
  // back because one test expects a refusal.
  static VIMSTATUS MakeReady(VIMMESSAGE message) {
    const uint16_t yes = 1;
    return VIMSETHEADER(message, kVimHeaderReady, sizeof yes, &yes);
  }

  // Puts mail into the mailbox without the VIM calls, in the order given, which is also the order
  // a scan is expected to show.
  static void Deliver(std::initializer_list<const char*> subjects) {
    for (const char* subject : subjects) DeliverMail("Agent", {.subject = subject});
  }

  VIMSESSION session_{};
  VIMCONTAINER container_{};
};

TEST_F(Vim, HasItsOrdinalsUnlessTheyAreLeftOut) {
  const auto missing = [] {
    std::vector<int> ordinals = {1,  2,  3,  4,  1001, 6,  7,    8,    9,  11, 12, 13,
                                 14, 15, 16, 17, 19,   24, 1003, 1002, 25, 27, 29, 30};
    const HINSTANCE library = GetModuleHandle(kVimLibrary);
    // Ordinals the library exports are struck from the list, and what remains is missing. The list
    // keeps its order, which is why 1003 is expected before 1002 further down.
    std::erase_if(ordinals, [&](uint16_t ordinal) { return GetProcAddress(library, ordinal); });
    return ordinals;
  };
  EXPECT_THAT(missing(), IsEmpty());
  SetMailSetting(vim::kSettings, vim::kOmitOrdinalsKey, "1002, 1003");
  // The library handle is looked up again on each call of missing, so the second check sees the
  // library as it is after the restart.
  site_.Restart();
  EXPECT_THAT(missing(), ElementsAre(1003, 1002));
}

TEST_F(Vim, CapabilitiesFollowTheSettings) {
  char name[kVimSystemNameSize];
  int32_t value = 0;
  ASSERT_EQ(VIMQUERYCAPABILITY(kVimCapSystemName, sizeof name, name), kVimOk);
  EXPECT_STREQ(name, kVimDefaultSystemName);
  ASSERT_EQ(VIMQUERYCAPABILITY(kVimCapMaxTextItem, sizeof value, &value), kVimOk);
  EXPECT_EQ(value, kVimNoLimit);
  // Two bytes cannot hold the 32-bit value, so the call must refuse rather than write a part of
  // it.
  EXPECT_EQ(VIMQUERYCAPABILITY(kVimCapMaxTextItem, 2, &value), kVimBufferTooSmall);

  // No restart follows here: these settings must show in the very next calls.
  SetMailSetting(vim::kSettings, "Name", "KQPOST");
  SetMailSetting(vim::kSettings, "MaxTextItem", "70000");
  SetMailSetting(vim::kSettings, "Extensions", "0");
  // The status set here is what opening a gateway session returns from now on. The fixture's own
  // session was opened before and is not affected.
  SetMailSetting(vim::kSettings, vim::kGatewayStatusKey, "16");
  VIMQUERYCAPABILITY(kVimCapSystemName, sizeof name, name);
  EXPECT_STREQ(name, "KQPOST");
  VIMQUERYCAPABILITY(kVimCapMaxTextItem, sizeof value, &value);
  EXPECT_EQ(value, 70000);
  // With extensions switched off, the capability is unknown rather than reported as zero.
  EXPECT_EQ(VIMQUERYCAPABILITY(kVimCapExtensions, sizeof value, &value), kVimUnknownCapability);
  VIMSESSION session;
  EXPECT_EQ(VIMOPENGATEWAYSESSION("", "Ann", "", kVimVersion, kVimCharset1252, &session),
            kVimNotSupported);
}

TEST_F(Vim, ChecksPasswordsAndWhoOpensWhichMailbox) {
  AddAgent("East", "secret");
  VIMSESSION session;
  EXPECT_EQ(VIMOPENSESSION("", "East", "guess", kVimVersion, kVimCharset1252, &session),
            kVimLogonRefused);
  EXPECT_EQ(VIMOPENSESSION("", "East", "secret", kVimVersion, kVimCharset1252, &session), kVimOk);

  // Agent may open the mailbox of East, which is an agent too, even with a server prefix and in
  // lower case, but not Ann's. Bob may open Ann's and not the reverse. A name that looks like a
  // path is refused in the same way as a mailbox the user has no right to.
  const std::tuple<const char*, const char*, VIMSTATUS> cases[] = {
      {"Agent", "Local!!east", kVimOk},  {"Bob", "Ann", kVimOk},
      {"Ann", "Bob", kVimAccessDenied},  {"Agent", "Ann", kVimAccessDenied},
      {"Cy", "Agent", kVimAccessDenied}, {"Cy", "../users", kVimAccessDenied}};
  for (const auto& [user, mail_file, status] : cases) {
    VIMCONTAINER container;
    EXPECT_EQ(VIMOPENCONTAINER(OpenSession(user), mail_file, &container), status) << mail_file;
  }
  EXPECT_EQ(VIMCLOSESESSION(session_), kVimOk);
  EXPECT_EQ(VIMCLOSESESSION(session_), kVimBadHandle);
}

TEST_F(Vim, RemovingAfterFilingKeepsTheFiledMessage) {
  Deliver({"a", "b", "c"});
  // A folder that does not exist yet scans as empty and is no error.
  EXPECT_THAT(Scan(kVimFilterFolder, "Retry 1"), IsEmpty());
  const auto file_or_remove = [&](const Listed& listed) {
    if (listed.subject[0] != 'b') {
      EXPECT_EQ(VIMFILEMESSAGE(container_, listed.reference, "Retry 1"), kVimOk);
    }
    // For a and c the message has just been filed, so this must leave the copy in the folder
    // alone. For b it is the end of the message.
    EXPECT_EQ(VIMREMOVEMESSAGE(container_, listed.reference), kVimOk);
  };
  EXPECT_THAT(Scan(kVimFilterNewMail, nullptr, file_or_remove), ElementsAre("a", "b", "c"));
  EXPECT_THAT(Scan(kVimFilterNewMail), IsEmpty());

  // The reference comes from the scan of one folder and stays good while the message goes to
  // another: it is filed, taken out of the old folder and then opened, all by the same value.
  const auto move_on = [&](const Listed& listed) {
    EXPECT_EQ(VIMFILEMESSAGE(container_, listed.reference, "../../x"), kVimOk);
    EXPECT_EQ(VIMREMOVEFROMFOLDER(container_, listed.reference, "Retry 1"), kVimOk);
    EXPECT_THAT(Items(listed.reference), IsEmpty());
  };
  EXPECT_THAT(Scan(kVimFilterFolder, "Retry 1", move_on), ElementsAre("a", "c"));
  EXPECT_THAT(Subjects("Agent", "Retry 1"), IsEmpty());
  EXPECT_THAT(Subjects("Agent", "../../x"), ElementsAre("a", "c"));
  // The folder name became a single directory name: each dot is written as %2E and each slash as
  // %2F, behind the dot that marks a Maildir folder.
  EXPECT_THAT(site_.List("mail/agent"),
              ElementsAre(".%2E%2E%2F%2E%2E%2Fx", ".Retry 1", "cur", "new", "tmp"));

  Scan(kVimFilterFolder, "../../x", [&](const Listed& listed) {
    // This was the last folder that held the message, so afterwards its reference leads nowhere.
    EXPECT_EQ(VIMREMOVEFROMFOLDER(container_, listed.reference, "../../x"), kVimOk);
    EXPECT_EQ(VIMFILEMESSAGE(container_, listed.reference, "Retry 1"), kVimNoSuchMessage);
  });
  EXPECT_THAT(Subjects("Agent", "../../x"), IsEmpty());
}

TEST_F(Vim, AScanSurvivesWhatOthersDoMeanwhile) {
  Deliver({"a", "taken", "marked", "d"});
  // Listed in order of delivery: places[1] is "taken" and places[2] is "marked".
  const std::vector<mail::Place> places = ListMail("Agent");
  const auto meddle = [&](const Listed& listed) {
    if (listed.subject[0] == 'a') {
      // All the meddling happens during the visit to the first message, when the others have yet
      // to be listed.
      site_.Remove("mail/agent/" + places[1].file);
      // substr(4) drops "new/". The move to cur with the suffix :2,S is how a Maildir reader marks
      // a mail as seen.
      const std::string marked = "mail/agent/cur/" + places[2].file.substr(4) + ":2,S";
      std::rename(site_.Path("mail/agent/" + places[2].file).c_str(), site_.Path(marked).c_str());
      Deliver({"late"});
    }
    EXPECT_EQ(VIMFILEMESSAGE(container_, listed.reference, "Done"), kVimOk);
  };
  // The removed mail is skipped, the renamed one is still found and filed, and the late one waits
  // for the next scan. That scan shows nothing else, so filing alone takes a message out of the
  // new mail.
  EXPECT_THAT(Scan(kVimFilterNewMail, nullptr, meddle), ElementsAre("a", "marked", "d"));
  EXPECT_THAT(Subjects("Agent", "Done"), ElementsAre("a", "marked", "d"));
  EXPECT_THAT(Scan(kVimFilterNewMail), ElementsAre("late"));
}

TEST_F(Vim, OrdersForeignNamesByTimeAndReadsJunkAsEmpty) {
  // The part holds a whole message whose own header says attachment. It must not be listed as an
  // attached file of the report.
  const std::string report =
      "Subject: 4\nContent-Type: multipart/report; report-type=delivery-status; boundary=b\n\n"
      "--b\nContent-Type: message/rfc822\n\nContent-Disposition: attachment\n\nx\n--b--\n";
  // The numbers must be compared as numbers: as text, 1000 would come before 999 and M20 before
  // M3. Files from new and cur are merged into one order.
  site_.Write("mail/agent/new/1000.M20P1.host", "Subject: 3\nFrom: eve@x\n\n");
  site_.Write("mail/agent/cur/1000.M3P1.host:2,", "Subject: 2\n\ntext");
  site_.Write("mail/agent/new/999.M900P1.host", "Subject: 1\nContent-Type: multipart/mixed\n\n");
  site_.Write("mail/agent/new/1001.report", report);
  site_.Write("mail/agent/new/1002.empty", "");
  // The length is given because the text begins with a null, which would otherwise end it at once.
  site_.Write("mail/agent/new/junk", std::string("\0\xFF\n\n", 4));
  site_.Write("mail/agent/new/directory/file", "");
  site_.Write("mail/agent/tmp/1.unfinished", "Subject: 0\n\n");

  const auto check = [&](const Listed& listed) {
    EXPECT_THAT(Items(listed.reference), IsEmpty());
    EXPECT_STREQ(listed.sender, listed.subject[0] == '3' ? "eve@x" : "");
    EXPECT_STREQ(listed.message_class,
                 listed.subject[0] == '4' ? kVimClassNonDelivery : kVimClassMail);
  };
  // The two empty subjects belong to the empty file and the junk. The directory and the unfinished
  // file in tmp do not appear.
  EXPECT_THAT(Scan(kVimFilterNewMail, nullptr, check), ElementsAre("1", "2", "3", "4", "", ""));
}

TEST_F(Vim, AnUnreadableMessageFailsAloneAndSaysWhy) {
  Deliver({"bad", "good"});
  const std::string bad = ListMail("Agent")[0].file;
  // The hook holds its own copy of the name, as it stays installed after this block of code is
  // done.
  SetFileHook([bad](const FileOperation& operation) {
    return operation.path.ends_with(bad) ? kDosGeneralFailure : kDosOk;
  });
  std::vector<std::string> texts;
  Scan(kVimFilterNewMail, nullptr, [&](const Listed& listed) {
    VIMMESSAGE message;
    char text[256];
    // The status goes straight from the failed call into the text, so the cause given by the
    // system must travel inside it.
    VIMSTATUSTEXT(session_, VIMOPENMESSAGE(container_, listed.reference, 0, &message), 0, 256,
                  text);
    texts.push_back(text);
  });
  // Two texts mean that the unreadable message was listed as well and did not end the scan.
  EXPECT_THAT(texts, ElementsAre(HasSubstr("Input/output error"), "Done."));
}

TEST_F(Vim, ReadsWhatPythonWrites) {
  // Maildir creates its own directory but not the parents, hence makedirs. The date carries the
  // local time zone, so the same local time is expected back.
  const ProgramResult result = RunToEnd({"/usr/bin/python3", "-c", R"(
import datetime, email.message, email.utils, mailbox, os, sys
mail = email.message.EmailMessage()
mail['From'], mail['Subject'] = 'Zo\xeb Lee <z@example.org>', 'Caf\xe9'
mail['Date'] = email.utils.format_datetime(datetime.datetime(2027, 3, 8, 9, 30, 15).astimezone())
mail.set_content('plain')
mail.add_alternative('<p>rich</p>', subtype='html')
mail.add_attachment(b'line\r\nline\nFrom here\r' + bytes(range(256)), 'application', 'x-brs',
                    filename='../ATTACH')
mail.add_attachment('notes\n', filename='r\xe9sum\xe9.txt')
os.makedirs(os.path.dirname(sys.argv[1]))
mailbox.Maildir(sys.argv[1]).add(mail)
)",
                                         MailboxOf("Agent").Path()});
  ASSERT_EQ(result.status, 0) << result.output;

  const auto check = [&](const Listed& listed) {
    EXPECT_STREQ(listed.sender, "Zo\xEB Lee");
    // The HTML alternative is not counted as an attached file, and ../ATTACH comes back as a plain
    // label.
    EXPECT_THAT(Items(listed.reference),
                ElementsAre("../ATTACH=" + EveryByte(), "r\xE9sum\xE9.txt=notes\n"));
    VIMMESSAGE message;
    VIMDATETIME date{};
    const VIMATTRIBUTE header{kVimHeaderDate, sizeof date, &date};
    VIMOPENMESSAGE(container_, listed.reference, 0, &message);
    ASSERT_EQ(VIMREADHEADERS(message, 1, &header), kVimOk);
    EXPECT_EQ(Format("%u-%u-%u %u:%u:%u", date.year, date.month, date.day, date.hour, date.minute,
                     date.second),
              "2027-3-8 9:30:15");

    // The fault is set up after the message has been opened and read, so saving the item is the
    // first thing it can hit.
    const FileFault full(1, FileFault::kFailForGood, kDosDiskFull);
    const VIMFILE target{.path = "C:\\tmp\\item"};
    EXPECT_EQ(VIMSAVEITEM(message, VIMREF{1}, 0, kVimNative, &target), kVimItemNotSaved);
  };
  EXPECT_THAT(Scan(kVimFilterNewMail, nullptr, check), ElementsAre("Caf\xE9"));
}

TEST_F(Vim, SubmitsAReadyMessageIntoItsFolder) {
  const VIMMESSAGE message = Draft("retry");
  const VIMRECIPIENT ann = Person("ann");
  site_.Write("tmp/data", EveryByte());
  // The numbers are the lengths of the pieces, which must be joined without anything between them:
  // "one" and " two" give "one two".
  const VIMFILE pieces[] = {{3, "one"}, {4, " two"}};
  const VIMFILE file{.path = "C:\\tmp\\data"};
  // The length counts, not the terminator: 5 characters of the text make the folder "Retry".
  EXPECT_EQ(VIMSETHEADER(message, kVimHeaderFolder, 5, "Retry and more"), kVimOk);
  EXPECT_EQ(VIMSETHEADER(message, kVimHeaderOriginator, sizeof ann, &ann), kVimOk);
  for (const VIMFILE& piece : pieces) {
    EXPECT_EQ(VIMADDITEM(message, kVimItemText, kVimTypeText, 0, nullptr, &piece), kVimOk);
  }
  EXPECT_EQ(VIMADDITEM(message, kVimItemFile, nullptr, kVimNative, "ATTACH", &file), kVimOk);
  // The item must have been copied when it was added, since the file is gone before the message is
  // sent.
  site_.Remove("tmp/data");
  ASSERT_EQ(MakeReady(message), kVimOk);
  ASSERT_EQ(VIMENDMESSAGE(message), kVimOk);

  // The mail lies in the folder straight away and does not pass through the new mail.
  EXPECT_THAT(ListMail("Agent"), IsEmpty());
  const mail::Mail mail = ReadMail("Agent", "Retry").at(0);
  EXPECT_EQ(mail.sender + ": " + mail.text, "Ann: one two");
  EXPECT_EQ(AsText(mail.items.at(0).bytes), EveryByte());
}

TEST_F(Vim, AHalfBuiltOrRefusedMessageNeverGoesOut) {
  EXPECT_EQ(VIMENDMESSAGE(Draft("never ready")), kVimOk);

  const VIMRECIPIENT stranger = Person("Stranger");
  const VIMFILE missing{.path = "C:\\tmp\\gone"};
  const VIMSESSION cy = OpenSession("Cy");
  // Each draft is spoilt by another step: a sender Cy may not use, an unknown recipient and a
  // missing file.
  const VIMMESSAGE spoilt[] = {Draft("a", cy), Draft("b", cy), Draft("c", cy)};
  EXPECT_EQ(VIMSETHEADER(spoilt[0], kVimHeaderOriginator, sizeof stranger, &stranger),
            kVimAccessDenied);
  EXPECT_EQ(VIMADDRECIPIENT(spoilt[1], kVimRoleTo, &stranger), kVimUnknownRecipient);
  EXPECT_NE(VIMADDITEM(spoilt[2], kVimItemFile, nullptr, kVimNative, "x", &missing), kVimOk);
  for (const VIMMESSAGE message : spoilt) {
    // The failed step is remembered in the message, so a caller that overlooks its status still
    // cannot send a mail that lacks something.
    EXPECT_EQ(VIMSUBMITMESSAGE(message), kVimIncompleteMessage);
  }
  {
    const FileFault full(1, FileFault::kFailForGood, kDosDiskFull);
    // The status carries more than its code, so VimStatusCode picks the code out. Draft expects
    // its own calls to succeed under the fault, which leaves the submission to fail.
    EXPECT_EQ(VimStatusCode(VIMSUBMITMESSAGE(Draft("no room"))), kVimDiskFull);
  }
  SetMailSetting(vim::kSettings, vim::kReadyStatusKey, "16");
  const VIMMESSAGE refused = Draft("refused");
  EXPECT_EQ(MakeReady(refused), kVimNotSupported);
  EXPECT_EQ(VIMENDMESSAGE(refused), kVimOk);
  // Each draft above was addressed to Agent, so this one check covers them all.
  EXPECT_THAT(ListMail("Agent"), IsEmpty());
}

TEST_F(Vim, TheSubmittedFilterFindsOnlyTheSessionsOwnMail) {
  Deliver({"waiting"});
  const VIMMESSAGE message = Draft("own");
  // The draft must exist before this setting, because Draft names its recipient by address and
  // would be refused.
  SetMailSetting(vim::kSettings, vim::kRefuseAddressesKey, "1");
  VIMRECIPIENT bob = Person("Bob");
  EXPECT_EQ(VIMADDRECIPIENT(message, kVimRoleTo, &bob), kVimRecipientFormRefused);
  // The name moves to the other field, the form that is still accepted under this setting.
  std::swap(bob.address, bob.secondName);
  EXPECT_EQ(VIMADDRECIPIENT(message, kVimRoleTo, &bob), kVimOk);
  ASSERT_EQ(VIMSUBMITMESSAGE(message), kVimOk);

  const auto file = [&](const Listed& listed) {
    VIMFILEMESSAGE(container_, listed.reference, "R");
  };
  // "waiting" lies in the same mailbox but was not submitted by this session. Once filed, "own" no
  // longer matches the filter either.
  EXPECT_THAT(Scan(kVimFilterSubmitted, nullptr, file), ElementsAre("own"));
  EXPECT_THAT(Scan(kVimFilterSubmitted), IsEmpty());
  EXPECT_THAT(Subjects("Agent"), ElementsAre("waiting"));
  EXPECT_THAT(Subjects("Bob"), ElementsAre("own"));
}

TEST_F(Vim, EveryMailReportedSentExistsOnceThoughASenderIsKilled) {
  constexpr int kSenders = 4;
  constexpr int kMails = 40;
  constexpr int kBeforeDeath = 17;
  std::vector<Child> senders;
  for (int sender = 0; sender < kSenders; ++sender) {
    senders.emplace_back([sender] {
      const MailLogon ann = LogOnToMail("Ann");
      // Lives outside the loop body so that the fault stays armed during the send that follows it.
      std::optional<FileFault> death;
      for (int i = 0; i < kMails; ++i) {
        // Its third step is the rename: the mail is written and never shown.
        if (sender == 0 && i == kBeforeDeath) death.emplace(3, FileFault::kDie);
        // Two digits for the number make the order as text the same as the order of sending.
        if (!Send(ann, "", "Agent\0", Format("%d %02d", sender, i))) return 1;
      }
      return 0;
    });
  }

  std::vector<std::string> seen;
  const auto scan = [&] {
    Scan(kVimFilterNewMail, nullptr, [&](const Listed& listed) {
      seen.push_back(listed.subject);
      EXPECT_THAT(Items(listed.reference), ElementsAre("ATTACH=data"));
      EXPECT_EQ(VIMFILEMESSAGE(container_, listed.reference, "Done"), kVimOk);
      EXPECT_EQ(VIMREMOVEMESSAGE(container_, listed.reference), kVimOk);
    });
  };
  // Reads while the senders are still writing. The number of rounds is limited, so a sender that
  // hangs or fails cannot keep the test here, and later mail is picked up by the scans below.
  for (int round = 0; round < 1000 && seen.size() < kMails; ++round) {
    scan();
    Sleep(1);
  }
  std::vector<std::string> sent;
  for (int sender = 0; sender < kSenders; ++sender) {
    EXPECT_EQ(senders[sender].Wait(), sender == 0 ? kKilled : 0);
    // The scan after the last Wait runs when no sender is left, so it finds whatever the earlier
    // ones missed.
    scan();
    // Sender 0 reported 17 mails, 00 to 16, and the other three 40 each, which makes 137. The mail
    // it died on must not appear.
    for (int i = 0; i < (sender == 0 ? kBeforeDeath : kMails); ++i) {
      sent.push_back(Format("%d %02d", sender, i));
    }
  }
  std::sort(seen.begin(), seen.end());
  // The list sent is built in sorted order, so equality rules out a lost mail, a second copy and
  // the unreported one.
  EXPECT_EQ(seen, sent);

  // Each sender's mail also lies in the order in which it was sent.
  std::vector<std::string> filed = Subjects("Agent", "Done");
  // Only the sender's digit is compared. The stable sort keeps the filed order within each sender,
  // where a full sort would hide a mistake.
  std::stable_sort(filed.begin(), filed.end(), [](auto& a, auto& b) { return a[0] < b[0]; });
  EXPECT_EQ(filed, sent);
}

}  // namespace
}  // namespace brevon::testing
