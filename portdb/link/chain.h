// The stored ends of a record's links: a chain, newest first, that the record's header points to.
#pragma once

#include "portdb/record/record.h"

namespace brevon::portdb {

namespace link_end {
inline constexpr uint32_t kSize = 84;
inline constexpr Member<uint32_t> kPrevious{24};
inline constexpr Member<uint32_t> kNext{28};
inline constexpr Member<DBUNIQID> kRecord{32};
inline constexpr Member<DBUNIQID> kTable{40};
inline constexpr Member<DBUNIQID> kOtherRecord{48};
inline constexpr Member<DBUNIQID> kOtherTable{56};
/// The reference record of the other end's file; none when it is the same file.
inline constexpr Member<DBUNIQID> kFileReference{64};
/// The id of the other end; none when that side has no end.
inline constexpr Member<DBUNIQID> kPartner{72};
inline constexpr Member<int32_t> kType{80};
}  // namespace link_end

/// The end at `offset`, which must be one of the record's.
std::optional<Object> ReadEnd(const Record& record, uint32_t offset);
std::optional<std::vector<Object>> ReadEnds(const Record& record);

// For these, the record is stored and locked, and its file's write lock is held. They leave the
// record's edits as they are: neither stored nor lost.

/// Stores an end that is complete but for its place, as the record's newest.
bool AddEnd(Record& record, Object end);
/// Frees the end with this id, if the record has it.
bool RemoveEnd(Record& record, DBUNIQID id);
/// Makes these of its ends, in this order, the record's chain.
bool Rechain(Record& record, std::span<Object> ends);

}  // namespace brevon::portdb
