// Sorting, parsing and the generator.
#include <cstring>
#include <random>
#include <set>

#include "common/parse.h"
#include "common/random.h"
#include "common/sort.h"
#include "tests/support/site_test.h"

namespace brevon::testing {
namespace {

using Utility = SiteTest;

/// By the first byte only.
int16_t ByKey(const void* a, const void* b) {
  // Both bytes widen to int before the subtraction, so the result lies between -255 and 255 and
  // fits int16_t.
  return *static_cast<const uint8_t*>(a) - *static_cast<const uint8_t*>(b);
}

TEST_F(Utility, SortsLargeArraysOfAnyElementSize) {
  using Element = std::array<uint8_t, 3>;
  std::mt19937 random(1);
  // 70,000 elements of 3 bytes make 210,000 bytes, so both the count and the byte size pass
  // 65,535.
  for (const size_t count : {0, 1, 2, 3, 17, 70'000}) {
    std::vector<Element> elements(count);
    // std::ref lets one generator run on through the array. Passed by value, it would start from
    // the same state for each element and fill them all alike.
    for (Element& element : elements) std::ranges::generate(element, std::ref(random));
    std::vector<Element> expected = elements;
    std::ranges::sort(expected);
    // memcmp promises only a sign. Clamping carries that sign through the narrowing to int16_t,
    // where a result of 65536 would become 0.
    QSORTLONG(elements.data(), count, sizeof(Element), [](const void* a, const void* b) -> int16_t {
      return std::clamp(std::memcmp(a, b, sizeof(Element)), -1, 1);
    });
    EXPECT_TRUE(elements == expected) << count;
  }
}

// The order of equal keys is pinned down exactly although it is not a stable one: b1b2a1a2a3 comes
// out as a3a2a1b2b1, while input that is already in order stays as it is.
TEST_F(Utility, EqualKeysEndUpInAFixedOrder) {
  for (auto [text, expected] : {std::pair<std::string, std::string>{"a1a2b1b2", "a1a2b1b2"},
                                {"b1a1b2a2", "a2a1b2b1"},
                                {"b1b2a1a2a3", "a3a2a1b2b1"}}) {
    QSORT(text.data(), text.size() / 2, 2, ByKey);
    EXPECT_EQ(text, expected);
  }
}

// The comparisons note how many there were and how deep in the stack they ran.
struct SortProbe {
  static int16_t Compare(const void* a, const void* b) {
    const char here = 0;
    // The address of a local stands for the stack position of this call.
    const auto at = reinterpret_cast<uintptr_t>(&here);
    lowest = std::min(lowest, at);
    highest = std::max(highest, at);
    ++comparisons;
    const uint16_t left = *static_cast<const uint16_t*>(a);
    const uint16_t right = *static_cast<const uint16_t*>(b);
    // A plain difference could leave the range of int16_t: 40000 - 0 would come out negative.
    return static_cast<int16_t>((left > right) - (left < right));
  }

  // Meaningful only after a comparison. From the reset values, 0 - UINTPTR_MAX wraps to 1.
  static size_t Depth() { return highest - lowest; }

  static inline uintptr_t lowest = UINTPTR_MAX;
  static inline uintptr_t highest = 0;
  static inline size_t comparisons = 0;
};

TEST_F(Utility, SortingAnyOrderNeedsLittleStackAndAnOrderedArrayIsOnlyChecked) {
  constexpr uint16_t kCount = 8000;
  std::vector<uint16_t> descending(kCount);
  std::ranges::generate(descending, [n = kCount]() mutable { return n--; });
  std::vector<uint16_t> pipe(kCount);
  // Climbs from 0 to 3999, then falls from 4000 to 1, so the values 1 to 3999 occur twice.
  for (uint16_t i = 0; i < kCount; ++i) pipe[i] = i < kCount / 2 ? i : kCount - i;
  for (std::vector<uint16_t>* values : {&descending, &pipe}) {
    SortProbe::lowest = UINTPTR_MAX;
    SortProbe::highest = 0;
    QSORT(values->data(), kCount, sizeof(uint16_t), SortProbe::Compare);
    EXPECT_TRUE(std::ranges::is_sorted(*values));
    // A recursion into each part in turn would be thousands of frames deep here.
    EXPECT_LT(SortProbe::Depth(), 16'384u);
  }

  // Sorted by now.
  std::vector<uint16_t>& ordered = descending;
  const std::vector<uint16_t> before = ordered;
  SortProbe::comparisons = 0;
  QSORT(ordered.data(), kCount, sizeof(uint16_t), SortProbe::Compare);
  // One comparison for each pair of neighbours: 7999 for 8000 values.
  EXPECT_EQ(SortProbe::comparisons, kCount - 1u);
  EXPECT_EQ(ordered, before);
}

TEST_F(Utility, NumbersTakeNoSignAndWrap) {
  int16_t word = 1;
  uint8_t byte = 0;
  uint32_t wide = 0;
  EXPECT_STREQ(ATOI(" \t42abc", &word), "abc");
  EXPECT_EQ(word, 42);
  // The blank is skipped, but the minus sign ends the number before its first digit, so 0 is
  // stored.
  EXPECT_STREQ(ATOI(" -5", &word), "-5");
  EXPECT_EQ(word, 0);
  ATOI("65535", &word);
  ATOB("300", &byte);
  ATODW("4294967297", &wide);
  // 65535 - 65536 is -1, 300 - 256 is 44, and 4294967297 - 4294967296 is 1.
  EXPECT_EQ(std::tuple(word, byte, wide), std::tuple(-1, 44, 1u));
}

TEST_F(Utility, ScansByAFormat) {
  const struct {
    const char *text, *format, *rest;
    BOOL matched;
    int16_t number;
    const char* field;
  } kCases[] = {
      {" 12,x", "%fd,%s", "", true, 12, "x"},      {"12;x", "%fd,%s", ";x", false, 12, "?"},
      {"7  a b,c", "%D %S", ",c", true, 7, "a b"}, {"7\"a,b\"!", "%d\"%s\"", "!", true, 7, "a,b"},
      {"7a", "%d\"%s", "a", false, 7, "?"},        {"7", "%q%d.%s", "", true, 7, "?"},
      {"1,a,2,3", "%d,%s,%l%", ",3", true, 1, "a"}};
  for (const auto& expected : kCases) {
    // Neither TRUE nor FALSE, so the scan has to write it. The "?" in the field likewise shows
    // when no text was stored.
    BOOL matched = -1;
    int16_t number = -1;
    char field[8] = "?";
    EXPECT_STREQ(_ARGSCAN(expected.text, &matched, expected.format, &number, field), expected.rest);
    EXPECT_EQ(std::tuple(matched, number, std::string(field)),
              std::tuple(expected.matched, expected.number, expected.field))
        << expected.text;
  }
}

TEST_F(Utility, CutsText) {
  using namespace std::string_literals;
  for (auto [text, count, expected] : {std::tuple{"ab\r\ncd"s, 10, "ab\0\0cd"s},
                                       {"abcdef", 3, "abc\0ef"s},
                                       {"ab\ncd", 2, "ab\0cd"s},
                                       {"ab", 500, "ab"}}) {
    ONELINE(text.data(), count);
    // Comparing whole strings also covers the bytes behind the cut: with a count of 3, abcdef
    // loses just its d to the terminator.
    EXPECT_EQ(text, expected);
  }
  std::string padded = "a\t  ";
  STRIPTRAILINGSPACES(padded.data());
  EXPECT_EQ(padded, "a\t\0\0"s);
}

TEST_F(Utility, WritesRomanNumerals) {
  char buffer[4];
  EXPECT_STREQ(DTOROMAN(1994, true, nullptr, 0), "MCMXCIV");
  EXPECT_STREQ(DTOROMAN(3888, false, nullptr, 0), "mmmdccclxxxviii");
  EXPECT_STREQ(DTOROMAN(0, false, buffer, 3), "");
  // 449 is cdxlix in full. The size 3 counts letters without the terminator, hence a buffer of 4.
  EXPECT_STREQ(DTOROMAN(449, false, buffer, 3), "cdx");
  EXPECT_EQ(DTOROMAN(UINT32_MAX, false, nullptr, 0), std::string(127, 'm'));
}

TEST_F(Utility, RandomNumbersCoverTheirRange) {
  SEEDRND();
  std::set<int> seen;
  for (int draw = 0; draw < 65536; ++draw) seen.insert(RND(5));
  EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 3, 4));
  EXPECT_EQ(RND(0), 0);
}

}  // namespace
}  // namespace brevon::testing
