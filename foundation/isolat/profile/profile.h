// The content of one profile file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevon::isolat {

/// Sections and keys in file order. Names match in any case, and the first match counts.
class Profile {
 public:
  struct Key {
    std::string name;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;

    const Key* Find(std::string_view key) const;
  };

  /// Any text is a profile: what makes no sense in it is skipped.
  explicit Profile(std::string_view text);

  const Section* Find(std::string_view section) const;

  /// A null value deletes the key, a null key the section.
  void Write(std::string_view section, const char* key, const char* value);

 private:
  void ParseLine(std::string_view line);

  std::vector<Section> sections_;
};

}  // namespace brevon::isolat
