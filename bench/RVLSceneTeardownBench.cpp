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
//
// BM_FailedUnionTeardown imports a union of N boxes made by a #while, with an unknown word before
// its closing brace (a typo in a generated script): the import builds the boxes, fails at the
// word and deletes what it built, and the scene it ran into is deleted after it, as the script
// editor discards it. The building is the time up to a #debug just before the word, the teardown
// the rest. Target: the teardown within 1 times the building (figure "x building"); boxes
// deleted one by one from the front of the scene's index of solids took 18.7 s for 400,000.
//
// BM_CancelledUnionTeardown imports a runaway union (#while (1) box { 0, 1 } #end) and cancels it
// from the progress report once it holds N boxes, as the progress window's Cancel does. Target:
// the teardown, from the cancel to the scene deleted, within 1 times the building (figure
// "x building").
//
// BM_CancelledUnionTeardownSeconds cancels the runaway union at a million boxes as the script
// editor runs it: into a scene of the import's own that goes whole after a cancel, which the main
// window deletes between its events, 40 ms at a time. Target: the import returns within 1 s of
// the cancel (figure "s after cancel"), so that Cancel ends the import within a second of the
// click; the counters give the longest of the slices the window then spends deleting
// ("longest_slice_s") and the whole teardown ("teardown_s"). The union taken out of the scene's
// names and indexes a box at a time before the import returned took 0.9 to 1.3 s.
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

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

// The script open in the editor under its one name.
class PScriptFile : public RVLTextFile, public RVLTextEditorManager {
public:
  explicit PScriptFile(std::string AText) : FText(std::move(AText)) {}
  std::string FileName() const override { return "/bench/teardown.pov"; }
  std::string EditorText() const override { return FText; }
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<PScriptFile *>(this) : nullptr;
  }

private:
  std::string FText;
};

// The times of one import that ends without a scene: from its start to the point where it stops
// building, from there to the import's return, and to the scene it ran into deleted.
struct PStoppedImport {
  double Building = 0;
  double Returned = 0;
  double Teardown = 0;
  // The processor time of the teardown: on a busy machine the wall-clock time waits for the
  // processor too.
  double TeardownCpu = 0;
  // The longest slice of a teardown in slices, as the main window deletes a session.
  double LongestSlice = 0;
  bool Stopped = false;
};

// Imports Script into a new scene of its own and deletes the scene. The building ends at the
// first #debug message or at the report where CancelAt boxes stand in the scene (then cancelled),
// whichever comes first; Stopped tells whether the import ended as it should have: cancelled
// when CancelAt is given, else failed. InSlices runs the import as the script editor does, into a
// scene that goes whole after a failure, and deletes the scene as the main window deletes a
// session it released: in slices of 40 ms, the clearing rechecked between them.
PStoppedImport ImportStopped(const std::string &Script, int CancelAt, bool InSlices = false) {
  RVL::Support::RegisterKernelFactories();
  RVL::TRVLImporterOptions Options;
  RVL::PPovParser Parser(&Options);
  PScriptFile Editor(Script);
  std::unique_ptr<RVL::PScene> Scene(RVL::PFactories::Factories().SceneFactory()->Create());
  // A report at every check, every thousand tokens or so, as a Cancel clicked asks for.
  Parser.ProgressInterval = {};
  Parser.SceneDiscardedOnFailure = InSlices;
  Clock::time_point Stop{};
  double StopCpu = 0;
  bool Failed = false;
  bool Cancelled = false;
  auto Stopping = [&] {
    if (Stop != Clock::time_point{})
      return;
    Stop = Clock::now();
    StopCpu = ThreadCpuSeconds();
  };
  Parser.OnDebug = [&](int, const char *, const char *) { Stopping(); };
  Parser.OnProgress = [&](int, int, int, const char *, bool &Cancel) {
    if (CancelAt <= 0 || Scene->Solids().Count() < CancelAt)
      return;
    Cancel = true;
    Stopping();
  };
  Parser.OnError = [&](int, const char *, const char *) { Failed = true; };
  Parser.OnCancel = [&] { Cancelled = true; };
  const Clock::time_point Start = Clock::now();
  Parser.Parse(Scene.get(), Editor.FileName().c_str(), &Editor);
  const Clock::time_point Returned = Clock::now();
  double LongestSlice = 0;
  if (InSlices)
    for (bool Empty = false; !Empty;) {
      const Clock::time_point SliceStart = Clock::now();
      Empty = Scene->ClearUntil(SliceStart + std::chrono::milliseconds(40));
      LongestSlice =
          std::max(LongestSlice, std::chrono::duration<double>(Clock::now() - SliceStart).count());
    }
  Scene.reset();
  const Clock::time_point End = Clock::now();
  const double EndCpu = ThreadCpuSeconds();
  PStoppedImport Result;
  Result.Stopped = Stop != Clock::time_point{} && (CancelAt > 0 ? Cancelled : Failed && !Cancelled);
  if (Result.Stopped) {
    Result.Building = std::chrono::duration<double>(Stop - Start).count();
    Result.Returned = std::chrono::duration<double>(Returned - Stop).count();
    Result.Teardown = std::chrono::duration<double>(End - Stop).count();
    Result.TeardownCpu = EndCpu - StopCpu;
    Result.LongestSlice = LongestSlice;
  }
  return Result;
}

void ReportStoppedImport(benchmark::State &State, const char *Script, int CancelAt,
                         bool InSeconds) {
  double Building = 0;
  double Returned = 0;
  double Teardown = 0;
  double TeardownCpu = 0;
  double LongestSlice = 0;
  for (auto _ : State) {
    const PStoppedImport Run = ImportStopped(Script, CancelAt, InSeconds);
    if (!Run.Stopped) {
      State.SkipWithError("the import did not stop where it should have");
      return;
    }
    Building += Run.Building;
    Returned += Run.Returned;
    Teardown += Run.Teardown;
    TeardownCpu += Run.TeardownCpu;
    LongestSlice = std::max(LongestSlice, Run.LongestSlice);
    State.SetIterationTime(InSeconds ? Run.Returned : Run.Teardown);
  }
  const double Runs = static_cast<double>(State.iterations());
  State.counters["building_s"] = Building / Runs;
  State.counters["returned_s"] = Returned / Runs;
  State.counters["teardown_s"] = Teardown / Runs;
  State.counters["teardown_cpu_s"] = TeardownCpu / Runs;
  State.counters["teardown_over_build"] = Building > 0 ? Teardown / Building : 0;
  State.counters["objects"] = static_cast<double>(State.range(0));
  if (InSeconds) {
    State.counters["longest_slice_s"] = LongestSlice;
    RVLBench::ReportTarget(State, "s after cancel", Returned / Runs, 1.0);
  } else {
    RVLBench::ReportTarget(State, "x building", Building > 0 ? Teardown / Building : 0, 1.0);
  }
}

std::string FailedUnionScript(int Count) {
  return "union {\n"
         "  #declare I = 0;\n"
         "  #while (I < " +
         std::to_string(Count) +
         ")\n"
         "    box { 0, 1 }\n"
         "    #declare I = I + 1;\n"
         "  #end\n"
         "  #debug \"built\\n\"\n"
         "  unknown_word\n"
         "}\n";
}

const char *const RunawayUnionScript = "union { #while (1) box { 0, 1 } #end }\n";

void BM_FailedUnionTeardown(benchmark::State &State) {
  ReportStoppedImport(State, FailedUnionScript(static_cast<int>(State.range(0))).c_str(), 0, false);
}

void BM_CancelledUnionTeardown(benchmark::State &State) {
  ReportStoppedImport(State, RunawayUnionScript, static_cast<int>(State.range(0)), false);
}

void BM_CancelledUnionTeardownSeconds(benchmark::State &State) {
  ReportStoppedImport(State, RunawayUnionScript, static_cast<int>(State.range(0)), true);
}

BENCHMARK(BM_FailedUnionTeardown)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_CancelledUnionTeardown)
    ->Arg(25000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_CancelledUnionTeardownSeconds)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
