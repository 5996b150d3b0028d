#include "services/net.h"

#include "platform/path.h"
#include "platform/text.h"
#include "services/ids/general.h"
#include "services/logon.h"
#include "services/resources.h"

namespace brevon::net {
namespace {

constexpr std::string_view kIdentification = "Local files";
constexpr std::string_view kUsersDirectory = "C:\\users\\";

// Empty stands for a name without a canonical form. StoreName refuses it; the calls that only
// compare or show names go on with it.
std::string Canonical(const char* name) { return CanonicalPath(TextOrEmpty(name)).value_or(""); }

/// A name must also fit the smaller buffers that hold its path.
bool StoreName(const std::string& path, char* name, const char* given) {
  return (!path.empty() && CopyWholeText({name, kMaxPath}, path)) || Fail(RV_BadPath, given);
}

int16_t RefuseStream(const char* name) { return Fail(RV_NetworkNetDLLError, 0, 0, name, ""); }

const ModuleDeclaration kModule({.name = "QWNET"});

}  // namespace
}  // namespace brevon::net

using namespace brevon;
using namespace brevon::net;

BOOL NETSTART(char* identification) {
  return CopyWholeText({identification, kNetIdentificationSize}, kIdentification);
}

BOOL NETSTOP() { return true; }

int16_t NETUIHANDLEERROR(HWND owner, OSERRORINFO* error, UIMESSAGEFUNC show, const char* caption,
                         uint16_t flags) {
  return show(owner, RESOURCEGETHANDLE(), caption, ids::kNetworkError, flags,
              PackArgs(error->text));
}

BOOL NETMAKENAME(HDIRCONTEXT context, const char* path, char* name) {
  // Without a context, path is the file itself. With one, it is a name to look up in the
  // directory, and the entry's location and file make the path.
  if (!context) return StoreName(Canonical(path), name, path);
  directory::Entry user;
  if (directory::FindEntry(TextOrEmpty(path), user) != kDirOk || user.file.empty()) {
    return Fail(RV_NoNamedFile, path);
  }
  return NETMAKEUSERFILENAME(context, name, user.location.c_str(), user.file.c_str());
}

BOOL NETMAKEUSERFILENAME(HDIRCONTEXT, char* name, const char* location, const char* file) {
  std::string given(location && *location ? location : kUsersDirectory);
  given.append("\\").append(TextOrEmpty(file));
  // The prefix is tested on the canonical path, since joined text can begin with the right
  // directory and still lead out of it through "..".
  const std::string path = Canonical(given.c_str());
  if (TextOrEmpty(file).empty() || !path.starts_with(kUsersDirectory)) {
    return Fail(RV_BadPath, given);
  }
  return StoreName(path, name, given.c_str());
}

BOOL NETSETNAMEPART(char* name, NETNAMEPART part, const char* text) {
  const std::string_view replacement = TextOrEmpty(text);
  if (BaseName(replacement) != replacement) return Fail(RV_BadPath, text);

  const std::string_view file = BaseName(name);
  const std::string_view base = file.substr(0, file.rfind('.'));
  std::string result(name, file.data() - name);
  if (part == kNetBaseName) {
    result.append(replacement).append(file.substr(base.size()));
  } else if (part == kNetExtension) {
    // The extension comes without its dot: "bak" gives ann.bak, and an empty text gives ann.
    result.append(base).append(replacement.empty() ? "" : ".").append(replacement);
  } else {
    return Fail(RV_BadParms, name);
  }
  // Catches a file name left empty or made of dots alone, such as "..", which would mean a
  // directory.
  if (BaseName(result).find_first_not_of('.') == std::string_view::npos)
    return Fail(RV_BadPath, result);
  return StoreName(result, name, result.c_str());
}

BOOL NETGETLOCALPATH(HDIRCONTEXT, const char* name, char* path) {
  return StoreName(Canonical(name), path, name);
}

BOOL NETGETDISPLAYNAME(const char* name, char* text, uint16_t size, uint16_t* length) {
  const std::string display = Canonical(name);
  CopyText(TextBuffer(text, size), display);
  // The length of the whole path, whatever size allows in text.
  if (length) *length = display.size();
  return true;
}

BOOL NETISNETWORKNAME(const char* name, BOOL* on_network) {
  *on_network = Canonical(name).starts_with(kUsersDirectory);
  return true;
}

BOOL NETCOMPARENAMES(HDIRCONTEXT, const char* a, const char* b, int16_t* order) {
  *order = std::clamp(Canonical(a).compare(Canonical(b)), -1, 1);
  return true;
}

NETFILEKIND NETRESOLVEFILE(HWND, HDIRCONTEXT, HNET* stream, const char*, uint16_t) {
  if (stream) *stream = nullptr;
  return kNetLocalPath;
}

int16_t NETOPENSTREAM(HDIRCONTEXT, HNET, const char* name, uint16_t, HFILE*) {
  return RefuseStream(name);
}
int16_t NETCREATESTREAM(HDIRCONTEXT, HNET, const char* name, uint16_t) {
  return RefuseStream(name);
}
int16_t NETDELETESTREAM(HDIRCONTEXT, HNET, const char* name) { return RefuseStream(name); }
void NETCLOSESTREAM(HNET, HFILE) {}
void NETRELEASE(HNET) {}
