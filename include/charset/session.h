// Sessions of BRVCSW10. A session names one character set and holds the tables chosen for it; every
// string function takes one first.
//
// A session's strings are made of 16-bit units in a Unicode session and of bytes in any other, and
// end with a zero of that width. They are passed as `void*` and need no alignment.
#pragma once

#include "platform/owner.h"
#include "platform/types.h"

namespace brevon::charset {
class Session;
}

/// A session; null is none. Every function refuses a missing session with `KQSTR_ERR_FAIL`.
using kqtSTRHStr = brevon::charset::Session*;

/// What every export returns.
enum kqtSTATUS : uint32_t {
  KQSTR_OK = 0,
  KQSTR_ERR_FAIL = 0x600,       ///< A bad argument, or a conversion that failed.
  KQSTR_ERR_NOT_FOUND = 0x608,  ///< No such code page; no further token, word or break.
  KQSTR_ERR_TABLE = 0x60C,      ///< The table library or a table is damaged, or a table is missing.
  KQSTR_TRUE = 0x60E,           ///< A predicate holds.
  KQSTR_ERR_NO_TLB = 0x612,     ///< BRVCSW10.TLB was not found.
  KQSTR_ERR_NO_MEMORY = 0x613,
  VNL_ERR_TABLE = 0xA006,  ///< A contraction or expansion table failed a comparison.
};

/// A character set in the library's own numbering; `KQSTRCSIDCONV` gives that of a code page.
using kqtSTRCharSet = uint16_t;
inline constexpr kqtSTRCharSet KQSTR_CS_CP437 = 8;
inline constexpr kqtSTRCharSet KQSTR_CS_CP850 = 9;
inline constexpr kqtSTRCharSet KQSTR_CS_CP932 = 18;
inline constexpr kqtSTRCharSet KQSTR_CS_CP949 = 24;
inline constexpr kqtSTRCharSet KQSTR_CS_CP950 = 26;
inline constexpr kqtSTRCharSet KQSTR_CS_CP936 = 27;
inline constexpr kqtSTRCharSet KQSTR_CS_ASCII = 31;
inline constexpr kqtSTRCharSet KQSTR_CS_CP1252 = 82;
inline constexpr kqtSTRCharSet KQSTR_CS_UNICODE = 160;
inline constexpr kqtSTRCharSet KQSTR_CS_VMBCS = 256;

/// As a country or a language: any.
inline constexpr char KQSTR_GENERIC[] = "**";

/// Opens a session, which the caller closes; on failure `*session` is null. `language` is a
/// three-letter code such as "enu", and any capitals in it are lowered in place. `country` is a
/// text that only counts as being "**" or not. A character set without tables opens all the same.
BRV_EXPORT kqtSTATUS KQSTROPENSTRSESSION(kqtSTRHStr* session, const char* country,
                                         const char* language, kqtSTRCharSet charset);

/// Frees a session; null does nothing. Returns 0.
BRV_EXPORT kqtSTATUS KQSTRCLOSESTRSESSION(kqtSTRHStr session);

// The directions of `KQSTRCSIDCONV`.
inline constexpr uint16_t KQSTR_CODEPAGE_TO_CSID = 1;
inline constexpr uint16_t KQSTR_CSID_TO_CODEPAGE = 2;

/// Sets one of `*charset` and `*code_page` from the other, or returns `KQSTR_ERR_NOT_FOUND`.
BRV_EXPORT kqtSTATUS KQSTRCSIDCONV(kqtSTRCharSet* charset, uint16_t* code_page, uint16_t direction);

namespace brevon {

using UniqueStrSession = Unique<kqtSTRHStr, KQSTRCLOSESTRSESSION>;

/// `KQSTROPENSTRSESSION` into an owner, which is empty after a failure.
inline kqtSTATUS OpenStrSession(UniqueStrSession& session, kqtSTRCharSet charset,
                                const char* country = KQSTR_GENERIC,
                                const char* language = KQSTR_GENERIC) {
  kqtSTRHStr handle = nullptr;
  const kqtSTATUS status = KQSTROPENSTRSESSION(&handle, country, language, charset);
  session.reset(handle);
  return status;
}

/// The same for a code page; `KQSTR_ERR_NOT_FOUND` when it has no character set.
inline kqtSTATUS OpenCodePageSession(UniqueStrSession& session, uint16_t code_page,
                                     const char* country = KQSTR_GENERIC,
                                     const char* language = KQSTR_GENERIC) {
  session.reset();
  kqtSTRCharSet charset = 0;
  const kqtSTATUS status = KQSTRCSIDCONV(&charset, &code_page, KQSTR_CODEPAGE_TO_CSID);
  return status != KQSTR_OK ? status : OpenStrSession(session, charset, country, language);
}

}  // namespace brevon
