// Carries out the records of a metafile, which may hold anything.
#pragma once

#include <optional>
#include <vector>

#include "platform/draw/owners.h"

namespace brevon::draw {

/// Leaves the context as it found it, and deletes the objects that the records made.
class MetafilePlayer {
 public:
  explicit MetafilePlayer(HDC dc) : dc_(dc), saved_(dc) {}

  /// A record that is unknown or too short for what it says draws nothing.
  void Play(uint16_t function, ByteView parameters);

 private:
  void Save();
  void Restore(int level);
  void Keep(HGDIOBJ object);

  HDC dc_;
  /// A record that makes an object takes the first free slot, even when the object is null.
  std::vector<std::optional<Unique<HGDIOBJ, DeleteObject>>> objects_;
  size_t first_free_ = 0;  ///< No slot before this one is free.
  SavedDC saved_;
  int levels_ = 0;  ///< Saved by the records, which may restore no others.
};

}  // namespace brevon::draw
