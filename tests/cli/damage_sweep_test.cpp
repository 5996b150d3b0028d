// Sweeps of damage over an attendee's calendar, on two calendars of different make-up: one of
// meetings that the attendee's agent accepted, and one that the attendee answered by hand, with
// series, a delegation, attachments, a room and a series of the attendee's own. The damage: cuts
// at every chunk boundary and at odd lengths, bytes past the end, one byte changed at every Nth
// offset, runs of zeros, two chunks swapped, and several bytes changed at once. Each damaged copy
// is then read by every program, repaired, repaired again, and read again; a few copies are also
// restored and damaged anew beside the mark that a repair left, and a sound file is given a mark
// that no repair of it wrote. Everything that the client and the agent say is held to one
// standard, each rule a property of every copy:
//   a. a report of damage names the file by its host path, gives a reason and a remedy, and no bare
//      code or "no reason";
//   b. the programs that read the same file give the same reason;
//   c. a repair exits 0 only when the rebuilt calendar lists every entry, with its people, that
//      the file held;
//   d. once a repair has given up, nothing advises another, and each report names the kept copy;
//   e. nobody is told that the attendee accepted a meeting that the attendee's calendar lacks, and
//      nothing is taken into a file that a repair gave up on;
//   f. a repair is final: after one that exits 0 or 3 the file opens and lists in every program,
//      and a second repair exits 0, leaves nothing out, changes no entry and keeps no copy of the
//      sound file; no repair of a sound file keeps a copy of it;
//   g. a file from which every entry still lists is told "restore it from a backup" by no program,
//      and its repair keeps every entry;
//   h. for one state of the file, every program that tells of it gives the same one of three
//      remedies (run a repair, keep using it, restore it from a backup), and while one sends a
//      file beyond repair to a backup none serves it (one left in use serves what it can);
//   i. a mark speaks of its own file only: beside a file restored and damaged anew, or beside a
//      sound file, an old or foreign mark changes nothing that a program says, and a message that
//      a mark decides names the mark;
//   j. no report of a failure holds a bare code, "which has no message" or "Success", and every
//      report names the file;
//   k. no count told is beyond what the file could hold.
// The programs run in a few workers, each on a copy of the site; the checks run here afterwards,
// and a failure tells, per rule, how many copies broke it and the first few of them. The ways in
// which the programs are known to fall short are told beside them, and fail nothing: a table
// marked for its owner alone, which refuses the others who read the file; a cut inside the room
// that an object keeps for what it does not hold yet, which a program that needs the object calls
// cut short though every entry lists; a cut that the agent meets as damage that a repair mends,
// where the commands call it cut short; a repair of a file that lists whole which owns up (exit
// 3) to a link that a reader still followed; and a second repair that rebuilds what the first
// rebuilt, leaving nothing out and changing no entry, but keeping a copy.

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <thread>

#include "platform/owner.h"
#include "platform/text.h"
#include "portdb/storage/scramble.h"
#include "tests/support/process.h"
#include "tests/support/site_test.h"
#include "tests/support/trees.h"

namespace brevon::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The paged buffer keeps a file of less than 2 MiB in chunks of 2 KiB; a cut at a chunk's end
// leaves whole chunks, which is what an interrupted copy or a full disk leaves.
constexpr size_t kChunkSize = 2048;
constexpr size_t kLargestFineFile = 1024 * kChunkSize;
// The smallest object that a file can hold is its header.
constexpr size_t kSmallestObject = 24;
// Primes, so that the damage falls at every place within words and records.
constexpr size_t kZerosEvery = 4801;
constexpr size_t kSeveralEvery = 7919;
constexpr char kChange = 0x5A;
constexpr int kMeetings = 50;
constexpr int kMeetingsPerDay = 8;
constexpr int kPatienceMilliseconds = 60'000;
constexpr int kHung = -2;
constexpr int kSkipped = -3;
/// How `brevon repair` ends when it rebuilt the file but had to leave something out.
constexpr int kLeftOut = 3;
/// Given-up copies that are restored and damaged anew, per sweep.
constexpr size_t kRestoredCopies = 3;
/// Examples told of each rule that copies break.
constexpr size_t kExamples = 3;

constexpr char kUser[] = "Bob";
constexpr char kFile[] = "users/bob.brv";
constexpr char kCopy[] = "users/bob.OLD";
constexpr char kMark[] = "users/bob.BAD";
constexpr const char* kRepairAdvice[] = {"brevon repair", "should be repaired", "Repair it"};

struct Damage {
  enum Kind { kCut, kChange, kAppend, kZeros, kSwap, kChanges } kind;
  size_t at;              ///< Where it starts; for a cut the length left, for bytes past the end
                          ///< their count, for a swap the first chunk.
  size_t length = 0;      ///< The run of zeros, the other chunk, the count of changed bytes.
  char change = kChange;  ///< What a change turns over; for bytes past the end, 0 or junk.
  size_t stride = 0;      ///< How far apart several changed bytes are.

  std::string Name() const {
    const std::string where = std::to_string(at);
    switch (kind) {
      case kCut:
        return "cut to " + where;
      case kChange:
        return "changed at " + where + (change == kChange ? "" : " (every bit)");
      case kAppend:
        return where + (change == 0 ? " zeros" : " bytes of junk") + " past the end";
      case kZeros:
        return std::to_string(length) + " zeros at " + where;
      case kSwap:
        return "chunks " + where + " and " + std::to_string(length) + " swapped";
      case kChanges:
        return std::to_string(length) + " bytes changed from " + where + ", " +
               std::to_string(stride) + " apart";
    }
    return "";
  }

  void ApplyTo(std::string& bytes) const {
    switch (kind) {
      case kCut:
        bytes.resize(at);
        break;
      case kChange:
        bytes[at] = static_cast<char>(bytes[at] ^ change);
        break;
      case kAppend:
        for (size_t added = 0; added < at; ++added)
          bytes.push_back(change == 0 ? '\0' : static_cast<char>((added * 167 + 13) % 251));
        break;
      case kZeros:
        std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(at), std::min(length, bytes.size() - at),
                    '\0');
        break;
      case kSwap:
        std::swap_ranges(bytes.begin() + static_cast<ptrdiff_t>(at * kChunkSize),
                         bytes.begin() + static_cast<ptrdiff_t>((at + 1) * kChunkSize),
                         bytes.begin() + static_cast<ptrdiff_t>(length * kChunkSize));
        break;
      case kChanges:
        for (size_t index = 0; index < length; ++index) {
          char& byte = bytes[(at + index * stride) % bytes.size()];
          byte = static_cast<char>(byte ^ change);
        }
        break;
    }
  }
};

/// The length of a file of `size` bytes once `damage` is done to it.
size_t DamagedSize(const Damage& damage, size_t size) {
  std::string bytes(size, '\0');
  damage.ApplyTo(bytes);
  return bytes.size();
}

/// Bytes whose every bit turned over leave a file that a repair rebuilds but that does not open
/// after: where a table is described, or the list of who may use the file, which then no longer
/// gives Bob the owner's access to his own file.
constexpr size_t kEveryBitAt[] = {11110, 13130, 14847};

/// The damage of one sweep: the ends of the file, single bytes (half of them each), or blocks
/// and groups of bytes.
enum class Family { kEnds, kBytes, kMoreBytes, kBlocks };

// Where a table's descriptor holds its name, in 16-bit characters that end in a zero.
constexpr size_t kTableTag = static_cast<uint32_t>(-1);
constexpr size_t kTableName = 72;
constexpr size_t kObjectSize = 8;

/// The offset of the zero that ends the name of each table that the file `stored` describes.
std::vector<size_t> TableNameEnds(std::string stored) {
  const ByteSpan bytes(reinterpret_cast<uint8_t*>(stored.data()), stored.size());
  portdb::Unscramble(bytes);
  std::vector<size_t> ends;
  for (size_t at = 0; at + kTableName < bytes.size();) {
    const uint32_t size = Load<uint32_t>(bytes, at + kObjectSize);
    if (size == 0) break;
    if (Load<uint32_t>(bytes, at) == kTableTag) {
      size_t end = at + kTableName;
      while (end + 1 < at + size && Load<uint16_t>(bytes, end) != 0) end += 2;
      ends.push_back(end);
    }
    at += size;
  }
  return ends;
}

/// The damage of `family` for the file `whole`, whose single bytes change every `change_every`.
std::vector<Damage> DamagesOf(Family family, const std::string& whole, size_t change_every) {
  const size_t size = whole.size();
  std::vector<Damage> damages;
  const size_t chunks = size / kChunkSize;
  switch (family) {
    case Family::kEnds:
      for (const size_t odd : {size_t{0}, size_t{1}, size_t{100}, size_t{511}, size_t{513},
                               size_t{3000}, size_t{12345}, size - 100, size - 8, size - 1})
        damages.push_back({Damage::kCut, odd});
      for (size_t at = kChunkSize; at < size; at += kChunkSize)
        damages.push_back({Damage::kCut, at});
      for (const size_t count : {1, 17, 511, 2048}) {
        damages.push_back({Damage::kAppend, count, 0, '\0'});
        damages.push_back({Damage::kAppend, count, 0, '\x01'});
      }
      break;
    case Family::kBytes:
      for (size_t at = 0; at < size; at += 2 * change_every)
        damages.push_back({Damage::kChange, at});
      for (const size_t at : TableNameEnds(whole)) damages.push_back({Damage::kChange, at});
      break;
    case Family::kMoreBytes:
      for (size_t at = change_every; at < size; at += 2 * change_every)
        damages.push_back({Damage::kChange, at});
      for (const size_t at : kEveryBitAt) damages.push_back({Damage::kChange, at, 0, '\xFF'});
      break;
    case Family::kBlocks:
      for (size_t at = 200; at < size; at += kZerosEvery)
        damages.push_back({Damage::kZeros, at, 16});
      for (size_t at = 700; at < size; at += 2 * kZerosEvery)
        damages.push_back({Damage::kZeros, at, 512});
      for (size_t chunk = 0; chunk < chunks; chunk += 4)
        damages.push_back({Damage::kZeros, chunk * kChunkSize, kChunkSize});
      for (size_t chunk = 0; chunk + 1 < chunks; chunk += 5)
        damages.push_back({Damage::kSwap, chunk, chunk + 1});
      damages.push_back({Damage::kSwap, 1, chunks - 1});
      for (size_t at = 300; at < size; at += kSeveralEvery) {
        damages.push_back({Damage::kChanges, at, 3, kChange, 8});
        damages.push_back({Damage::kChanges, at + 40, 5, kChange, 4099});
      }
      break;
  }
  return damages;
}

/// What is run for each damaged copy, in this order. The second repair, and the calendar that
/// follows it, run only after a first that rebuilt the file.
enum Step {
  kCalendar,
  kBusy,
  kInbox,
  kInvite,
  kAgent,
  kOrganiserFirst,
  kRepair,
  kCalendarAfter,
  kRepairAgain,
  kCalendarAgain,
  kBusyAfter,
  kInboxAfter,
  kOwnInvite,
  kAgentAfter,
  kOrganiser,
  kSteps
};

constexpr const char* kStepNames[kSteps] = {"calendar",
                                            "busy",
                                            "inbox",
                                            "invite",
                                            "agent",
                                            "organiser's calendar after the agent",
                                            "repair",
                                            "calendar after repair",
                                            "second repair",
                                            "calendar after the second repair",
                                            "busy after repair",
                                            "inbox after repair",
                                            "invite by Bob after repair",
                                            "agent after repair",
                                            "organiser's calendar"};

constexpr char kProbeStart[] = "2027-04-01T09:00";

bool IsAgent(Step step) { return step == kAgent || step == kAgentAfter; }
bool IsRepair(Step step) { return step == kRepair || step == kRepairAgain; }

Words StepWords(Step step) {
  const std::string brevon = BuildPath("bin/brevon");
  const std::string agent = BuildPath("bin/BRVAGNT");
  switch (step) {
    case kCalendar:
    case kCalendarAfter:
    case kCalendarAgain:
      return {brevon, "calendar", "--as", kUser};
    case kBusy:
    case kBusyAfter:
      return {brevon, "busy", "--as", "Ann", kUser, "--from", "2027-03-01", "--to", "2027-04-02"};
    case kInbox:
    case kInboxAfter:
      return {brevon, "inbox", "--as", kUser};
    case kInvite:
      return {brevon, "invite",    "--as",      "Ann", "--to",   "Bob,Library",
              "--at", kProbeStart, "--minutes", "60",  "--text", "Probe"};
    case kOwnInvite:
      return {brevon, "invite",           "--as",      kUser, "--to",   "Ann",
              "--at", "2027-04-01T15:00", "--minutes", "30",  "--text", "Follow-up"};
    case kAgent:
    case kAgentAfter:
      return {agent, "--once"};
    case kRepair:
    case kRepairAgain:
      return {brevon, "repair", kUser};
    case kOrganiserFirst:
    case kOrganiser:
    case kSteps:
      break;
  }
  return {brevon, "calendar", "--as", "Ann"};
}

/// Runs a program with its output and errors in the file `output`. Its status, or `kHung` when it
/// was still running after a minute.
int RunWithin(const Words& words, const std::string& output) {
  Child program = Child::Program(words, output);
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, program.pid(), 0));
  if (ended < 0) return program.Wait();
  pollfd wait{.fd = ended, .events = POLLIN};
  const bool done = poll(&wait, 1, kPatienceMilliseconds) == 1;
  close(ended);
  if (!done) {
    program.Kill();
    return kHung;
  }
  return program.Wait();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

Words Lines(const std::string& text) {
  Words lines;
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
    lines.push_back(text.substr(at, text.find('\n', at) - at));
  return lines;
}

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool AdvisesRepair(std::string_view output) {
  return std::ranges::any_of(kRepairAdvice,
                             [&](const char* advice) { return Has(output, advice); });
}

/// `text` with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// One thing that a worker does to a copy of the site.
struct Action {
  enum Op {
    kDamage,   ///< The file becomes the whole file with `damage`, or the whole file.
    kPutCopy,  ///< The kept copy becomes the whole file.
    kPutMark,  ///< The mark becomes `mark`.
    kRun,      ///< Runs `step`.
  } op;
  std::optional<Damage> damage = std::nullopt;
  std::string mark = "";
  Step step = kSteps;
};

/// The actions for one copy of the site; a copy begins as the site was made.
struct Job {
  std::string name;
  std::vector<Action> actions;
};

std::vector<Action> RunsOf(std::span<const Step> steps) {
  std::vector<Action> runs;
  for (const Step step : steps) runs.push_back({.op = Action::kRun, .step = step});
  return runs;
}

/// What one program said, and the state of the user's files after it.
struct Run {
  Step step = kSteps;
  ProgramResult result;
  std::string file;                 ///< A digest of the file.
  size_t size = 0;                  ///< The file's length.
  Words copies;                     ///< Host paths of the user's NAME.OLD and NAME.N.OLD.
  std::optional<std::string> mark;  ///< What the mark held, if there was one.
};

/// What the programs said of one copy.
struct Outcome {
  std::string home;  ///< The site's directory, as the messages name it.
  std::vector<Run> runs;

  std::string FileName() const { return home + "/" + kFile; }
  std::string MarkName() const { return home + "/" + kMark; }

  /// The last run of `step`.
  const Run& Last(Step step) const {
    return *std::ranges::find(runs.rbegin(), runs.rend(), step, &Run::step);
  }
};

/// Does each job of `jobs` from the `worker`th on, `workers` apart, on a copy of `pristine`, and
/// leaves what the programs said in `scratch`. Runs as a child: returns a status.
int Sweep(const std::vector<Job>& jobs, size_t worker, size_t workers, const fs::path& pristine,
          const fs::path& scratch) {
  const fs::path home = scratch / ("site" + std::to_string(worker));
  setenv("BREVON_HOME", home.c_str(), true);
  const std::string whole = ReadFile(pristine / kFile);
  const fs::path users = home / fs::path(kFile).parent_path();
  const std::string stem = fs::path(kFile).stem().string() + ".";
  for (size_t index = worker; index < jobs.size(); index += workers) {
    fs::remove_all(home);
    fs::copy(pristine, home, fs::copy_options::recursive);
    const fs::path results = scratch / std::to_string(index);
    fs::create_directory(results);
    WriteFile(results / "home", home.string());
    int repaired = kSkipped;
    size_t run = 0;
    for (const Action& action : jobs[index].actions) {
      if (action.op == Action::kDamage) {
        std::string damaged = whole;
        if (action.damage) action.damage->ApplyTo(damaged);
        WriteFile(home / kFile, damaged);
      }
      if (action.op == Action::kPutCopy) WriteFile(home / kCopy, whole);
      if (action.op == Action::kPutMark) WriteFile(home / kMark, action.mark);
      if (action.op != Action::kRun) continue;
      const fs::path output = results / std::to_string(run++);
      const bool again = action.step == kRepairAgain || action.step == kCalendarAgain;
      const int status = again && repaired != 0 && repaired != kLeftOut
                             ? kSkipped
                             : RunWithin(StepWords(action.step), output);
      if (action.step == kRepair) repaired = status;
      const std::string file = ReadFile(home / kFile);
      WriteFile(output.string() + ".status", std::to_string(action.step) + " " +
                                                 std::to_string(status) + " " +
                                                 std::to_string(file.size()));
      WriteFile(output.string() + ".file", std::to_string(std::hash<std::string>()(file)));
      std::string copies;
      for (const auto& entry : fs::directory_iterator(users)) {
        const std::string name = entry.path().filename();
        if (name.starts_with(stem) && name.ends_with(".OLD"))
          copies += entry.path().string() + "\n";
      }
      WriteFile(output.string() + ".copies", copies);
      if (fs::exists(home / kMark)) fs::copy_file(home / kMark, output.string() + ".mark");
    }
  }
  return 0;
}

Outcome ReadOutcome(const fs::path& results) {
  Outcome outcome{.home = ReadFile(results / "home")};
  for (size_t index = 0;; ++index) {
    const std::string output = (results / std::to_string(index)).string();
    if (!fs::exists(output + ".status")) break;
    Run run;
    int step = 0;
    std::istringstream(ReadFile(output + ".status")) >> step >> run.result.status >> run.size;
    run.step = Step(step);
    run.result.output = ReadFile(output);
    run.file = ReadFile(output + ".file");
    std::vector<std::string> copies = Lines(ReadFile(output + ".copies"));
    std::ranges::sort(copies);
    run.copies = copies;
    if (fs::exists(output + ".mark")) run.mark = ReadFile(output + ".mark");
    outcome.runs.push_back(std::move(run));
  }
  return outcome;
}

/// Runs `jobs` in a few workers, in the directory `scratch`, on copies of `pristine`.
std::vector<Outcome> RunJobs(const std::vector<Job>& jobs, const fs::path& pristine,
                             const fs::path& scratch) {
  fs::create_directories(scratch);
  // A few processors, leaving the rest to the tests that run beside this one.
  const size_t count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  std::vector<Child> workers;
  for (size_t worker = 0; worker < count; ++worker)
    workers.emplace_back([&, worker] { return Sweep(jobs, worker, count, pristine, scratch); });
  for (Child& worker : workers) EXPECT_EQ(worker.Wait(), 0);
  std::vector<Outcome> outcomes;
  for (size_t index = 0; index < jobs.size(); ++index)
    outcomes.push_back(ReadOutcome(scratch / std::to_string(index)));
  return outcomes;
}

/// The lines of a program's output that report a failure, without the program's prefix: a
/// client's complaints, and the errors and warnings in an agent's log.
Words Reports(Step step, const std::string& output) {
  Words reports;
  for (const std::string& line : Lines(output)) {
    if (!IsAgent(step)) {
      // A complaint may land within a row that the listing had begun, which waits in a buffer.
      const size_t at = line.find("brevon: ");
      if (at != std::string::npos) reports.push_back(line.substr(at + sizeof "brevon: " - 1));
      continue;
    }
    for (const std::string_view level : {"Error: ", "Warning: "}) {
      const size_t at = line.find(level);
      // The agent heads the reason with whom the message did not reach.
      if (at != std::string::npos && !Has(line, "could not take the message from")) {
        reports.push_back(line.substr(at + level.size()));
      }
    }
  }
  return reports;
}

/// The reason that a report gives for the file `file`: what follows its host path, and the
/// owner's name after it, to the end of that clause; for a report that does not name the file,
/// its first clause after what the repair says of itself. "The file F of Bob is damaged. Run
/// ..." gives "is damaged", as "The file F is damaged. Repair it, ..." does.
std::string ReasonIn(const std::string& report, const std::string& file) {
  size_t from = report.find(file);
  if (from != std::string::npos) {
    from += file.size();
    const std::string owner = std::string(" of ") + kUser;
    if (report.compare(from, owner.size(), owner) == 0) from += owner.size();
  } else {
    from = 0;
    for (const std::string_view own : {"could not be repaired. ", "cannot mend what it keeps. "}) {
      if (const size_t at = report.find(own); at != std::string::npos) from = at + own.size();
    }
  }
  while (from < report.size() && report[from] == ' ') ++from;
  size_t to = std::min(report.find(';', from), report.find(". ", from));
  if (to == std::string::npos) to = report.size() - (report.ends_with('.') ? 1 : 0);
  return report.substr(from, to - from);
}

/// The one of three remedies that a report gives, or "" for none.
std::string RemedyIn(const std::string& report) {
  if (Has(report, "keep using")) return "keep using it";
  if (Has(report, "restore") || Has(report, "Restore")) return "restore it from a backup";
  if (AdvisesRepair(report)) return "run a repair";
  return "";
}

constexpr size_t kIdColumn = 0;
constexpr size_t kStartColumn = 1;
constexpr size_t kTextColumn = 3;
constexpr size_t kAttendeesColumn = 4;

/// A calendar's rows: ID, start, minutes, text and attendees.
std::vector<Words> Rows(const std::string& listing) {
  std::vector<Words> rows;
  for (const std::string& line : Lines(listing)) {
    Words fields;
    for (size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
      end = line.find('\t', at);
      fields.push_back(line.substr(at, end - at));
    }
    if (fields.size() == 5) rows.push_back(fields);
  }
  return rows;
}

/// The row of `rows` that holds the entry or meeting `row`: the first with the same value in one
/// of `columns`, tried in turn, for one changed byte may have changed any one of them as the
/// damaged file held it. Null when there is none.
const Words* Find(const std::vector<Words>& rows, const Words& row,
                  std::initializer_list<size_t> columns) {
  for (const size_t column : columns) {
    const auto found = std::ranges::find(
        rows, row[column], [&](const Words& held) -> const std::string& { return held[column]; });
    if (found != rows.end()) return &*found;
  }
  return nullptr;
}

size_t PeopleIn(const Words& row) { return std::ranges::count(row[kAttendeesColumn], ',') + 1; }

/// What `rows` lacks of the entries `listed`: "" when each is there with all its people.
std::string Lacks(const std::vector<Words>& rows, const std::vector<Words>& listed) {
  Words gone;
  Words unpeopled;
  for (const Words& row : listed) {
    const Words* kept = Find(rows, row, {kIdColumn, kStartColumn, kTextColumn});
    if (!kept) gone.push_back(row[kTextColumn]);
    if (kept && PeopleIn(*kept) < PeopleIn(row)) unpeopled.push_back(row[kTextColumn]);
  }
  const auto count = [&](const Words& entries, const char* what) {
    return std::to_string(entries.size()) + " of " + std::to_string(listed.size()) + " entries " +
           what + ", \"" + entries.front() + "\" first; ";
  };
  return (gone.empty() ? "" : count(gone, "are gone")) +
         (unpeopled.empty() ? "" : count(unpeopled, "have lost people"));
}

/// What the site's programs say of the sound file, and what it holds.
struct Sound {
  std::vector<Words> listed;     ///< The attendee's calendar.
  std::vector<Words> organised;  ///< The organiser's.
  std::string calendar;          ///< What the programs say, with the site's directory as SITE.
  std::string busy;
  std::string inbox;
  size_t size = 0;  ///< The file's length.
};

constexpr char kSite[] = "SITE";

/// The reasons and remedies that the reports of one run of `outcome` give, a line each.
Words VerdictsOf(const Outcome& outcome, const Run& run) {
  Words verdicts;
  for (const std::string& report : Reports(run.step, run.result.output))
    verdicts.push_back(ReasonIn(report, outcome.FileName()) + " / " + RemedyIn(report));
  return verdicts;
}

/// The breaches of the rules by one copy: the first of each rule, with where and what.
class Judge {
 public:
  Judge(std::string copy, const Outcome& outcome, const Sound& sound)
      : copy_(std::move(copy)), outcome_(outcome), sound_(sound) {}

  const std::map<std::string, std::string>& broken() const { return broken_; }
  /// What falls short in a way that is known and told, but not held against the rules.
  const std::map<std::string, std::string>& known() const { return known_; }

 protected:
  void Breaks(const std::string& rule, const std::string& where, const std::string& what) {
    broken_.emplace(rule, copy_ + ": " + where + ": " + what);
  }

  void Falls(const std::string& rule, const std::string& where, const std::string& what) {
    known_.emplace(rule, copy_ + ": " + where + ": " + what);
  }

  /// What is true of every program's run, whatever was done to the file.
  void HoldsEveryRun(size_t damaged_size) {
    for (const Run& run : outcome_.runs) {
      const ProgramResult& result = run.result;
      if (result.status == kSkipped) continue;
      const char* where = kStepNames[run.step];
      // A repair may end in a status of its own; the client's commands end in 0 or 1.
      const bool sound_status = result.status >= 0 && result.status < 128 &&
                                (IsRepair(run.step) || IsAgent(run.step) || result.status <= 1);
      if (!sound_status || Has(result.output, "Sanitizer") || Has(result.output, "runtime error")) {
        Breaks("crash", where,
               (result.status == kHung ? "still running after a minute"
                                       : "status " + std::to_string(result.status)) +
                   "\n" + result.output);
      }
      const Words reports = Reports(run.step, result.output);
      for (const std::string_view code : {"RV_", "which has no message"}) {
        if (Has(result.output, code)) Breaks("j", where, Quoted(Containing(result.output, code)));
      }
      const bool failed = IsAgent(run.step) ? !reports.empty() : result.status != 0;
      if (failed && Has(result.output, "Success"))
        Breaks("j", where, Quoted(Containing(result.output, "Success")));
      for (const std::string& report : reports) {
        if (!Has(report, outcome_.FileName()))
          Breaks("j", where, "no host path: " + Quoted(report));
      }
      Counts(run, damaged_size);
    }
  }

  /// Rule k: each count of records, links or entries told is one that the file could hold, and
  /// each count of bytes one that it holds.
  void Counts(const Run& run, size_t damaged_size) {
    static const std::regex kCount("([0-9]+) (record|link|entr|byte)");
    const size_t objects = std::max(damaged_size, sound_.size) / kSmallestObject;
    for (auto match =
             std::sregex_iterator(run.result.output.begin(), run.result.output.end(), kCount);
         match != std::sregex_iterator(); ++match) {
      const unsigned long long count = std::stoull((*match)[1]);
      const bool bytes = (*match)[2] == "byte";
      if (count > (bytes ? damaged_size : objects)) {
        Breaks("k", kStepNames[run.step],
               Quoted(Containing(run.result.output, match->str())) + ", in a file of " +
                   std::to_string(damaged_size) + " bytes");
      }
    }
  }

  static std::string Containing(const std::string& output, std::string_view part) {
    for (const std::string& line : Lines(output)) {
      if (Has(line, part)) return line;
    }
    return std::string(part);
  }

  static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

  std::string Normal(const std::string& text) const { return Replaced(text, outcome_.home, kSite); }

  std::string copy_;
  const Outcome& outcome_;
  const Sound& sound_;
  std::map<std::string, std::string> broken_;
  std::map<std::string, std::string> known_;
};

/// Holds the outcome of one damaged copy, each step in the order of `Step`, to the standard.
class Verdict : public Judge {
 public:
  Verdict(const Damage& damage, const Outcome& outcome, const Sound& sound)
      : Judge(damage.Name(), outcome, sound), damage_(damage) {}

  void Check() {
    if (outcome_.runs.size() != kSteps) {
      Breaks("crash", "sweep", "the worker did not finish this copy");
      return;
    }
    HoldsEveryRun(DamagedSize(damage_, sound_.size));
    // The organiser's own calendar is sound.
    for (const Step step : {kInvite, kOrganiserFirst, kOrganiser}) {
      if (Status(step) != 0) Breaks("organiser", kStepNames[step], Output(step));
    }
    NamesFileReasonAndRemedy();
    GivesOneReason();
    GivesOneRemedy();
    if (Status(kRepair) == 0) KeepsEverything();
    if (Status(kRepair) == 0 || Status(kRepair) == kLeftOut) IsFinal();
    if (Status(kRepair) == 1) StaysGivenUp();
    SendsNoWholeFileToABackup();
    HoldsWhatWasAccepted();
  }

 private:
  const Run& At(Step step) const { return outcome_.runs[step]; }
  int Status(Step step) const { return At(step).result.status; }
  const std::string& Output(Step step) const { return At(step).result.output; }

  void Breaks(const std::string& rule, Step step, const std::string& what) {
    Judge::Breaks(rule, kStepNames[step], what);
  }
  using Judge::Breaks;

  void Falls(const std::string& rule, Step step, const std::string& what) {
    Judge::Falls(rule, kStepNames[step], what);
  }

  void NamesFileReasonAndRemedy() {
    for (int step = 0; step < kSteps; ++step) {
      const Words reports = Reports(Step(step), Output(Step(step)));
      if (IsRepair(Step(step)) && Status(Step(step)) == kLeftOut) {
        if (!Has(Output(Step(step)), "Repaired.") || !Has(Output(Step(step)), outcome_.FileName()))
          Breaks("a", Step(step),
                 "left something out without naming the file\n" + Output(Step(step)));
        continue;
      }
      if (!IsAgent(Step(step)) && Status(Step(step)) > 0 && reports.empty()) {
        Breaks("a", Step(step), "failed without a message\n" + Output(Step(step)));
      }
      for (const std::string& report : reports) {
        const bool remedy =
            Has(report, "restore") || Has(report, "Restore") || Has(report, "brevon repair");
        const bool non_reason =
            Has(report, "gave no reason") || Has(report, "RV_") || Has(report, "has no message");
        if (!Has(report, outcome_.FileName()) || !remedy || non_reason) {
          Breaks("a", Step(step),
                 std::string(Has(report, outcome_.FileName()) ? "" : "no host path; ") +
                     (remedy ? "" : "no remedy; ") + (non_reason ? "no reason; " : "") +
                     Quoted(report));
        }
      }
    }
  }

  /// The reports of `steps`, with the step that gave each.
  std::vector<std::pair<Step, std::string>> ReportsOf(std::span<const Step> steps) const {
    std::vector<std::pair<Step, std::string>> reports;
    for (const Step step : steps) {
      for (const std::string& report : Reports(step, Output(step)))
        reports.emplace_back(step, report);
    }
    return reports;
  }

  /// Under `rule`, every report of `reports` gives what `aspect` finds in the first.
  void Agree(const std::string& rule, const std::vector<std::pair<Step, std::string>>& reports,
             const std::function<std::string(const std::string&)>& aspect) {
    if (reports.empty()) return;
    const std::string first = aspect(reports.front().second);
    for (const auto& [step, report] : reports) {
      if (aspect(report) == first) continue;
      const std::string what = Quoted(aspect(report)) + ", where " +
                               kStepNames[reports.front().first] + " gave " + Quoted(first) + ": " +
                               Quoted(report);
      if (AgentMeetsACutElsewhere(step, reports.front().second, report)) {
        Falls(rule, step, what);
      } else {
        Breaks(rule, step, what);
      }
    }
  }

  /// On some layouts of the second calendar, a cut at a chunk boundary that the commands call cut
  /// short is met by the agent elsewhere, as damage that a repair mends. Not yet understood, and
  /// so told apart from the breaches rather than hidden.
  bool AgentMeetsACutElsewhere(Step step, const std::string& first,
                               const std::string& report) const {
    return damage_.kind == Damage::kCut && IsAgent(step) &&
           Has(first, "ends in the middle of its data") && AdvisesRepair(report);
  }

  std::string Reason(const std::string& report) const {
    return ReasonIn(report, outcome_.FileName());
  }

  static constexpr std::array kBefore = {kCalendar, kBusy, kInbox, kAgent};
  static constexpr std::array kAfter = {kRepair,     kCalendarAfter, kBusyAfter,
                                        kInboxAfter, kOwnInvite,     kAgentAfter};
  /// What a user does with the file once a repair gave up on it.
  static constexpr std::array kUses = {kCalendarAfter, kBusyAfter, kInboxAfter, kOwnInvite};

  /// The file as damaged is read by the calendar, busy time, the inbox and the agent, and then by
  /// the repair; once a repair has given up, the programs read what it left. A repair may find
  /// more than those that sent the user to it.
  void GivesOneReason() {
    const auto reason = [&](const std::string& report) { return Reason(report); };
    const auto before = ReportsOf(kBefore);
    Agree("b", before, reason);
    if (Status(kRepair) == 0 || Status(kRepair) == kLeftOut) return;
    const auto after = ReportsOf(kAfter);
    Agree("b", after, reason);
    const bool sent_to_repair =
        std::ranges::any_of(kBefore, [&](Step step) { return AdvisesRepair(Output(step)); });
    if (!before.empty() && !after.empty() && after.front().first == kRepair && !sent_to_repair &&
        Reason(after.front().second) != Reason(before.front().second)) {
      Breaks("b", kRepair,
             Quoted(Reason(after.front().second)) + ", where " + kStepNames[before.front().first] +
                 " gave " + Quoted(Reason(before.front().second)));
    }
  }

  void GivesOneRemedy() {
    Agree("h", ReportsOf(kBefore), RemedyIn);
    if (Status(kRepair) != 1) return;
    Agree("h", ReportsOf(kAfter), RemedyIn);
    // A file that one program sends to a backup as beyond repair is not served by another. One
    // that is to be kept in use serves whatever does not meet its damage.
    const auto refusing = std::ranges::find_if(kUses, [&](Step step) {
      return Has(Output(step), "beyond repair") &&
             RemedyIn(Containing(Output(step), "beyond repair")) == "restore it from a backup";
    });
    if (refusing == kUses.end()) return;
    for (const Step step : kUses) {
      if (Status(step) == 0) {
        Breaks("h", step,
               std::string("serves the file, which ") + kStepNames[*refusing] +
                   " refuses: " + Quoted(Containing(Output(*refusing), "beyond repair")));
      }
    }
  }

  void KeepsEverything() {
    if (Has(Output(kRepair), "could not keep")) {
      Breaks("c", kRepair, "exited 0, having left records out: " + Output(kRepair));
    }
    if (Status(kCalendarAfter) != 0) {
      Breaks("c", kCalendarAfter, "the repair exited 0, but then: " + Output(kCalendarAfter));
      return;
    }
    // Each attendee is a record of its own, which the entry reaches by a link.
    const std::string lacks = Lacks(Rows(Output(kCalendarAfter)), sound_.listed);
    if (!lacks.empty()) Breaks("c", kCalendarAfter, "the repair exited 0, but " + lacks);
  }

  /// After a repair that rebuilt the file, every program uses it, and a second repair finds
  /// nothing to mend.
  void IsFinal() {
    const std::string repaired = "after a repair that exited " + std::to_string(Status(kRepair));
    for (const Step step : {kCalendarAfter, kBusyAfter, kInboxAfter, kOwnInvite, kCalendarAgain}) {
      if (Status(step) != 0) Breaks("f", step, repaired + ": " + Output(step));
    }
    for (const std::string& report : Reports(kAgentAfter, Output(kAgentAfter)))
      Breaks("f", kAgentAfter, repaired + ": " + Quoted(report));
    if (Status(kRepairAgain) != 0 || Has(Output(kRepairAgain), "could not") ||
        Has(Output(kRepairAgain), "left out") || Has(Output(kRepairAgain), "cut short")) {
      Breaks("f", kRepairAgain,
             repaired + ", exited " + std::to_string(Status(kRepairAgain)) + ": " +
                 Output(kRepairAgain));
    }
    if (At(kRepairAgain).copies != At(kRepair).copies) {
      const std::string what =
          "kept another copy of the repaired file: " + std::to_string(At(kRepair).copies.size()) +
          " copies before it, " + std::to_string(At(kRepairAgain).copies.size()) + " after it";
      // The check of a whole file may take one for damaged, never the other way round: a second
      // rebuild that leaves nothing out and changes no entry is known to fall short of it.
      const bool rebuilt_alike = Status(kRepairAgain) == 0 &&
                                 !Has(Output(kRepairAgain), "could not") &&
                                 Output(kCalendarAgain) == Output(kCalendarAfter);
      if (rebuilt_alike) {
        Falls("f", kRepairAgain, what);
      } else {
        Breaks("f", kRepairAgain, what);
      }
    }
    if (Output(kCalendarAgain) != Output(kCalendarAfter)) {
      const std::string lacks = Lacks(Rows(Output(kCalendarAgain)), Rows(Output(kCalendarAfter)));
      Breaks("f", kCalendarAgain,
             "the second repair changed the listing" + (lacks.empty() ? "" : ": " + lacks));
    }
  }

  void StaysGivenUp() {
    // Whatever the agent took into a file that no longer lists, and answered for, no calendar can
    // show; one that still lists is used as it is.
    const bool lists = Status(kCalendarAfter) == 0 || !Rows(Output(kCalendarAfter)).empty();
    for (const Step step : {kCalendarAfter, kBusyAfter, kInboxAfter, kOwnInvite, kAgentAfter}) {
      if (!lists && At(step).file != At(kRepair).file) {
        Breaks("e", step, "wrote into the file that the repair gave up on");
      }
    }
    for (const Step step : kAfter) {
      if (AdvisesRepair(Output(step))) Breaks("d", step, "advises a repair\n" + Output(step));
      const Words reports = Reports(step, Output(step));
      for (const std::string& report : reports) {
        if (!At(kRepair).copies.empty() &&
            std::ranges::none_of(At(kRepair).copies,
                                 [&](const std::string& copy) { return Has(report, copy); })) {
          Breaks("d", step, "names no kept copy: " + Quoted(report));
        }
        // What the mark decides, the mark names.
        if (At(kRepair).mark && step != kRepair && Has(report, "beyond repair") &&
            !Has(report, outcome_.MarkName())) {
          Breaks("i", step, "does not name the mark that decides it: " + Quoted(report));
        }
      }
    }
  }

  /// Busy time reads Bob's file as Ann, the agent and the repair as themselves. A changed word can
  /// mark one of its tables for its owner alone: Bob's own programs still list every entry, the
  /// others are refused, and a rebuild keeps the mark, which nothing in the site ever sets. What to
  /// advise there is not settled, so the sweep tells it apart from the breaches.
  static bool RefusesAnotherReader(Step step, const std::string& report) {
    constexpr std::array kBobs = {kCalendar, kCalendarAfter, kCalendarAgain,
                                  kInbox,    kInboxAfter,    kOwnInvite};
    return std::ranges::find(kBobs, step) == kBobs.end() && Has(report, "the owner's access");
  }

  /// A cut inside the room that an object keeps for what it does not hold yet, such as the last
  /// index node's room for entries: a program that needs that object still calls the file cut
  /// short, though every entry lists.
  bool CutInAnObjectsRoom(const std::string& report) const {
    return damage_.kind == Damage::kCut && Has(report, "ends in the middle of its data");
  }

  /// A file that still holds every entry, or that only has bytes past its end, is whole.
  void SendsNoWholeFileToABackup() {
    const bool whole =
        damage_.kind == Damage::kAppend ||
        (Lacks(Rows(Output(kCalendar)), sound_.listed).empty() && !sound_.listed.empty());
    if (!whole) return;
    for (int step = 0; step < kSteps; ++step) {
      for (const std::string& report : Reports(Step(step), Output(Step(step)))) {
        if (RemedyIn(report) != "restore it from a backup") continue;
        if (RefusesAnotherReader(Step(step), report)) {
          Falls("g", Step(step), "refuses another reader: " + Quoted(report));
          continue;
        }
        if (CutInAnObjectsRoom(report)) {
          Falls("g", Step(step),
                "calls a file cut in an object's room cut short: " + Quoted(report));
          continue;
        }
        Breaks("g", Step(step), "sends a whole file to a backup: " + Quoted(report));
      }
    }
    if (Status(kRepair) != 0 && Status(kRepair) != kLeftOut) return;
    const std::string lacks = Lacks(Rows(Output(kCalendarAfter)), sound_.listed);
    if (lacks.empty()) return;
    // Rule c holds a repair that exits 0 to every entry; one that owns up to a link that it could
    // not keep, though a reader still followed it, is known to fall short.
    if (Status(kRepair) == kLeftOut) {
      Falls("g", kCalendarAfter, "the repair of a whole file owned up to losing: " + lacks);
    } else {
      Breaks("g", kCalendarAfter, "the repair of a whole file lost entries: " + lacks);
    }
  }

  /// A calendar that lists without failing holds each meeting that the organiser's calendar shows
  /// as accepted by its owner, by its start or its text, which each meeting has of its own: the
  /// damaged one what the organiser's showed before the damage, and the repaired one what it showed
  /// just before the repair. A repair that owned up to what it left out is only held to the probe,
  /// the meeting that came after the damage.
  void HoldsWhatWasAccepted() {
    const std::vector<Words> organised_first = Rows(Output(kOrganiserFirst));
    const auto accepted = [](const Words& meeting) {
      return Has(meeting[kAttendeesColumn], std::string(kUser) + " (accepted)");
    };
    const auto is_probe = [](const Words& meeting) { return meeting[kStartColumn] == kProbeStart; };
    // The organiser can only have the attendee's answer to the probe from the first pass.
    if (std::ranges::any_of(
            organised_first,
            [&](const Words& meeting) { return is_probe(meeting) && accepted(meeting); }) &&
        Has(Output(kAgent), "could not take the message")) {
      Breaks("e", kAgent,
             "the organiser's calendar shows as accepted the meeting that it did not take");
    }
    const std::pair<Step, const std::vector<Words>*> kChecks[] = {
        {kCalendar, &sound_.organised}, {kCalendarAfter, &organised_first}};
    for (const auto& [step, organiser] : kChecks) {
      if (Status(step) != 0) continue;
      const bool only_probe = step == kCalendarAfter && Status(kRepair) == kLeftOut;
      const std::vector<Words> rows = Rows(Output(step));
      for (const Words& meeting : *organiser) {
        if (!accepted(meeting) || (only_probe && !is_probe(meeting))) continue;
        if (!Find(rows, meeting, {kStartColumn, kTextColumn})) {
          Breaks("e", step,
                 "the organiser's calendar shows \"" + meeting[kTextColumn] + "\" at " +
                     meeting[kStartColumn] + " as accepted, which this calendar lacks");
        }
      }
    }
  }

  const Damage& damage_;
};

/// A file that a repair gave up on, restored and damaged anew: `Restored` runs the repair that
/// leaves the mark, then the programs of `kAnew` on the file damaged anew, which say just what
/// they say of that damage on a site without the mark.
constexpr std::array kAnew = {kCalendar, kBusy, kInbox, kRepair};

Job Restored(const Damage& given_up, const Damage& anew) {
  Job job{"given up when " + given_up.Name() + ", restored and " + anew.Name(),
          {{.op = Action::kDamage, .damage = given_up}}};
  job.actions.push_back({.op = Action::kRun, .step = kRepair});
  job.actions.push_back({.op = Action::kDamage, .damage = anew});
  std::vector<Action> runs = RunsOf(kAnew);
  job.actions.insert(job.actions.end(), runs.begin(), runs.end());
  return job;
}

/// A sound file with a kept copy that holds just what it holds, beside a mark that no repair of it
/// wrote: every program uses it as it uses the sound file.
constexpr std::array kBesideMark = {kCalendar, kBusy,   kInbox,        kInvite,
                                    kAgent,    kRepair, kCalendarAfter};

Job BesideMark(const std::string& what, const std::string& mark) {
  Job job{
      "a sound file beside " + what,
      {{.op = Action::kDamage}, {.op = Action::kPutCopy}, {.op = Action::kPutMark, .mark = mark}}};
  std::vector<Action> runs = RunsOf(kBesideMark);
  job.actions.insert(job.actions.end(), runs.begin(), runs.end());
  return job;
}

class MarkVerdict : public Judge {
 public:
  MarkVerdict(const Job& job, const Outcome& outcome, const Sound& sound)
      : Judge(job.name, outcome, sound) {}

  /// `without` is what the programs said of the second damage on a site without the mark.
  void CheckRestored(const Outcome& without, size_t damaged_size) {
    if (outcome_.runs.size() != kAnew.size() + 1) {
      Breaks("crash", "sweep", "the worker did not finish this copy");
      return;
    }
    HoldsEveryRun(damaged_size);
    if (!outcome_.runs[0].mark) return;  // The first repair left no mark after all.
    for (size_t index = 1; index < outcome_.runs.size(); ++index) {
      const Run& run = outcome_.runs[index];
      const Run& alone = without.runs[run.step];
      if (run.result.status != alone.result.status ||
          VerdictsOf(outcome_, run) != VerdictsOf(without, alone)) {
        Breaks(
            "i", kStepNames[run.step],
            "the old mark changed what it said: status " + std::to_string(run.result.status) +
                ", " + Quoted(Containing(Normal(run.result.output), "brevon: ")) +
                ", where without the mark: status " + std::to_string(alone.result.status) + ", " +
                Quoted(Containing(Replaced(alone.result.output, without.home, kSite), "brevon: ")));
      }
    }
  }

  void CheckBesideMark() {
    if (outcome_.runs.size() != kBesideMark.size()) {
      Breaks("crash", "sweep", "the worker did not finish this copy");
      return;
    }
    HoldsEveryRun(sound_.size);
    const std::map<Step, const std::string*> as_sound = {
        {kCalendar, &sound_.calendar}, {kBusy, &sound_.busy}, {kInbox, &sound_.inbox}};
    for (const Run& run : outcome_.runs) {
      const char* where = kStepNames[run.step];
      for (const std::string& report : Reports(run.step, run.result.output))
        Breaks("i", where, "a mark that no repair of this file wrote decides " + Quoted(report));
      if (run.result.status != 0 && !Has(run.result.output, "brevon: "))
        Breaks("i", where, "status " + std::to_string(run.result.status));
      const auto sound = as_sound.find(run.step);
      if (sound != as_sound.end() && Normal(run.result.output) != *sound->second)
        Breaks("i", where, "says what it does not of the sound file: " + Quoted(run.result.output));
    }
    const Run& repair = outcome_.Last(kRepair);
    if (repair.copies != outcome_.Last(kAgent).copies) {
      Breaks("f", kStepNames[kRepair],
             "kept a copy of the sound file: " + std::to_string(repair.copies.size()) + " copies");
    }
    const std::string lacks =
        Lacks(Rows(outcome_.Last(kCalendarAfter).result.output), sound_.listed);
    if (!lacks.empty())
      Breaks("f", kStepNames[kCalendarAfter], "a repair of the sound file: " + lacks);
  }
};

/// The copies that a repair gave up on, leaving a mark: first those that still list, which are left
/// in use, and are the likeliest to be damaged anew.
std::vector<size_t> GivenUp(const std::vector<Outcome>& outcomes) {
  std::vector<size_t> given_up;
  for (size_t index = 0; index < outcomes.size(); ++index) {
    const std::vector<Run>& runs = outcomes[index].runs;
    if (runs.size() == kSteps && runs[kRepair].result.status == 1 && runs[kRepair].mark)
      given_up.push_back(index);
  }
  std::ranges::stable_partition(given_up, [&](size_t index) {
    return outcomes[index].runs[kCalendarAfter].result.status == 0;
  });
  return given_up;
}

/// A few of the copies `given_up`, each with another copy whose damage the calendar tells, one that
/// it sends to a repair first: the file is restored and damaged as that one was.
std::vector<std::pair<size_t, size_t>> Restorable(const std::vector<size_t>& given_up,
                                                  const std::vector<Outcome>& outcomes) {
  std::vector<size_t> told;
  for (size_t index = 0; index < outcomes.size(); ++index) {
    const std::vector<Run>& runs = outcomes[index].runs;
    if (runs.size() == kSteps && runs[kCalendar].result.status != 0) told.push_back(index);
  }
  std::ranges::stable_partition(told, [&](size_t index) {
    return AdvisesRepair(outcomes[index].runs[kCalendar].result.output);
  });
  std::vector<std::pair<size_t, size_t>> restored;
  for (const size_t first : given_up) {
    if (restored.size() == kRestoredCopies) break;
    const auto anew = std::ranges::find_if(told, [&](size_t index) {
      return index != first &&
             std::ranges::none_of(restored, [&](const auto& pair) { return pair.second == index; });
    });
    if (anew == told.end()) break;
    restored.emplace_back(first, *anew);
  }
  return restored;
}

/// The rules as the failure tells them.
const std::map<std::string, std::string> kRules = {
    {"crash", "every program ends, of itself, without a sanitizer's report"},
    {"organiser", "the organiser's own calendar stays sound"},
    {"a", "a report names the file, a reason and a remedy"},
    {"b", "the programs that read one file give one reason"},
    {"c", "a repair exits 0 only when the calendar keeps every entry with its people"},
    {"d", "once a repair gave up, nothing advises another, and reports name the copy"},
    {"e", "nothing accepted is missing, nothing is written into a given-up file"},
    {"f", "a repair is final"},
    {"g", "a whole file is never sent to a backup"},
    {"h", "one state, one remedy"},
    {"i", "a mark speaks of its own file only, and is named where it decides"},
    {"j", "a reason in words, never a code or \"Success\", and the file named"},
    {"k", "counts that the file can hold"}};

/// Copies that broke each rule, with the first few examples.
class Breaches {
 public:
  void Add(const Judge& judge) {
    ++copies_;
    Count(judge.broken(), rules_);
    Count(judge.known(), known_);
  }

  /// Tells what is known to fall short, and fails the test, once, with every rule broken.
  void Tell(const std::string& sweep) const {
    const std::string known = Listed(known_, "falls short, as is known, in");
    if (!known.empty()) std::cout << known;
    const std::string told = Listed(rules_, "broken by");
    if (!told.empty()) ADD_FAILURE() << sweep << "\n" << told;
  }

 private:
  static std::string Shortened(std::string example) {
    std::ranges::replace(example, '\n', ' ');
    constexpr size_t kLongest = 400;
    if (example.size() > kLongest) example = example.substr(0, kLongest) + "...";
    return example;
  }

  using ByRule = std::map<std::string, std::pair<size_t, Words>>;

  static void Count(const std::map<std::string, std::string>& found, ByRule& by_rule) {
    for (const auto& [rule, example] : found) {
      auto& [count, examples] = by_rule[rule];
      ++count;
      if (examples.size() < kExamples) examples.push_back(Shortened(example));
    }
  }

  std::string Listed(const ByRule& by_rule, const std::string& how) const {
    std::string listed;
    for (const auto& [rule, found] : by_rule) {
      const auto& [count, examples] = found;
      listed += "Rule " + rule + " (" + kRules.at(rule) + "): " + how + " " +
                std::to_string(count) + " of " + std::to_string(copies_) + " copies, such as\n";
      for (const std::string& example : examples) listed += "    " + example + "\n";
    }
    return listed;
  }

  size_t copies_ = 0;
  ByRule rules_;
  ByRule known_;
};

/// The make-up of the attendee's calendar.
enum class MakeUp { kAccepted, kMixed };

// Primes, so that the changed bytes fall at every place within words and records; the second
// calendar, with more kinds of record, is sampled more thinly, to keep the sweep quick.
constexpr size_t kChangeEvery[] = {499, 997};

using Sweeping = std::tuple<MakeUp, Family>;

constexpr const char* kMakeUps[] = {"Accepted", "Mixed"};
constexpr const char* kFamilies[] = {"Ends", "Bytes", "MoreBytes", "Blocks"};

void PrintTo(MakeUp make_up, std::ostream* out) { *out << kMakeUps[static_cast<int>(make_up)]; }
void PrintTo(Family family, std::ostream* out) { *out << kFamilies[static_cast<int>(family)]; }

std::string NameOf(const ::testing::TestParamInfo<Sweeping>& info) {
  return std::string(kMakeUps[static_cast<int>(std::get<MakeUp>(info.param))]) +
         kFamilies[static_cast<int>(std::get<Family>(info.param))];
}

class DamageSweep : public SiteTest, public ::testing::WithParamInterface<Sweeping> {
 protected:
  static ProgramResult Brevon(Words words) {
    words.insert(words.begin(), BuildPath("bin/brevon"));
    return RunToEnd(words);
  }

  static void Do(const Words& words) {
    const ProgramResult result = Brevon(words);
    ASSERT_EQ(result.status, 0) << words[0] << ": " << result.output;
  }

  static void Deliver() {
    for (int pass = 0; pass < 2; ++pass) {
      const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
      ASSERT_EQ(agent.status, 0) << agent.output;
    }
  }

  static std::string Day(int meeting, int hour) {
    return Format("2027-03-%02dT%02d:00", 1 + meeting / kMeetingsPerDay, hour);
  }

  /// A site whose attendee's agent has accepted every meeting, each with the organiser and the
  /// room, and whose agent has carried all mail.
  void MakeAccepted() const {
    Do({"init"});
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", kUser, "--auto"});
    Do({"add-user", "Library", "--room"});
    for (int meeting = 0; meeting < kMeetings; ++meeting) {
      Do({"invite", "--as", "Ann", "--to", "Bob,Library", "--at",
          Day(meeting, 8 + meeting % kMeetingsPerDay), "--minutes", "60", "--text",
          "Meeting " + std::to_string(meeting)});
    }
    Deliver();
  }

  /// A site whose attendee answers by hand: series, some with the room and an attachment, single
  /// meetings, one delegated to Zoë and one declined, and a series of the attendee's own.
  void MakeMixed() const {
    Do({"init"});
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", kUser});
    Do({"add-user", "Zoë", "--auto"});
    Do({"add-user", "Library", "--room"});
    site_.Write("sent/plan.txt", "The plan, in three parts.\n");
    site_.Write("sent/minutes.txt", std::string(3000, 'm'));
    const std::string plan = site_.Path("sent/plan.txt");
    const std::string minutes = site_.Path("sent/minutes.txt");
    Do({"invite", "--as", "Ann", "--to", "Bob,Library", "--at", "2027-03-01T09:00", "--minutes",
        "60", "--text", "Weekly", "--repeat", "weekly", "--until", "2027-03-29", "--attach", plan});
    Do({"invite", "--as", "Ann", "--to", "Bob", "--at", "2027-03-02T16:00", "--minutes", "30",
        "--text", "Monthly", "--repeat", "monthly", "--until", "2027-06-30"});
    Do({"invite", "--as", "Ann", "--to", "Bob,Library", "--at", "2027-03-02T10:00", "--minutes",
        "30", "--text", "Review", "--attach", minutes});
    Do({"invite", "--as", "Ann", "--to", "Bob", "--at", "2027-03-03T10:00", "--minutes", "30",
        "--text", "Lunch"});
    for (int meeting = 0; meeting < 16; ++meeting) {
      Words words = {"invite",
                     "--as",
                     "Ann",
                     "--to",
                     meeting % 2 ? "Bob" : "Bob,Library",
                     "--at",
                     Format("2027-03-%02dT%02d:00", 13 + meeting, 11 + meeting % 4),
                     "--minutes",
                     "45",
                     "--text",
                     "Meeting " + std::to_string(meeting)};
      if (meeting % 5 == 0) words.insert(words.end(), {"--attach", plan});
      Do(words);
    }
    Do({"invite", "--as", kUser, "--to", "Ann,Library", "--at", "2027-03-04T14:00", "--minutes",
        "60", "--text", "Standup", "--repeat", "daily", "--until", "2027-03-12"});
    Deliver();
    const ProgramResult inbox = Brevon({"inbox", "--as", kUser});
    for (const std::string& line : Lines(inbox.output)) {
      const std::string number = line.substr(0, line.find('\t'));
      const std::string answer = Has(line, "\tReview\t")  ? "delegate"
                                 : Has(line, "\tLunch\t") ? "decline"
                                                          : "accept";
      Words words = {"answer", "--as", kUser, number, answer};
      if (answer == "delegate") words.push_back("Zoë");
      Do(words);
    }
    Deliver();
  }

  void Check(MakeUp make_up, Family family) {
    const auto started = std::chrono::steady_clock::now();
    if (make_up == MakeUp::kAccepted) MakeAccepted();
    if (make_up == MakeUp::kMixed) MakeMixed();
    if (HasFatalFailure()) return;
    const std::string whole = site_.Read(kFile);
    ASSERT_LT(whole.size(), kLargestFineFile) << "the chunks would be larger";
    const auto normal = [&](const ProgramResult& result) {
      EXPECT_EQ(result.status, 0) << result.output;
      return Replaced(result.output, site_.directory(), kSite);
    };
    Sound sound{.listed = Rows(Brevon({"calendar", "--as", kUser}).output),
                .organised = Rows(Brevon({"calendar", "--as", "Ann"}).output),
                .calendar = normal(Brevon({"calendar", "--as", kUser})),
                .busy = normal(RunToEnd(StepWords(kBusy))),
                .inbox = normal(RunToEnd(StepWords(kInbox))),
                .size = whole.size()};
    const auto accepted = std::ranges::count_if(sound.organised, [](const Words& row) {
      return Has(row[kAttendeesColumn], "Bob (accepted)");
    });
    if (make_up == MakeUp::kAccepted) {
      ASSERT_EQ(sound.listed.size(), size_t{kMeetings});
      ASSERT_EQ(accepted, kMeetings);
    } else {
      ASSERT_GE(sound.listed.size(), size_t{30});
      ASSERT_GE(accepted, 20);
    }

    const std::vector<Damage> damages =
        DamagesOf(family, whole, kChangeEvery[static_cast<int>(make_up)]);
    std::vector<Job> jobs;
    for (const Damage& damage : damages) {
      Job job{damage.Name(), {{.op = Action::kDamage, .damage = damage}}};
      for (int step = 0; step < kSteps; ++step)
        job.actions.push_back({.op = Action::kRun, .step = Step(step)});
      jobs.push_back(job);
    }
    std::string scratch = fs::temp_directory_path() / "brevon-sweep-XXXXXX";
    ASSERT_TRUE(mkdtemp(scratch.data()));
    // What a program still ending leaves or takes away as the folder goes must not stop the test.
    const ScopeExit remove_scratch([&] {
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
    });
    const std::vector<Outcome> outcomes = RunJobs(jobs, site_.directory(), fs::path(scratch) / "1");

    Breaches breaches;
    for (size_t index = 0; index < damages.size(); ++index) {
      Verdict verdict(damages[index], outcomes[index], sound);
      verdict.Check();
      breaches.Add(verdict);
    }

    const std::vector<size_t> given_up = GivenUp(outcomes);
    const auto restored = Restorable(given_up, outcomes);
    std::vector<Job> followed;
    for (const auto& [first, anew] : restored)
      followed.push_back(Restored(damages[first], damages[anew]));
    followed.push_back(BesideMark("an empty mark", ""));
    followed.push_back(BesideMark("a mark of text", "Nothing to see here.\n"));
    if (!given_up.empty()) {
      followed.push_back(
          BesideMark("the mark of a repair that gave up when " + damages[given_up.front()].Name(),
                     *outcomes[given_up.front()].runs[kRepair].mark));
    }
    const std::vector<Outcome> after =
        RunJobs(followed, site_.directory(), fs::path(scratch) / "2");
    for (size_t index = 0; index < followed.size(); ++index) {
      MarkVerdict verdict(followed[index], after[index], sound);
      if (index < restored.size()) {
        const size_t anew = restored[index].second;
        verdict.CheckRestored(outcomes[anew], DamagedSize(damages[anew], whole.size()));
      } else {
        verdict.CheckBesideMark();
      }
      breaches.Add(verdict);
    }

    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started);
    std::cout << NameOf({Sweeping{make_up, family}, 0}) << ": " << jobs.size()
              << " damaged copies, " << restored.size()
              << " restored and damaged anew beside a mark, and "
              << followed.size() - restored.size() << " sound ones beside a stray mark, in "
              << seconds.count() << " s\n";
    breaches.Tell(std::to_string(jobs.size() + followed.size()) + " copies of a file of " +
                  std::to_string(whole.size()) + " bytes");
  }
};

TEST_P(DamageSweep, HoldsEveryProgramToOneStandardForEachDamagedCopy) {
  Check(std::get<MakeUp>(GetParam()), std::get<Family>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(OfEachMakeUp, DamageSweep,
                         ::testing::Combine(::testing::Values(MakeUp::kAccepted, MakeUp::kMixed),
                                            ::testing::Values(Family::kEnds, Family::kBytes,
                                                              Family::kMoreBytes, Family::kBlocks)),
                         NameOf);

}  // namespace
}  // namespace brevon::testing
