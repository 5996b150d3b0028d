// The caret, and the shape of the cursor.

#include "platform/window/input/caret.h"

#include "platform/cursor.h"
#include "platform/module.h"
#include "platform/window/core/painting.h"
#include "platform/window/core/screen.h"

namespace brevon::window {
namespace {

struct Caret {
  HWND window;
  RECT rect{};
  // Shows when this is 0. It starts at 1, so a new caret stays out of sight until ShowCaret.
  int hidden = 1;
};

struct Cursor {
  // A negative count hides the pointer, and a null shape stands for the arrow.
  void Show() const {
    if (IsOnScreen())
      ShowPointer(count >= 0 ? ImageOf(shape ? shape : LoadCursor(nullptr, IDC_ARROW)) : nullptr);
  }

  HCURSOR shape;
  int count = 0;
};

}  // namespace

RECT CaretOn(const Window& root) {
  const Caret& caret = LibraryData<Caret>();
  if (caret.hidden > 0 || !IsWithin(caret.window, root.handle)) return {};
  // The caret is kept in the coordinates of its window, moved here to the surface and cut to the
  // part of the window that is visible.
  const DrawArea area = AreaOf(*Find(caret.window), false);
  return (area.visible & caret.rect.Moved(area.origin)).Bounds();
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

void CreateCaret(HWND window, int width, int height) {
  // Replaces the whole state, so position and hide count start over. A width of 0 becomes 1, since
  // the caret would otherwise have no area.
  LibraryData<Caret>() = {window, {0, 0, std::max(width, 1), height}};
}
void DestroyCaret() { LibraryData<Caret>() = {}; }

void SetCaretPos(int x, int y) {
  RECT& rect = LibraryData<Caret>().rect;
  rect = RECT::At({x, y}, rect.Size());
}

void GetCaretPos(POINT* point) { *point = LibraryData<Caret>().rect.Origin(); }

void ShowCaret(HWND window) {
  Caret& caret = LibraryData<Caret>();
  // Stops at 0, so extra calls are not saved up, while hiding does add up: two HideCaret calls
  // need two ShowCaret calls.
  if ((!window || window == caret.window) && caret.hidden > 0) --caret.hidden;
}

void HideCaret(HWND window) {
  Caret& caret = LibraryData<Caret>();
  if (!window || window == caret.window) ++caret.hidden;
}

HCURSOR SetCursor(HCURSOR shape) {
  Cursor& cursor = LibraryData<Cursor>();
  const HCURSOR old = std::exchange(cursor.shape, shape);
  cursor.Show();
  return old;
}

HCURSOR GetCursor() { return LibraryData<Cursor>().shape; }

int ShowCursor(BOOL show) {
  Cursor& cursor = LibraryData<Cursor>();
  // Unlike the caret's count, this one has no limit on either side.
  cursor.count += show ? 1 : -1;
  cursor.Show();
  return cursor.count;
}
