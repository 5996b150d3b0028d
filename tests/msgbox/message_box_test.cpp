/*
 * Checks messages kept in the boxes of a database file, and the forwarding that carries them to
 * and from mail. Messages go in through a BoxWriter or the message file calls and are read back by
 * walking an opened box, often through a second user's file so that the stored state counts. The
 * Forwarding tests add a mail logon and a session on top of the same file. FileFault and a file
 * hook break or interrupt an operation halfway, to show that a message is neither lost nor stored
 * twice.
 */
#include "sched/message_box.h"

#include "platform/text_list.h"
#include "sched/brs.h"
#include "tests/support/client.h"
#include "tests/support/database.h"
#include "tests/support/file_fault.h"
#include "tests/support/post_office.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;

// A recipient list ends with an empty entry. In "Bob\0" the written zero ends the name and the
// literal's own zero ends the list.
MSGBOXRECORD Note(const char* text, uint32_t message_class = 1, const char* to = "Bob\0") {
  return {.messageClass = message_class, .recipientList = to, .text = text};
}

class MessageBoxes : public SiteTest {
 protected:
  MessageBoxes() {
    // Several tests run into locks held by another user, and little patience keeps those refusals
    // quick.
    SetLockPatience(1, 1);
    file_ = NewDatabase();
  }
  // TakeError clears what it returns, so a test has to take each error it provokes. One that
  // nobody expected fails here.
  ~MessageBoxes() override { EXPECT_EQ(TakeError(), RV_Success); }

  bool Write(const MSGBOXRECORD& message, MSGBOXSELECTOR selector = kInboundBox) {
    // Each call uses a writer of its own, which is gone on return, so it holds no lock against the
    // next step. An unusable writer gives false before anything is written.
    BoxWriter writer(file_.get(), "Ann", selector);
    return writer && writer.Write(message) && writer.Commit();
  }

  static UniqueMessageBox Open(const DatabaseFile& file, MSGBOXSELECTOR selector = kInboundBox,
                               const char* mailbox = "Ann") {
    return UniqueMessageBox(MSGOPENMESSAGEBOX(file.get(), mailbox, selector, 0));
  }
  static MSGHANDLE First(const UniqueMessageBox& box) {
    return MSGFINDFIRSTMESSAGE(box.get(), 0, 0);
  }

  /// The texts of a walk, joined.
  static std::string Texts(const UniqueMessageBox& box, uint32_t first = 0, uint32_t limit = 0) {
    std::string texts;
    // The two numbers bound the message class, and a limit of 0 means no upper bound.
    for (MSGHANDLE message = MSGFINDFIRSTMESSAGE(box.get(), first, limit); IsObject(message);
         message = MSGFINDNEXTMESSAGE(message)) {
      texts += MSGGETMESSAGETEXT(message);
    }
    return texts;
  }

  // Declared before the file and so destroyed after it: the file is closed while the client still
  // exists.
  DatabaseClient client_;
  DatabaseFile file_;
};

TEST_F(MessageBoxes, KeepEveryMemberOfAMessage) {
  const OSDATETIME date = At(2048, 3, 4, 5, 6, 7);  // Its first byte is zero.
  // The zero inside shows that the data goes by its length, 100,000 + 1 + 3 = 100,004, and not by
  // the end of a string.
  const std::string data = std::string(100'000, 'x') + '\0' + "end";
  ASSERT_TRUE(Write({7, &date, "Bob\0Cy\0", "Ann", "Subject", "Text", 100'004, data.data(), "NAME",
                     0x80000001, "a.tmp\0b.tmp\0", "A\0B\0"}));
  // Class 8 puts this message behind the one of class 7, so First finds the full one.
  ASSERT_TRUE(Write(Note("Only text", 8)));

  const DatabaseFile other = OpenAsAnotherUser();
  const UniqueMessageBox box = Open(other);
  const MSGHANDLE full = First(box);
  EXPECT_EQ(MSGGETMESSAGECLASS(full), 7);
  EXPECT_EQ(*MSGGETMESSAGEDATETIME(full), date);
  EXPECT_THAT(TextsIn(MSGGETMESSAGERECIPIENTLIST(full)), ElementsAre(StrEq("Bob"), StrEq("Cy")));
  EXPECT_STREQ(MSGGETMESSAGESENDER(full), "Ann");
  EXPECT_STREQ(MSGGETMESSAGESUBJECT(full), "Subject");
  EXPECT_STREQ(MSGGETMESSAGEDATANAME(full), "NAME");
  EXPECT_EQ(static_cast<uint32_t>(MSGGETMESSAGESTATUS(full)), 0x80000001);
  EXPECT_THAT(TextsIn(MSGGETMESSAGEATTACHMENTLIST(full)),
              ElementsAre(StrEq("a.tmp"), StrEq("b.tmp")));
  EXPECT_THAT(TextsIn(MSGGETMESSAGEATTLISTALIAS(full)), ElementsAre(StrEq("A"), StrEq("B")));
  uint32_t size = 0;
  const auto* bytes = static_cast<const char*>(MSGGETMESSAGEDATA(full, &size));
  EXPECT_EQ(std::string(bytes, size), data);

  const MSGHANDLE bare = MSGFINDNEXTMESSAGE(full);
  // A message written without a subject shows its text as the subject.
  EXPECT_STREQ(MSGGETMESSAGESUBJECT(bare), "Only text");
  EXPECT_EQ(MSGGETMESSAGEDATA(bare, &size), nullptr);
  EXPECT_THAT(TextsIn(MSGGETMESSAGEATTACHMENTLIST(bare)), IsEmpty());
}

TEST_F(MessageBoxes, RefuseAMessageThatBreaksARule) {
  const OSDATETIME zeroed{};
  // Each record breaks one rule. A missing sender is fine, as the messages from Note show, but an
  // empty one is not.
  const MSGBOXRECORD kCases[] = {
      {.text = "no recipients"},
      {.recipientList = "\0", .text = "an empty list"},
      {.recipientList = "Bob\0"},
      {.recipientList = "Bob\0", .sender = "", .text = "an empty sender"},
      {.dateTime = &zeroed, .recipientList = "Bob\0", .text = "a zeroed date"},
      {.recipientList = "Bob\0", .text = "nameless data", .dataLength = 1, .data = "x"},
  };
  // One writer serves throughout, so the good message at the end also shows that a refusal neither
  // spoils the writer nor leaves anything behind: the count is 1.
  BoxWriter writer(file_.get(), "Ann", kInboundBox);
  for (const MSGBOXRECORD& message : kCases) {
    EXPECT_FALSE(writer.Write(message));
    EXPECT_EQ(TakeError(), RV_BadMessage);
  }
  // An empty text is allowed, whereas the third record above has none at all.
  EXPECT_TRUE(writer.Write(Note("")) && writer.Commit());
  uint32_t count = 0;
  EXPECT_TRUE(MSGHOWMANYMESSAGES(Open(file_).get(), &count));
  EXPECT_EQ(count, 1);

  EXPECT_EQ(MSGOPENTABLE(file_.get(), "Ann", 2), DBTABLE_ERROR);
  EXPECT_EQ(TakeError(), RV_BadParms);
}

TEST_F(MessageBoxes, GiveMessagesByClassAndInboundOnesByDate) {
  EXPECT_EQ(Texts(Open(file_)), "") << "a box that does not exist is empty";
  for (const auto& [text, message_class, day] :
       {std::tuple("a", 5, 3), {"b", 6, 1}, {"c", 5, 2}, {"d", 4, 9}}) {
    const OSDATETIME date = At(1996, 3, day);
    MSGBOXRECORD message = Note(text, message_class);
    message.dateTime = &date;
    ASSERT_TRUE(Write(message, kInboundBox) && Write(message, kOutboundBox));
  }
  // Adding boxes that exist already must leave their messages alone, as the walks below confirm.
  ASSERT_TRUE(MSGADDMESSAGEBOXES(file_.get(), "Ann", DBTABLETYPE_MSGBOX));
  const UniqueMessageBox box = Open(file_);
  // By class d comes first with 4, then the two of class 5 and then b with 6. Within class 5 the
  // inbound box puts c of the 2nd before a of the 3rd.
  EXPECT_EQ(Texts(box), "dcab");
  EXPECT_EQ(Texts(box, 5, 5), "ca");
  EXPECT_EQ(Texts(box, 5, 0), "cab");
  // A walk begins at a message of exactly the first class. There is none of class 3, so nothing is
  // found although higher classes exist.
  EXPECT_EQ(Texts(box, 3, 0), "");
  // The outbound box also goes by class but keeps the order of writing within one, so a stays
  // before c.
  EXPECT_EQ(Texts(Open(file_, kOutboundBox)), "dacb");
}

TEST_F(MessageBoxes, KeepOrDropAllThatAWriterWrote) {
  AddUser("Ann");
  const MailLogon logon = LogOnToMail("Ann");
  constexpr char kName[] = "C:\\users\\mail.brv";
  ASSERT_TRUE(MSGCREATEMESSAGEFILE(nullptr, kName, 77, logon.get()));
  // The number given at creation has to be given again at opening, so 78 is refused.
  EXPECT_EQ(MSGOPENMESSAGEFILE(nullptr, kName, 78, logon.get()), nullptr);
  EXPECT_EQ(TakeError(), RV_BadID);
  DatabaseFile file(MSGOPENMESSAGEFILE(nullptr, kName, 77, logon.get()));
  for (const auto& [text, keep] : {std::pair("dropped", false), {"kept", true}}) {
    const MSGWRITEHANDLE writer = MSGSTARTMESSAGEFILEWRITE(file.get(), kOutboundBox);
    const MSGBOXRECORD message = Note(text);
    // One call puts the message into the boxes of both users, and the end of the writing then
    // keeps or drops both copies.
    EXPECT_TRUE(MSGWRITEFILEMESSAGE(writer, "Ann\0Bob\0", &message));
    EXPECT_EQ(MSGENDMESSAGEFILEWRITE(writer, keep), 0);
  }
  EXPECT_EQ(Texts(Open(file, kOutboundBox, "Ann")), "kept");
  EXPECT_EQ(Texts(Open(file, kOutboundBox, "Bob")), "kept");
  // Writing to the outbound box delivers nothing, though Bob is the recipient.
  EXPECT_EQ(Texts(Open(file, kInboundBox, "Bob")), "");
  // The call closes the file itself, so the wrapper gives up the handle first and does not close
  // it a second time. A null result means success.
  EXPECT_EQ(MSGCLOSEMESSAGEFILE(file.release()), nullptr);
}

TEST_F(MessageBoxes, ReportWhatCouldNotBeStored) {
  ASSERT_TRUE(Write(Note("a")));
  const UniqueMessageBox box = Open(file_);
  const MSGHANDLE message = First(box);
  // Each entry is true only if the change went through. MSGDELETEMESSAGE returns null on success,
  // hence the negation in the last one.
  const std::function<bool()> kChanges[] = {
      [&] { return MSGADDMESSAGEBOXES(file_.get(), "Bob", DBTABLETYPE_MSGBOX); },
      [&] { return Write(Note("b")); },
      [&] { return MSGSETMESSAGESTATUSFLAG(message, 1); },
      [&] { return MSGENSUREMESSAGEDELETE(message) && !MSGDELETEMESSAGE(message); },
  };
  for (const auto& change : kChanges) {
    // From the first file operation on, each one fails with a full disk until the fault goes out
    // of scope at the end of the round.
    const FileFault fault(1, FileFault::kFailForGood, kDosDiskFull);
    EXPECT_FALSE(change());
    EXPECT_NE(TakeError(), RV_Success);
  }
  // A fresh open by another user shows what is really stored: just "a", with its status untouched.
  const DatabaseFile other = OpenAsAnotherUser(kSharedFile, DBACCESS_WRITE);
  EXPECT_EQ(Texts(Open(other)), "a");
  EXPECT_EQ(MSGGETMESSAGESTATUS(First(Open(other))), 0);
}

TEST_F(MessageBoxes, ChangeAndDeleteMessagesUnderLocks) {
  ASSERT_TRUE(Write(Note("a")) && Write(Note("b")));
  const DatabaseFile other_file = OpenAsAnotherUser();
  const UniqueMessageBox box = Open(file_);
  const UniqueMessageBox other_box = Open(other_file);
  // Both handles mean message "a", each reached through its own open file.
  const MSGHANDLE mine = First(box);
  const MSGHANDLE theirs = First(other_box);

  EXPECT_TRUE(MSGSETMESSAGESTATUSFLAG(mine, 0b011));
  // Each change has to start from the stored status. This handle was obtained when the status was
  // 0, and adding 0b100 to that would lose the 0b011 just set. As it is, 0b111 is stored, and
  // clearing 0b001 leaves 0b110.
  EXPECT_TRUE(MSGSETMESSAGESTATUSFLAG(theirs, 0b100));
  EXPECT_TRUE(MSGRESETMESSAGESTATUSFLAG(mine, 0b001));
  EXPECT_EQ(MSGGETMESSAGESTATUS(mine), 0b110);

  EXPECT_EQ(MSGLOCKMESSAGE(theirs, true), DBLOCK_LOCKED);
  // The lock bars a status change by its own holder too, although the holder may still write the
  // attachment list below.
  EXPECT_FALSE(MSGRESETMESSAGESTATUSFLAG(theirs, 0b010));
  EXPECT_EQ(MSGLOCKMESSAGE(mine, true), DBLOCK_BUSY);
  EXPECT_FALSE(MSGENSUREMESSAGEDELETE(mine));
  EXPECT_TRUE(MSGWRITEATTACHMENTLIST(theirs, "x\0")) << "the refusal has left no write lock";
  EXPECT_FALSE(MSGSETMESSAGESTATUSFLAG(mine, 0b1000));
  EXPECT_EQ(TakeError(), RV_RecordLocked);
  EXPECT_EQ(MSGGETMESSAGESTATUS(mine), 0b110);
  // The list was written through the other file, so an open handle gives the stored record and not
  // an early copy.
  EXPECT_STREQ(MSGGETMESSAGEATTACHMENTLIST(mine), "x");
  EXPECT_TRUE(MSGLOCKMESSAGE(theirs, false));

  // From here until the delete, the abort or the closing of the box, the write lock is held and no
  // other writer can begin.
  ASSERT_TRUE(MSGENSUREMESSAGEDELETE(mine));
  EXPECT_FALSE(BoxWriter(other_file.get(), "Ann", kInboundBox)) << "the write lock is held";
  EXPECT_EQ(TakeError(), RV_Cancel);
  EXPECT_TRUE(MSGABORTMESSAGEDELETE(mine));
  // The box is a temporary that lives to the end of this statement, so the message is valid during
  // the call. If closing it did not give up the lock, the next step would be refused.
  EXPECT_TRUE(MSGENSUREMESSAGEDELETE(First(Open(file_))));  // Closing the box gives it up.
  ASSERT_TRUE(MSGENSUREMESSAGEDELETE(theirs));
  EXPECT_EQ(MSGDELETEMESSAGE(theirs), nullptr);
  EXPECT_EQ(Texts(Open(file_)), "b");
}

TEST_F(MessageBoxes, WalkOnPastMessagesDeletedOnTheWay) {
  for (const char* text : {"a", "b", "c", "d", "e"}) ASSERT_TRUE(Write(Note(text)));
  const auto remove = [](MSGHANDLE message) {
    return MSGENSUREMESSAGEDELETE(message) && MSGDELETEMESSAGE(message) == nullptr;
  };
  const UniqueMessageBox box = Open(file_);
  const MSGHANDLE a = First(box);
  const MSGHANDLE b = MSGFINDNEXTMESSAGE(a);
  ASSERT_TRUE(MSGSETMESSAGESTATUSFLAG(b, 2) && remove(a)) << "the message before the walk's place";
  // With "a" gone the later messages move up by one. A walk that kept its place as a number would
  // now skip "c".
  const MSGHANDLE c = MSGFINDNEXTMESSAGE(b);
  ASSERT_TRUE(IsObject(c));
  EXPECT_STREQ(MSGGETMESSAGETEXT(c), "c");
  const MSGHANDLE d = MSGFINDNEXTMESSAGE(c);
  ASSERT_TRUE(IsObject(d) && remove(d)) << "the message found last";
  // The walk goes on from "c" again and has to pass the place of the deleted "d" to reach "e".
  const MSGHANDLE e = MSGFINDNEXTMESSAGE(c);
  ASSERT_TRUE(IsObject(e));
  EXPECT_STREQ(MSGGETMESSAGETEXT(e), "e");
  EXPECT_EQ(MSGFINDNEXTMESSAGE(e), nullptr);
  EXPECT_EQ(Texts(Open(OpenAsAnotherUser())), "bce");
}

class Forwarding : public MessageBoxes {
 protected:
  Forwarding() {
    AddUser("Ann");
    AddUser("Bob");
    // Logging on needs the user, so both users are added first.
    logon_ = LogOnToMail("Ann");
    HXPORTSESSION session;
    EXPECT_TRUE(
        XPORTOPENSESSION(0, logon_.get(), file_.get(), "Ann", kXportSendAndReceive, &session));
    // The call gives back a bare handle, which the wrapper takes over and closes at the end.
    session_.reset(session);
  }

  // The session uses both the logon and the base class's file. It is declared last and so ends
  // first, while both still exist.
  MailLogon logon_;
  ForwardingSession session_;
};

TEST_F(Forwarding, SendsWhatWaitsAndKeepsWhatCannotGo) {
  site_.Write("agenda.txt", "agenda");
  ASSERT_TRUE(Write(Note("a"), kOutboundBox));
  // Nobody has no mail user, so this message cannot go. It stands between two that can and must
  // not hold up the one behind it.
  ASSERT_TRUE(Write(Note("b", 1, "Nobody\0"), kOutboundBox));
  ASSERT_TRUE(Write({1, nullptr, "Bob\0", nullptr, "Budget", "c", 3, "x\0y", kAgentDataName, 0,
                     "C:\\agenda.txt\0", "Agenda\0"},
                    kOutboundBox));
  // The second round finds only "b" left and fails on it again. Bob's two mails below show that
  // "a" and "c" were not sent twice.
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(XPORTSENDNOW(session_.get(), nullptr));
    EXPECT_EQ(TakeError(), RV_NetworkTransportError);
    EXPECT_EQ(OSERRORGETERRORINFO()->number, kXportErrorUnknownRecipient);
  }
  EXPECT_EQ(Texts(Open(file_, kOutboundBox)), "b");

  const std::vector<mail::Mail> mails = ReadMail("Bob");
  ASSERT_EQ(mails.size(), 2);
  EXPECT_EQ(mails[1].sender, "Ann");
  EXPECT_EQ(mails[1].subject, "Budget");
  ASSERT_EQ(mails[1].items.size(), 2);
  // The data becomes the first item, with the zero inside kept, and the attachment follows under
  // its alias.
  EXPECT_THAT(mails[1].items[0].bytes, ElementsAre('x', 0, 'y'));
  EXPECT_EQ(mails[1].items[1].name, "Agenda");
  EXPECT_EQ(AsText(mails[1].items[1].bytes), "agenda");
}

TEST_F(Forwarding, ReceivesSchedulingMailAndLeavesTheRest) {
  // Takes the first name an attachment would get, so the received file has to become ~AT1.TMP and
  // leave this one alone.
  site_.Write("users/~AT0.TMP", "taken");
  const mail::Item data = MailItem(kPersonDataName, "request");
  // Used as a path, this name would lead up out of the directory. It may serve only as the alias,
  // and the file gets a name made here.
  const mail::Item file = MailItem("../Agenda", "agenda");
  // Without an item of scheduling data this is ordinary mail, which stays in the mailbox.
  DeliverMail("Ann", {.sender = "Bob", .subject = "Lunch?"});
  // One character too many for a field. The mail stays and makes the call fail, yet the next mail
  // must still be received, so two are left.
  DeliverMail("Ann", {"Bob", "Too long", std::string(kMaxFieldText + 1, 'x'), {data, file}});
  DeliverMail("Ann", {"Bob", "Budget", "text", {data, file}});
  EXPECT_FALSE(XPORTRECEIVENOW(session_.get(), nullptr));
  EXPECT_EQ(TakeError(), RV_FieldOverflow);
  EXPECT_EQ(ReadMail("Ann").size(), 2);

  const UniqueMessageBox box = Open(file_);
  const MSGHANDLE message = First(box);
  EXPECT_EQ(MSGFINDNEXTMESSAGE(message), nullptr);
  EXPECT_STREQ(MSGGETMESSAGESUBJECT(message), "Budget");
  EXPECT_STREQ(MSGGETMESSAGESENDER(message), "Bob");
  uint32_t size = 0;
  const auto* bytes = static_cast<const char*>(MSGGETMESSAGEDATA(message, &size));
  EXPECT_EQ(std::string(bytes, size), "request");
  EXPECT_STREQ(MSGGETMESSAGEATTACHMENTLIST(message), "~AT1.TMP");
  EXPECT_STREQ(MSGGETMESSAGEATTLISTALIAS(message), "../Agenda");
  EXPECT_EQ(site_.Read("users/~AT0.TMP"), "taken");
  EXPECT_EQ(site_.Read("users/~AT1.TMP"), "agenda");
}

TEST_F(Forwarding, ASecondReceiverDoesNotFileTheSameMail) {
  EXPECT_TRUE(XPORTRECEIVENOW(session_.get(), nullptr)) << "there is no mailbox yet";
  DeliverMail("Ann", {.sender = "Bob", .text = "a", .items = {MailItem(kAgentDataName, "x")}});

  bool interrupted = false;
  SetFileHook([&](const FileOperation& operation) {
    // Deleting the mail is the moment when the message is in the box but the mail is still there.
    // A second receiver let in now would file it again.
    const bool filed = operation.kind == FileOperation::kDelete &&
                       operation.path.find("/mail/ann/") != std::string_view::npos;
    // The flag is set before the inner call, whose own file operations may come through this hook.
    // The second receiver is thus started just once.
    if (filed && !std::exchange(interrupted, true)) {
      EXPECT_FALSE(XPORTRECEIVENOW(session_.get(), nullptr));
      EXPECT_EQ(TakeError(), RV_NetworkTransportError);
      EXPECT_EQ(OSERRORGETERRORINFO()->number, kXportErrorSessionBusy);
    }
    // Lets the operation itself go ahead, so the first receiver finishes normally.
    return kDosOk;
  });
  EXPECT_TRUE(XPORTRECEIVENOW(session_.get(), nullptr));
  // The hook refers to a local variable and must not outlive the test.
  SetFileHook(nullptr);
  EXPECT_TRUE(interrupted);
  // The session is free again and finds nothing more to file, so the box holds a single "a".
  EXPECT_TRUE(XPORTRECEIVENOW(session_.get(), nullptr));
  EXPECT_EQ(Texts(Open(file_)), "a");
}

TEST_F(Forwarding, MailStaysUntilItIsOnTheDiskInTheBox) {
  // The box exists beforehand, so it is storing the message that fails below and not the making of
  // the box.
  ASSERT_TRUE(MSGADDMESSAGEBOXES(file_.get(), "Ann", DBTABLETYPE_MSGBOX));
  DeliverMail("Ann", {.sender = "Bob", .text = "a", .items = {MailItem(kAgentDataName, "x")}});
  {
    const FileFault fault(1, FileFault::kFailForGood, kDosDiskFull);
    EXPECT_FALSE(XPORTRECEIVENOW(session_.get(), nullptr));
    EXPECT_NE(TakeError(), RV_Success);
  }
  // The mail may go only after the message is stored, so a failed attempt leaves it in place for
  // the next one.
  EXPECT_EQ(ReadMail("Ann").size(), 1);
  EXPECT_TRUE(XPORTRECEIVENOW(session_.get(), nullptr));
  EXPECT_THAT(ReadMail("Ann"), IsEmpty());
  uint32_t count = 0;
  MSGHOWMANYMESSAGES(Open(file_).get(), &count);
  // One message and not two: the failed attempt left no copy in the box.
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace brevon::testing
