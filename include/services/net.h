// QWNET: virtual file names. This layer knows local paths only: a name is its file's canonical
// path. A call that fails records its error.
#pragma once

#include "foundation/error.h"
#include "services/contexts.h"

namespace brevon {
namespace kind {
struct NetStream {};
}  // namespace kind

/// The size of every buffer that holds a virtual file name.
inline constexpr size_t kVirtualNameSize = 256;
/// The size of the buffer for the layer's identification text.
inline constexpr size_t kNetIdentificationSize = 13;
}  // namespace brevon

using HNET = brevon::Handle<brevon::kind::NetStream>;

enum NETNAMEPART : uint16_t { kNetBaseName = 9, kNetExtension = 10 };
enum NETFILEKIND : uint16_t { kNetFailed = 0, kNetStream = 1, kNetLocalPath = 6 };

/// Starts the layer and writes its identification text.
BRV_EXPORT BOOL NETSTART(char* identification);
/// Ends the layer, which holds nothing. Returns 1.
BRV_EXPORT BOOL NETSTOP();

/// Shows an `RV_NetworkNetDLLError`; a `UIHANDLEERRORPROC`.
BRV_EXPORT int16_t NETUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show,
                                    const char* caption, uint16_t flags);

/// Makes the virtual name of a path. `RV_BadPath` when there is none, or it would not fit.
///
/// With a context, `path` is a user's name instead, and the result names that user's database file;
/// `RV_NoNamedFile` when the directory knows no such user, or no file for them.
BRV_EXPORT BOOL NETMAKENAME(HDIRCONTEXT context, const char* path, char* name);

/// Makes the virtual name of a user's file from the attributes `kDirAttrLocation` (null or empty:
/// the users directory) and `kDirAttrFile`. They may come from a mail, so whatever lies outside the
/// users directory is `RV_BadPath`.
BRV_EXPORT BOOL NETMAKEUSERFILENAME(HDIRCONTEXT context, char* name, const char* location,
                                    const char* file);

/// Replaces the extension, or the base name before it, in place. `text` cannot name a directory.
BRV_EXPORT BOOL NETSETNAMEPART(char* name, NETNAMEPART part, const char* text);

/// The path that a name stands for, into `kMaxPath` bytes.
BRV_EXPORT BOOL NETGETLOCALPATH(HDIRCONTEXT context, const char* name, char* path);

/// The name as it is shown to a person, cut to fit. `length`, if given, gets its full length.
BRV_EXPORT BOOL NETGETDISPLAYNAME(const char* name, char* text, uint16_t size, uint16_t* length);

/// Says whether others share the file: it lies under the site's users directory.
BRV_EXPORT BOOL NETISNETWORKNAME(const char* name, BOOL* on_network);

/// Puts -1, 0 or 1 into `order`. Stored indexes depend on it: it is the byte order of canonical
/// names, so two spellings of one path are equal.
BRV_EXPORT BOOL NETCOMPARENAMES(HDIRCONTEXT context, const char* a, const char* b, int16_t* order);

/// Says how the file is reached. For `kNetStream`, `stream` must be given to `NETRELEASE`.
BRV_EXPORT NETFILEKIND NETRESOLVEFILE(HWND owner, HDIRCONTEXT context, HNET* stream,
                                      const char* name, uint16_t mode);

// Streams, for a layer that has them; 1 is success. Here they fail with `RV_NetworkNetDLLError`.
BRV_EXPORT int16_t NETOPENSTREAM(HDIRCONTEXT context, HNET stream, const char* name, uint16_t mode,
                                 HFILE* file);
BRV_EXPORT int16_t NETCREATESTREAM(HDIRCONTEXT context, HNET stream, const char* name,
                                   uint16_t attribute);
BRV_EXPORT int16_t NETDELETESTREAM(HDIRCONTEXT context, HNET stream, const char* name);
BRV_EXPORT void NETCLOSESTREAM(HNET stream, HFILE file);
BRV_EXPORT void NETRELEASE(HNET stream);
