// Reads all of a damaged 1.x file: every section by name, every record through every entry, and
// searches for keys taken from the records it read.

#include <algorithm>

#include "foundation/error.h"
#include "fuzz/support/target.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "portdb/legacy.h"
#include "tests/support/site.h"

using namespace brevon;
using testing::Require;

namespace {

constexpr char kOld[] = "C:\\old.dat";
constexpr int kLongestWalk = 40;
constexpr uint32_t kRecordHead = 10;  ///< A record's bytes before its data.
/// A section's entries. One more is asked for, which must fail.
constexpr uint16_t kEntries = 10;
constexpr int kSearchedRecords = 3;  ///< Of each walk, whose keys are searched for.
constexpr uint16_t kSectionsRead = 8;
constexpr size_t kMaxKey = 0xFF;
constexpr uint16_t kPasswordField = 25;  ///< A stored password, with room for its end.
constexpr uint16_t kSearches[] = {0, BRV10_EXACT, BRV10_NO_CASE | BRV10_EXACT, BRV10_MOVE_ONLY};

void Search(BRV10SECTION section, uint16_t entry, const BRV10RECORD& found) {
  // Room for the longest key, and an end for a text.
  uint8_t key[kMaxKey + 1] = {};
  const uint32_t size = GlobalSize(found.dataBlock);
  std::copy_n(found.data + kRecordHead, std::min<uint32_t>(size - kRecordHead, kMaxKey), key);
  for (const uint16_t flags : kSearches) {
    BRV10RECORD* record =
        BRV10_DBRECOPEN(section, BRV10_FIND | flags, entry, reinterpret_cast<intptr_t>(key));
    if (IsObject(record)) BRV10_DBRECCLOSE(record);
  }
}

void Walk(BRV10SECTION section) {
  const uint16_t count = BRV10_DBGETRECCOUNT(section);
  for (uint16_t entry = 0; entry <= kEntries; ++entry) {
    BRV10RECORD* record = BRV10_DBRECOPEN(section, BRV10_FIRST | BRV10_HEAD_ONLY, entry, 0);
    for (int step = 0; IsObject(record) && step < kLongestWalk; ++step) {
      Require(record->entry == entry && record->position < count);
      Require(GlobalSize(record->dataBlock) > kRecordHead);
      if (step < kSearchedRecords) Search(section, entry, *record);
      BRV10_DBRECCLOSE(record);
      record = BRV10_DBRECOPEN(section, BRV10_NEXT, entry, 0);
    }
    if (IsObject(record)) BRV10_DBRECCLOSE(record);
    for (const uint16_t position : {uint16_t(count - 1), count}) {
      record = BRV10_DBRECOPEN(section, BRV10_POSITION, entry, position);
      if (IsObject(record)) BRV10_DBRECCLOSE(record);
    }
    OSERRORCLEARERROR();
  }
}

}  // namespace

BREVON_FUZZ_TARGET(input) {
  static const testing::Site site;
  static const size_t blocks = LiveMemoryBlocks();
  site.Write(kOld, AsText(input));
  BRV10_ISBREVONFILE(nullptr, 0, nullptr, kOld);

  BRV10FILE file = nullptr;
  if (BRV10_DBFILEOPEN(nullptr, 0, nullptr, kOld, BRV10_PASSWORD_NONE, nullptr, &file, 0)) {
    const UniqueLegacyFile owner(file);
    const UniqueLegacySection first(BRV10_DBTABLEOPEN(file, nullptr));
    char name[BRV10_SECTION_NAME_SIZE];
    for (uint16_t n = 0; first && n < kSectionsRead && BRV10_DBTABLEENUM(first.get(), n, name);
         ++n) {
      Require(std::find(name, std::end(name), '\0') != std::end(name));
      const UniqueLegacySection section(BRV10_DBTABLEOPEN(file, name));
      if (section) Walk(section.get());
    }
    if (first) Walk(first.get());
  }
  OSERRORCLEARERROR();

  if (BRV10_DBFILEOPEN(nullptr, 0, nullptr, kOld, reinterpret_cast<intptr_t>("owner"), nullptr,
                       &file, BRV10_SIGNATURE)) {
    char password[32];
    uint16_t size = sizeof password;
    if (BRV10_DBFILEPASSWORD(file, password, &size)) Require(size <= kPasswordField);
    BRV10_DBFILECLOSE(file);
  }
  OSERRORCLEARERROR();
  Require(OpenFileCount() == 0 && LiveMemoryBlocks() == blocks);
}
