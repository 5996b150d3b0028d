/*
 * Loads two strings into the library's data at start-up, which fails if the resources or either
 * string can't be had, and afterwards lends that data out read-only.
 */
#include "sched/engine/library.h"

#include "platform/module.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::sched {
namespace {

BOOL LibMain(HINSTANCE) {
  Library& library = LibraryData<Library>();
  return RESOURCEGETHANDLE() && LoadSystemString(ids::kCaption, library.caption) &&
         LoadSystemString(ids::kPrivateProfile, library.private_profile);
}

const ModuleDeclaration kModule({.name = "QWSHDENG", .start = LibMain});

}  // namespace

const Library& TheLibrary() { return LibraryData<Library>(); }

}  // namespace brevon::sched
