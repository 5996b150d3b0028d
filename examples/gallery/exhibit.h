// One control on show, in a panel of its own.
#pragma once

#include <functional>
#include <optional>

#include "platform/window.h"

namespace brevon::gallery {

/// The parent of an exhibit's controls.
struct Panel {
  HWND Add(const char* class_name, const RECT& rect, uint32_t style = 0, const char* text = "",
           uint16_t id = 1) const {
    return CreateWindow(class_name, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                        rect.Width(), rect.Height(), window, HMENU(id));
  }

  HWND window;
  /// Sees the panel's messages first; nothing leaves one to the panel.
  std::function<std::optional<LRESULT>(uint16_t message, WPARAM, LPARAM)> handler;
};

struct ExhibitDefinition {
  const char* title;
  SIZE size;
  void (*create)(Panel& panel);
};

/// Adds an exhibit to the gallery; each stands at namespace scope.
struct Exhibit {
  explicit Exhibit(const ExhibitDefinition& definition);
};

}  // namespace brevon::gallery
