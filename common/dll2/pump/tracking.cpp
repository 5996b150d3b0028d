// What a press becomes in a window with a selection: a resize, a drag of the selection, or a rubber
// band. The pump follows the pointer; what comes of it is the client's business.
#include "common/dll2/pump/gesture.h"
#include "platform/cursor.h"
#include "platform/paint.h"

namespace brevon::pump {

// Each handler takes a share of these, since the release may arrive inside one of its events.
struct Resize {
  explicit Resize(HWND window) : dc(window) {}

  WindowDC dc;
  PumpSizeTrack track{};
  POINT grip{};  ///< From the pointer to the dragged edges.
};

struct RubberBand {
  explicit RubberBand(HWND window) : dc(window) {}

  WindowDC dc;
  PumpBandTrack track{};
};

namespace {

constexpr WPARAM kMoved = 0;
constexpr WPARAM kStarted = 1;

/// False when the client gave no area.
bool Confine(Pump& pump, const RECT& area) {
  if (area.Width() == 0 || area.Height() == 0) return false;
  const RECT screen = RECT::At(MapPoint(pump.window, nullptr, area.Origin()),
                               {area.Width() - 1, area.Height() - 1});
  ClipCursor(&screen);
  pump.gesture.confined = true;
  return true;
}

/// Raises a track event. True when an object answered, which with its point is then in `track`.
template <typename Track>
bool Report(const Pump& pump, uint16_t message, WPARAM stage, POINT point, Track& track) {
  const Answer answer = Ask(pump, message, point, stage, ToParam(&track));
  Object* object = AnsweredObject(pump, answer);
  if (!object) return false;
  track.answer = object;
  track.point = answer->point;
  return true;
}

/// Arms `move` for the rest of the press, and the event `kEnd` for its release.
template <auto kTracking, uint16_t kEnd>
void FollowPointer(Pump& pump, PUMPEVENTPROC move) {
  const auto end = [](PUMPEVENT* event, PUMPBOLT*) {
    Pump& owner = PumpOf(event);
    if (const auto tracking = std::exchange(owner.gesture.*kTracking, nullptr)) {
      Ask(owner, kEnd, tracking->track.point, 0, ToParam(&tracking->track));
    }
    return PUMP_CONTINUE;
  };
  ArmUntil(pump, PUMPEV_MOUSEMOVE, move, PUMPEV_ENDPRESS);
  ArmOnce(pump, PUMPEV_LBUTTONUP, end);
}

PUMPRESULT MoveEdges(PUMPEVENT* event, PUMPBOLT*) {
  const Pump& pump = PumpOf(event);
  const auto resize = pump.gesture.resize;
  if (!resize) return PUMP_CONTINUE;
  PumpSizeTrack& track = resize->track;
  if (const HCURSOR cursor = SizingCursor(track.edges)) SetCursor(cursor);

  POINT to = event->point + resize->grip;
  if (track.edges & PUMPEDGE_TOP) track.rect.top = to.y;
  if (track.edges & PUMPEDGE_BOTTOM) track.rect.bottom = to.y;
  if (track.edges & PUMPEDGE_LEFT) track.rect.left = to.x;
  if (track.edges & PUMPEDGE_RIGHT) track.rect.right = to.x;
  if (!(track.edges & (PUMPEDGE_TOP | PUMPEDGE_BOTTOM))) to.y = track.point.y;
  if (!(track.edges & (PUMPEDGE_LEFT | PUMPEDGE_RIGHT))) to.x = track.point.x;
  Report(pump, PUMPEV_SIZETRACK, kMoved, to, track);
  return PUMP_CONTINUE;
}

POINT GripOn(const RECT& rect, uint16_t edges, POINT pointer) {
  POINT edge = pointer;
  if (edges & PUMPEDGE_TOP) edge.y = rect.top;
  if (edges & PUMPEDGE_BOTTOM) edge.y = rect.bottom - 1;
  if (edges & PUMPEDGE_LEFT) edge.x = rect.left;
  if (edges & PUMPEDGE_RIGHT) edge.x = rect.right - 1;
  return edge - pointer;
}

bool StartResize(PUMPEVENT* press, Object& object, uint16_t edges, const RECT& confinement) {
  Pump& pump = *object.pump;
  const auto resize = std::make_shared<Resize>(pump.window);
  if (!resize->dc) return Fail(RV_UserError);
  resize->grip = GripOn(object.attributes.rect, edges, press->point);
  resize->track = {.edges = edges,
                   .object = &object,
                   .attributes = &object.attributes,
                   .answer = object.parent,
                   .point = press->point,
                   .dc = resize->dc.get(),
                   .rect = object.attributes.rect};
  pump.gesture.resize = resize;
  FollowPointer<&Gesture::resize, PUMPEV_SIZEEND>(pump, MoveEdges);
  Confine(pump, confinement);
  Report(pump, PUMPEV_SIZETRACK, kStarted, press->point, resize->track);
  press->result = ToParam(&object);
  return true;
}

PUMPRESULT StretchBand(PUMPEVENT* event, PUMPBOLT*) {
  const Pump& pump = PumpOf(event);
  const auto band = pump.gesture.band;
  if (!band) return PUMP_CONTINUE;
  PumpBandTrack& track = band->track;
  track.rect = Spanned(track.start, event->point);
  track.point = event->point;
  if (Report(pump, PUMPEV_BANDTRACK, kMoved, event->point, track)) {
    track.answerAttributes = &track.answer->attributes;
  }
  return PUMP_CONTINUE;
}

bool StartBand(PUMPEVENT* press, Object& container, const RECT& confinement) {
  Pump& pump = *container.pump;
  const auto band = std::make_shared<RubberBand>(pump.window);
  if (!band->dc) return Fail(RV_UserError);
  PumpBandTrack& track = band->track;
  track = {.container = &container,
           .attributes = &container.attributes,
           .start = press->point,
           .point = press->point,
           .dc = band->dc.get()};
  pump.gesture.band = band;
  FollowPointer<&Gesture::band, PUMPEV_BANDEND>(pump, StretchBand);
  if (!Confine(pump, confinement)) return true;

  if (Report(pump, PUMPEV_BANDTRACK, kStarted, press->point, track)) {
    track.answerAttributes = &track.answer->attributes;
    track.start = track.point;
  }
  press->result = ToParam(&container);
  return true;
}

}  // namespace

void InstallTracking(Pump& pump) { AwaitPress(pump, PUMPFMSIZESELECTMOUSEDOWN); }

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPRESULT PUMPFMSIZESELECTMOUSEDOWN(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  ArmOnce(pump, PUMPEV_LBUTTONUP, PUMPFMSIZESELECTMOUSEUP);

  RECT confinement{};
  Answer answer = Ask(pump, PUMPEV_SIZEQUERY, event->point, 0, ToParam(&confinement));
  if (!answer) return PUMP_CONTINUE;
  if (Object* object = AnsweredObject(pump, answer)) {
    const uint16_t edges = EdgesAt(object->attributes, event->point);
    if (edges) return ContinueIf(StartResize(event, *object, edges, confinement));
  }

  answer = Ask(pump, PUMPEV_SELECTQUERY, event->point);
  if (!answer) return PUMP_CONTINUE;
  if (Object* object = AnsweredObject(pump, answer)) {
    if (!event->result) AwaitDrag(pump, *object, PUMPDRAG_SELECTION);
    event->result = ToParam(object);
    return PUMP_CONTINUE;
  }

  answer = Ask(pump, PUMPEV_BANDQUERY, event->point, 0, ToParam(&confinement));
  Object* container = AnsweredObject(pump, answer);
  return ContinueIf(!container || StartBand(event, *container, confinement));
}

PUMPRESULT PUMPFMSIZESELECTMOUSEUP(PUMPEVENT* event, PUMPBOLT*) {
  Pump& pump = PumpOf(event);
  EndConfinement(pump);
  if (EndPress(pump, PUMPFMSIZESELECTMOUSEDOWN) == PUMP_ERROR) return PUMP_ERROR;
  return ContinueIf(Raise(pump, {PUMPEV_ENDSIZE}));
}
