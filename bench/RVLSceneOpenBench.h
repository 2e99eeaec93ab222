// What the benchmarks of opening saved scenes share: the time of one open of a file's bytes, the
// seconds per megabyte of one size opened again and again, and the growth of that cost from a
// small file to a large one. A reader whose cost per megabyte grows with the file is the fault
// they look for, so each reports per megabyte rather than per file.
#pragma once

#include "bench/RVLBenchTarget.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RVLBench {

inline double Megabytes(const std::string &Bytes) {
  return static_cast<double>(Bytes.size()) / 1e6;
}

// Opens Bytes, a saved scene, and answers the seconds it took; the session is destroyed outside
// the timing. Empty bytes stand for a scene that could not be made, and a refusal is an error of
// the benchmark: either way the case ends with the reason rather than with a figure.
inline double SecondsToOpenScene(benchmark::State &State, const std::string &Bytes) {
  if (Bytes.empty()) {
    State.SkipWithError("the scene to open could not be made");
    return 0;
  }
  std::istringstream In(Bytes, std::ios::binary);
  RVL::PSceneFileRefusal Refusal;
  const auto Start = std::chrono::steady_clock::now();
  std::unique_ptr<RVL::PSession> Opened =
      RVL::OpenSceneFile(In, "bench.rvl", RVL::PSceneFileReadOptions(), Refusal);
  const double Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  if (Opened == nullptr)
    State.SkipWithError(("the saved scene is refused: " + Refusal.Text).c_str());
  return Seconds;
}

// The body of a benchmark that opens one size of file per argument: each iteration's time, and
// the median seconds per megabyte.
inline void OpenEachIteration(benchmark::State &State, const std::string &Bytes) {
  std::vector<double> Times;
  for (auto _ : State) {
    const double Seconds = SecondsToOpenScene(State, Bytes);
    State.SetIterationTime(Seconds);
    Times.push_back(Seconds);
  }
  State.counters["MB"] = Megabytes(Bytes);
  State.counters["s_per_MB"] = Megabytes(Bytes) > 0 ? Median(Times) / Megabytes(Bytes) : 0;
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
}

// Opens the two files in turn, Runs times each, and reports the large one's seconds per megabyte
// against the small one's, which must stay at or below Target. SmallName and LargeName say what
// the two files hold in the label (e.g. "N=75").
inline void ReportOpenGrowth(benchmark::State &State, int Runs, const std::string &SmallBytes,
                             const std::string &LargeBytes, const std::string &SmallName,
                             const std::string &LargeName, double Target) {
  const TUnitRates Rates =
      MedianUnitRates(State, Runs, Megabytes(SmallBytes), Megabytes(LargeBytes), [&](int Case) {
        return SecondsToOpenScene(State, Case == 0 ? SmallBytes : LargeBytes);
      });
  State.counters["s_per_MB_small"] = Rates.First;
  State.counters["s_per_MB_large"] = Rates.Second;
  ReportTarget(State, "x seconds per MB of " + SmallName + " at " + LargeName,
               Rates.Second / Rates.First, Target);
}

} // namespace RVLBench
