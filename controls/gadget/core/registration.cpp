// The library's classes, and the settings and pictures that they share.

#include <map>
#include <vector>

#include "controls/color_combo.h"
#include "controls/gadget/core/gadget.h"
#include "controls/gadgets.h"
#include "services/ids/controls.h"
#include "services/resources.h"

namespace brevon::gadget {
namespace {

std::vector<ClassDefinition>& Definitions() {
  static std::vector<ClassDefinition> definitions;
  return definitions;
}

struct Library {
  int16_t uses = 0;
  bool lcd = false;
  std::vector<UniqueBrush> backgrounds;
  std::map<uint16_t, UniqueBitmap> bitmaps;
};

Library& TheLibrary() { return LibraryData<Library>(); }

HBRUSH Background(COLORREF color) {
  if (color == CLR_INVALID) return nullptr;
  if (color == kWindowColor) return GetSysColorBrush(COLOR_WINDOW);
  return TheLibrary().backgrounds.emplace_back(CreateSolidBrush(color)).get();
}

bool Register(const ClassDefinition& definition) {
  const WNDCLASS window_class{
      .style = definition.style,
      .lpfnWndProc = definition.procedure,
      .cbWndExtra = definition.window_bytes,
      .hInstance = ThisModule(),
      .hCursor = definition.cursor ? RESOURCELOADCURSOR(nullptr, definition.cursor) : nullptr,
      .hbrBackground = Background(definition.background),
      .lpszClassName = definition.name};
  return RegisterClass(&window_class) || Fail(RV_UserError);
}

bool RegisterAll() {
  if (!std::ranges::all_of(Definitions(), Register)) return false;
  KQREGISTERCLASS(ThisModule());
  const std::string label = SystemString(ids::kColorStatusLabel);
  if (label.empty()) return Fail(RV_StringNonExistant, ids::kColorStatusLabel);
  return KQSETCOLORSTRING(label.c_str()) != -1;
}

void UnregisterAll() {
  for (const ClassDefinition& definition : Definitions())
    UnregisterClass(definition.name, ThisModule());
  KQUNREGISTERCLASS(ThisModule());
  TheLibrary().backgrounds.clear();
  TheLibrary().bitmaps.clear();
}

BOOL LibMain(HINSTANCE) { return static_cast<bool>(RESOURCEGETHANDLE()); }

const ModuleDeclaration kModule({.name = "QWGADGET", .start = LibMain});

}  // namespace

GadgetClass::GadgetClass(const ClassDefinition& definition) { Definitions().push_back(definition); }

COLORREF ContrastColor(COLORREF background) {
  constexpr uint8_t kHalf = 128;
  const bool dark = TheLibrary().lcd ? GetRValue(background) == 0 && GetGValue(background) == 0 &&
                                           GetBValue(background) <= kHalf
                                     : GetGValue(background) <= kHalf;
  return dark ? kWhite : kBlack;
}

HBITMAP SharedBitmap(uint16_t id) {
  UniqueBitmap& bitmap = TheLibrary().bitmaps[id];
  if (!bitmap) bitmap.reset(RESOURCELOADBITMAP(RESOURCEGETHANDLE(), id));
  if (!bitmap) Fail(RV_GDIError);
  return bitmap.get();
}

HCURSOR SharedCursor(uint16_t id) { return RESOURCELOADCURSOR(RESOURCEGETHANDLE(), id); }

}  // namespace brevon::gadget

using namespace brevon::gadget;

BOOL REGISTERGADGETS(uint16_t) {
  if (TheLibrary().uses == 0 && !RegisterAll()) return false;
  ++TheLibrary().uses;
  return true;
}

int16_t UNREGISTERGADGETS() {
  int16_t& uses = TheLibrary().uses;
  if (uses == 0) return -1;
  if (--uses == 0) UnregisterAll();
  return uses;
}

BOOL GADGETS_LCDOPTION(BOOL on) {
  TheLibrary().lcd = on;
  return on;
}
