// Arbitrary text through the string functions, on our tables or on damaged ones.
//
// An input is a mode, the size of the text, the text, and then what the mode calls for.

#include "charset/builder/table_writer.h"
#include "charset/classes.h"
#include "charset/compare.h"
#include "charset/convert.h"
#include "charset/numbers.h"
#include "charset/run_length.h"
#include "charset/search.h"
#include "charset/strings.h"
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
  // The number of modes, by which the first input byte is reduced; it must stay last.
  kModes,
};

constexpr kqtSTRCharSet kByteSets[] = {KQSTR_CS_CP1252, KQSTR_CS_CP932, KQSTR_CS_VMBCS};

// Builds a library whose table headers are well formed while the chain behind them is raw input.
// Translation tables are there every time; the other classes depend on the first two bytes.
Bytes LibraryAround(ByteView body) {
  ByteReader reader(body);
  const uint16_t classes = reader.U16();
  const ByteView chain = reader.Take(std::min<size_t>(reader.remaining(), 4096));
  // The writers need some chain to build a table from. `add` cuts it off again and keeps the
  // header alone.
  const ChainWriter placeholder = ChainWriter(kWord).Range(kWord, 0, 0, "");
  std::vector<Bytes> tables;
  const auto add = [&](Bytes table, size_t header_size) {
    // Cuts the table down to its header, so that the input's chain starts exactly where the header
    // ends.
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
    // Points the reverse chain at the first byte after the header, where `add` puts the input's
    // chain, so translating back reads those bytes too.
    Store<uint32_t>(table, header::kReverseChain, header::kTranslationSize);
    add(table, header::kTranslationSize);
  }
  for (int bit = 0; bit < 16; ++bit) {
    if ((classes >> bit & 1) == 0) continue;
    // Bit 0 stands for class 2, so a value of 5 (bits 0 and 2) adds tables of classes 2 and 4.
    add(WriteTable({static_cast<TableClass>(bit + 2), kAnyCharset}, placeholder), header::kSize);
  }
  return WriteLibrary(tables);
}

/// In a block of exactly its size, so that a step past the terminator is caught.
Bytes Terminated(ByteView text, size_t width) {
  size_t size = 0;
  // Stops at the first unit whose bytes are all zero, or when less than a unit is left. At width 2
  // the bytes 41 00 00 00 42 give one unit and its terminator, 4 bytes in all.
  while (size + width <= text.size() && (text[size] != 0 || text[size + width - 1] != 0))
    size += width;
  // The block starts zeroed and only `size` bytes are copied in, so the last unit is the
  // terminator.
  Bytes bytes(size + width);
  std::copy_n(text.begin(), size, bytes.begin());
  return bytes;
}

/// The units of a terminated text of `width`, the terminator left out.
size_t UnitsOf(const Bytes& text, size_t width) { return text.size() / width - 1; }

/// A comparison, both ways round. Returns whether it succeeded; when it did, the two agree. A text
/// equals itself wherever all its characters can be weighed.
template <typename Compare>
bool Symmetric(const Bytes& text, const Bytes& other, Compare compare) {
  constexpr int16_t kNoOrder = 9;  // No comparison gives it, so one that writes none is caught.
  int16_t forward = kNoOrder;
  int16_t backward = kNoOrder;
  int16_t same = kNoOrder;
  if (compare(text.data(), other.data(), &forward) != KQSTR_OK) return false;
  // Once one direction has succeeded, the other must succeed as well; only a failure of the first
  // call is let through.
  Require(compare(other.data(), text.data(), &backward) == KQSTR_OK);
  Require(forward >= -1 && forward <= 1 && forward == -backward);
  // The comparison with itself may fail, but if it succeeds it must give 0.
  Require(compare(text.data(), text.data(), &same) != KQSTR_OK || same == 0);
  return true;
}

void Compare(kqtSTRHStr session, const Bytes& text, const Bytes& other) {
  // Each of the four low flag bits alone, then none and all of them together.
  for (const uint16_t flags : {0, 1, 2, 4, 8, 15}) {
    for (const uint16_t count : {1, 3, 0xFFFF}) {
      Symmetric(text, other, [&](const void* a, const void* b, int16_t* order) {
        return KQSTRNEQUAL(session, a, b, flags, count, order);
      });
    }
    // The result is dropped here and above, as these comparisons may refuse a text. The ordering
    // calls below are wrapped in Require because they must succeed on any text, even with damaged
    // tables.
    Symmetric(text, other, [&](const void* a, const void* b, int16_t* order) {
      return KQSTREQUAL(session, a, b, flags, order);
    });
  }
  Require(Symmetric(text, other, [&](const void* a, const void* b, int16_t* order) {
    return KQSTRCMP(session, a, b, order);
  }));
  for (const uint16_t count : {0, 2, 0xFFFF}) {
    Require(Symmetric(text, other, [&](const void* a, const void* b, int16_t* order) {
      return KQSTRNCMP(session, a, b, count, order);
    }));
  }
}

/// Every answer lies within the text.
void Search(kqtSTRHStr session, const Bytes& text, const Bytes& other, size_t width) {
  const uint8_t* const begin = text.data();
  const uint8_t* const end = begin + text.size();
  const auto within = [&](const void* position) {
    const auto* at = static_cast<const uint8_t*>(position);
    // The range includes the terminator, since the block's size counts it. At width 2 a position
    // in the middle of a unit is refused.
    return !at || (at >= begin && at < end && (at - begin) % width == 0);
  };
  // The first unit of the other text, which is the terminator itself when that text is empty.
  const char16_t wanted = width == 2 ? Load<uint16_t>(other, 0) : other[0];
  for (const auto find : {KQSTRCHR, KQSTRRCHR}) {
    const void* position = begin;
    Require(find(session, &position, &wanted) == KQSTR_OK && within(position));
  }
  uint16_t count = 0;
  for (const auto span : {KQSTRCSPN, KQSTRSPN}) {
    Require(span(session, begin, other.data(), &count) == KQSTR_OK);
    Require(count <= UnitsOf(text, width));
  }
  for (const auto find : {KQSTRPBRK, KQSTRSTR}) {
    const void* position = begin;
    Require(find(session, &position, other.data()) == KQSTR_OK && within(position));
  }
  // Tokens are taken from a copy, because the call gets a pointer it may write through and `text`
  // is still needed below.
  Bytes tokens = text;
  void* token = tokens.data();
  // The first call passes the text and later ones null, which carries on from the token before.
  for (size_t taken = 0; KQSTRTOK(session, &token, other.data()) == KQSTR_OK; token = nullptr) {
    Require(token >= tokens.data() && token < tokens.data() + tokens.size());
    // A token holds at least one unit, so more tokens than units would mean that the call no
    // longer advances.
    Require(++taken <= UnitsOf(text, width));
  }

  const void* position = begin;
  for (const void* last = position; KQSTRNEXT(session, &position) == KQSTR_OK; last = position) {
    Require(within(position));
    // This step may succeed without moving, which ends the walk; without the check the loop would
    // never finish.
    if (position == last) break;
  }
  for (const auto step : {KQSTRNEXTWORD, KQSTRLINEBRK}) {
    position = begin;
    for (const void* last = position; step(session, &position) == KQSTR_OK; last = position) {
      // Unlike the step above, these two must move forward whenever they succeed, which also
      // bounds the loop.
      Require(position > last && within(position));
      const void* back = position;
      // From every stop reached going forward, a step back must land strictly earlier and not
      // before the start.
      if (KQSTRPREVWORD(session, &back, begin) == KQSTR_OK)
        Require(back < position && within(back));
    }
  }
}

/// Case, accents and pitch change characters but never the length of the text.
void Convert(kqtSTRHStr session, const Bytes& text, size_t width) {
  uint16_t length = 0;
  Require(KQSTRLEN(session, text.data(), &length) == KQSTR_OK && length == UnitsOf(text, width));
  const auto keeps_length = [&](const Bytes& result) {
    uint16_t converted = 0;
    return KQSTRLEN(session, result.data(), &converted) == KQSTR_OK && converted == length;
  };
  for (const auto map : {KQSTRIUPR, KQSTRILWR}) {
    Bytes copy = text;
    Require(map(session, copy.data()) == KQSTR_OK && keeps_length(copy));
  }
  for (const auto copy : {KQSTRHALF, KQSTRFULL}) {
    // The target has exactly the size of the source, and the two must match byte for byte,
    // terminator included.
    Bytes target(text.size());
    Require(copy(session, target.data(), text.data()) == KQSTR_OK && target == text);
  }
  for (const uint16_t flags : {0x01, 0x02, 0x03, 0x04, 0x10, 0x11, 0x1F}) {
    Bytes target(text.size());
    Require(KQSTRCONV(session, target.data(), text.data(), flags) == KQSTR_OK);
    Require(keeps_length(target));
  }
  // Source and target are the same block here. The outcome is not checked, so this run only shows
  // whether the call stays within the block.
  Bytes in_place = text;
  KQSTRCONV(session, in_place.data(), in_place.data(), KQSTR_CONV_UPPER | KQSTR_CONV_STRIP_ACCENTS);
}

/// Each predicate on each unit of the text, which may be a lone lead byte or an unpaired mark.
void Classify(kqtSTRHStr session, const Bytes& text, size_t width) {
  using Predicate = kqtSTATUS (*)(kqtSTRHStr, const void*);
  // The order matters: the checks below pick letter, alphanumeric and digit by the indexes 0, 1
  // and 4.
  constexpr Predicate kPredicates[] = {
      KQSTRISALPHA, KQSTRISALNUM, KQSTRISASCII, KQSTRISCNTRL,  KQSTRISDIGIT,    KQSTRISLOWER,
      KQSTRISPUNCT, KQSTRISSPACE, KQSTRISUPPER, KQSTRISXDIGIT, KQSTRISFORCEBRK, KQSTRISLEADBYTE};
  // Runs to the end of the block, so the terminator is classified as well.
  for (size_t at = 0; at < text.size(); at += width) {
    std::vector<bool> holds;
    for (const Predicate predicate : kPredicates) {
      // The answer comes as a status: KQSTR_TRUE for yes and KQSTR_OK for no. Anything else is a
      // failure.
      const kqtSTATUS status = predicate(session, text.data() + at);
      Require(status == KQSTR_OK || status == KQSTR_TRUE);
      holds.push_back(status == KQSTR_TRUE);
    }
    Require(!holds[0] || holds[1]);  // A letter is alphanumeric, and so is a digit.
    Require(!holds[4] || holds[1]);
  }
}

void Exercise(kqtSTRHStr session, Bytes text, const Bytes& other, size_t width) {
  Compare(session, text, other);
  Search(session, text, other, width);
  Convert(session, text, width);
  Classify(session, text, width);
  uint16_t size = 0;
  // Unlike KQSTRLEN, which Convert holds to the units alone, this size takes in the terminator, so
  // it equals the whole block.
  Require(KQSTRLENBYTES(session, text.data(), &size) == KQSTR_OK && size == text.size());
  Require(KQSTRNLENBYTES(session, text.data(), 3, &size) == KQSTR_OK && size <= text.size());

  uint32_t number = 0;
  // From here on the results are ignored, since arbitrary text need not be a number or a key; the
  // calls only have to return.
  KQSTRSTRTOUL(session, text.data(), nullptr, 16, &number);
  int32_t long_number = 0;
  KQSTRATOL(session, text.data(), &long_number);
  double real = 0;
  const char16_t comma = ',';
  KQSTRATOF(session, text.data(), &real, &comma);
  char16_t composed[KQSTR_COMPOSED_SIZE];
  KQSTRCOMPOSEKEY(session, text.data(), composed);
}

/// Block by block into blocks of exactly `size` bytes, and back.
void RunLengths(const Bytes& wide, uint16_t size) {
  const auto* units = reinterpret_cast<const char16_t*>(wide.data());
  std::u16string restored;
  for (const char16_t* position = units; *position != 0;) {
    Bytes block(size);
    uint16_t written = 0;
    uint16_t info = 0;
    const char16_t* start = position;
    Require(KQSTRRUNLENENCODE(block.data(), &position, size, &written, &info) == KQSTR_OK);
    // Each block must take in at least one unit, or the loop would never reach the terminator.
    Require(position > start && written <= size);
    // Leaves room for one unit per encoded byte and a terminator. The filler is not zero, so a
    // terminator that the decoder fails to write shows up as a longer text.
    std::u16string decoded(written + 1, u'\xFFFF');
    Require(KQSTRRUNLENDECODE(decoded.data(), block.data(), written, info) == KQSTR_OK);
    decoded.resize(std::char_traits<char16_t>::length(decoded.c_str()));
    // Compares with just the part of the source that this block took in, so a mismatch is found in
    // the block that caused it.
    Require(decoded == std::u16string_view(start, position));
    restored += decoded;
  }
  Require(restored == units);
}

void ExerciseLists(kqtSTRHStr session) {
  for (const uint16_t type : {KQSTR_TABLES_TRANSLATION, KQSTR_TABLES_COLLATION}) {
    kqtSTRTableListTag* list = nullptr;
    if (KQSTRGETTABLELIST(session, type, &list) == KQSTR_OK && list->TableHandle) {
      kqtSTRTableInfoTag info;
      // A handle that the list has just given out must be known to the session, even when the
      // tables are damaged.
      Require(KQSTRGETTABLEINFO(session, list->TableHandle, &info) == KQSTR_OK);
      KQSTRSETTABLE(session, list->TableHandle);
    }
    KQSTRFREETABLELIST(list);
  }
}

/// With our own tables every conversion succeeds, within the room that callers allow for it.
void Run(ByteView text, bool tables_are_sound) {
  UniqueStrSession unicode;
  // A damaged library may not give a session at all, and then there is nothing to run.
  if (OpenStrSession(unicode, KQSTR_CS_UNICODE, "USA", "enu") != KQSTR_OK) return;
  // The second half serves as the other operand, so that searches have something to find:
  // `abcdabcd` is searched for `abcd`.
  const ByteView second_half = text.subspan(text.size() / 2);
  const Bytes wide = Terminated(text, 2);
  Exercise(unicode.get(), wide, Terminated(second_half, 2), 2);
  // Small blocks force the encoder to split the text; each size starts again from the beginning.
  for (const uint16_t size : {2, 3, 11}) RunLengths(wide, size);

  for (const kqtSTRCharSet set : kByteSets) {
    UniqueStrSession session;
    if (OpenStrSession(session, set) != KQSTR_OK) continue;
    const Bytes narrow = Terminated(text, 1);
    const auto copy = [&](kqtSTRHStr to, kqtSTRHStr from, const Bytes& source) {
      // Damaged tables may make a text grow by any amount, so the target is then as large as a
      // 16-bit size allows. With our own, twice the source must do.
      Bytes target(tables_are_sound ? 2 * source.size() : 0xFFFF);
      Require(KQSTRCPYXLATE(to, from, target.data(), source.data(), 0) == 0 || !tables_are_sound);
    };
    // A character takes at most 4 bytes with our tables, so a counted copy keeps within that.
    const auto counted = [&](kqtSTRHStr to, kqtSTRHStr from, const Bytes& source, uint16_t count) {
      const size_t characters = count == KQSTR_NO_LIMIT ? source.size() : count;
      // The extra 4 bytes are for the terminator: a count of 3 gets 16 bytes.
      Bytes target(tables_are_sound ? 4 * characters + 4 : 0xFFFF);
      const kqtSTATUS status = KQSTRNCPYXLATE(to, from, target.data(), source.data(), count, 0);
      Require(status == KQSTR_OK || !tables_are_sound);
    };
    copy(unicode.get(), session.get(), narrow);
    copy(session.get(), unicode.get(), wide);
    const auto length = static_cast<uint16_t>(text.size());
    // For a text of 20 bytes the counts are 6, which may cut it short, 20, which reaches its end
    // in either width, and no limit.
    for (const uint16_t count : {static_cast<uint16_t>(length % 7), length, KQSTR_NO_LIMIT}) {
      counted(unicode.get(), session.get(), narrow, count);
      counted(session.get(), unicode.get(), wide, count);
    }
    Exercise(session.get(), narrow, Terminated(second_half, 1), 1);
  }
  // Comes last, because it sets other tables on the session that the conversions above work with.
  if (!tables_are_sound) ExerciseLists(unicode.get());
}

}  // namespace
}  // namespace brevon::charset

BREVON_FUZZ_TARGET(input) {
  using namespace brevon;
  using namespace brevon::charset;
  // The site lives on from one input to the next, so what the last one left in it has to be undone
  // below.
  static testing::Site site;
  static bool site_has_tables = false;

  ByteReader reader(input);
  const auto mode = static_cast<Mode>(reader.U8() % kModes);
  // The size is a single byte, so a text has at most 255 bytes, and fewer when the input runs out.
  const size_t text_size = reader.U8();
  const ByteView text = reader.Take(std::min(text_size, reader.remaining()));
  const ByteView body = reader.Take(reader.remaining());

  // Takes away the library of the previous input, so that the mode with our own tables does not
  // find it.
  if (site_has_tables) site.Remove(library::kFileName);
  if (mode == kWholeFile) site.Write(library::kFileName, AsText(body));
  if (mode == kOneChain) site.Write(library::kFileName, AsText(LibraryAround(body)));
  // A restart is needed when the previous input or this one has a library file, and it must follow
  // the write. The exchange stores the new value before the right-hand side reads it, so only two
  // inputs in a row with our own tables skip the restart.
  if (std::exchange(site_has_tables, mode != kOurTables) || site_has_tables) site.Restart();
  Run(text, mode == kOurTables);
}
