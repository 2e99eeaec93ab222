// The program's memory for a scene of 20 000 objects: spheres, each in an inline texture of its
// own, made by a #while, imported by the importer into a session of the main window's making and
// installed as the script editor's Replace Current Scene installs it (scene tree, objects time
// line, material editor); then saved and reopened through File > Open's reader; then closed by
// File > New. Each figure is the process's resident memory above the idle program's, in MB, read
// after Qt has handled the events the change posted: the imported scene and the reopened one at
// most 150 MB each, and after File > New at most 15 MB (what the scene took goes back to the
// system), read once the main window has deleted the closed scenes, which it does between events
// after the click.
//
// Beside the memory, BM_ReopenAgainstImport times what a user waits for: opening the saved file
// through File > Open against importing the script it came from, each into the program after
// File > New, in processor time (the machine is shared). Reopening should take no longer than the
// import (a ratio of at most 1).
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Parser/Tavrel3DParser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int MemoryBenchObjectCount = RVLBench::SizeForRun(20000, 200);
constexpr double SceneTargetMB = 150.0;
constexpr double ClosedTargetMB = 15.0;
constexpr double ReopenTarget = 1.0;
// The reopen ratio is the median of this many runs of both ways.
const int ReopenRuns = RVLBench::SizeForRun(3, 1);

class PMemoryBenchScript : public RVLTextEditorManager, public RVLTextFile {
public:
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<PMemoryBenchScript *>(this) : nullptr;
  }
  std::string FileName() const override { return "/bench/spheres.pov"; }
  std::string EditorText() const override {
    return RVL::Bench::TexturedSpheresScript(MemoryBenchObjectCount);
  }
};

// The process's resident memory in MB, after the events posted so far were handled.
double ResidentMB() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  long Pages = 0, Resident = 0;
  std::ifstream Statm("/proc/self/statm");
  Statm >> Pages >> Resident;
  return static_cast<double>(Resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

struct TMemoryBench {
  TMemoryBench() {
    static char Name[] = "RVLSceneMemoryBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name);
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    ::malloc_trim(0);
    IdleMB = ResidentMB();
  }

  std::unique_ptr<QApplication> Application;
  std::unique_ptr<QTemporaryDir> Home;
  double IdleMB = 0;
};

TMemoryBench &MemoryBench() {
  static TMemoryBench Made;
  return Made;
}

// Imports the script into a session the main window made and installs it as the document.
bool ImportIntoProgram() {
  RVL::TForm_Main &Main = *RVL::Form_Main;
  std::unique_ptr<RVL::PSession> Imported = Main.NewImportSession();
  if (Imported == nullptr)
    return false;
  bool Failed = false;
  {
    RVL::PPovParser Parser(Main.OptionsManager().ImporterOptions());
    PMemoryBenchScript Script;
    Parser.OnError = [&Failed](int Line, const char *Text, const char *) {
      std::fprintf(stderr, "import failed at line %d: %s\n", Line, Text);
      Failed = true;
    };
    Parser.Parse(Imported->Scene(), Script.FileName().c_str(), &Script);
  }
  if (Failed || Imported->Scene()->ChildCount() != MemoryBenchObjectCount)
    return false;
  Main.InstallImportedSession(std::move(Imported));
  return true;
}

// One scene's figure: Measure runs with the scene in the program and answers its MB above idle.
void RunScene(benchmark::State &State, const char *What, double Target,
              const std::function<bool(double &)> &Measure) {
  TMemoryBench &Bench = MemoryBench();
  double Figure = 0;
  for (auto _ : State) {
    double Resident = 0;
    if (!Measure(Resident)) {
      State.SkipWithError("the scene was not imported, saved or reopened");
      return;
    }
    Figure = Resident - Bench.IdleMB;
  }
  State.counters["idle_MB"] = Bench.IdleMB;
  RVLBench::ReportTarget(State, What, Figure, Target);
}

std::string SavedScenePath() { return MemoryBench().Home->path().toStdString() + "/spheres.rvl"; }

// Imports, saves and reopens the scene; the scene stays in the program.
bool ImportSaveAndReopen() {
  RVL::TForm_Main &Main = *RVL::Form_Main;
  if (!ImportIntoProgram() || !Main.SaveScene(SavedScenePath()))
    return false;
  Main.MenuItem_MainMenu_NewClick();
  return Main.LoadScene(SavedScenePath(), false);
}

void BM_ImportedSceneMemory(benchmark::State &State) {
  RunScene(State, "MB above idle, imported", SceneTargetMB, [](double &Resident) {
    if (!ImportIntoProgram())
      return false;
    Resident = ResidentMB();
    RVL::Form_Main->MenuItem_MainMenu_NewClick();
    return true;
  });
}
BENCHMARK(BM_ImportedSceneMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReopenedSceneMemory(benchmark::State &State) {
  RunScene(State, "MB above idle, reopened", SceneTargetMB, [&State](double &Resident) {
    if (!ImportSaveAndReopen())
      return false;
    Resident = ResidentMB();
    std::error_code Error;
    State.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(SavedScenePath(), Error)) /
        (1024.0 * 1024.0);
    RVL::Form_Main->MenuItem_MainMenu_NewClick();
    return true;
  });
}
BENCHMARK(BM_ReopenedSceneMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Handles events until the main window has deleted the scenes it closed and handed their memory
// back: it does so between events, a slice at a time, after the click that closed them. False
// when it has not after a minute.
bool WaitClosedScenesReleased() {
  const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (RVL::Form_Main->ReleasingSessions() && std::chrono::steady_clock::now() < GiveUp)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return !RVL::Form_Main->ReleasingSessions();
}

// After both scenes were in the program and File > New closed the last, once the closed scenes
// are gone.
void BM_ClosedSceneMemory(benchmark::State &State) {
  RunScene(State, "MB above idle after File > New", ClosedTargetMB, [&State](double &Resident) {
    if (!ImportSaveAndReopen())
      return false;
    const auto Clicked = std::chrono::steady_clock::now();
    RVL::Form_Main->MenuItem_MainMenu_NewClick();
    if (!WaitClosedScenesReleased()) {
      std::fprintf(stderr,
                   "the closed scenes were still being deleted a minute after File > New\n");
      return false;
    }
    State.counters["release_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Clicked).count();
    Resident = ResidentMB();
    return true;
  });
}
BENCHMARK(BM_ClosedSceneMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

double ProcessorSeconds() {
  timespec Now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// Import and reopen in turn in each run, each after File > New (untimed), so both meet the same
// program; the figure is the median reopen time over the median import time.
void BM_ReopenAgainstImport(benchmark::State &State) {
  MemoryBench();
  RVL::TForm_Main &Main = *RVL::Form_Main;
  std::vector<double> Imports, Reopens;
  for (auto _ : State) {
    Main.MenuItem_MainMenu_NewClick();
    double Start = ProcessorSeconds();
    const bool Imported = ImportIntoProgram();
    QCoreApplication::processEvents();
    Imports.push_back(ProcessorSeconds() - Start);
    if (!Imported || !Main.SaveScene(SavedScenePath())) {
      State.SkipWithError("the scene was not imported or saved");
      return;
    }
    Main.MenuItem_MainMenu_NewClick();
    Start = ProcessorSeconds();
    const bool Reopened = Main.LoadScene(SavedScenePath(), false);
    QCoreApplication::processEvents();
    Reopens.push_back(ProcessorSeconds() - Start);
    if (!Reopened) {
      State.SkipWithError("the saved scene was not reopened");
      return;
    }
  }
  Main.MenuItem_MainMenu_NewClick();
  const double Import = RVLBench::Median(Imports);
  State.counters["import_s"] = Import;
  State.counters["reopen_s"] = RVLBench::Median(Reopens);
  RVLBench::ReportTarget(State, "x import", RVLBench::Median(Reopens) / Import, ReopenTarget);
}
BENCHMARK(BM_ReopenAgainstImport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(ReopenRuns)
    ->UseRealTime();

} // namespace
