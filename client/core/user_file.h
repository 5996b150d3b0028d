// Making the database file of a user or a room. docs/user-file.md describes it.
#pragma once

#include <string>

namespace brevon::client {

/// Makes the file `name`, a virtual file name, with all that scheduling needs. `user` owns it, and
/// everybody else may change its records. An existing file is left alone (`RV_FileExists`); any
/// other failure records its error and leaves no file behind.
bool CreateUserFile(const char* name, const std::string& user);

/// Deletes the file `name` that `CreateUserFile` made, with its companions, keeping the pending
/// error.
void RemoveUserFile(const char* name);

}  // namespace brevon::client
