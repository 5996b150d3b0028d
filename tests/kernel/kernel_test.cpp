/*
 * Checks the services that the rest of the library builds on: loading of libraries, paths and
 * names, formatting, code pages, handles, byte readers, the clock and stop signals. Most tests
 * call a function and compare its answer with a fixed one, often at a limit where a count or an
 * address would wrap. The library test depends on TESTPLUG importing a function of TESTBASE, and
 * the signal test on a child process that tells when it is ready.
 */
#include <unistd.h>

#include <csignal>

#include "platform/clock.h"
#include "platform/handle_table.h"
#include "platform/memory.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/resource.h"
#include "platform/task.h"
#include "platform/text.h"
#include "services/net.h"
#include "tests/support/process.h"
#include "tests/support/site_test.h"

namespace brevon::testing {
namespace {

using Kernel = SiteTest;

TEST_F(Kernel, LibrariesStartAfterTheirImportsAndBindOnlyTheirOwnExports) {
  EXPECT_FALSE(LoadLibrary("NOSUCH.DLL"));
  // Neither the directory nor the case of the name matters, as the library is found by its module
  // name.
  const HINSTANCE plug = LoadLibrary("C:\\elsewhere\\TestPlug.dll");
  const HINSTANCE base = LoadLibrary("TESTBASE");
  ASSERT_TRUE(plug && base);
  const auto history = Bind<std::string* (*)()>(base, "TestHistory");
  // The base comes first although the plug was asked for first, because the plug's start already
  // writes to the base's history.
  EXPECT_EQ(*history(), "base started;plug started;");
  EXPECT_EQ(Bind<int (*)()>(plug, 7)(), 42);
  // The plug uses this function but only imports it, so it cannot be looked up there.
  EXPECT_FALSE(GetProcAddress(plug, "TESTHISTORY"));
  EXPECT_FALSE(GetProcAddress(base, 7));

  char text[4];
  // Room for four characters takes "Fiv" and the closing zero.
  EXPECT_EQ(LoadString(plug, 5, text, sizeof text), 3);
  EXPECT_EQ(LoadString(base, 5, text, sizeof text), 0);
  EXPECT_EQ(AsText(LoadResource(plug, RT_RCDATA, "NAMED")), "data");
  EXPECT_EQ(GetModuleFileName(plug, text, sizeof text), 0);

  FreeLibrary(plug);
  // The base is still loaded through its own handle, so its history can be read after the plug has
  // gone.
  EXPECT_EQ(*history(), "base started;plug started;plug stopped;");
  EXPECT_FALSE(GetProcAddress(plug, 7));
  FreeLibrary(base);
  // The plug now refuses to start. The base that was loaded for its sake has to go again, and its
  // history with it.
  WriteProfileString("Test", "Refuse", "1");
  EXPECT_FALSE(LoadLibrary("TESTPLUG"));
  EXPECT_FALSE(GetModuleHandle("TESTBASE"));
  EXPECT_EQ(*history(), "");
}

TEST_F(Kernel, PathsStayInsideTheSite) {
  // A ".." at the root stays at the root. A directory whose name merely begins with the site's,
  // here with a 2 added, is not part of the site.
  const std::pair<std::string, std::optional<std::string>> kCases[] = {
      {"users/ann.brv", "C:\\users\\ann.brv"},
      {"c:\\..\\..\\etc\\.\\passwd", "C:\\etc\\passwd"},
      {"\\a\\\\b\\..", "C:\\a"},
      {"..", "C:\\"},
      {"/usr/../etc/x", "/etc/x"},
      {site_.directory() + "/users/a", "C:\\users\\a"},
      {site_.directory() + "2/a", site_.directory() + "2/a"},
      {"D:\\a", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [path, canonical] : kCases) EXPECT_EQ(CanonicalPath(path), canonical) << path;
  EXPECT_EQ(HostPath("..\\..\\x"), site_.directory() + "/x");
}

TEST_F(Kernel, VirtualNamesAreCanonicalPaths) {
  char name[kVirtualNameSize];
  ASSERT_TRUE(NETMAKENAME(nullptr, "users/v1.0/ann", name));
  // Only a dot in the last part begins an extension, so the one in "v1.0" stays as it is.
  ASSERT_TRUE(NETSETNAMEPART(name, kNetExtension, "LCK") &&
              NETSETNAMEPART(name, kNetBaseName, "~AT1"));
  EXPECT_STREQ(name, "C:\\users\\v1.0\\~AT1.LCK");
  EXPECT_FALSE(NETSETNAMEPART(name, kNetBaseName, "..\\x"));
  EXPECT_FALSE(NETMAKENAME(nullptr, std::string(200, 'a').c_str(), name));
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_BadPath);

  int16_t order;
  NETCOMPARENAMES(nullptr, site_.Path("users/a").c_str(), "tmp\\..\\users\\a", &order);
  EXPECT_EQ(order, 0);
  NETCOMPARENAMES(nullptr, "A", "a", &order);
  // Case counts in a comparison, so these are two names.
  EXPECT_EQ(order, -1);
  BOOL shared;
  EXPECT_TRUE(NETISNETWORKNAME(name, &shared) && shared);
  // Sharing is judged on the resolved path, and this one leads out of users to C:\a.
  EXPECT_TRUE(NETISNETWORKNAME("users\\..\\a", &shared) && !shared);
}

TEST_F(Kernel, FormatsBySixteenBitRules) {
  // Without an l just the low 16 bits count: 0x1FFFF becomes 0xFFFF, which is -1 when signed.
  EXPECT_EQ(Format("%d %u %ld %lu", 0x1FFFF, -1, 70000, -1), "-1 65535 70000 4294967295");
  EXPECT_EQ(Format("%#x %04X %.4u|%-4d|%05d|%3c", 255, 255, 2, 7, -42, 'z'),
            "0xff 00FF 0002|7   |-0042|  z");
  EXPECT_EQ(Format("%5s|%.2s|100%%", "ab", "abc"), "   ab|ab|100%");
  // An argument of the wrong type, a missing one and a lone percent sign each print nothing.
  EXPECT_EQ(Format("[%s] [%d] [%s] %", 12, "text"), "[] [0] [] ");
  EXPECT_EQ(Format("%99999d%s", 1, "more").size(), kMaxFormatted);
}

TEST_F(Kernel, KnowsCodePage1252) {
  // Case and accents decide only between words that are otherwise equal, so "a" comes before "A"
  // but both come before "ab". The literal is split after \xE4 because the "b" would be read as
  // another hex digit.
  const char* const kSorted[] = {"",
                                 "-",
                                 "9",
                                 "a",
                                 "A",
                                 "ab",
                                 "\xE4"
                                 "b",
                                 "ac",
                                 "Z"};
  for (size_t i = 1; i < std::size(kSorted); ++i)
    EXPECT_EQ(lstrcmp(kSorted[i - 1], kSorted[i]), -1) << i;
  EXPECT_EQ(lstrcmpi("\xC4rger \x8A", "\xE4RGER \x9A"), 0);
  // The capital of 0xFF is 0x9F, not 32 lower as for 0xE9, and 0xF7 and 0xDF have none in this
  // code page.
  EXPECT_EQ(ToUpper("\xFF\xF7\xDF\xE9"), "\x9F\xF7\xDF\xC9");

  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(AnsiToUtf8("\x80\xE9"), "€é");
  // A character the code page lacks, an overlong form and a sequence cut short give three question
  // marks for six bytes.
  EXPECT_EQ(Utf8ToAnsi("日\xC0\xAF\xE2"), "???");
  char oem[] = "\x81\xE1\xC4\xF8";
  OemToAnsi(oem, oem);
  EXPECT_STREQ(oem, "\xFC\xDF-\xB0");
}

TEST_F(Kernel, StaleHandlesAreRefused) {
  const HGLOBAL block = GlobalAlloc(GHND, 4);
  GlobalBytes(block)[3] = 9;
  ASSERT_EQ(GlobalReAlloc(block, 5, GHND), block);
  // A refused growth leaves the block and its contents as they were.
  EXPECT_FALSE(GlobalReAlloc(block, kMaxGlobalBlock + 1, GHND));
  EXPECT_THAT(Bytes(GlobalBytes(block).begin(), GlobalBytes(block).end()),
              ::testing::ElementsAre(0, 0, 0, 9, 0));
  GlobalFree(block);
  EXPECT_NE(GlobalAlloc(GHND, 4), block);
  EXPECT_FALSE(GlobalLock(block));

  HandleTable<HTASK, int> table(1, 2);
  const HTASK first = table.Add(std::make_unique<int>());
  table.Add(std::make_unique<int>());
  EXPECT_FALSE(table.Add(std::make_unique<int>()));
  table.Remove(first);
  // With both places used up before, the number just freed is the only one left to give.
  EXPECT_EQ(table.Add(std::make_unique<int>()), first);
}

TEST_F(Kernel, AReaderThatRunsOffItsEndStaysFailed) {
  const Bytes bytes = ByteWriter().U16(0x0201).Text("ab").U8('c').Finish();
  ByteReader in(bytes);
  EXPECT_EQ(in.U16(), 0x0201);
  EXPECT_EQ(in.Text(), "ab");
  EXPECT_TRUE(in.ok());
  // The "c" has no closing zero, so this read fails. The next one gives 0 although the "c" was
  // never consumed.
  EXPECT_EQ(in.Text(), "");
  EXPECT_EQ(in.U8(), 0);
  EXPECT_FALSE(in.ok());
  // Adding the four bytes to this offset would wrap round to 2 and seem to lie inside the six
  // bytes, so the check has to do without that sum.
  EXPECT_EQ(Load<uint32_t>(bytes, SIZE_MAX - 1), 0);
}

TEST_F(Kernel, AFrozenClockMovesOnlyBySleeping) {
  FreezeClock({2027, 12, 31, 23, 59, 59}, UINT32_MAX);
  // The tick count wraps: UINT32_MAX plus 1500 is 1499. The date passes midnight and the year's
  // end by half a second.
  Sleep(1500);
  EXPECT_EQ(GetTickCount(), 1499);
  const DOSDATETIME now = DosGetDateTime();
  EXPECT_EQ(Format("%d-%d-%d %d.%d", now.year, now.month, now.day, now.second, now.hundredths),
            "2028-1-1 0.50");
}

TEST_F(Kernel, ASignalWakesASleeperAsAStopRequest) {
  const Gate catching;
  Child sleeper([&] {
    CatchStopSignals();
    // Opened only once the signals are caught, since SIGTERM would otherwise simply end the child.
    catching.Open();
    SleepUntilStop(UINT32_MAX);
    return StopRequests();
  });
  ASSERT_TRUE(catching.Pass());
  sleeper.Signal(SIGTERM);
  EXPECT_EQ(sleeper.Wait(), 1);
}

}  // namespace
}  // namespace brevon::testing
