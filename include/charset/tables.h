// Listing the tables of BRVCSW10.TLB, and choosing one for a session by hand.
#pragma once

#include "charset/session.h"

/// Names a table for as long as the list that it came from exists.
using kqtSTRTableHandle = const void*;

struct kqtSTRTableListTag {
  kqtSTRTableHandle TableHandle;  ///< Null in the entry that ends the list.
  char16_t TableName[256];        ///< A string of the session; ASCII bytes without one.
};

struct kqtSTRTableInfoTag {
  int16_t Csid[2];    ///< The second is 0 unless the table translates.
  char16_t Ctry[32];  ///< The first country: a string of two bytes, whatever the session.
  char16_t Lang[32];  ///< The first language, likewise.
  uint16_t Revision;
};

// The types of list.
inline constexpr uint16_t KQSTR_TABLES_TRANSLATION = 1;
inline constexpr uint16_t KQSTR_TABLES_COLLATION = 2;

/// Lists the newest tables of one type for the session's character set (null: for any). The caller
/// frees the list with `KQSTRFREETABLELIST`. Another type is `KQSTR_ERR_TABLE`.
BRV_EXPORT kqtSTATUS KQSTRGETTABLELIST(kqtSTRHStr session, uint16_t type,
                                       kqtSTRTableListTag** list);
/// Frees a list from `KQSTRGETTABLELIST`, or none; its handles end with it.
BRV_EXPORT kqtSTATUS KQSTRFREETABLELIST(kqtSTRTableListTag* list);

/// Makes a listed table the session's translation or collation table.
BRV_EXPORT kqtSTATUS KQSTRSETTABLE(kqtSTRHStr session, kqtSTRTableHandle table);

/// Describes a listed table; `session` is not used. `KQSTR_ERR_FAIL` for a handle of no table.
BRV_EXPORT kqtSTATUS KQSTRGETTABLEINFO(kqtSTRHStr session, kqtSTRTableHandle table,
                                       kqtSTRTableInfoTag* info);
