// Regions behind handles, and the clip region of a context.
#include "platform/draw/canvas.h"
#include "platform/draw/figures.h"
#include "platform/draw/region.h"

using namespace brevon;
using namespace brevon::draw;

namespace {

// Stands for no clip region where one is needed to start from, as when a rectangle is excluded
// from an unclipped context.
constexpr RECT kEverywhere{-kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate, kMaxCoordinate};

// Applies the given operator to the context's clip, with the logical rectangle turned into pixels.
int ChangeClip(HDC dc, const RECT& rect, Region& (Region::*change)(const Region&)) {
  DeviceContext* context = FindContext(dc);
  if (!context) return RGN_ERROR;
  ContextState& state = context->state;
  if (!state.clip) state.clip = kEverywhere;
  (*state.clip.*change)(state.mapping.ToDevice(rect));
  // A new Canvas, since it reads the clip when constructed. The result describes what can really
  // be drawn on, which may be less than the clip region set here.
  return Canvas(dc).Clip().Kind();
}

BOOL PaintRegion(HDC dc, HRGN region, HBRUSH brush, Operation operation) {
  Canvas canvas(dc);
  const Region* area = FindRegion(region);
  const auto found = Find<Brush>(brush);
  if (!canvas || !area || !found) return false;
  const Ink ink = canvas.InkOf(*found);
  // The region is in logical coordinates, so each of its rectangles is mapped on its own. The ink
  // is the same for all of them and is resolved once.
  for (const RECT& rect : area->Rectangles()) {
    canvas.Fill(canvas.mapping().ToDevice(rect), ink, operation);
  }
  return true;
}

}  // namespace

// Null when the handle is not that of a region. The caller does not own the result.
Region* brevon::FindRegion(HRGN region) { return Find<Region>(region).get(); }

HRGN brevon::CreateRegion(Region region) { return Add<HRGN>(std::move(region)); }

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return CreateRegion(RECT{left, top, right, bottom});
}

HRGN CreateRectRgnIndirect(const RECT* rect) { return CreateRegion(*rect); }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const RECT box = Normalized({left, top, right, bottom});
  // With corners as large as the box itself, the rounded box is an ellipse. Its edges may be given
  // in either order.
  return CreateRegion(RoundedBox(box, box.Size(), box));
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  if (Region* found = FindRegion(region)) *found = RECT{left, top, right, bottom};
}

// The result may be the same handle as an operand, since each right-hand side is complete before
// it is assigned.
int CombineRgn(HRGN result, HRGN first, HRGN second, int mode) {
  Region* out = FindRegion(result);
  const Region* a = FindRegion(first);
  // RGN_COPY does not look at the second handle; uniting the first region with itself then gives
  // the copy.
  const Region* b = mode == RGN_COPY ? a : FindRegion(second);
  if (!out || !a || !b) return RGN_ERROR;
  switch (mode) {
    case RGN_AND:
      *out = *a & *b;
      break;
    case RGN_OR:
    case RGN_COPY:
      *out = *a | *b;
      break;
    case RGN_XOR:
      *out = (*a - *b) | (*b - *a);
      break;
    case RGN_DIFF:
      *out = *a - *b;
      break;
    default:
      // An unknown mode leaves the result region untouched.
      return RGN_ERROR;
  }
  return out->Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  Region* found = FindRegion(region);
  if (!found) return RGN_ERROR;
  found->Translate({dx, dy});
  return found->Kind();
}

int GetRgnBox(HRGN region, RECT* box) {
  const Region* found = FindRegion(region);
  if (!found) return RGN_ERROR;
  *box = found->Bounds();
  return found->Kind();
}

BOOL EqualRgn(HRGN first, HRGN second) {
  const Region* a = FindRegion(first);
  const Region* b = FindRegion(second);
  // A handle that is not found equals nothing, not even itself.
  return a && b && *a == *b;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  const Region* found = FindRegion(region);
  return found && found->Contains({x, y});
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  const Region* found = FindRegion(region);
  return found && found->Intersects(*rect);
}

int SelectClipRgn(HDC dc, HRGN region) {
  DeviceContext* context = FindContext(dc);
  const Region* found = FindRegion(region);
  // A null region removes the clip, but a handle that is not found is an error and leaves the clip
  // as it was.
  if (!context || (region && !found)) return RGN_ERROR;
  // The context gets its own copy, so later changes to the region do not reach it. Unlike the
  // rectangles given to ChangeClip, the region is taken as pixels and not mapped.
  context->state.clip = found ? std::optional(*found) : std::nullopt;
  return Canvas(dc).Clip().Kind();
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, {left, top, right, bottom}, &Region::operator&=);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, {left, top, right, bottom}, &Region::operator-=);
}

int GetClipBox(HDC dc, RECT* box) {
  const Canvas canvas(dc);
  if (!canvas) return RGN_ERROR;
  // The box is reported in logical coordinates; an empty clip gives an all-zero box without going
  // through the mapping.
  const Region clip = canvas.Clip();
  *box = clip.Empty() ? RECT{} : canvas.mapping().ToLogical(clip.Bounds());
  return clip.Kind();
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  const Canvas canvas(dc);
  return canvas && canvas.Clip().Intersects(canvas.mapping().ToDevice(*rect));
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) { return PaintRegion(dc, region, brush, PATCOPY); }

BOOL InvertRgn(HDC dc, HRGN region) {
  // DSTINVERT does not use the pattern; the brush is there because PaintRegion requires one.
  return PaintRegion(dc, region, GetStockObject(WHITE_BRUSH), DSTINVERT);
}
