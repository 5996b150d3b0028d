#include "services/ids/agent.h"

#include "platform/resource.h"
#include "sched/message_type.h"
#include "services/vim.h"

namespace brevon::ids {
namespace {

constexpr StringResource kStrings[] = {
    {kAgentCaption, "Brevon Agent"},
    {kPlainText, "%s"},
    {kAddInLinePrefix, "Brevon Agent: "},
    {kTimestampFormat, "%s  "},
    {kErrorPrefix, "Error: "},
    {kWarningPrefix, "Warning: "},
    {kProgressPrefix, "Progress: "},
    {kDiagnosticPrefix, "Detail: "},
    {kWindowIndentation, "\t"},
    {kAddInIndentation, "  "},

    {kAgentStarting, "Starting."},
    {kAgentServing, "Serving scheduling requests as %s."},
    {kAgentIdle, "Waiting for mail."},
    {kAgentStopping, "Stopping."},
    {kAgentStopped, "Stopped."},
    {kSuspendingSession, "Closing the mail session."},
    {kReopeningSession, "Opening the mail session again."},
    {kFatalErrorSurvived, "%s met the internal error %s, and goes on. Restart it if this recurs."},
    {kErrorWithoutText,
     "%s failed with %s. (RV_Cancel means that another program kept a file locked.)"},
    {kNetworkFiles, "Calendar files are reached through the network layer."},
    {kLocalFiles, "Calendar files are reached by their paths."},
    {kPlainFiles, "The network layer does not identify itself."},
    {kUnknownNetworkLayer,
     "The network layer is of an unknown kind. Calendar files may be out of reach."},

    {kSupportedMailSystems, "BREVON,KQPOST,VESMER"},
    {kSettingMissing, "%s must be set in section [%s] of %s."},
    {kDetailOutOfRange, "%s in section [%s] of %s must be 1 to 4. Using 2."},
    {kSettingsIncomplete, "The agent cannot log on until its settings are complete."},

    {kMailStatus, "%s mail: %s (status 0x%lX)."},
    {kKqPostName, "KQ Post"},
    {kVesmerName, "Vesmer"},
    {kMailSystemUnsupported,
     "The mail system %s of %s is not listed in SupportedVIM in section [Scheduling]."},
    {kMailSystemUnexpected,
     "ExpectedVIM in section [Scheduling] is %s, but the mail system is %s. Replace %s, or set "
     "ExpectedVIM=%s."},
    {kMailCallMissing,
     "The mail library %s lacks entry %u, which the agent needs. Install a complete one."},
    {kNotLoggedOn,
     "The mail transport did not log the agent on. Check UserName and Password in section "
     "[Agent]."},
    {kMailVersion, "The mail system is %s, version %lu, in %s."},
    {kMailExtensions, "%s has extensions of version %lu."},
    {kAgentNotListed, "The agent %s is not in the directory."},
    {kAttributeMissing, "The directory has no usable %s for the agent %s."},
    {kOpeningMailFile, "Opening the mail file %s."},
    {kNoFolders, "The mail system has no folders. Each message is tried once and then removed."},
    {kTransportOwnsSession, "The mail transport provides the mail session."},
    {kTransportSends, "The mail transport sends the agent's mail."},

    {kRetryFolder1, "RetryFolder1"},
    {kRetryFolder2, "RetryFolder2"},
    {kFailedFolder, "FailedFolder"},
    {kOtherMailFolder, "OtherMailFolder"},
    {kCheckingNewMail, "Checking for new mail."},
    {kCheckingRetries, "Trying failed messages again."},
    {kCheckingFinalRetries, "Trying failed messages for the last time."},
    {kMovedForRetry, "Moving the message to %s, to be tried again."},
    {kMovedForFinalRetry, "Moving the message to %s, for a last try."},
    {kMovedAsFailed, "Giving the message up. It is kept in %s."},
    {kMovedAsOtherMail, "Moving the mail to %s."},

    {kMessageLacksSender, "The scheduling message in the mail from %s names no sender."},
    {kMessageLacksItem, "The scheduling message in the mail from %s describes no meeting."},
    {kMailLacksData, "The mail from %s is no scheduling message: nothing is attached to it."},
    {kMessageInterrupted,
     "The agent was told to stop. The message from %s waits for its next start."},
    {kMessageFrom, "Message from %s."},
    {kServingRecipient, "Serving %s."},
    {kMessageServed, "The message from %s has been served."},
    {kMessageClass, "Its class is %s."},
    {kRemovingMessage, "Removing the message from %s."},
    {kSavingData, "Saving its item %s as %s."},
    {kAgentBlock, "It has recipients for the agent %s."},
    {kNoAttachments, "It has no attachments."},
    {kSavingAttachment, "Saving the attachment %s from the item %s."},
    {kSentOnBehalf, "It is sent in the name of %s."},
    {kMessageDate, "It is dated %s."},
    {kAttachmentMissing, "The attachment %s did not arrive. The message is served without it."},
    {kMessageType, "Its type is %s (%u)."},
    {kDeliveryReport,
     "The mail from %s reports that a mail of the agent's could not be delivered."},
    {kNoReasonGiven,
     "The directory lists no calendar for the recipient, or it does not take scheduling messages."},
    {kNotSchedulingData,
     "The item attached to the mail from %s is no scheduling message. The mail is removed."},
    {kSenderForged,
     "The mail from %s speaks for %s, which only that person or an agent may. It is not served."},
    {kMessageMalformed, "The scheduling message in the mail from %s is damaged at keyword %u."},
    {kFileHasBadId,
     "The recipient's calendar file refers to an entry that it lacks, and should be repaired."},

    {kReportingFailure, "Telling the sender who was not served."},
    {kMailingRetry, "Mailing the message to the agent again, for those who were not served."},
    {kNameAmbiguous, "%s matches several entries of the directory."},
    {kSenderNotListed,
     "The directory does not say how to reach %s, who cannot be told of the failure."},
    {kNoticeCode, "Code: %lu"},
    {kNoticeReason, "Reason: %s"},
    {kNoticeRecipient, "Not served: %s"},
    {kSenderServedBy, "%s is served by the agent %s."},
    {kNoticeToAgent, "Sending a non-delivery notice to the agent %s."},
    {kSenderHasNoAgent, "%s has no agent, and is told by plain mail."},
    {kNoticeUndeliverable,
     "A non-delivery notice could not be delivered. It is not answered by another."},
    {kPlainNotice, "Your message \"@1%s\" was not delivered. @3%s Not reached: @2%s."},
    {kNameSeparator, ", "},
    {kNotifiedByMailOnly,
     "The calendar file could not be used, so the recipient was only told by mail."},

    {kStatistics, "Statistics"},
    {kRunningTime, "Running since %s, for %d days and %d:%02d:%02d"},
    {kNewMessageCount, "New messages: %lu, with %lu recipients"},
    {kRejectedCount, "Of these, no requests: %u, damaged: %u"},
    {kReservedCount, "Held back: %lu"},
    {kSentCount, "Mails sent in this session: %lu"},
    {kRetriedCount, "Retried messages: %lu, with %lu recipients"},
    {kForeignItemCount, "Attached items that were no scheduling messages: %lu"},

    {kFirstMailStatus + kVimFailure, "the mailbox cannot be used"},
    {kFirstMailStatus + kVimBadHandle, "the session was closed"},
    {kFirstMailStatus + kVimBadParameter, "a request or a file to attach was refused"},
    {kFirstMailStatus + kVimBufferTooSmall, "an answer was longer than the agent allows"},
    {kFirstMailStatus + kVimBadSelector, "a header or filter that the agent needs is unknown"},
    {kFirstMailStatus + kVimNotInitialized, "not started"},
    {kFirstMailStatus + kVimLogonRefused,
     "the logon was refused; check UserName and Password in section [Agent]"},
    {kFirstMailStatus + kVimAccessDenied,
     "access was denied; check Agent and MailFile in the directory"},
    {kFirstMailStatus + kVimUnknownRecipient, "a recipient is not in the directory"},
    {kFirstMailStatus + kVimDiskFull, "the disk is full"},
    {kFirstMailStatus + kVimTooLarge, "a mail exceeds the limit"},
    {kFirstMailStatus + kVimUnknownCapability, "a capability that the agent needs is unknown"},
    {kFirstMailStatus + kVimNoSuchMessage, "another program has taken the message"},
    {kFirstMailStatus + kVimIncompleteMessage, "a mail was refused as incomplete"},
    {kFirstMailStatus + kVimRecipientFormRefused, "a recipient's name was refused in both forms"},
    {kFirstMailStatus + kVimNotSupported, "an operation is not supported"},
    {kFirstMailStatus + kVimNoMoreMessages, "no message is left"},
    {kFirstMailStatus + kVimItemNotSaved,
     "an item could not be saved; check the site's tmp directory"},
};

/// By `SCHEDMESSAGETYPE`; the types left out have no meaning.
constexpr StringResource kTypeNames[] = {
    {kMsgInvitation, "invitation"},
    {kMsgReschedule, "new time"},
    {kMsgCancellation, "cancellation"},
    {kMsgDelegation, "delegation"},
    {kMsgUpdate, "update"},
    {kMsgConfirmation, "confirmation"},
    {kMsgProposalRefused, "proposal refused"},
    {kMsgAccepted, "accepted"},
    {kMsgDeclined, "declined"},
    {kMsgDelegated, "delegated"},
    {kMsgProposal, "proposal"},
    {kMsgPencilledIn, "pencilled in"},
    {kMsgSeriesAccepted, "series accepted"},
    {kMsgSeriesDeclined, "series declined"},
    {kMsgSeriesDelegated, "series delegated"},
    {kMsgSeriesProposal, "proposal for a series"},
    {kMsgSeriesPencilledIn, "series pencilled in"},
    {kMsgNonDelivery, "non-delivery notice"},
};

const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  const StringResource* next = kTypeNames;
  for (uint16_t type = 0; type <= kMsgNonDelivery; ++type) {
    const std::string_view name = next->id == type ? (next++)->text : "unknown";
    set.Add(RT_STRING, kFirstMessageTypeName + type, AsBytes(name));
  }
});

}  // namespace
}  // namespace brevon::ids
