// The messages that were filed for the user, and answering them.
#include "client/core/calendar.h"
#include "client/core/refusal.h"
#include "platform/file.h"
#include "platform/text_list.h"
#include "sched/brs_fields.h"
#include "sched/mail_hold.h"
#include "sched/received_message.h"
#include "services/net.h"

namespace brevon::client {
namespace {

/// A box walks its messages in the order of this index, and counts their places from 1.
constexpr uint16_t kBoxOrder = kFirstOwnField;

/// The first `limit` messages, which the box owns; nothing on failure.
std::optional<std::vector<MSGHANDLE>> MessagesIn(const UniqueMessageBox& box, size_t limit) {
  if (!box) return std::nullopt;
  std::vector<MSGHANDLE> messages;
  while (messages.size() < limit) {
    const MSGHANDLE next = messages.empty() ? MSGFINDFIRSTMESSAGE(box.get(), 0, 0)
                                            : MSGFINDNEXTMESSAGE(messages.back());
    if (next == MSGHANDLE_ERROR) return std::nullopt;
    if (!next) break;
    messages.push_back(next);
  }
  return messages;
}

/// Null, with nothing recorded, unless it is about a calendar entry.
UniqueMessage ContentOf(MSGHANDLE filed) {
  uint32_t size = 0;
  const auto* data = static_cast<const char*>(MSGGETMESSAGEDATA(filed, &size));
  UniqueMessage message = data ? DecomposeBrs({data, size}) : UniqueMessage();
  if (!message) OSERRORCLEARERROR();
  if (message && !BRSGETFIRSTITEM(message.get(), kCalendarItem)) message.reset();
  return message;
}

void Describe(BRSDECOMPOSED message, InboxMessage& description) {
  const BRSDECOMPOSEDITEM item = BRSGETFIRSTITEM(message, kCalendarItem);
  description.type = static_cast<SCHEDMESSAGETYPE>(BRSMSGTYPE(message));
  description.text = TextOrEmpty(FindField<BRS_BODY>(item));
  description.repeats = HasField(item, BRS_REPEATALGORITHM);
  if (const auto* sender = FindField<BRS_SENDER>(message)) description.sender = sender->name;
  if (const auto* start = FindField<BRS_EVENTDATETIME>(item)) description.start = *start;
  if (const auto* minutes = FindField<BRS_EVENTDURATION>(item)) description.minutes = *minutes;
  // The message names the files that came with it in the order of the copies.
  const std::vector<const char*> names = FindFields<BRS_ATTACHMENT>(message);
  if (names.size() != description.attachments.size()) return;
  for (size_t i = 0; i < names.size(); ++i)
    description.attachment_names[i] = BaseName(TextOrEmpty(names[i]));
}

/// The engine fails a message that lacks a part with `RV_Failure`, or with nothing recorded.
bool TakeMalformed() {
  return OSERRORGETERRORVALUE() == RV_Success || ExpectedError(RV_Failure).Take();
}

std::optional<Outcome> OutcomeIf(bool done, Outcome outcome) {
  return done ? std::optional(outcome) : std::nullopt;
}

}  // namespace

std::optional<std::vector<InboxMessage>> Calendar::Inbox() const {
  const FileReadLock lock(file_.get());
  if (!lock) return std::nullopt;
  const UniqueMessageBox box(MSGOPENMESSAGEBOX(file_.get(), user_.c_str(), kInboundBox, 0));
  const auto messages = MessagesIn(box, SIZE_MAX);
  if (!messages) return std::nullopt;
  // The box's records, beside it in the same order, tell the messages' ids.
  const Table records(messages->empty() ? nullptr : InboxTable());
  if (records.failed()) return std::nullopt;
  std::vector<InboxMessage> inbox;
  for (const MSGHANDLE filed : *messages) {
    const auto place = static_cast<int32_t>(inbox.size() + 1);
    const Record record = OpenRecord(records.get(), kBoxOrder, place);
    if (!record) return std::nullopt;
    InboxMessage& description = inbox.emplace_back(
        InboxMessage{.id = record.id().sequence,
                     .type = kMsgNone,
                     .sender = std::string(TextOrEmpty(MSGGETMESSAGESENDER(filed))),
                     .subject = std::string(TextOrEmpty(MSGGETMESSAGESUBJECT(filed))),
                     .start = kNoDateLow,
                     .attachments = AttachmentsOf(filed)});
    description.attachment_names.resize(description.attachments.size());
    if (const UniqueMessage message = ContentOf(filed)) Describe(message.get(), description);
  }
  return inbox;
}

std::optional<Outcome> Calendar::Answer(MessageId id, Choice choice, const std::string& delegate,
                                        Untold* untold) {
  std::optional<Outcome> outcome;
  std::vector<std::string> attachments;
  {
    MailHold answer(session_.get());
    // The calendar's lock is the file's: nothing comes into the box or leaves it meanwhile.
    TableWriteLock lock(entries_.get());
    const std::optional<FiledMessage> filed = lock ? FindFiled(id) : std::nullopt;
    if (!filed) return std::nullopt;
    if (!filed->message) {
      Refuse("The inbox of %s has no message %lu.", user_, id);
      return std::nullopt;
    }
    const UniqueMessage message = ContentOf(filed->message);
    attachments = AttachmentsOf(filed->message);
    outcome =
        message ? CarryOut(message.get(), choice, delegate, attachments) : Outcome::kDiscarded;
    const auto kept = [&](const std::string& names) {
      return Format(
          "The answer to message %lu is kept in the calendar of %s%s, but the mail that tells %s "
          "could not be sent, so the message stays in the inbox.",
          id, user_,
          outcome == Outcome::kConflict ? ", declined where it overlaps another meeting" : "",
          names);
    };
    if (!outcome || !lock.Commit() || !SendHeld(answer, 0, kept, untold)) return std::nullopt;
  }
  // The message leaves the box once the answer has gone: until then it can be answered again.
  TableWriteLock lock(entries_.get());
  const std::optional<FiledMessage> filed = lock ? FindFiled(id) : std::nullopt;
  if (!filed) return std::nullopt;
  if (filed->message && (!MSGENSUREMESSAGEDELETE(filed->message) ||
                         MSGDELETEMESSAGE(filed->message) != nullptr || !lock.Commit())) {
    return std::nullopt;
  }
  for (const std::string& path : attachments) DosDelete(path.c_str());
  return outcome;
}

/// Within the calendar's lock. Without a message when the inbox has none of that id.
std::optional<Calendar::FiledMessage> Calendar::FindFiled(MessageId id) const {
  const Table records(InboxTable());
  if (records.failed()) return std::nullopt;
  const Record record =
      records ? FindRecord(records.get(), kUniqueIdField, DBUNIQID{id, 0}, kFindAtOrAfter)
              : Record();
  if (record.failed()) return std::nullopt;
  const int32_t place = record && record.id().sequence == id && id != 0
                            ? DBGETRECNOFROMINDEX(record.get(), kBoxOrder)
                            : 0;
  UniqueMessageBox box(MSGOPENMESSAGEBOX(file_.get(), user_.c_str(), kInboundBox, 0));
  const auto messages = MessagesIn(box, std::max(place, 0));
  if (!messages) return std::nullopt;
  const bool found = place > 0 && messages->size() == static_cast<size_t>(place);
  return FiledMessage{std::move(box), found ? messages->back() : nullptr};
}

/// Null when the user has no inbox yet; `DBTABLE_ERROR` on failure.
DBTABLE Calendar::InboxTable() const {
  return MSGOPENTABLE(file_.get(), user_.c_str(), kInboundBox);
}

/// The copies lie beside the user's file, whatever directory a message may give.
std::vector<std::string> Calendar::AttachmentsOf(MSGHANDLE filed) const {
  char file[kVirtualNameSize] = "";
  DBMEMFILETOVIRTUALFILE(file_.get(), file);
  std::vector<std::string> paths;
  for (const char* name : TextsIn(MSGGETMESSAGEATTACHMENTLIST(filed))) {
    paths.push_back(std::string(DirectoryName(file)) + '\\' + std::string(BaseName(name)));
  }
  return paths;
}

/// Attachments that stay in use, linked to the entry, are taken out of `attachments`.
std::optional<Outcome> Calendar::CarryOut(BRSDECOMPOSED message, Choice choice,
                                          const std::string& delegate,
                                          std::vector<std::string>& attachments) const {
  const uint16_t type = BRSMSGTYPE(message);
  if (!IsRequest(type) && !IsReply(type)) return Outcome::kDiscarded;
  ReceivedMessage received(session_.get(), entries_.get(), message,
                           BRSGETFIRSTITEM(message, kCalendarItem));
  if (!received.Preprocess()) return OutcomeIf(TakeMalformed(), Outcome::kDiscarded);
  // Answered before, but its answer may not have gone out.
  const bool repeat = received.IsRepeat();
  if (received.IsObsolete() && !repeat) return Outcome::kDiscarded;
  TextList files;
  for (const std::string& path : attachments) files.Add(path);

  // A copy of a request that the user has left can only have that answer sent again.
  const ReceivedMessage::Left left = repeat && IsRequest(type) && received.SenderIsEntitled()
                                         ? received.UserLeft()
                                         : ReceivedMessage::Left::kNot;
  if (left == ReceivedMessage::Left::kDeclined) {
    if (choice != Choice::kDelegate) {
      return OutcomeIf(received.ServeAgain(),
                       choice == Choice::kDecline ? Outcome::kDone : Outcome::kDeclinedBefore);
    }
    Refuse(
        "%s has declined this meeting, and a copy that was answered already cannot take another "
        "answer: decline it to have the decline sent again.",
        user_);
    return std::nullopt;
  }
  if (left == ReceivedMessage::Left::kHandedOn) {
    const auto name = choice == Choice::kDelegate ? Resolve(delegate) : std::nullopt;
    if (choice == Choice::kDelegate && !name) return std::nullopt;
    if (name && received.IsDelegate(name->c_str())) {
      return OutcomeIf(SCHEDSETATTACHFILELIST(received.info().list, files.get(), -1) &&
                           received.ServeAgain(name->c_str()),
                       Outcome::kDone);
    }
    Refuse(
        "%s has handed this meeting on, and a copy that was answered already cannot take "
        "another answer: hand it on to the same person to have that sent again.",
        user_);
    return std::nullopt;
  }

  if (choice == Choice::kAccept) {
    if (!(repeat ? received.ServeAgain() : received.Accept())) return std::nullopt;
    // The entry has those of the copy answered first; a repeat's go with it.
    if (const DBRECORD entry = repeat ? nullptr : received.Entry()) {
      if (!SCHEDLINKFILESTOITEM(entries_.get(), entry, files.get())) return std::nullopt;
      attachments.clear();
    }
    return received.conflicted() ? Outcome::kConflict : Outcome::kDone;
  }
  const bool answerable = received.info().reply && received.SenderIsEntitled();
  if (choice == Choice::kDecline) {
    return answerable ? OutcomeIf(received.Decline(), Outcome::kDone) : Outcome::kDiscarded;
  }
  if (!answerable || !IsRequest(type)) {
    Refuse("Only a request to attend can be delegated.");
    return std::nullopt;
  }
  const auto name = Resolve(delegate);
  return OutcomeIf(name && SCHEDSETATTACHFILELIST(received.info().list, files.get(), -1) &&
                       received.Delegate(name->c_str()),
                   Outcome::kDone);
}

}  // namespace brevon::client
