// Device contexts on windows, clipped to what is visible at each moment.

#include "platform/draw/context.h"
#include "platform/paint.h"
#include "platform/window/core/painting.h"
#include "platform/window/core/screen.h"

namespace brevon::window {
namespace {

/// Takes out of `visible` (on the screen) the children of `parent` that lie above `below`.
void SubtractChildren(Region& visible, const Window& parent, HWND below) {
  const POINT origin = ClientOrigin(parent);
  for (const HWND handle : parent.children) {
    if (handle == below) return;
    const WindowRef child = Find(handle);
    if (child->Has(WS_VISIBLE)) visible -= child->rect.Moved(origin);
  }
}

class WindowTarget final : public DrawTarget {
 public:
  WindowTarget(HWND window, bool whole_window, std::optional<Region> limit)
      : window_(window), whole_window_(whole_window), limit_(std::move(limit)) {}

  const DrawArea& Area() override {
    if (const uint64_t version = TheDesktop().layout_version;
        std::exchange(version_, version) != version) {
      const WindowRef window = Find(window_);
      area_ = window ? AreaOf(*window, whole_window_) : DrawArea();
      if (limit_) area_.visible &= limit_->Moved(area_.origin);
    }
    return area_;
  }

 private:
  HWND window_;
  bool whole_window_;
  std::optional<Region> limit_;
  DrawArea area_;
  uint64_t version_ = 0;
};

HDC GetContext(HWND window, bool whole_window) {
  if (!window) window = GetDesktopWindow();
  return IsWindow(window) ? CreateWindowDC(window, whole_window) : nullptr;
}

}  // namespace

const std::shared_ptr<Surface>& SurfaceOf(Window& root) {
  if (!root.surface) root.surface = std::make_shared<Surface>();
  if (root.surface->size() != root.rect.Size()) {
    root.surface->Resize(root.rect.Size(),
                         ToPixel(GetSysColor(root.parent ? COLOR_WINDOW : COLOR_BACKGROUND)));
  }
  return root.surface;
}

DrawArea AreaOf(Window& window, bool whole_window) {
  if (!IsDrawable(window)) return {};
  const RECT rect =
      (whole_window ? window.Bounds() : window.frame.client).Moved(WindowOrigin(window));
  Region visible = rect;
  if (!whole_window && window.parent && window.Has(WS_CLIPCHILDREN))
    SubtractChildren(visible, window, nullptr);

  Window& root = RootOf(window);
  for (const Window* each = &window; each != &root; each = each->parent.get()) {
    visible &= each->parent->ClientBounds().Moved(ClientOrigin(*each->parent));
    if (each->Has(WS_CLIPSIBLINGS)) SubtractChildren(visible, *each->parent, each->handle);
  }
  const POINT corner = root.rect.Origin();
  return {SurfaceOf(root), rect.Origin() - corner, visible.Moved(-corner)};
}

HDC CreateWindowDC(HWND window, bool whole_window, std::optional<Region> limit) {
  return CreateTargetDC(std::make_unique<WindowTarget>(window, whole_window, std::move(limit)));
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

HDC GetDC(HWND window) { return GetContext(window, false); }
HDC GetWindowDC(HWND window) { return GetContext(window, true); }

BOOL ReleaseDC(HWND, HDC dc) {
  PresentSoon();
  return DeleteDC(dc);
}

Surface brevon::CaptureWindow(HWND handle) {
  RedrawWindow(nullptr, nullptr, nullptr, RDW_UPDATENOW);
  const WindowRef window = handle ? Find(handle) : TheDesktop().root;
  if (!window) return Surface();

  const RECT rect = WindowRect(window->handle);
  Surface picture(rect.Size());
  const auto copy = [&](Window& root) {
    const RECT place = root.rect.Moved(-rect.Origin());
    picture.Copy(place.Intersection(picture.Bounds()), *SurfaceOf(root), place.Origin());
  };
  copy(RootOf(*window));
  if (window->parent) return picture;
  for (const HWND each : std::vector(window->children.rbegin(), window->children.rend())) {
    if (IsWindowVisible(each)) copy(*Find(each));
  }
  return picture;
}
