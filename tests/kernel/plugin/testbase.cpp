#include <string>

#include "platform/module.h"

/// What has happened to the two libraries since this one started.
BRV_EXPORT std::string* TESTHISTORY() { return &brevon::LibraryData<std::string>(); }

namespace {

BOOL LibMain(HINSTANCE) {
  *TESTHISTORY() += "base started;";
  return true;
}

const brevon::ModuleDeclaration kModule({.name = "TESTBASE", .start = LibMain});

}  // namespace
