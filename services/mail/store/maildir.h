// The files of one Maildir, by host paths. Every change passes the platform's file hook.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/mail_store.h"

namespace brevon::mail {

/// A file name that no other delivery has, and that sorts after this process's earlier ones.
std::string NewMessageName();

/// Makes whatever is missing of a Maildir, durably. Its parent's parent exists. A folder also gets
/// the empty file "maildirfolder" that marks one.
StoreError MakeMaildir(const std::string& maildir, bool is_folder = false);

/// The messages as "new/NAME" or "cur/NAME:2,FLAGS", in the order of delivery.
StoreError ListMessages(const std::string& maildir, std::vector<std::string>& files);

/// Looks for a message that a reader has renamed, and updates `file`.
bool FindRenamed(const std::string& maildir, std::string& file);

/// `EFBIG` for a file that is too large to be mail.
StoreError ReadFile(const std::string& path, Bytes& bytes);

/// Creates a file and returns once its bytes are on the disk. A failure may leave a part of it.
StoreError WriteNewFile(const std::string& path, ByteView bytes);

StoreError RenameFile(const std::string& from, const std::string& to);
StoreError RemoveFile(const std::string& path);
StoreError SyncDirectory(const std::string& path);

}  // namespace brevon::mail
