// An open virtual file that remembers how to open itself again.
#pragma once

#include <array>
#include <optional>

#include "foundation/file.h"

namespace brevon::portdb {

inline constexpr uint16_t kReadShared = OF_READ | OF_SHARE_DENY_NONE;
inline constexpr uint16_t kWriteShared = OF_READWRITE | OF_SHARE_DENY_NONE;
inline constexpr uint16_t kReadAlone = OF_READ | OF_SHARE_EXCLUSIVE;
inline constexpr uint16_t kWriteAlone = OF_READWRITE | OF_SHARE_EXCLUSIVE;

inline constexpr char kLockExtension[] = "LCK";
inline constexpr char kCounterExtension[] = "GCF";

/// A virtual file name by value.
class FileName {
 public:
  FileName() = default;
  explicit FileName(const char* name);

  const char* c_str() const { return text_.data(); }
  void CopyTo(char* target) const { std::copy(text_.begin(), text_.end(), target); }
  std::optional<FileName> WithExtension(const char* extension) const;

 private:
  std::array<char, kVirtualNameSize> text_{};
};

/// On whose behalf files are opened.
struct Opener {
  HWND owner;  ///< Null: never prompt.
  HXPORT transport;
};

/// Told how much of a copy is done; false stops it.
using CopyProgress = std::function<bool(uint32_t done, uint32_t total)>;

/// Whatever fails here records its error with the file's name.
class DiskFile {
 public:
  DiskFile() = default;
  DiskFile(Opener opener, const FileName& name, uint16_t mode)
      : opener_(opener), name_(name), mode_(mode) {}

  explicit operator bool() const { return static_cast<bool>(handle_); }
  HFILE handle() const { return handle_.get(); }
  const FileName& name() const { return name_; }
  Opener opener() const { return opener_; }
  bool writable() const { return (mode_ & (OF_WRITE | OF_READWRITE)) != 0; }

  bool Open(HDIRCONTEXT context);
  /// Creates the file, or empties it, and opens it. `Sync` then makes its name durable too.
  bool Create(HDIRCONTEXT context);
  /// Opens a file that all users share, creating it if need be, while others may do the same.
  bool OpenOrCreate(HDIRCONTEXT context);
  /// Closes and opens the file, for this once in `mode` if one is given.
  bool Reopen(std::optional<uint16_t> mode = {});
  void Close() { handle_.reset(); }
  /// Closes and deletes the file as far as possible, without touching the error record.
  void Discard(HDIRCONTEXT context);

  std::optional<uint32_t> Size() const;
  bool Read(uint32_t offset, ByteSpan bytes) const;
  /// Reads what the file has of the range, and gives zeros for the rest.
  bool ReadPadded(uint32_t offset, ByteSpan bytes) const;
  bool Write(uint32_t offset, ByteView bytes) const;
  bool Sync() const;

  /// Makes this file a durable copy of `source` with the permissions of `model`, and closes it. A
  /// copy that fails is deleted.
  bool CreateAsCopy(HDIRCONTEXT context, const DiskFile& source, const DiskFile& model,
                    const CopyProgress& progress = {});

 private:
  bool OpenAs(HDIRCONTEXT context, uint16_t mode);
  int32_t ReadSome(uint32_t offset, ByteSpan bytes) const;
  bool CopyContent(const DiskFile& source, const CopyProgress& progress) const;

  Opener opener_;
  FileName name_;
  uint16_t mode_ = kReadShared;
  VirtualFile handle_;
};

}  // namespace brevon::portdb
