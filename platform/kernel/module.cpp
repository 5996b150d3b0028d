#include "platform/module.h"

#include <dlfcn.h>
#include <malloc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/kernel/module_registry.h"
#include "platform/owner.h"
#include "platform/path.h"
#include "platform/task.h"
#include "platform/text.h"

namespace brevon::kernel {
namespace {

/// Instance handles start above the small numbers that callers take for error codes.
constexpr uint16_t kFirstInstance = 0x100;

/// Left alone, the C library returns freed memory to the system from 128 KB on, and an agent that
/// handles one large message after another spends more time on page faults than on the messages.
void KeepFreedMemory() {
  constexpr int kLargestHeapBlock = 4 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
}

struct StopAction {
  const ModuleImage* image;
  void (*run)();
};

/// Libraries are never unmapped, so unlike library data this outlives `StopModules`.
struct Registry {
  std::deque<Module> modules;
  std::vector<Module*> start_order;
  std::vector<StopAction> stop_actions;
  bool loading = false;
};

Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

const link_map* MapOfAddress(const void* address) {
  Dl_info info;
  void* map = nullptr;
  dladdr1(address, &info, &map, RTLD_DL_LINKMAP);
  return static_cast<const link_map*>(map);
}

/// "C:\BIN\Vim.dll" is the module VIM.
std::string ModuleName(std::string_view file) {
  file = BaseName(file);
  return ToUpper(file.substr(0, file.find('.')));
}

Module* FindByName(std::string_view name) {
  for (Module& module : TheRegistry().modules) {
    if (name == module.image->definition.name) return &module;
  }
  return nullptr;
}

Module* FindRunning(HINSTANCE instance) {
  auto& modules = TheRegistry().modules;
  const size_t index = instance.value - kFirstInstance;
  return index < modules.size() && modules[index].uses > 0 ? &modules[index] : nullptr;
}

/// The modules among the shared objects that `module` was linked with.
std::vector<Module*> Imports(const Module& module) {
  const char* names = nullptr;
  for (const ElfW(Dyn)* entry = module.map->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_STRTAB) names = reinterpret_cast<const char*>(entry->d_un.d_ptr);
  }
  std::vector<Module*> imports;
  for (const ElfW(Dyn)* entry = module.map->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag != DT_NEEDED) continue;
    for (Module& other : TheRegistry().modules) {
      if (BaseName(other.path) == names + entry->d_un.d_val) imports.push_back(&other);
    }
  }
  return imports;
}

/// Runs the stop actions of `image`, or of everything, the youngest first. One may add another.
void RunStopActions(const ModuleImage* image) {
  auto& actions = TheRegistry().stop_actions;
  const auto selected = [&](const StopAction& action) { return !image || action.image == image; };
  for (;;) {
    const auto youngest = std::find_if(actions.rbegin(), actions.rend(), selected);
    if (youngest == actions.rend()) return;
    const auto run = youngest->run;
    actions.erase(std::next(youngest).base());
    run();
  }
}

void Stop(Module& module) {
  module.uses = 1;  // It still runs, and finds its resources, while it stops.
  if (const auto stop = module.image->definition.stop) stop();
  RunStopActions(module.image);
  module.uses = 0;
  std::erase(TheRegistry().start_order, &module);
}

void Release(Module& module) {
  if (module.uses == 0 || --module.uses > 0) return;
  Stop(module);
  for (Module* import : Imports(module)) Release(*import);
}

/// Counts a use of `module`; the first one starts it, after all that it imports.
bool Acquire(Module& module) {
  if (module.uses++ > 0) return true;

  std::vector<Module*> acquired;
  ScopeExit undo([&] {
    RunStopActions(module.image);
    module.uses = 0;
    for (Module* import : acquired) Release(*import);
  });
  for (Module* import : Imports(module)) {
    if (!Acquire(*import)) return false;
    acquired.push_back(import);
  }
  const ModuleDefinition& definition = module.image->definition;
  if (definition.start && !definition.start(module.image->instance)) {
    std::fprintf(stderr, "The library %s could not start.\n", definition.name);
    return false;
  }
  undo.Dismiss();
  TheRegistry().start_order.push_back(&module);
  return true;
}

void* FindSymbol(const Module& module, const std::string& name) {
  void* library = dlopen(module.map->l_name, RTLD_NOW | RTLD_NOLOAD);
  if (!library) return nullptr;
  void* symbol = dlsym(library, name.c_str());
  dlclose(library);
  // dlsym also searches the libraries that this one imports.
  return symbol && MapOfAddress(symbol) == module.map ? symbol : nullptr;
}

}  // namespace

const Module* FindModule(HINSTANCE instance) { return FindRunning(instance); }

std::string FileOfAddress(const void* address) {
  const link_map* map = address ? MapOfAddress(address) : nullptr;
  const char* name = map && *map->l_name ? map->l_name : "/proc/self/exe";
  char path[PATH_MAX];
  return realpath(name, path) ? path : name;
}

}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

void brevon::RegisterModule(ModuleImage& image) {
  Registry& registry = TheRegistry();
  image.instance = HINSTANCE(kFirstInstance + registry.modules.size());
  registry.modules.push_back({.image = &image,
                              .map = MapOfAddress(&image),
                              .path = FileOfAddress(&image),
                              .linked = !registry.loading});
}

void brevon::AtModuleStop(const ModuleImage& image, void (*action)()) {
  TheRegistry().stop_actions.push_back({&image, action});
}

int brevon::RunProgram(const std::function<int()>& body) {
  CatchStopSignals();
  const ScopeExit stop(StopModules);
  return StartModules() ? body() : EXIT_FAILURE;
}

BOOL StartModules() {
  KeepFreedMemory();
  // The site is chosen now, whatever becomes of the environment, and before anything touches it.
  if (const std::string refusal = SiteRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return false;
  }
  auto& modules = TheRegistry().modules;
  // By index, since a start-up may load further libraries.
  for (size_t index = 0; index < modules.size(); ++index) {  // NOLINT(modernize-loop-convert)
    if (modules[index].linked && !Acquire(modules[index])) return false;
  }
  return true;
}

void StopModules() {
  auto& order = TheRegistry().start_order;
  while (!order.empty()) Stop(*order.back());
  RunStopActions(nullptr);
}

HINSTANCE LoadLibrary(const char* name) {
  const std::string module_name = ModuleName(TextOrEmpty(name));
  if (!FindByName(module_name)) {
    const ScopedValue loading(TheRegistry().loading, true);
    dlopen((LibraryDirectory() + "/lib" + module_name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  Module* module = FindByName(module_name);
  return module && Acquire(*module) ? module->image->instance : nullptr;
}

void FreeLibrary(HINSTANCE instance) {
  Module* module = FindRunning(instance);
  if (module && (!module->linked || module->uses > 1)) Release(*module);
}

HINSTANCE GetModuleHandle(const char* name) {
  const Module* module = FindByName(ModuleName(TextOrEmpty(name)));
  return module && module->uses > 0 ? module->image->instance : nullptr;
}

int16_t GetModuleFileName(HINSTANCE instance, char* path, int16_t size) {
  const Module* module = FindRunning(instance);
  if (instance && !module) return 0;
  const std::string file = module ? module->path : FileOfAddress(nullptr);
  return CopyWholeText(TextBuffer(path, size), file) ? file.size() : 0;
}

FARPROC GetProcAddress(HINSTANCE instance, const char* name) {
  const Module* module = FindRunning(instance);
  if (!module || !name) return nullptr;
  void* symbol = FindSymbol(*module, ToUpper(name));
  return reinterpret_cast<FARPROC>(symbol ? symbol : FindSymbol(*module, name));
}

FARPROC GetProcAddress(HINSTANCE instance, uint16_t ordinal) {
  const Module* module = FindRunning(instance);
  if (!module) return nullptr;
  const auto& ordinals = module->image->definition.ordinals;
  const auto found = std::ranges::find(ordinals, ordinal, &Ordinal::number);
  return found == ordinals.end() ? nullptr : found->address;
}
