// QWRES: the texts, dialogs, menus and pictures of all libraries. The ids are in services/ids/.
#pragma once

#include <string>

#include "foundation/error.h"
#include "platform/resource.h"

/// The module to load the system's strings and templates from.
BRV_EXPORT HINSTANCE RESOURCEGETHANDLE();

/// A new bitmap, which the caller deletes; null when the module has none under that id.
BRV_EXPORT HBITMAP RESOURCELOADBITMAP(HINSTANCE module, ResourceId id);

/// A shared cursor, or null. The null module has the stock cursors.
BRV_EXPORT HCURSOR RESOURCELOADCURSOR(HINSTANCE module, ResourceId id);

namespace brevon {

/// One of the system's strings; empty when there is none.
inline std::string SystemString(uint16_t id) { return ResourceString(RESOURCEGETHANDLE(), id); }

/// The same into `text`; false with `RV_StringNonExistant` when there is none.
[[nodiscard]] inline bool LoadSystemString(uint16_t id, std::string& text) {
  text = SystemString(id);
  return !text.empty() || Fail(RV_StringNonExistant, id);
}

}  // namespace brevon
