// Modules: the program and its libraries, their start-up, their data and late binding.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

/// An export of any type; `brevon::Bind` gives it its real one.
using FARPROC = void (*)();

/// Runs the start-up of every library that the program links, in dependency order, on the site that
/// `BREVON_HOME` names now, unless `SiteRefusal` refuses that site. Returns 0, having said on
/// standard error why, or which library failed.
BRV_EXPORT BOOL StartModules();

/// Runs the exit procedures in reverse order and drops all library data, so that a later start
/// finds the system as new.
BRV_EXPORT void StopModules();

/// Loads and starts a library, or counts another use of it. "VIM.DLL" is libVIM.so beside our own
/// libraries, whatever directory the name gives. Returns null when it is missing or fails to start.
BRV_EXPORT HINSTANCE LoadLibrary(const char* name);

/// Ends one use; the last one runs the library's exit procedure.
BRV_EXPORT void FreeLibrary(HINSTANCE module);

/// The running module of that name ("QWRES" or "QWRES.DLL"), or null.
BRV_EXPORT HINSTANCE GetModuleHandle(const char* name);

/// The host path of the module's file (null: the program's). Returns its length; 0 when it does
/// not fit.
BRV_EXPORT int16_t GetModuleFileName(HINSTANCE module, char* path, int16_t size);

/// The export of that very module with this name, in any case; or null.
BRV_EXPORT FARPROC GetProcAddress(HINSTANCE module, const char* name);

/// The export that the module declares under this ordinal, or null.
BRV_VISIBLE FARPROC GetProcAddress(HINSTANCE module, uint16_t ordinal);

namespace brevon {

/// `GetProcAddress` with the export's type: `Bind<decltype(&FBTUIHANDLEERROR)>(module, "...")`.
template <typename Function>
Function Bind(HINSTANCE module, auto name_or_ordinal) {
  return reinterpret_cast<Function>(GetProcAddress(module, name_or_ordinal));
}

struct Ordinal {
  template <typename Function>
  Ordinal(uint16_t ordinal, Function* function)
      : number(ordinal), address(reinterpret_cast<FARPROC>(function)) {}

  uint16_t number;
  FARPROC address;
};

struct ModuleDefinition {
  const char* name = "";
  BOOL (*start)(HINSTANCE) = nullptr;  ///< `LibMain`; 0 makes the load fail.
  void (*stop)() = nullptr;            ///< `WEP`
  std::vector<Ordinal> ordinals;       ///< Only for exports that callers bind by ordinal.
};

class ResourceSet;

/// What one shared object or program tells the kernel about itself while it is being mapped.
struct ModuleImage {
  ModuleDefinition definition;
  std::vector<void (*)(ResourceSet&)> resource_providers;
  HINSTANCE instance;
};

/// Visibility is hidden, so each shared object has its own.
inline ModuleImage& ThisImage() {
  static ModuleImage image;
  return image;
}

/// The instance handle of the library or program that this call is compiled into.
inline HINSTANCE ThisModule() { return ThisImage().instance; }

BRV_VISIBLE void RegisterModule(ModuleImage& image);

/// Makes a library or program a module. Each has one, at namespace scope; it only registers, and
/// nothing runs before `StartModules` or `LoadLibrary`:
///
///     const ModuleDeclaration kModule({.name = "QWFREE", .start = LibMain, .stop = WEP});
struct ModuleDeclaration {
  explicit ModuleDeclaration(ModuleDefinition definition) {
    ThisImage().definition = std::move(definition);
    RegisterModule(ThisImage());
  }
};

/// Runs `action` once, after the exit procedure of that module.
BRV_VISIBLE void AtModuleStop(const ModuleImage& image, void (*action)());

/// The one `T` that all tasks share within a library: made on first use, and destroyed when
/// the library stops, the youngest first. All mutable global state lives in such an object.
template <typename T>
T& LibraryData() {
  static T* data = nullptr;
  if (!data) [[unlikely]] {
    data = new T();
    AtModuleStop(ThisImage(), [] {
      delete data;
      data = nullptr;
    });
  }
  return *data;
}

/// The `main` of a program: runs `body` between `StartModules` and `StopModules`, with SIGTERM and
/// SIGINT caught as stop requests. Returns the exit status.
BRV_VISIBLE int RunProgram(const std::function<int()>& body);

}  // namespace brevon
