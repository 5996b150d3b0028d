// Virtual files: the network layer says whether a name is a local path or one of its streams.
#include <unordered_map>

#include "foundation/file.h"
#include "platform/module.h"

using namespace brevon;

namespace {

/// The network layer's handle for each open stream.
struct OpenStreams {
  std::unordered_map<HFILE, HNET> by_file;
};

/// A name as the network layer resolved it.
class ResolvedName {
 public:
  ResolvedName(const OSVIRTUALFILENAME& file, uint16_t mode) : file_(file) {
    HNET stream;
    kind_ = NETRESOLVEFILE(file.owner, file.context, &stream, file.name, mode);
    if (kind_ == kNetStream) stream_ = stream;
  }
  ResolvedName(const ResolvedName&) = delete;
  ResolvedName& operator=(const ResolvedName&) = delete;
  ~ResolvedName() {
    if (stream_) NETRELEASE(*stream_);
  }

  HFILE Open(uint16_t mode) {
    if (!stream_) return OpenLocal(mode, kDosFileNotFound);
    HFILE handle = HFILE_ERROR;
    if (NETOPENSTREAM(file_.context, *stream_, file_.name, mode, &handle) != 1) return HFILE_ERROR;
    LibraryData<OpenStreams>().by_file[handle] = *std::exchange(stream_, std::nullopt);
    return handle;
  }

  bool Create(uint16_t attribute) const {
    if (stream_) return NETCREATESTREAM(file_.context, *stream_, file_.name, attribute) == 1;
    return static_cast<bool>(UniqueFile(OpenLocal(OF_CREATE, kDosPathNotFound)));
  }

  bool Delete() const {
    if (stream_) return NETDELETESTREAM(file_.context, *stream_, file_.name) == 1;
    return OpenLocal(OF_DELETE, kDosFileNotFound) != HFILE_ERROR;
  }

 private:
  /// `OpenFile` on the name's path. A name of a kind that we don't know fails with `if_unknown`.
  HFILE OpenLocal(uint16_t mode, DosError if_unknown) const {
    if (kind_ != kNetLocalPath) {
      if (kind_ != kNetFailed) Fail(RV_ForceOSError, if_unknown, file_.name);
      return HFILE_ERROR;
    }
    char path[kMaxPath];
    if (!NETGETLOCALPATH(file_.context, file_.name, path)) return HFILE_ERROR;
    OFSTRUCT info{};
    const HFILE handle = OpenFile(path, &info, mode);
    if (handle == HFILE_ERROR && MakeDisplayable(path)) Fail(RV_ForceOSError, info.nErrCode, path);
    return handle;
  }

  /// People know a file on the network by its display name, not by its local path.
  bool MakeDisplayable(char (&path)[kMaxPath]) const {
    BOOL on_network = false;
    uint16_t length = 0;
    return NETISNETWORKNAME(file_.name, &on_network) &&
           (!on_network || NETGETDISPLAYNAME(file_.name, path, sizeof path, &length));
  }

  OSVIRTUALFILENAME file_;
  NETFILEKIND kind_;
  std::optional<HNET> stream_;  ///< Ours to release, until an open stream takes it over.
};

}  // namespace

HFILE OSOPENVIRTUALFILE(HWND owner, HDIRCONTEXT context, const char* name, uint16_t mode) {
  return ResolvedName({owner, context, name}, mode).Open(mode);
}

BOOL OSCLOSEVIRTUALFILE(HFILE file) {
  if (const auto stream = LibraryData<OpenStreams>().by_file.extract(file)) {
    NETCLOSESTREAM(stream.mapped(), file);
    NETRELEASE(stream.mapped());
  } else {
    _lclose(file);
  }
  return false;
}

BOOL OSCREATEVIRTUALFILE(HWND owner, HDIRCONTEXT context, const char* name, uint16_t attribute) {
  return ResolvedName({owner, context, name}, OF_READWRITE).Create(attribute);
}

BOOL OSDELETEVIRTUALFILE(HWND owner, HDIRCONTEXT context, const char* name) {
  return ResolvedName({owner, context, name}, OF_READWRITE).Delete();
}

BOOL OSDOESVIRTUALFILEEXIST(HWND owner, HDIRCONTEXT context, const char* name) {
  const ExpectedError missing(RV_NoFile);
  if (OpenVirtualFile({owner, context, name}, OF_READ)) return true;
  missing.Take();
  return false;
}
