// The handles by which the libraries name a mail session and a view of the directory.
#pragma once

#include "platform/types.h"

namespace brevon::kind {
struct Transport {};
struct DirectoryContext {};
}  // namespace brevon::kind

/// A session of the mail transport; null where there is none.
using HXPORT = brevon::Handle<brevon::kind::Transport>;

/// A context of the directory; null where none is needed.
using HDIRCONTEXT = brevon::Handle<brevon::kind::DirectoryContext>;
