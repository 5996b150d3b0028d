// Mail as standard MIME. `ParseMail` is the way back.
#pragma once

#include <span>
#include <string_view>

#include "services/mail_store.h"

namespace brevon::mail {

/// The bytes of a message file, dated now. `unique` goes into its Message-Id.
Bytes FormatMail(const Mail& mail, std::span<const directory::Entry> recipients,
                 std::string_view unique);

}  // namespace brevon::mail
