/*
 * Checks the file buffer against the bytes on disk: chunk sizes, limits, scrambling, pointers,
 * transactions, backups and replacement, and how several buffers on one file learn of each other's
 * changes. The tests write through `Put` and read through `Got`, and then compare with the file
 * itself. Reads come from cached chunks where possible, and writes stay in memory until a flush.
 * Where a test must know what is cached, it makes reads of uncached chunks fail.
 */
#include "portdb/buffer.h"

#include <sys/stat.h>

#include "portdb/memory.h"
#include "tests/portdb/database_test.h"
#include "tests/support/file_fault.h"

namespace brevon::testing {
namespace {

using ::testing::ElementsAre;
using OwnedBuffer = Unique<OSBUFFER, OSBUFFERCLOSE>;

constexpr char kName[] = "C:\\data.bin";
constexpr char kOther[] = "C:\\other.bin";
constexpr uint32_t kChunk = 2048;
constexpr uint32_t kMegabyte = 1 << 20;

OwnedBuffer Open(const char* name = kName, bool scrambled = false) {
  // Sharing is left open so that a test can have several buffers on the same file.
  const uint16_t mode = OF_READWRITE | OF_SHARE_DENY_NONE;
  return OwnedBuffer(OSBUFFEROPENEX(nullptr, nullptr, nullptr, name, mode, false, scrambled));
}

OwnedBuffer OpenWithCounters() {
  OwnedBuffer buffer = Open();
  // The counter file records which chunks were rewritten. Both reader and writer need it open to
  // notice changes chunk by chunk.
  EXPECT_TRUE(OSBUFFEROPENGRANULARCONTROLFILE(buffer.get(), nullptr));
  return buffer;
}

void Put(const OwnedBuffer& buffer, uint32_t offset, std::string_view text) {
  OSBUFFERSEEK(buffer.get(), offset, kSeekSet);
  EXPECT_EQ(OSBUFFERHWRITE(buffer.get(), text.data(), text.size()), std::ssize(text));
}

std::string Got(const OwnedBuffer& buffer, uint32_t offset, uint32_t count) {
  std::string text(count, '\0');
  OSBUFFERSEEK(buffer.get(), offset, kSeekSet);
  // A read that fails yields the word "failed", which the tests compare with, so it must not be
  // used as file content.
  return OSBUFFERHREAD(buffer.get(), text.data(), count) < 0 ? "failed" : text;
}

// Leaves the position at the end of the file; one test calls it for that effect alone.
uint32_t SizeOf(const OwnedBuffer& buffer) { return OSBUFFERSEEK(buffer.get(), 0, kSeekEnd); }

class BufferTest : public DatabaseTest {
 protected:
  // Tests start with four chunks of the smallest size, 8192 dots.
  BufferTest() { site_.Write(kName, std::string(4 * kChunk, '.')); }

  std::vector<uint16_t> Counters() const {
    const std::string file = site_.Read("C:\\data.GCF");
    std::vector<uint16_t> words;
    for (ByteReader reader(AsBytes(file)); reader.remaining() > 0;) words.push_back(reader.U16());
    return words;
  }
};

TEST_F(BufferTest, ChunkSizeFollowsFileSizeAndSchema) {
  // In the fine schema the size doubles once a file needs more than 1024 chunks: 2 MB fit exactly
  // into 1024 chunks of 2048, and eight bytes more lead to 4096. At 40 MB the size is still 32768,
  // although that takes 1280 chunks. The coarse schema differs for small files, where it starts at
  // 4096.
  const struct {
    uint32_t size, fine, coarse;
  } cases[] = {{0, 2048, 4096},
               {2 * kMegabyte, 2048, 4096},
               {2 * kMegabyte + 8, 4096, 4096},
               {4 * kMegabyte + 8, 8192, 8192},
               {40 * kMegabyte, 32768, 32768}};
  for (const auto [size, fine, coarse] : cases) {
    // Sets the length without writing data, so even the large cases are quick. It comes before
    // `Open`, which picks the chunk size from it.
    ASSERT_EQ(truncate(site_.Path(kName).c_str(), size), 0);
    const OwnedBuffer buffer = Open();
    EXPECT_EQ(OSBUFFERGETCHUNKSIZE(buffer.get()), fine) << size;
    EXPECT_TRUE(OSBUFFERSETCHUNKSCHEMA(buffer.get(), 2) && OSBUFFERSETCHUNKSCHEMA(buffer.get(), 7));
    EXPECT_EQ(OSBUFFERGETCHUNKSIZE(buffer.get()), coarse) << size;
  }
  site_.Write(kName, "odd");
  EXPECT_FALSE(Open());
  EXPECT_EQ(TakeError(), RV_BadID);
}

TEST_F(BufferTest, RangesAreCheckedAndCannotWrap) {
  const OwnedBuffer buffer = Open();
  char byte[16] = {};
  // Moves to the end, where reading nothing succeeds and reading one byte fails.
  SizeOf(buffer);
  EXPECT_EQ(OSBUFFERREAD(buffer.get(), byte, 0), 0);
  EXPECT_EQ(OSBUFFERREAD(buffer.get(), byte, 1), -1);
  EXPECT_EQ(TakeError(), RV_ReadPastEOF);
  // In 32 bits, 8 + (UINT32_MAX - 3) wraps round to 4, which would pass a simple comparison with
  // the file size.
  EXPECT_FALSE(OSBUFFERGETPOINTER(buffer.get(), 8, UINT32_MAX - 3, true));
  EXPECT_EQ(TakeError(), RV_ReadPastEOF);
  // As an unsigned position this is 4 below the 32-bit limit, so 16 more bytes would wrap round to
  // 12 and overwrite the start.
  OSBUFFERSEEK(buffer.get(), -4, kSeekSet);
  EXPECT_EQ(OSBUFFERWRITE(buffer.get(), byte, sizeof byte), -1);
  EXPECT_EQ(TakeError(), RV_Failure);

  const ExpectedError too_large(RV_CriticalFault);
  EXPECT_FALSE(OSBUFFERFIX(buffer.get(), 64 * kMegabyte - 8, 8));
  EXPECT_TRUE(too_large.Take());
  // None of the refused calls made the file longer.
  EXPECT_EQ(SizeOf(buffer), 4 * kChunk);
}

TEST_F(BufferTest, ScramblingRotatesWordsOnTheDiskOnly) {
  using namespace std::string_literals;
  site_.Write(kName, "");
  const OwnedBuffer buffer = Open(kName, true);
  Put(buffer, 8, "\x01\x00\x02\x00\x00\x01\x00\x80"s);
  ASSERT_TRUE(OSBUFFERFLUSH(buffer.get()));
  // Each little-endian 16-bit word is rotated right by one bit: 0x0001 becomes 0x8000, and 0x0100
  // becomes 0x0080. The gap of eight bytes before the data is zero and stays so when rotated.
  const std::string stored = "\x00\x80\x01\x00\x80\x00\x00\x40"s;
  EXPECT_EQ(site_.Read(kName), std::string(8, '\0') + stored);
  EXPECT_EQ(Got(Open(kName, true), 8, 8), Got(buffer, 8, 8));
  // Without the scrambling the same buffer returns the bytes just as they are stored.
  OSBUFFERSETENCRYPTION(buffer.get(), false);
  EXPECT_EQ(Got(buffer, 8, 8), stored);
}

TEST_F(BufferTest, PointersWorkInPlaceOrOnACopy) {
  const OwnedBuffer buffer = Open();
  const auto map = [&](uint32_t offset) {
    return OSBUFFERGETPOINTER(buffer.get(), offset, 24, false);
  };
  void* const inside = map(3 * kChunk);
  // Runs from 2040 to 2064, across the border between two chunks, so it is handed out as a copy,
  // and so is `dropped`. The 24 bytes of `inside` lie within one chunk and are used in place.
  void* const kept = map(kChunk - 8);
  void* const dropped = map(2 * kChunk - 8);
  for (void* pointer : {inside, kept, dropped}) OSHMEMSET(pointer, 'x', 24);
  OSBUFFERWRITEPOINTER(inside);
  // Writing back an in-place pointer does not mark the buffer as dirty, yet its bytes reach the
  // disk with the flush below, as the expected content shows.
  EXPECT_FALSE(OSBUFFERISDIRTY(buffer.get()));
  OSBUFFERWRITEPOINTER(kept);
  ASSERT_TRUE(OSBUFFERFLUSH(buffer.get()));
  OSBUFFERDUMP(buffer.get());
  EXPECT_EQ(*static_cast<char*>(inside), 'x');  // Outlives the cache.
  for (void* pointer : {inside, kept, dropped}) OSBUFFERDISCARDPOINTER(pointer);

  std::string expected(4 * kChunk, '.');
  // The range behind `dropped` keeps its dots: a copy that is discarded without being written back
  // changes nothing.
  expected.replace(kChunk - 8, 24, 24, 'x').replace(3 * kChunk, 24, 24, 'x');
  EXPECT_EQ(site_.Read(kName), expected);
}

TEST_F(BufferTest, DiscardDropsOnlyTheTransaction) {
  const OwnedBuffer buffer = Open();
  Put(buffer, 0, "before");
  OSBUFFERSTARTTRANSACTIONS(buffer.get());
  Put(buffer, 6, "kept");
  OSBUFFERCOMMITTRANSACTIONS(buffer.get());

  OSBUFFERSTARTTRANSACTIONS(buffer.get());
  // Reaches beyond the end, so that the discard must restore the old length as well as the old
  // bytes.
  Put(buffer, 2, std::string(5 * kChunk, 'x'));
  Put(buffer, 0, "again");
  // A flush is refused while a transaction is open, since it would put changes on disk that may
  // still be discarded.
  EXPECT_FALSE(OSBUFFERFLUSH(buffer.get()));
  EXPECT_EQ(TakeError(), RV_Warning);
  OSBUFFERDISCARDTRANSACTIONS(buffer.get());
  ASSERT_TRUE(OSBUFFERFLUSH(buffer.get()));
  EXPECT_EQ(site_.Read(kName), "beforekept" + std::string(4 * kChunk - 10, '.'));
  EXPECT_EQ(Got(buffer, 0, SizeOf(buffer)), site_.Read(kName));

  Put(buffer, 4 * kChunk - 1, "no transaction");
  // With no transaction open, the discard drops what has not been flushed, including the growth of
  // the file.
  OSBUFFERDISCARDTRANSACTIONS(buffer.get());
  EXPECT_FALSE(OSBUFFERISDIRTY(buffer.get()));
  EXPECT_EQ(Got(buffer, 0, SizeOf(buffer)), site_.Read(kName));
}

TEST_F(BufferTest, ReadersDropExactlyTheChunksThatWereRewritten) {
  const OwnedBuffer writer = OpenWithCounters();
  const OwnedBuffer reader = OpenWithCounters();
  // Loads all four chunks into the reader, so that the later checks can tell kept chunks from
  // dropped ones.
  Got(reader, 0, 4 * kChunk);
  Put(writer, kChunk, "a");
  Put(writer, 3 * kChunk, std::string(kChunk + 8, 'b'));
  ASSERT_TRUE(OSBUFFERFLUSH(writer.get()));
  // One flush, the chunk size, then a counter per chunk. Chunks 1 and 3 were written, and the
  // eight extra bytes started chunk 4.
  EXPECT_THAT(Counters(), ElementsAre(1, kChunk, 0, 1, 0, 1, 1));
  EXPECT_FALSE(OSBUFFERHASFILECHANGED(writer.get(), true));

  // False merely asks, so the old content stays readable; true also drops the outdated chunks,
  // after which there is nothing new to report.
  EXPECT_TRUE(OSBUFFERHASFILECHANGED(reader.get(), false));
  EXPECT_EQ(Got(reader, kChunk, 1), ".");
  EXPECT_TRUE(OSBUFFERHASFILECHANGED(reader.get(), true));
  EXPECT_FALSE(OSBUFFERHASFILECHANGED(reader.get(), true));
  // From here a read outside the cache fails, which exposes the dropped chunks: 1 and 3, while 0
  // and 2 are still held.
  OSBUFFERFAILONCOLLECT(reader.get(), true);
  for (uint32_t chunk = 0; chunk < 4; ++chunk) {
    EXPECT_EQ(Got(reader, chunk * kChunk, 1), chunk % 2 ? "failed" : ".");
  }
  EXPECT_EQ(TakeError(), RV_BufferNotLocked);
  OSBUFFERFAILONCOLLECT(reader.get(), false);
  EXPECT_EQ(Got(reader, 0, SizeOf(reader)), site_.Read(kName));

  Put(writer, 0, "larger chunks");
  // Pushes the file past 2 MB, so the chunk size doubles to 4096. The reader has to adopt the new
  // size, and its own writes must then reach the writer too.
  Put(writer, 3 * kMegabyte, "12345678");
  ASSERT_TRUE(OSBUFFERFLUSH(writer.get()));
  EXPECT_TRUE(OSBUFFERHASFILECHANGED(reader.get(), true));
  EXPECT_EQ(OSBUFFERGETCHUNKSIZE(reader.get()), 2 * kChunk);
  EXPECT_EQ(Got(reader, 0, 6), "larger");
  Put(reader, 0, "answer");
  ASSERT_TRUE(OSBUFFERFLUSH(reader.get()));
  EXPECT_TRUE(OSBUFFERHASFILECHANGED(writer.get(), true));
  EXPECT_EQ(Got(writer, 0, 6), "answer");
}

TEST_F(BufferTest, CleanChunksAreBoundedAndChangedOnesStay) {
  constexpr uint32_t kSize = 100 * kMegabyte;
  ASSERT_EQ(truncate(site_.Path(kName).c_str(), kSize), 0);
  const OwnedBuffer buffer = Open();
  const uint32_t chunk = OSBUFFERGETCHUNKSIZE(buffer.get());
  Put(buffer, chunk, "changed");
  const auto count_readable = [&] {
    uint32_t count = 0;
    // One byte is enough to bring in the whole chunk.
    for (uint32_t at = 0; at < kSize; at += chunk) count += Got(buffer, at, 1) != "failed";
    return count;
  };
  EXPECT_EQ(count_readable(), kSize / chunk);
  OSBUFFERFAILONCOLLECT(buffer.get(), true);
  // Without loading, less than 65 of the 100 megabytes can still be read. The changed chunk was
  // among the first touched and is kept all the same, since its data exists nowhere else.
  EXPECT_LT(count_readable() * chunk, 65 * kMegabyte);
  EXPECT_EQ(Got(buffer, chunk, 7), "changed");
}

TEST_F(BufferTest, ALostHandleIsReopenedWithoutMissingChanges) {
  const OwnedBuffer reader = OpenWithCounters();
  const OwnedBuffer writer = OpenWithCounters();
  Got(reader, 0, 1);
  Put(writer, 0, "new");
  ASSERT_TRUE(OSBUFFERFLUSH(writer.get()));
  // Closes the handle behind the reader's back. Chunk 1 is not cached, so the next read has to
  // open the file again.
  _lclose(OSBUFFERGETFILEHANDLE(reader.get()));
  EXPECT_EQ(Got(reader, kChunk, 1), ".");
  EXPECT_EQ(TakeError(), RV_Success);
  // Reopening must not take the present counters as already seen, or the writer's change to the
  // cached chunk 0 would go unnoticed.
  EXPECT_TRUE(OSBUFFERHASFILECHANGED(reader.get(), true));
  EXPECT_EQ(Got(reader, 0, 3), "new");
}

TEST_F(BufferTest, ExclusiveReopenNeedsACleanBufferAndNoOtherUser) {
  const OwnedBuffer buffer = Open();
  OwnedBuffer other = Open();
  EXPECT_EQ(OSBUFFERREOPENWITHEXCLUSIVEACCESS(buffer.get()), 0);
  other.reset();
  Put(buffer, 0, "x");
  // Refused now because of the unflushed change, as the other user is gone.
  EXPECT_EQ(OSBUFFERREOPENWITHEXCLUSIVEACCESS(buffer.get()), 0);
  ASSERT_TRUE(OSBUFFERFLUSH(buffer.get()));
  EXPECT_EQ(OSBUFFERREOPENWITHEXCLUSIVEACCESS(buffer.get()), 1);
  EXPECT_FALSE(Open());
}

TEST_F(BufferTest, FlushAsCompletesABackupAndGoesOnThere) {
  const OwnedBuffer buffer = Open();
  const std::string old = site_.Read(kName);
  Put(buffer, kChunk, "new");
  ASSERT_TRUE(OSBUFFERCREATEBACKUP(nullptr, nullptr, buffer.get(), nullptr));
  // The backup copies the file on disk, without the change that is still in memory.
  EXPECT_EQ(site_.Read("C:\\data.BAK"), old);
  // Brings the pending change into the backup and makes that the buffer's file. The original stays
  // as it was, and later flushes go to the backup too.
  ASSERT_TRUE(OSBUFFERFLUSHAS(buffer.get(), Open("C:\\data.BAK").get()));
  Put(buffer, 0, "more");
  ASSERT_TRUE(OSBUFFERFLUSH(buffer.get()));
  EXPECT_EQ(site_.Read(kName), old);
  EXPECT_EQ(site_.Read("C:\\data.BAK"), Got(buffer, 0, 4 * kChunk));
}

TEST_F(BufferTest, ReplaceLeavesOneWholeFileWithItsPermissions) {
  const std::string old = site_.Read(kName);
  const std::string fresh(40 * kChunk, 'n');
  site_.Write(kOther, fresh);
  const OwnedBuffer source = Open(kOther);
  // Lets the first file operation fail, then the second, and so on, until a pass finishes without
  // the fault striking. That way each step of the replacement has failed once.
  for (int at = 1;; ++at) {
    site_.Write(kName, old);
    ASSERT_EQ(chmod(site_.Path(kName).c_str(), 0640), 0);
    const OwnedBuffer buffer = Open();
    Got(buffer, 0, 1);
    const FileFault fault(at, FileFault::kFailForGood);
    const bool replaced = OSBUFFERREPLACE(buffer.get(), source.get());
    EXPECT_NE(replaced, fault.struck());
    EXPECT_EQ(TakeError() != RV_Success, fault.struck());
    // After a fault the file may be the old or the new one, but complete in either case. Without a
    // fault it must be the new one.
    EXPECT_THAT(site_.Read(kName), ::testing::AnyOf(fresh, fault.struck() ? old : fresh));
    EXPECT_EQ(Got(buffer, 0, SizeOf(buffer)), site_.Read(kName));
    EXPECT_FALSE(site_.Exists("C:\\data.$$$"));
    if (!fault.struck()) break;
  }
  struct stat status;
  ASSERT_EQ(stat(site_.Path(kName).c_str(), &status), 0);
  // Checked after the pass that succeeded: the new content has the permissions of the file it
  // replaced.
  EXPECT_EQ(status.st_mode & ACCESSPERMS, 0640);

  site_.Write(kName, old);
  const OwnedBuffer somebody_else = Open();
  // Refused because another buffer still has the file open.
  EXPECT_FALSE(OSBUFFERREPLACE(Open().get(), source.get()));
  EXPECT_EQ(site_.Read(kName), old);
}

TEST_F(BufferTest, MemoryCopyAllowsOverlap) {
  char text[] = "abcdefgh";
  // Source and target share four bytes. A plain forward copy would read bytes it had already
  // overwritten and give "abababab".
  OSHMEMCPY(text + 2, text, 6);
  EXPECT_STREQ(text, "ababcdef");
}

}  // namespace
}  // namespace brevon::testing
