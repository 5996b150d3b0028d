// Writes the table library: build_tables UnicodeData.txt BRVCSW10.TLB

#include <cstdio>
#include <fstream>

#include "charset/builder/character_tables.h"

namespace brevon::charset {
namespace {

// Each of these must be among the pages that ReadCodePages returns, or `pages.at` throws.
constexpr uint16_t kPagesWithCase[] = {437, 850, 1250, 1251, 1252};

// A table's position here becomes its number in the library's index, so the collation table is #1.
// Inserting a table renumbers those behind it.
std::vector<Bytes> AllTables(const UnicodeData& data) {
  const CodePages pages = ReadCodePages();
  const Encoding unicode = UnicodeEncoding();
  const Encoding ascii = AsciiEncoding();
  const Encoding vmbcs = VmbcsEncoding(pages);

  std::vector<Bytes> tables = {CollationTable(), ComposeTable(data),
                               TranslationTable(unicode, ascii)};
  const auto add_translations = [&](const Encoding& encoding) {
    tables.push_back(TranslationTable(unicode, encoding));
    tables.push_back(TranslationTable(encoding, ascii));  // The names of tables come this way.
  };
  for (const auto& [number, page] : pages) add_translations(page);
  add_translations(vmbcs);
  tables.push_back(TranslationTable(vmbcs, pages.at(850)));
  tables.push_back(TranslationTable(vmbcs, pages.at(932)));

  const auto add_characters = [&](const Encoding& encoding) {
    for (Bytes& table : CharacterTables(encoding, data)) tables.push_back(std::move(table));
  };
  add_characters(unicode);
  // Unicode and these five pages add four tables apiece, 24 in all.
  for (const uint16_t number : kPagesWithCase) add_characters(pages.at(number));
  return tables;
}

// The library is written under a second name and renamed only once it is complete, so a failed
// write does not touch a file already at `path`.
void Build(const std::string& data_path, const std::string& path) {
  const Bytes library = WriteLibrary(AllTables(ReadUnicodeData(data_path)));
  const std::string aside = path + ".new";
  std::ofstream file(aside, std::ios::binary);
  file << AsText(library);
  // Closing flushes the buffer, so the test below also catches an error in the last bytes written.
  file.close();
  if (!file || std::rename(aside.c_str(), path.c_str()) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace
}  // namespace brevon::charset

int main(int argc, char** argv) {
  try {
    if (argc != 3)
      throw std::invalid_argument("expected the paths of UnicodeData.txt and the result");
    brevon::charset::Build(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build_tables: %s\n", error.what());
    return 1;
  }
}
