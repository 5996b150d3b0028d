// The fixture of the tests of access levels: who the directory says the user is, and what a file
// grants them.
#pragma once

#include "platform/profile.h"
#include "services/directory.h"
#include "tests/portdb/database_test.h"

namespace brevon::testing {

class AccessTest : public DatabaseTest {
 protected:
  static void Set(const char* section, const char* key, const std::string& value) {
    WritePrivateProfileString(section, key, value.c_str(),
                              SystemString(ids::kPrivateProfile).c_str());
  }
  static void Become(const char* user, DIRRESULT standing = kDirOk) {
    Set(directory::kSettings, directory::kDefaultUserKey, user);
    Set(directory::kSettings, directory::kCurrentUserAnswerKey, std::to_string(standing));
  }
  static void Create(const char* name, DBACCESSLEVEL default_level) {
    Become("Ann");
    const DirectoryContext context(DIROPENCONTEXT(nullptr));
    ASSERT_TRUE(
        DBFILECREATE(nullptr, name, DBFILETAG_USER, default_level, nullptr, context.get(), 0));
  }
  /// The level granted, or minus the error.
  static int Granted(DBACCESSLEVEL wanted, const char* name = kSharedFile, HWND owner = nullptr) {
    const DatabaseFile file(DBFILEOPEN(owner, name, kUserFileTags, nullptr, nullptr, wanted));
    return file ? DBACLGETACCESSLEVEL(file.get()) : -TakeError();
  }
};

}  // namespace brevon::testing
