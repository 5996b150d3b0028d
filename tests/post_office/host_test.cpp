/*
 * Drives an add-in's life through the host calls: start, idle turns, timed work, a stop request,
 * exit, and the log and status lines. Start stands for what an add-in does first, and later calls
 * build on the state it sets. The clock is frozen where time matters, and signals go to a child
 * process so that the test itself keeps running.
 */
#include "services/host.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>

#include "platform/clock.h"
#include "platform/owner.h"
#include "platform/resource.h"
#include "platform/text.h"
#include "tests/support/process.h"
#include "tests/support/site_test.h"

namespace brevon::testing {
namespace {

constexpr uint16_t kFormat = 1;
const ResourceProvider kProvider([](ResourceSet& set) {
  // The angle brackets show exactly where the inserted text begins and ends.
  set.Add(RT_STRING, kFormat, AsBytes("<%s>"));
});

class Host : public SiteTest {
 protected:
  static HOSTSTATUS Start(std::vector<const char*> arguments = {}) {
    // The first argument is the program's name, so options have to follow it.
    arguments.insert(arguments.begin(), "program");
    HOSTSETCOMMANDLINE(arguments.size(), arguments.data());
    HOSTREGISTERTASK(0, 0, 0, 0, 0, ThisModule(), nullptr);
    return HOSTADDININIT(0, 0, 0);
  }
};

TEST_F(Host, EqualIntervalsFireInTheSameTurnEvenWhenTheTicksWrap) {
  // The ticks wrap after about 2.5 seconds, between the second and third turn. Each turn counts as
  // one second.
  FreezeClock({2027, 3, 8}, UINT32_MAX - 2500);
  ASSERT_EQ(Start(), kHostOk);
  std::string fired;
  for (int turn = 1; turn <= 6; ++turn) {
    ASSERT_FALSE(HOSTIDLE());
    // Two callers share the interval 2, and both must fire: turn 2 gives "22", and turn 6, due for
    // all three, gives "232".
    for (const uint32_t seconds : {2, 3, 2}) {
      if (HOSTINTERVALELAPSED(seconds)) fired += std::to_string(seconds);
    }
    fired += '|';
  }
  EXPECT_EQ(fired, "|22|3|22||232|");
}

TEST_F(Host, ASignalIsAStopRequestThatStays) {
  for (const int signal : {SIGTERM, SIGINT}) {
    const Gate running;
    Child add_in([&] {
      if (HOSTRUNTIMEINIT() != kHostOk || Start() != kHostOk || HOSTSTOPREQUESTED()) return 1;
      // Opened only after the start, since a signal that came earlier could end the child by its
      // default action.
      running.Open();
      while (!HOSTIDLE()) continue;
      // Asks twice, because reading the request must not clear it. Status 1 means a failed start,
      // 2 a forgotten request.
      return HOSTSTOPREQUESTED() && HOSTSTOPREQUESTED() && HOSTIDLE() ? 0 : 2;
    });
    ASSERT_TRUE(running.Pass());
    add_in.Signal(signal);
    EXPECT_EQ(add_in.Wait(), 0);
  }
}

TEST_F(Host, OnceEndsAtTheFirstIdleAndTheResultIsTheExitStatus) {
  for (const uint16_t result : {0, 1}) {
    ASSERT_EQ(Start({"--once"}), kHostOk);
    EXPECT_FALSE(HOSTSTOPREQUESTED());
    EXPECT_TRUE(HOSTIDLE());
    HADDIN add_in;
    HOSTGETADDINHANDLE(&add_in, 0, 0, 0, 0);
    EXPECT_EQ(HOSTRUNTIMEEXIT(HOSTADDINEXIT(add_in, result)), result);
  }
  // An unknown option fails at the start, and the error text names the one that is accepted.
  const HOSTSTATUS status = Start({"--twice"});
  char text[256];
  ASSERT_GT(HOSTGETERRORTEXT(status, text, 255), 0);
  EXPECT_THAT(text, ::testing::HasSubstr("--once"));
}

TEST_F(Host, LogsOneStampedLineOfWholeUtf8Characters) {
  FreezeClock({2027, 3, 8, 9, 5, 7});
  Start();
  char text[11];
  // Zo, two bytes for EB, two blanks for the line end and %s make 8. The euro sign needs three
  // more, but only two are left before the terminator, so it is dropped whole.
  EXPECT_EQ(HOSTTRANSLATETEXT(0, "Zo\xEB\r\n%s\x80", 1024, text, sizeof text), 8);
  ::testing::internal::CaptureStdout();
  // The %s inside the text is printed as it stands, not taken as a format.
  HOSTLOGTEXT(text, 0, kFormat);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "2027-03-08 09:05:07 <Zo\xC3\xAB  %s>\n");
}

TEST_F(Host, TellsTheServiceManagerItsStatus) {
  const std::string path = site_.Path("notify");
  sockaddr_un address{.sun_family = AF_UNIX};
  ASSERT_TRUE(CopyWholeText(address.sun_path, path));
  const Unique<int, close, -1> manager(socket(AF_UNIX, SOCK_DGRAM, 0));
  ASSERT_EQ(bind(manager.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  setenv("NOTIFY_SOCKET", path.c_str(), true);
  Start();
  // Lines in a notify message are separate assignments, so the line end becomes a blank and
  // MAINPID=1 stays part of the status.
  HOSTSETSTATUSLINE(kFormat, "Idle\nMAINPID=1");
  unsetenv("NOTIFY_SOCKET");
  char message[64] = "";
  // Does not wait, so a message that was never sent fails the comparison instead of hanging the
  // test.
  recv(manager.get(), message, sizeof message - 1, MSG_DONTWAIT);
  EXPECT_STREQ(message, "STATUS=<Idle MAINPID=1>");
}

}  // namespace
}  // namespace brevon::testing
