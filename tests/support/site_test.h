// The fixture that most tests stand on.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/site.h"

namespace brevon {

template <typename Kind>
void PrintTo(Handle<Kind> handle, std::ostream* out) {
  *out << "handle " << handle.value;
}

namespace testing {

/// Gives each test a new site and a newly started system.
class SiteTest : public ::testing::Test {
 protected:
  Site site_;
};

}  // namespace testing
}  // namespace brevon
