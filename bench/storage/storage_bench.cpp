// What it costs to commit, and to repair.

#include <sqlite3.h>

#include "bench/support/measure.h"
#include "platform/owner.h"
#include "portdb/repair.h"
#include "tests/portdb/items.h"

namespace brevon::bench {
namespace {

using namespace testing;

constexpr int32_t kRecords = 100'000;
constexpr char kText[] = "Weekly meeting in the small room";

/// A prime above a million, and a step that scatters the keys over it.
constexpr int64_t kKeyRange = 1'000'003;
// Successive numbers lie this far apart and wrap round at the range: number 126 gets key 997794,
// and number 127 gets 1005713 - 1000003 = 5710.
constexpr int64_t kKeyStep = 7919;

/// Scattered, and different for each of the first million numbers.
int32_t KeyOf(int32_t number) { return int64_t{number} * kKeyStep % kKeyRange; }

// Adds kRecords items under one lock with a single commit. A failed addition returns before that
// commit, and a lock that was not obtained skips the loop.
bool Fill(const Table& items) {
  TableWriteLock lock(items.get());
  for (int32_t number = 0; lock && number < kRecords; ++number) {
    if (!AddItem(items, KeyOf(number), kText)) return false;
  }
  return lock.Commit();
}

// Both sides commit into a file that is large already.
void Commit(benchmark::State& state) {
  const Site site;
  const DatabaseClient client;
  const DatabaseFile file = NewDatabase();
  const Table items = NewItems(file.get());
  bool done = Fill(items);
  // Numbering goes on where Fill stopped, so that the timed insertions bring new keys.
  int32_t number = kRecords;
  for (auto _ : state) done = done && AddItem(items, KeyOf(number++), kText);
  if (!done) state.SkipWithError("a commit failed");
}

void CommitInSqlite(benchmark::State& state) {
  const Site site;
  sqlite3* connection = nullptr;
  sqlite3_open(site.Path(kSharedFile).c_str(), &connection);
  // Declared before the statement's owner and so destroyed after it: sqlite3_close refuses a
  // connection that still has an unfinalized statement.
  const Unique<sqlite3*, sqlite3_close> close(connection);
  const auto run = [&](const char* sql) {
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  bool done = run(
      "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;"
      "CREATE TABLE items(number INTEGER, text TEXT); CREATE INDEX by_number ON items(number);");
  sqlite3_stmt* insert = nullptr;
  // The table must exist by now, since SQLite resolves its name while preparing.
  sqlite3_prepare_v2(connection, "INSERT INTO items VALUES(?, ?)", -1, &insert, nullptr);
  const Unique<sqlite3_stmt*, sqlite3_finalize> finalize(insert);
  int32_t number = 0;
  const auto add = [&] {
    sqlite3_bind_int(insert, 1, KeyOf(number++));
    sqlite3_bind_text(insert, 2, kText, -1, SQLITE_STATIC);
    // A statement that has been stepped must be reset before its parameters can be bound again for
    // the next row.
    return sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  };
  // The first 100,000 rows share one transaction, to make the file large quickly. After COMMIT the
  // connection is in autocommit mode again, so each timed row is a transaction of its own.
  done = done && run("BEGIN");
  while (done && number < kRecords) done = add();
  done = done && run("COMMIT");
  for (auto _ : state) done = done && add();
  if (!done) state.SkipWithError(sqlite3_errmsg(connection));
}

void Repair(benchmark::State& state) {
  const Site site;
  const DatabaseClient client;
  // The file and the table are temporaries that are released when this statement ends, before the
  // repair opens the file by its name.
  bool done = Fill(NewItems(NewDatabase().get()));
  const DBREPAIRPROC go_on = [](HWND, DBREPAIRCODE, uint32_t, uint16_t, void*) -> BOOL {
    return 1;
  };
  for (auto _ : state) done = done && DBFILEREPAIR(nullptr, kSharedFile, nullptr, nullptr, go_on);
  const Table items = OpenTable(OpenDatabase().get(), "Items");
  // The index on the unique id must count every record that Fill added, so a repair that loses
  // some fails the measure.
  if (!done || DBINDEXGETRECCOUNT(items.get(), kUniqueIdField) != kRecords) {
    state.SkipWithError("the repair failed");
  }
}

// Meant for a single iteration: a second one would add the same keys to a table that is already
// full.
void Insert(benchmark::State& state) {
  const Site site;
  const DatabaseClient client;
  const Table items = NewItems(NewDatabase().get());
  for (auto _ : state) {
    if (!Fill(items)) state.SkipWithError("an insertion failed");
  }
}

const Measure kCommit({.name = "db-commit",
                       .limit = 1.2,
                       .ours = Commit,
                       .reference = CommitInSqlite,
                       .iterations = 300});
// Neither side calls Items, so the figures are for the whole file: repairing it may take three
// times as long as filling it.
const Measure kRepair(
    {.name = "db-repair", .limit = 3, .ours = Repair, .reference = Insert, .iterations = 1});

}  // namespace
}  // namespace brevon::bench
