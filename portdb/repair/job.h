// What all steps of one repair share.
#pragma once

#include "portdb/repair.h"
#include "portdb/storage/file.h"

namespace brevon::portdb {

/// A step's part of the progress from 0 to 100.
struct Stage {
  uint16_t start;
  uint16_t span;

  constexpr uint16_t end() const { return start + span; }
  constexpr uint16_t At(uint64_t done, uint64_t total) const {
    return static_cast<uint16_t>(start + span * (done * 100 / total) / 100);
  }
};

struct RepairJob {
  Buffer& damaged;
  Opener opener;
  DBREPAIROPTIONS options;
  Object header;                   ///< The damaged file's, as it is.
  RepairLosses* losses = nullptr;  ///< Counts what the rebuild leaves out, if the caller asks.

  /// Calls the callback. Returns whether to go on.
  bool Ask(DBREPAIRCODE code, uint16_t value = 0, const void* data = nullptr) const {
    return !options.callback ||
           options.callback(opener.owner, code, header.tag(), value, const_cast<void*>(data));
  }

  /// Whether the damage comes from a commit that did not finish.
  bool interrupted() const { return header.Get(header::kCommitMarker) != 0; }
};

}  // namespace brevon::portdb
