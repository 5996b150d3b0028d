// QWPORTDB: a file behind a cache of equal chunks, with transactions and change detection.
//
// Nothing reaches the disk before `OSBUFFERFLUSH`. A buffer holds fewer than 32,768 chunks, and
// their size follows the file's only at a flush; growing beyond that is `RV_CriticalFault`.
#pragma once

#include "platform/file.h"
#include "services/contexts.h"

namespace brevon::portdb {
class Buffer;
}

using OSBUFFER = brevon::portdb::Buffer*;

/// Opens a virtual file, whose size must be a multiple of 8 (`RV_BadID`), with an `OpenFile` mode;
/// null on failure. A `scrambled` file has each 16-bit word rotated on the disk.
BRV_EXPORT OSBUFFER OSBUFFEROPENEX(HWND owner, HXPORT transport, HDIRCONTEXT context,
                                   const char* name, uint16_t mode, BOOL preload, BOOL scrambled);
/// The same for a plain file.
BRV_EXPORT OSBUFFER OSBUFFEROPEN(HWND owner, HXPORT transport, HDIRCONTEXT context,
                                 const char* name, uint16_t mode);

/// Closes without flushing. Returns null, for the caller's variable.
BRV_EXPORT OSBUFFER OSBUFFERCLOSE(OSBUFFER buffer);

/// Forgets the whole cache, changes included, and looks at the file anew.
BRV_EXPORT BOOL OSBUFFERDUMP(OSBUFFER buffer);

/// Moves the position from a `SeekOrigin`, also beyond the end, and returns it.
BRV_EXPORT uint32_t OSBUFFERSEEK(OSBUFFER buffer, int32_t offset, int16_t origin);

/// Read and write at the position and move it on. They return `count`; 0 when a chunk cannot be
/// loaded; and -1 for a read beyond the end (`RV_ReadPastEOF`) or a file that cannot grow.
BRV_EXPORT int32_t OSBUFFERREAD(OSBUFFER buffer, void* target, uint16_t count);
BRV_EXPORT int32_t OSBUFFERWRITE(OSBUFFER buffer, const void* source, uint16_t count);
/// The same for any count; every failure is -1.
BRV_EXPORT int32_t OSBUFFERHREAD(OSBUFFER buffer, void* target, uint32_t count);
BRV_EXPORT int32_t OSBUFFERHWRITE(OSBUFFER buffer, const void* source, uint32_t count);

/// Makes a range exist and has the next flush write it. The dirty flag is not set.
BRV_EXPORT BOOL OSBUFFERFIX(OSBUFFER buffer, uint32_t position, uint32_t length);

/// The bytes of a range, valid until `OSBUFFERDISCARDPOINTER`; null on failure. A range that
/// crosses a chunk boundary is a copy, and moves the position to its end.
BRV_EXPORT void* OSBUFFERGETPOINTER(OSBUFFER buffer, uint32_t position, uint32_t length,
                                    BOOL read_only);
/// Makes what was changed through the pointer part of the file. Only a copy sets the dirty flag.
BRV_EXPORT void OSBUFFERWRITEPOINTER(void* pointer);
/// Ends the pointer's validity without writing anything.
BRV_EXPORT void OSBUFFERDISCARDPOINTER(void* pointer);

/// Opens the file again if its handle no longer works. A dirty buffer is left alone.
BRV_EXPORT BOOL OSBUFFERREOPEN(OSBUFFER buffer);

/// 1: the file is now ours alone. 0: the buffer is dirty, or others have the file open. -1:
/// failure.
BRV_EXPORT int16_t OSBUFFERREOPENWITHEXCLUSIVEACCESS(OSBUFFER buffer);

/// Says whether the file is scrambled, and converts the cache to match. Returns `scrambled`.
BRV_EXPORT BOOL OSBUFFERSETENCRYPTION(OSBUFFER buffer, BOOL scrambled);

/// Chooses chunks from 2 KB up (schema 1, the default) or from 4 KB up (2), and dumps the buffer.
/// Any other schema changes nothing.
BRV_EXPORT BOOL OSBUFFERSETCHUNKSCHEMA(OSBUFFER buffer, uint16_t schema);
/// The size of the buffer's chunks in bytes; 0 for a bad handle.
BRV_EXPORT uint16_t OSBUFFERGETCHUNKSIZE(OSBUFFER buffer);

/// The buffer's open file, which stays the buffer's; `HFILE_ERROR` for a bad handle.
BRV_EXPORT HFILE OSBUFFERGETFILEHANDLE(OSBUFFER buffer);
/// The buffer's own copy of the virtual file name.
BRV_EXPORT const char* OSFILEBUFTOVIRTUALFILE(OSBUFFER buffer);
/// Whether the buffer's file lies on a network drive.
BRV_EXPORT BOOL OSBUFFERISREDIRECTED(OSBUFFER buffer);

/// The dirty flag, without which a flush does nothing. Setting it returns it.
BRV_EXPORT BOOL OSBUFFERISDIRTY(OSBUFFER buffer);
BRV_EXPORT BOOL OSBUFFERSETDIRTY(OSBUFFER buffer, BOOL dirty);

/// While `refuse` holds, whatever is not cached fails with `RV_BufferNotLocked`. Returns 1.
BRV_EXPORT BOOL OSBUFFERFAILONCOLLECT(OSBUFFER buffer, BOOL refuse);
BRV_EXPORT BOOL OSBUFFERISFAILONCOLLECT(OSBUFFER buffer);
/// Whether that ever happened to this buffer.
BRV_EXPORT BOOL OSBUFFERISFAILED(OSBUFFER buffer);

/// A transaction does not nest. Discarding drops its changes; outside one, all unflushed changes.
BRV_EXPORT BOOL OSBUFFERSTARTTRANSACTIONS(OSBUFFER buffer);
BRV_EXPORT BOOL OSBUFFERCOMMITTRANSACTIONS(OSBUFFER buffer);
BRV_EXPORT BOOL OSBUFFERDISCARDTRANSACTIONS(OSBUFFER buffer);

/// Writes the changed chunks from the highest down; the start of the file follows once all the rest
/// is on the disk. `RV_Warning` in a transaction. After a failure the changes are still there.
BRV_EXPORT BOOL OSBUFFERFLUSH(OSBUFFER buffer);

/// Reserves the space by which the next flush grows the file, or fails with `RV_OutOfDisk`.
BRV_EXPORT BOOL OSBUFFERCHECKDISKSPACE(OSBUFFER buffer);

/// Opens or creates the change-counter file, through which buffers learn of each other's flushes.
BRV_EXPORT BOOL OSBUFFEROPENGRANULARCONTROLFILE(OSBUFFER buffer, HDIRCONTEXT context);

/// Whether another buffer has flushed since this one last caught up, which `catch_up` does now by
/// dropping the chunks that were rewritten. A dirty buffer always answers 0.
BRV_EXPORT BOOL OSBUFFERHASFILECHANGED(OSBUFFER buffer, BOOL catch_up);
/// Makes that answer 1 until the buffer catches up.
BRV_EXPORT BOOL OSBUFFERSETCHANGED(OSBUFFER buffer);

/// Copies what is on the disk to `target`; null: to the file's name with the extension BAK.
BRV_EXPORT BOOL OSBUFFERCREATEBACKUP(HWND owner, HXPORT transport, OSBUFFER buffer,
                                     const char* target);

/// Flushes into the file of `other`, a backup of the buffer's, and exchanges the two files. A clean
/// buffer does neither.
BRV_EXPORT BOOL OSBUFFERFLUSHAS(OSBUFFER buffer, OSBUFFER other);

/// Replaces the buffer's file by a copy of that of `source`, which must be clean, in one step. It
/// is refused while anyone else has the file open; any failure leaves the old file.
BRV_EXPORT BOOL OSBUFFERREPLACE(OSBUFFER buffer, OSBUFFER source);
