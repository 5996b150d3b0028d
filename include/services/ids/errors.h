// The ids of the strings with which errors are shown.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kGoOnQuestion = 5000;
inline constexpr uint16_t kOutOfMemory = 10003;
inline constexpr uint16_t kBadInstallation = 10005;
inline constexpr uint16_t kFieldOverflow = 10103;
inline constexpr uint16_t kFileInUse = 10104;
inline constexpr uint16_t kUnexpectedError = 11000;
inline constexpr uint16_t kInternalError = 11001;
inline constexpr uint16_t kOutOfDisk = 11002;
inline constexpr uint16_t kOutOfLocalMemory = 11003;
inline constexpr uint16_t kOutOfGlobalMemory = 11004;
inline constexpr uint16_t kOutOfResources = 11005;
inline constexpr uint16_t kCannotCreateFile = 11006;
inline constexpr uint16_t kFileNotFound = 11007;
inline constexpr uint16_t kFileExists = 11008;
inline constexpr uint16_t kTooManyFiles = 11009;
inline constexpr uint16_t kSystemError = 11010;
inline constexpr uint16_t kCannotRead = 11011;
inline constexpr uint16_t kCannotWrite = 11012;
inline constexpr uint16_t kFormattedError = 11013;
inline constexpr uint16_t kWriteProtected = 11014;
inline constexpr uint16_t kNetworkAccessDenied = 11015;
inline constexpr uint16_t kLinkToItself = 11016;
inline constexpr uint16_t kAlreadyLinked = 11017;
inline constexpr uint16_t kDeletedByAnother = 11018;
inline constexpr uint16_t kNotOurFile = 11019;
inline constexpr uint16_t kNoPrinter = 11020;
inline constexpr uint16_t kClipboardBusy = 11021;
inline constexpr uint16_t kCommonDialogError = 11023;
inline constexpr uint16_t kCommunicationError = 11024;
inline constexpr uint16_t kPrinterError = 11025;
inline constexpr uint16_t kBadBitmap = 11026;
inline constexpr uint16_t kBadMetafile = 11027;
inline constexpr uint16_t kFileDamaged = 11028;
inline constexpr uint16_t kAccessDenied = 11029;
inline constexpr uint16_t kAccessTooLow = 11031;
inline constexpr uint16_t kTableExists = 11038;
inline constexpr uint16_t kBadPath = 11040;
inline constexpr uint16_t kTableDeleted = 11041;
inline constexpr uint16_t kDataExchangeError = 11042;
inline constexpr uint16_t kNotSchedulingFile = 11043;
inline constexpr uint16_t kBadPassword = 11044;
inline constexpr uint16_t kErrorCaption = 13000;
inline constexpr uint16_t kRecordLocked = 15007;
inline constexpr uint16_t kOldFileDamaged = 29904;

/// Plus the code with which a program failed to start. Not every code has a string.
inline constexpr uint16_t kLaunchErrors = 10010;
inline constexpr uint16_t kLaunchErrorCount = 32;

/// Plus an access level.
inline constexpr uint16_t kAccessLevelNames = 11032;
inline constexpr uint16_t kAccessLevelCount = 6;

}  // namespace brevon::ids
