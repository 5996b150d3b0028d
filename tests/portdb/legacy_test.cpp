// The reader of 1.x files, on files that tests/portdb/legacy_file.h writes.
#include <functional>

#include "platform/file_seam.h"
#include "platform/memory.h"
#include "portdb/legacy.h"
#include "tests/portdb/legacy_file.h"
#include "tests/support/client.h"

namespace brevon::testing {
namespace {

constexpr char kOld[] = "C:\\old.dat";
constexpr uint16_t kNoLevel = 0xEEEE;

std::string Text(const BRV10RECORD* record) {
  return reinterpret_cast<const char*>(record->data + 10);
}

class LegacyTest : public ClientTest {
 protected:
  LegacyTest() { Save(layout_); }

  void Save(const LegacyLayout& layout) const { site_.Write(kOld, AsText(layout.bytes)); }

  UniqueLegacyFile Open(intptr_t password = BRV10_PASSWORD_NONE, uint16_t* level = nullptr,
                        uint32_t signature = BRV10_SIGNATURE) const {
    BRV10FILE file = reinterpret_cast<BRV10FILE>(1);
    const BOOL opened =
        BRV10_DBFILEOPEN(HWND{1}, 0, nullptr, kOld, password, level, &file, signature);
    EXPECT_EQ(opened, file != nullptr);
    return UniqueLegacyFile(file);
  }
  static intptr_t Password(const char* text) { return reinterpret_cast<intptr_t>(text); }

  /// Opens each section by name and reads every record through each of its entries. Returns the
  /// first error, which is cleared.
  RV ReadEverything() const {
    const UniqueLegacyFile file = Open();
    const UniqueLegacySection first(BRV10_DBTABLEOPEN(file.get(), nullptr));
    char name[BRV10_SECTION_NAME_SIZE];
    for (uint16_t n = 0; first && n < 20 && BRV10_DBTABLEENUM(first.get(), n, name); ++n) {
      const UniqueLegacySection section(BRV10_DBTABLEOPEN(file.get(), name));
      for (uint16_t entry = 0; section && entry <= 10; ++entry) {
        BRV10RECORD* record = BRV10_DBRECOPEN(section.get(), BRV10_FIRST, entry, 0);
        if (record == BRV10RECORD_ERROR && OSERRORGETERRORVALUE() == RV_Warning) {
          OSERRORCLEARERROR();  // Past the section's last entry.
          break;
        }
        for (int step = 0; IsObject(record) && step < 20; ++step) {
          BRV10_DBRECCLOSE(record);
          record = BRV10_DBRECOPEN(section.get(), BRV10_NEXT, entry, 0);
        }
      }
    }
    return TakeError();
  }

  /// The record that a search finds: its id, 0 for none, -1 for an error.
  static int64_t Find(BRV10SECTION section, uint16_t flags, uint16_t entry, const void* key) {
    BRV10RECORD* record =
        BRV10_DBRECOPEN(section, BRV10_FIND | flags, entry, reinterpret_cast<intptr_t>(key));
    if (record == BRV10RECORD_ERROR) return -1;
    if (record == nullptr) return 0;
    const UniqueLegacyRecord owner(record);
    return Load<uint32_t>({record->data, 10}, 6);
  }

  LegacyLayout layout_ = WriteLegacyFile(LegacyCalendar());
};

TEST_F(LegacyTest, EachPasswordOpensItsLevel) {
  struct Case {
    std::array<std::string, 3> passwords;
    const char* entered;  // Null: none is given.
    uint16_t level;       // 0: refused.
  };
  const Case cases[] = {
      {{"owner", "editor", "reader"}, "owner", BRV10_LEVEL_FULL},
      {{"owner", "editor", "reader"}, "editor", BRV10_LEVEL_MIDDLE},
      {{"owner", "editor", "reader"}, "reader", BRV10_LEVEL_LOW},
      {{"owner", "editor", "reader"}, nullptr, BRV10_LEVEL_LOW},
      {{"owner", "editor", "reader"}, "Owner", 0},
      {{"owner", "editor", "reader"}, "", 0},
      {{}, "anything", BRV10_LEVEL_FULL},
      {{}, nullptr, BRV10_LEVEL_FULL},
      // Fields are tried from the highest level, and an empty entry matches an empty field.
      {{"", "editor", ""}, "", BRV10_LEVEL_FULL},
      {{"same", "same", ""}, "same", BRV10_LEVEL_FULL},
      {{"twenty-four-characters!!", "", ""}, "twenty-four-characters!!", BRV10_LEVEL_FULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered ? c.entered : "(none)");
    LegacyFileModel model = LegacyCalendar();
    model.passwords = c.passwords;
    Save(WriteLegacyFile(model));
    uint16_t level = kNoLevel;
    const UniqueLegacyFile file = Open(Password(c.entered), &level);
    EXPECT_EQ(static_cast<bool>(file), c.level != 0);
    EXPECT_EQ(level, c.level ? c.level : kNoLevel);
    EXPECT_EQ(TakeError(), c.level ? RV_Success : RV_BadPassword);
    EXPECT_EQ(OpenFileCount(), c.level ? 1u : 0u);
  }
}

TEST_F(LegacyTest, APromptThatIsCancelledClosesTheFile) {
  uint16_t level = kNoLevel;
  EXPECT_TRUE(Open(BRV10_PASSWORD_ASK, &level));  // Without a password nobody is asked.
  EXPECT_EQ(level, BRV10_LEVEL_FULL);

  LegacyFileModel model = LegacyCalendar();
  model.passwords[1] = "editor";
  Save(WriteLegacyFile(model));
  EXPECT_FALSE(Open(BRV10_PASSWORD_ASK));
  EXPECT_EQ(TakeError(), RV_UserTerminatedProcess);
  EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(LegacyTest, OnlyTheFullLevelReadsItsPassword) {
  LegacyFileModel model = LegacyCalendar();
  model.passwords = {"owner", "editor", ""};
  Save(WriteLegacyFile(model));
  const UniqueLegacyFile full = Open(Password("owner"));
  for (int time = 0; time < 2; ++time) {
    char buffer[8] = "-------";
    uint16_t size = sizeof buffer;
    ASSERT_TRUE(BRV10_DBFILEPASSWORD(full.get(), buffer, &size));
    EXPECT_EQ(std::string_view(buffer, size), "owner");
    EXPECT_EQ(buffer[5], '-');  // No terminator.
  }
  char buffer[3];
  uint16_t size = sizeof buffer;
  ASSERT_TRUE(BRV10_DBFILEPASSWORD(full.get(), buffer, &size));
  EXPECT_EQ(std::string_view(buffer, size), "own");
  EXPECT_FALSE(BRV10_DBFILEPASSWORD(full.get(), buffer, nullptr));
  EXPECT_EQ(TakeError(), RV_Warning);

  const UniqueLegacyFile middle = Open(Password("editor"));
  size = sizeof buffer;
  EXPECT_FALSE(BRV10_DBFILEPASSWORD(middle.get(), buffer, &size));
  EXPECT_EQ(TakeError(), RV_Warning);

  Save(layout_);
  const UniqueLegacyFile open = Open();
  size = sizeof buffer;
  ASSERT_TRUE(BRV10_DBFILEPASSWORD(open.get(), buffer, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(LegacyTest, OnlyAFileWithItsSignatureOpens) {
  EXPECT_TRUE(BRV10_ISBREVONFILE(nullptr, 0, nullptr, kOld));
  LegacyFileModel model = LegacyCalendar();
  model.signature = 0x12345678;
  Save(WriteLegacyFile(model));
  EXPECT_FALSE(Open());
  EXPECT_EQ(TakeError(), RV_BadID);
  EXPECT_EQ(OSERRORGETERRORINFO()->number, BRV10_SIGNATURE);
  EXPECT_EQ(OSERRORGETERRORINFO()->number2, 0x12345678u);
  EXPECT_TRUE(Open(BRV10_PASSWORD_NONE, nullptr, 0));  // Any signature will do.
  EXPECT_FALSE(BRV10_ISBREVONFILE(nullptr, 0, nullptr, kOld));

  site_.Write(kOld, std::string(450, '\0'));  // Shorter than the header.
  EXPECT_FALSE(Open(BRV10_PASSWORD_NONE, nullptr, 0));
  EXPECT_EQ(TakeError(), RV_BadID);
  EXPECT_FALSE(BRV10_ISBREVONFILE(nullptr, 0, nullptr, kOld));
  EXPECT_EQ(TakeError(), RV_Success);

  site_.Remove(kOld);
  EXPECT_FALSE(BRV10_ISBREVONFILE(nullptr, 0, nullptr, kOld));
  EXPECT_EQ(TakeError(), RV_NoFile);
  EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(LegacyTest, SectionsAreListedByIdAndOpenedByName) {
  const UniqueLegacyFile file = Open();
  const UniqueLegacySection first(BRV10_DBTABLEOPEN(file.get(), nullptr));
  ASSERT_TRUE(first);
  EXPECT_EQ(BRV10_SECTIONID(first.get()), 3u);
  EXPECT_EQ(BRV10_DBGETRECCOUNT(first.get()), 4u);

  std::vector<std::string> names;
  char name[BRV10_SECTION_NAME_SIZE];
  for (uint16_t n = 0; BRV10_DBTABLEENUM(first.get(), n, name); ++n) names.emplace_back(name);
  EXPECT_THAT(names, ::testing::ElementsAre("Contacts", "Diary"));
  EXPECT_EQ(TakeError(), RV_Success);

  const UniqueLegacySection diary(BRV10_DBTABLEOPEN(file.get(), "Diary"));
  ASSERT_TRUE(diary);
  EXPECT_EQ(BRV10_DBTABLEUNIQID(diary.get()), 7u);
  EXPECT_EQ(BRV10_DBGETRECCOUNT(diary.get()), 6u);
  EXPECT_FALSE(BRV10_DBTABLEOPEN(file.get(), "Diar"));
  EXPECT_EQ(TakeError(), RV_Warning);

  // However many bytes the file says a name has, no more of the caller's are read.
  LegacyLayout bytes_keys = layout_;
  Store<uint16_t>(bytes_keys.bytes, 291 + 70 + 9 + 6, 0);
  Store<uint8_t>(bytes_keys.bytes, 291 + 70 + 9 + 8, 60);
  Save(bytes_keys);
  const UniqueLegacyFile other = Open();
  EXPECT_FALSE(BRV10_DBTABLEOPEN(other.get(), "Diary"));
  EXPECT_EQ(TakeError(), RV_Warning);

  Save(WriteLegacyFile({}));
  const UniqueLegacyFile empty = Open();
  EXPECT_FALSE(BRV10_DBTABLEOPEN(empty.get(), nullptr));
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST_F(LegacyTest, RecordsAreWalkedInTheOrderOfTheirEntry) {
  const UniqueLegacyFile file = Open();
  const UniqueLegacySection diary(BRV10_DBTABLEOPEN(file.get(), "Diary"));
  const auto walk = [&](uint16_t entry) {
    std::vector<std::string> titles;
    uint16_t mode = BRV10_FIRST;
    while (BRV10RECORD* record = BRV10_DBRECOPEN(diary.get(), mode, entry, 0)) {
      if (record == BRV10RECORD_ERROR) break;
      const UniqueLegacyRecord owner(record);
      EXPECT_EQ(record->position, titles.size());
      EXPECT_EQ(record->entry, entry);
      EXPECT_EQ(record->sectionId, 7u);
      EXPECT_EQ(record->section, diary.get());
      EXPECT_EQ(record->offset,
                layout_.sections[0].records[Load<uint32_t>({record->data, 10}, 6) - 100]);
      titles.push_back(Text(record));
      mode = BRV10_NEXT;
    }
    return titles;
  };
  EXPECT_THAT(walk(0), ::testing::ElementsAre("lunch", "Budget", "dentist", "review", "Board",
                                              "quarterlyrev"));
  EXPECT_THAT(walk(1), ::testing::ElementsAre("Board", "Budget", "dentist", "lunch", "quarterlyrev",
                                              "review"));
  EXPECT_EQ(TakeError(), RV_Success);

  // By position; the count is past the end.
  BRV10RECORD* third = BRV10_DBRECOPEN(diary.get(), BRV10_POSITION, 1, 2);
  ASSERT_TRUE(IsObject(third));
  EXPECT_EQ(Text(UniqueLegacyRecord(third).get()), "dentist");
  EXPECT_EQ(BRV10_DBRECOPEN(diary.get(), BRV10_POSITION, 1, 6), nullptr);

  // Moving only reads nothing, and the walk goes on from there.
  EXPECT_EQ(BRV10_DBRECOPEN(diary.get(), BRV10_POSITION | BRV10_MOVE_ONLY, 1, 3), nullptr);
  const UniqueLegacyRecord next(BRV10_DBRECOPEN(diary.get(), BRV10_NEXT, 1, 0));
  ASSERT_TRUE(IsObject(next.get()));
  EXPECT_EQ(Text(next.get()), "quarterlyrev");

  EXPECT_EQ(BRV10_DBRECOPEN(diary.get(), BRV10_FIRST, 2, 0), BRV10RECORD_ERROR);
  EXPECT_EQ(TakeError(), RV_Warning);
  EXPECT_EQ(BRV10_DBRECOPEN(diary.get(), 2, 0, 0), BRV10RECORD_ERROR);
  EXPECT_EQ(TakeError(), RV_Brv10FileCorrupt);
}

TEST_F(LegacyTest, ASearchFindsTheFirstKeyNotBelowIt) {
  const UniqueLegacyFile file = Open();
  const UniqueLegacySection diary(BRV10_DBTABLEOPEN(file.get(), "Diary"));
  const UniqueLegacySection contacts(BRV10_DBTABLEOPEN(file.get(), "Contacts"));
  const uint32_t ids[] = {103, 99, 200};
  const uint8_t keys[][2] = {{2, 9}, {2, 0}, {6, 0}, {0, 0}};
  struct Case {
    BRV10SECTION section;
    uint16_t entry;
    const void* key;
    uint16_t flags;
    int64_t found;
  };
  const Case cases[] = {
      // Numbers, in entry 0 only.
      {diary.get(), 0, &ids[0], BRV10_EXACT, 103},
      {diary.get(), 0, &ids[1], 0, 100},
      {diary.get(), 0, &ids[1], BRV10_EXACT, 0},
      {diary.get(), 0, &ids[2], 0, 105},  // Above every key: the last record.
      {diary.get(), 0, &ids[2], BRV10_EXACT, 0},
      // Texts.
      {diary.get(), 1, "dentist", BRV10_EXACT, 102},
      {diary.get(), 1, "c", 0, 102},
      {diary.get(), 1, "c", BRV10_EXACT, 0},
      {diary.get(), 1, "zebra", 0, 103},
      {diary.get(), 1, "DENTIST", BRV10_EXACT, 0},
      {diary.get(), 1, "DENTIST", BRV10_EXACT | BRV10_NO_CASE, 102},
      {diary.get(), 1, "board", BRV10_EXACT | BRV10_NO_CASE, 104},
      {diary.get(), 1, "quarterly", 0, 105},             // Its key fills the slot, without an end.
      {diary.get(), 1, "quarterlyrev", BRV10_EXACT, 0},  // Cut to 11 characters.
      // Bytes: of equal keys the first.
      {contacts.get(), 0, keys[0], BRV10_EXACT, 201},
      {contacts.get(), 0, keys[1], 0, 201},
      {contacts.get(), 0, keys[2], 0, 203},
      {contacts.get(), 0, keys[3], 0, 200},
      {contacts.get(), 0, nullptr, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.found));
    EXPECT_EQ(Find(c.section, c.flags, c.entry, c.key), c.found);
    EXPECT_EQ(TakeError(), c.found < 0 ? RV_Warning : RV_Success);
  }

  // A search moves the current position; one that finds nothing starts the walk again.
  EXPECT_EQ(Find(diary.get(), BRV10_EXACT | BRV10_MOVE_ONLY, 1, "lunch"), 0);
  const UniqueLegacyRecord next(BRV10_DBRECOPEN(diary.get(), BRV10_NEXT, 1, 0));
  EXPECT_EQ(Text(next.get()), "quarterlyrev");
  EXPECT_EQ(Find(diary.get(), BRV10_EXACT, 1, "none"), 0);
  const UniqueLegacyRecord after(BRV10_DBRECOPEN(diary.get(), BRV10_NEXT, 1, 0));
  EXPECT_EQ(Text(after.get()), "Budget");
}

TEST_F(LegacyTest, ATurnedBodyReadsAsItWasWritten) {
  const UniqueLegacyFile file = Open();
  const UniqueLegacySection contacts(BRV10_DBTABLEOPEN(file.get(), "Contacts"));
  const UniqueLegacyRecord record(BRV10_DBRECOPEN(contacts.get(), BRV10_FIRST, 0, 0));
  ASSERT_TRUE(IsObject(record.get()));
  const uint32_t at = layout_.sections[1].records[0];
  EXPECT_EQ(layout_.bytes[at + 11], 0x82);
  const uint8_t expected[] = {0, 13, 0, 0, 0, 0x80, 200, 0, 0, 0, 1, 0x05, 0xFF};
  EXPECT_THAT(ByteView(record.get()->data, GlobalSize(record.get()->dataBlock)),
              ::testing::ElementsAreArray(expected));
}

TEST_F(LegacyTest, AHeadIsAtMost1024Bytes) {
  LegacyFileModel model = LegacyCalendar();
  model.sections[1].records[0].body = Bytes(2000, 0x40);
  Save(WriteLegacyFile(model));
  const UniqueLegacyFile file = Open();
  const UniqueLegacySection contacts(BRV10_DBTABLEOPEN(file.get(), "Contacts"));
  for (const auto& [flags, size] : {std::pair{0, 2010}, {BRV10_HEAD_ONLY, 1024}}) {
    const UniqueLegacyRecord owner(BRV10_DBRECOPEN(contacts.get(), BRV10_FIRST | flags, 0, 0));
    const BRV10RECORD* record = owner.get();
    ASSERT_TRUE(IsObject(record));
    EXPECT_EQ(GlobalSize(record->dataBlock), static_cast<uint32_t>(size));
    EXPECT_EQ(record->data[size - 1], 0x40);
  }
}

TEST_F(LegacyTest, ADamagedFileFailsAsCorrupt) {
  const LegacyLayout::Section& diary = layout_.sections[0];
  const auto size = static_cast<uint32_t>(layout_.bytes.size());
  const auto put = [](uint32_t at, uint32_t value, int width = 4) {
    return [=](Bytes& bytes) {
      width == 4 ? Store<uint32_t>(bytes, at, value) : Store<uint16_t>(bytes, at, value);
    };
  };
  struct Case {
    const char* damage;
    std::function<void(Bytes&)> change;
  };
  const Case cases[] = {
      {"a slot points past the end", put(diary.indexes[1] + 5 + 16 * 2, size - 4)},
      {"a record is no longer than its head", put(diary.records[2] + 1, 10)},
      {"a record is longer than the file", put(diary.records[2] + 1, 0xFFFFFFF0)},
      {"an index lies past the end", put(diary.record + 18 + 9, 0xFFFFFF00)},
      {"more records than slots", put(layout_.sections[1].record + 14, 0xFFFF, 2)},
      {"the root counts more sections than it has slots", put(291 + 12, 0x7FFF, 2)},
      {"more than ten entries",
       [&](Bytes& bytes) {
         Store<uint32_t>(bytes, diary.record + 10, 11);
         for (uint32_t e = 2; e < 10; ++e) {
           std::copy_n(&bytes[diary.record + 18], 9, &bytes[diary.record + 18 + 9 * e]);
         }
       }},
      {"a name past the record", put(diary.record + 108, 0xFFFF, 2)},
      {"a name without its end", [&](Bytes& bytes) { bytes[diary.record + 110 + 5] = 'x'; }},
      {"a section record that is too short", put(diary.record + 1, 50)},
      {"a cut in the indexes", [](Bytes& bytes) { bytes.resize(bytes.size() - 30); }},
      {"a slot that points at itself", put(diary.indexes[0] + 5, diary.indexes[0] + 5)},
  };
  EXPECT_EQ(ReadEverything(), RV_Success);
  const size_t blocks = LiveMemoryBlocks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    LegacyLayout damaged = layout_;
    c.change(damaged.bytes);
    Save(damaged);
    EXPECT_EQ(ReadEverything(), RV_Brv10FileCorrupt);
    EXPECT_STREQ(OSERRORGETERRORINFO()->text, kOld);
    EXPECT_EQ(OpenFileCount(), 0u);
    EXPECT_EQ(LiveMemoryBlocks(), blocks);
  }
}

TEST_F(LegacyTest, AFailedReadOfASlotIsAWarningAndOfARecordDamage) {
  const UniqueLegacyFile file = Open();
  const UniqueLegacySection diary(BRV10_DBTABLEOPEN(file.get(), "Diary"));
  for (const auto& [at, error] : {std::pair{layout_.sections[0].indexes[0], RV_Warning},
                                  {layout_.sections[0].records[0], RV_Brv10FileCorrupt}}) {
    SetFileHook([at](const FileOperation& operation) {
      return operation.kind == FileOperation::kRead && operation.offset >= at &&
                     operation.offset < at + 16
                 ? kDosGeneralFailure
                 : kDosOk;
    });
    EXPECT_EQ(BRV10_DBRECOPEN(diary.get(), BRV10_FIRST, 0, 0), BRV10RECORD_ERROR);
    EXPECT_EQ(TakeError(), error);
  }
  SetFileHook(nullptr);
}

TEST_F(LegacyTest, HandlesAreCheckedAndOutliveNothing) {
  EXPECT_FALSE(BRV10_DBFILEOPEN(nullptr, 0, nullptr, kOld, 0, nullptr, nullptr, 0));
  EXPECT_EQ(TakeError(), RV_Warning);
  for (BRV10FILE bad : {BRV10FILE{}, reinterpret_cast<BRV10FILE>(-1)}) {
    EXPECT_FALSE(BRV10_DBFILECLOSE(bad));
    EXPECT_EQ(BRV10_DBTABLEOPEN(bad, nullptr), nullptr);
    EXPECT_EQ(TakeError(), RV_Warning);
  }
  EXPECT_EQ(BRV10_DBRECOPEN(nullptr, BRV10_FIRST, 0, 0), BRV10RECORD_ERROR);
  EXPECT_EQ(BRV10_DBGETRECCOUNT(nullptr), 0u);
  EXPECT_EQ(TakeError(), RV_Warning);

  // A section whose file was closed first is refused, but can still be closed.
  UniqueLegacyFile file = Open();
  const UniqueLegacySection section(BRV10_DBTABLEOPEN(file.get(), "Diary"));
  file.reset();
  EXPECT_EQ(OpenFileCount(), 0u);
  EXPECT_EQ(BRV10_DBGETRECCOUNT(section.get()), 0u);
  EXPECT_EQ(BRV10_DBRECOPEN(section.get(), BRV10_FIRST, 0, 0), BRV10RECORD_ERROR);
  EXPECT_EQ(TakeError(), RV_Warning);
}

TEST(LegacyDates, ADiaryIndexHoldsTheMinute) {
  const OSDATETIME when{1994, 3, 7, 9, 30, 45, 2};
  uint8_t index[kDiaryIndexSize + 1] = {};
  index[kDiaryIndexSize] = 0x77;
  EXPECT_TRUE(BRV10_DATETIMETODIARYINDEX(&when, index));
  EXPECT_THAT(index, ::testing::ElementsAre(0xCA, 0x07, 3, 7, 9, 30, 0x77));
  OSDATETIME back{};
  EXPECT_TRUE(BRV10_DIARYINDEXTODATETIME(index, &back));
  EXPECT_EQ(back, (OSDATETIME{1994, 3, 7, 9, 30, 0, 0}));

  // An item keeps when it was made after its 80-byte name, to the second.
  uint8_t item[kLegacyItemNameSize + kDiaryIndexSize + 2] = {};
  std::fill_n(item, kLegacyItemNameSize, 0x55);
  const uint8_t created[] = {0xCB, 0x07, 12, 31, 23, 59, 58, 0x66};
  std::ranges::copy(created, item + kLegacyItemNameSize);
  OSDATETIME made{0, 0, 0, 0, 0, 0, 9};
  EXPECT_TRUE(BRV10_UNIQTODATETIME(item, &made));
  EXPECT_EQ(made, (OSDATETIME{1995, 12, 31, 23, 59, 58, 0}));
}

}  // namespace
}  // namespace brevon::testing
