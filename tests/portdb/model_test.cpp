// Random work on a table by two users, compared with a model in memory.
#include <algorithm>
#include <numeric>
#include <random>

#include "tests/portdb/database_test.h"
#include "tests/portdb/structure.h"

namespace brevon::testing {
namespace {

// The values follow the order in which Create lists the fields, and Find uses `column - kNumber`
// as an index into its keys, so a new column needs the same place in all three.
enum Column : uint16_t { kNumber = kFirstOwnField, kDate, kText, kName, kNote };
constexpr uint32_t kType = 31;

/// The keys are ranks, from which the field values are made in the same order.
struct Row {
  int number = 0;
  int date = 0;
  int text = 0;
  unsigned capitals = 0;  ///< Which letters of the text are.
  // RandomRow draws 0, 7 or 14. With 0, Store leaves the field alone, so an edited record may keep
  // an older note, which the checks here do not compare.
  size_t note = 0;        ///< Its length, which makes records move.
  bool confidential = false;
  DBUNIQID id{};  ///< None for a row that is deleted.
};

int32_t NumberOf(int rank) { return rank * 1000 - 50000; }

// Months of 28 days make a year of 336, so each date exists and dates rise with the rank: 335
// gives 28 December 1900 and 336 gives 1 January 1901.
OSDATETIME DateOf(int rank) { return At(1900 + rank / 336, 1 + rank / 28 % 12, 1 + rank % 28); }

// Writes the rank in base 26 with four letters, the last one changing fastest: 28 gives "aabc",
// and with `capitals` 8 it gives "aabC". Rank 0 gives the empty text, so "aaaa" does not occur and
// the order of ranks is kept.
std::string TextOf(int rank, unsigned capitals) {
  std::string text(rank == 0 ? 0 : 4, ' ');
  for (size_t i = text.size(); i-- > 0; rank /= 26) {
    text[i] = static_cast<char>((capitals >> i & 1 ? 'A' : 'a') + rank % 26);
  }
  return text;
}

// One is added because rank 0 would give an empty text and so a name without a file.
std::string NameOf(int rank) { return "C:\\" + TextOf(rank + 1, 0); }

// The table stands after the file so that it is destroyed first, the order that Reopen keeps by
// hand.
struct User {
  DatabaseFile file;
  Table table;
  bool owner;
};

// Each change goes both to the table and to `rows_`, and CheckIndex then compares the two. A
// deleted row or an undone insertion leaves an empty slot in `rows_`, because `watched_` and
// `undo_` refer to rows by their index.
class ModelTest : public DatabaseTest {
 protected:
  /// File names are wide keys, whose tree is deep with few records.
  void Create(bool with_names) {
    if (with_names) columns_.push_back(kName);
    const DatabaseFile file = NewDatabase();
    // Without names the field is a plain byte without an index. It stays in the table so that the
    // number of the note field after it is the same.
    const DBTYPEWORD name_type = with_names ? kTypeFileName | kFieldIndexed : kTypeByte;
    const Table table = NewTable(file.get(), "Rows", kType,
                                 {{0, "Number", kTypeLong | kFieldDescending, 1},
                                  {0, "Date", kTypeDateTime | kFieldIndexed, 1},
                                  {0, "Text", kTypeText | kFieldIndexed, 1},
                                  {0, "Name", name_type, 1},
                                  {0, "Note", kTypeText, 1}});
    const uint16_t by_text[] = {kText, 0};
    const uint16_t by_number_and_text[] = {kNumber, kText, 0};
    ASSERT_TRUE(DBINDEXSETSECONDARY(table.get(), kNumber, by_text));
    // Each list of secondary fields ends with 0. OrderOf has to repeat these two orders, or
    // CheckIndex would expect equal keys in another sequence.
    ASSERT_TRUE(DBINDEXSETSECONDARY(table.get(), kDate, by_number_and_text));
  }

  // Create leaves `users_` without handles, so this must run before any batch. The watched records
  // go first, then each table before its file.
  void Reopen() {
    watched_.clear();
    for (User& user : users_) {
      user.table.reset();
      user.file.reset();
      user.file = user.owner ? OpenDatabase() : OpenAsAnotherUser(kSharedFile, DBACCESS_CREATE);
      user.table = OpenTable(user.file.get(), "Rows");
    }
  }

  // Gives 0 to `limit - 1`. The limit must not be 0, which is why callers make sure that `rows_`
  // has a slot.
  int Random(int limit) { return static_cast<int>(random_() % limit); }

  /// Half of all keys are among the first few, so that large groups of equal keys form.
  Row RandomRow(int ranks, bool owner) {
    const auto rank = [&] { return Random(Random(2) ? 3 : ranks); };
    // Only the owner makes confidential rows, about one in five.
    return {
        rank(), rank(), rank(), unsigned(Random(16)), size_t(Random(3) * 7), owner && !Random(5)};
  }

  // Puts the fields, commits, and then copies the record's id into the row, by which Change and
  // CheckWatched find the record again. The first put that fails skips the rest and the commit.
  bool Store(const Record& record, Row& row) {
    const bool stored =
        record.Put(kNumber, NumberOf(row.number)) && record.Put(kDate, DateOf(row.date)) &&
        record.Put(kText, TextOf(row.text, row.capitals)) &&
        (!row.note || record.Put(kNote, std::string(row.note, 'n'))) &&
        record.Put(kConfidentialField, uint16_t{row.confidential}) &&
        (columns_.back() != kName || record.Put(kName, NameOf(row.number))) && record.Commit();
    row.id = record.id();
    return stored;
  }

  void Insert(User& user, Row row) {
    ASSERT_TRUE(Store(CreateRecord(user.table.get()), row));
    // The index is taken before the row is added, and the empty row stands for "not there", so an
    // undo turns the slot into a deleted one.
    undo_.emplace_back(rows_.size(), Row{});
    rows_.push_back(row);
  }

  static bool Sees(const User& user, const Row& row) {
    return row.id.sequence && (user.owner || !row.confidential);
  }

  /// Edits a row, or without a replacement deletes it.
  void Change(User& user, size_t index, std::optional<Row> replacement) {
    // A deleted row, or a confidential one for the other user, makes this step do nothing.
    if (!Sees(user, rows_[index])) return;
    const Record record = FindRecord(user.table.get(), kUniqueIdField, rows_[index].id);
    ASSERT_TRUE(record);
    ASSERT_TRUE(replacement ? Store(record, *replacement) : record.Delete());
    // The new row goes in and the old one comes out into the undo list. Without a replacement the
    // slot becomes an empty row, whose id of 0 means deleted.
    undo_.emplace_back(index, std::exchange(rows_[index], replacement.value_or(Row{})));
  }

  /// Runs `work` under one write lock, and keeps or drops it.
  void Batch(User& user, bool keep, auto work) {
    TableWriteLock lock(user.table.get());
    ASSERT_TRUE(lock);
    undo_.clear();
    ASSERT_NO_FATAL_FAILURE(work());
    // Finish has to return true for a kept batch and false for a dropped one.
    ASSERT_EQ(lock.Finish(keep), keep);
    // The newest change is undone first. For a row changed from A to B to C the list holds A, then
    // B, so the slot goes back to B and ends at A.
    for (; !keep && !undo_.empty(); undo_.pop_back())
      rows_[undo_.back().first] = undo_.back().second;
  }

  void RandomBatch(int ranks, int steps, int insert_percent) {
    User& user = users_[Random(2)];
    Batch(user, Random(5) > 0, [&] {
      // A fatal failure in Insert or Change returns only from that method, so the loop has to ask
      // for it.
      for (int step = 0; step < steps && !HasFatalFailure(); ++step) {
        const Row row = RandomRow(ranks, user.owner);
        if (rows_.empty() || Random(100) < insert_percent) {
          Insert(user, row);
        } else {
          Change(user, Random(rows_.size()), Random(2) ? std::optional(row) : std::nullopt);
        }
      }
    });
    CheckWatched();
  }

  /// Handles that stay open follow whatever becomes of their records.
  void CheckWatched() {
    const TableReadLock lock(users_[0].table.get());
    for (const auto& [index, record] : watched_) {
      const Row& row = rows_[index];
      // A dropped batch counts here too: a record whose deletion was undone must again tell that
      // it is committed.
      ASSERT_EQ(DBRECISCOMMITTED(record.get()), row.id.sequence != 0);
      if (!row.id.sequence) continue;
      ASSERT_EQ(record.GetText(kText), TextOf(row.text, row.capitals));
      ASSERT_EQ(record.Get<int32_t>(kNumber), NumberOf(row.number));
    }
    for (int i = 0; i < 10; ++i) {
      const size_t index = Random(rows_.size());
      if (!rows_[index].id.sequence) continue;
      watched_[index] = FindRecord(users_[0].table.get(), kUniqueIdField, rows_[index].id);
    }
  }

  // Three values of 21 bits fit into one word of 64, as OrderOf needs for number, text and index.
  // Ranks and row indexes must therefore stay below 2,097,152.
  static constexpr int kBits = 21;
  static constexpr uint64_t kMax = (1 << kBits) - 1;

  /// The rank by which an index orders the row first, and all the rest of its order.
  static std::pair<uint64_t, uint64_t> OrderOf(const Row& row, Column column, uint64_t index) {
    // The number index is descending, so ranks are turned round: 0 becomes 2,097,151 and 5 becomes
    // 2,097,146.
    const uint64_t number = kMax - row.number;
    const uint64_t text = row.text;
    // Equal numbers are ordered by text and then by index, which is the order of ids. Text rank 2
    // at index 7 gives 2 * 2,097,152 + 7 = 4,194,311.
    if (column == kNumber) return {number, text << kBits | index};
    if (column == kDate) return {row.date, (number << kBits | text) << kBits | index};
    return {column == kText ? row.text : row.number, index};
  }

  Record Find(User& user, Column column, const Row& row, uint16_t mode, int32_t& position) {
    const int32_t number = NumberOf(row.number);
    const OSDATETIME date = DateOf(row.date);
    const std::string text = column == kText ? TextOf(row.text, row.capitals) : NameOf(row.number);
    // One entry for each Column, in the order of the enum. The text and name entries share a
    // string that was made for the column asked for.
    const void* keys[] = {&number, &date, text.c_str(), text.c_str()};
    return Record(DBRECFINDEX(user.table.get(), column, keys[column - kNumber], mode, &position));
  }

  void CheckIndex(User& user, Column column, int ranks, size_t stride) {
    SCOPED_TRACE(Format("field %d, owner %d", column, user.owner));
    std::vector<std::pair<uint64_t, uint64_t>> order;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (Sees(user, rows_[i])) order.push_back(OrderOf(rows_[i], column, i));
    }
    std::ranges::stable_sort(order);
    // The low 21 bits of the second value are the row's index, whichever column made it.
    const auto row_at = [&](size_t i) -> const Row& { return rows_[order[i].second & kMax]; };
    const DBTABLE table = user.table.get();
    const TableReadLock lock(table);
    ASSERT_EQ(DBINDEXGETRECCOUNT(table, column), std::ssize(order));
    for (size_t i = 0; i < order.size(); i += stride) {
      const Record record = OpenRecord(table, column, i + 1);
      ASSERT_TRUE(record && record.id() == row_at(i).id) << "position " << i + 1;
      // Only about one position in eight is also looked up the other way, from record to position.
      if (Random(8)) continue;
      ASSERT_EQ(DBRECORDNO(record.get()), i + 1);
    }

    for (int probe = 0; probe < 100; ++probe) {
      const Row key = RandomRow(ranks, false);
      const uint64_t rank = OrderOf(key, column, 0).first;
      // The second value 0 puts `at` on the first row of this rank, or on the next greater one, or
      // past the end.
      size_t at = std::ranges::lower_bound(order, std::pair(rank, uint64_t{0})) - order.begin();
      int32_t position = -1;
      const Record next = Find(user, column, key, kFindIgnoreCase, position);
      // Positions count from 1. When all rows lie before the key, the position stays on the last
      // one and no record comes back: with 10 rows, `at` is 10 and so is the position.
      ASSERT_EQ(position, std::min(at + 1, order.size()));
      ASSERT_TRUE(at < order.size() ? next && next.id() == row_at(at).id : !next.get());

      // An exact search heeds capitals, though the index orders texts without them. The loop
      // therefore passes rows of the same text with other capitals; the empty text has none to
      // compare.
      const auto is_equal = [&] { return at < order.size() && order[at].first == rank; };
      while (is_equal() && column == kText && key.text && row_at(at).capitals != key.capitals) ++at;
      const Record exact = Find(user, column, key, kFindExact, position);
      ASSERT_TRUE(is_equal() ? exact && exact.id() == row_at(at).id : !exact.get());
    }
  }

  Structure CheckAll(int ranks, size_t stride) {
    for (User& user : users_) {
      for (const Column column : columns_) CheckIndex(user, column, ranks, stride);
    }
    // Searches that found nothing must not have left an error behind.
    EXPECT_EQ(TakeError(), RV_Success);
    Structure structure = CheckStructure(PlainFile(site_));
    EXPECT_THAT(structure.faults, ::testing::IsEmpty());
    return structure;
  }

  std::mt19937 random_{1994};
  std::vector<Column> columns_ = {kNumber, kDate, kText};
  std::vector<Row> rows_;  ///< In the order of their ids.
  std::vector<std::pair<size_t, Row>> undo_;
  User users_[2] = {{.owner = true}, {.owner = false}};
  // Maps an index in `rows_` to an open handle of the first user. It is declared after `users_`,
  // so the records go before their tables and files.
  std::map<size_t, Record> watched_;
};

TEST_F(ModelTest, ATableGrowsAndDrainsWithManyEqualKeys) {
  constexpr int kRanks = 20000;
  Create(true);
  for (const int insert_percent : {95, 90, 30}) {
    Reopen();
    for (int batch = 0; batch < 20; ++batch) {
      ASSERT_NO_FATAL_FAILURE(RandomBatch(kRanks, 300, insert_percent));
    }
    const int height = CheckAll(kRanks, 1).trees[{kType, kName}].height;
    EXPECT_TRUE(insert_percent == 95 || height >= 3);
  }

  // From the front of one index, so that its inner nodes lose their first children again and again.
  std::vector<size_t> doomed(rows_.size());
  std::iota(doomed.begin(), doomed.end(), 0);
  // Rising ranks are the front of the name index, and the end of the descending number index.
  std::ranges::stable_sort(doomed, {}, [&](size_t i) { return rows_[i].number; });
  // The added one keeps the share above 0 and makes three rounds do: 10 rows go as 4, 4 and 2.
  const size_t share = doomed.size() / 3 + 1;
  for (size_t done = 0; done < doomed.size(); done += share) {
    Batch(users_[0], true, [&] {
      for (size_t i = done; i < std::min(done + share, doomed.size()); ++i) {
        Change(users_[0], doomed[i], std::nullopt);
      }
    });
    RandomBatch(kRanks, 100, 50);
    CheckAll(kRanks, 1);
  }
  Batch(users_[0], true, [&] {
    for (size_t i = 0; i < rows_.size(); ++i) Change(users_[0], i, std::nullopt);
  });
  // An emptied tree must have shrunk to one leaf without keys.
  for (const auto& [index, shape] : CheckAll(kRanks, 1).trees) {
    EXPECT_THAT(shape.leaf_sizes, ::testing::ElementsAre(0));
  }
}

TEST_F(ModelTest, NumberDateAndTextTreesOfThreeLevelsStayRight) {
  constexpr int kRanks = 81000;  // Over 400 leaves of 200 keys.
  Create(false);
  Reopen();
  Batch(users_[0], true, [&] {
    for (int rank = 0; rank < kRanks; ++rank) {
      // The number falls as the rank rises, and its index is descending, so all three trees grow
      // at their end. The index in `rows_` equals the rank here, on which the deletions below
      // rely.
      Insert(users_[0], {kRanks - 1 - rank, rank, rank, unsigned(rank % 16), 0, rank % 7 == 0});
    }
  });

  // Whole leaves go, at the start of the tree and on both sides of the split in its upper level.
  Batch(users_[0], true, [&] {
    for (const int first : {0, 39800}) {
      for (int index = first; index < first + 900; ++index) Change(users_[0], index, std::nullopt);
    }
    // Puts 18 rows back into the gap from its end. Rank 40700 was not deleted, so its date and
    // text now occur twice.
    for (int rank = 40700; rank > 39800; rank -= 50) Insert(users_[0], {kRanks - rank, rank, rank});
  });
  for (int batch = 0; batch < 20; ++batch) {
    if (batch == 10) Reopen();
    ASSERT_NO_FATAL_FAILURE(RandomBatch(kRanks, 200, 50));
  }
  // Looks at one position in 23, about 3,400 for each index.
  Structure structure = CheckAll(kRanks, 23);
  for (const Column column : columns_) EXPECT_EQ((structure.trees[{kType, column}].height), 3);
}

}  // namespace
}  // namespace brevon::testing
