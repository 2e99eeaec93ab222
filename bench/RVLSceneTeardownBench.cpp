// The teardown of a scene that a runaway import filled, against the building of it. The scene is
// built as the importer builds it: each model named by the identifiers list, joined to the scene
// and inserted, half of them top-level spheres, half the boxes of one union. PScene::Clear then
// deletes it all, as the importer does when its memory budget runs out. The benchmark's time is
// the teardown's. Target: the teardown within 1 times the building at every size (figure
// "x building", also the counter "teardown_over_build"): a teardown that grows with the square of
// the number of objects (as it did, at about two minutes for half a million) passes it at once.
//
// BM_TexturedSceneClose times what File > New, opening over a scene and the program's exit do
// with a scene of spheres each in a texture of its own (as the importer makes them from a script
// that declares a texture per sphere): the session destroyed. The window answers no event
// meanwhile. Target: 0.3 s at 100,000 spheres (figure "s closing"): a scene whose collections are
// emptied from the front, each removal moving every texture behind it, took 1.6 s.
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Names Model as the importer does, joins it to the scene and inserts it into Parent.
void Place(RVL::PScene &Scene, RVL::PObject &Parent, RVL::PModel *Model, const char *Base) {
  std::unique_ptr<RVL::PModel> Made(Model);
  Made->SetName(Scene.IdentifiersList().MakeUniqueValidIdentifier(Base, true));
  Made->Interface().SetScene(&Scene);
  Made->Interface().InsertTo(Parent.Interface().ChildCount(), Parent.Interface());
  Made.release();
}

void Build(RVL::PScene &Scene, int Count) {
  auto &Models = RVL::PFactories::Factories().ModelFactories();
  RVL::PModel *Union = Models.Create(RVL::idCSG);
  Place(Scene, Scene, Union, "Union");
  for (int i = 0; i < Count / 2; ++i) {
    Place(Scene, Scene, Models.Create(RVL::idSphere), "Sphere");
    Place(Scene, *Union, Models.Create(RVL::idBox), "Box");
  }
}

void BM_RunawayImportTeardown(benchmark::State &State) {
  RVL::Support::RegisterKernelFactories();
  const int Count = static_cast<int>(State.range(0));
  double Building = 0;
  double Teardown = 0;
  for (auto _ : State) {
    RVL::PSession Session;
    RVL::PScene &Scene = *Session.Scene();
    const Clock::time_point Start = Clock::now();
    Build(Scene, Count);
    const Clock::time_point Built = Clock::now();
    RVL::PProgressReporter Reporter;
    Scene.Clear(Reporter);
    const Clock::time_point End = Clock::now();
    if (Scene.ChildCount() != 0)
      State.SkipWithError("the scene is not empty");
    const double Seconds = std::chrono::duration<double>(End - Built).count();
    Building += std::chrono::duration<double>(Built - Start).count();
    Teardown += Seconds;
    State.SetIterationTime(Seconds);
  }
  State.counters["teardown_over_build"] = Building > 0 ? Teardown / Building : 0;
  RVLBench::ReportTarget(State, "x building", Building > 0 ? Teardown / Building : 0, 1.0);
  State.counters["objects"] = Count;
}

// The processor time this thread has taken, in seconds.
double ThreadCpuSeconds() {
  timespec Now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// Count spheres, each wearing a plain texture of its own that the scene declares.
void BuildTextured(RVL::PScene &Scene, int Count) {
  auto &Models = RVL::PFactories::Factories().ModelFactories();
  auto &Opticals = RVL::PFactories::Factories().OpticalFactories();
  for (int i = 0; i < Count; ++i) {
    std::unique_ptr<RVL::PPersistent> Made(Opticals.Create(RVL::idNonPatternedTexture));
    auto *Texture = dynamic_cast<RVL::PNonPatternedTexture *>(Made.get());
    if (Texture == nullptr)
      throw RVL::PException("RVLSceneTeardownBench", __LINE__, "no texture factory");
    Made.release();
    Texture->SetName(Scene.IdentifiersList().MakeUniqueValidIdentifier("Texture", true));
    Scene.Attributes.Textures.Add(Texture);
    auto *Sphere = dynamic_cast<RVL::PShape *>(Models.Create(RVL::idSphere));
    Place(Scene, Scene, Sphere, "Sphere");
    Sphere->SetTexture(Texture);
  }
}

void BM_TexturedSceneClose(benchmark::State &State) {
  RVL::Support::RegisterKernelFactories();
  const int Count = static_cast<int>(State.range(0));
  double Closing = 0;
  double ClosingCpu = 0;
  for (auto _ : State) {
    auto Session = std::make_unique<RVL::PSession>();
    BuildTextured(*Session->Scene(), Count);
    if (Session->Scene()->Attributes.Textures.Count() != Count) {
      State.SkipWithError("the textures were not all declared");
      return;
    }
    const Clock::time_point Start = Clock::now();
    const double CpuStart = ThreadCpuSeconds();
    Session.reset();
    const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
    ClosingCpu += ThreadCpuSeconds() - CpuStart;
    Closing += Seconds;
    State.SetIterationTime(Seconds);
  }
  Closing /= static_cast<double>(State.iterations());
  // The processor time beside the wall-clock time: on a busy machine the latter waits for the
  // processor too.
  State.counters["closing_cpu_s"] = ClosingCpu / static_cast<double>(State.iterations());
  State.counters["objects"] = Count;
  RVLBench::ReportTarget(State, "s closing", Closing, 0.3 * Count / 100000.0);
}

BENCHMARK(BM_TexturedSceneClose)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_RunawayImportTeardown)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(500000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
