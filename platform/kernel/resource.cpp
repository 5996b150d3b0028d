/*
 * Finds a module's resources by type and by number or name. The first lookup in a running module
 * builds its table: the image's providers are called and hand their resources to Add, which copies
 * the bytes. Later lookups use that table, and the views they return point into it.
 */
#include "platform/resource.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/kernel/module_registry.h"
#include "platform/text.h"

namespace brevon::kernel {
namespace {

class ModuleResources final : public ResourceSet {
 public:
  explicit ModuleResources(const ModuleImage& image) {
    for (const auto provide : image.resource_providers) provide(*this);
  }

  void Add(ResourceType type, ResourceId id, ByteView bytes) override {
    // The bytes are copied only if the key is new; a second definition ends the process.
    if (resources_.try_emplace(KeyOf(type, id), bytes.begin(), bytes.end()).second) return;
    std::fprintf(stderr, "Resource %u %s of type %u is defined twice.\n", id.number,
                 id.name ? id.name : "", type);
    std::abort();
  }

  ByteView Find(ResourceType type, ResourceId id) const {
    const auto found = resources_.find(KeyOf(type, id));
    return found == resources_.end() ? ByteView() : found->second;
  }

 private:
  using Key = std::tuple<ResourceType, uint16_t, std::string>;

  // The number 12 and the name "#12" give the same key. Other names are stored in upper case under
  // number 0, so their case does not matter.
  static Key KeyOf(ResourceType type, ResourceId id) {
    if (!id.name) return {type, id.number, ""};
    if (id.name[0] == '#') return {type, std::strtoul(id.name + 1, nullptr, 10), ""};
    return {type, 0, ToUpper(id.name)};
  }

  std::map<Key, Bytes> resources_;
};

using Resources = std::map<HINSTANCE, ModuleResources>;

}  // namespace
}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

ByteView LoadResource(HINSTANCE instance, ResourceType type, ResourceId id) {
  const Module* module = FindModule(instance);
  if (!module) return {};
  // The image is read only when the instance has no entry yet.
  return LibraryData<Resources>()
      .try_emplace(instance, *module->image)
      .first->second.Find(type, id);
}

int16_t LoadString(HINSTANCE module, uint16_t id, char* buffer, int16_t size) {
  return CopyText(TextBuffer(buffer, size), AsText(LoadResource(module, RT_STRING, id)));
}
