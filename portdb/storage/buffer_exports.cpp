/*
 * Exposes `Buffer` objects to callers as plain functions on an `OSBUFFER` handle. The open buffers
 * and the pointers handed out into them live in one `ExportedBuffers`, which `Exported` fetches.
 * Most functions check the handle, pass the call on to the buffer and turn a bad handle into the
 * failure value of their return type. Sequential reads and writes share the buffer's `position`,
 * which some pointer functions move as well. A pointer obtained from `OSBUFFERGETPOINTER` is
 * looked up by its address when it is written back or discarded, so those calls need no handle.
 */
#include "portdb/storage/buffer_exports.h"

#include <map>

#include "platform/module.h"
#include "portdb/buffer.h"
#include "portdb/memory.h"
#include "portdb/storage/file.h"
#include "services/directory.h"

using namespace brevon;
using namespace brevon::portdb;

namespace {

constexpr char kBackupExtension[] = "BAK";

/// A pointer that is out. `block` keeps its bytes alive, whatever happens to the cache.
struct Mapping {
  Buffer* buffer;
  uint32_t position;
  uint32_t length;
  // True if `block` is a private copy that must be written back, false if it is the cached chunk
  // itself.
  bool is_copy;
  Buffer::Block block;
};

// The map allows equal keys because two requests for the same place in a pinned chunk can give the
// same address. Each request has an entry of its own and needs its own discard.
struct ExportedBuffers {
  std::vector<std::unique_ptr<Buffer>> open;
  std::multimap<void*, Mapping> mappings;
};

ExportedBuffers& Exported() { return LibraryData<ExportedBuffers>(); }

// Moves the position only after a successful transfer, so a failed one can be repeated at the same
// place.
int32_t Transferred(Buffer& buffer, bool done, uint32_t count, int32_t failure) {
  if (!done) return failure;
  buffer.position += count;
  return count;
}

// A bad handle or a range outside the buffer gives -1 whatever `failure` is; `failure` stands only
// for a read that was tried and did not succeed.
int32_t ReadAtPosition(OSBUFFER buffer, void* target, uint32_t count, int32_t failure) {
  if (!CheckHandle(buffer) || !buffer->Contains(buffer->position, count)) return -1;
  const ByteSpan bytes(static_cast<uint8_t*>(target), count);
  return Transferred(*buffer, buffer->Read(buffer->position, bytes), count, failure);
}

int32_t WriteAtPosition(OSBUFFER buffer, const void* source, uint32_t count, int32_t failure) {
  // Unlike a read, a write may go past the present end, so it asks for room instead of requiring
  // that the range exists.
  if (!CheckHandle(buffer) || !buffer->MakeRoom(buffer->position, count)) return -1;
  const ByteView bytes(static_cast<const uint8_t*>(source), count);
  return Transferred(*buffer, buffer->Write(buffer->position, bytes), count, failure);
}

/// The body of an export that cannot fail on a good handle.
BOOL Apply(OSBUFFER buffer, auto action) {
  if (!CheckHandle(buffer)) return false;
  // `std::invoke` lets callers pass either a lambda or a pointer to a member function of `Buffer`.
  std::invoke(action, *buffer);
  return true;
}

}  // namespace

// Replacing the whole state destroys the open buffers and drops the mappings, so handles and
// pointers given out before must not be used afterwards.
void brevon::portdb::CloseExportedBuffers() { Exported() = {}; }

OSBUFFER OSBUFFEROPENEX(HWND owner, HXPORT transport, HDIRCONTEXT context, const char* name,
                        uint16_t mode, BOOL /*preload*/, BOOL scrambled) {
  auto buffer = Buffer::Open({owner, transport}, context, FileName(name), mode, scrambled);
  // The list holds `unique_ptr`s, so the address that serves as the handle stays the same when the
  // vector grows.
  return buffer ? Exported().open.emplace_back(std::move(buffer)).get() : nullptr;
}

OSBUFFER OSBUFFEROPEN(HWND owner, HXPORT transport, HDIRCONTEXT context, const char* name,
                      uint16_t mode) {
  return OSBUFFEROPENEX(owner, transport, context, name, mode, true, false);
}

OSBUFFER OSBUFFERCLOSE(OSBUFFER buffer) {
  // The handle is only compared, not followed, so null or an unknown value removes nothing.
  // Dropping the mappings along with the buffer keeps `OSBUFFERWRITEPOINTER` from reaching a
  // destroyed buffer through one of them.
  std::erase_if(Exported().mappings, [&](const auto& out) { return out.second.buffer == buffer; });
  std::erase_if(Exported().open, [&](const auto& open) { return open.get() == buffer; });
  return nullptr;
}

BOOL OSBUFFERDUMP(OSBUFFER buffer) { return CheckHandle(buffer) && buffer->Reload(); }

// The new position is not checked here; a later read there fails in `Contains`. With a size of
// 1000, an offset of -100 from the end gives 900. An unknown origin leaves the position alone and
// returns it.
uint32_t OSBUFFERSEEK(OSBUFFER buffer, int32_t offset, int16_t origin) {
  if (!CheckHandle(buffer)) return 0;
  if (origin == kSeekSet) buffer->position = offset;
  if (origin == kSeekCurrent) buffer->position += offset;
  if (origin == kSeekEnd) buffer->position = buffer->size() + offset;
  return buffer->position;
}

// A read that fails gives 0 here but -1 in `OSBUFFERHREAD`. A bad handle or range gives -1 in
// both.
int32_t OSBUFFERREAD(OSBUFFER buffer, void* target, uint16_t count) {
  return ReadAtPosition(buffer, target, count, 0);
}

int32_t OSBUFFERWRITE(OSBUFFER buffer, const void* source, uint16_t count) {
  return WriteAtPosition(buffer, source, count, 0);
}

int32_t OSBUFFERHREAD(OSBUFFER buffer, void* target, uint32_t count) {
  return ReadAtPosition(buffer, target, count, -1);
}

int32_t OSBUFFERHWRITE(OSBUFFER buffer, const void* source, uint32_t count) {
  return WriteAtPosition(buffer, source, count, -1);
}

BOOL OSBUFFERFIX(OSBUFFER buffer, uint32_t position, uint32_t length) {
  return CheckHandle(buffer) && buffer->Fix(position, length);
}

void* OSBUFFERGETPOINTER(OSBUFFER buffer, uint32_t position, uint32_t length, BOOL read_only) {
  if (!CheckHandle(buffer) || !buffer->Contains(position, length)) return nullptr;
  const uint32_t within = position % buffer->chunk_size();
  // A range is copied if it crosses a chunk boundary, since neighbouring chunks need not be
  // adjacent in memory. With chunks of 4096 bytes, position 4000 and length 96 end exactly at 4096
  // and are pinned, while length 97 needs a copy. An empty range takes the copy path too.
  Mapping mapping{buffer, position, length, length == 0 || within + length > buffer->chunk_size()};
  if (mapping.is_copy) {
    // The extra byte gives even an empty range real storage, and so an address to serve as its
    // key.
    mapping.block = std::make_shared<uint8_t[]>(length + 1);
    // The copy is read through the sequential path, so this branch leaves the buffer's position at
    // the end of the range. The pinning branch does not move it.
    buffer->position = position;
    if (OSBUFFERHREAD(buffer, mapping.block.get(), length) < 0) return nullptr;
  } else {
    mapping.block = buffer->Pin(position, !read_only && buffer->in_transaction());
    if (!mapping.block) return nullptr;
  }
  // The address must be taken before `mapping` is moved into the map, which empties its `block`.
  // The move does not relocate the bytes.
  void* const pointer = &mapping.block[mapping.is_copy ? 0 : within];
  Exported().mappings.emplace(pointer, std::move(mapping));
  return pointer;
}

// Unknown pointers are ignored. The mapping stays, so a caller can write back several times before
// discarding. A copy goes through `OSBUFFERHWRITE` and moves the position; a pinned range needs no
// copying and is only passed to `Fix`.
void OSBUFFERWRITEPOINTER(void* pointer) {
  const auto found = Exported().mappings.find(pointer);
  if (found == Exported().mappings.end()) return;
  const Mapping& mapping = found->second;
  if (mapping.is_copy) {
    mapping.buffer->position = mapping.position;
    OSBUFFERHWRITE(mapping.buffer, pointer, mapping.length);
  } else {
    mapping.buffer->Fix(mapping.position, mapping.length);
  }
}

// `extract` takes out a single entry, where `erase` by key would drop every request that shares
// the address.
void OSBUFFERDISCARDPOINTER(void* pointer) { Exported().mappings.extract(pointer); }

BOOL OSBUFFERREOPEN(OSBUFFER buffer) { return CheckHandle(buffer) && buffer->Reopen(); }

int16_t OSBUFFERREOPENWITHEXCLUSIVEACCESS(OSBUFFER buffer) {
  return CheckHandle(buffer) ? buffer->ReopenAlone() : -1;
}

// Returns the new setting, so switching it off gives 0 just as a bad handle does.
BOOL OSBUFFERSETENCRYPTION(OSBUFFER buffer, BOOL scrambled) {
  return Apply(buffer, [&](Buffer& open) { open.SetScrambled(scrambled); }) ? scrambled : 0;
}

BOOL OSBUFFERSETCHUNKSCHEMA(OSBUFFER buffer, uint16_t schema) {
  const Buffer::Schema chosen{schema};
  // A schema other than these two changes nothing and still counts as success.
  const bool known = chosen == Buffer::Schema::kFine || chosen == Buffer::Schema::kCoarse;
  return CheckHandle(buffer) && (!known || buffer->SetSchema(chosen));
}

uint16_t OSBUFFERGETCHUNKSIZE(OSBUFFER buffer) {
  return CheckHandle(buffer) ? buffer->chunk_size() : 0;
}

HFILE OSBUFFERGETFILEHANDLE(OSBUFFER buffer) {
  return CheckHandle(buffer) ? buffer->disk().handle() : HFILE_ERROR;
}

const char* OSFILEBUFTOVIRTUALFILE(OSBUFFER buffer) {
  return CheckHandle(buffer) ? buffer->name().c_str() : nullptr;
}

BOOL OSBUFFERISREDIRECTED(OSBUFFER buffer) {
  return CheckHandle(buffer) && OSISREDIRECTEDHANDLE(buffer->disk().handle());
}

BOOL OSBUFFERISDIRTY(OSBUFFER buffer) { return CheckHandle(buffer) && buffer->dirty(); }

BOOL OSBUFFERSETDIRTY(OSBUFFER buffer, BOOL dirty) {
  return Apply(buffer, [&](Buffer& open) { open.set_dirty(dirty); }) ? dirty : 0;
}

BOOL OSBUFFERFAILONCOLLECT(OSBUFFER buffer, BOOL refuse) {
  return Apply(buffer, [&](Buffer& open) { open.RefuseLoads(refuse); });
}

BOOL OSBUFFERISFAILONCOLLECT(OSBUFFER buffer) {
  return CheckHandle(buffer) && buffer->refusing_loads();
}

BOOL OSBUFFERISFAILED(OSBUFFER buffer) {
  return CheckHandle(buffer) && buffer->refused_loads() > 0;
}

BOOL OSBUFFERSTARTTRANSACTIONS(OSBUFFER buffer) { return Apply(buffer, &Buffer::BeginTransaction); }

BOOL OSBUFFERCOMMITTRANSACTIONS(OSBUFFER buffer) {
  return Apply(buffer, &Buffer::CommitTransaction);
}

BOOL OSBUFFERDISCARDTRANSACTIONS(OSBUFFER buffer) { return Apply(buffer, &Buffer::Discard); }

BOOL OSBUFFERFLUSH(OSBUFFER buffer) { return CheckHandle(buffer) && buffer->Flush(); }

BOOL OSBUFFERCHECKDISKSPACE(OSBUFFER buffer) {
  return CheckHandle(buffer) && buffer->ReserveSpace();
}

BOOL OSBUFFEROPENGRANULARCONTROLFILE(OSBUFFER buffer, HDIRCONTEXT context) {
  return CheckHandle(buffer) && buffer->OpenCounters(context);
}

BOOL OSBUFFERHASFILECHANGED(OSBUFFER buffer, BOOL catch_up) {
  // The result tells whether a change was found, and is true with or without catching up.
  if (!CheckHandle(buffer) || !buffer->HasChanged()) return false;
  if (catch_up) buffer->CatchUp();
  return true;
}

BOOL OSBUFFERSETCHANGED(OSBUFFER buffer) { return Apply(buffer, &Buffer::SetChanged); }

// Without a target, the backup gets the buffer's name with the backup extension. The bytes come
// from the file on the disk, so changes that are still only in memory are not in the backup.
BOOL OSBUFFERCREATEBACKUP(HWND owner, HXPORT transport, OSBUFFER buffer, const char* target) {
  if (!CheckHandle(buffer)) return false;
  const std::optional<FileName> name =
      target ? FileName(target) : buffer->name().WithExtension(kBackupExtension);
  const DirectoryContext context(DIROPENCONTEXT(transport));
  return name && context &&
         DiskFile({owner, transport}, *name, kWriteAlone)
             .CreateAsCopy(context.get(), buffer->disk(), buffer->disk());
}

BOOL OSBUFFERFLUSHAS(OSBUFFER buffer, OSBUFFER other) {
  if (!CheckHandle(buffer) || !CheckHandle(other)) return false;
  // A buffer without changes succeeds at once and leaves `other` untouched.
  return !buffer->dirty() || buffer->MoveTo(*other, [&] { return buffer->Flush(); });
}

BOOL OSBUFFERREPLACE(OSBUFFER buffer, OSBUFFER source) {
  if (!CheckHandle(buffer) || !CheckHandle(source)) return false;
  // The replacement is taken from the source's file, which lacks changes not yet flushed, so a
  // dirty source is refused.
  return source->dirty() ? Fail(RV_Failure) : buffer->Replace(source->disk());
}

BOOL OSHMEMCPY(void* target, const void* source, uint32_t count) {
  // `memmove` permits overlapping ranges. Skipping a count of 0 keeps null pointers acceptable in
  // that case.
  if (count > 0) std::memmove(target, source, count);
  return true;
}

BOOL OSHMEMSET(void* target, uint16_t value, uint32_t count) {
  // Only the low byte of `value` is used: 0x1234 fills with 0x34.
  if (count > 0) std::memset(target, LOBYTE(value), count);
  return true;
}
