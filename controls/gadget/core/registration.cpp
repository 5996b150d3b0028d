// The library's classes, and the settings and pictures that they share.

#include <algorithm>
#include <map>
#include <span>
#include <string_view>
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

// The classes are registered, and unregistered, in these orders: a registration that fails leaves
// those before it registered, which a client may see.
constexpr std::string_view kRegistrationOrder[] = {
    "StopWatch",   "Page",        "DialogTab",  "Zindle",     "QwBitmap",    "GasGauge",
    "FieldMapper", "FreeTime",    "QwListBox",  "QwVListBox", "QwDVListBox", "Waffle",
    "TimeTracker", "DateTracker", "TimeSetter", "QwCombo",    "Tumbler",     "SuperText"};
constexpr std::string_view kUnregistrationOrder[] = {
    "QwCombo",     "TimeTracker", "TimeSetter", "QwListBox", "QwVListBox", "QwDVListBox",
    "DateTracker", "Waffle",      "StopWatch",  "Tumbler",   "GasGauge",   "FieldMapper",
    "SuperText",   "FreeTime",    "QwBitmap",   "DialogTab", "Zindle",     "Page"};

/// The definitions in `order`; any that it does not name come last.
std::vector<ClassDefinition> InOrder(std::span<const std::string_view> order) {
  std::vector<ClassDefinition> sorted = Definitions();
  std::ranges::stable_sort(sorted, {}, [&](const ClassDefinition& definition) {
    return std::ranges::find(order, std::string_view(definition.name)) - order.begin();
  });
  return sorted;
}

struct Library {
  int16_t uses = 0;
  bool lcd = false;
  std::vector<UniqueBrush> backgrounds;
  std::map<uint16_t, UniqueBitmap> bitmaps;
};

Library& TheLibrary() { return LibraryData<Library>(); }

/// A solid brush of its own, which the class keeps once it is registered.
bool Register(const ClassDefinition& definition) {
  UniqueBrush own;
  HBRUSH background = nullptr;
  if (definition.background == kWindowColor) {
    background = GetSysColorBrush(COLOR_WINDOW);
  } else if (definition.background != CLR_INVALID) {
    own.reset(CreateSolidBrush(definition.background));
    background = own.get();
  }
  const WNDCLASS window_class{
      .style = definition.style,
      .lpfnWndProc = definition.procedure,
      .cbWndExtra = definition.window_bytes,
      .hInstance = ThisModule(),
      .hCursor = definition.cursor ? RESOURCELOADCURSOR(nullptr, definition.cursor) : nullptr,
      .hbrBackground = background,
      .lpszClassName = definition.name};
  if (!RegisterClass(&window_class)) return Fail(RV_UserError);
  if (own) TheLibrary().backgrounds.push_back(std::move(own));
  return true;
}

bool RegisterAll() {
  if (!std::ranges::all_of(InOrder(kRegistrationOrder), Register)) return false;
  KQREGISTERCLASS(ThisModule());
  const std::string label = SystemString(ids::kColorStatusLabel);
  if (label.empty()) return Fail(RV_StringNonExistant, ids::kColorStatusLabel);
  return KQSETCOLORSTRING(label.c_str()) != -1;
}

void UnregisterAll() {
  for (const ClassDefinition& definition : InOrder(kUnregistrationOrder))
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
