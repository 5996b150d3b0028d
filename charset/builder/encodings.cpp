#include "charset/builder/encodings.h"

#include <stdexcept>

#include "charset/builder/iconv.h"
#include "charset/engine/locales.h"
#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

// Of the other code pages that have a character set, the EBCDIC ones and 864 do not agree with
// ASCII, 936, 949 and 950 exceed a table's size, and iconv has little or nothing of the rest.
constexpr uint16_t kShipped[] = {437, 850, 851, 852, 855,  857,  860,  861,  862,  863,  865,
                                 866, 869, 874, 932, 1250, 1251, 1252, 1253, 1254, 1255, 1256};

struct Group {
  uint8_t byte;
  uint16_t code_page;
};

/// A character is written in the first group that has it. Stored VMBCS text depends on these.
constexpr Group kGroups[] = {{kCp850Group, 850}, {0x02, 1252}, {0x03, 1250},      {0x04, 1251},
                             {0x05, 1253},       {0x06, 1254}, {0x07, 1255},      {0x08, 1256},
                             {0x09, 874},        {0x0A, 437},  {kCp932Group, 932}};

/// Control characters would be taken for group bytes, so they have a group of their own.
constexpr uint8_t kControlGroup = 0x0F;

constexpr bool IsPrivateUse(char16_t unit) { return unit >= 0xE000 && unit <= 0xF8FF; }

/// A key's bytes as they stand in a string.
std::string Spelling(uint32_t key) {
  std::string bytes;
  for (; key != 0; key >>= 8) bytes.insert(bytes.begin(), static_cast<char>(key));
  return bytes;
}

Encoding ReadCodePage(CodePage page) {
  const std::string name = "CP" + std::to_string(page.number);
  const uint8_t group = DoubleByteGroupOf(page.charset);
  const auto size_at = [group](uint8_t first) {
    return group && IsBuiltInLeadByte(group, first) ? 2U : 1U;
  };
  const Iconv decode(kIconvUnicode, name);
  const Iconv encode(name, kIconvUnicode);

  Encoding encoding{page.charset, name, static_cast<uint8_t>(group ? 2 : 1)};
  for (uint32_t code = 1; code <= 0xFFFF; ++code) {
    const std::string spelling = Spelling(code);
    if (spelling.size() == size_at(spelling[0])) {
      if (const auto unit = decode(spelling))
        encoding.decoded[code] = Load<char16_t>(AsBytes(*unit), 0);
    }
    // Callers allow for one character per unit, so one that iconv takes apart is left out.
    const auto bytes = encode(WordTarget(WordOf(code)));
    if (bytes && bytes->size() == size_at((*bytes)[0])) encoding.encoded[WordOf(code)] = *bytes;

    if (IsPlain(code) && encoding.encoded[WordOf(code)] != spelling) {
      throw std::runtime_error(name + " does not agree with ASCII");
    }
  }
  return encoding;
}

Encoding Identity(kqtSTRCharSet charset, std::string name, uint8_t width, uint32_t last) {
  Encoding encoding{charset, std::move(name), width};
  for (uint32_t code = 1; code <= last; ++code) {
    encoding.decoded[code] = static_cast<char16_t>(code);
    encoding.encoded[WordOf(code)] = WordTarget(WordOf(code)).substr(0, width);
  }
  return encoding;
}

/// The key of a VMBCS character is its bytes, group bytes included.
void AddToVmbcs(Encoding& vmbcs, uint32_t key, char16_t unit) {
  vmbcs.decoded[key] = unit;
  vmbcs.encoded.try_emplace(unit, Spelling(key));
}

Mapping MapBetween(const Encoding& from, const Encoding& to) {
  Mapping mapping;
  for (const auto& [key, units] : from.decoded) {
    const auto is_known = [&](char16_t unit) { return to.encoded.contains(unit); };
    if (IsPlain(key) || !std::all_of(units.begin(), units.end(), is_known)) continue;
    for (const char16_t unit : units) mapping[key] += to.encoded.at(unit);
  }
  return mapping;
}

ChainWriter Direction(const Encoding& from, const Encoding& to) {
  const Mapping mapping = MapBetween(from, to);
  if (to.charset != KQSTR_CS_UNICODE) {
    size_t width = 0;
    for (const auto& [key, target] : mapping) width = std::max(width, target.size());
    const uint8_t kind = to.charset == KQSTR_CS_VMBCS ? kOneVmbcs
                         : width > 1                  ? kByteString
                                                      : kOneByte;
    return ChainWriter(kind).Pack(static_cast<uint8_t>(width), from.key_size, mapping,
                                  Holes::kAllowed);
  }
  // Only with this kind is a unit whose low byte is 0, such as U+0100, not taken for a hole.
  ChainWriter chain(kPerSubTable);
  std::map<uint8_t, Mapping> by_kind;
  for (const auto& entry : mapping) by_kind[entry.second.size() > 2 ? kLong : kWord].insert(entry);
  for (const auto& [kind, part] : by_kind) chain.Pack(kind, from.key_size, part, Holes::kAllowed);
  return chain;
}

}  // namespace

CodePages ReadCodePages() {
  CodePages pages;
  for (const CodePage page : kCodePages) {
    if (std::count(std::begin(kShipped), std::end(kShipped), page.number) > 0) {
      pages.emplace(page.number, ReadCodePage(page));
    }
  }
  return pages;
}

Encoding UnicodeEncoding() { return Identity(KQSTR_CS_UNICODE, "Unicode", 2, 0xFFFF); }

Encoding AsciiEncoding() { return Identity(KQSTR_CS_ASCII, "ASCII", 1, 0x7F); }

Encoding VmbcsEncoding(const CodePages& pages) {
  Encoding vmbcs{KQSTR_CS_VMBCS, "VMBCS", sizeof(uint32_t)};
  for (char16_t unit = 1; IsAscii(unit); ++unit) {
    AddToVmbcs(vmbcs, IsPlain(unit) ? unit : kControlGroup << 8 | unit, unit);
  }
  for (const auto [group, code_page] : kGroups) {
    const Encoding& page = pages.at(code_page);
    for (const auto& [code, units] : page.decoded) {
      // There is no room in a table for the user-defined characters of code page 932.
      if (IsAscii(code) || IsPrivateUse(units[0])) continue;
      uint32_t key = code > 0xFF ? code : group << 8 | code;
      if (IsDoubleByteGroup(group)) key |= group << 16;
      if (page.encoded.at(units[0]) == Spelling(code)) {
        AddToVmbcs(vmbcs, key, units[0]);
      } else {
        vmbcs.decoded[key] = units;  // A second code for the character: read, but never written.
      }
    }
  }
  for (uint32_t key = kFirstKatakanaKey; key <= kLastKatakanaKey; ++key) {
    for (const uint8_t mark : {kVoicedMark, kSemiVoicedMark}) {
      vmbcs.decoded[key << 8 | mark] =
          vmbcs.decoded.at(key) + vmbcs.decoded.at((key & ~0xFFU) | mark);
    }
  }
  return vmbcs;
}

Bytes TranslationTable(const Encoding& first, const Encoding& second) {
  return WriteTranslation({.table_class = TableClass::kTranslation,
                           .charset = first.charset,
                           .name = first.name + " to " + second.name,
                           .second_charset = second.charset,
                           .second_name = second.name + " to " + first.name},
                          Direction(first, second), Direction(second, first));
}

}  // namespace brevon::charset
