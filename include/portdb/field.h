// QWPORTDB: the fields of a table and their values in a record.
//
// A field number that the table does not have records `RV_Warning` and gives the failure value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "portdb/types.h"

/// One of the field types below, with any of the flags.
using DBTYPEWORD = uint16_t;

namespace brevon {

inline constexpr DBTYPEWORD kTypeByte = 1;      ///< `uint8_t`
inline constexpr DBTYPEWORD kTypeWord = 2;      ///< `uint16_t`
inline constexpr DBTYPEWORD kTypeLong = 3;      ///< `int32_t`
inline constexpr DBTYPEWORD kTypeFileName = 4;  ///< All 256 bytes of a virtual file name.
inline constexpr DBTYPEWORD kTypeFlags = 5;     ///< `uint16_t`
inline constexpr DBTYPEWORD kTypeText = 6;      ///< Variable. Ordered without regard to case.
inline constexpr DBTYPEWORD kTypeDateTime = 8;  ///< `OSDATETIME`; no-date-low until it is put.
inline constexpr DBTYPEWORD kTypeBytes9 = 9;    ///< 9, 10 and 11 are alike: variable bytes.
inline constexpr DBTYPEWORD kTypeBytes10 = 10;
inline constexpr DBTYPEWORD kTypeBytes11 = 11;
inline constexpr DBTYPEWORD kTypeTriple = 13;    ///< Three bytes, which take six when stored.
inline constexpr DBTYPEWORD kTypeUniqueId = 14;  ///< `DBUNIQID`
inline constexpr DBTYPEWORD kTypeData = 240;     ///< Variable bytes: a record's data block.
inline constexpr DBTYPEWORD kTypeMask = 0x01FF;

inline constexpr DBTYPEWORD kFieldManualIndex = 0x0200;  ///< See `DBINDEXSETMANUAL`.
/// Any number of elements. A list of texts is NUL-terminated strings and then an empty one.
inline constexpr DBTYPEWORD kFieldList = 0x0400;
inline constexpr DBTYPEWORD kFieldHidden = 0x0800;      ///< `DBFIELDENUM` skips it.
inline constexpr DBTYPEWORD kFieldPrivate = 0x2000;     ///< A mark for callers.
inline constexpr DBTYPEWORD kFieldIndexed = 0x4000;     ///< In ascending order.
inline constexpr DBTYPEWORD kFieldDescending = 0x8000;  ///< Indexed; comparisons are negated.

// The fields that every table has; a caller's own are numbered from 2.
inline constexpr uint16_t kUniqueIdField = 0;      ///< "__UniqID", indexed.
inline constexpr uint16_t kConfidentialField = 1;  ///< "__fConfidential": nonzero hides a record.
inline constexpr uint16_t kFirstOwnField = 2;

// Lengths for `DBFIELDPUT`.
inline constexpr int32_t kFixedLength = 1;
inline constexpr int32_t kMeasureText = -1;

/// The most characters of a text, or of a list of texts with their terminators.
inline constexpr size_t kMaxFieldText = 29999;

/// What the comparisons return on failure.
inline constexpr int16_t kCompareFailed = -2;

/// `text`, in the code page, as a text field gives it back once it is put, uncut: a character that
/// the stored form lacks comes back changed. Nothing, with `RV_Warning` recorded, when it cannot be
/// converted at all. Needs no file, only the library started.
BRV_VISIBLE std::optional<std::string> AsStoredText(std::string_view text);

}  // namespace brevon

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): callers write it in this order.
struct DBFIELDDEF {
  uint32_t number;   ///< For the caller; not read.
  const char* name;  ///< The first 15 characters count.
  DBTYPEWORD type;
  uint16_t count;  ///< Elements of a fixed field; usually 1.
};

/// Appends a field, and its index if the type word asks for one. Needs level 3. Returns the field's
/// number, or -1.
BRV_EXPORT int16_t DBFIELDCREATE(DBTABLE table, const char* name, DBTYPEWORD type, uint16_t count);

/// Appends all `count` fields in order, or none. Returns `count`, or -1.
BRV_EXPORT int16_t DBFIELDCREATEINDIRECT(DBTABLE table, const DBFIELDDEF* fields, uint16_t count);

/// The number of the field of exactly this name; -1, with no error, when there is none.
BRV_EXPORT int16_t DBFIELDFIND(DBTABLE table, const char* name);

/// The name of the first field from `first` on that is not hidden, cut to fit and terminated; 0
/// when there is none.
BRV_EXPORT BOOL DBFIELDENUM(DBTABLE table, uint16_t first, char* name, uint16_t size);

/// Whether the table has a field of this number. Records nothing when it has not.
BRV_EXPORT BOOL DBFIELDEXISTS(DBTABLE table, uint16_t field);

/// The type without its flags; 0 on failure.
BRV_EXPORT uint16_t DBFIELDTYPE(DBTABLE table, uint16_t field);
/// Whether the field has that flag; 0 on failure.
BRV_EXPORT BOOL DBFIELDISLIST(DBTABLE table, uint16_t field);
BRV_EXPORT BOOL DBFIELDISPRIVATE(DBTABLE table, uint16_t field);
BRV_EXPORT BOOL DBFIELDISINDEXED(DBTABLE table, uint16_t field);

/// The value, with text in the code page. Null only on failure: a field without a value reads as
/// zero, "" or no-date-low (a list as one such element), and `DBFIELDGETSIZE` tells the difference.
/// The record owns the memory. A fixed value is valid until the record next changes; a text or
/// other variable value until that field is put, changes are discarded or the record is closed.
BRV_EXPORT const void* DBFIELDGET(DBRECORD record, uint16_t field);

/// Sets a value in memory and makes the record dirty. Returns `record`, or null with the record
/// unchanged. A null `value` clears the field. A `length` of 0 does nothing at all; otherwise it is
///   - for a fixed field: ignored (`kFixedLength`); the field's whole size is read from `value`;
///   - for a text: `kMeasureText`, or the STORED size, two bytes a character with the terminator,
///     to which the text is cut or padded with zeros; one cut short is stored without a terminator.
///     "" removes the value; `RV_FieldOverflow` when too long;
///   - for any other variable field: the number of bytes; -1 removes the value.
/// The confidential field of a public record is refused.
BRV_EXPORT DBRECORD DBFIELDPUT(DBRECORD record, uint16_t field, const void* value, int32_t length);

/// The STORED size in bytes: for a text, twice its length with the terminator, or the size it was
/// put with. 0 for a variable field without a value.
BRV_EXPORT uint32_t DBFIELDGETSIZE(DBRECORD record, uint16_t field);

/// Whether the field was put since the record was loaded; a commit does not reset that.
BRV_EXPORT BOOL DBFIELDHASCHANGED(DBRECORD record, uint16_t field);

/// Orders two records by a field, element by element: -1, 0 or 1. `kCompareFailed` also when they
/// are the same handle.
BRV_EXPORT int16_t DBFIELDCOMPARE(DBRECORD a, DBRECORD b, uint16_t field);

/// The same for two fields, both as the table of `a` defines them; -1 when their types differ.
BRV_EXPORT int16_t DBFIELDCOMPAREEX(DBRECORD a, DBRECORD b, uint16_t field_a, uint16_t field_b);

/// Orders the record's elements against one element: the first difference, or 0. -1 for null.
BRV_EXPORT int16_t DBFIELDCOMPAREDATA(DBRECORD record, const void* value, uint16_t field);
