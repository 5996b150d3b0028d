// The table behind every kind of 16-bit handle.
#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace brevon {

/// Owns objects and names each by a handle of type `H`. A freed number is used again only after
/// all others, so a stale handle is refused rather than taken for a newer object. Objects that must
/// outlive their handle while a call is in progress are held by `std::shared_ptr` as `Owner`.
template <typename H, typename T, typename Owner = std::unique_ptr<T>>
class HandleTable {
 public:
  /// Handles run from `first` to `last`; the default keeps them positive as signed words.
  explicit HandleTable(uint16_t first = 1, uint16_t last = 0x7FFF) : first_(first), last_(last) {}

  /// Returns the object's handle, or the null handle when the table is full.
  H Add(Owner object) {
    size_t index = slots_.size();
    if (first_ + index <= last_) {
      slots_.push_back(std::move(object));
    } else if (!free_.empty()) {
      index = free_.front();
      free_.pop_front();
      slots_[index] = std::move(object);
    } else {
      return H{};
    }
    return HandleAt(index);
  }

  /// Null for a handle that names nothing.
  T* Find(H handle) const {
    return IndexOf(handle) < slots_.size() ? slots_[IndexOf(handle)].get() : nullptr;
  }

  /// Another owner of the object, in a table of shared objects.
  Owner Share(H handle) const { return Find(handle) ? slots_[IndexOf(handle)] : nullptr; }

  /// Ends the handle and hands its object over; null for a handle that names nothing.
  Owner Remove(H handle) {
    if (!Find(handle)) return nullptr;
    free_.push_back(IndexOf(handle));
    return std::exchange(slots_[IndexOf(handle)], nullptr);
  }

  size_t size() const { return slots_.size() - free_.size(); }

  /// The handles in use: a copy, so that a walk may add and remove.
  std::vector<H> Handles() const {
    std::vector<H> handles;
    for (size_t index = 0; index < slots_.size(); ++index) {
      if (slots_[index]) handles.push_back(HandleAt(index));
    }
    return handles;
  }

 private:
  uint16_t IndexOf(H handle) const { return WordOf(handle) - first_; }
  H HandleAt(size_t index) const { return static_cast<H>(first_ + index); }

  uint16_t first_;
  uint16_t last_;
  std::vector<Owner> slots_;
  std::deque<uint16_t> free_;
};

}  // namespace brevon
