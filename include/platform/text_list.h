// Lists of texts as they cross exports: each text ends in a NUL, and one more NUL ends the list.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brevon {

/// The texts of a list; null is an empty one.
inline std::vector<const char*> TextsIn(const char* list) {
  std::vector<const char*> texts;
  for (; list && *list; list += std::strlen(list) + 1) texts.push_back(list);
  return texts;
}

/// Builds a list. An empty text would end it, so none is added.
class TextList {
 public:
  TextList() = default;
  explicit TextList(std::string_view only) { Add(only); }
  explicit TextList(const std::vector<const char*>& texts) {
    for (const char* text : texts) Add(text);
  }

  void Add(std::string_view text) {
    if (!text.empty()) bytes_.append(text).push_back('\0');
  }

  bool empty() const { return bytes_.empty(); }
  /// Valid until the next `Add`.
  const char* get() const { return bytes_.c_str(); }

 private:
  std::string bytes_;
};

}  // namespace brevon
