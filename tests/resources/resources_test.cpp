// Every resource that the libraries ask QWRES for is there, and every format takes what its
// callers pass. The named ids come from the headers themselves, so a new one is checked at once;
// the tables here say only what a name stands for where it is not a single string.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <variant>

#include "platform/dialog_template.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "sched/attendees.h"
#include "sched/message_type.h"
#include "sched/repeat.h"
#include "services/directory.h"
#include "services/ids/agent.h"
#include "services/ids/agent_client.h"
#include "services/ids/calendar.h"
#include "services/ids/common.h"
#include "services/ids/controls.h"
#include "services/ids/damaged_files.h"
#include "services/ids/database.h"
#include "services/ids/dates.h"
#include "services/ids/directory.h"
#include "services/ids/errors.h"
#include "services/ids/general.h"
#include "services/ids/pictures.h"
#include "services/ids/post_office.h"
#include "services/ids/pump.h"
#include "services/ids/repeat.h"
#include "services/resources.h"
#include "services/transport.h"
#include "services/vim.h"
#include "tests/support/site_test.h"

namespace brevon::ids {
namespace {

struct NamedId {
  std::string_view header;
  std::string_view name;
  std::variant<uint16_t, const char*, DatePictures, IntervalTexts> value;
};

const NamedId kNamedIds[] = {
#define NAMED_ID(header, name) {header, #name, name},
#include "named_ids.inc"
#undef NAMED_ID
};

/// A resource that is asked for, and the name under which it is asked.
struct Wanted {
  ResourceType type;
  ResourceId id;
  std::string what;
};

constexpr uint16_t kDetailNames = 4;
constexpr uint16_t kMonths = 12;

/// The named numbers that stand for several resources in a row, or for none.
struct Rule {
  std::string_view name;
  ResourceType type;
  uint16_t count;  ///< 0: a control, an offset or a count, which is no resource.
};

constexpr Rule kRules[] = {
    // Series of strings.
    {"kFirstMessageTypeName", RT_STRING, kMsgNonDelivery + 1},
    {"kFirstDetailName", RT_STRING, kDetailNames},
    {"kFirstStatus", RT_STRING, kStatusIndexCount},
    {"kFirstSubject", RT_STRING, kLastMessageType + 1},
    {"kMailFirstHeadline", RT_STRING, kLastMessageType + 1},
    {"kMailStart", RT_STRING, 9},  // the start, then its eight lengths
    {"kMailFurtherStart", RT_STRING, 9},
    {"kAccessLevelNames", RT_STRING, kAccessLevelCount},
    {"kFullDayNames", RT_STRING, kDaysPerWeek},
    {"kShortDayNames", RT_STRING, kDaysPerWeek},
    {"kTwoLetterDayNames", RT_STRING, kDaysPerWeek},
    {"kDayInitials", RT_STRING, kDaysPerWeek},
    {"kFullMonthNames", RT_STRING, kMonths},
    {"kShortMonthNames", RT_STRING, kMonths},
    {"kOtherMonthNames", RT_STRING, kMonths},
    {"kZodiacNames", RT_STRING, kMonths},
    {"kDaySuffixes", RT_STRING, 31},
    {"kOrdinalWords", RT_STRING, 31},
    {"kSpecialDaysOfMonth", RT_STRING, kSpecialDayCount},
    {"kWeekdaysOfMonth", RT_STRING, kLastWeekCodes + kDaysPerWeek},
    // Pictures.
    {"kFirstStatusBitmap", RT_BITMAP, kStatusIndexCount},
    {"kFirstWaitCursor", RT_CURSOR, kWaitCursorFrames},
    {"kAgentMenu", RT_MENU, 1},
    // Controls of the dialogs, which are checked below; counts and offsets.
    {"kStatusText", RT_DIALOG, 0},
    {"kStatusGauge", RT_DIALOG, 0},
    {"kPasswordText", RT_DIALOG, 0},
    {"kSetPasswordButton", RT_DIALOG, 0},
    {"kDoNotWarnBox", RT_DIALOG, 0},
    {"kPickerNames", RT_DIALOG, 0},
    {"kChooserNames", RT_DIALOG, 0},
    {"access_list::kNamesButton", RT_DIALOG, 0},
    {"access_list::kAdd", RT_DIALOG, 0},
    {"access_list::kChange", RT_DIALOG, 0},
    {"access_list::kDelete", RT_DIALOG, 0},
    {"access_list::kList", RT_DIALOG, 0},
    {"access_list::kName", RT_DIALOG, 0},
    {"access_list::kOwnerLevel", RT_DIALOG, 0},
    {"access_list::kNoLevel", RT_DIALOG, 0},
    {"access_list::kPassword", RT_DIALOG, 0},
    {"access_list::kPickerArea", RT_DIALOG, 0},
    {"kFirstMailStatus", RT_STRING, 0},
    {"kMailWithoutAgentText", RT_STRING, 0},
    {"kNamedIntervals", RT_STRING, 0},
    {"kLaunchErrorCount", RT_STRING, 0},
    {"kAccessLevelCount", RT_STRING, 0},
    {"kSpecialDayCount", RT_STRING, 0},
};

/// The controls of each dialog that the code reaches by id.
const std::map<std::string_view, std::vector<uint16_t>> kControls = {
    {kSimpleStatusDialog, {kStatusText, kStatusGauge}},
    {kCancelStatusDialog, {kStatusText, kStatusGauge, IDCANCEL}},
    {kAccessListDialog,
     {access_list::kNamesButton, access_list::kAdd, access_list::kChange, access_list::kDelete,
      access_list::kList, access_list::kName, access_list::kOwnerLevel, access_list::kNoLevel,
      access_list::kPassword, access_list::kPickerArea}},
    {kPasswordDialog, {kPasswordText, IDOK, IDCANCEL}},
    {kVerifyPasswordDialog, {kPasswordText, IDOK, IDCANCEL}},
    {kLegacyPasswordDialog, {kPasswordText, IDOK, IDCANCEL}},
    {kNoPasswordDialog, {kSetPasswordButton, kDoNotWarnBox, IDOK, IDCANCEL}},
    {kNamePickerDialog, {kPickerNames, IDOK, IDCANCEL}},
    {kNameChooserDialog, {kChooserNames, IDOK, IDCANCEL}},
    {kPreferencesDialog,
     {kPrefsHelp, kPrefsMailSystem, kPrefsUserNameLabel, kPrefsUserName, kPrefsContainerPathLabel,
      kPrefsContainerPath, kPrefsGatewaySession, kPrefsAgentName, kPrefsOutputDetail,
      kPrefsMaxLogFiles, kPrefsLogFilesDir, kPrefsPollFrequency, kPrefsRetryFrequency, IDOK,
      IDCANCEL}},
};

/// The kind of picture that a name in the pictures' header stands for.
std::optional<ResourceType> PictureType(std::string_view name) {
  if (name.ends_with("Cursor")) return RT_CURSOR;
  if (name.ends_with("Icon")) return RT_ICON;
  if (name.ends_with("Bitmap") || name.ends_with("Pattern") || name.ends_with("Glyphs")) {
    return RT_BITMAP;
  }
  return std::nullopt;
}

void AddSeries(std::vector<Wanted>& wanted, ResourceType type, uint16_t first, uint16_t count,
               std::string_view what) {
  for (uint16_t n = 0; n < count; ++n) {
    wanted.push_back({type, static_cast<uint16_t>(first + n),
                      std::string(what) + (count > 1 ? " + " + std::to_string(n) : "")});
  }
}

/// Everything that the named ids ask for. A name that no rule covers is one string, or, among the
/// pictures, one picture of the kind that its name ends in; one that ends otherwise is
/// `unclassified`, so that a new kind of id is thought about here.
std::vector<Wanted> NamedResources(std::vector<std::string>& unclassified) {
  std::vector<Wanted> wanted;
  for (const auto& [header, name, value] : kNamedIds) {
    const std::string what = std::string(header) + ": " + std::string(name);
    if (const auto* dialog = std::get_if<const char*>(&value)) {
      wanted.push_back({RT_DIALOG, *dialog, what});
    } else if (const auto* pictures = std::get_if<DatePictures>(&value)) {
      AddSeries(wanted, RT_STRING, pictures->short_date, 1, what + ".short_date");
      AddSeries(wanted, RT_STRING, pictures->long_date, 1, what + ".long_date");
    } else if (const auto* intervals = std::get_if<IntervalTexts>(&value)) {
      AddSeries(wanted, RT_STRING, intervals->first, kNamedIntervals, what + ".first");
      AddSeries(wanted, RT_STRING, intervals->format, 1, what + ".format");
    } else {
      const uint16_t id = std::get<uint16_t>(value);
      const auto rule = std::ranges::find(kRules, name, &Rule::name);
      if (rule != std::end(kRules)) {
        AddSeries(wanted, rule->type, id, rule->count, what);
      } else if (header == "pictures.h") {
        const std::optional<ResourceType> type = PictureType(name);
        if (!type) {
          unclassified.push_back(what);
          continue;
        }
        // A scroll button's pressed picture has the next id.
        const bool paired = name.starts_with("kScroll");
        AddSeries(wanted, *type, id, paired ? 2 : 1, what);
      } else {
        AddSeries(wanted, RT_STRING, id, 1, what);
      }
    }
  }
  return wanted;
}

/// What the code asks for by offsets that no header names one by one.
std::vector<Wanted> OffsetResources() {
  std::vector<Wanted> wanted;
  for (const VIMSTATUS status :
       {kVimFailure, kVimBadHandle, kVimBadParameter, kVimBufferTooSmall, kVimBadSelector,
        kVimNotInitialized, kVimLogonRefused, kVimAccessDenied, kVimUnknownRecipient, kVimDiskFull,
        kVimTooLarge, kVimUnknownCapability, kVimNoSuchMessage, kVimIncompleteMessage,
        kVimRecipientFormRefused, kVimNotSupported, kVimNoMoreMessages, kVimItemNotSaved}) {
    AddSeries(wanted, RT_STRING, kFirstMailStatus + status, 1,
              "kFirstMailStatus + " + std::to_string(status));
  }
  for (uint16_t error = kDirErrorBadContext; error <= kDirErrorBadReference; ++error) {
    AddSeries(wanted, RT_STRING, kDirectoryError + error, 1,
              "kDirectoryError + " + std::to_string(error));
  }
  for (uint16_t error = kXportErrorNotLoggedOn; error <= kXportErrorSessionBusy; ++error) {
    AddSeries(wanted, RT_STRING, kTransportError + error, 1,
              "kTransportError + " + std::to_string(error));
  }
  // Mail for people where agents get no text has a copy of every piece.
  for (const uint16_t piece : {kMailOpening, kMailClosing, kMailComment, kMailFirstOriginator,
                               kMailOriginator, kMailRepeat, kMailFirstStranger, kMailStranger,
                               kMailRoom, kMailBody, kMailFirstAttendee, kMailAttendee}) {
    AddSeries(wanted, RT_STRING, piece + kMailWithoutAgentText, 1,
              std::to_string(piece) + " + kMailWithoutAgentText");
  }
  for (const uint16_t start : {kMailStart, kMailFurtherStart}) {
    AddSeries(wanted, RT_STRING, start + kMailWithoutAgentText, 9,
              std::to_string(start) + " + kMailWithoutAgentText");
  }
  AddSeries(wanted, RT_STRING, kMailFirstHeadline + kMailWithoutAgentText, kLastMessageType + 1,
            "kMailFirstHeadline + kMailWithoutAgentText");
  return wanted;
}

using Resources = testing::SiteTest;

std::string Describe(const Wanted& wanted) {
  return wanted.what + (wanted.id.name ? std::string(" \"") + wanted.id.name + '"'
                                       : " (" + std::to_string(wanted.id.number) + ")");
}

TEST_F(Resources, EveryIdThatTheCodeAsksForHasItsResource) {
  std::vector<std::string> unclassified;
  std::vector<Wanted> wanted = NamedResources(unclassified);
  EXPECT_EQ(unclassified, std::vector<std::string>{}) << "Say in the test what these stand for.";
  // The generated list must really come from the headers.
  ASSERT_GT(std::size(kNamedIds), 250u);
  std::ranges::move(OffsetResources(), std::back_inserter(wanted));

  const HINSTANCE resources = RESOURCEGETHANDLE();
  ASSERT_TRUE(resources);
  for (const Wanted& one : wanted) {
    EXPECT_FALSE(LoadResource(resources, one.type, one.id).empty()) << Describe(one);
  }
}

TEST_F(Resources, DialogsAndTheMenuHaveTheControlsAndCommandsThatTheCodeUses) {
  const HINSTANCE resources = RESOURCEGETHANDLE();
  for (const auto& [name, controls] : kControls) {
    const std::optional<DialogTemplate> dialog =
        DialogTemplate::Decode(LoadResource(resources, RT_DIALOG, name.data()));
    ASSERT_TRUE(dialog) << name;
    for (const uint16_t id : controls) {
      EXPECT_TRUE(std::ranges::find(dialog->items, id, &DialogItem::id) != dialog->items.end())
          << name << " lacks control " << id;
    }
  }
  const HMENU menu = LoadMenu(resources, kAgentMenu);
  ASSERT_TRUE(menu);
  for (const uint16_t command :
       {kStopCommand, kStartCommand, kPreferencesCommand, kStatisticsCommand, kExitCommand}) {
    EXPECT_NE(GetMenuState(menu, command, MF_BYCOMMAND), -1) << command;
  }
  DestroyMenu(menu);
}

// --- Formats ---

/// What the callers of a string pass, one letter an argument: s a text, w a number of 16 bits
/// (d, i, u, x, X, c), l one of 32 (the same with l). After a "|" come arguments that the format
/// may leave out, because the callers pass the same to strings of one series that differ there.
struct Signature {
  uint16_t first;
  uint16_t count;
  std::string_view arguments;
};

const Signature kSignatures[] = {
    // The agent.
    {kPlainText, 1, "s"},
    {kTimestampFormat, 1, "s"},
    {kAgentServing, 1, "s"},
    {kFatalErrorSurvived, 1, "ss"},
    {kErrorWithoutText, 1, "ss"},
    {kSettingMissing, 1, "sss"},
    {kDetailOutOfRange, 1, "sss"},
    {kIntervalNotANumber, 1, "ssssw"},
    {kClaimNotTaken, 1, "ss"},
    {kMailStatus, 1, "ssl"},
    {kMailSystemUnsupported, 1, "ss"},
    {kMailSystemUnexpected, 1, "ssss"},
    {kMailCallMissing, 1, "sw"},
    {kMailVersion, 1, "sls"},
    {kMailExtensions, 1, "sl"},
    {kAgentNotListed, 1, "s"},
    {kAttributeMissing, 1, "ss"},
    {kOpeningMailFile, 1, "s"},
    {kMovedForRetry, 1, "s"},
    {kMovedForFinalRetry, 1, "s"},
    {kMovedAsFailed, 1, "s"},
    {kMovedAsOtherMail, 1, "s"},
    {kMessageLacksSender, 1, "s"},
    {kMessageLacksItem, 1, "s"},
    {kMailLacksData, 1, "s"},
    {kMessageInterrupted, 1, "s"},
    {kMessageFrom, 1, "s"},
    {kServingRecipient, 1, "s"},
    {kMessageServed, 1, "s"},
    {kMessageClass, 1, "s"},
    {kRemovingMessage, 1, "s"},
    {kSavingData, 1, "ss"},
    {kAgentBlock, 1, "s"},
    {kSavingAttachment, 1, "ss"},
    {kSentOnBehalf, 1, "s"},
    {kMessageDate, 1, "s"},
    {kAttachmentMissing, 1, "s"},
    {kMessageType, 1, "sw"},
    {kDeliveryReport, 1, "s"},
    {kNotSchedulingData, 1, "s"},
    {kSenderForged, 1, "ss"},
    {kMessageMalformed, 1, "sw"},
    {kNameAmbiguous, 1, "s"},
    {kSenderNotListed, 1, "s"},
    {kNoticeCode, 1, "l"},
    {kNoticeReason, 1, "s"},
    {kNoticeRecipient, 1, "s"},
    {kSenderServedBy, 1, "ss"},
    {kNoticeToAgent, 1, "s"},
    {kSenderHasNoAgent, 1, "s"},
    {kPlainNotice, 1, "sss"},
    {kRunningTime, 1, "swwww"},
    {kNewMessageCount, 1, "ll"},
    {kRejectedCount, 1, "ww"},
    {kReservedCount, 1, "l"},
    {kSentCount, 1, "l"},
    {kRetriedCount, 1, "ll"},
    {kForeignItemCount, 1, "l"},
    {kAlreadyRunning, 1, "s"},
    {kWindowTitle, 1, "s"},
    {kSettingWritten, 1, "ss"},
    {kSettingRemoved, 1, "s"},
    {kLogFileIs, 1, "s"},
    {kLogFileStarted, 1, "s"},
    {kLogFileName, 1, "w"},
    {kUserFileUnusable, 1, "ss"},
    {kApplyingMessage, 1, "s"},
    {kFilingMessage, 1, "s"},
    {kSendingMailNotice, 1, "s"},
    {kMailNoticeFailed, 1, "s"},
    {kUserFileMissing, 1, "s"},
    {kUserFileFound, 1, "s"},
    {kUserFileReadOnly, 1, "s"},
    {kFirstSubject, kLastMessageType + 1, "s"},
    // Repeats.
    {kRepeatText, 1, "sssss"},
    {kCustomRepeatText, 1, "ss"},
    {kTooManyDates, 1, "s"},
    {kDailyIntervals.format, 1, "l"},
    {kWeeklyIntervals.format, 1, "l"},
    {kMonthlyIntervals.format, 1, "l"},
    {kYearlyIntervals.format, 1, "l"},
    // Dates, fields and controls.
    {kOrdinalFormat, 1, "ws"},
    {kWholeNumberRange, 1, "ll"},
    {kNumberRange, 1, "ll"},
    {kDateRange, 1, "ss"},
    {kTimeRange, 1, "ss"},
    {kRangeDuration, 1, "ww"},
    // The database.
    {kNoLockFile, 1, "ss"},
    {kReadLockGate, 7, "s"},
    // The error display passes a number or a text, and a second text.
    {kFileInUse, 1, "s"},
    {kUnexpectedError, 1, "s"},
    {kInternalError, 1, "s"},
    {kOutOfDisk, 1, "s"},
    {kOutOfLocalMemory, 1, "w"},
    {kOutOfGlobalMemory, 1, "l"},
    {kCannotCreateFile, 1, "s"},
    {kFileNotFound, 1, "s"},
    {kFileExists, 1, "s"},
    {kTooManyFiles, 1, "s"},
    {kSystemError, 1, "ss"},
    {kCannotRead, 1, "s"},
    {kCannotWrite, 1, "s"},
    {kFormattedError, 1, "s"},
    {kWriteProtected, 1, "s"},
    {kNetworkAccessDenied, 1, "s"},
    {kNotOurFile, 1, "s"},
    {kCommonDialogError, 1, "s"},
    {kCommunicationError, 1, "s"},
    {kFileDamaged, 1, "s"},
    {kAccessDenied, 1, "s"},
    {kAccessTooLow, 1, "ss"},
    {kTableExists, 1, "s"},
    {kBadPath, 1, "s"},
    {kDataExchangeError, 1, "s"},
    {kNotSchedulingFile, 1, "s"},
    {kOldFileDamaged, 1, "s"},
    {kLaunchErrors, kLaunchErrorCount, "s"},
    // A user's file that cannot be used: its path, and the user's name.
    {kUserFileDamaged, 1, "ss"},
    {kFileCutShort, 8, "s"},
    // Where a repair's walk broke: the path, and where the object starts.
    {kObjectHeaderDamaged, 2, "sl"},
    {kUserSectionMissing, 4, "s"},
    // An entry whose times cannot be: the path, the user and the IDs, or the path and the IDs.
    {kEntryTimesDamaged, 1, "sss"},
    {kEntryTimesCannotBe, 1, "ss"},
    // The mark of a repair that gave up: its path.
    {kMarkSaysGaveUp, 1, "s"},
    // Both the command line and the agent.
    {kSiteOpen, 1, "s"},
    // The services: a service's own text takes the subject and the detail, its fallback the error
    // and the detail.
    {kNetworkError, 1, "s"},
    {kDirectoryError, 1, "ll"},
    {kDirectoryError + 1, 99, "|sl"},
    {kTransportError, 1, "ll"},
    {kTransportError + 1, 99, "|sl"},
};

/// The pieces of mail about meetings, each of which has a copy for mail without text for agents.
const Signature kMailSignatures[] = {
    {kMailFirstHeadline, kLastMessageType + 1, "|ss"},
    {kMailComment, 1, "s"},
    {kMailStart, 1, "s"},
    {kMailFurtherStart, 1, "s"},
    {kMailFirstOriginator, 2, "ss"},
    {kMailRepeat, 1, "s"},
    {kMailFirstStranger, 2, "s"},
    {kMailRoom, 2, "s"},
    {kMailFirstAttendee, 2, "ss"},
    // A length: the hours, or the minutes when there are none, then the minutes.
    {kMailStart + 1, 4, "w|w"},
    {kMailStart + 5, 4, "ww"},
    {kMailFurtherStart + 1, 4, "w|w"},
    {kMailFurtherStart + 5, 4, "ww"},
};

/// The argument that each conversion of `format` reads, in the letters of `Signature`, by its
/// position in the arguments. Nothing when the format mixes positions with plain conversions.
std::optional<std::map<size_t, char>> Conversions(std::string_view format) {
  std::map<size_t, char> read;
  size_t next = 0;
  bool positional = false, plain = false;
  while (!format.empty()) {
    std::optional<size_t> reference;
    if (format.size() >= 3 && format[0] == '@' && IsDigit(format[1]) && format[1] != '0' &&
        format[2] == '%') {
      reference = format[1] - '1';
      format.remove_prefix(2);
    }
    if (format[0] != '%') {
      format.remove_prefix(1);
      continue;
    }
    format.remove_prefix(1);
    while (!format.empty() && std::string_view("-#0").find(format[0]) != std::string_view::npos)
      format.remove_prefix(1);
    while (!format.empty() && (IsDigit(format[0]) || format[0] == '.')) format.remove_prefix(1);
    const bool is_long = !format.empty() && format[0] == 'l';
    if (is_long) format.remove_prefix(1);
    if (format.empty()) break;
    const char type = format[0];
    format.remove_prefix(1);
    char kind = 0;
    if (type == 's') {
      kind = 's';
    } else if (std::string_view("diuxXc").find(type) != std::string_view::npos) {
      kind = is_long ? 'l' : 'w';
    } else {
      continue;  // "%%" and the like stand for themselves
    }
    positional = positional || reference;
    plain = plain || !reference;
    read[reference.value_or(next++)] = kind;
  }
  if (positional && plain) return std::nullopt;
  return read;
}

/// Why `format` does not take `arguments`; empty when it does.
std::string Mismatch(std::string_view format, std::string_view arguments) {
  const std::optional<std::map<size_t, char>> read = Conversions(format);
  if (!read) return "mixes numbered and plain conversions";
  const size_t optional_from = std::min(arguments.find('|'), arguments.size());
  std::string passed(arguments);
  std::erase(passed, '|');
  for (const auto& [position, kind] : *read) {
    if (position >= passed.size()) return "reads argument " + std::to_string(position + 1);
    if (passed[position] != kind) {
      return "reads argument " + std::to_string(position + 1) + " as " + kind + ", not " +
             passed[position];
    }
  }
  for (size_t position = 0; position < optional_from; ++position) {
    if (!read->contains(position)) return "leaves out argument " + std::to_string(position + 1);
  }
  return {};
}

TEST_F(Resources, FormatsReadTheArgumentsThatTheirCallersPass) {
  std::map<uint16_t, std::string_view> signatures;
  const auto add = [&](const Signature& signature, uint16_t offset) {
    for (uint16_t n = 0; n < signature.count; ++n) {
      EXPECT_TRUE(signatures.emplace(signature.first + offset + n, signature.arguments).second)
          << "Two signatures for " << signature.first + offset + n;
    }
  };
  for (const Signature& signature : kSignatures) add(signature, 0);
  for (const Signature& signature : kMailSignatures) {
    add(signature, 0);
    add(signature, kMailWithoutAgentText);
  }
  std::vector<std::string> wrong;
  size_t checked = 0;
  for (uint32_t id = 0; id <= UINT16_MAX; ++id) {
    const std::string format = SystemString(static_cast<uint16_t>(id));
    if (format.empty()) continue;
    ++checked;
    const auto found = signatures.find(static_cast<uint16_t>(id));
    const std::string why = Mismatch(format, found == signatures.end() ? "" : found->second);
    if (!why.empty()) wrong.push_back(std::to_string(id) + " \"" + format + "\" " + why);
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_GT(checked, 500u);
}

TEST(FormatCheck, FindsWhatWouldReadAsZeroOrEmpty) {
  struct Case {
    std::string_view format, arguments, expected;
  };
  const Case kCases[] = {
      {"%s is now %s.", "ss", ""},
      {"%s is now %s.", "s", "reads argument 2"},
      {"Code: %lu", "w", "reads argument 1 as l, not w"},
      {"%u bytes", "s", "reads argument 1 as w, not s"},
      {"Stopped.", "s", "leaves out argument 1"},
      {"%s (%u)", "s|w", ""},
      {"%s", "s|w", ""},
      {"@2%s then @1%d", "ws", ""},
      {"@2%s then @1%s", "ws", "reads argument 1 as s, not w"},
      {"@1%s and %s", "ss", "mixes numbered and plain conversions"},
      {"100%% sure", "", ""},
      {"%-08.3lX|%c", "lw", ""},
  };
  for (const auto& [format, arguments, expected] : kCases) {
    EXPECT_EQ(Mismatch(format, arguments), expected) << format;
  }
}

}  // namespace
}  // namespace brevon::ids
