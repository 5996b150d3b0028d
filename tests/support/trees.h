// Where a test finds the files of the checkout and the programs of this build.
#pragma once

#include <string>
#include <string_view>

namespace brevon::testing {

std::string SourcePath(std::string_view relative);

/// For instance "bin/brevon".
std::string BuildPath(std::string_view relative);

}  // namespace brevon::testing
