/*
 * Plays short films on a screen of four pixels and compares the rows after each step. Play starts
 * a film, calls NEXTFRAME until the film is over and collects what the screen shows; the last row
 * is the restored background. The other tests call PLAYFILM themselves to check timing and errors,
 * or use the masked blits without a film.
 */
#include "common/film.h"

#include "foundation/error.h"
#include "platform/clock.h"
#include "services/ids/pictures.h"
#include "services/resources.h"
#include "tests/support/drawing_test.h"

namespace brevon::testing {
namespace {

class Film : public DrawingTest {
 protected:
  Film() { FreezeClock({2027, 3, 8}); }

  /// What the screen shows at the start and after each further frame.
  Rows Play(const Rows& cells, uint16_t kind, uint16_t frames, const uint16_t* order = nullptr) {
    const UniqueBitmap strip(FromRows(cells).ReleaseBitmap());
    // The film is centred on x = 2, so a cell two pixels wide covers columns 1 and 2.
    EXPECT_TRUE(PLAYFILM(screen_.get(), 2, 0, nullptr, strip.get(), 2, cells.size(), kind, frames,
                         0, kMagenta, true, order, false));
    Rows shown = ToRows(screen_.get());
    while (ISFILMPLAYING() && NEXTFRAME()) shown.push_back(ToRows(screen_.get())[0]);
    EXPECT_TRUE(IsGDIObject(strip.get()));
    return shown;
  }

  MemoryDC screen_ = FromRows({"YCYC"});
};

TEST_F(Film, ShowsItsCellsOverTheBackgroundAndLeavesNoTrace) {
  const Rows cells{"RMMG", "BBMM"};
  // The last frame brings back the background, so four frames show three cells.
  EXPECT_EQ(Play(cells, FILM_OPAQUE, 4), (Rows{"YRMC", "YMGC", "YBBC", "YCYC"}));
  const uint16_t order[] = {2, 0, 1, 3};
  EXPECT_EQ(Play(cells, FILM_KEYED, 4, order), (Rows{"YBBC", "YRYC", "YCGC", "YCYC"}));
  // In this kind, the left half of a cell is its picture and the right half its mask: "RG" with
  // "#." draws only the R.
  EXPECT_EQ(Play({"RG#.RG.#"}, FILM_MASKED, 3, order + 1), (Rows{"RCYC", "YGYC", "YCYC"}));
}

TEST_F(Film, KeepsItsIntervalAndPlaysAlone) {
  const auto play = [&](BOOL wait, uint16_t id = ids::kFirstBarButtonBitmap) {
    return PLAYFILM(screen_.get(), 0, 0, RESOURCEGETHANDLE(), id, 3, 1, FILM_OPAQUE, 3, 100, 0,
                    false, nullptr, wait);
  };
  const uint32_t start = GetTickCount();
  EXPECT_TRUE(play(true));
  // The first of the three frames appears at once, which leaves two waits of 100.
  EXPECT_EQ(GetTickCount() - start, 200u);

  EXPECT_TRUE(play(false));
  EXPECT_FALSE(play(false));
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Failure);
  OSERRORCLEARERROR();
  // No time passes between these calls, so the film stays on its first frame.
  for (int call = 0; call < 5; ++call) EXPECT_TRUE(NEXTFRAME());
  EXPECT_TRUE(ISFILMPLAYING());
  ENDFILM();
  EXPECT_EQ(ToRows(screen_.get()), Rows{"YCYC"});
  EXPECT_FALSE(play(false, 9999));
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_GDIError);
  EXPECT_FALSE(NEXTFRAME());
}

TEST_F(Film, MaskedBlitsTakeAnAreaOfTheSourceAndCanTurnIt) {
  const MemoryDC source = FromRows({"#RMG"});
  const UniqueBitmap mask(CREATEMASK(screen_.get(), source.bitmap(), kMagenta));
  EXPECT_TRUE(MASKBLT(screen_.get(), 0, 0, 3, 1, source.get(), 1, 0, SRCCOPY, mask.get(), false));
  EXPECT_EQ(ToRows(screen_.get()), Rows{"RCGC"});
  // The area "RMG" is drawn as "GMR", and the masked middle keeps the screen's C.
  EXPECT_TRUE(MASKBLT(screen_.get(), 0, 0, 3, 1, source.get(), 1, 0, SRCCOPY, mask.get(), true));
  EXPECT_EQ(ToRows(screen_.get()), Rows{"GCRC"});

  const UniqueBitmap half(GETFRAME(screen_.get(), nullptr, source.bitmap(), 2, 1, 1, 1, 1));
  EXPECT_EQ(ToRows(half.get()), Rows{"G."});
}

}  // namespace
}  // namespace brevon::testing
