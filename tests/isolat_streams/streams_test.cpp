// The library on a network layer that has streams. The calls defined here take the place of
// QWNET's.
#include "foundation/file.h"
#include "platform/task.h"
#include "tests/support/client.h"

namespace {

using ::testing::ElementsAre;
using namespace brevon;
using namespace brevon::testing;

// Note compares each stream it is given with this handle, so a call that passed on another one
// fails the test.
constexpr HNET kStream(77);

// kind is what NETRESOLVEFILE answers and result is what the other calls with a return value give
// back, so a test steers the layer by setting these two before it calls the library.
struct FakeNetwork {
  NETFILEKIND kind = kNetStream;
  int16_t result = 1;
  std::vector<std::string> calls;

  // The call is listed whatever the result, so calls that fail show up in the expected order too.
  int16_t Note(const std::string& call, HNET stream) {
    EXPECT_EQ(stream, kStream);
    calls.push_back(call);
    return result;
  }
};

FakeNetwork& Network() { return LibraryData<FakeNetwork>(); }
// Taking the list empties it, so each expectation sees just the calls made since the one before.
std::vector<std::string> TakeCalls() { return std::exchange(Network().calls, {}); }

}  // namespace

// Starting leaves no entry in the list, but it does obey result, so a result of 0 refuses a task.
BOOL NETSTART(char* identification) {
  CopyText({identification, kNetIdentificationSize}, "Network 1.00");
  return Network().result;
}
BOOL NETSTOP() { return Network().Note("stop", kStream); }

// The stream is handed out even when kind names no stream. That lets a test show that such a
// handle is not released.
NETFILEKIND NETRESOLVEFILE(HWND, HDIRCONTEXT, HNET* stream, const char*, uint16_t) {
  *stream = kStream;
  return Network().kind;
}
int16_t NETOPENSTREAM(HDIRCONTEXT, HNET stream, const char* name, uint16_t, HFILE* file) {
  // A real local file backs the stream, and it is opened only on success, so a failed open leaves
  // no handle behind to be closed.
  if (Network().result == 1) *file = _lcreat(name, 0);
  return Network().Note("open", stream);
}
int16_t NETCREATESTREAM(HDIRCONTEXT, HNET stream, const char*, uint16_t attribute) {
  return Network().Note("create " + std::to_string(attribute), stream);
}
int16_t NETDELETESTREAM(HDIRCONTEXT, HNET stream, const char*) {
  return Network().Note("delete", stream);
}
void NETCLOSESTREAM(HNET stream, HFILE file) {
  EXPECT_NE(_lclose(file), HFILE_ERROR);
  Network().Note("close", stream);
}
void NETRELEASE(HNET stream) { Network().Note("release", stream); }

namespace {

using StreamTest = ClientTest;

TEST_F(StreamTest, AStreamIsReleasedOnlyWhenItIsClosed) {
  VirtualFile stream = OpenVirtualFile({.name = "stream"}, OF_READWRITE);
  ASSERT_TRUE(stream);
  // A local file opened and closed meanwhile must not reach the stream calls, so the list still
  // holds just the open.
  OSCLOSEVIRTUALFILE(_lcreat("local", 0));
  EXPECT_THAT(TakeCalls(), ElementsAre("open"));
  stream.reset();
  EXPECT_THAT(TakeCalls(), ElementsAre("close", "release"));
  EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(StreamTest, EveryOtherCallReleasesWhateverItsResult) {
  // Only 1 means success. A result of 2 is not zero, yet the library has to report failure and
  // release the stream all the same.
  for (const int16_t result : {1, 2}) {
    Network().result = result;
    EXPECT_EQ(OSCREATEVIRTUALFILE(nullptr, nullptr, "stream", 4), result == 1);
    EXPECT_EQ(OSDELETEVIRTUALFILE(nullptr, nullptr, "stream"), result == 1);
    EXPECT_THAT(TakeCalls(), ElementsAre("create 4", "release", "delete", "release"));
  }
  // The result is still 2 here. The open fails without a file, so a release follows but no close.
  EXPECT_FALSE(OpenVirtualFile({.name = "stream"}, OF_READ));
  EXPECT_THAT(TakeCalls(), ElementsAre("open", "release"));
}

TEST_F(StreamTest, AnUnknownKindOfNameIsAMissingFile) {
  Network().kind = NETFILEKIND{3};
  EXPECT_FALSE(OpenVirtualFile({.name = "odd"}, OF_READ));
  EXPECT_EQ(TakeError(), RV_NoFile);
  EXPECT_FALSE(OSDELETEVIRTUALFILE(nullptr, nullptr, "odd"));
  EXPECT_EQ(TakeError(), RV_NoFile);
  // Creating under such a name reports a bad path, where opening and deleting report a missing
  // file.
  EXPECT_FALSE(OSCREATEVIRTUALFILE(nullptr, nullptr, "odd", 0));
  EXPECT_EQ(TakeError(), RV_BadPath);

  Network().kind = kNetFailed;  // The layer records the reason itself.
  EXPECT_FALSE(OpenVirtualFile({.name = "odd"}, OF_READ));
  // This layer records nothing, so RV_Success shows that the library adds no error of its own.
  EXPECT_EQ(TakeError(), RV_Success);
  EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(SiteTest, TheLastTaskToStopStopsTheNetwork) {
  {
    const ClientTask first;
    char identification[kNetIdentificationSize];
    NETDLLGETVERSION(identification);
    EXPECT_STREQ(identification, "Network 1.00");

    const HTASK own = SwitchTask(CreateTask());
    // This second task starts and ends while the first still runs, so the network must not be
    // stopped yet.
    EXPECT_TRUE(ClientTask());
    // NETSTART now refuses the next task, and a refused start must not lead to a stop either.
    Network().result = 0;
    EXPECT_FALSE(ClientTask());
    SwitchTask(own);
    EXPECT_THAT(TakeCalls(), ElementsAre());
  }
  EXPECT_THAT(TakeCalls(), ElementsAre("stop"));
}

}  // namespace
