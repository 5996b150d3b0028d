/*
 * Gives the library test a module that writes its start and stop to a history imported from
 * another library, exports a function by ordinal, holds two resources and declines to start when
 * the profile says so.
 */
#include <string>

#include "platform/profile.h"
#include "platform/resource.h"

BRV_EXPORT std::string* TESTHISTORY();
BRV_EXPORT int TESTANSWER() { return 42; }

namespace {

using namespace brevon;

BOOL LibMain(HINSTANCE) {
  *TESTHISTORY() += "plug started;";
  return !GetProfileInt("Test", "Refuse", 0);
}

void WEP() { *TESTHISTORY() += "plug stopped;"; }

const ModuleDeclaration kModule(
    {.name = "TESTPLUG", .start = LibMain, .stop = WEP, .ordinals = {{7, TESTANSWER}}});
const ResourceProvider kProvider([](ResourceSet& set) {
  set.Add(RT_STRING, 5, AsBytes("Five"));
  set.Add(RT_RCDATA, "Named", AsBytes("data"));
});

}  // namespace
