// QWPORTDB: the reader of data files of the 1.x format, from which the calendar converts.
//
// It only reads. A file is made of sections, the 1.x tables; a section keeps up to ten sorted
// indexes over its records, its directory entries (docs/legacy-format.md). Close a file's sections
// first: once the file is closed they are refused. A record block lives on its own. A call that
// fails records its error; a file whose offsets, lengths or counts point outside it, or whose names
// lack their end, fails with `RV_Brv10FileCorrupt` and the file's path.
#pragma once

#include "platform/owner.h"
#include "portdb/legacy_dates.h"
#include "portdb/types.h"
#include "services/contexts.h"

namespace brevon::portdb {
struct LegacyFile;
struct LegacySection;
}  // namespace brevon::portdb

using BRV10FILE = brevon::portdb::LegacyFile*;
using BRV10SECTION = brevon::portdb::LegacySection*;

/// The signature with which every 1.x data file begins.
inline constexpr uint32_t BRV10_SIGNATURE = 0x25789AFF;

/// The access levels of a 1.x file: each password opens at one of them.
inline constexpr uint16_t BRV10_LEVEL_LOW = 1;
inline constexpr uint16_t BRV10_LEVEL_MIDDLE = 2;
inline constexpr uint16_t BRV10_LEVEL_FULL = 3;

/// The `password` argument of `BRV10_DBFILEOPEN`, unless it points to the password itself.
inline constexpr intptr_t BRV10_PASSWORD_NONE = 0;  ///< Ask nobody: a protected file opens low.
inline constexpr intptr_t BRV10_PASSWORD_ASK = 1;   ///< Ask the user.

/// The longest password that is read, and the room a section name needs with its end.
inline constexpr size_t BRV10_MAX_PASSWORD = 31;
inline constexpr size_t BRV10_SECTION_NAME_SIZE = 128;

// The modes of `BRV10_DBRECOPEN`, in the low four bits, and its flags.
inline constexpr uint16_t BRV10_FIND = 0;  ///< `key` points to the search key.
inline constexpr uint16_t BRV10_FIRST = 1;
inline constexpr uint16_t BRV10_NEXT = 3;          ///< After the section's current position.
inline constexpr uint16_t BRV10_POSITION = 5;      ///< `key` holds the position, from 0.
inline constexpr uint16_t BRV10_MOVE_ONLY = 0x10;  ///< Only move the current position; return 0.
inline constexpr uint16_t BRV10_EXACT = 0x20;      ///< Find only a key equal to the search key.
inline constexpr uint16_t BRV10_HEAD_ONLY = 0x40;  ///< Read at most the first 1,024 bytes.
inline constexpr uint16_t BRV10_NO_CASE = 0x80;    ///< Compare text keys in upper case.

/// A record that `BRV10_DBRECOPEN` read, until `BRV10_DBRECCLOSE`.
struct BRV10RECORD {
  uint32_t offset;     ///< Where the record lies in the file.
  uint32_t sectionId;  ///< The id of the section that it was read from.
  uint16_t position;   ///< In the index that found it, from 0.
  uint16_t entry;      ///< That index: the section's directory entry.
  HGLOBAL dataBlock;   ///< The global block of `data`, which holds as much as was read.
  uint8_t* data;  ///< The whole record: its 10-byte head (length at 1, id at 6), then its body.
  BRV10SECTION section;
};

inline BRV10RECORD* const BRV10RECORD_ERROR = reinterpret_cast<BRV10RECORD*>(-1);

/// Opens a 1.x file for reading and puts its handle into `file` (null on failure). With
/// `signature`, the file must begin with it (`RV_BadID` otherwise). A file with a password asks
/// for it by `password`; a wrong one is `RV_BadPassword`, a cancelled prompt
/// `RV_UserTerminatedProcess`. `level`, if given, gets the level that the password opened. Returns
/// 1, or 0; the caller closes the handle with `BRV10_DBFILECLOSE`.
BRV_EXPORT BOOL BRV10_DBFILEOPEN(HWND owner, uint16_t, HDIRCONTEXT context, const char* name,
                                 intptr_t password, uint16_t* level, BRV10FILE* file,
                                 uint32_t signature);

/// Closes the file. Returns 1.
BRV_EXPORT BOOL BRV10_DBFILECLOSE(BRV10FILE file);

/// Whether the file opens as a 1.x data file; it asks for no password and leaves no `RV_BadID`.
BRV_EXPORT BOOL BRV10_ISBREVONFILE(HWND owner, uint16_t, HDIRCONTEXT context, const char* name);

/// Only at `BRV10_LEVEL_FULL`: writes the full-level password into `buffer`, at most `*size`
/// bytes and no terminator, and puts the number written into `*size`. Returns 1, or 0 with
/// `RV_Warning`.
BRV_EXPORT BOOL BRV10_DBFILEPASSWORD(BRV10FILE file, char* buffer, uint16_t* size);

/// Opens the section whose name is `key`, or without one the first section. Returns its handle,
/// which the caller closes with `BRV10_DBTABLECLOSE`, or null with the error recorded.
BRV_EXPORT BRV10SECTION BRV10_DBTABLEOPEN(BRV10FILE file, const char* key);

/// Closes the section. Returns 0.
BRV_EXPORT BOOL BRV10_DBTABLECLOSE(BRV10SECTION section);

/// Copies the name of section `number` (from 0) of the section's file, with its end, into the
/// `BRV10_SECTION_NAME_SIZE` bytes at `name`. Returns 1, or 0 past the last section or on error.
BRV_EXPORT BOOL BRV10_DBTABLEENUM(BRV10SECTION section, uint16_t number, char* name);

/// The section's id; 0 for a bad handle. The two are the same.
BRV_EXPORT uint32_t BRV10_DBTABLEUNIQID(BRV10SECTION section);
BRV_EXPORT uint32_t BRV10_SECTIONID(BRV10SECTION section);

/// How many records the section holds; 0 for a bad handle.
BRV_EXPORT uint16_t BRV10_DBGETRECCOUNT(BRV10SECTION section);

/// Finds a record through directory entry `entry` by `mode` and reads it, its body as it was
/// before the file stored it. `key` is the search key's address or the position, by the mode: a
/// text with its end for an entry of text keys, else as many bytes as the entry's keys have.
/// The section's current position becomes the record's. Returns a block that the caller closes
/// with `BRV10_DBRECCLOSE`; null when there is no such record, or for `BRV10_MOVE_ONLY`;
/// `BRV10RECORD_ERROR` with the error recorded.
BRV_EXPORT BRV10RECORD* BRV10_DBRECOPEN(BRV10SECTION section, uint16_t mode, uint16_t entry,
                                        intptr_t key);

/// Frees the block and its data. Returns 0.
BRV_EXPORT BOOL BRV10_DBRECCLOSE(BRV10RECORD* record);

namespace brevon {
using UniqueLegacyFile = Unique<BRV10FILE, BRV10_DBFILECLOSE>;
using UniqueLegacySection = Unique<BRV10SECTION, BRV10_DBTABLECLOSE>;
/// Give it a block, not `BRV10RECORD_ERROR`.
using UniqueLegacyRecord = Unique<BRV10RECORD*, BRV10_DBRECCLOSE>;
}  // namespace brevon
