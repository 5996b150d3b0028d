// One window that shows every custom control alive. `gallery --png FILE` saves a picture of it.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/gadgets.h"
#include "examples/gallery/exhibit.h"
#include "foundation/error.h"
#include "foundation/instance.h"
#include "platform/controls.h"
#include "platform/draw/icon.h"
#include "platform/paint.h"
#include "platform/window_state.h"
#include "tests/support/pixels.h"

namespace brevon::gallery {
namespace {

constexpr char kPanelClass[] = "GalleryPanel";
constexpr int kWidth = 1000;
constexpr int kGap = 12;
constexpr int kTitleHeight = 18;

// Exhibits register from constructors in several source files, whose order is not fixed. A static
// inside the function exists from the first call on, whichever comes first.
std::vector<ExhibitDefinition>& Exhibits() {
  static std::vector<ExhibitDefinition> exhibits;
  return exhibits;
}

// Serves the gallery window and the panels alike. An exhibit's handler may answer first; without
// an answer, the common handling follows.
LRESULT PanelProcedure(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto panel = StateOf<Panel>(window);
  if (const auto result =
          panel && panel->handler ? panel->handler(message, wparam, lparam) : std::nullopt)
    return *result;
  if (message == WM_CTLCOLOR &&
      (HIWORD(lparam) == CTLCOLOR_STATIC || HIWORD(lparam) == CTLCOLOR_BTN))
    return GetSysColorBrush(COLOR_BTNFACE).value;
  // The gallery window has no `Panel` attached, which tells it from the exhibits: a panel that
  // goes away must not end the program.
  if (message == WM_DESTROY && !panel) PostQuitMessage(0);
  return DefWindowProc(window, message, wparam, lparam);
}

/// The highest, and then leftmost, place where something of that size touches nothing taken.
RECT FindPlace(const std::vector<RECT>& taken, SIZE size) {
  for (POINT at{kGap, kGap};; at = {kGap, at.y + 2}) {
    // The leftmost place is tried even when the size is too wide. With a width of 990, 12 + 990 +
    // 12 exceeds 1000 at every step, and without the first condition the search would never end.
    for (; at.x == kGap || at.x + size.cx + kGap <= kWidth; at.x += 2) {
      // Testing the enlarged rectangle keeps `kGap` free on all sides between neighbours.
      const RECT margin = RECT::At(at, size).Inflated(kGap, kGap);
      if (std::ranges::all_of(
              taken, [&](const RECT& other) { return margin.Intersection(other).Empty(); }))
        return RECT::At(at, size);
    }
  }
}

HWND CreateGallery() {
  const WNDCLASS panel_class{.lpfnWndProc = PanelProcedure,
                             .hCursor = LoadCursor(nullptr, IDC_ARROW),
                             .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                             .lpszClassName = kPanelClass};
  RegisterClass(&panel_class);
  // Serves only to call `Add`; it is not attached to the window, so `PanelProcedure` finds no
  // state there.
  const Panel gallery{
      CreateWindow(kPanelClass, "Brevon controls", WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, nullptr)};

  // Tall exhibits go first and the low ones fill the space left beside them. Equal heights keep
  // the order of registration.
  std::ranges::stable_sort(Exhibits(), std::greater(),
                           [](const ExhibitDefinition& each) { return each.size.cy; });
  std::vector<RECT> taken;
  RECT bounds{};
  for (const ExhibitDefinition& exhibit : Exhibits()) {
    // The place covers the title and the exhibit below it: an exhibit 24 high takes 42.
    const RECT place =
        taken.emplace_back(FindPlace(taken, {exhibit.size.cx, kTitleHeight + exhibit.size.cy}));
    gallery.Add("Static", RECT::At(place.Origin(), {place.Width(), kTitleHeight}), SS_SIMPLE,
                exhibit.title);
    const HWND window =
        gallery.Add(kPanelClass, RECT::At({place.left, place.top + kTitleHeight}, exhibit.size));
    // `create` gets the attached panel and not a copy, so a handler set there is the one that
    // `PanelProcedure` calls later.
    exhibit.create(*AttachState<Panel>(window, window));
    bounds = bounds.Union(place.Inflated(kGap, kGap));
  }
  // Turns the client area into the size of the whole window. The caption moves the top left corner
  // below zero, so only the size is used next.
  AdjustWindowRectEx(&bounds, WindowStyle(gallery.window), false, 0);
  MoveWindow(gallery.window, RECT::At({}, bounds.Size()));
  ShowWindow(gallery.window, SW_SHOW);
  return gallery.window;
}

int Run(const char* picture) {
  const ClientTask task;
  if (!task || !REGISTERGADGETS(0)) return EXIT_FAILURE;
  const HWND window = CreateGallery();
  // Lets the controls paint before the error is read and the picture is taken.
  DispatchPendingMessages();
  bool ok = OSERRORGETERRORVALUE() == RV_Success;
  if (!ok)
    std::fprintf(stderr, "A control failed with %s.\n",
                 OSERRORGETRVERRORSTRING(OSERRORGETERRORVALUE()));
  // `SavePng` stands first so that a picture is saved even after a control has failed.
  if (picture) ok = testing::SavePng(CaptureWindow(window), picture) && ok;

  for (MSG message; !picture && GetModalMessage(&message);) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  // The windows must be gone before the classes behind them are unregistered.
  DestroyWindow(window);
  UNREGISTERGADGETS();
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

Exhibit::Exhibit(const ExhibitDefinition& definition) { Exhibits().push_back(definition); }

}  // namespace brevon::gallery

int main(int argc, char** argv) {
  // `argv[1]` is read only once the count shows that it exists.
  const bool saves = argc == 3 && std::string_view(argv[1]) == "--png";
  if (argc != 1 && !saves) {
    std::fputs("Usage: gallery [--png FILE]\n", stderr);
    return EXIT_FAILURE;
  }
  return brevon::RunProgram([&] { return brevon::gallery::Run(saves ? argv[2] : nullptr); });
}
