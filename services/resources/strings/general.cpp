/*
 * Supplies the program's caption, the names of its profiles and a few general messages; they are
 * constant except for the private profile's name, which comes from the environment when the
 * provider runs.
 */
#include "services/ids/general.h"

#include <cstdlib>

#include "platform/path.h"
#include "platform/resource.h"

namespace brevon::ids {
namespace {

constexpr StringResource kStrings[] = {
    {kCaption, "Brevon"},
    {kSharedProfile, "BRVSHARE.INI"},
    {kSiteOpen,
     "Other accounts can read or write the site %s, which holds everybody's calendar and mail. "
     "Close it to them with \"chmod 700\"."},
    {kNetworkError, "The network layer cannot reach %s: it serves only files that have a path."},
    {kDirectoryError, "The directory could not answer (error %ld, detail %ld)."},
};

/// BREVON_PROFILE names another file in the site, so that differently set-up agents can share one.
std::string_view PrivateProfileName() {
  // An unset variable and one without a base name both lead to BREVON.INI. A directory in the
  // value is dropped. The view may point into the environment, so it must be used before the
  // variable changes.
  const char* chosen = std::getenv("BREVON_PROFILE");
  return chosen && !BaseName(chosen).empty() ? BaseName(chosen) : "BREVON.INI";
}

const ResourceProvider kProvider([](ResourceSet& set) {
  set.AddStrings(kStrings);
  set.Add(RT_STRING, kPrivateProfile, AsBytes(PrivateProfileName()));
});

}  // namespace
}  // namespace brevon::ids
