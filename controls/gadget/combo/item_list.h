// Several items in one line of text, and in a wrapper's owner-draw messages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/locale.h"
#include "platform/controls.h"

namespace brevon::gadget {

/// The parts between the user's list separators; none is empty.
inline std::vector<std::string> SplitItems(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const std::string_view item = text.substr(0, text.find(static_cast<char>(OSGETSEPARATOR())));
    if (!item.empty()) items.emplace_back(item);
    text.remove_prefix(std::min(item.size() + 1, text.size()));
  }
  return items;
}

inline std::string JoinItems(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items)
    text.append(text.empty() ? 0 : 1, static_cast<char>(OSGETSEPARATOR())).append(item);
  return text;
}

/// Passes WM_DRAWITEM or WM_MEASUREITEM of an inner list on to `owner`, as coming from control
/// `id`.
inline LRESULT ForwardOwnerDraw(HWND owner, uint16_t id, uint16_t message, LPARAM lparam) {
  const auto forward = [&](auto& item) {
    const uint16_t own_id = std::exchange(item.CtlID, id);
    const LRESULT result = SendMessage(owner, message, 0, ToParam(&item));
    item.CtlID = own_id;
    return result;
  };
  return message == WM_DRAWITEM ? forward(*FromParam<DRAWITEMSTRUCT>(lparam))
                                : forward(*FromParam<MEASUREITEMSTRUCT>(lparam));
}

}  // namespace brevon::gadget
