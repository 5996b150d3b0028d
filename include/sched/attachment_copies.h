// QWMSGBOX: the copies of a mail's attachments that a filed message refers to.
#pragma once

#include <string>
#include <vector>

#include "foundation/file.h"
#include "platform/bytes.h"
#include "platform/text_list.h"

namespace brevon {

/// Files named ~AT0.TMP, ~AT1.TMP and so on beside a user's file. They go again unless kept.
class BRV_VISIBLE AttachmentCopies {
 public:
  AttachmentCopies(HDIRCONTEXT context, const char* user_file);
  AttachmentCopies(const AttachmentCopies&) = delete;
  AttachmentCopies& operator=(const AttachmentCopies&) = delete;
  ~AttachmentCopies();

  /// Both return once the copy is on the disk.
  bool Copy(const char* path);
  bool Write(ByteView content);
  /// Without their directory.
  const TextList& names() const { return names_; }
  void Keep() { made_.clear(); }

 private:
  VirtualFile CreateNext();

  HDIRCONTEXT context_;
  char name_[kVirtualNameSize];  ///< The latest one tried.
  uint32_t next_number_ = 0;
  std::vector<std::string> made_;
  TextList names_;
};

}  // namespace brevon
