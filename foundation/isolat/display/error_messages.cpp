#include "foundation/isolat/display/error_messages.h"

#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "services/ids/errors.h"
#include "services/resources.h"

namespace brevon::isolat {
namespace {

/// What a message's format takes from the error record.
enum Details : uint8_t {
  kNothing,
  kText,
  kFormattedText,
  kValue,
  kNumber,
  kCodeName,
  kDosErrorAndText,
  kDialogErrorName,
  kExchangeErrorName,
  kAccessLevels,
};

struct Row {
  RV code;
  uint16_t string_id;
  uint16_t icon;
  Details details;
  bool system_caption = false;
};

constexpr uint16_t kStop = MB_ICONHAND;
constexpr uint16_t kInform = MB_ICONINFORMATION;
constexpr bool kSystemCaption = true;

constexpr Row kRows[] = {
    {RV_Failure, ids::kInternalError, kStop, kCodeName},
    {RV_OutOfDisk, ids::kOutOfDisk, kInform, kText},
    {RV_OutOfLocalMemory, ids::kOutOfLocalMemory, kStop, kValue},
    {RV_OutOfGlobalMemory, ids::kOutOfGlobalMemory, kInform, kNumber},
    {RV_UserError, ids::kOutOfResources, kInform, kNothing},
    {RV_GDIError, ids::kOutOfResources, kInform, kNothing},
    {RV_RecordLocked, ids::kRecordLocked, kInform, kNothing},
    {RV_AssertionFailure, ids::kInternalError, kStop, kCodeName},
    {RV_StageFailure, ids::kInternalError, kStop, kCodeName},
    {RV_FileCreationError, ids::kCannotCreateFile, kInform, kText},
    {RV_ClipboardAlreadyOpen, ids::kClipboardBusy, kInform, kNothing},
    {RV_NoFile, ids::kFileNotFound, kInform, kText},
    {RV_IntegrityFailure, ids::kFileDamaged, kInform, kText},
    {RV_FileExists, ids::kFileExists, kInform, kText},
    {RV_OSError, ids::kSystemError, kStop, kDosErrorAndText},
    {RV_ForceOSError, ids::kUnexpectedError, kStop, kCodeName},
    {RV_SeekFailure, ids::kInternalError, kStop, kCodeName},
    {RV_ReadFailure, ids::kCannotRead, kStop, kText},
    {RV_WriteFailure, ids::kCannotWrite, kStop, kText},
    {RV_MediaFailure, ids::kInternalError, kStop, kCodeName},
    {RV_FreeListFailure, ids::kCannotRead, kStop, kText},
    {RV_KernelError, ids::kUnexpectedError, kStop, kCodeName},
    {RV_ExecuteError, ids::kLaunchErrors, kInform, kText},
    {RV_AccessViolation, ids::kAccessTooLow, kStop, kAccessLevels},
    {RV_CommDlgError, ids::kCommonDialogError, kInform, kDialogErrorName},
    {RV_UnexpectedCommError, ids::kCommunicationError, kStop, kText},
    {RV_InvalidPlatformFile, ids::kNotOurFile, kInform, kText},
    {RV_FormattedText, ids::kFormattedError, kStop, kFormattedText},
    {RV_BadDIB, ids::kBadBitmap, kInform, kNothing},
    {RV_BadMetafile, ids::kBadMetafile, kInform, kNothing},
    {RV_PrinterError, ids::kPrinterError, kInform, kNothing},
    {RV_NoPrinterConnected, ids::kNoPrinter, kInform, kNothing},
    {RV_WriteProtect, ids::kWriteProtected, kStop, kText},
    {RV_NetworkAccessDenied, ids::kNetworkAccessDenied, kStop, kText},
    {RV_LinkSelf, ids::kLinkToItself, kInform, kNothing},
    {RV_LinkAlready, ids::kAlreadyLinked, kInform, kNothing},
    {RV_RemoteDelete, ids::kDeletedByAnother, MB_ICONEXCLAMATION, kNothing},
    {RV_TableExists, ids::kTableExists, kInform, kText},
    {RV_Brv10FileCorrupt, ids::kOldFileDamaged, kStop, kText, kSystemCaption},
    {RV_AccessDenied, ids::kAccessDenied, kStop, kText},
    {RV_BadPath, ids::kBadPath, kInform, kText},
    {RV_BufferNotLocked, ids::kUnexpectedError, kStop, kCodeName},
    {RV_TableDeleted, ids::kTableDeleted, kInform, kNothing, kSystemCaption},
    {RV_BadInstall, ids::kBadInstallation, kInform, kNothing, kSystemCaption},
    {RV_ODBCError, ids::kUnexpectedError, kStop, kCodeName},
    {RV_FieldOverflow, ids::kFieldOverflow, kInform, kNothing, kSystemCaption},
    {RV_DDEMLError, ids::kDataExchangeError, kInform, kExchangeErrorName},
    {RV_NotSchedulingFile, ids::kNotSchedulingFile, kInform, kText, kSystemCaption},
    {RV_BadPassword, ids::kBadPassword, kInform, kNothing, kSystemCaption},
    {RV_CriticalFault, ids::kInternalError, kStop, kCodeName},
};

/// Some launch errors have a message of their own; the others share the first.
uint16_t LaunchErrorId(uint16_t code) {
  const auto id = static_cast<uint16_t>(ids::kLaunchErrors + code);
  return code < ids::kLaunchErrorCount && !SystemString(id).empty() ? id : ids::kLaunchErrors;
}

std::string AccessLevelName(uint16_t level) {
  if (level >= ids::kAccessLevelCount) return "";
  return SystemString(static_cast<uint16_t>(ids::kAccessLevelNames + level));
}

std::optional<Row> RowFor(const OSERRORINFO& error) {
  const RV code = error.rv;
  if (code > RV_CriticalFault) return Row{code, ids::kUnexpectedError, kStop, kCodeName};
  if (code == RV_Failure && !GetProfileInt("Defensive", "ShowUIRVFailure", 0)) return std::nullopt;
  if (code == RV_OSError && error.dosError == kDosTooManyFiles) {
    return Row{code, ids::kTooManyFiles, kInform, kText};
  }
  if (code == RV_OSError && error.dosError == kDosSharingViolation) {
    return Row{code, ids::kFileInUse, kStop, kText};
  }
  for (Row row : kRows) {
    if (row.code != code) continue;
    if (code == RV_ExecuteError) row.string_id = LaunchErrorId(error.value);
    return row;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ErrorMessage> MessageFor(const OSERRORINFO& error) {
  const std::optional<Row> row = RowFor(error);
  if (!row) return std::nullopt;
  ErrorMessage message{row->string_id, row->icon, row->system_caption, {}, {}, {}};
  switch (row->details) {
    case kNothing:
      break;
    case kText:
      message.text = TextIn(error.text);
      break;
    case kFormattedText:
      message.text = TextIn(error.text3);
      break;
    case kValue:
      message.number = error.value;
      break;
    case kNumber:
      message.number = error.number;
      break;
    case kCodeName:
      message.text = OSERRORGETRVERRORSTRING(error.rv);
      break;
    case kDosErrorAndText:
      message.text = OSERRORGETOSERRORSTRING(error.dosError);
      message.text2 = TextIn(error.text);
      break;
    case kDialogErrorName:
      message.text = OSERRORGETCOMMDLGERRORSTRING(LOWORD(error.number));
      break;
    case kExchangeErrorName:
      message.text = OSERRORGETDDEMLERRORSTRING(LOWORD(error.number));
      break;
    case kAccessLevels:
      message.text = AccessLevelName(error.low);
      message.text2 = AccessLevelName(error.high);
      if (message.text.empty() || message.text2.empty()) return std::nullopt;
      break;
  }
  return message;
}

}  // namespace brevon::isolat
