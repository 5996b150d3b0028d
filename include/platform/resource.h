// Resources: the strings, templates and pictures that a module carries under ids.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/module.h"

enum ResourceType : uint16_t {
  RT_CURSOR = 1,
  RT_BITMAP = 2,
  RT_ICON = 3,
  RT_MENU = 4,
  RT_DIALOG = 5,
  RT_STRING = 6,
  RT_RCDATA = 10,
};

/// A resource's number, or its name in any case ("#12" is the number 12).
struct ResourceId {
  template <typename T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) constexpr ResourceId(T id)
      : number(static_cast<uint16_t>(id)) {}
  constexpr ResourceId(const char* text) : name(text) {}

  uint16_t number = 0;
  const char* name = nullptr;
};

/// The bytes of a resource, which stay valid while the modules run; empty when there is none.
BRV_EXPORT brevon::ByteView LoadResource(HINSTANCE module, ResourceType type, ResourceId id);

/// Copies a string, cut to `size` - 1 characters. Returns its length; 0 when there is none.
BRV_EXPORT int16_t LoadString(HINSTANCE module, uint16_t id, char* buffer, int16_t size);

namespace brevon {

/// A whole string resource; empty when there is none.
inline std::string ResourceString(HINSTANCE module, uint16_t id) {
  return std::string(AsText(LoadResource(module, RT_STRING, id)));
}

struct StringResource {
  uint16_t id;
  std::string_view text;
};

/// Collects a module's resources. An id given twice is a programming error and ends the program.
class ResourceSet {
 public:
  virtual void Add(ResourceType type, ResourceId id, ByteView bytes) = 0;

  void AddStrings(std::span<const StringResource> strings) {
    for (const auto& [id, text] : strings) Add(RT_STRING, id, AsBytes(text));
  }

 protected:
  ~ResourceSet() = default;
};

/// Adds resources to the module it is compiled into. `provide` runs when the first one is asked
/// for:
///
///     const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });
struct ResourceProvider {
  explicit ResourceProvider(void (*provide)(ResourceSet&)) {
    ThisImage().resource_providers.push_back(provide);
  }
};

}  // namespace brevon
