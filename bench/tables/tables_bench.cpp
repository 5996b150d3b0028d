// A table of appointments with one index on their start, against the same table in SQLite. Each
// side works inside one lock or transaction, and the commit at its end is not timed.
#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>

#include "bench/support/measure.h"
#include "foundation/datetime.h"
#include "platform/owner.h"
#include "tests/support/database.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

constexpr int kRecords = 100000;
constexpr char kSubject[] = "Weekly planning";
/// Rank 0 starts at midnight on the first of January of this year; each side orders later ranks
/// by hour, in its own form of a time.
constexpr uint16_t kFirstYear = 1995;
constexpr int64_t kFirstYearInSeconds = 788918400;  ///< Since 1970.
constexpr int64_t kSecondsPerHour = 3600;

/// 0 to `count` - 1 in random order.
std::vector<int> Shuffled(int count, int seed) {
  std::vector<int> ranks(count);
  std::iota(ranks.begin(), ranks.end(), 0);
  // The seed is fixed, so both sides of a measure get the same order.
  std::ranges::shuffle(ranks, std::mt19937(seed));
  return ranks;
}

// Both sides are given a record's rank in the index, and those that read return the rank stored.
class Ours {
 public:
  void Insert(int rank) {
    const Record record = CreateRecord(table_.get());
    testing::RequireDatabase(record.Put(kStart, StartOf(rank)) && record.Put(kRank, rank) &&
                                 record.Put(kText, kSubject) && record.Commit(),
                             "insert");
  }
  // The emplace ends the old lock before it takes the new one, so that whatever follows a commit
  // works under a lock again.
  void Commit() {
    testing::RequireDatabase(lock_->Commit(), "commit");
    lock_.emplace(table_.get());
  }
  int Find(int rank) { return FindRecord(table_.get(), kStart, StartOf(rank)).Get<int>(kRank); }
  // Positions in the index count from 1, so rank 0 is at position 1.
  int Nth(int rank) { return OpenRecord(table_.get(), kStart, rank + 1).Get<int>(kRank); }
  // The table keeps the place between calls, and a rank other than 0 just means the next record.
  // The ranks must therefore be asked for from 0 upwards without gaps.
  int Scan(int rank) {
    return OpenRecord(table_.get(), kStart, rank == 0 ? DBREC_FIRST : DBREC_NEXT).Get<int>(kRank);
  }

 private:
  enum Field { kStart = kFirstOwnField, kRank, kText };

  // Splits the rank into hour, day, month and year, the hour changing fastest, so that a later
  // rank is a later time. Rank 1000 leaves hour 16 and 41 days; 41 leaves day 14 and one month: 14
  // February 1995 at 16 hours. Months stop at 28 days, so every date exists.
  static OSDATETIME StartOf(int rank) {
    const auto take = [&](int range) {
      // Takes the remainder of the old rank and leaves the quotient in `rank`, so the calls below
      // must stay in the order hour, day, month.
      return static_cast<uint8_t>(std::exchange(rank, rank / range) % range);
    };
    const uint8_t hour = take(24);
    const uint8_t day = take(28) + 1;
    const uint8_t month = take(12) + 1;
    return {static_cast<uint16_t>(kFirstYear + rank), month, day, hour};
  }

  // The order of these members matters: the table needs the site and the client, and the lock
  // needs the table. They are destroyed in reverse, so the lock goes first.
  testing::Site site_;
  testing::DatabaseClient client_;
  Table table_ = testing::NewTable(testing::NewDatabase().get(), "Appointments", 1,
                                   {{kStart, "Start", kTypeDateTime | kFieldIndexed, 1},
                                    {kRank, "Rank", kTypeLong, 1},
                                    {kText, "Subject", kTypeText, 1}});
  std::optional<TableWriteLock> lock_{table_.get()};
};

class Reference {
 public:
  // Parameters 2 and 3 are bound here, and Run binds the start as parameter 1 before it steps.
  void Insert(int rank) {
    sqlite3_bind_int(insert_.get(), 2, rank);
    sqlite3_bind_text(insert_.get(), 3, kSubject, -1, SQLITE_STATIC);
    Run(insert_, StartOf(rank));
  }
  // Opens the next transaction at once, so that later work never falls into autocommit mode.
  void Commit() { sqlite3_exec(database_.get(), "COMMIT; BEGIN", nullptr, nullptr, nullptr); }
  int Find(int rank) { return Run(find_, StartOf(rank)); }
  // SQLite has to step over the skipped rows to reach an offset, so this read grows dearer with
  // the rank.
  int Nth(int rank) { return Run(nth_, rank); }
  // The statement stays open between calls and gives one row at each. Only rank 0 rewinds it, so
  // the ranks must come in order from 0, as in Ours.
  int Scan(int rank) {
    if (rank == 0) sqlite3_reset(scan_.get());
    return Step(scan_);
  }

 private:
  using Statement = Unique<sqlite3_stmt*, sqlite3_finalize>;

  // One hour for each rank, in real calendar time. The dates drift from those of Ours, where rank
  // 672 is 1 February and not 29 January, but the order in the index is the same.
  static int64_t StartOf(int rank) { return kFirstYearInSeconds + int64_t{rank} * kSecondsPerHour; }

  /// Its cache holds the whole file, as ours does.
  sqlite3* Open() const {
    // Runs while database_ is being initialized, so it may use only site_, which is declared
    // earlier. The negative cache size counts KiB, which makes 64 MiB, and the closing BEGIN puts
    // the first insertions into a transaction.
    sqlite3* database = nullptr;
    sqlite3_open(site_.Path("reference.db").c_str(), &database);
    sqlite3_exec(
        database,
        "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE; PRAGMA cache_size=-65536;"
        "CREATE TABLE t(id INTEGER PRIMARY KEY, start INTEGER, rank INTEGER, subject TEXT);"
        "CREATE INDEX by_start ON t(start); BEGIN",
        nullptr, nullptr, nullptr);
    return database;
  }
  Statement Prepare(const char* text) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database_.get(), text, -1, &statement, nullptr);
    return Statement(statement);
  }
  // Gives -1 when there is no row. Ranks are never negative, so a record that was not found cannot
  // pass for the right one in Reading.
  static int Step(const Statement& statement) {
    return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int(statement.get(), 0)
                                                       : -1;
  }
  static int Run(const Statement& statement, int64_t argument) {
    sqlite3_bind_int64(statement.get(), 1, argument);
    // The column is read before the reset, which ends the row. An insertion yields no row, so its
    // -1 is ignored by Insert.
    const int result = Step(statement);
    sqlite3_reset(statement.get());
    return result;
  }

  // The site must outlive the database file in it, and the statements, declared last, are
  // finalized before the connection closes.
  testing::Site site_;
  Unique<sqlite3*, sqlite3_close> database_{Open()};
  Statement insert_ = Prepare("INSERT INTO t(start, rank, subject) VALUES(?, ?, ?)");
  Statement find_ = Prepare("SELECT rank FROM t WHERE start = ?");
  Statement nth_ = Prepare("SELECT rank FROM t ORDER BY start LIMIT 1 OFFSET ?");
  Statement scan_ = Prepare("SELECT rank FROM t ORDER BY start");
};

/// Runs one iteration, into an empty table.
template <typename Database>
Side Inserting(int count) {
  return [count](benchmark::State& state) {
    const std::vector<int> ranks = Shuffled(count, 1);
    Database database;
    for (auto _ : state) {
      for (const int rank : ranks) database.Insert(rank);
    }
    Items(state, count);
  };
}

/// Runs one iteration of `count` insertions, into a table that holds `held` records already.
template <typename Database>
Side InsertingInto(int held, int count) {
  return [held, count](benchmark::State& state) {
    // One shuffle covers both parts, so no rank is inserted twice and the timed records land all
    // over the index rather than at its end.
    const std::vector<int> ranks = Shuffled(held + count, 1);
    Database database;
    for (int i = 0; i < held; ++i) database.Insert(ranks[i]);
    for (auto _ : state) {
      for (int i = held; i < held + count; ++i) database.Insert(ranks[i]);
    }
    Items(state, count);
  };
}

// Fills a table untimed, then times `count` reads through the given method. Both databases offer
// the same methods, so one template serves both sides.
template <typename Database>
Side Reading(int (Database::*read)(int), int count, bool in_order) {
  return [=](benchmark::State& state) {
    Database database;
    for (const int rank : Shuffled(kRecords, 1)) database.Insert(rank);
    database.Commit();
    // Another seed than for the insertions, so that the reads do not follow the order in which the
    // records were stored.
    std::vector<int> ranks = Shuffled(kRecords, 2);
    // Sorting has to come before the cut: it leaves the ranks 0 to count - 1 without gaps, as Scan
    // requires, where a cut first would leave scattered ones.
    if (in_order) std::ranges::sort(ranks);
    ranks.resize(count);
    // Each record stores its own rank, so a read is right exactly when it returns the rank that
    // was asked for.
    const auto is_read = [&](int rank) { return (database.*read)(rank) == rank; };
    for (auto _ : state) {
      if (!std::ranges::all_of(ranks, is_read)) state.SkipWithError("read the wrong record");
    }
    Items(state, count);
  };
}

const Measure kInsert({.name = "db-insert",
                       .limit = 5,
                       .ours = Inserting<Ours>(kRecords),
                       .reference = Inserting<Reference>(kRecords),
                       .iterations = 1});

// Both sides are Ours: 10,000 insertions into a table of 100,000 records against as many into one
// of 10,000.
const Measure kGrowth({.name = "db-growth",
                       .limit = 1.5,
                       .ours = InsertingInto<Ours>(kRecords, kRecords / 10),
                       .reference = InsertingInto<Ours>(kRecords / 10, kRecords / 10),
                       .iterations = 1,
                       .rounds = 5});

const Measure kFind({.name = "db-find",
                     .limit = 2,
                     .ours = Reading(&Ours::Find, kRecords, false),
                     .reference = Reading(&Reference::Find, kRecords, false),
                     .iterations = 3});

const Measure kScan({.name = "db-scan",
                     .limit = 2,
                     .ours = Reading(&Ours::Scan, kRecords, true),
                     .reference = Reading(&Reference::Scan, kRecords, true),
                     .iterations = 5});

// The reference reads just 100 ranks, because each read walks to its offset. Items makes both
// figures the cost of one read, and ours may take at most a fiftieth of the reference's.
const Measure kNth({.name = "db-nth",
                    .limit = 0.02,
                    .ours = Reading(&Ours::Nth, kRecords, false),
                    .reference = Reading(&Reference::Nth, 100, false),
                    .iterations = 2});

}  // namespace
}  // namespace brevon::bench
