/*
 * Checks the pictures in two resource modules and draws a sample of them for the eye. One test
 * probes the pool module id by id, compares what it finds with a fixed list, and then loads each
 * picture. It goes on to fill a sheet, which is saved as a screenshot when it goes out of scope at
 * the end of the test. The other test loads groups of bitmaps from the system module and compares
 * their sizes and corner colours.
 */
#include "common/picture_pool.h"
#include "services/ids/pictures.h"
#include "services/resources.h"
#include "tests/support/drawing_test.h"

namespace brevon::testing {
namespace {

using PicturePool = DrawingTest;

// The search stops at 2999, so a picture with a higher id would go unnoticed. The highest id
// expected is 2721.
constexpr int kIdLimit = 3000;

// Finds ids by trying each one, so the result ascends and the expected lists must ascend too.
std::vector<int> IdsOf(HINSTANCE module, ResourceType type) {
  std::vector<int> ids;
  for (int id = 0; id < kIdLimit; ++id) {
    if (!LoadResource(module, type, id).empty()) ids.push_back(id);
  }
  return ids;
}

/// Lays pictures out in rows, for people to look at.
class ContactSheet {
 public:
  ~ContactSheet() { SaveScreenshot(Snapshot(page_.get()), "pictures"); }

  void Add(HBITMAP bitmap) {
    const MemoryDC picture(nullptr, bitmap);
    const POINT at = Place(picture.size());
    BitBlt(page_.get(), at.x, at.y, picture.size().cx, picture.size().cy, picture.get(), 0, 0,
           SRCCOPY);
  }

  void Add(const IconImage& image) {
    const POINT at = Place(image.size);
    for (int index = 0; index < std::ssize(image.pixels); ++index) {
      // A zero pixel is left out, so the page shows through.
      if (!image.pixels[index]) continue;
      // Pixels are stored row by row: in an image 32 wide, index 70 is column 6 of row 2.
      SetPixel(page_.get(), at.x + index % image.size.cx, at.y + index / image.size.cx,
               ToColor(image.pixels[index]));
    }
  }

 private:
  // Returns the next free spot and moves on by the width plus 4. Pictures 32 wide start at 4, 40
  // and so on up to 328; the eleventh would end at 396, past the width of 380, so it starts a new
  // row 38 lower. Heights are not looked at.
  POINT Place(SIZE size) {
    if (next_.x + size.cx > page_.size().cx) next_ = {4, next_.y + 38};
    return std::exchange(next_, next_ + POINT{size.cx + 4, 0});
  }

  MemoryDC page_ = Blank({380, 270}, RGB(170, 160, 150));
  POINT next_{4, 4};
};

/// The ids of `ranges`, each a first and last id.
std::vector<int> Expand(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> ids;
  for (const auto& [first, last] : ranges) {
    // Both ends are included, so {7, 8} gives two ids and {1, 1} gives one.
    for (int id = first; id <= last; ++id) ids.push_back(id);
  }
  return ids;
}

TEST_F(PicturePool, HoldsAllItsPictures) {
  const HINSTANCE pool = RESOURCEGETHANDLE2();
  const std::vector<int> bitmaps = IdsOf(pool, RT_BITMAP);
  const std::vector<int> cursors = IdsOf(pool, RT_CURSOR);
  std::vector<int> expected_bitmaps =
      Expand({{1, 1},       {3, 5},       {7, 8},       {10, 31},     {40, 43},     {46, 58},
              {60, 61},     {70, 72},     {80, 81},     {90, 93},     {110, 121},   {150, 158},
              {160, 160},   {170, 173},   {180, 185},   {190, 195},   {200, 203},   {210, 214},
              {220, 231},   {240, 240},   {300, 318},   {400, 413},   {420, 421},   {500, 517},
              {901, 914},   {1000, 1002}, {1100, 1101}, {1202, 1203}, {1300, 1302}, {1400, 1401},
              {1500, 1500}, {1600, 1600}, {1700, 1700}, {1800, 1803}, {1900, 1903}, {1910, 1910},
              {2000, 2004}, {2020, 2023}, {2100, 2102}, {2200, 2208}, {2300, 2311}, {2320, 2350},
              {2360, 2360}, {2400, 2401}, {2410, 2411}, {2420, 2421}, {2430, 2431}});
  // Adds 28 pairs, 2450 and 2451 up to 2720 and 2721. These 56 ids and the 280 above make the 336
  // checked below.
  for (int pair = 2450; pair <= 2720; pair += 10) {
    expected_bitmaps.insert(expected_bitmaps.end(), {pair, pair + 1});
  }
  EXPECT_EQ(bitmaps.size(), 336);
  EXPECT_EQ(bitmaps, expected_bitmaps);
  EXPECT_EQ(cursors, Expand({{1, 8},     {10, 11},   {20, 24},   {30, 31},   {41, 48},
                             {50, 50},   {52, 54},   {60, 60},   {70, 71},   {80, 85},
                             {100, 107}, {111, 117}, {120, 127}, {131, 137}, {140, 147},
                             {151, 157}, {160, 167}, {171, 177}, {180, 187}, {190, 193}}));
  for (const int id : bitmaps) EXPECT_TRUE(UniqueBitmap(LoadBitmap(pool, id))) << id;
  for (const int id : cursors) {
    const IconImage* image = ImageOf(LoadCursor(pool, id));
    // The null check comes first, so a cursor that fails to load is reported rather than
    // dereferenced.
    EXPECT_TRUE(image && RECT::At({}, image->size).Contains(image->hot_spot)) << id;
  }

  ContactSheet sheet;
  const HINSTANCE system = RESOURCEGETHANDLE();
  // The ids come from the system module but the pictures from the pool, so the pool must have a
  // picture under each of these ids.
  for (const int id : IdsOf(system, RT_BITMAP)) sheet.Add(UniqueBitmap(LoadBitmap(pool, id)).get());
  for (const int id : IdsOf(system, RT_CURSOR)) sheet.Add(*ImageOf(LoadCursor(pool, id)));
  sheet.Add(UniqueBitmap(LoadBitmap(pool, bitmaps.back())).get());
  sheet.Add(*ImageOf(LoadCursor(pool, cursors.back())));
  sheet.Add(*ImageOf(LoadIcon(system, ids::kAgentIcon)));
  for (int id = IDI_APPLICATION; id <= IDI_ASTERISK; ++id)
    sheet.Add(*ImageOf(LoadIcon(nullptr, id)));
  for (int id = IDC_ARROW; id <= IDC_SIZENS; ++id) {
    // The standard cursor ids have a wide gap between the first few and the sizing ones, so ids
    // without an image are skipped.
    if (const IconImage* image = ImageOf(LoadCursor(nullptr, id))) sheet.Add(*image);
  }
}

TEST_F(PicturePool, BitmapsHaveTheSizesAndKeysThatTheControlsCountOn) {
  using namespace ids;
  // Each row covers `count` ids in sequence that share a size and a top left colour. The check
  // glyphs are one bitmap of 78 by 26, six cells by two of 13 pixels each.
  const struct {
    int first, count;
    SIZE size;
    COLORREF top_left;
  } kGroups[] = {{kClockFaceBitmap, 1, {17, 17}, kClockKey},
                 {kUpButtonBitmap, 2, {11, 13}, kClockKey},
                 {kScrollDownBitmap, 12, {11, 13}, kScrollButtonKey},
                 {kPreviousMonthBitmap, 2, {7, 11}, kPictureKey},
                 {kFirstStatusBitmap, 10, {14, 14}, kPictureKey},
                 {kRoomStatusBitmap, 1, {14, 14}, kRoomStatusKey},
                 {kSpinUpBitmap, 1, {7, 4}, kWhite},
                 {kStopwatchBitmap, 2, {31, 34}, kPictureKey},
                 {kDeepCheckGlyphs, 1, {6 * 13, 2 * 13}, kGray},
                 {kFlatCheckGlyphs, 1, {6 * 13, 2 * 13}, kBlack},
                 {kCurrentTabBitmap, 2, {16, 20}, kPictureKey}};
  for (const auto& [first, count, size, top_left] : kGroups) {
    for (int id = first; id < first + count; ++id) {
      const MemoryDC picture(nullptr, UniqueBitmap(RESOURCELOADBITMAP(RESOURCEGETHANDLE(), id)));
      EXPECT_EQ(picture.size(), size) << id;
      EXPECT_EQ(GetPixel(picture.get(), 0, 0), top_left) << id;
    }
  }
}

}  // namespace
}  // namespace brevon::testing
