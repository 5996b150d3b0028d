// Checks a committed database file against its format, without the library's help.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/portdb/items.h"

namespace brevon::testing {

struct TreeShape {
  int height = 0;                    ///< Of the index's own tree, without its groups.
  std::vector<uint32_t> leaf_sizes;  ///< Its entries, leaf by leaf.
};

struct Structure {
  std::vector<std::string> faults;
  /// By table type and field.
  std::map<std::pair<uint32_t, int>, TreeShape> trees;
  std::map<uint32_t, uint32_t> tombstones;  ///< By table type.
};

/// Counts, sibling links and the order of keys agree, each key names a record of its own subtree,
/// link chains are whole, and each object but a free block is reached exactly as it should be.
/// Texts in indexes must consist of letters and digits.
Structure CheckStructure(const PlainFile& file);

}  // namespace brevon::testing
