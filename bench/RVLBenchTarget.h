// One way for every benchmark to say what it measured against what it must reach: the figure
// and the target go out as counters beside Google Benchmark's own times, and the label says
// whether the target holds, so `./bench.sh` can list every figure beside its target at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace RVLBench {

// Which way a figure must lie from its target: a ratio against an anchor must stay at or below
// it, a throughput at or above it.
enum class TTargetSense { AtMost, AtLeast };

// Reports Figure against Target; What names the figure in the label, e.g. "x povray parse".
inline void ReportTarget(benchmark::State &State, const std::string &What, double Figure,
                         double Target, TTargetSense Sense = TTargetSense::AtMost) {
  const bool Met = Sense == TTargetSense::AtMost ? Figure <= Target : Figure >= Target;
  State.counters["figure"] = Figure;
  State.counters["target"] = Target;
  State.SetLabel(What + (Sense == TTargetSense::AtMost ? " <= " : " >= ") + std::to_string(Target) +
                 (Met ? " met" : " MISSED"));
}

// The median of the times of several runs (0 for none): the figure a ratio is taken of, so that
// one run disturbed by the machine does not move it.
inline double Median(std::vector<double> Values) {
  if (Values.empty())
    return 0;
  std::sort(Values.begin(), Values.end());
  const std::size_t Half = Values.size() / 2;
  return Values.size() % 2 != 0 ? Values[Half] : (Values[Half - 1] + Values[Half]) / 2;
}

// The median seconds per unit of two cases timed in turn, Runs times each inside the benchmark's
// loop, so that both meet the machine alike: Time(0) and Time(1) give one run's seconds of the
// first and the second case, whose sizes are FirstUnits and SecondUnits (megabytes, links, ...).
// A benchmark whose cost must grow no faster than its input compares the two.
struct TUnitRates {
  double First;
  double Second;
};
template <typename Timer>
TUnitRates MedianUnitRates(benchmark::State &State, int Runs, double FirstUnits, double SecondUnits,
                           const Timer &Time) {
  std::vector<double> FirstTimes, SecondTimes;
  for (auto _ : State)
    for (int Run = 0; Run < Runs; ++Run) {
      FirstTimes.push_back(Time(0));
      SecondTimes.push_back(Time(1));
    }
  return {Median(FirstTimes) / FirstUnits, Median(SecondTimes) / SecondUnits};
}

} // namespace RVLBench
