/*
 * Supplies the texts, the menu and the preferences dialog of the scheduling agent. kProvider holds
 * a function that fills a ResourceSet: it adds kStrings as they stand, encodes the menu and the
 * dialog, and then adds a name for each message type. The tables are compile-time constants, so
 * that function can read them whenever it is called. The type names need a loop of their own
 * because their table is keyed by message type and has gaps, while the resource ids made from it
 * have none.
 */
#include "services/ids/agent.h"

#include "platform/dialog_template.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "sched/message_type.h"
#include "services/vim.h"

namespace brevon::ids {
namespace {

// The % places are an agreement with the code that fills them: kIntervalNotANumber takes four
// strings and then a number, in that order. Where the places are numbered, as in kPlainNotice, a
// text can use the third value before the second. Neighbouring literals join with nothing between
// them, so a piece that is continued ends in its own space. Ids made from kFirstDetailName or
// kFirstMailStatus are a base plus an offset, so the numbers after each base must stay free for
// them.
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
    {kErrorWithoutText, "%s failed with %s."},
    {kFileKeptLocked, "Another program kept a file locked for longer than the agent waits."},
    {kNetworkFiles, "Calendar files are reached through the network layer."},
    {kLocalFiles, "Calendar files are reached by their paths."},
    {kPlainFiles, "The network layer does not identify itself."},
    {kUnknownNetworkLayer,
     "The network layer is of an unknown kind. Calendar files may be out of reach."},
    {kClaimNotTaken,
     "The agent cannot claim its mailbox through the file %s (%s), and serves no mail without "
     "the claim. Remove what is there while no agent runs."},
    {kPollingOff, "PollFrequency is 0, so new mail is looked at only at the start."},

    {kAlreadyRunning,
     "%s already runs this agent on this site. Stop it before starting the agent again."},
    {kProcessingStopped, "The agent has stopped serving mail."},
    {kStartFailed,
     "The agent could not start. Correct the cause shown above, in Preferences or in BREVON.INI, "
     "then exit and start the agent again."},
    {kHowToResume, "Choose Start in the Agent menu to serve mail again."},
    {kWindowTitle, " - %s"},
    {kSettingsAtNextStart,
     "The agent has not started, so the new settings are used when it is next started."},
    {kFirstDetailName, "Errors"},
    {kFirstDetailName + 1, "Errors and warnings"},
    {kFirstDetailName + 2, "Errors, warnings and progress"},
    {kFirstDetailName + 3, "Everything, with details"},
    {kSettingWritten, "%s is now %s."},
    {kSettingRemoved, "%s is back to its default."},
    {kSettingsUnchanged, "No setting was changed."},
    {kSettingsRestart, "The settings have changed. The mail session is opened again with them."},
    {kPostOfficeDown,
     "The post office is down. The agent closes its mail session and tries again later."},
    {kSessionReopened, "The mail session is open again."},

    {kDayChanged, "A new day has begun: the log goes on in the day's file."},
    {kLogFileIs, "Logging to %s."},
    {kLogFileStarted, "This log file was started on %s."},
    {kDefaultLogDirectory, "C:\\logs\\"},
    {kLogFileName, "agent%u.log"},
    {kLogRule, "------------------------------------------------------------"},
    {kLogHeading, "Stand-alone scheduling agent"},
    {kLogNotCommitted,
     "The log file could not be saved to the disk, so lines may be lost if the machine fails. "
     "Check the disk of LogFilesDir. Further such failures are not reported."},
    {kWritingLog, "Writing the agent's log file"},

    {kSupportedMailSystems, "BREVON,KQPOST,VESMER"},
    {kSettingMissing, "%s must be set in section [%s] of %s."},
    {kDetailOutOfRange, "%s in section [%s] of %s must be 1 to 4. Using 2."},
    {kSettingsIncomplete, "The agent cannot log on until its settings are complete."},
    {kIntervalNotANumber,
     "%s in section [%s] of %s is \"%s\", which is no whole number of seconds from 0 to 65535. "
     "It is read as %u."},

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
     "The recipient's calendar did not take the message. The message may lack the text, start, "
     "length or attendees of its entry, the calendar may take no scheduling messages, or the "
     "directory may list no calendar for the recipient."},
    {kNotSchedulingData,
     "The item attached to the mail from %s is no scheduling message. The mail is removed."},
    {kSenderForged,
     "The mail from %s speaks for %s, which only that person or an agent may. It is not served."},
    {kMessageMalformed, "The scheduling message in the mail from %s is damaged at keyword %u."},
    {kDamagedFileUnnamed,
     "A file that was read for the recipient is damaged, and neither the message nor the "
     "directory names a calendar file of the recipient to tell it by."},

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

Bytes AgentMenu() {
  // The empty items divide the five commands into three groups, which keeps Exit apart from the
  // rest.
  return EncodeMenu({{.text = "&Agent",
                      .items = {{"&Start", kStartCommand},
                                {"S&top", kStopCommand},
                                {},
                                {"&Preferences...", kPreferencesCommand},
                                {"Stat&istics", kStatisticsCommand},
                                {},
                                {"E&xit", kExitCommand}}}});
}

// The preferences dialog: a row for each label and its field.
constexpr int16_t kLabelX = 6;
// Labels start at 6 and are 68 wide, so they end at 74 and leave 2 units before the fields. A
// wider label column means moving this to the right and cutting kFieldWidth by as much.
constexpr int16_t kFieldX = 76;
// 76 + 170 = 246, which leaves 6 units to the right edge of the 252-unit box, the same margin as
// kLabelX gives on the left.
constexpr int16_t kFieldWidth = 170;
// A field is 12 units high by default, so 4 remain between rows. Row 9 is the last that fits: its
// field spans 150 to 162 and the buttons start at 166. One more row means moving the buttons down
// and making the box higher, both by 16.
constexpr int16_t kRowHeight = 16;

// The id stays kNoId unless the caller names one, as it does for the labels of the user name and
// the container path, which can then be addressed apart from their fields.
DialogItem RowLabel(const char* text, int16_t row, uint16_t id = kNoId) {
  // Starting 2 units below the field centres the 8 units of the label on the field's 12: in row 3
  // the label spans 56 to 64 and the field 54 to 66. The cast is needed because the sum is
  // computed as int, and braces do not accept narrowing a value that is not constant.
  return Label(text, {kLabelX, static_cast<int16_t>(8 + row * kRowHeight), 68, 8}, id);
}

// Shares the row arithmetic among edit fields, the check box and the combo box. A smaller width
// suits short numbers; the height is changed only where a control is not one edit line high.
DialogPlace RowField(int16_t row, int16_t width = kFieldWidth, int16_t height = 12) {
  return {kFieldX, static_cast<int16_t>(6 + row * kRowHeight), width, height};
}

// Puts the unit behind a number field. It starts at 76 + 36 = 112, which is 4 units past the end
// of a field 32 wide; a field wider than 36 would run into it.
DialogItem Seconds(int16_t row) {
  return Label("seconds", {kFieldX + 36, static_cast<int16_t>(8 + row * kRowHeight), 40, 8});
}

// The order of the items matters: it is the order of the Tab key, and in Windows the marked letter
// of a label moves the focus to the next control that can take it. Each label therefore stands
// right before its field. The letters in use are U, C, A, G, O, L, F, P, R and H, each of them
// once.
Bytes PreferencesDialog() {
  // The mail system is a label with an id, so a program can set it but the user cannot type over
  // it. The combo box is 64 high because a drop-down box counts its list in its height: from 86 it
  // reaches down to 150, over rows 6 to 8, while the list is open. The buttons are 50 wide with
  // gaps of 6, and the last ends at 246, in line with the fields.
  return DialogTemplate{.caption = "Agent Preferences",
                        .box = {20, 20, 252, 186},
                        .items = {RowLabel("Mail system:", 0),
                                  Label("", RowField(0, kFieldWidth, 8), kPrefsMailSystem),
                                  RowLabel("&User name:", 1, kPrefsUserNameLabel),
                                  EditField(kPrefsUserName, RowField(1)),
                                  RowLabel("&Container path:", 2, kPrefsContainerPathLabel),
                                  EditField(kPrefsContainerPath, RowField(2)),
                                  RowLabel("&Agent name:", 3),
                                  EditField(kPrefsAgentName, RowField(3)),
                                  CheckBox("&Gateway session", kPrefsGatewaySession, RowField(4)),
                                  RowLabel("&Output detail:", 5),
                                  ComboField(kPrefsOutputDetail, RowField(5, kFieldWidth, 64)),
                                  RowLabel("&Log folder:", 6),
                                  EditField(kPrefsLogFilesDir, RowField(6)),
                                  RowLabel("Log &files:", 7),
                                  EditField(kPrefsMaxLogFiles, RowField(7, 24)),
                                  RowLabel("&Poll every:", 8),
                                  EditField(kPrefsPollFrequency, RowField(8, 32)),
                                  Seconds(8),
                                  RowLabel("&Retry every:", 9),
                                  EditField(kPrefsRetryFrequency, RowField(9, 32)),
                                  Seconds(9),
                                  DefaultButton("OK", IDOK, {84, 166, 50, 14}),
                                  PushButton("Cancel", IDCANCEL, {140, 166, 50, 14}),
                                  PushButton("&Help", kPrefsHelp, {196, 166, 50, 14})}}
      .Encode();
}

// The lambda captures nothing and changes only the set it is given, so a second run on another set
// yields the same resources. The menu and the dialog are encoded anew on each run.
const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  set.Add(RT_MENU, kAgentMenu, AgentMenu());
  set.Add(RT_DIALOG, kPreferencesDialog, PreferencesDialog());
  // Moves through kTypeNames in step with the loop below, which works only while that table is in
  // ascending order without duplicates. An entry out of order would not be matched: next would
  // stay on it, and all later types would be named "unknown".
  const StringResource* next = kTypeNames;
  // The bound is included, and the last entry of kTypeNames has to be the one for kMsgNonDelivery.
  // It is matched on the last turn, so next passes the end of the table only when it is no longer
  // read.
  for (uint16_t type = 0; type <= kMsgNonDelivery; ++type) {
    // Were the table to go from 6 straight to 9, types 7 and 8 would find next waiting at 9 and
    // become "unknown"; type 9 would then match, take its text and move next on.
    const std::string_view name = next->id == type ? (next++)->text : "unknown";
    // The ids in kTypeNames are bare message types, so AddStrings would store these texts under
    // the wrong numbers. Adding the base here gives each type up to kMsgNonDelivery a text, and
    // code that looks one up can add the type to the base without minding gaps.
    set.Add(RT_STRING, kFirstMessageTypeName + type, AsBytes(name));
  }
});

}  // namespace
}  // namespace brevon::ids
