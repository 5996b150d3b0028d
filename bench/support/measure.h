// A measure: our code against a reference, both timed in the same run, with a limit on the ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace brevon::bench {

/// One side, as an ordinary benchmark function. Its figure is the wall time of one iteration,
/// divided by `Items` if it calls that. `state.SkipWithError` fails the measure.
using Side = std::function<void(benchmark::State&)>;

/// Says that each iteration handled `count` items.
inline void Items(benchmark::State& state, int64_t count) { state.counters["items"] = count; }

struct MeasureDefinition {
  const char* name;
  double limit;
  Side ours;
  Side reference;
  int iterations = 0;        ///< Fixed, for a side with a slow set-up; 0 lets the library choose.
  int rounds = 3;            ///< The sides take turns, and each one's best round counts.
  bool manual_time = false;  ///< The sides call `state.SetIterationTime`.
};

/// Registers a measure: `const Measure kCommit({.name = "db-commit", .limit = 1.2, ...});`
struct Measure {
  explicit Measure(MeasureDefinition definition);
};

}  // namespace brevon::bench
