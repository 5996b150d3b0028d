/*
 * Joins a relative path to SOURCE_TREE or BUILD_TREE, macros that must be string literals.
 */
#include "tests/support/trees.h"

namespace brevon::testing {

std::string SourcePath(std::string_view relative) {
  return SOURCE_TREE "/" + std::string(relative);
}
std::string BuildPath(std::string_view relative) { return BUILD_TREE "/" + std::string(relative); }

}  // namespace brevon::testing
