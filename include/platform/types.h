// The vocabulary that every Brevon interface is written in.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

/// Makes a C++ class or function of a platform or service library visible to other libraries.
#define BRV_VISIBLE __attribute__((visibility("default")))
/// Declares an export: visible, and found by its plain name.
#define BRV_EXPORT extern "C" BRV_VISIBLE

/// The result of a call that succeeds (nonzero) or fails (0).
using BOOL = int16_t;

using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

namespace brevon {

/// A 16-bit index into the table of one kind of object; 0 is "none". Kinds do not mix, except that
/// a handle converts to the kind that its own derives from (a brush to any drawing object).
template <typename Kind>
struct Handle {
  uint16_t value = 0;

  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  /// From a message parameter or a stored word; the low 16 bits count.
  template <std::integral T>
  constexpr explicit Handle(T word) : value(static_cast<uint16_t>(word)) {}
  template <std::derived_from<Kind> Narrower>
  constexpr Handle(Handle<Narrower> other) : value(other.value) {}

  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr auto operator<=>(Handle, Handle) = default;
};

namespace kind {
struct Task {};
struct Module {};
struct GlobalBlock {};
struct LocalBlock {};
struct Window {};
struct Menu {};
struct Icon {};
struct Cursor {};
struct DeviceContext {};
struct Metafile {};
struct GdiObject {};
struct Bitmap : GdiObject {};
struct Brush : GdiObject {};
struct Pen : GdiObject {};
struct Font : GdiObject {};
struct Region : GdiObject {};
struct Palette : GdiObject {};
}  // namespace kind

/// The 16 bits that a number, an enumerator or a handle puts into one half of a message parameter.
template <typename T>
constexpr uint16_t WordOf(T number) {
  return static_cast<uint16_t>(number);
}
template <typename Kind>
constexpr uint16_t WordOf(Handle<Kind> handle) {
  return handle.value;
}

/// An address as a message parameter, item data or a caller's value; and back.
template <typename T>
LPARAM ToParam(T* pointer) {
  return reinterpret_cast<LPARAM>(pointer);
}
template <typename T>
T* FromParam(LPARAM param) {
  return reinterpret_cast<T*>(param);
}

}  // namespace brevon

template <typename Kind>
struct std::hash<brevon::Handle<Kind>> {
  size_t operator()(brevon::Handle<Kind> handle) const { return handle.value; }
};

using HTASK = brevon::Handle<brevon::kind::Task>;
using HINSTANCE = brevon::Handle<brevon::kind::Module>;
using HGLOBAL = brevon::Handle<brevon::kind::GlobalBlock>;
using HLOCAL = brevon::Handle<brevon::kind::LocalBlock>;
using HWND = brevon::Handle<brevon::kind::Window>;
using HMENU = brevon::Handle<brevon::kind::Menu>;
using HICON = brevon::Handle<brevon::kind::Icon>;
using HCURSOR = brevon::Handle<brevon::kind::Cursor>;
using HDC = brevon::Handle<brevon::kind::DeviceContext>;
using HMETAFILE = brevon::Handle<brevon::kind::Metafile>;
using HGDIOBJ = brevon::Handle<brevon::kind::GdiObject>;
using HBITMAP = brevon::Handle<brevon::kind::Bitmap>;
using HBRUSH = brevon::Handle<brevon::kind::Brush>;
using HPEN = brevon::Handle<brevon::kind::Pen>;
using HFONT = brevon::Handle<brevon::kind::Font>;
using HRGN = brevon::Handle<brevon::kind::Region>;
using HPALETTE = brevon::Handle<brevon::kind::Palette>;

/// An open file. Its "none" is -1, so it has no truth value: compare it with `HFILE_ERROR`.
enum class HFILE : int16_t {};
inline constexpr HFILE HFILE_ERROR{-1};

constexpr uint16_t LOWORD(intptr_t value) { return static_cast<uint16_t>(value); }
constexpr uint16_t HIWORD(intptr_t value) { return static_cast<uint16_t>(value >> 16); }
constexpr uint8_t LOBYTE(uint16_t word) { return static_cast<uint8_t>(word); }
constexpr uint8_t HIBYTE(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

/// Two 16-bit values (numbers, enumerators or handles) as one 32-bit value.
constexpr uint32_t MAKELONG(auto low, auto high) {
  return brevon::WordOf(low) | uint32_t{brevon::WordOf(high)} << 16;
}
