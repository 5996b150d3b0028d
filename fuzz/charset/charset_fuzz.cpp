// Arbitrary text through the string functions, on our tables or on damaged ones.
//
// An input is a mode, the size of the text, the text, and then what the mode calls for.

#include "charset/builder/table_writer.h"
#include "charset/compare.h"
#include "charset/convert.h"
#include "charset/numbers.h"
#include "charset/search.h"
#include "charset/tables.h"
#include "fuzz/support/target.h"
#include "tests/support/site.h"

namespace brevon::charset {
namespace {

using testing::Require;

enum Mode {
  kOurTables,
  kWholeFile,
  kOneChain,  ///< Two bytes that choose classes, and the chain that each of those tables holds.
  kModes,
};

constexpr kqtSTRCharSet kByteSets[] = {KQSTR_CS_CP1252, KQSTR_CS_CP932, KQSTR_CS_VMBCS};

Bytes LibraryAround(ByteView body) {
  ByteReader reader(body);
  const uint16_t classes = reader.U16();
  const ByteView chain = reader.Take(std::min<size_t>(reader.remaining(), 4096));
  const ChainWriter placeholder = ChainWriter(kWord).Range(kWord, 0, 0, "");
  std::vector<Bytes> tables;
  const auto add = [&](Bytes table, size_t header_size) {
    table.resize(header_size);
    tables.push_back(ByteWriter().Append(table).Append(chain).Finish());
  };
  for (const kqtSTRCharSet set : kByteSets) {
    Bytes table = WriteTranslation({TableClass::kTranslation,
                                    KQSTR_CS_UNICODE,
                                    "out",
                                    1,
                                    {"**"},
                                    {"**"},
                                    0,
                                    0,
                                    false,
                                    set,
                                    "back"},
                                   placeholder, placeholder);
    Store<uint32_t>(table, header::kReverseChain, header::kTranslationSize);
    add(table, header::kTranslationSize);
  }
  for (int bit = 0; bit < 16; ++bit) {
    if ((classes >> bit & 1) == 0) continue;
    add(WriteTable({static_cast<TableClass>(bit + 2), kAnyCharset}, placeholder), header::kSize);
  }
  return WriteLibrary(tables);
}

/// In a block of exactly its size, so that a step past the terminator is caught.
Bytes Terminated(ByteView text, size_t width) {
  size_t size = 0;
  while (size + width <= text.size() && (text[size] != 0 || text[size + width - 1] != 0))
    size += width;
  Bytes bytes(size + width);
  std::copy_n(text.begin(), size, bytes.begin());
  return bytes;
}

void Exercise(kqtSTRHStr session, Bytes text, const Bytes& other) {
  for (const uint16_t flags : {0, 1, 15}) {
    int16_t forward = 0;
    int16_t backward = 0;
    if (KQSTREQUAL(session, text.data(), other.data(), flags, &forward) != KQSTR_OK) continue;
    Require(KQSTREQUAL(session, other.data(), text.data(), flags, &backward) == KQSTR_OK);
    Require(forward == -backward);
  }
  for (const auto step : {KQSTRNEXTWORD, KQSTRLINEBRK}) {
    const void* position = text.data();
    for (const void* last = position; step(session, &position) == KQSTR_OK; last = position) {
      Require(position > last);
      const void* back = position;
      KQSTRPREVWORD(session, &back, text.data());
    }
  }
  uint32_t number = 0;
  KQSTRSTRTOUL(session, text.data(), nullptr, 16, &number);
  char16_t composed[KQSTR_COMPOSED_SIZE];
  KQSTRCOMPOSEKEY(session, text.data(), composed);
  KQSTRCONV(session, text.data(), text.data(), KQSTR_CONV_UPPER | KQSTR_CONV_STRIP_ACCENTS);
}

void ExerciseLists(kqtSTRHStr session) {
  for (const uint16_t type : {KQSTR_TABLES_TRANSLATION, KQSTR_TABLES_COLLATION}) {
    kqtSTRTableListTag* list = nullptr;
    if (KQSTRGETTABLELIST(session, type, &list) == KQSTR_OK && list->TableHandle) {
      kqtSTRTableInfoTag info;
      Require(KQSTRGETTABLEINFO(session, list->TableHandle, &info) == KQSTR_OK);
      KQSTRSETTABLE(session, list->TableHandle);
    }
    KQSTRFREETABLELIST(list);
  }
}

/// With our own tables every conversion succeeds, within the room that callers allow for it.
void Run(ByteView text, bool tables_are_sound) {
  UniqueStrSession unicode;
  if (OpenStrSession(unicode, KQSTR_CS_UNICODE, "USA", "enu") != KQSTR_OK) return;
  const ByteView second_half = text.subspan(text.size() / 2);
  const Bytes wide = Terminated(text, 2);
  Exercise(unicode.get(), wide, Terminated(second_half, 2));

  for (const kqtSTRCharSet set : kByteSets) {
    UniqueStrSession session;
    if (OpenStrSession(session, set) != KQSTR_OK) continue;
    const Bytes narrow = Terminated(text, 1);
    const auto copy = [&](kqtSTRHStr to, kqtSTRHStr from, const Bytes& source) {
      Bytes target(tables_are_sound ? 2 * source.size() : 0xFFFF);
      Require(KQSTRCPYXLATE(to, from, target.data(), source.data(), 0) == 0 || !tables_are_sound);
    };
    // A character takes at most 4 bytes with our tables, so a counted copy keeps within that.
    const auto counted = [&](kqtSTRHStr to, kqtSTRHStr from, const Bytes& source, uint16_t count) {
      const size_t characters = count == KQSTR_NO_LIMIT ? source.size() : count;
      Bytes target(tables_are_sound ? 4 * characters + 4 : 0xFFFF);
      const kqtSTATUS status = KQSTRNCPYXLATE(to, from, target.data(), source.data(), count, 0);
      Require(status == KQSTR_OK || !tables_are_sound);
    };
    copy(unicode.get(), session.get(), narrow);
    copy(session.get(), unicode.get(), wide);
    const auto length = static_cast<uint16_t>(text.size());
    for (const uint16_t count : {static_cast<uint16_t>(length % 7), length, KQSTR_NO_LIMIT}) {
      counted(unicode.get(), session.get(), narrow, count);
      counted(session.get(), unicode.get(), wide, count);
    }
    Exercise(session.get(), narrow, Terminated(second_half, 1));
  }
  if (!tables_are_sound) ExerciseLists(unicode.get());
}

}  // namespace
}  // namespace brevon::charset

BREVON_FUZZ_TARGET(input) {
  using namespace brevon;
  using namespace brevon::charset;
  static testing::Site site;
  static bool site_has_tables = false;

  ByteReader reader(input);
  const auto mode = static_cast<Mode>(reader.U8() % kModes);
  const size_t text_size = reader.U8();
  const ByteView text = reader.Take(std::min(text_size, reader.remaining()));
  const ByteView body = reader.Take(reader.remaining());

  if (site_has_tables) site.Remove(library::kFileName);
  if (mode == kWholeFile) site.Write(library::kFileName, AsText(body));
  if (mode == kOneChain) site.Write(library::kFileName, AsText(LibraryAround(body)));
  if (std::exchange(site_has_tables, mode != kOurTables) || site_has_tables) site.Restart();
  Run(text, mode == kOurTables);
}
