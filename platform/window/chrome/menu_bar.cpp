/*
 * Keeps menus in a handle table as trees of MenuItem, and measures and paints the bar of a window
 * from them. A template passes through LoadMenuIndirect and DecodeItems into the table; readers
 * then borrow the entries through MenuEntries. The layout is not stored: MenuBarRects works it out
 * anew from the texts and the frame, for painting and for finding the entry under the mouse.
 * Changing an item's flags repaints nothing, so a change to the bar shows at its next painting.
 */
#include "platform/window/chrome/menu_bar.h"

#include "platform/draw/font.h"
#include "platform/draw/owners.h"
#include "platform/window/chrome/frame.h"
#include "platform/window/chrome/look.h"

namespace brevon::window {
namespace {

constexpr int kBarMargin = 8;

using Entries = std::vector<MenuItem>;
using Menus = HandleTable<HMENU, Entries, std::shared_ptr<Entries>>;

/// Only the entries of the bar may drop down.
bool DecodeItems(ByteReader& in, Entries& items, bool on_bar) {
  // The flag is tested after its item has been read, so the item with MF_END still belongs to the
  // list, and a decoded list has at least one item.
  for (uint16_t flags = 0; !(flags & MF_END);) {
    flags = in.U16();
    MenuItem& item = items.emplace_back();
    // These two bits describe the template's structure and are dropped; a drop-down is known later
    // by its non-empty `items`.
    item.flags = flags & ~(MF_END | MF_POPUP);
    if (!(flags & MF_POPUP)) item.id = in.U16();
    item.text = in.Text();
    // A drop-down's items follow its text directly. They are decoded with `on_bar` false, so a
    // further level makes the whole template fail.
    if (!in.ok() || ((flags & MF_POPUP) && !(on_bar && DecodeItems(in, item.items, false))))
      return false;
  }
  return true;
}

MenuItem* FindItem(Entries& items, uint16_t id) {
  for (MenuItem& item : items) {
    // Entries with a drop-down have no id of their own and are passed over. With duplicate ids the
    // first in template order wins.
    if (item.items.empty() && item.id == id) return &item;
    if (MenuItem* inner = FindItem(item.items, id)) return inner;
  }
  return nullptr;
}

int16_t ChangeFlags(HMENU menu, uint16_t id, uint16_t mask, uint16_t flags) {
  const auto entries = MenuEntries(menu);
  MenuItem* item = entries ? FindItem(*entries, id) : nullptr;
  // Bits outside `mask` stay as they are, and the former flags are returned, or -1 for a stale
  // menu or an unknown id. Enabling a grayed, checked item clears the gray bit, keeps the check,
  // and returns both.
  return item ? std::exchange(item->flags, (item->flags & ~mask) | (flags & mask)) : -1;
}

}  // namespace

std::shared_ptr<Entries> MenuEntries(HMENU menu) { return LibraryData<Menus>().Share(menu); }

int MenuTextWidth(std::string_view text) {
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  RECT rect{};
  DrawText(dc.get(), text.data(), text.size(), &rect, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  return rect.Width();
}

std::vector<RECT> MenuBarRects(const Window& window) {
  std::vector<RECT> rects;
  const auto entries = MenuEntries(window.menu);
  if (!entries) return rects;
  POINT corner = window.frame.menu_bar.Origin();
  for (const MenuItem& entry : *entries) {
    // A text 30 pixels wide makes an entry of 46. Entries neither wrap nor stop at the bar's right
    // end; PaintMenuBar cuts them off there.
    rects.push_back(RECT::At(corner, {MenuTextWidth(entry.text) + 2 * kBarMargin, kMenuBarHeight}));
    corner.x = rects.back().right;
  }
  return rects;
}

void DrawMenuItem(HDC dc, const MenuItem& item, const RECT& rect, int margin, bool highlighted) {
  Fill(dc, rect, highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
  // Gray wins over the highlight, so a disabled item keeps its gray text on the highlighted
  // background.
  const SystemColor color = item.flags & MF_GRAYED ? COLOR_GRAYTEXT
                            : highlighted          ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_MENUTEXT;
  DrawLabel(dc, item.text, rect.Inflated(-margin, 0), color, DT_EXPANDTABS);
  // The mark goes into the left margin, which the text leaves free.
  if (item.flags & MF_CHECKED)
    DrawCheckMark(dc, RECT::At(rect.Origin(), {margin, rect.Height()}), GetSysColor(color));
}

void PaintMenuBar(HDC dc, const Window& window) {
  const RECT& bar = window.frame.menu_bar;
  Fill(dc, bar, COLOR_MENU);
  // This line lies below the bar's rectangle, whose height does not include it.
  Fill(dc, {bar.left, bar.bottom, bar.right, bar.bottom + kBorder}, COLOR_WINDOWFRAME);
  const std::vector<RECT> rects = MenuBarRects(window);
  for (int i = 0; i < std::ssize(rects); ++i) {
    // A stale menu yields no rectangles, so the entries are not dereferenced then.
    DrawMenuItem(dc, (*MenuEntries(window.menu))[i], rects[i].Intersection(bar), kBarMargin,
                 i == window.open_menu);
  }
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

HMENU LoadMenu(HINSTANCE module, ResourceId name) {
  return LoadMenuIndirect(LoadResource(module, RT_MENU, name));
}

HMENU LoadMenuIndirect(ByteView menu_template) {
  ByteReader in(menu_template);
  in.Skip(sizeof(uint16_t));  // The format's version.
  // The second word counts the bytes between the header and the first item.
  in.Skip(in.U16());
  auto entries = std::make_shared<Entries>();
  return DecodeItems(in, *entries, true) ? LibraryData<Menus>().Add(std::move(entries)) : nullptr;
}

// This gives up the table's share; a running MenuLoop still holds its own.
BOOL DestroyMenu(HMENU menu) { return LibraryData<Menus>().Remove(menu) != nullptr; }

HMENU GetMenu(HWND handle) {
  const WindowRef window = Find(handle);
  return window ? window->menu : nullptr;
}

BOOL SetMenu(HWND handle, HMENU menu) {
  const WindowRef window = Find(handle);
  if (!window || !window->IsTopLevel()) return false;
  window->menu = menu;
  // The former menu is not destroyed and remains the caller's to free.
  UpdateFrame(handle);
  return true;
}

// A wparam of 1 stands for the whole frame. The message is sent, not posted, so the bar is up to
// date on return.
void DrawMenuBar(HWND window) { SendMessage(window, WM_NCPAINT, 1); }

int16_t EnableMenuItem(HMENU menu, uint16_t id, uint16_t flags) {
  return ChangeFlags(menu, id, MF_GRAYED | MF_DISABLED, flags);
}
int16_t CheckMenuItem(HMENU menu, uint16_t id, uint16_t flags) {
  return ChangeFlags(menu, id, MF_CHECKED, flags);
}
// An empty mask turns the change into a plain read.
int16_t GetMenuState(HMENU menu, uint16_t id, uint16_t) { return ChangeFlags(menu, id, 0, 0); }
