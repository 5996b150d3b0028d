// Where the tests find things in a database file's plain bytes, written down from the format
// document and not taken from the library, so that the tests check the library against the format.
#pragma once

#include <cstdint>

namespace brevon::testing::layout {

// The tags of the system's own objects; a record's tag is its table's type.
inline constexpr int32_t kTableTag = -1;
inline constexpr int32_t kNodeTag = -2;
inline constexpr int32_t kFieldTag = -3;
inline constexpr int32_t kFreeTag = -4;
inline constexpr int32_t kLinkTag = -5;
inline constexpr int32_t kAccessTag = -6;
inline constexpr int32_t kFreeListTag = -13;

/// What every object starts with.
namespace object {
inline constexpr uint32_t kTag = 0;
inline constexpr uint32_t kOffset = 4;
inline constexpr uint32_t kSize = 8;
inline constexpr uint32_t kId = 12;  ///< The id's sequence; its ticks follow.
inline constexpr uint32_t kTicks = 16;
inline constexpr uint32_t kStamp = 20;
/// The first member after the header, which in most objects is the next one in a chain.
inline constexpr uint32_t kNext = 24;
}  // namespace object

/// The object at offset 0.
namespace header {
inline constexpr uint32_t kFirstAccessEntry = 60;
inline constexpr uint32_t kPassword = 108;
inline constexpr uint32_t kPasswordSize = 32;
inline constexpr uint32_t kFirstTable = 364;
inline constexpr uint32_t kRevision = 360;
inline constexpr uint32_t kLastTable = 368;
inline constexpr uint32_t kDefaultLevel = 382;
inline constexpr uint32_t kIndexMaintenance = 390;
}  // namespace header

namespace table {
inline constexpr uint32_t kFirstIndex = 36;
inline constexpr uint32_t kFirstField = 40;
inline constexpr uint32_t kType = 44;
inline constexpr uint32_t kFixedSize = 48;
inline constexpr uint32_t kTombstones = 52;
inline constexpr uint32_t kFileReference = 56;  ///< Where an included table comes from.
inline constexpr uint32_t kFieldCount = 66;
inline constexpr uint32_t kOwnerOnly = 70;
}  // namespace table

namespace field {
inline constexpr uint32_t kTable = 24;  ///< The id of the table.
inline constexpr uint32_t kNext = 32;
inline constexpr uint32_t kNumber = 36;
inline constexpr uint32_t kTypeWord = 38;
inline constexpr uint32_t kSlot = 42;
}  // namespace field

namespace record {
inline constexpr uint32_t kTable = 24;  ///< The id of the table.
inline constexpr uint32_t kFirstLink = 32;
inline constexpr uint32_t kConfidential = 38;
}  // namespace record

/// The end of a link that one record holds.
namespace link {
inline constexpr uint32_t kPrevious = 24;
inline constexpr uint32_t kNext = 28;
inline constexpr uint32_t kRecord = 32;
inline constexpr uint32_t kTable = 40;
inline constexpr uint32_t kOtherRecord = 48;
inline constexpr uint32_t kOtherTable = 56;
inline constexpr uint32_t kFileReference = 64;
inline constexpr uint32_t kPartner = 72;
}  // namespace link

/// A node of a counted B-tree, and its entries after the header.
namespace node {
inline constexpr uint32_t kPrevious = 32;
inline constexpr uint32_t kNext = 36;
inline constexpr uint32_t kCapacity = 40;
inline constexpr uint32_t kCount = 44;
inline constexpr uint32_t kTotal = 48;
inline constexpr uint32_t kConfidential = 52;
inline constexpr uint32_t kField = 56;
inline constexpr uint32_t kKeySize = 58;
inline constexpr uint32_t kLevel = 60;
inline constexpr uint32_t kFlags = 62;
inline constexpr uint32_t kSecondaries = 64;
inline constexpr uint16_t kInner = 1;
inline constexpr uint16_t kTombstones = 2;
inline constexpr uint32_t kHeaderSize = 76;
// An entry: what it points to, with its low bits as marks, then its counts and its key.
inline constexpr uint32_t kEntryTotal = 4;
inline constexpr uint32_t kEntryConfidential = 8;
inline constexpr uint32_t kEntryKey = 12;
inline constexpr uint32_t kMarks = 3;
inline constexpr uint32_t kGroupMark = 1;  ///< The entry leads to a tree of equal keys.
// A text key: where the text lies in its record, and the record.
inline constexpr uint32_t kTextKeyPlace = 0;
inline constexpr uint32_t kTextKeyRecord = 4;
}  // namespace node

namespace access {
inline constexpr uint32_t kLevel = 28;
inline constexpr uint32_t kDirectoryValue = 30;
inline constexpr uint32_t kName = 32;
}  // namespace access

}  // namespace brevon::testing::layout
