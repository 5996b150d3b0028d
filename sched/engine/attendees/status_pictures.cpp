/*
 * Loads the bitmaps of the attendees' statuses from the resources and keeps each one after its
 * first use, along with the greatest width met so far.
 */
#include "sched/engine/attendees/status_pictures.h"

#include <algorithm>

#include "foundation/error.h"
#include "services/ids/pictures.h"
#include "services/resources.h"

namespace brevon::sched {

UniqueBitmap LoadStatusPicture(StatusIndex index) {
  // The room picture has an id of its own; the others are counted from the first, so their
  // resource ids must follow the order of `StatusIndex`.
  const int id = index == kShownRoom ? ids::kRoomStatusBitmap : ids::kFirstStatusBitmap + index;
  UniqueBitmap bitmap(RESOURCELOADBITMAP(RESOURCEGETHANDLE(), id));
  if (!bitmap) Fail(RV_GDIError, RESOURCELOADBITMAP);
  return bitmap;
}

HBITMAP StatusPictures::Get(StatusIndex index) {
  UniqueBitmap& bitmap = bitmaps_[index];
  // A load that failed leaves the slot empty, so the next call tries again.
  if (!bitmap) {
    bitmap = LoadStatusPicture(index);
    greatest_width_ = std::max(greatest_width_, BitmapSize(bitmap.get()).cx);
  }
  return bitmap.get();
}

}  // namespace brevon::sched
