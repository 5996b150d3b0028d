// What the agent costs: for one invitation, under a long queue, and with nothing to do.
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "agent/engine/agent.h"
#include "bench/support/measure.h"
#include "platform/file_seam.h"
#include "tests/sched/office.h"
#include "tests/support/agent.h"
#include "tests/support/process.h"
#include "tests/support/trees.h"

namespace brevon::bench {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// Wall-clock time from a clock that never steps back, so waits for the disk count as well as
// processor time.
double SecondsFor(auto work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A room that accepts, and invitations for it. The replies go to an agent that never runs.
class Queue : public Office {
 public:
  // The whole queue lies in the mailbox before an agent starts. Each invitation has its own slot,
  // so that Report can expect one calendar entry for each.
  explicit Queue(int length) : length_(length) {
    AddAgent("Far Agent");
    AddUser("Ann", "Far Agent");
    Hire("Room", kAutoEverything, kDirRoom);
    SetAgentSetting("UserName", kAgent);
    for (int slot = 0; slot < length; ++slot) {
      DeliverMail(kAgent, TestRequest{.to = {"Room"}, .slot = slot}.Mail());
    }
  }

  // Call it once the agent is done. It counts both calendar entries and replies, so that a run
  // that dropped work fails instead of looking fast.
  void Report(benchmark::State& state) const {
    Items(state, length_);
    if (UserAtWork("Room").Starts().size() != length_ || ListMail("Far Agent").size() != length_) {
      state.SkipWithError("an invitation was not served");
    }
  }

 private:
  size_t length_;
};

constexpr int kServed = 200;
// Serve sets this and Allowance reads it, so Serve has to run first in the same process. At 0 the
// allowance would shrink to the bare 2 ms.
double syncs_per_invitation = 0;

struct Silent final : agent::FrontEnd {
  void PutLine(const agent::OutputLine&) override {}
  bool AGENTPUMPMESSAGE() override { return false; }
};

// Runs the engine in this process and times the cycle alone, without start or tear-down. One cycle
// takes the whole queue, so a second iteration would find nothing left to serve.
void Serve(benchmark::State& state) {
  using namespace agent;
  const Queue queue(kServed);
  Silent front_end;
  AGENTCONTEXT& agent = NewAgent(front_end, true);
  RequirePostOffice(AGENTINIT() && AGENTSTART() && AGENTOPENSESSION(), "start", kAgent);
  int syncs = 0;
  // Installed after the start, so that only syncs of the cycle count. The hook refers to a local
  // variable and must be removed before this function returns.
  SetFileHook([&](const FileOperation& operation) {
    syncs += operation.kind == FileOperation::kSync;
    return kDosOk;
  });
  agent.state = AGENT_SCANNING;
  for (auto _ : state) state.SetIterationTime(SecondsFor([] { AGENTRUNCYCLE(kCycleNewMail); }));
  SetFileHook(nullptr);
  queue.Report(state);
  AGENTCLOSESESSION();
  AGENTSTOP();
  AGENTEXIT();

  // The exchange stores the new figure and yields the old one, so later rounds print nothing: 1000
  // syncs for 200 invitations print 5.00 once.
  if (std::exchange(syncs_per_invitation, double(syncs) / kServed) == 0) {
    std::printf("agent-serve makes %.2f syncs an invitation\n", syncs_per_invitation);
  }
}

/// 2 ms, and three times the bare syncs: each puts one rewritten byte on the disk.
void Allowance(benchmark::State& state) {
  const Site site;
  const UniqueFile file(_lcreat("C:\\sync", 0));
  const auto sync = [&] {
    for (int i = 0; i < kServed; ++i) {
      _llseek(file.get(), 0, kSeekSet);
      _lwrite(file.get(), "x", 1);
      DosCommit(file.get());
    }
  };
  for (auto _ : state) {
    // Dividing by kServed gives the time of one sync. With 5 syncs an invitation and 0.2 s for the
    // 200, that is 0.002 + 3 * 5 * 0.001 = 0.017 s.
    state.SetIterationTime(0.002 + 3 * syncs_per_invitation * SecondsFor(sync) / kServed);
  }
}

Side Drain(int length) {
  return [length](benchmark::State& state) {
    constexpr int kMemoryLimitKb = 64 << 10;
    const Queue queue(length);
    for (auto _ : state) RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
    queue.Report(state);
    rusage usage{};
    // Covers children already waited for, and ru_maxrss is the peak of the largest one so far, not
    // a sum. Linux gives it in kilobytes, hence 64 << 10.
    getrusage(RUSAGE_CHILDREN, &usage);
    if (usage.ru_maxrss >= kMemoryLimitKb) state.SkipWithError("the agent needed 64 MB or more");
  };
}

/// The processor time of a second, for an agent that polls as often as it can.
void Idle(benchmark::State& state) {
  constexpr auto kWatched = 4s;
  const Queue queue(0);
  SetAgentSetting("PollFrequency", "1");
  const Child agent = Child::Program({BuildPath("bin/BRVAGNT")}, "/dev/null");
  clockid_t clock{};
  clock_getcpuclockid(agent.pid(), &clock);
  const auto used_after = [&](std::chrono::seconds wait) {
    std::this_thread::sleep_for(wait);
    timespec time{};
    if (clock_gettime(clock, &time) != 0) state.SkipWithError("the agent has ended");
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
  };
  // The first second lets the agent start; what it used by then is subtracted. If 0.02 s are used
  // in the 4 s watched, the result is 0.005.
  const double at_start = used_after(1s);
  for (auto _ : state) state.SetIterationTime((used_after(kWatched) - at_start) / kWatched.count());
}

// A fixed unit, so that the limit of kIdle reads as a share of one processor: 0.01 is 10 ms in
// each second.
void OneSecond(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1);
}

const Measure kServe({.name = "agent-serve",
                      .limit = 1,
                      .ours = Serve,
                      .reference = Allowance,
                      .iterations = 1,
                      .manual_time = true});
// Drain sets no iteration time, so manual_time stays off and the child's start and exit are timed
// too.
const Measure kGrowth({.name = "agent-growth",
                       .limit = 1.3,
                       .ours = Drain(10'000),
                       .reference = Drain(1'000),
                       .iterations = 1,
                       .rounds = 2});
const Measure kIdle({.name = "agent-idle",
                     .limit = 0.01,
                     .ours = Idle,
                     .reference = OneSecond,
                     .iterations = 1,
                     .rounds = 1,
                     .manual_time = true});

}  // namespace
}  // namespace brevon::bench
