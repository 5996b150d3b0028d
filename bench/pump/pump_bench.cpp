// Selecting a record must not cost more because many are selected already.
#include "bench/support/measure.h"
#include "common/pump_selection.h"
#include "platform/window.h"
#include "tests/support/database.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

using namespace brevon::testing;

// Just the first hundred records get an object in the window; the others are selected without one.
// Each side therefore needs at least this many records.
constexpr int kObjects = 100;

// Adds all the records under one lock and commits them together. The reference to the newest
// record is good for its own pass only, as the next emplace_back may move the vector's contents.
std::vector<Record> NewRecords(DBTABLE table, int count) {
  std::vector<Record> records;
  TableWriteLock lock(table);
  for (int32_t number = 0; number < count; ++number) {
    const Record& record = records.emplace_back(CreateRecord(table));
    RequireDatabase(record.Put(kFirstOwnField, number) && record.Commit(), "add a record");
  }
  RequireDatabase(lock.Commit(), "keep the records");
  return records;
}

Side Selecting(int count) {
  return [count](benchmark::State& state) {
    const Site site;
    const DatabaseClient client;
    const DatabaseFile file = NewUnsharedDatabase();
    const Table table = NewTable(file.get(), "Rows", 700, {{0, "Number", kTypeLong, 1}});
    const std::vector<Record> records = NewRecords(table.get(), count);

    const HWND window = CreateWindow("Static", "", WS_POPUP, 0, 0, 100, 100, nullptr);
    PUMPCREATE(window, PUMPF_SELECT);
    for (int row = 0; row < kObjects; ++row) {
      PUMPATTRIBUTES attributes{.record = records[row].get(), .flags = PUMPATTR_SELECTABLE};
      PUMPAPPENDCHILDOBJECT(window, PUMPGETOBJECTFROMID(window, 0), &attributes, nullptr, nullptr);
    }
    for (auto _ : state) {
      // Selects the records one at a time, so the later ones are added to a selection that is
      // already large.
      for (const Record& record : records) PUMPSELECTRECORD(window, record.get(), 0);
      // The count must include the records that have no object, and it must be taken before the
      // flush empties the selection for the next iteration.
      if (PUMPCOUNTSELECTEDOBJECTS(window) != count) state.SkipWithError("a record is missing");
      PUMPOBJECTSELECTFLUSH(window, nullptr);
    }
    Items(state, count);
    PUMPDESTROY(window);
  };
}

// With 10,000 records, selecting one may cost at most twice what it costs with 1,000.
const Measure kGrowth({.name = "pump-growth",
                       .limit = 2,
                       .ours = Selecting(10'000),
                       .reference = Selecting(1'000),
                       .iterations = 20});

}  // namespace
}  // namespace brevon::bench
