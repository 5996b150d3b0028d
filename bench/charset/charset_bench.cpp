/*
 * Times the conversion of one text of 30,000 characters from code page 1252 to UTF-16, by the
 * project's own tables and by iconv, and allows the tables twice iconv's time. Both sides convert
 * the same sample and open their converters before the loop, so that only the conversion is timed.
 */
#include <iconv.h>

#include <random>

#include "bench/support/measure.h"
#include "charset/convert.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

constexpr size_t kLength = 30'000;

/// Code page 1252, with an accent on one letter in ten.
std::string Sample() {
  std::mt19937 random(1);
  std::string text(kLength, ' ');
  // The remainder keeps plain letters within a to w and accented ones within 0xE0 to 0xF6, so no
  // zero byte can end the text early.
  for (char& c : text) c = static_cast<char>((random() % 10 == 0 ? 0xE0 : 'a') + random() % 23);
  return text;
}

void ConvertWithTables(benchmark::State& state) {
  const testing::Site site;
  UniqueStrSession unicode;
  UniqueStrSession ansi;
  OpenStrSession(unicode, KQSTR_CS_UNICODE);
  OpenStrSession(ansi, KQSTR_CS_CP1252);
  const std::string text = Sample();
  std::u16string result(kLength + 1, 0);
  while (state.KeepRunning()) {
    if (KQSTRCPYXLATE(unicode.get(), ansi.get(), result.data(), text.c_str(), 0) != KQSTR_OK) {
      state.SkipWithError("the conversion failed");
    }
  }
}

void ConvertWithIconv(benchmark::State& state) {
  const iconv_t converter = iconv_open("UTF-16LE", "CP1252");
  std::string text = Sample();
  std::string result(2 * kLength, 0);
  while (state.KeepRunning()) {
    // iconv moves these pointers and lowers these counts as it works, so each pass must set them
    // afresh.
    char* in = text.data();
    char* out = result.data();
    size_t in_left = text.size();
    size_t out_left = result.size();
    if (iconv(converter, &in, &in_left, &out, &out_left) != 0) state.SkipWithError("iconv failed");
  }
  iconv_close(converter);
}

const Measure kConvert({.name = "charset-convert",
                        .limit = 2,
                        .ours = ConvertWithTables,
                        .reference = ConvertWithIconv});

}  // namespace
}  // namespace brevon::bench
