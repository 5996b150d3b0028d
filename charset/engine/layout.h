// The bytes of a table and of the table library file. See docs/table-library.md.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brevon::charset {

inline constexpr uint16_t kSignature = 0x3354;  // "T3"
inline constexpr uint16_t kSwappedSignature = 0x5433;
constexpr bool IsSignature(uint16_t word) {
  return word == kSignature || word == kSwappedSignature;
}

inline constexpr size_t kMaxTableSize = 0xFFFF;
inline constexpr uint16_t kAnyCharset = 0xFFFE;

enum class TableClass : uint16_t {
  kTranslation = 1,
  kLeadByte,
  kNonSpacing,
  kCollate,
  kContraction,
  kCompose,
  kToHalfPitch,
  kToFullPitch,
  kToUpper,
  kToLower,
  kPreToComp,
  kCompToPre,
  kProperty,
  kFallback,
  kStripAccents,
  kExpansion,
  kNameToCharset,
  kCharsetToName,
};
inline constexpr size_t kTableClasses = 18;

/// Offsets in the header of a table, and in its copy in the index.
namespace header {
inline constexpr size_t kName = 2;
inline constexpr size_t kCharset = 130;
inline constexpr size_t kClass = 132;
inline constexpr size_t kRevision = 134;
inline constexpr size_t kCountries = 136;
inline constexpr size_t kLanguages = 160;
inline constexpr size_t kLowerCaseBit = 185;
inline constexpr size_t kUpperCaseBit = 186;
inline constexpr size_t kPlainLetters = 187;
inline constexpr size_t kSize = 192;

// Only in a translation table.
inline constexpr size_t kSecondName = 192;
inline constexpr size_t kSecondCharset = 320;
inline constexpr size_t kReverseChain = 322;
inline constexpr size_t kTranslationSize = 326;

// Only in the index: "#" and the table's number.
inline constexpr size_t kNumber = 322;

inline constexpr size_t kNameSize = 128;
inline constexpr size_t kCells = 8;
inline constexpr size_t kCellSize = 3;
}  // namespace header

inline constexpr size_t kMainHeaderSize = 4;
inline constexpr size_t kSubTableHeaderSize = 14;

/// How a target is stored. Any other value is as many raw bytes as `WidthOf` says.
enum TargetKind : uint8_t {
  kOneByte = 1,
  kTwoBytes = 2,
  kPerSubTable = 0x24,
  kByteString = 0x25,
  kOneVmbcs = 0x43,
  kTwoVmbcs = 0x44,
  kThreeVmbcs = 0x45,
  kWord = 0x82,
  kLong = 0x84,
};
constexpr size_t WidthOf(uint8_t kind) { return kind & 0x1F; }

/// What a character yields when no sub-table covers it. Any other value is `kNoTarget`.
enum class FailureAction : uint8_t {
  kNoTarget,
  kEcho,
  kZero,
  kOne,
  kZeroByte,
  kZeroWord,
  kZeroLong,
};

enum class SubTableType : uint8_t { kArray, kSorted, kRange, kComputed };

/// What a computed sub-table does to the key. Any other value is `kKeep`.
enum class Operation : uint8_t {
  kKeep,
  kToWeight,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kShiftLeft,
  kShiftRight,
  kAnd,
  kOr,
  kAddGroup,
  kDropGroup,
};

/// The bits of a target of a property table.
enum Property : uint16_t {
  kControl = 0x0002,
  kForcedBreak = 0x0004,
  kHexDigit = 0x0100,
  kLowerCase = 0x0200,
  kDigit = 0x0400,
  kPunctuation = 0x0800,
  kSpace = 0x1000,
  kUpperCase = 0x4000,
};

// The bits of a target of a collation table that have a fixed meaning.
inline constexpr uint32_t kSecondaryBit = 0x2000;
inline constexpr uint32_t kExpandsBit = 0x4000;
inline constexpr uint32_t kContractsBit = 0x8000;

namespace library {
inline constexpr char kFileName[] = "BRVCSW10.TLB";
inline constexpr size_t kNameSize = 32;
inline constexpr size_t kHeaderSize = 40;
inline constexpr size_t kMaxIndexSize = 32'200;
inline constexpr size_t kDirectoryEntrySize = 8;
}  // namespace library

}  // namespace brevon::charset
