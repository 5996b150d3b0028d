// Repairs a damaged database. Whatever a repair calls a success must be sound, a second repair of
// it must find nothing to leave out and change nothing that a reader sees, and a repair that fails
// leaves the file as it was.

#include "fuzz/support/damaged_database.h"
#include "portdb/repair.h"

namespace brevon::testing {
namespace {

/// What a reader sees of the file: the records of each table in the order of each of its indexes,
/// with their values and the record that their first link leads to. Nothing when it does not open.
std::optional<std::string> Read() {
  const DatabaseFile file = OpenDatabase(kLocalFile);
  if (!file) {
    OSERRORCLEARERROR();
    return std::nullopt;
  }
  std::string seen;
  const auto add = [&](ByteView bytes) {
    seen.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    seen += '\0';
  };
  char name[kTableNameSize];
  for (uint16_t number = 1; DBTABLEENUM(file.get(), number, name, sizeof name); ++number) {
    seen += name;
    const Table table = OpenTable(file.get(), name);
    for (uint16_t index = 0; table && DBFIELDEXISTS(table.get(), index); ++index) {
      if (!DBFIELDISINDEXED(table.get(), index)) continue;
      for (int32_t position = 1; const Record record = OpenRecord(table.get(), index, position);
           ++position) {
        for (uint16_t field = 0; DBFIELDEXISTS(table.get(), field); ++field)
          add(record.GetBytes(field));
        const Record linked = OpenLinkedRecord(record.get(), kAnyLink);
        const DBUNIQID id = linked ? linked.id() : DBUNIQID{};
        add({reinterpret_cast<const uint8_t*>(&id), sizeof id});
      }
    }
  }
  OSERRORCLEARERROR();
  return seen;
}

}  // namespace
}  // namespace brevon::testing

using namespace brevon::testing;

BREVON_FUZZ_TARGET(input) {
  static const DamagedDatabase database(8);
  database.Write(input);
  if (DBFILEREPAIR(nullptr, kLocalFile, nullptr, nullptr, nullptr)) {
    // What one repair left out is gone, so another finds nothing to leave out.
    const std::optional<std::string> rebuilt = Read();
    brevon::portdb::RepairLosses again;
    Require(brevon::portdb::RepairWithLosses(nullptr, kLocalFile, nullptr, nullptr, nullptr,
                                             DBREPAIR_TAG_USER, again) &&
            again.none() && !again.cut_short && !again.refers_past_end);
    Require(Read() == rebuilt);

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
