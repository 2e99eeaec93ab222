// Opening a scene file of deeply nested opticals, as the importer wrote them for a script that
// declares a pigment again and again, each time blending the one before with blue along x: every
// declaration a named pigment holding a copy of all the levels before it. Such a file grows with
// the square of the number of declarations N and its trees nest 3 N levels deep. Opening must
// cost the same per megabyte whatever the depth: BM_OpenDeclaredPigmentChain reports the seconds
// per megabyte at N = 75, 150 and 300, and BM_OpenCostPerMegabyteGrowth the seconds per megabyte
// at 300 against those at 75 (medians of several runs of each), which must stay within 1.5.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "bench/RVLSceneOpenBench.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>

namespace {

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

void BM_OpenDeclaredPigmentChain(benchmark::State &State) {
  RVLBench::OpenEachIteration(State, SavedChain(static_cast<int>(State.range(0))));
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
  RVLBench::ReportOpenGrowth(State, RVLBench::SizeForRun(GrowthRuns, 1), SavedChain(Small),
                             SavedChain(Large), "N=" + std::to_string(Small),
                             "N=" + std::to_string(Large), GrowthTarget);
}
BENCHMARK(BM_OpenCostPerMegabyteGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
