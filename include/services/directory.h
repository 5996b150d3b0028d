// QWDIR: the site's address book. A call that fails records its error.
#pragma once

#include "foundation/error.h"
#include "platform/owner.h"
#include "services/contexts.h"

enum DIRRESULT : uint16_t {
  kDirFailed = 0,
  kDirOk = 1,
  kDirUnverifiedUser = 3,  ///< The name is not vouched for, so a file's password is checked too.
  kDirBufferTooSmall = 4,  ///< The length says how much is needed.
  kDirNotFound = 8,
  kDirTrustedUser = 11,  ///< May create tables in any shared file.
  kDirOwnerUser = 12,    ///< Owns any shared file.
};

enum DIRFEATURE : uint16_t { kDirPickerMode = 2, kDirNamePicker = 5 };

/// Shows an `RV_NetworkDirectoryError`; a `UIHANDLEERRORPROC`.
BRV_EXPORT int16_t DIRUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show,
                                    const char* caption, uint16_t flags);

/// Opens a context for a transport session, or for none. The caller closes it.
BRV_EXPORT HDIRCONTEXT DIROPENCONTEXT(HXPORT transport);
BRV_EXPORT void DIRCLOSECONTEXT(HDIRCONTEXT context);

/// The name of the user who is logged on. `length` may be null.
BRV_EXPORT DIRRESULT DIRGETCURRENTUSER(HWND owner, HDIRCONTEXT context, char* name, uint16_t size,
                                       uint16_t* length);

BRV_EXPORT BOOL DIRQUERYFEATURE(uint16_t feature);

/// The directory's own spelling of `name`; `resolved` may be the same buffer. `length` and `matches`
/// may be null.
BRV_EXPORT DIRRESULT DIRRESOLVENAME(HDIRCONTEXT context, const char* name, uint16_t form,
                                    char* resolved, uint16_t size, uint16_t* length,
                                    uint16_t* matches);

namespace brevon {
using DirectoryContext = Unique<HDIRCONTEXT, DIRCLOSECONTEXT>;
}  // namespace brevon
