// A file's password.
#pragma once

#include "portdb/storage/file.h"

namespace brevon::portdb {

/// Asks for the password, if the file has one. A prompt that is cancelled records its error and
/// leaves the file without a level, but returns true.
bool CheckFilePassword(File& file, HWND window);

}  // namespace brevon::portdb
