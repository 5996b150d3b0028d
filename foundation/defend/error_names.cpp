// The texts for RV codes and for the error codes of DOS, the common dialogs and DDEML.

#include <algorithm>

#include "foundation/error.h"
#include "platform/file.h"
#include "platform/text.h"

namespace brevon::foundation {
namespace {

// A code and its text. The text is a literal, so a pointer to it stays good for the whole run.
struct CodeName {
  uint16_t code;
  const char* name;
};

// Takes the text from the spelling of the constant, so name and number cannot drift apart. `#code`
// keeps the spelling even if the constant is itself a macro.
#define NAMED(code) \
  CodeName { code, #code }
// clang-format off
constexpr CodeName kRvNames[] = {
    NAMED(RV_Success), NAMED(RV_Failure), NAMED(RV_OutOfDisk), NAMED(RV_OutOfLocalMemory),
    NAMED(RV_OutOfGlobalMemory), NAMED(RV_UserError), NAMED(RV_GDIError), NAMED(RV_FileLocked),
    NAMED(RV_RecordLocked), NAMED(RV_BadParms), NAMED(RV_Cancel), NAMED(RV_Retry), NAMED(RV_Abort),
    NAMED(RV_UserTerminatedProcess), NAMED(RV_AssertionFailure), NAMED(RV_StageFailure),
    NAMED(RV_FileCreationError), NAMED(RV_ClipboardAlreadyOpen), NAMED(RV_NoFile),
    NAMED(RV_IntegrityFailure), NAMED(RV_FileExists), NAMED(RV_OSError), NAMED(RV_ForceOSError),
    NAMED(RV_SeekFailure), NAMED(RV_ReadFailure), NAMED(RV_WriteFailure), NAMED(RV_MediaFailure),
    NAMED(RV_FreeListFailure), NAMED(RV_YearRange), NAMED(RV_MonthRange), NAMED(RV_DayRange),
    NAMED(RV_HourRange), NAMED(RV_MinuteRange), NAMED(RV_StructSizeError),
    NAMED(RV_StructPaddingError), NAMED(RV_StructMemberMisAligned),
    NAMED(RV_StructMemberCountError), NAMED(RV_KernelError), NAMED(RV_ExecuteError),
    NAMED(RV_BadDataPtr), NAMED(RV_BadCodePtr), NAMED(RV_StringNonExistant),
    NAMED(RV_NotVirtualFile), NAMED(RV_NoTable), NAMED(RV_AccessViolation), NAMED(RV_BadID),
    NAMED(RV_ReadPastEOF), NAMED(RV_NetworkDirectoryError), NAMED(RV_NetworkTransportError),
    NAMED(RV_NetworkNetDLLError), NAMED(RV_EndOfTable), NAMED(RV_InvalidVirtualFile),
    NAMED(RV_CommDlgError), NAMED(RV_NoNamedFile), NAMED(RV_BadMessage), NAMED(RV_Timeout),
    NAMED(RV_UnexpectedCommError), NAMED(RV_BadBrs), NAMED(RV_DuplicateValueInField),
    NAMED(RV_ForcedFailure), NAMED(RV_NotLocked), NAMED(RV_GPFault), NAMED(RV_Brevon1File),
    NAMED(RV_UserBreak), NAMED(RV_DivideByZero), NAMED(RV_FreetimeError), NAMED(RV_SecondRange),
    NAMED(RV_InvalidPlatformFile), NAMED(RV_ListBroken), NAMED(RV_TreeBroken),
    NAMED(RV_AlreadyInvited), NAMED(RV_StackOverrun), NAMED(RV_BadDIB), NAMED(RV_BadMetafile),
    NAMED(RV_PrinterError), NAMED(RV_RegDBError), NAMED(RV_NoPrinterConnected),
    NAMED(RV_IncomingCall), NAMED(RV_BufferTooSmall), NAMED(RV_WriteProtect),
    NAMED(RV_NetworkAccessDenied), NAMED(RV_LinkSelf), NAMED(RV_LinkAlready),
    NAMED(RV_RemoteDelete), NAMED(RV_Warning), NAMED(RV_TableExists), NAMED(RV_Brv10FileCorrupt),
    NAMED(RV_AccessDenied), NAMED(RV_BadPath), NAMED(RV_BufferNotLocked), NAMED(RV_TableDeleted),
    NAMED(RV_BadInstall), NAMED(RV_ODBCError), NAMED(RV_FieldOverflow), NAMED(RV_DDEMLError),
    NAMED(RV_NotSchedulingFile), NAMED(RV_BadPassword), NAMED(RV_CriticalFault),
};
// clang-format on
#undef NAMED

// The leading hex digit tells the dialogs apart: 1 for printing, 2 for fonts, 3 for file names, 4
// for find and replace, 5 for colours. Zero has an entry too, so it yields "CDERR_GENERALCODES"
// and not the fallback.
constexpr CodeName kCommonDialogNames[] = {
    {0x0000, "CDERR_GENERALCODES"},     {0x0001, "CDERR_STRUCTSIZE"},
    {0x0002, "CDERR_INITIALIZATION"},   {0x0003, "CDERR_NOTEMPLATE"},
    {0x0004, "CDERR_NOHINSTANCE"},      {0x0005, "CDERR_LOADSTRFAILURE"},
    {0x0006, "CDERR_FINDRESFAILURE"},   {0x0007, "CDERR_LOADRESFAILURE"},
    {0x0008, "CDERR_LOCKRESFAILURE"},   {0x0009, "CDERR_MEMALLOCFAILURE"},
    {0x000A, "CDERR_MEMLOCKFAILURE"},   {0x000B, "CDERR_NOHOOK"},
    {0x000C, "CDERR_REGISTERMSGFAIL"},  {0x1000, "PDERR_PRINTERCODES"},
    {0x1001, "PDERR_SETUPFAILURE"},     {0x1002, "PDERR_PARSEFAILURE"},
    {0x1003, "PDERR_RETDEFFAILURE"},    {0x1004, "PDERR_LOADDRVFAILURE"},
    {0x1005, "PDERR_GETDEVMODEFAIL"},   {0x1006, "PDERR_INITFAILURE"},
    {0x1007, "PDERR_NODEVICES"},        {0x1008, "PDERR_NODEFAULTPRN"},
    {0x1009, "PDERR_DNDMMISMATCH"},     {0x100A, "PDERR_CREATEICFAILURE"},
    {0x100B, "PDERR_PRINTERNOTFOUND"},  {0x100C, "PDERR_DEFAULTDIFFERENT"},
    {0x2000, "CFERR_CHOOSEFONTCODES"},  {0x2001, "CFERR_NOFONTS"},
    {0x2002, "CFERR_MAXLESSTHANMIN"},   {0x3000, "FNERR_FILENAMECODES"},
    {0x3001, "FNERR_SUBCLASSFAILURE"},  {0x3002, "FNERR_INVALIDFILENAME"},
    {0x3003, "FNERR_BUFFERTOOSMALL"},   {0x4000, "FRERR_FINDREPLACECODES"},
    {0x4001, "FRERR_BUFFERLENGTHZERO"}, {0x5000, "CCERR_CHOOSECOLORCODES"},
    {0xFFFF, "CDERR_DIALOGFAILURE"},
};

// These numbers overlap with those of the dialogs: 0x4001 is "DMLERR_BUSY" here and
// "FRERR_BUFFERLENGTHZERO" above. The tables must stay separate, and a caller has to know where a
// code came from.
constexpr CodeName kDdemlNames[] = {
    {0x4000, "DMLERR_ADVACKTIMEOUT"},       {0x4001, "DMLERR_BUSY"},
    {0x4002, "DMLERR_DATAACKTIMEOUT"},      {0x4003, "DMLERR_DLL_NOT_INITIALIZED"},
    {0x4004, "DMLERR_DLL_USAGE"},           {0x4005, "DMLERR_EXECACKTIMEOUT"},
    {0x4006, "DMLERR_INVALIDPARAMETER"},    {0x4007, "DMLERR_LOW_MEMORY"},
    {0x4008, "DMLERR_MEMORY_ERROR"},        {0x4009, "DMLERR_NOTPROCESSED"},
    {0x400A, "DMLERR_NO_CONV_ESTABLISHED"}, {0x400B, "DMLERR_POKEACKTIMEOUT"},
    {0x400C, "DMLERR_POSTMSG_FAILED"},      {0x400D, "DMLERR_REENTRANCY"},
    {0x400E, "DMLERR_SERVER_DIED"},         {0x400F, "DMLERR_SYS_ERROR"},
    {0x4010, "DMLERR_UNADVACKTIMEOUT"},     {0x4011, "DMLERR_UNFOUND_QUEUE_ID"},
};

// Sentences for people rather than names of constants. The number in brackets is typed by hand and
// has to agree with the constant beside it.
constexpr CodeName kDosTexts[] = {
    {kDosInvalidFunction, "Invalid Function Code (1)"},
    {kDosFileNotFound, "File not found (2)"},
    {kDosPathNotFound, "Path not found (3)"},
    {kDosTooManyFiles, "Too many open files (4)"},
    {kDosAccessDenied, "Access denied (5)"},
    {kDosInvalidHandle, "Invalid Handle (6)"},
    {kDosInvalidDrive, "Invalid drive (15)"},
    {kDosWriteProtected, "Write protected (19)"},
    {kDosSharingViolation, "Sharing violation (32)"},
    {kDosLockViolation, "Lock violation (33)"},
    {kDosNetworkAccessDenied, "Network Access denied (65)"},
};

/// The name of `code` in `kTable`, or `fallback` filled with it. Each table has its own buffer.
template <const auto& kTable>
const char* NameOf(uint16_t code, const char* fallback) {
  // Goes through the table from the start, so the entries need no order; if a code stood there
  // twice, the first would win.
  const auto found = std::ranges::find(kTable, code, &CodeName::code);
  if (found != std::end(kTable)) return found->name;
  // Shared by all calls for the same table, so an unknown code overwrites the text of the one
  // before: after 500 and then 501, both pointers read 501. A caller that needs the two together
  // must copy the first. `wsprintf` is not told the size, so a new fallback has to fit: the
  // longest now, "DDEML ErrorNo 65535", takes 20 bytes with its terminator.
  static char buffer[32];
  // `fallback` serves as the format and must contain exactly one `%d`. The code is unsigned and 16
  // bits wide, so the number printed is never negative.
  wsprintf(buffer, fallback, code);
  return buffer;
}

}  // namespace
}  // namespace brevon::foundation

using namespace brevon::foundation;

// `RV_Success` is in the table like any other code, so a caller that prints the text without
// checking for an error gets "RV_Success".
const char* OSERRORGETRVERRORSTRING(RV code) { return NameOf<kRvNames>(code, "ErrorNo (%d)"); }

// An unknown code appears in decimal although the table is in hex: 0x3004 gives "ErrorNo (12292)".
const char* OSERRORGETCOMMDLGERRORSTRING(uint16_t code) {
  return NameOf<kCommonDialogNames>(code, "ErrorNo (%d)");
}

// The fallback names DDEML, because a bare number could as well belong to a dialog: 0x4012 gives
// "DDEML ErrorNo 16402".
const char* OSERRORGETDDEMLERRORSTRING(uint16_t code) {
  return NameOf<kDdemlNames>(code, "DDEML ErrorNo %d");
}

// Known codes give a sentence, such as "File not found (2)"; others only the number, so 8 gives
// "OSErrorNo (8)".
const char* OSERRORGETOSERRORSTRING(uint16_t code) {
  return NameOf<kDosTexts>(code, "OSErrorNo (%d)");
}
