// The ids of the agent engine's strings in QWRES. Beside each stands what its format takes.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kFirstMessageTypeName = 2300;  ///< Plus a `SCHEDMESSAGETYPE`.
inline constexpr uint16_t kFirstMailStatus = 17900;      ///< Plus the code of a `VIMSTATUS`.

// The agent and the parts of a line.
inline constexpr uint16_t kAgentCaption = 17000;
inline constexpr uint16_t kPlainText = 17001;  ///< The text.
inline constexpr uint16_t kAddInLinePrefix = 17002;
inline constexpr uint16_t kTimestampFormat = 17003;  ///< The date and time.
inline constexpr uint16_t kErrorPrefix = 17013;
inline constexpr uint16_t kWarningPrefix = 17014;
inline constexpr uint16_t kProgressPrefix = 17015;
inline constexpr uint16_t kDiagnosticPrefix = 17016;
inline constexpr uint16_t kWindowIndentation = 17090;
inline constexpr uint16_t kAddInIndentation = 17091;

// Its life.
inline constexpr uint16_t kAgentStarting = 17005;
inline constexpr uint16_t kAgentServing = 17006;  ///< The agent's name.
inline constexpr uint16_t kAgentIdle = 17007;
inline constexpr uint16_t kAgentStopping = 17008;
inline constexpr uint16_t kAgentStopped = 17009;
inline constexpr uint16_t kSuspendingSession = 17810;
inline constexpr uint16_t kReopeningSession = 17811;
inline constexpr uint16_t kFatalErrorSurvived = 17092;  ///< The caption, the code's name.
inline constexpr uint16_t kErrorWithoutText = 17093;    ///< Likewise.
inline constexpr uint16_t kFileKeptLocked = 17094;      ///< After that line, for `RV_Cancel`.
inline constexpr uint16_t kNetworkFiles = 17120;
inline constexpr uint16_t kLocalFiles = 17121;
inline constexpr uint16_t kPlainFiles = 17122;
inline constexpr uint16_t kUnknownNetworkLayer = 17123;
inline constexpr uint16_t kClaimNotTaken = 17150;  ///< The claim's file, why it cannot be used.
inline constexpr uint16_t kPollingOff = 17151;

// Settings.
inline constexpr uint16_t kSupportedMailSystems = 17046;  ///< The default of a setting.
inline constexpr uint16_t kSettingMissing = 17054;        ///< The key, the section, the file.
inline constexpr uint16_t kDetailOutOfRange = 17058;      ///< Likewise.
inline constexpr uint16_t kSettingsIncomplete = 17059;
inline constexpr uint16_t kIntervalNotANumber = 17152;  ///< The key, section, file, text, reading.

// The mail system.
inline constexpr uint16_t kMailStatus = 14000;  ///< The system, the text, the status.
inline constexpr uint16_t kKqPostName = 14003;
inline constexpr uint16_t kVesmerName = 14004;
inline constexpr uint16_t kMailSystemUnsupported = 14024;  ///< The system, the library.
inline constexpr uint16_t kMailSystemUnexpected = 14025;   ///< Expected, found, the library, found.
inline constexpr uint16_t kMailCallMissing = 14026;        ///< The library, the ordinal.
inline constexpr uint16_t kNotLoggedOn = 17026;
inline constexpr uint16_t kMailVersion = 17045;       ///< The system, its version, the library.
inline constexpr uint16_t kMailExtensions = 17047;    ///< The system, their version.
inline constexpr uint16_t kAgentNotListed = 17069;    ///< The name.
inline constexpr uint16_t kAttributeMissing = 17070;  ///< The attribute, the agent.
inline constexpr uint16_t kOpeningMailFile = 17071;   ///< The mail file.
inline constexpr uint16_t kNoFolders = 17105;
inline constexpr uint16_t kTransportOwnsSession = 17106;
inline constexpr uint16_t kTransportSends = 17107;

// Folders.
inline constexpr uint16_t kRetryFolder1 = 17017;
inline constexpr uint16_t kRetryFolder2 = 17018;
inline constexpr uint16_t kFailedFolder = 17019;
inline constexpr uint16_t kOtherMailFolder = 17089;
inline constexpr uint16_t kCheckingNewMail = 17033;
inline constexpr uint16_t kCheckingRetries = 17034;
inline constexpr uint16_t kCheckingFinalRetries = 17035;
inline constexpr uint16_t kMovedForRetry = 17036;       ///< The folder.
inline constexpr uint16_t kMovedForFinalRetry = 17037;  ///< Likewise.
inline constexpr uint16_t kMovedAsFailed = 17038;       ///< Likewise.
inline constexpr uint16_t kMovedAsOtherMail = 17088;    ///< Likewise.

// A message. Each takes the sender of the mail, unless it says otherwise.
inline constexpr uint16_t kMessageLacksSender = 17021;
inline constexpr uint16_t kMessageLacksItem = 17022;
inline constexpr uint16_t kMailLacksData = 17023;
inline constexpr uint16_t kMessageInterrupted = 17024;
inline constexpr uint16_t kMessageFrom = 17030;
inline constexpr uint16_t kServingRecipient = 17031;  ///< The recipient.
inline constexpr uint16_t kMessageServed = 17032;
inline constexpr uint16_t kMessageClass = 17074;  ///< The class.
inline constexpr uint16_t kRemovingMessage = 17075;
inline constexpr uint16_t kSavingData = 17076;         ///< The item, the file.
inline constexpr uint16_t kAgentBlock = 17077;         ///< The agent.
inline constexpr uint16_t kNoAttachments = 17078;      ///< Nothing.
inline constexpr uint16_t kSavingAttachment = 17079;   ///< The attachment, the item.
inline constexpr uint16_t kSentOnBehalf = 17108;       ///< The message's own sender.
inline constexpr uint16_t kMessageDate = 17109;        ///< The date.
inline constexpr uint16_t kAttachmentMissing = 17110;  ///< The attachment.
inline constexpr uint16_t kMessageType = 17111;        ///< The type's name and number.
inline constexpr uint16_t kDeliveryReport = 17114;
inline constexpr uint16_t kNoReasonGiven = 17115;  ///< Nothing.
inline constexpr uint16_t kNotSchedulingData = 17117;
inline constexpr uint16_t kSenderForged = 17130;        ///< Then the name that it claims.
inline constexpr uint16_t kMessageMalformed = 17131;    ///< Then the keyword.
inline constexpr uint16_t kDamagedFileUnnamed = 17201;  ///< Nothing.

// Retries and notices.
inline constexpr uint16_t kReportingFailure = 17043;
inline constexpr uint16_t kMailingRetry = 17044;
inline constexpr uint16_t kNameAmbiguous = 17072;     ///< The name.
inline constexpr uint16_t kSenderNotListed = 17073;   ///< The sender.
inline constexpr uint16_t kNoticeCode = 17095;        ///< The code.
inline constexpr uint16_t kNoticeReason = 17096;      ///< The reason.
inline constexpr uint16_t kNoticeRecipient = 17097;   ///< The first recipient.
inline constexpr uint16_t kSenderServedBy = 17098;    ///< The sender, their agent.
inline constexpr uint16_t kNoticeToAgent = 17099;     ///< The agent.
inline constexpr uint16_t kSenderHasNoAgent = 17100;  ///< The sender.
inline constexpr uint16_t kNoticeUndeliverable = 17104;
inline constexpr uint16_t kPlainNotice = 17800;  ///< The subject, the recipients, the reason.
inline constexpr uint16_t kNameSeparator = 17801;
inline constexpr uint16_t kNotifiedByMailOnly = 17802;  ///< A reason.

// Statistics.
inline constexpr uint16_t kStatistics = 17080;
inline constexpr uint16_t kRunningTime = 17081;       ///< The start; days, hours, minutes, seconds.
inline constexpr uint16_t kNewMessageCount = 17082;   ///< Messages, recipients.
inline constexpr uint16_t kRejectedCount = 17083;     ///< Non-requests, malformed.
inline constexpr uint16_t kReservedCount = 17084;     ///< Messages.
inline constexpr uint16_t kSentCount = 17085;         ///< Mails.
inline constexpr uint16_t kRetriedCount = 17086;      ///< Messages, recipients.
inline constexpr uint16_t kForeignItemCount = 17116;  ///< Items.

// The stand-alone agent: its window, menu and preferences. Its icon is among the pictures.
inline constexpr uint16_t kAgentMenu = 17900;  ///< A menu, whatever strings share the number.
inline constexpr char kPreferencesDialog[] = "AGENTPREFS";
inline constexpr uint16_t kAlreadyRunning = 17004;  ///< The program that runs it.
inline constexpr uint16_t kProcessingStopped = 17010;
inline constexpr uint16_t kStartFailed = 17011;
inline constexpr uint16_t kHowToResume = 17025;
inline constexpr uint16_t kWindowTitle = 17048;  ///< The agent's name.
inline constexpr uint16_t kSettingsAtNextStart = 17049;
inline constexpr uint16_t kFirstDetailName = 17060;  ///< Plus the output detail less one.
inline constexpr uint16_t kSettingWritten = 17065;   ///< The key, the value.
inline constexpr uint16_t kSettingRemoved = 17066;   ///< The key.
inline constexpr uint16_t kSettingsUnchanged = 17067;
inline constexpr uint16_t kSettingsRestart = 17068;
inline constexpr uint16_t kPostOfficeDown = 17113;
inline constexpr uint16_t kSessionReopened = 17812;

/// The commands of the agent's menu.
enum AgentCommand : uint16_t {
  kStopCommand = 17911,
  kStartCommand = 17912,
  kPreferencesCommand = 17913,
  kStatisticsCommand = 17914,
  kExitCommand = 17915,
};

/// The fields of the preferences dialog. A label's id is that of its field less one.
enum PreferencesField : uint16_t {
  kPrefsHelp = 99,
  kPrefsMailSystem = 100,
  kPrefsUserNameLabel = 101,
  kPrefsUserName = 102,
  kPrefsContainerPathLabel = 105,
  kPrefsContainerPath = 106,
  kPrefsGatewaySession = 107,
  kPrefsAgentName = 108,
  kPrefsOutputDetail = 109,
  kPrefsMaxLogFiles = 110,
  kPrefsLogFilesDir = 111,
  kPrefsPollFrequency = 112,
  kPrefsRetryFrequency = 113,
};

// The stand-alone agent's log files.
inline constexpr uint16_t kDayChanged = 17039;
inline constexpr uint16_t kLogFileIs = 17040;       ///< Its path.
inline constexpr uint16_t kLogFileStarted = 17041;  ///< The date.
inline constexpr uint16_t kDefaultLogDirectory = 17050;
inline constexpr uint16_t kLogFileName = 17051;  ///< The file's number.
inline constexpr uint16_t kLogRule = 17052;
inline constexpr uint16_t kLogHeading = 17053;
inline constexpr uint16_t kLogNotCommitted = 17112;
inline constexpr uint16_t kWritingLog = 17700;

}  // namespace brevon::ids
