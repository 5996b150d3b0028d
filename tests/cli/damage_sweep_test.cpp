// One sweep of damage over an attendee's calendar: cut at every chunk boundary and at odd lengths,
// and one byte changed at every Nth offset. For each damaged copy, everything that the client and
// the agent say is held to one standard:
//   a. a report of damage names the file by its host path, gives a reason and a remedy, and no bare
//      code or "no reason";
//   b. the programs that read the same file give the same reason;
//   c. a repair exits 0 only when the rebuilt calendar lists every entry, with its people, that
//      the file held;
//   d. once a repair has given up, nothing advises another, and each report names the kept copy;
//   e. nobody is told that the attendee accepted a meeting that the attendee's calendar lacks, and
//      nothing is taken into a file that a repair gave up on.
// The programs run in a few workers, each on a copy of the site; the checks run here afterwards.

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "platform/owner.h"
#include "platform/text.h"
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
// A prime, so that the changed bytes fall at every place within words and records.
constexpr size_t kChangeEvery = 499;
constexpr char kChange = 0x5A;
constexpr int kMeetings = 50;
constexpr int kMeetingsPerDay = 8;
constexpr int kPatienceMilliseconds = 60'000;
constexpr int kHung = -2;
/// How `brevon repair` ends when it rebuilt the file but had to leave something out.
constexpr int kLeftOut = 3;

constexpr char kUser[] = "Bob";
constexpr char kFile[] = "users/bob.brv";
constexpr const char* kRepairAdvice[] = {"brevon repair", "should be repaired", "Repair it"};

struct Damage {
  enum Kind { kCut, kChange } kind;
  size_t at;
  char change = kChange;  ///< What a change turns over in the byte.

  std::string Name() const {
    if (kind == kCut) return "cut to " + std::to_string(at);
    return "changed at " + std::to_string(at) + (change == kChange ? "" : " (every bit)");
  }

  void ApplyTo(std::string& bytes) const {
    if (kind == kCut) {
      bytes.resize(at);
    } else {
      bytes[at] = static_cast<char>(bytes[at] ^ change);
    }
  }
};

/// Bytes whose every bit turned over leave a file that a repair rebuilds but that does not open
/// after: where a table is described, or the list of who may use the file, which then no longer
/// gives Bob the owner's access to his own file.
constexpr size_t kEveryBitAt[] = {11110, 13130, 14847};

std::vector<Damage> DamagesOf(size_t size) {
  std::vector<Damage> damages;
  for (const size_t odd : {size_t{0}, size_t{1}, size_t{100}, size_t{511}, size_t{513}, size - 1})
    damages.push_back({Damage::kCut, odd});
  for (size_t at = kChunkSize; at < size; at += kChunkSize) damages.push_back({Damage::kCut, at});
  for (size_t at = 0; at < size; at += kChangeEvery) damages.push_back({Damage::kChange, at});
  for (const size_t at : kEveryBitAt) damages.push_back({Damage::kChange, at, '\xFF'});
  return damages;
}

/// What is run for each damaged copy, in this order.
enum Step {
  kCalendar,
  kBusy,
  kInvite,
  kAgent,
  kOrganiserFirst,
  kRepair,
  kCalendarAfter,
  kAgentAfter,
  kOrganiser,
  kSteps
};

constexpr const char* kStepNames[kSteps] = {"calendar",
                                            "busy",
                                            "invite",
                                            "agent",
                                            "organiser's calendar after the agent",
                                            "repair",
                                            "calendar after repair",
                                            "agent after repair",
                                            "organiser's calendar"};

constexpr char kProbeStart[] = "2027-04-01T09:00";

Words StepWords(Step step) {
  const std::string brevon = BuildPath("bin/brevon");
  const std::string agent = BuildPath("bin/BRVAGNT");
  switch (step) {
    case kCalendar:
    case kCalendarAfter:
      return {brevon, "calendar", "--as", kUser};
    case kBusy:
      return {brevon, "busy", "--as", "Ann", kUser, "--from", "2027-03-01", "--to", "2027-04-02"};
    case kInvite:
      return {brevon, "invite",    "--as",      "Ann", "--to",   "Bob,Library",
              "--at", kProbeStart, "--minutes", "60",  "--text", "Probe"};
    case kAgent:
    case kAgentAfter:
      return {agent, "--once"};
    case kRepair:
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

/// What the programs said of one damaged copy, and the copies that a repair kept.
struct Outcome {
  std::string home;  ///< The site's directory, as the messages name it.
  std::array<ProgramResult, kSteps> runs;
  std::array<std::string, kSteps> files;  ///< A digest of the damaged file after each step.
  Words copies;                           ///< Host paths of the user's NAME.OLD and NAME.N.OLD.

  std::string FileName() const { return home + "/" + kFile; }
};

/// Runs every step on each damage of `damages` from the `worker`th on, `workers` apart, on a copy
/// of `pristine`, and leaves what they said in `scratch`. Runs as a child: returns a status.
int Sweep(const std::vector<Damage>& damages, size_t worker, size_t workers,
          const fs::path& pristine, const fs::path& scratch) {
  const fs::path home = scratch / ("site" + std::to_string(worker));
  setenv("BREVON_HOME", home.c_str(), true);
  const std::string whole = ReadFile(pristine / kFile);
  for (size_t index = worker; index < damages.size(); index += workers) {
    fs::remove_all(home);
    fs::copy(pristine, home, fs::copy_options::recursive);
    std::string damaged = whole;
    damages[index].ApplyTo(damaged);
    WriteFile(home / kFile, damaged);

    const fs::path results = scratch / std::to_string(index);
    fs::create_directory(results);
    WriteFile(results / "home", home.string());
    for (int step = 0; step < kSteps; ++step) {
      const fs::path output = results / std::to_string(step);
      const int status = RunWithin(StepWords(Step(step)), output);
      WriteFile(output.string() + ".status", std::to_string(status));
      WriteFile(output.string() + ".file",
                std::to_string(std::hash<std::string>()(ReadFile(home / kFile))));
    }
    std::string copies;
    const std::string stem = fs::path(kFile).stem().string() + ".";
    for (const auto& entry : fs::directory_iterator(home / fs::path(kFile).parent_path())) {
      const std::string name = entry.path().filename();
      if (name.starts_with(stem) && name.ends_with(".OLD")) copies += entry.path().string() + "\n";
    }
    WriteFile(results / "copies", copies);
  }
  return 0;
}

Outcome ReadOutcome(const fs::path& results) {
  Outcome outcome{.home = ReadFile(results / "home")};
  for (int step = 0; step < kSteps; ++step) {
    const fs::path output = results / std::to_string(step);
    outcome.runs[step] = {std::stoi(ReadFile(output.string() + ".status")), ReadFile(output)};
    outcome.files[step] = ReadFile(output.string() + ".file");
  }
  outcome.copies = Lines(ReadFile(results / "copies"));
  return outcome;
}

/// The lines of a step's output that report a failure, without the program's prefix: a client's
/// complaints, and the errors and warnings in an agent's log.
Words Reports(Step step, const std::string& output) {
  const bool agent = step == kAgent || step == kAgentAfter;
  Words reports;
  for (const std::string& line : Lines(output)) {
    if (!agent) {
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

class DamageSweep : public SiteTest {
 protected:
  static ProgramResult Brevon(Words words) {
    words.insert(words.begin(), BuildPath("bin/brevon"));
    return RunToEnd(words);
  }

  static void Do(const Words& words) {
    const ProgramResult result = Brevon(words);
    ASSERT_EQ(result.status, 0) << words[0] << ": " << result.output;
  }

  /// A site whose attendee has accepted every meeting, each with the organiser and the room, and
  /// whose agent has carried all mail.
  void MakeSite() const {
    Do({"init"});
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", kUser, "--auto"});
    Do({"add-user", "Library", "--room"});
    for (int meeting = 0; meeting < kMeetings; ++meeting) {
      const std::string start = Format("2027-03-%02dT%02d:00", 1 + meeting / kMeetingsPerDay,
                                       8 + meeting % kMeetingsPerDay);
      Do({"invite", "--as", "Ann", "--to", "Bob,Library", "--at", start, "--minutes", "60",
          "--text", "Meeting " + std::to_string(meeting)});
    }
    for (int pass = 0; pass < 2; ++pass) {
      const ProgramResult agent = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
      ASSERT_EQ(agent.status, 0) << agent.output;
    }
  }
};

/// Holds one damaged copy's outcome to the standard; each failure names the damage and the rule.
class Verdict {
 public:
  Verdict(std::string damage, const Outcome& outcome, const std::vector<Words>& listed,
          const std::vector<Words>& organised)
      : damage_(std::move(damage)), outcome_(outcome), listed_(listed), organised_(organised) {}

  void Check() {
    Ran();
    NamesFileReasonAndRemedy();
    GivesOneReason();
    if (Status(kRepair) == 0) KeepsEverything();
    if (Status(kRepair) == 1) StaysGivenUp();
    HoldsWhatWasAccepted();
  }

  /// The rules that this copy broke.
  const std::set<std::string>& broken() const { return broken_; }

 private:
  int Status(Step step) const { return outcome_.runs[step].status; }
  const std::string& Output(Step step) const { return outcome_.runs[step].output; }

  /// Reports the first breach of each rule by each step for this copy.
  void Breaks(const std::string& rule, Step step, const std::string& what) {
    broken_.insert(rule);
    if (!reported_.emplace(rule, step).second) return;
    ADD_FAILURE() << damage_ << ": rule " << rule << ", " << kStepNames[step] << ": " << what;
  }

  void Ran() {
    for (int step = 0; step < kSteps; ++step) {
      const ProgramResult& run = outcome_.runs[step];
      const bool client = step != kAgent && step != kAgentAfter;
      // A repair may end in a status of its own; the client's commands end in 0 or 1.
      const bool sound_status =
          run.status >= 0 && run.status < 128 && (step == kRepair || !client || run.status <= 1);
      if (!sound_status || Has(run.output, "Sanitizer") || Has(run.output, "runtime error")) {
        Breaks("crash", Step(step),
               (run.status == kHung ? "still running after a minute"
                                    : "status " + std::to_string(run.status)) +
                   "\n" + run.output);
      }
    }
    // The organiser's own calendar is sound.
    for (const Step step : {kInvite, kOrganiserFirst, kOrganiser}) {
      if (Status(step) != 0) Breaks("organiser", step, Output(step));
    }
  }

  void NamesFileReasonAndRemedy() {
    for (int step = 0; step < kSteps; ++step) {
      const Words reports = Reports(Step(step), Output(Step(step)));
      if (step == kRepair && Status(kRepair) == kLeftOut) {
        if (!Has(Output(kRepair), "Repaired.") || !Has(Output(kRepair), outcome_.FileName()))
          Breaks("a", kRepair, "left something out without naming the file\n" + Output(kRepair));
        continue;
      }
      if (step != kAgent && step != kAgentAfter && Status(Step(step)) != 0 && reports.empty()) {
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
                     (remedy ? "" : "no remedy; ") + (non_reason ? "no reason; " : "") + "\"" +
                     report + "\"");
        }
      }
    }
  }

  /// The reasons of the reports of `steps`, with the step that gave each.
  std::vector<std::pair<Step, std::string>> ReasonsOf(std::initializer_list<Step> steps) const {
    std::vector<std::pair<Step, std::string>> reasons;
    for (const Step step : steps) {
      for (const std::string& report : Reports(step, Output(step)))
        reasons.emplace_back(step, ReasonIn(report, outcome_.FileName()));
    }
    return reasons;
  }

  void Agree(const std::vector<std::pair<Step, std::string>>& reasons) {
    for (const auto& [step, reason] : reasons) {
      if (reason != reasons.front().second) {
        Breaks("b", step,
               "\"" + reason + "\", where " + kStepNames[reasons.front().first] + " gave \"" +
                   reasons.front().second + "\"");
      }
    }
  }

  /// The file as damaged is read by the calendar, busy time and the agent, and then by the repair;
  /// once a repair has given up, the calendar and the agent read what it left. A repair may find
  /// more than those that sent the user to it.
  void GivesOneReason() {
    const auto before = ReasonsOf({kCalendar, kBusy, kAgent});
    Agree(before);
    if (Status(kRepair) == 0 || Status(kRepair) == kLeftOut) return;
    const auto after = ReasonsOf({kRepair, kCalendarAfter, kAgentAfter});
    Agree(after);
    const bool sent_to_repair =
        std::ranges::any_of(std::initializer_list<Step>{kCalendar, kBusy, kAgent},
                            [&](Step step) { return AdvisesRepair(Output(step)); });
    if (!before.empty() && !after.empty() && after.front().first == kRepair && !sent_to_repair &&
        after.front().second != before.front().second) {
      Breaks("b", kRepair,
             "\"" + after.front().second + "\", where " + kStepNames[before.front().first] +
                 " gave \"" + before.front().second + "\"");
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
    const std::vector<Words> rows = Rows(Output(kCalendarAfter));
    Words gone;
    Words unpeopled;
    for (const Words& row : listed_) {
      const Words* kept = Find(rows, row, {kIdColumn, kStartColumn, kTextColumn});
      if (!kept) gone.push_back(row[kTextColumn]);
      if (kept && PeopleIn(*kept) < PeopleIn(row)) unpeopled.push_back(row[kTextColumn]);
    }
    const auto count = [&](const Words& entries, const char* what) {
      return std::to_string(entries.size()) + " of " + std::to_string(listed_.size()) +
             " entries " + what + ", \"" + entries.front() + "\" first; ";
    };
    if (!gone.empty() || !unpeopled.empty()) {
      Breaks("c", kCalendarAfter,
             "the repair exited 0, but " + (gone.empty() ? "" : count(gone, "are gone")) +
                 (unpeopled.empty() ? "" : count(unpeopled, "have lost people")));
    }
  }

  void StaysGivenUp() {
    // Whatever the agent took into such a file, and answered for, no calendar can show.
    for (const Step step : {kCalendarAfter, kAgentAfter}) {
      if (outcome_.files[step] != outcome_.files[kRepair]) {
        Breaks("e", step, "wrote into the file that the repair gave up on");
      }
    }
    for (const Step step : {kRepair, kCalendarAfter, kAgentAfter}) {
      if (AdvisesRepair(Output(step))) Breaks("d", step, "advises a repair\n" + Output(step));
      if (outcome_.copies.empty()) continue;
      for (const std::string& report : Reports(step, Output(step))) {
        if (std::ranges::none_of(outcome_.copies,
                                 [&](const std::string& copy) { return Has(report, copy); })) {
          Breaks("d", step, "names no kept copy: \"" + report + "\"");
        }
      }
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
        {kCalendar, &organised_}, {kCalendarAfter, &organised_first}};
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

  std::string damage_;
  const Outcome& outcome_;
  const std::vector<Words>& listed_;     ///< The attendee's calendar before the damage.
  const std::vector<Words>& organised_;  ///< The organiser's, before the damage.
  std::set<std::string> broken_;
  std::set<std::pair<std::string, Step>> reported_;
};

TEST_F(DamageSweep, HoldsEveryProgramToOneStandardForEachDamagedCopy) {
  MakeSite();
  const std::string whole = site_.Read(kFile);
  ASSERT_LT(whole.size(), kLargestFineFile) << "the chunks would be larger";
  const std::vector<Words> listed = Rows(Brevon({"calendar", "--as", kUser}).output);
  const std::vector<Words> organised = Rows(Brevon({"calendar", "--as", "Ann"}).output);
  ASSERT_EQ(listed.size(), size_t{kMeetings});
  ASSERT_EQ(
      std::ranges::count_if(
          organised, [](const Words& row) { return Has(row[kAttendeesColumn], "Bob (accepted)"); }),
      kMeetings);

  const std::vector<Damage> damages = DamagesOf(whole.size());
  std::string scratch = fs::temp_directory_path() / "brevon-sweep-XXXXXX";
  ASSERT_TRUE(mkdtemp(scratch.data()));
  const ScopeExit remove_scratch([&] { fs::remove_all(scratch); });
  // A few processors, leaving the rest to the tests that run beside this one.
  const size_t count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  std::vector<Child> workers;
  for (size_t worker = 0; worker < count; ++worker) {
    workers.emplace_back(
        [&, worker] { return Sweep(damages, worker, count, site_.directory(), scratch); });
  }
  for (Child& worker : workers) ASSERT_EQ(worker.Wait(), 0);

  std::map<std::string, int> breaches;
  for (size_t index = 0; index < damages.size(); ++index) {
    const Outcome outcome = ReadOutcome(fs::path(scratch) / std::to_string(index));
    Verdict verdict(damages[index].Name(), outcome, listed, organised);
    verdict.Check();
    for (const std::string& rule : verdict.broken()) ++breaches[rule];
  }
  for (const auto& [rule, copies] : breaches)
    std::cout << "Rule " << rule << " broken by " << copies << " of " << damages.size()
              << " damaged copies\n";
}

}  // namespace
}  // namespace brevon::testing
