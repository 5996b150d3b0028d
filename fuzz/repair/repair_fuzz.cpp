// Repairs a damaged database. Whatever a repair calls a success must be sound, and a repair that
// fails leaves the file as it was.

#include "fuzz/support/damaged_database.h"
#include "portdb/repair.h"

using namespace brevon::testing;

BREVON_FUZZ_TARGET(input) {
  static const DamagedDatabase database(8);
  database.Write(input);
  if (DBFILEREPAIR(nullptr, kLocalFile, nullptr, nullptr, nullptr)) {
    const brevon::DatabaseFile file = OpenDatabase(kLocalFile);
    // The damage may have changed the file's tag, or who may open it.
    const RV error = OSERRORGETERRORVALUE();
    Require(file ? database.Exercise(file.get())
                 : error == RV_BadID || error == RV_AccessViolation);
  } else {
    Require(database.Untouched());
  }
  OSERRORCLEARERROR();
  Require(brevon::OpenFileCount() == 0);
}
