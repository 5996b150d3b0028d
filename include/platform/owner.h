// Small owners that turn "undo this on every way out" into a destructor.
#pragma once

#include <utility>

namespace brevon {

/// Owns a handle and gives it to `Release` at the end of its life, unless it is `kNone`:
///
///     using UniqueFile = Unique<HFILE, _lclose, HFILE_ERROR>;
template <typename H, auto Release, H kNone = H{}>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H handle) : handle_(handle) {}
  Unique(Unique&& other) noexcept : handle_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Unique() { reset(); }

  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != kNone; }
  [[nodiscard]] H release() { return std::exchange(handle_, kNone); }
  void reset(H handle = kNone) {
    if (const H old = std::exchange(handle_, handle); old != kNone) Release(old);
  }

 private:
  H handle_ = kNone;
};

/// Runs `action` at the end of the scope, unless dismissed.
template <typename Action>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) action_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

/// Gives a variable another value until the end of the scope.
template <typename T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};

}  // namespace brevon
