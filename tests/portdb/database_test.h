// The fixture of the database's tests.
#pragma once

#include "tests/support/client.h"
#include "tests/support/database.h"

namespace brevon::testing {

class DatabaseTest : public ClientTest {
 protected:
  DatabaseTest() { EXPECT_TRUE(PORTDBINIT()); }
  ~DatabaseTest() override { PORTDBEXIT(); }
};

}  // namespace brevon::testing
