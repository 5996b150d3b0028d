// The main program of every benchmark: prints a row for each measure, or for the named ones.

#include "bench/support/measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace brevon::bench {
namespace {

// Measures are registered by constructors of static objects in other source files, whose order is
// not fixed. A static inside a function is built at the first call, so the list exists whichever
// comes first.
std::vector<MeasureDefinition>& Measures() {
  static std::vector<MeasureDefinition> measures;
  return measures;
}

// Keeps the figure of one side in `seconds` instead of printing a table; Time makes a new one for
// each run.
class SecondsPerItem : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    const Run& run = runs.front();
    const auto items = run.counters.find("items");
    if (run.error_occurred) {
      std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
    } else {
      // The library's time is the total of all iterations. 2 s over 4 iterations of 1000 items
      // gives 0.0005 s for an item.
      seconds = run.real_accumulated_time / run.iterations /
                (items == run.counters.end() ? 1 : items->second.value);
    }
  }

  // Stays NaN when the run reports an error, which is how Report learns of the failure.
  double seconds = NAN;
};

double Time(const MeasureDefinition& measure, const Side& side) {
  // The library keeps its registrations, so without this the sides timed earlier would run again.
  benchmark::ClearRegisteredBenchmarks();
  auto* run = benchmark::RegisterBenchmark(measure.name, side);
  measure.manual_time ? run->UseManualTime() : run->UseRealTime();
  measure.iterations > 0 ? run->Iterations(measure.iterations) : run->MinTime(0.2);
  SecondsPerItem reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.seconds;
}

std::string Duration(double seconds) {
  constexpr const char* kUnits[] = {"s", "ms", "us", "ns"};
  size_t unit = 0;
  // Stops at the first unit that gives at least 1, or at nanoseconds: 0.00025 becomes 0.25 ms and
  // then 250.00us.
  for (; seconds < 1 && unit + 1 < std::size(kUnits); ++unit) seconds *= 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", seconds, kUnits[unit]);
  return text;
}

/// Prints the measure's row and returns whether it is within its limit.
bool Report(const MeasureDefinition& measure) {
  double ours = INFINITY;
  double reference = INFINITY;
  for (int round = 0; round < measure.rounds; ++round) {
    const double our_round = Time(measure, measure.ours);
    const double reference_round = Time(measure, measure.reference);
    // A side that failed ends the measure at once, without a row; its error has been printed by
    // the reporter.
    if (std::isnan(our_round) || std::isnan(reference_round)) return false;
    ours = std::min(ours, our_round);
    reference = std::min(reference, reference_round);
  }
  std::printf("%-20s %12s %12s %8.3f %8.2f\n", measure.name, Duration(ours).c_str(),
              Duration(reference).c_str(), ours / reference, measure.limit);
  std::fflush(stdout);
  return ours / reference <= measure.limit;
}

}  // namespace

Measure::Measure(MeasureDefinition definition) { Measures().push_back(std::move(definition)); }

}  // namespace brevon::bench

int main(int argc, char** argv) {
  const std::vector<std::string> names(argv + 1, argv + argc);
  bool within_limits = true;
  for (const auto& measure : brevon::bench::Measures()) {
    // Without arguments every measure runs; otherwise a name must match exactly. The &= still
    // calls Report after a failure, so one measure over its limit does not stop the rest.
    if (names.empty() || std::ranges::count(names, measure.name))
      within_limits &= brevon::bench::Report(measure);
  }
  return within_limits ? 0 : 1;
}
