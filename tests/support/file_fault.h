// Makes the disk fail, or the process die, at a chosen moment.
#pragma once

#include "platform/file_seam.h"
#include "tests/support/process.h"

namespace brevon::testing {

/// While it exists, counts the operations that change the disk (writes, resizes, syncs and renames)
/// and strikes at the one numbered `at`, from 1. A test raises `at` until nothing is struck.
class FileFault {
 public:
  enum Effect { kFailOnce, kFailForGood, kDie };

  FileFault(int at, Effect effect, DosError error = kDosGeneralFailure) : at_(at) {
    SetFileHook([this, effect, error](const FileOperation& operation) {
      if (!ChangesDisk(operation.kind) || ++count_ < at_) return kDosOk;
      if (effect == kDie) Die();
      return count_ == at_ || effect == kFailForGood ? error : kDosOk;
    });
  }
  FileFault(const FileFault&) = delete;
  FileFault& operator=(const FileFault&) = delete;
  ~FileFault() { SetFileHook(nullptr); }

  bool struck() const { return count_ >= at_; }

 private:
  static bool ChangesDisk(FileOperation::Kind kind) {
    using enum FileOperation::Kind;
    return kind == kWrite || kind == kResize || kind == kSync || kind == kRename;
  }

  int at_;
  int count_ = 0;
};

}  // namespace brevon::testing
