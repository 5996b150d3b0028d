// Metafiles: recorded drawing calls, in the format of docs/pictures.md.
#pragma once

#include <functional>
#include <optional>

#include "platform/bytes.h"
#include "platform/types.h"

namespace brevon {

inline constexpr size_t kMetafileHeaderSize = 18;

/// The size in bytes that a metafile's header gives for the whole; nothing when it is no header.
BRV_VISIBLE std::optional<uint32_t> MetafileSize(ByteView header);

}  // namespace brevon

/// A metafile from a copy of the bits; null when the header or a record's length is not sound.
BRV_EXPORT HMETAFILE SetMetaFileBits(brevon::ByteView bits);
/// Valid until the metafile is deleted; empty for a stale handle.
BRV_EXPORT brevon::ByteView GetMetaFileBits(HMETAFILE metafile);
/// Returns whether the handle named a metafile.
BRV_EXPORT BOOL DeleteMetaFile(HMETAFILE metafile);

/// Plays record by record for as long as `proceed`, when given, agrees; records that cannot be
/// drawn are passed over. The context is left as it was. Returns whether the end was reached.
BRV_VISIBLE BOOL PlayMetaFile(HDC dc, HMETAFILE metafile,
                              const std::function<bool()>& proceed = {});
