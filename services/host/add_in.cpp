// HOSTAPI: the add-in's life, its intervals, its status line and its log.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/clock.h"
#include "platform/descriptor.h"
#include "platform/resource.h"
#include "platform/task.h"
#include "platform/text.h"
#include "services/host.h"
#include "services/support.h"

namespace brevon::host {
namespace {

const ModuleDeclaration kModule({.name = "HOSTAPI"});

constexpr HADDIN kTheAddIn(1);
constexpr uint32_t kMillisecondsPerSecond = 1000;

/// Times are milliseconds since the add-in started, taken once a turn.
class Intervals {
 public:
  void BeginTurn() {
    const uint32_t ticks = GetTickCount();
    now_ += ticks - std::exchange(ticks_, ticks);
    ++turn_;
  }

  bool Elapsed(uint32_t seconds) {
    Firing& last = last_firings_[seconds];
    if (now_ - last.time >= uint64_t{seconds} * kMillisecondsPerSecond) last = {now_, turn_};
    return last.turn == turn_;
  }

 private:
  struct Firing {
    uint64_t time = 0;
    uint64_t turn = 0;
  };

  uint32_t ticks_ = GetTickCount();
  uint64_t now_ = 0;
  uint64_t turn_ = 1;
  std::map<uint32_t, Firing> last_firings_;
};

struct Task {
  bool once = false;
  bool bad_command_line = false;
  bool registered = false;
  HINSTANCE instance;
  HADDIN add_in;
  Intervals intervals;
};

Task& TheTask() { return LibraryData<Task>(); }

std::string Line(uint16_t format_id, const char* text) {
  const std::string format = AnsiToUtf8(ResourceString(TheTask().instance, format_id));
  return services::OneLine(Format(format.empty() ? "%s" : format, text));
}

/// A service manager that wants to hear from us names a datagram socket; "@" begins an abstract
/// one.
void Notify(std::string_view message) {
  const std::string_view path = TextOrEmpty(std::getenv("NOTIFY_SOCKET"));
  sockaddr_un address{.sun_family = AF_UNIX};
  if (path.empty() || !CopyWholeText(address.sun_path, path)) return;
  if (path.starts_with('@')) address.sun_path[0] = '\0';
  const Descriptor channel(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sendto(channel.get(), message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
         reinterpret_cast<const sockaddr*>(&address),
         offsetof(sockaddr_un, sun_path) + path.size());
}

}  // namespace
}  // namespace brevon::host

using namespace brevon;
using namespace brevon::host;

void HOSTSETCOMMANDLINE(int count, const char* const* arguments) {
  for (int i = 1; i < count; ++i) {
    (TextOrEmpty(arguments[i]) == "--once" ? TheTask().once : TheTask().bad_command_line) = true;
  }
}

HOSTSTATUS HOSTREGISTERTASK(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, HINSTANCE instance,
                            HINSTANCE) {
  TheTask().registered = true;
  TheTask().instance = instance;
  return kHostOk;
}

HOSTSTATUS HOSTADDININIT(uint32_t, uint32_t, uint32_t) {
  Task& task = TheTask();
  if (!task.registered) return kHostNotRegistered;
  if (task.bad_command_line) return kHostBadCommandLine;
  task.add_in = kTheAddIn;
  task.intervals = {};
  return kHostOk;
}

void HOSTGETADDINHANDLE(HADDIN* add_in, uint32_t, uint32_t, uint32_t, uint32_t) {
  *add_in = TheTask().add_in;
}

HOSTSTATUS HOSTADDINEXIT(HADDIN add_in, uint16_t result) {
  if (!add_in || add_in != TheTask().add_in) return kHostBadHandle;
  TheTask().add_in = nullptr;
  return result == 0 ? kHostOk : kHostAddInFailed;
}

BOOL HOSTSTOPREQUESTED() { return StopRequests() > 0; }

BOOL HOSTIDLE() {
  if (TheTask().once || HOSTSTOPREQUESTED()) return true;
  SleepUntilStop(kMillisecondsPerSecond);
  TheTask().intervals.BeginTurn();
  return HOSTSTOPREQUESTED();
}

BOOL HOSTINTERVALELAPSED(uint32_t seconds) { return TheTask().intervals.Elapsed(seconds); }

void HOSTSETSTATUSLINE(uint16_t format_id, const char* text) {
  Notify("STATUS=" + Line(format_id, text));
}

void HOSTLOGTEXT(const char* text, uint16_t, uint16_t format_id) {
  const DOSDATETIME now = DosGetDateTime();
  std::printf("%04d-%02d-%02d %02d:%02d:%02d %s\n", now.year, now.month, now.day, now.hour,
              now.minute, now.second, Line(format_id, text).c_str());
  std::fflush(stdout);
}
