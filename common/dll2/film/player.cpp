// The one film that plays.
#include <numeric>
#include <optional>
#include <vector>

#include "common/dll2/drawing/checked.h"
#include "common/dll2/film/frames.h"
#include "platform/clock.h"

namespace brevon::film {
namespace {

struct Film {
  // The first cell is due at once. Unsigned subtraction survives the tick count wrapping round,
  // and the cap keeps the result from going below 0: at an interval of 100, 30 ms elapsed leave 70
  // and 250 leave 0.
  uint32_t MillisecondsToWait() const {
    return shown == 0 ? 0 : interval_ms - std::min(GetTickCount() - shown_at, interval_ms);
  }

  // A masked film carries the mask in the right half of the cell, which `Cut` moves to the left
  // and pads with white, so the background shows through there. Other cells get a mask made from
  // the key colour.
  UniqueBitmap MaskOf(int cell) const {
    if (kind == FILM_MASKED) return frames.Cut(target, cell, 1, 1);
    const UniqueBitmap picture = frames.Cut(target, cell, 0, 0);
    return UniqueBitmap(picture ? CREATEMASK(target, picture.get(), key) : nullptr);
  }

  bool Show(int cell) const {
    const POINT from = frames.Corner(cell);
    if (kind != FILM_MASKED && kind != FILM_KEYED) return Put(frames.dc(), from);
    const UniqueBitmap mask = MaskOf(cell);
    // Each cell is laid over the photographed background, not over the screen, so nothing of the
    // cell before it remains.
    return mask && MASKBLTWITHBITMAP(target, place.left, place.top, place.Width(), place.Height(),
                                     frames.dc(), from.x, from.y, SRCCOPY, mask.get(), false,
                                     background.get());
  }

  bool Put(HDC source, POINT from) const {
    return common::Checked(BitBlt(target, place.left, place.top, place.Width(), place.Height(),
                                  source, from.x, from.y, SRCCOPY));
  }

  // Drawn on by later `NEXTFRAME` and `ENDFILM` calls, so it has to stay valid until the film
  // ends.
  HDC target;
  RECT place;
  Frames frames;
  UniqueBitmap background;
  uint16_t kind;
  COLORREF key;
  uint32_t interval_ms;
  std::vector<uint16_t> cells;
  // Also the index in `cells` of the next one to show.
  size_t shown = 0;
  uint32_t shown_at = 0;
};

std::optional<Film>& Playing() { return LibraryData<std::optional<Film>>(); }

UniqueBitmap Photograph(HDC dc, const RECT& place) {
  MemoryDC copy(dc, place.Size());
  const bool taken = copy && BitBlt(copy.get(), 0, 0, place.Width(), place.Height(), dc, place.left,
                                    place.top, SRCCOPY);
  return UniqueBitmap(common::Checked(taken) ? copy.ReleaseBitmap() : nullptr);
}

// Without an order the cells run 0, 1, 2 and so on. A given order is copied, so the caller's array
// may go away while the film plays.
std::vector<uint16_t> CellsOf(const uint16_t* order, uint16_t count) {
  if (order) return {order, order + count};
  std::vector<uint16_t> cells(count);
  std::iota(cells.begin(), cells.end(), 0);
  return cells;
}

}  // namespace
}  // namespace brevon::film

using namespace brevon;
using namespace brevon::film;

BOOL PLAYFILM(HDC dc, int x, int y, HINSTANCE module, FILMBITMAP bitmap, uint16_t columns,
              uint16_t rows, uint16_t kind, uint16_t frames, uint32_t interval_ms, COLORREF key,
              BOOL centered, const uint16_t* order, BOOL wait) {
  if (Playing()) return Fail(RV_Failure);
  if (frames == 0) return Fail(RV_BadParms, "frames");
  Frames strip(dc, module, bitmap, columns, rows);
  if (!strip) return false;
  const SIZE size = strip.size();
  const RECT place =
      RECT::At(centered ? POINT{x - size.cx / 2, y - size.cy / 2} : POINT{x, y}, size);
  // Has to come before the first `NEXTFRAME`, which draws over this place.
  UniqueBitmap background = Photograph(dc, place);
  if (!background) return false;

  Playing().emplace(Film{dc, place, std::move(strip), std::move(background), kind, key, interval_ms,
                         CellsOf(order, frames)});
  // The first pass draws at once. Without `wait` the caller then drives the film through
  // `NEXTFRAME`; with it, the loop runs until the last cell has emptied `Playing()`.
  while (NEXTFRAME()) {
    if (!wait || !Playing()) return true;
    Sleep(Playing()->MillisecondsToWait());
  }
  return false;
}

BOOL NEXTFRAME() {
  if (!Playing()) return Fail(RV_Failure);
  Film& film = *Playing();
  // Calling too early succeeds and draws nothing, so a caller may poll.
  if (film.MillisecondsToWait() > 0) return true;
  const bool shown = film.Show(film.cells[film.shown++]);
  film.shown_at = GetTickCount();
  // `ENDFILM` destroys what `film` refers to, so it must not be used after this; the result is in
  // a local.
  if (!shown || film.shown == film.cells.size()) ENDFILM();
  return shown;
}

BOOL ENDFILM() {
  // The temporary context lives until `Put` returns. Without a film there is nothing to restore,
  // and the call still succeeds.
  if (const auto& film = Playing())
    film->Put(MemoryDC(film->target, film->background.get()).get(), {});
  Playing().reset();
  return true;
}

BOOL ISFILMPLAYING() { return Playing().has_value(); }
