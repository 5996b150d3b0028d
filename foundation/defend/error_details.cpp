/*
 * Stores the extra arguments of an error in the fields that its code calls for. A table maps
 * groups of codes to lists of small functions, each of which takes the next argument and writes
 * one place in the record. `StoreDetails` looks up the list and runs it in order, so the raiser
 * must pass the arguments in exactly that order.
 */
#include "foundation/defend/error_details.h"

#include "platform/file.h"
#include "platform/text.h"

namespace brevon::foundation {
namespace {

// A name that starts with this byte is not plain text and is copied unchanged by `kFile`.
constexpr char kEncodedName = '\xFF';
constexpr size_t kText2Size = 40;

/// Takes one detail off the list and stores it.
using Detail = void (*)(OSERRORINFO&, ArgList&);

// Reads no more than the field can hold, so a long text is cut off.
void StoreText(std::span<char> field, const char* text) {
  // A raiser may pass on a text from the record itself.
  const size_t length = CopyText(field, {text, strnlen(text, field.size())});
  // Clears the rest only after the copy: cleared earlier, a text that lies in this same field
  // would be lost. No end of a longer, older text stays behind.
  std::ranges::fill(field.subspan(length), '\0');
}

template <auto kField>
constexpr Detail kInteger =
    [](OSERRORINFO& error, ArgList& args) { error.*kField = args.Next().Number(); };

// Fills the whole field unless a smaller size is given, as for `kText2` and `kShortText3`.
template <auto kField, size_t kSize = sizeof(OSERRORINFO{}.*kField)>
constexpr Detail kString = [](OSERRORINFO& error, ArgList& args) {
  StoreText({error.*kField, kSize}, args.Next().Text());
};

constexpr Detail kValue = kInteger<&OSERRORINFO::value>;
constexpr Detail kLow = kInteger<&OSERRORINFO::low>;
constexpr Detail kHigh = kInteger<&OSERRORINFO::high>;
constexpr Detail kStage = kInteger<&OSERRORINFO::stage>;
constexpr Detail kNumber = kInteger<&OSERRORINFO::number>;
constexpr Detail kNumber2 = kInteger<&OSERRORINFO::number2>;
constexpr Detail kText = kString<&OSERRORINFO::text>;
constexpr Detail kText2 = kString<&OSERRORINFO::text2, kText2Size>;
constexpr Detail kText3 = kString<&OSERRORINFO::text3>;
// Uses only as much of `text3` as `text` could hold.
constexpr Detail kShortText3 = kString<&OSERRORINFO::text3, sizeof OSERRORINFO::text>;

constexpr Detail kFile = [](OSERRORINFO& error, ArgList& args) {
  const char* name = args.Next().Text();
  if (name[0] != kEncodedName) return StoreText(error.text, name);
  // Copies the full size of the field and looks for no terminator, so the source must have that
  // many bytes. The name may lie in the record itself, which `memmove` allows and `memcpy` would
  // not.
  std::memmove(error.text, name, sizeof error.text);
};
// Keeps the sign: the word 0xFFFF is taken as -1, where `kUnsignedWord` takes 65535.
constexpr Detail kSignedWord = [](OSERRORINFO& error, ArgList& args) {
  error.number = static_cast<int16_t>(args.Next().Word());
};
constexpr Detail kUnsignedWord = [](OSERRORINFO& error, ArgList& args) {
  error.number = args.Next().Word();
};
constexpr Detail kWindow = [](OSERRORINFO& error, ArgList& args) {
  error.number2 = args.Next().Word();
};
constexpr Detail kFunction = [](OSERRORINFO& error, ArgList& args) {
  error.failedFunction = args.Next().Pointer();
};
constexpr Detail kAddress = [](OSERRORINFO& error, ArgList& args) {
  const Arg address = args.Next();
  // Raisers may give the address as a pointer or as a number; without a pointer, the number
  // counts.
  error.address = address.Pointer() ? ToParam(address.Pointer()) : address.Number();
};
constexpr Detail kFormatter = [](OSERRORINFO& error, ArgList& args) {
  // Leaves an empty text when no formatter was passed. Otherwise the formatter reads the arguments
  // that follow it, so this has to be the last detail of a rule.
  error.text3[0] = '\0';
  const auto format = args.Next().Pointer<OSERRORFORMATPROC>();
  if (format) format(error.text3, sizeof error.text3, args);
};

// The lists only refer to arrays, which last as long as `kRules` because its braces create them. A
// `Rule` copied out of a temporary would be left without them.
struct Rule {
  std::initializer_list<RV> codes;
  std::initializer_list<Detail> details;
};

// The order within a rule matters: `RV_AccessViolation` takes low and then high, `RV_BadBrs` the
// reverse. A code should stand in one rule only, as the first match is used.
const Rule kRules[] = {
    {{RV_OutOfDisk, RV_FileLocked, RV_FileCreationError, RV_NoFile, RV_IntegrityFailure,
      RV_FileExists, RV_SeekFailure, RV_ReadFailure, RV_WriteFailure, RV_MediaFailure,
      RV_NotVirtualFile, RV_InvalidPlatformFile, RV_WriteProtect, RV_NetworkAccessDenied,
      RV_AccessDenied, RV_BadPath, RV_NotSchedulingFile},
     {kFile}},
    {{RV_BadParms, RV_NoTable, RV_Unnamed, RV_NoNamedFile, RV_UnexpectedCommError, RV_Brevon1File,
      RV_AlreadyInvited, RV_TableExists, RV_Brv10FileCorrupt},
     {kText}},
    {{RV_OutOfLocalMemory, RV_StringNonExistant, RV_GPFault, RV_UserBreak, RV_DivideByZero,
      RV_PrinterError},
     {kValue}},
    {{RV_YearRange, RV_MonthRange, RV_DayRange, RV_HourRange, RV_MinuteRange, RV_SecondRange},
     {kValue, kLow, kHigh}},
    {{RV_OutOfGlobalMemory, RV_RegDBError}, {kNumber}},
    {{RV_DDEMLError}, {kSignedWord}},
    {{RV_StructSizeError, RV_StructPaddingError, RV_StructMemberCountError, RV_ExecuteError},
     {kText, kValue}},
    {{RV_StructMemberMisAligned}, {kText, kText2, kValue}},
    {{RV_AccessViolation}, {kLow, kHigh}},
    {{RV_BadBrs}, {kHigh, kLow}},
    {{RV_DuplicateValueInField}, {kHigh}},
    {{RV_NetworkNetDLLError}, {kHigh, kLow, kText, kShortText3}},
    {{RV_NetworkDirectoryError, RV_NetworkTransportError, RV_FreetimeError, RV_BadID},
     {kNumber, kNumber2}},
    {{RV_ReadPastEOF}, {kFile, kNumber, kNumber2}},
    {{RV_StageFailure, RV_ForcedFailure}, {kStage}},
    {{RV_BadCodePtr}, {kText, kAddress}},
    {{RV_BadDataPtr}, {kText, kAddress, kNumber}},
    {{RV_RemoteDelete}, {kAddress}},
    {{RV_CommDlgError}, {kFunction, kUnsignedWord}},
    {{RV_FormattedText}, {kFormatter}},
    {{RV_InformationBox}, {kWindow, kValue}},
    {{RV_ODBCError}, {kValue, kLow, kNumber, kText, kText3}},
};

std::span<const Detail> DetailsOf(const OSERRORINFO& error) {
  // Here the DOS code decides, so `dosError` must be set before the details are stored. Only two
  // of its values come with a file name.
  if (error.rv == RV_OSError) {
    const bool names_file =
        error.dosError == kDosTooManyFiles || error.dosError == kDosSharingViolation;
    // A span of one element over the constant, or of none.
    return {&kFile, names_file ? 1u : 0u};
  }
  for (const Rule& rule : kRules) {
    if (std::ranges::count(rule.codes, error.rv)) return rule.details;
  }
  // Codes without a rule carry no details, and whatever the raiser passed is ignored.
  return {};
}

}  // namespace

void StoreDetails(OSERRORINFO& error, ArgList details) {
  // `error.rv` must already be set. Only `kFile` and `kText` write `text`; another detail that
  // does so would have to join the test below, which otherwise clears the field needlessly.
  const auto stores = DetailsOf(error);
  // The display prints `text`, which must not be left over from an older error.
  if (!std::ranges::count(stores, kFile) && !std::ranges::count(stores, kText))
    StoreText(error.text, "");
  for (const Detail store : stores) store(error, details);
}

}  // namespace brevon::foundation
