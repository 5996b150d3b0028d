// The ids of the strings with which errors are shown. Beside each stands what its format takes;
// the others take nothing.
#pragma once

#include <cstdint>

namespace brevon::ids {

inline constexpr uint16_t kGoOnQuestion = 5000;
inline constexpr uint16_t kOutOfMemory = 10003;
inline constexpr uint16_t kBadInstallation = 10005;
inline constexpr uint16_t kFieldOverflow = 10103;
inline constexpr uint16_t kFileInUse = 10104;          ///< The file.
inline constexpr uint16_t kUnexpectedError = 11000;    ///< The code's name.
inline constexpr uint16_t kInternalError = 11001;      ///< Likewise.
inline constexpr uint16_t kOutOfDisk = 11002;          ///< The file.
inline constexpr uint16_t kOutOfLocalMemory = 11003;   ///< The size, of 16 bits.
inline constexpr uint16_t kOutOfGlobalMemory = 11004;  ///< The size, of 32 bits.
inline constexpr uint16_t kOutOfResources = 11005;
inline constexpr uint16_t kCannotCreateFile = 11006;     ///< The file.
inline constexpr uint16_t kFileNotFound = 11007;         ///< The file.
inline constexpr uint16_t kFileExists = 11008;           ///< The file.
inline constexpr uint16_t kTooManyFiles = 11009;         ///< The file.
inline constexpr uint16_t kSystemError = 11010;          ///< The system's text, the file.
inline constexpr uint16_t kCannotRead = 11011;           ///< The file, or nothing.
inline constexpr uint16_t kCannotWrite = 11012;          ///< The file.
inline constexpr uint16_t kFormattedError = 11013;       ///< The whole text.
inline constexpr uint16_t kWriteProtected = 11014;       ///< The file.
inline constexpr uint16_t kNetworkAccessDenied = 11015;  ///< The file.
inline constexpr uint16_t kLinkToItself = 11016;
inline constexpr uint16_t kAlreadyLinked = 11017;
inline constexpr uint16_t kDeletedByAnother = 11018;
inline constexpr uint16_t kNotOurFile = 11019;  ///< The file.
inline constexpr uint16_t kNoPrinter = 11020;
inline constexpr uint16_t kClipboardBusy = 11021;
inline constexpr uint16_t kCommonDialogError = 11023;   ///< The code's name.
inline constexpr uint16_t kCommunicationError = 11024;  ///< A text.
inline constexpr uint16_t kPrinterError = 11025;
inline constexpr uint16_t kBadBitmap = 11026;
inline constexpr uint16_t kBadMetafile = 11027;
inline constexpr uint16_t kFileDamaged = 11028;   ///< The file.
inline constexpr uint16_t kAccessDenied = 11029;  ///< The file.
inline constexpr uint16_t kAccessTooLow = 11031;  ///< The level held, the level needed.
inline constexpr uint16_t kTableExists = 11038;   ///< The table.
inline constexpr uint16_t kBadPath = 11040;       ///< The path.
inline constexpr uint16_t kTableDeleted = 11041;
inline constexpr uint16_t kDataExchangeError = 11042;  ///< The code's name.
inline constexpr uint16_t kNotSchedulingFile = 11043;  ///< The file.
inline constexpr uint16_t kBadPassword = 11044;
inline constexpr uint16_t kErrorCaption = 13000;
inline constexpr uint16_t kRecordLocked = 15007;
inline constexpr uint16_t kOldFileDamaged = 29904;  ///< The file.

/// Plus the code with which a program failed to start; each takes the program. Not every code
/// has a string.
inline constexpr uint16_t kLaunchErrors = 10010;
inline constexpr uint16_t kLaunchErrorCount = 32;

/// Plus an access level.
inline constexpr uint16_t kAccessLevelNames = 11032;
inline constexpr uint16_t kAccessLevelCount = 6;

}  // namespace brevon::ids
