/*
 * Keeps device contexts in a handle table and carries out the calls that create, save, restore and
 * query them. Calls look the handle up with `FindContext` and then work on the context's
 * `ContextState`, so a handle that isn't found ends in a zero or failure value. Since the settings
 * sit in one copyable structure, `SaveDC` and `RestoreDC` move it as a whole to and from a stack.
 * Coordinate settings go through the `Mapping` inside that state.
 */
#include "platform/draw/device_context.h"

#include "platform/handle_table.h"
#include "platform/module.h"

namespace brevon::draw {
namespace {

using Contexts = HandleTable<HDC, DeviceContext>;

/// Runs `change` on the context's mapping and returns its result.
template <typename Change>
auto WithMapping(HDC dc, Change change) {
  DeviceContext* context = FindContext(dc);
  // For an unknown handle the result is a value-initialized one of the type that `change` returns:
  // false, 0 or a point at 0, 0.
  return context ? change(context->state.mapping) : std::invoke_result_t<Change, Mapping&>{};
}

BOOL MapPoints(HDC dc, POINT* points, int count, POINT (Mapping::*map)(POINT) const) {
  return WithMapping(dc, [&](const Mapping& mapping) {
    // Points are converted in place; a count of 0 or less changes nothing and still succeeds.
    for (int index = 0; index < count; ++index) points[index] = (mapping.*map)(points[index]);
    return true;
  });
}

}  // namespace

DeviceContext* FindContext(HDC dc) { return LibraryData<Contexts>().Find(dc); }

Pixel DeviceContext::Resolve(COLORREF color) const {
  // The top byte tells a palette index from a plain RGB value; the index itself is in the low
  // word.
  if (color >> 24 == PALETTEINDEX(0) >> 24) {
    const Palette& palette = *state.palette;
    // An index past the end uses entry 0: in a palette of 4, index 5 gives entry 0.
    const PALETTEENTRY entry = palette[LOWORD(color) < palette.size() ? LOWORD(color) : 0];
    color = RGB(entry.peRed, entry.peGreen, entry.peBlue);
  }
  // In a monochrome context pure red becomes black, since twice its sum, 510, is not above 765.
  return monochrome() ? ToMonochrome(ToPixel(color)) : ToPixel(color);
}

}  // namespace brevon::draw

using namespace brevon;
using namespace brevon::draw;

HDC brevon::CreateTargetDC(std::unique_ptr<DrawTarget> target) {
  auto context = std::make_unique<DeviceContext>();
  context->target = std::move(target);
  return LibraryData<Contexts>().Add(std::move(context));
}

HGDIOBJ brevon::SelectAnyObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindContext(dc);
  if (!context) return nullptr;
  ContextState& state = context->state;
  // Each `Select` takes only a handle of its own kind and otherwise returns null, so trying them
  // in turn finds the right slot. This relies on the replaced handle not being null. Palettes are
  // not tried here; they go through `SelectPalette`.
  if (const HGDIOBJ brush = state.brush.Select(object)) return brush;
  if (const HGDIOBJ pen = state.pen.Select(object)) return pen;
  if (const HGDIOBJ font = state.font.Select(object)) return font;
  // A context with a target draws on that target, so a bitmap can be selected only in a memory
  // context.
  return context->target ? nullptr : state.bitmap.Select(object);
}

size_t brevon::LiveDrawingObjects() {
  return LibraryData<Contexts>().size() + CountObjects() + CountMetafiles();
}

HDC CreateCompatibleDC(HDC like) {
  // A null `like` is accepted, an unknown handle is not. The new context copies nothing from
  // `like` and starts with the default state.
  return !like || FindContext(like) ? CreateTargetDC(nullptr) : nullptr;
}

BOOL DeleteDC(HDC dc) { return LibraryData<Contexts>().Remove(dc) != nullptr; }

int SaveDC(HDC dc) {
  DeviceContext* context = FindContext(dc);
  if (!context) return 0;
  // The copy shares the selected objects, which keeps them alive while saved. Pixels drawn into a
  // selected bitmap are therefore not undone by `RestoreDC`.
  context->saved.push_back(context->state);
  return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
  DeviceContext* context = FindContext(dc);
  if (!context) return false;
  auto& saved = context->saved;
  // A negative level counts back from the newest: with 3 saved states, -1 becomes 3 and -3 becomes
  // 1, while -4 becomes 0 and is refused.
  if (level < 0) level += static_cast<int>(saved.size()) + 1;
  if (level < 1 || level > std::ssize(saved)) return false;
  context->state = std::move(saved[level - 1]);
  // Drops the restored level and all newer ones, so restoring level 2 of 3 leaves 1. The state
  // must be moved out before this.
  saved.erase(saved.begin() + level - 1, saved.end());
  return true;
}

int GetDeviceCaps(HDC dc, int capability) {
  // The handle is only checked; the answers are the same for each context, even one with a
  // monochrome bitmap.
  if (!FindContext(dc)) return 0;
  switch (capability) {
    case BITSPIXEL:
      return kColorBitCount;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case RASTERCAPS:
      return RC_BITBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kPixelsPerInch;
    default:
      return 0;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return Exchange(dc, &ContextState::text_color, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Setting(dc, &ContextState::text_color); }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Exchange(dc, &ContextState::background_color, color, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return Setting(dc, &ContextState::background_color); }

int SetBkMode(HDC dc, int mode) {
  // An unknown mode leaves the setting alone and returns 0, the same result as for an unknown
  // handle.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(dc, &ContextState::background_mode, mode);
}
int GetBkMode(HDC dc) { return Setting(dc, &ContextState::background_mode); }

int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Exchange(dc, &ContextState::mix_mode, mode);
}
int GetROP2(HDC dc) { return Setting(dc, &ContextState::mix_mode); }

POINT SetBrushOrg(HDC dc, int x, int y) {
  return Exchange(dc, &ContextState::brush_origin, {x, y});
}

int SetMapMode(HDC dc, int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  return WithMapping(dc, [&](Mapping& mapping) {
    const int previous = mapping.mode();
    mapping.SetMode(mode);
    return previous;
  });
}
int GetMapMode(HDC dc) { return WithMapping(dc, std::mem_fn(&Mapping::mode)); }

POINT SetWindowOrg(HDC dc, int x, int y) {
  return WithMapping(dc, [&](Mapping& mapping) {
    return std::exchange(mapping.window_origin, {x, y});
  });
}
POINT GetWindowOrg(HDC dc) { return Setting(dc, &ContextState::mapping).window_origin; }

POINT SetViewportOrg(HDC dc, int x, int y) {
  return WithMapping(dc, [&](Mapping& mapping) {
    return std::exchange(mapping.viewport_origin, {x, y});
  });
}
POINT GetViewportOrg(HDC dc) { return Setting(dc, &ContextState::mapping).viewport_origin; }

SIZE SetWindowExt(HDC dc, int width, int height) {
  // The old extent must be read before the setter runs.
  const SIZE previous = GetWindowExt(dc);
  if (auto* context = FindContext(dc)) context->state.mapping.SetWindowExtent({width, height});
  return previous;
}
SIZE GetWindowExt(HDC dc) { return WithMapping(dc, std::mem_fn(&Mapping::window_extent)); }

SIZE SetViewportExt(HDC dc, int width, int height) {
  const SIZE previous = GetViewportExt(dc);
  if (auto* context = FindContext(dc)) context->state.mapping.SetViewportExtent({width, height});
  return previous;
}
SIZE GetViewportExt(HDC dc) { return WithMapping(dc, std::mem_fn(&Mapping::viewport_extent)); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  return MapPoints(dc, points, count, &Mapping::ToDevice);
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  return MapPoints(dc, points, count, &Mapping::ToLogical);
}
