// The entry of a fuzz target.
#pragma once

#include <cstdlib>

#include "platform/bytes.h"

/// Begins the function that is run on each input: `BREVON_FUZZ_TARGET(input) { ... }`. Set-up that
/// is too slow to repeat, such as a `testing::Site`, goes into a static variable inside it.
#define BREVON_FUZZ_TARGET(input)                                           \
  static void FuzzOneInput(brevon::ByteView);                               \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    FuzzOneInput({data, size});                                             \
    return 0;                                                               \
  }                                                                         \
  static void FuzzOneInput(brevon::ByteView input)

namespace brevon::testing {

/// Ends the run as a finding.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace brevon::testing
