/*
 * Keeps metafiles as immutable byte blocks behind handles and plays them into a drawing context.
 * Bits are checked when they are set: first the header, then the length of each record up to the
 * end. Playing walks the same records again and hands them to a `MetafilePlayer`.
 */
#include "platform/draw/metafile.h"

#include "platform/draw/metafile_player.h"
#include "platform/draw/objects.h"
#include "platform/handle_table.h"
#include "platform/module.h"

using namespace brevon;
using namespace brevon::draw;

namespace {

using Metafiles = HandleTable<HMETAFILE, const Bytes, std::shared_ptr<const Bytes>>;

// In 16-bit words, so 128 MB; the size in bytes therefore fits `uint32_t`.
constexpr uint32_t kMaxMetafileWords = 64 << 20;
constexpr uint32_t kRecordHeaderWords = 3;
constexpr uint16_t kEndRecord = 0;
/// A metafile's header says whether it was kept in memory or on disk; both read alike.
enum MetafileType : uint16_t { kInMemory = 1, kOnDisk = 2 };

/// Gives each record's function and parameters to `visit` for as long as that agrees. Returns
/// whether the end was reached; a record whose length is not sound is no end.
bool ForEachRecord(ByteView bits, auto visit) {
  ByteReader in(bits);
  in.Skip(kMetafileHeaderSize);
  while (in.remaining() > 0) {
    const uint32_t words = in.U32();
    const uint16_t function = in.U16();
    // The length counts its own header, so a smaller one would wrap round in the subtraction
    // below. A length of 5 leaves 2 words, or 4 bytes, of parameters.
    if (words < kRecordHeaderWords) return false;
    const ByteView parameters = in.Take(size_t{words - kRecordHeaderWords} * 2);
    if (!in.ok() || function == kEndRecord) break;
    if (!visit(function, parameters)) return false;
  }
  return in.ok();
}

}  // namespace

size_t draw::CountMetafiles() { return LibraryData<Metafiles>().size(); }

std::optional<uint32_t> brevon::MetafileSize(ByteView header) {
  ByteReader in(header);
  const uint16_t type = in.U16();
  const uint16_t header_words = in.U16();
  in.Skip(sizeof(uint16_t));  // The version.
  const uint32_t words = in.U32();
  const bool sound = header.size() >= kMetafileHeaderSize &&
                     (type == kInMemory || type == kOnDisk) &&
                     header_words * 2 == kMetafileHeaderSize && words >= header_words &&
                     words <= kMaxMetafileWords;
  return sound ? std::optional(words * 2) : std::nullopt;
}

HMETAFILE SetMetaFileBits(ByteView bits) {
  const std::optional<uint32_t> size = MetafileSize(bits);
  if (!size || *size > bits.size()) return nullptr;
  // Bytes after the size that the header states are not kept.
  bits = bits.first(*size);
  if (!ForEachRecord(bits, [](uint16_t, ByteView) { return true; })) return nullptr;
  return LibraryData<Metafiles>().Add(std::make_shared<const Bytes>(bits.begin(), bits.end()));
}

ByteView GetMetaFileBits(HMETAFILE metafile) {
  // The view does not own the bytes, so it must not be used after the metafile is deleted.
  const Bytes* bits = LibraryData<Metafiles>().Find(metafile);
  return bits ? ByteView(*bits) : ByteView();
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
  return LibraryData<Metafiles>().Remove(metafile) != nullptr;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile, const std::function<bool()>& proceed) {
  // A share of the bits keeps them alive even if `proceed` deletes the metafile during playback.
  const auto bits = LibraryData<Metafiles>().Share(metafile);
  if (!bits || !GetMapMode(dc)) return false;
  MetafilePlayer player(dc);
  return ForEachRecord(*bits, [&](uint16_t function, ByteView parameters) {
    // Stopping here makes the result false, and the player still restores the context when it goes
    // out of scope.
    if (proceed && !proceed()) return false;
    player.Play(function, parameters);
    return true;
  });
}
