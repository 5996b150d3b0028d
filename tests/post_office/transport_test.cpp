/*
 * Sends mail through the XPORT calls, then checks the status returned and the files that arrive. A
 * typical test gets a logon from LogOnToMail, sends with XPORTSENDMESSAGE or the shorter Send, and
 * reads the mailbox back with ReadMail, TakeMail or ListMail. A refused call leaves an error
 * behind, which TakeError compares before the test goes on. Hooks and faults sit between sender
 * and disk where the order or failure of file operations matters.
 */
#include "services/vim.h"
#include "tests/post_office/fixture.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using Transport = PostOfficeTest;

TEST_F(Transport, DeliversTextDataAndFilesExactly) {
  FreezeClock({2027, 3, 8, 9, 30, 15});
  site_.Write("tmp/one.txt", "first\n");
  site_.Write("tmp/two.txt", "");
  const std::string data = EveryByte();
  const std::string subject = "Caf\xE9 \x80 " + std::string(200, 's');
  // Mail formats tend to alter line ends, a From line after a blank one, very long lines and a
  // lone dot, so the text has each of them.
  const std::string text = "Gr\xFC\xDF \r\n\r\nFrom " + std::string(2000, 'x') + "\r\n.";
  const MailLogon ann = LogOnToMail("Ann");
  // Each list ends with an empty entry, supplied by the literal's own terminator. Bob appears
  // twice in different case and must still get one copy. There are two files but one alias, so the
  // second file keeps its base name, two.txt.
  ASSERT_TRUE(XPORTSENDMESSAGE(ann.get(), "ann", "bob\0Cy\0Bob\0", subject.c_str(), text.c_str(),
                               data.data(), data.size(), "C:\\BRVPLAN.BRS",
                               "C:\\tmp\\one.txt\0tmp/two.txt\0", "../\"\xE9\".txt\0"));
  // The sources go before the mail is read, so their bytes must have been taken during the call.
  site_.Remove("tmp");

  for (const char* name : {"Bob", "Cy"}) {
    const std::vector<mail::Mail> mails = ReadMail(name);
    ASSERT_EQ(mails.size(), 1);
    const mail::Mail& mail = mails[0];
    EXPECT_EQ(mail.sender, "Ann");
    EXPECT_EQ(mail.subject, subject);
    EXPECT_EQ(mail.text, text);
    EXPECT_EQ(Format("%u %u:%u", mail.date->day, mail.date->hour, mail.date->minute), "8 9:30");
    std::vector<std::string> items;
    for (const auto& [label, bytes] : mail.items) {
      items.push_back(label + '=' + std::string(AsText(bytes)));
    }
    EXPECT_THAT(items,
                ElementsAre("C:\\BRVPLAN.BRS=" + data, "../\"\xE9\".txt=first\n", "two.txt="));
  }

  // Null sender, subject and data are accepted. The data name and the alias have nothing to label,
  // so no item arises.
  ASSERT_TRUE(XPORTSENDMESSAGE(ann.get(), nullptr, "Ann\0", nullptr, "only", nullptr, 0, "unused",
                               nullptr, "alias\0without file\0"));
  EXPECT_THAT(ReadMail("Ann")[0].items, IsEmpty());
  EXPECT_EQ(ReadMail("Ann")[0].text, "only");
  uint32_t sent = 0;
  uint16_t size = sizeof sent;
  ASSERT_TRUE(XPORTGETSESSIONINFO(ann.get(), kXportItemSentCount, &size, &sent));
  // Calls are counted, not copies: the first mail went to two mailboxes.
  EXPECT_EQ(sent, 2);
}

TEST_F(Transport, NamesSurviveButReachNoPathAndNoHeader) {
  const MailLogon agent = LogOnToMail("Agent");
  const std::vector<std::string> names = {
      "../../x", "..",     "Lee, \"Jo\" <j@x> (\\)", "Zo\xEB O'Neil Jr.", "CN=Host/O=Unit",
      "a@b",     "\"Ann\""};
  for (const std::string& name : names) {
    AddToDirectory({.name = name, .address = name + ".@"});
    // The added null ends the entry and the one from c_str ends the list. CR and LF in the subject
    // each turn into a blank, hence the two blanks expected below.
    ASSERT_TRUE(Send(agent, name.c_str(), (name + '\0').c_str(), "a\r\nBcc: b")) << name;
    EXPECT_EQ(ReadMail(name).at(0).sender, name);
    EXPECT_THAT(Subjects(name), ElementsAre("a  Bcc: b"));
  }
  // One directory for each name, directly under mail: neither .. nor ../../x climbed out, and no
  // two names share a mailbox.
  EXPECT_EQ(site_.List("mail").size(), names.size());

  ASSERT_TRUE(Send(agent, "Eve\nBcc: b", "Cy\0"));
  EXPECT_THAT(site_.Read("mail/cy/" + ListMail("Cy")[0].file), Not(HasSubstr("\nBcc")));
  TakeMail("Cy");

  // Readers decode whatever looks like an encoded word, which must not turn one name into another.
  const std::string encoded = "=?utf-8?q?Bob?= =?iso-8859-1?q?Bcc=3A_x?= Zo\xEB";
  // Decoded, the two words would read Bob and Bcc: x.
  ASSERT_TRUE(Send(agent, encoded.c_str(), "Cy\0", encoded));
  EXPECT_EQ(ReadMail("Cy").at(0).sender, encoded);
  EXPECT_THAT(Subjects("Cy"), ElementsAre(encoded));
}

TEST_F(Transport, OnlyAgentsAndDeputiesSendUnderOtherNames) {
  // The right runs one way: Bob may write as Ann, but Ann may not write as Bob.
  const struct {
    const char* user;
    const char* sender;
    bool allowed;
  } cases[] = {{"Bob", "Ann", true},
               {"Agent", "Bob", true},
               {"Agent", "Stranger", true},
               {"Ann", "Bob", false},
               {"Cy", "Agent", false},
               {"Cy", "Stranger", false},
               {"Cy", "ann@example.org", false}};
  for (const auto& [user, sender, allowed] : cases) {
    EXPECT_EQ(Send(LogOnToMail(user), sender, "Cy\0"), allowed) << user << " as " << sender;
    const std::vector<mail::Mail> mails = TakeMail("Cy");
    ASSERT_EQ(mails.size(), allowed);
    if (allowed) {
      EXPECT_EQ(mails[0].sender, sender);
    } else {
      EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorSenderRefused);
    }
  }
}

TEST_F(Transport, ARefusedMailReachesNobody) {
  MailLogon ann = LogOnToMail("Ann");
  // Bob is valid, yet one unknown name refuses the whole list. The look into his mailbox at the
  // end covers this send too.
  EXPECT_FALSE(Send(ann, "", "Bob\0Nobody\0"));
  EXPECT_THAT(Shown(XPORTUIHANDLEERROR), HasSubstr("\"Nobody\""));
  EXPECT_FALSE(Send(ann, "", ""));
  EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorUnknownRecipient);
  EXPECT_FALSE(XPORTSENDMESSAGE(ann.get(), "", "Bob\0", "", "", nullptr, 0, "", "gone\0", nullptr));
  EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorAttachment);

  // ann still holds its handle, but the logon behind it ends here.
  XPORTLOGOFF(nullptr);
  EXPECT_FALSE(Send(ann, "", "Bob\0"));
  EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorNotLoggedOn);
  EXPECT_THAT(ListMail("Bob"), IsEmpty());
}

TEST_F(Transport, AFullDiskAtAnyStepIsAFailureThatLeavesNothing) {
  const MailLogon ann = LogOnToMail("Ann");
  for (int step = 1;; ++step) {
    // Starting without mailboxes makes their creation part of the steps that can fail.
    site_.Remove("mail");
    const FileFault fault(step, FileFault::kFailForGood, kDosDiskFull);
    const bool sent = Send(ann, "", "Bob\0Cy\0");
    // Step 1 fails the first file operation, step 2 the second, and so on, until a send finishes
    // before the fault is reached. That send ends the loop.
    ASSERT_EQ(sent, !fault.struck()) << step;
    // Two copies or none: if one copy is already in place when the other fails, it must be
    // withdrawn.
    EXPECT_EQ(ListMail("Bob").size() + ListMail("Cy").size(), sent ? 2 : 0) << step;
    if (sent) break;
    EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorDiskFull);
    if (site_.Exists("mail/bob/tmp")) {
      EXPECT_THAT(site_.List("mail/bob/tmp"), IsEmpty());
    }
  }
}

TEST_F(Transport, DeliveryIsWriteSyncRenameSync) {
  const MailLogon ann = LogOnToMail("Ann");
  // The first send creates the mailbox, so the recorded one shows the delivery alone.
  ASSERT_TRUE(Send(ann, "", "Bob\0"));
  std::vector<std::pair<FileOperation::Kind, std::string>> steps;
  const std::string mailbox = MailboxOf("Bob").Path();
  SetFileHook([&](const FileOperation& operation) {
    if (operation.path.starts_with(mailbox)) {
      steps.emplace_back(operation.kind, operation.path.substr(mailbox.size(), 4));
    }
    return kDosOk;
  });
  EXPECT_TRUE(Send(ann, "", "Bob\0"));
  SetFileHook(nullptr);
  using enum FileOperation::Kind;
  using ::testing::Pair;
  // The data is synced before the rename shows the mail, and new is synced afterwards so that the
  // rename itself lasts. The rename is recorded under its source path.
  EXPECT_THAT(steps, ElementsAre(Pair(kWrite, "/tmp"), Pair(kSync, "/tmp"), Pair(kRename, "/tmp"),
                                 Pair(kSync, "/new")));
}

TEST_F(Transport, CanOwnTheVimSession) {
  SetMailSetting(transport::kSettings, "OwnsVimSession", "1");
  ASSERT_TRUE(XPORTSTART());
  ASSERT_TRUE(XPORTLOGON(nullptr, "C:\\po", "agent", "word", kXportLogonUnattended));
  HXPORT transport;
  ASSERT_TRUE(XPORTGETHANDLE(nullptr, &transport));
  BOOL logged_on = false;
  const char* user = nullptr;
  XPORTGETUSER(transport, &logged_on, 0, 0, &user);
  EXPECT_TRUE(logged_on);
  EXPECT_STREQ(user, "Agent");
  char text[kXportItemTextSize];
  uint16_t size = sizeof text;
  ASSERT_TRUE(XPORTGETSESSIONINFO(transport, kXportItemPassword, &size, text));
  EXPECT_STREQ(text, "word");
  EXPECT_FALSE(XPORTGETSESSIONINFO(transport, kXportItemContainerPath, &size, text));
  TakeError(RV_BufferTooSmall);

  VIMSESSION session{};
  ASSERT_TRUE(XPORTGETSESSIONINFO(transport, kXportItemVimSession, &size, &session));
  VIMCONTAINER container{};
  EXPECT_EQ(VIMOPENCONTAINER(session, nullptr, &container), kVimOk);
  XPORTLOGOFF(nullptr);
  // Logging off also ended the VIM session, and with it the container opened on it.
  EXPECT_EQ(VIMCLOSECONTAINER(container), kVimBadHandle);
  XPORTGETUSER(transport, &logged_on, 0, 0, &user);
  EXPECT_FALSE(logged_on);
}

TEST_F(Transport, ForwardsOnlyForTheOwnerOfTheBoxes) {
  const MailLogon cy = LogOnToMail("Cy");
  int file = 0;
  HXPORTSESSION handle;
  ASSERT_TRUE(XPORTOPENSESSION(0, cy.get(), &file, "Ann", kXportSendAndReceive, &handle));
  const ForwardingSession session(handle);
  ASSERT_TRUE(XPORTLOCKSESSION(handle, true));
  EXPECT_FALSE(XPORTLOCKSESSION(handle, true));
  EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorSessionBusy);
  EXPECT_FALSE(XPORTRECEIVENOW(handle, nullptr));
  EXPECT_EQ(TakeError(RV_NetworkTransportError), kXportErrorSenderRefused);
  // One unlock is enough, so the refused second lock was not counted.
  EXPECT_TRUE(XPORTLOCKSESSION(handle, false));
  EXPECT_TRUE(XPORTLOCKSESSION(handle, true));
}

TEST_F(Transport, PythonReadsWhatWeDeliver) {
  const std::string data = EveryByte();
  DeliverMail("Bob",
              {.sender = "Ann",
               .subject = "Caf\xE9 =?utf-8?q?Bob?=",
               .text = "Gr\xFC\xDF\r\ndich",
               .items = {MailItem("ATTACH", data), MailItem("r\xE9sum\xE9.txt", "x")}},
              "Retry 1");
  // A failed assert gives a non-zero status, and the strict policy raises an error on malformed
  // mail.
  const ProgramResult result = RunToEnd({"/usr/bin/python3", "-c", R"(
import email, email.policy, mailbox, os, sys
box = mailbox.Maildir(sys.argv[1], create=False)
assert box.list_folders() == ['Retry 1'] and len(box) == 0
assert os.path.isfile(os.path.join(sys.argv[1], '.Retry 1', 'maildirfolder'))
folder = box.get_folder('Retry 1')
[mail] = [email.message_from_bytes(folder.get_bytes(k), policy=email.policy.strict)
          for k in folder.keys()]
assert mail['from'] == 'Ann <ann@example.org>' and mail['to'] == 'Bob <bob@brevon.invalid>'
assert mail['subject'] == 'Caf\xe9 =?utf-8?q?Bob?=' and mail['date'].datetime and mail['message-id']
assert mail.get_body().get_content() == 'Gr\xfc\xdf\ndich'
assert [(a.get_filename(), a.get_content()) for a in mail.iter_attachments()] == [
    ('ATTACH', b'line\r\nline\nFrom here\r' + bytes(range(256))), ('r\xe9sum\xe9.txt', b'x')]
)",
                                         MailboxOf("Bob").Path()});
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
}  // namespace brevon::testing
