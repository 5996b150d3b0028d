// Opens a damaged database, walks it and writes to it.

#include "fuzz/support/damaged_database.h"

using namespace brevon::testing;

BREVON_FUZZ_TARGET(input) {
  static const DamagedDatabase database(420);  // Enough for inner nodes.
  database.Write(input);
  if (const brevon::DatabaseFile file = OpenDatabase(kLocalFile)) database.Exercise(file.get());
  OSERRORCLEARERROR();
  Require(brevon::OpenFileCount() == 0);
}
