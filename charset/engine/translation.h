// Converting a string from one session's character set into another's.
#pragma once

#include "charset/engine/session.h"

namespace brevon::charset {

struct TranslationOptions {
  size_t count = kUnlimited;  ///< The most characters to convert; a padded copy of all of them
                              ///< is terminated instead.
  bool terminate = true;      ///< Otherwise a short source is padded with zeros up to `count`.
  bool replace = true;        ///< Write "?" for a character without a target; else drop it.
  bool use_fallback = true;   ///< Look for a near equivalent of a character without a target.
};

/// Writes no more than it must, and never beyond `target`. Returns the status of the table's
/// set-up, or `KQSTR_ERR_FAIL` when the sets are the same, the table is bad or the result is cut.
kqtSTATUS Translate(Session& to, const Session& from, ByteSpan target, const void* source,
                    const TranslationOptions& options);

}  // namespace brevon::charset
