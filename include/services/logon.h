// QWDIR for the transport and VIM: who someone is, what they may do, and who is logged on.
// `kDirFailed` means that the directory is faulty, and its error is recorded.
#pragma once

#include <string>
#include <string_view>

#include "services/address_book.h"

namespace brevon::directory {

/// The one entry that `name` matches; else `kDirNotFound` or `kDirAmbiguous`.
BRV_VISIBLE DIRRESULT FindEntry(std::string_view name, Entry& entry);

/// The user's name while nobody is logged on.
BRV_VISIBLE std::string DefaultUser();

/// The entry of `user` (empty: the default user). An unknown user and a wrong password are both
/// `kDirNotFound`.
BRV_VISIBLE DIRRESULT Authenticate(std::string_view user, std::string_view password, Entry& entry);

/// Turns `sender` (empty: `user`) into the name that a mail carries. `kDirNotFound` when `user` may
/// not send under it: only an agent, or a deputy of that entry, may use another's name.
BRV_VISIBLE DIRRESULT AuthorizeSender(std::string_view user, std::string& sender);

/// Whether `user` may open the mailbox `mail_file`; else `kDirNotFound`.
BRV_VISIBLE DIRRESULT AuthorizeReader(std::string_view user, std::string_view mail_file);

/// Notes that the current task has logged on as `user`. Null when there are too many logons.
BRV_VISIBLE HXPORT BeginLogon(std::string user);
BRV_VISIBLE void EndLogon(HXPORT transport);

/// The current task's latest logon, or null.
BRV_VISIBLE HXPORT LatestLogon();

/// The user of a logon, valid until it ends; null for any other handle.
BRV_VISIBLE const char* UserOf(HXPORT transport);

}  // namespace brevon::directory
