// Serving one recipient of a message: apply it, or file it, and send a notice where one is due.
#include "sched/agent_client.h"

#include "common/parse.h"
#include "portdb/access.h"
#include "portdb/damage.h"
#include "sched/attachment_copies.h"
#include "sched/brs_fields.h"
#include "sched/engine/attendees/directory.h"
#include "sched/engine/receive/agent_policy.h"
#include "sched/mail_hold.h"
#include "sched/options.h"
#include "sched/received_message.h"
#include "sched/tables.h"
#include "sched/wording.h"
#include "services/directory.h"
#include "services/ids/agent_client.h"

namespace brevon::sched {
namespace {

/// The arguments of `AGENTCLIENTPROCESS`.
struct Delivery {
  HXPORT transport;
  HDIRCONTEXT context;
  const BRSCREATORAPP& creator;
  BRSDECOMPOSED message;
  BRSDECOMPOSEDITEM item;
  const char* recipient;
  const char* sender;
  const char* response;
  const MSGBOXRECORD& record;
  int16_t output_detail;
  AGENTMESSAGEPROC report;
  bool last_try;
};

enum class Applied { kFailed, kYes, kLeftToUser };

class Client : Delivery {
 public:
  explicit Client(const Delivery& delivery) : Delivery(delivery), type_(BRSMSGTYPE(message)) {}

  AGENTCLIENTRESULT Serve() {
    if (!FindFile() || !OpenUserFile()) return kClientFailed;
    session_.reset(SCHEDSTARTEXTENDED(transport, file_.get(), BRSITEMTYPE(item), recipient,
                                      creator.name, creator.number));
    if (!session_ || !MakeSubject()) return kClientFailed;
    options_ = SCHEDGETATTENDEEOPTIONS(session_.get());
    if (options_ == kOptionsUnavailable) return kClientFailed;

    if (file_ && !ApplyOrFile()) return kClientFailed;
    if ((!file_ || (options_ & kOptionMailNotice)) && !SendNotice()) return kClientFailed;
    return !file_ && last_try ? kClientNotified : kClientServed;
  }

 private:
  void Report(AGENTLEVEL level, uint16_t string_id, const auto&... args) const {
    report(level, kLineOrdinary, string_id, PackArgs(args...));
  }

  bool FindFile() {
    if (!BRSCREATEVIRTUALFILE(context, message, file_name_, recipient)) return false;
    if (output_detail > kLevelDiagnostic) return true;
    char path[kMaxPath];
    if (!NETGETLOCALPATH(context, file_name_, path)) return false;
    Report(kLevelDiagnostic, ids::kUserFileFound, path);
    return true;
  }

  /// Succeeds without a file when the user has none, and on the last try when it can't be used.
  bool OpenUserFile() {
    const ExpectedError missing(RV_NoFile);
    file_.reset(OpenForWriting());
    if (!file_) {
      if (missing.Take()) {
        Report(kLevelWarning, ids::kUserFileMissing, recipient);
        return true;
      }
      if (!last_try) return false;
      OSERRORCLEARERROR();
      Report(kLevelWarning, ids::kUserFileUnusable, recipient, sender);
      return true;
    }
    const DBACCESSLEVEL level = DBACLGETACCESSLEVEL(file_.get());
    if (level >= DBACCESS_WRITE) return true;
    if (!last_try) return Fail(RV_AccessViolation, level, DBACCESS_WRITE);
    Report(kLevelWarning, ids::kUserFileReadOnly, recipient);
    file_.reset();
    return true;
  }

  /// The user's file, or nothing with the error recorded. One that a repair has given up on as it
  /// is, is told as every program tells it, and never opened for writing: anything written into it
  /// would make it differ from the copy that the repair kept, and pass for a file that a repair can
  /// mend.
  DBFILE OpenForWriting() const {
    if (FailWhereRepairGaveUp(file_name_, transport, context)) return nullptr;
    return DBFILEOPENEX(nullptr, file_name_, kUserFileTags, transport, context, DBACCESS_WRITE,
                        DBOPEN_NO_TABLES);
  }

  bool MakeSubject() {
    const char* name =
        type_ == kMsgNonDelivery ? FindField<BRS_MSGNONDELIVERYRECIPIENT>(message) : sender;
    if (!name) return Fail(RV_Warning, "");
    subject_ = MailSubject(item, type_, name);
    return subject_.has_value();
  }

  bool ApplyOrFile() const {
    bool has_reader = true;
    if (!(options_ & kAutoEverything)) {
      if (!(options_ & OptionFor(type_))) return File();
      const std::optional<int16_t> kind = UserKind();
      if (!kind) return false;
      has_reader = *kind != kDirResource && *kind != kDirRoom;
      if (has_reader && NeedsAttention(message, item)) return File();
    }
    const Applied applied = Apply();
    if (applied == Applied::kLeftToUser && has_reader) return File();
    return applied != Applied::kFailed;
  }

  std::optional<int16_t> UserKind() const {
    char text[kDirectoryTextSize];
    const DIRRESULT found =
        DIRGETATTRIBUTEBYNAME(context, recipient, kDirAttrKind, text, sizeof text, nullptr);
    if (found == kDirFailed) return std::nullopt;
    int16_t kind = kDirPerson;
    if (found == kDirOk) ATOI(text, &kind);
    return kind;
  }

  /// One lock spans the checks and the changes, so that two agents cannot book the same hour. What
  /// they mail goes once the calendar holds it: a failed commit tells nobody, and a failed mail
  /// leaves the message to be served again.
  Applied Apply() const {
    const Table items(SCHEDITEMTABLEFROMFILE(file_.get(), BRSITEMTYPE(item), recipient));
    if (!items) {
      if (!items.failed()) Fail(RV_NotSchedulingFile, recipient);
      return Applied::kFailed;
    }
    MailHold mail(session_.get());
    TableWriteLock lock(items.get());
    const Applied applied = lock ? ApplyTo(items.get()) : Applied::kFailed;
    return lock.Finish(applied != Applied::kFailed) && mail.Send() ? applied : Applied::kFailed;
  }

  Applied ApplyTo(DBTABLE items) const {
    ReceivedMessage received(session_.get(), items, message, item);
    if (!received.Preprocess()) return Applied::kFailed;
    const bool may_add_entries = options_ & (kAutoInvitations | kAutoEverything);
    if (!(received.info().entry || may_add_entries) || !received.SenderIsEntitled()) {
      return Applied::kLeftToUser;
    }
    Report(kLevelProgress, ids::kApplyingMessage, recipient);
    const bool done = received.IsRepeat() ? received.ServeAgain() : received.Accept();
    return done ? Applied::kYes : Applied::kFailed;
  }

  bool File() const {
    Report(kLevelProgress, ids::kFilingMessage, recipient);
    AttachmentCopies copies(context, file_name_);
    for (const char* path : TextsIn(record.attachments)) {
      if (!copies.Copy(path)) return false;
    }
    const TextList recipients(recipient);
    MSGBOXRECORD filed = record;
    filed.recipientList = recipients.get();
    filed.subject = subject_->c_str();
    filed.attachments = copies.names().get();

    BoxWriter inbox(file_.get(), recipient, kInboundBox);
    if (!inbox || !inbox.Write(filed) || !inbox.Commit()) return false;
    copies.Keep();
    return true;
  }

  bool SendNotice() const {
    Report(kLevelProgress, ids::kSendingMailNotice, recipient);
    if (SCHEDSENDMAILTICKLER(session_.get(), item, type_, sender, subject_->c_str(), response,
                             FindField<BRS_RESPONSE2>(message), &record, message)) {
      return true;
    }
    Report(kLevelError, ids::kMailNoticeFailed, recipient);
    OSERRORCLEARERROR();
    return false;
  }

  uint16_t type_;
  char file_name_[kVirtualNameSize];
  DatabaseFile file_;
  SchedulingSession session_;
  std::optional<std::string> subject_;
  uint16_t options_ = 0;
};

}  // namespace
}  // namespace brevon::sched

AGENTCLIENTRESULT AGENTCLIENTPROCESS(HXPORT transport, HDIRCONTEXT context,
                                     const BRSCREATORAPP* creator, BRSDECOMPOSED message,
                                     BRSDECOMPOSEDITEM item, const BRSADDRESS* recipient,
                                     const BRSADDRESS* sender, const char* response,
                                     const MSGBOXRECORD* record, int16_t output_detail,
                                     AGENTMESSAGEPROC report, uint16_t cycle) {
  return brevon::sched::Client({transport, context, *creator, message, item, recipient->name,
                                sender->name, response, *record, output_detail, report,
                                cycle == kCycleFinalRetry})
      .Serve();
}
