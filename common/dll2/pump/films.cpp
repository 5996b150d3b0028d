// The film classes: buttons whose picture moves while they are on.
#include "common/dll2/pump/gesture.h"
#include "foundation/timer.h"

namespace brevon::pump {
namespace {

constexpr uint16_t kFilmTimer = 101;
constexpr int kTickMs = 110;
constexpr int kRunMs = 5000;
constexpr int kFrames = 12;

enum FilmCell { kStill, kPressed, kDisabled, kFirstFrame };

/// Returns whether the film is to be painted again.
bool Advance(Object& object, PumpFilmState& film) {
  const auto restart = [&film] {
    film.elapsed_ms = film.frame = 0;
    return true;
  };
  const bool was_on = film.last_state & PUMPSTATE_ON;
  if (!object.Is(PUMPSTATE_ON)) return was_on;
  if (!was_on) return restart();

  film.elapsed_ms = std::min(film.elapsed_ms + kTickMs, kRunMs + kTickMs);
  if (film.elapsed_ms <= kRunMs) {
    if (film.frame == kFrames - 1) return false;
    ++film.frame;
    return true;
  }
  if (object.attributes.classId == PUMPCLASS_FILM) return restart();
  if (object.Is(PUMPSTATE_FILMDONE)) return true;
  if (film.last_state & PUMPSTATE_FILMDONE) return restart();
  object.SetState(PUMPSTATE_FILMDONE, true);
  return false;
}

PUMPRESULT Tick(PUMPEVENT*, PUMPBOLT* bolt) {
  Object& object = *bolt->object;
  if (Advance(object, *object.film)) Repaint(object, object.attributes.rect);
  object.film->last_state = object.attributes.state;
  return PUMP_CONTINUE;
}

PUMPRESULT RaiseTick(PUMPEVENT* event, PUMPBOLT*) {
  if (event->wParam == kFilmTimer) return ContinueIf(Raise(PumpOf(event), {PUMPEV_FILMTICK}));
  event->passOn = true;
  return PUMP_CONTINUE;
}

BOOL StopTicks(HWND window, PUMPBOLT*) {
  OSKILLTIMER(window, kFilmTimer);
  return true;
}

PUMPRESULT CleanUp(PUMPEVENT*, PUMPOBJECT object, PUMPATTRIBUTES*) {
  ReleaseFilm(*object);
  return PUMP_CONTINUE;
}

}  // namespace

bool InstallFilms(Pump& pump) {
  PUMPDERIVECLASS(pump.window, PUMPCLASS_BUTTON, PUMPCLASS_FILM);
  PUMPDERIVECLASS(pump.window, PUMPCLASS_FILM, PUMPCLASS_FILMBUTTON);
  AddClassHandler(pump, PUMPCLASS_FILM, PUMPEV_PURGE, CleanUp);
  if (!OSSETTIMER(pump.window, kFilmTimer, kTickMs, nullptr)) return false;
  AddHandler(pump, kMessageHandler, WM_TIMER, PUMP_HEAD, RaiseTick, {}, StopTicks);
  return true;
}

void CreateFilm(Object& film) {
  const auto tick =
      AddHandler(*film.pump, kMessageHandler, PUMPEV_FILMTICK, PUMP_TAIL, Tick, {.object = &film});
  film.attributes.film = &film.film.emplace(PumpFilmState{.tick = tick});
}

void ReleaseFilm(Object& film) {
  if (!film.film) return;
  RemoveHandler(*film.pump, kMessageHandler, film.film->tick);
  film.film.reset();
  film.attributes.film = nullptr;
}

}  // namespace brevon::pump

using namespace brevon::pump;

BOOL PUMPFMFILMBUTTONFASTPAINT(HWND, HDC dc, PUMPOBJECT object, PUMPATTRIBUTES* attributes,
                               uint32_t) {
  int cell = kStill;
  if (object->Is(PUMPSTATE_DISABLED)) {
    cell = kDisabled;
  } else if (object->Is(PUMPSTATE_PRESSED)) {
    cell = kPressed;
  } else if (object->Is(PUMPSTATE_ON)) {
    cell = kFirstFrame + (object->film ? object->film->frame : 0);
  }
  return DrawCell(dc, *attributes, {kFirstFrame + kFrames, 1}, cell, 0, 0);
}
