// WM_PAINT and WM_SIZE of a pumped window.
#include "platform/paint.h"

#include "common/dll2/drawing/checked.h"
#include "common/dll2/pump/state.h"
#include "foundation/error_display.h"
#include "platform/draw.h"
#include "services/ids/pump.h"
#include "services/resources.h"

namespace brevon::pump {
namespace {

using common::Checked;

/// A region as a value. One that could not be made or combined stays empty-handed for good, so a
/// whole calculation needs one check.
class Area {
 public:
  explicit Area(const RECT& rect = {}) : region_(CreateRectRgnIndirect(&rect)) {}
  // Starts from an empty region and adds the other. If the other has no region, the combination
  // fails and the copy has none either, which is how a failure spreads through a calculation.
  Area(const Area& other) : Area() { Combine(other.get(), RGN_OR); }
  Area& operator=(const Area&) = delete;

  HRGN get() const { return region_.get(); }
  void Combine(HRGN other, CombineMode mode) {
    // An empty result is no error: it keeps its region, and clipping to it merely shows nothing.
    if (CombineRgn(get(), get(), other, mode) == RGN_ERROR) region_.reset();
  }
  void Offset(int dx, int dy) { OffsetRgn(get(), dx, dy); }

 private:
  UniqueRegion region_;
};

class Painter {
 public:
  /// `origin` is the point of the window that lies on the context's first pixel.
  Painter(Pump& pump, HDC dc, POINT origin = {}) : pump_(pump), dc_(dc), origin_(origin) {}

  bool PaintPlain(Object* first) {
    const SavedDC saved(dc_);
    bool painted = true;
    for (Object* object = first; object; object = object->next) {
      if (!Shows(*object)) continue;
      // `&=` lets the remaining siblings paint after one has failed; the failure is only reported
      // at the end.
      painted &= PaintPlainSubtree(*object);
      // Comes after the whole subtree, so what `fast_paint` draws lies over the children.
      painted &= Finish(*object);
    }
    return painted;
  }

  /// `open` is what is still to be painted of the area of these siblings.
  bool PaintClipped(Object* first, const Area& open) {
    bool painted = true;
    // Stops at the first clipping failure, because later objects would paint with a clip that is
    // not theirs.
    for (Object* object = first; object && !clipping_failed_; object = object->next) {
      if (!Shows(*object)) continue;
      painted &= PaintClippedSubtree(*object, open);
      if (!clipping_failed_) painted &= Finish(*object);
    }
    return painted;
  }

 private:
  // Asked anew for each object, as the paint procedures run in between and may remove objects or
  // doom the pump.
  bool Shows(const Object& object) const {
    return object.Live() && !pump_.doomed() && !object.Has(PUMPATTR_HIDDEN) &&
           RectVisible(dc_, &object.attributes.rect);
  }

  bool Paint(Object& object) const {
    return !object.paint || object.paint(pump_.window, dc_, &object, &object.attributes);
  }

  BOOL FastPaint(Object& object) const {
    return object.fast_paint(pump_.window, dc_, &object, &object.attributes, 0);
  }

  bool Finish(Object& object) const {
    if (!object.Live() || pump_.doomed()) return true;
    // For a shaped object `fast_paint` supplies a region, which `Outline` uses, and draws nothing
    // here.
    const bool painted = object.Has(PUMPATTR_SHAPED) || !object.fast_paint || FastPaint(object);
    // `painting` is set for the length of a real paint, so drawing at other times leaves
    // `never_painted` as it was.
    if (pump_.painting) object.never_painted = false;
    return painted;
  }

  bool PaintPlainSubtree(Object& object) {
    // Filled only for an object that clips its children. It lives until the children are painted,
    // then gives the siblings their former clip back.
    std::optional<SavedDC> unclipped;
    if (object.Has(PUMPATTR_CLIPCHILDREN)) {
      unclipped.emplace(dc_);
      const RECT area = object.VisibleRect();
      IntersectClipRect(dc_, area.left, area.top, area.right, area.bottom);
    }
    const bool transparent = object.Has(PUMPATTR_TRANSPARENT);
    if (transparent) SetBkMode(dc_, TRANSPARENT);
    const bool painted = Paint(object);
    if (transparent) SetBkMode(dc_, OPAQUE);
    // The children are painted first in this expression, so a failure of the object itself does
    // not skip them.
    return PaintPlain(object.first_child) && painted;
  }

  // Works with two areas: `subtree` is what the object and its children may touch, `own` is that
  // without the places its children cover. An object from 0 to 100 with an opaque child from 20 to
  // 40 paints itself only on both sides of the child, so the child's pixels are not drawn twice.
  bool PaintClippedSubtree(Object& object, const Area& open) {
    const SavedDC saved(dc_);
    const RECT bounds = object.VisibleRect();
    Area subtree = Outline(object);
    subtree.Combine(open.get(), RGN_AND);
    // Later siblings are painted later and so lie above; their area is theirs to fill.
    if (object.Has(PUMPATTR_EXCLUDEABOVE)) Uncover(subtree, object.next, bounds);
    Area own = subtree;
    if (object.Has(PUMPATTR_EXCLUDECHILDREN)) Uncover(own, object.first_child, bounds);

    if (object.Has(PUMPATTR_TRANSPARENT)) SetBkMode(dc_, TRANSPARENT);
    if (!ClipTo(own)) return false;
    const bool painted = Paint(object);
    if (!object.first_child) return painted;
    // The clip for the object itself left the children out, so it has to be widened before they
    // paint.
    if (!ClipTo(subtree)) return false;
    return (object.Has(PUMPATTR_CLIPCHILDREN) ? PaintPlain(object.first_child)
                                              : PaintClipped(object.first_child, subtree)) &&
           painted;
  }

  /// What is seen of the object if nothing lies over it.
  Area Outline(Object& object) const {
    Area outline(object.VisibleRect());
    if (Shared().paint_mode == PUMPPAINT_SHAPES && object.Has(PUMPATTR_SHAPED) &&
        object.fast_paint) {
      // The return value of `fast_paint` is a region handle here.
      const HRGN shape(FastPaint(object));
      const POINT corner = object.attributes.rect.Origin();
      // The shape is relative to the object's corner, so the outline moves there and back again.
      // For an object at (30, 40) it shifts by (-30, -40), is cut to the shape, and returns by
      // (30, 40).
      OffsetRgn(outline.get(), -corner.x, -corner.y);
      outline.Combine(shape, RGN_AND);
      OffsetRgn(outline.get(), corner.x, corner.y);
      // With `PUMPATTR_KEEPREGION` the region still belongs to the object; otherwise it was made
      // for this call and is freed here.
      if (!object.Has(PUMPATTR_KEEPREGION)) DeleteObject(shape);
    }
    return outline;
  }

  /// Takes out of `area` what `first` and its later siblings hide within `bounds`.
  void Uncover(Area& area, Object* first, const RECT& bounds) const {
    for (Object* object = first; object; object = object->next) {
      if (object->attributes.rect.Intersection(bounds).Empty()) continue;
      if (object->Has(PUMPATTR_CLIPCHILDREN) || !Shows(*object)) continue;
      // A transparent object hides nothing by itself, but its children may.
      if (object->Has(PUMPATTR_TRANSPARENT)) {
        Uncover(area, object->first_child, object->VisibleRect());
      } else {
        area.Combine(Outline(*object).get(), RGN_DIFF);
      }
    }
  }

  bool ClipTo(const Area& area) {
    // A clip region counts in pixels of the context, while areas count in window coordinates. In a
    // buffer whose origin is (100, 50), the point (120, 60) is pixel (20, 10). The shift is made
    // on a copy, as the caller goes on using the area.
    Area pixels = area;
    pixels.Offset(-origin_.x, -origin_.y);
    if (!pixels.get() || SelectClipRgn(dc_, pixels.get()) == RGN_ERROR) clipping_failed_ = true;
    return Checked(!clipping_failed_);
  }

  Pump& pump_;
  HDC dc_;
  POINT origin_;
  bool clipping_failed_ = false;
};

/// Without an `invalid` area the objects are not clipped.
bool PaintTree(Pump& pump, HDC dc, const Area* invalid, POINT origin = {}) {
  Painter painter(pump, dc, origin);
  return invalid ? painter.PaintClipped(pump.root, *invalid) : painter.PaintPlain(pump.root);
}

bool PaintBuffered(Pump& pump, HDC dc, const Area* invalid) {
  RECT box{};
  GetClipBox(dc, &box);
  // Nothing is visible, so there is nothing to paint and no failure.
  if (box.Empty()) return true;
  const MemoryDC buffer(dc, box.Size());
  if (!buffer) return Fail(RV_GDIError);
  // Puts the corner of the box on the buffer's first pixel, so that objects can draw in window
  // coordinates as they do on the screen.
  SetWindowOrg(buffer.get(), box.left, box.top);
  const auto copy = [&box](HDC to, HDC from) {
    BitBlt(to, box.left, box.top, box.Width(), box.Height(), from, box.left, box.top, SRCCOPY);
  };
  // The buffer begins with what the window shows; otherwise places that no object covers would be
  // overwritten with undefined pixels.
  copy(buffer.get(), dc);
  const bool painted = PaintTree(pump, buffer.get(), invalid, box.Origin());
  copy(dc, buffer.get());
  return painted;
}

// The modes that pass null paint without regions, even when the invalid area is known.
bool PaintInMode(Pump& pump, HDC dc, const Area* invalid) {
  switch (Shared().paint_mode) {
    case PUMPPAINT_PLAIN:
      return PaintTree(pump, dc, nullptr);
    case PUMPPAINT_BUFFERED:
      return PaintBuffered(pump, dc, nullptr);
    case PUMPPAINT_BUFFEREDREGIONS:
      return PaintBuffered(pump, dc, invalid);
    default:
      return PaintTree(pump, dc, invalid);
  }
}

// Only user and GDI errors are worth a second attempt in the plain mode, which needs no regions
// and no buffer. Any other error is left standing for the caller to report.
bool PaintWithFallback(Pump& pump, HDC dc, const Area* invalid) {
  if (PaintInMode(pump, dc, invalid)) return true;
  if (const RV code = OSERRORGETERRORVALUE(); code != RV_UserError && code != RV_GDIError) {
    return false;
  }
  // Cleared so that an error found afterwards belongs to the second attempt.
  OSERRORCLEARERROR();
  const ScopedValue plain(Shared().paint_mode, PUMPPAINT_PLAIN);
  // The first attempt may have ended with a clip of its own still selected.
  SelectClipRgn(dc, nullptr);
  return PaintInMode(pump, dc, nullptr);
}

void ClearInvalidated(Object* first) {
  for (Object* object = first; object; object = object->next) {
    object->invalidated = false;
    ClearInvalidated(object->first_child);
  }
}

bool PaintWindow(Pump& pump) {
  const ScopedValue in_paint(Shared().in_paint, true);
  const ScopedValue painting(pump.painting, true);
  const Area invalid;
  // Must be read before the paint begins, because beginning it validates the window and empties
  // the update region. If it cannot be read, everything is painted without clipping.
  const bool known = GetUpdateRgn(pump.window, invalid.get(), false) != RGN_ERROR;

  const Painting paint(pump.window);
  PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_BEGINPAINT, paint.dc().value, ToParam(&paint.info()));
  const bool painted = PaintWithFallback(pump, paint.dc(), known ? &invalid : nullptr);
  ClearInvalidated(pump.root);
  PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_ENDPAINT, paint.dc().value, ToParam(&paint.info()));
  return painted;
}

}  // namespace
}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPRESULT PUMPFMPAINT(PUMPEVENT* event, PUMPBOLT*) {
  // The flag is shared, so a paint that arrives while another is running, for whichever pump, is
  // passed over.
  if (Shared().in_paint) return PUMP_CONTINUE;
  const bool painted = PaintWindow(PumpOf(event));
  // Holds whether the previous paint failed too, so a lasting failure brings up one box and not
  // one per paint. If paints fail, fail, succeed and fail, the first and the fourth show the box.
  const bool shown = std::exchange(Shared().paint_failure_shown, !painted);
  if (painted) return PUMP_CONTINUE;

  // The paint has ended, or windows that become invalid under the box could never be validated.
  if (shown) {
    OSERRORCLEARERROR();
  } else {
    OSERRORSETCONTEXT(RESOURCEGETHANDLE(), ids::kPaintFailed);
    UIHANDLEERROR(event->window);
  }
  return PUMP_ERROR;
}

BOOL PUMPSETRESETNEVERPAINTED(HWND window, BOOL painting) {
  if (const Call pump(window); pump) pump->painting = painting;
  return false;
}

PUMPRESULT PUMPFMWNDMAINSIZE(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  if (!pump.root) return ContinueIf(Fail(RV_Failure));
  // Set before the event, so handlers of `PUMPEV_RESIZED` already find the new size at the root.
  pump.root->attributes.rect = ClientRect(pump.window);

  // Stands at the head of the chain while the event runs, so a `WM_SIZE` caused by a handler stops
  // there and does not start this again. It has to be removed on the way out, or later size
  // changes would be lost.
  const auto guard = AddHandler(pump, kMessageHandler, WM_SIZE, PUMP_HEAD, PUMPFMSTOPCHAIN);
  const PUMPRESULT result =
      PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_RESIZED, event->wParam, event->lParam);
  RemoveHandler(pump, kMessageHandler, guard);
  return result;
}
