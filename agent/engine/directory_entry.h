// Looking a name up in the directory, through the session's context.
#pragma once

#include <string>

#include "platform/bytes.h"
#include "services/directory.h"

namespace brevon::agent {

inline constexpr uint16_t kQuickLookUp = kDirLookUp | kDirLookEverywhere | kDirLookQuietly;
inline constexpr uint16_t kThoroughLookUp = kQuickLookUp | kDirLookThoroughly;

class DirectoryEntry {
 public:
  /// Looks `name` up through the session's context. A buffer too small counts as `kDirFailed`.
  explicit DirectoryEntry(const std::string& name, uint16_t flags = kThoroughLookUp);

  /// `kDirOk`, `kDirNotFound`, `kDirAmbiguous`, or `kDirFailed` with the error recorded.
  DIRRESULT result() const { return result_; }
  bool found() const { return result_ == kDirOk; }
  bool failed() const { return result_ == kDirFailed; }

  /// The directory's spelling of a name that it has, else the name as it was given.
  const std::string& name() const { return name_; }

  /// Of an entry that was found. `value` is written only for `kDirOk`.
  DIRRESULT Read(DIRATTRIBUTE attribute, std::string& value) const;

 private:
  std::string name_;
  Bytes part_a_;
  Bytes part_b_;
  DIRRESULT result_;
};

}  // namespace brevon::agent
