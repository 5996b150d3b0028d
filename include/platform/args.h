// Variable argument lists that know their own length and types.
#pragma once

#include <array>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/types.h"

/// One argument: a number, a text or a pointer. It owns nothing. Read as anything but what it is,
/// it gives 0, "" or null.
class Arg {
 public:
  constexpr Arg() = default;
  constexpr Arg(std::nullptr_t) {}
  template <typename T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) constexpr Arg(T number)
      : value_(static_cast<int64_t>(number)) {}
  template <typename Kind>
  constexpr Arg(brevon::Handle<Kind> handle) : value_(int64_t{handle.value}) {}
  constexpr Arg(const char* text) : value_(text) {}
  Arg(const std::string& text) : value_(text.c_str()) {}
  constexpr Arg(const void* pointer) : value_(pointer) {}
  template <typename Result, typename... Parameters>
  Arg(Result (*function)(Parameters...)) : value_(reinterpret_cast<const void*>(function)) {}

  constexpr int64_t Number() const { return Get<int64_t>(); }
  constexpr uint16_t Word() const { return static_cast<uint16_t>(Number()); }
  constexpr uint32_t Long() const { return static_cast<uint32_t>(Number()); }

  /// Never null.
  constexpr const char* Text() const {
    const char* text = Get<const char*>();
    return text ? text : "";
  }

  /// The pointer (or the text's address) as the pointer type `T`.
  template <typename T = const void*>
  T Pointer() const {
    const char* text = Get<const char*>();
    return reinterpret_cast<T>(const_cast<void*>(text ? text : Get<const void*>()));
  }

 private:
  template <typename T>
  constexpr T Get() const {
    const T* value = std::get_if<T>(&value_);
    return value ? *value : T{};
  }

  std::variant<int64_t, const char*, const void*> value_;
};

/// A view of arguments. Reading past its end gives an empty `Arg`.
class ArgList {
 public:
  constexpr ArgList() = default;
  constexpr ArgList(std::span<const Arg> args) : args_(args) {}
  template <size_t N>
  constexpr ArgList(const std::array<Arg, N>& args) : args_(args) {}

  constexpr size_t size() const { return args_.size(); }
  constexpr auto begin() const { return args_.begin(); }
  constexpr auto end() const { return args_.end(); }
  constexpr Arg operator[](size_t index) const { return index < size() ? args_[index] : Arg(); }

  /// Takes the first argument off the list.
  constexpr Arg Next() {
    const Arg first = (*this)[0];
    if (!args_.empty()) args_ = args_.subspan(1);
    return first;
  }

 private:
  std::span<const Arg> args_;
};

namespace brevon {

template <typename T>
concept Argument = std::convertible_to<const T&, Arg>;

/// Packs values for a call that takes an `ArgList`, within one expression.
template <Argument... T>
constexpr std::array<Arg, sizeof...(T)> PackArgs(const T&... values) {
  return {Arg(values)...};
}

}  // namespace brevon
