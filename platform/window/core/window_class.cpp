// Window classes.

#include "platform/dialog.h"
#include "platform/draw/icon.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/window/controls/stock_control.h"
#include "platform/window/core/desktop.h"

namespace brevon::window {
namespace {

constexpr uint16_t kFirstAtom = 0xC000;

class Classes {
 public:
  // Runs on the first use of the class list. The dialog class must be among the stock classes,
  // since the result of Find is used unchecked; its own atom replaces the one that Add gave out.
  Classes() {
    for (const WNDCLASS& stock : StockClasses()) Add(stock);
    Find(kDialogClass)->atom = kDialogAtom;
  }

  uint16_t Add(WNDCLASS info) {
    // A missing name or procedure, or a name already taken in any letter case, gives 0 and uses up
    // no atom.
    if (!info.lpszClassName || !info.lpfnWndProc || Find(info.lpszClassName)) return 0;
    const auto added =
        std::make_shared<WindowClass>(WindowClass{info.lpszClassName, next_atom_++, info});
    // Points to the class's own copy of the name, since the caller's buffer may not last.
    added->info.lpszClassName = added->name.c_str();
    // The caller's pointer is not kept, so GetClassInfo reports no menu name.
    added->info.lpszMenuName = nullptr;
    by_name_[ToUpper(added->name)] = added;
    return added->atom;
  }

  std::shared_ptr<WindowClass> Find(std::string_view name) const {
    const auto found = by_name_.find(ToUpper(name));
    return found == by_name_.end() ? nullptr : found->second;
  }

  bool Remove(std::string_view name) {
    const auto window_class = Find(name);
    if (!window_class) return false;
    for (const HWND handle : TheDesktop().windows.Handles()) {
      // A class stays registered as long as some window uses it.
      if (window::Find(handle)->window_class == window_class) return false;
    }
    return by_name_.erase(ToUpper(name));
  }

 private:
  std::map<std::string, std::shared_ptr<WindowClass>> by_name_;
  uint16_t next_atom_ = kFirstAtom;
};

/// Null for an index that names nothing.
uint16_t* ClassWord(HWND handle, int index) {
  const WindowRef window = Find(handle);
  if (!window) return nullptr;
  // The class is shared by its windows, so a write through the returned pointer changes it for all
  // of them.
  WindowClass& window_class = *window->window_class;
  switch (index) {
    case GCW_HBRBACKGROUND:
      return &window_class.info.hbrBackground.value;
    case GCW_HCURSOR:
      return &window_class.info.hCursor.value;
    case GCW_HICON:
      return &window_class.info.hIcon.value;
    case GCW_STYLE:
      return &window_class.info.style;
    case GCW_ATOM:
      return &window_class.atom;
    default:
      // With 4 extra bytes, indexes 0 to 3 are accepted and 4 is not. A word that was never set is
      // created here as 0.
      return index >= 0 && index < window_class.info.cbClsExtra ? &window_class.words[index]
                                                                : nullptr;
  }
}

const ModuleDeclaration kModule({.name = "USER"});

}  // namespace

std::shared_ptr<WindowClass> FindClass(std::string_view name) {
  return LibraryData<Classes>().Find(name);
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

uint16_t RegisterClass(const WNDCLASS* window_class) {
  return LibraryData<Classes>().Add(*window_class);
}

// The module is ignored: class names are shared by the whole program.
BOOL UnregisterClass(const char* name, HINSTANCE) {
  return LibraryData<Classes>().Remove(TextOrEmpty(name));
}

BOOL GetClassInfo(HINSTANCE, const char* name, WNDCLASS* window_class) {
  const auto found = FindClass(TextOrEmpty(name));
  // The name in the copy points into the registered class, so it must not be used after the class
  // is gone. If none is found, the caller's struct is left alone.
  if (found) *window_class = found->info;
  return found != nullptr;
}

int GetClassName(HWND handle, char* name, int size) {
  const WindowRef window = Find(handle);
  // A stale handle gives an empty name.
  return CopyText(TextBuffer(name, size), window ? window->window_class->name : "");
}

bool brevon::HasClass(HWND handle, std::string_view class_name) {
  const WindowRef window = Find(handle);
  return window && EqualIgnoringCase(window->window_class->name, class_name);
}

uint16_t GetClassWord(HWND window, int index) {
  const uint16_t* word = ClassWord(window, index);
  // 0 stands for a stale handle or an unknown index, but may also be the real value.
  return word ? *word : 0;
}

uint16_t SetClassWord(HWND window, int index, uint16_t value) {
  uint16_t* word = ClassWord(window, index);
  // Returns the former value, as callers need it to restore the word later.
  return word ? std::exchange(*word, value) : 0;
}
