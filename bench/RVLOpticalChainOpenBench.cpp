// Opening a scene file of deeply nested opticals, as the importer wrote them for a script that
// declares a pigment again and again, each time blending the one before with blue along x: every
// declaration a named pigment holding a copy of all the levels before it. Such a file grows with
// the square of the number of declarations N and its trees nest 3 N levels deep. Opening must
// cost the same per megabyte whatever the depth: BM_OpenDeclaredPigmentChain reports the seconds
// per megabyte at N = 75, 150 and 300, and BM_OpenCostPerMegabyteGrowth the seconds per megabyte
// at 300 against those at 75 (medians of several runs of each), which must stay within 1.5.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double GrowthTarget = 1.5;
constexpr int GrowthRuns = 5;

// The saved file of the chain of Levels declarations, made once per size.
const std::string &SavedChain(int Levels) {
  static std::map<int, std::string> Files;
  std::string &Bytes = Files[Levels];
  if (Bytes.empty()) {
    RVL::Support::RegisterKernelFactories();
    RVL::PSession Session;
    RVL::Support::AddDeclaredPigmentChain(*Session.Scene(), Levels);
    std::ostringstream Out(std::ios::binary);
    RVL::SaveSceneFile(Out, Session, RVL::PSceneFileWriteOptions());
    Bytes = Out.str();
  }
  return Bytes;
}

// Opens Bytes and answers the seconds it took; the session is destroyed outside the timing.
double SecondsToOpen(benchmark::State &State, const std::string &Bytes) {
  std::istringstream In(Bytes, std::ios::binary);
  RVL::PSceneFileRefusal Refusal;
  const Clock::time_point Start = Clock::now();
  std::unique_ptr<RVL::PSession> Opened =
      RVL::OpenSceneFile(In, "chain.rvl", RVL::PSceneFileReadOptions(), Refusal);
  const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
  if (Opened == nullptr)
    State.SkipWithError(("the saved chain is refused: " + Refusal.Text).c_str());
  return Seconds;
}

double Megabytes(const std::string &Bytes) { return static_cast<double>(Bytes.size()) / 1e6; }

void BM_OpenDeclaredPigmentChain(benchmark::State &State) {
  const std::string &Bytes = SavedChain(static_cast<int>(State.range(0)));
  std::vector<double> Times;
  for (auto _ : State) {
    const double Seconds = SecondsToOpen(State, Bytes);
    State.SetIterationTime(Seconds);
    Times.push_back(Seconds);
  }
  State.counters["MB"] = Megabytes(Bytes);
  State.counters["s_per_MB"] = RVLBench::Median(Times) / Megabytes(Bytes);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes.size()));
}
BENCHMARK(BM_OpenDeclaredPigmentChain)
    ->Arg(75)
    ->Arg(150)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenCostPerMegabyteGrowth(benchmark::State &State) {
  const int Small = 75;
  const int Large = RVLBench::SizeForRun(300, 150);
  const std::string &SmallBytes = SavedChain(Small);
  const std::string &LargeBytes = SavedChain(Large);
  const RVLBench::TUnitRates Rates = RVLBench::MedianUnitRates(
      State, RVLBench::SizeForRun(GrowthRuns, 1), Megabytes(SmallBytes), Megabytes(LargeBytes),
      [&](int Case) { return SecondsToOpen(State, Case == 0 ? SmallBytes : LargeBytes); });
  const double SmallRate = Rates.First, LargeRate = Rates.Second;
  State.counters["s_per_MB_small"] = SmallRate;
  State.counters["s_per_MB_large"] = LargeRate;
  RVLBench::ReportTarget(State,
                         "x seconds per MB of N=" + std::to_string(Small) + " at N=" +
                             std::to_string(Large),
                         LargeRate / SmallRate, GrowthTarget);
}
BENCHMARK(BM_OpenCostPerMegabyteGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
