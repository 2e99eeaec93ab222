// Opening and saving a scene of several megabytes through the main window (its checks, its
// session swap, its safe save with the backup) side by side with the kernel's own scene-file
// reader and writer on the same file, each timed in turn in every run. Each shell benchmark
// reports the median of its times as a multiple of the median of the kernel's (counter
// "x_kernel", and the figure against its target): it should stay within 1.2 times the kernel's.
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ShellBenchLightAndCameraCount = 5000;
constexpr double ShellTarget = 1.2;
// Each ratio is the median of this many runs of both ways.
constexpr int ShellRuns = 7;

// The program's windows on the offscreen platform, with a large scene opened from a file.
struct TShellBench {
  TShellBench() {
    static char Name[] = "RVLShellSceneFileBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name);
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    Folder = Home->path().toStdString();
    Source = Folder + "/large.rvl";
    {
      RVL::PSession Session;
      RVL::Support::AddAnimatedLightsAndCameras(*Session.Scene(), ShellBenchLightAndCameraCount);
      RVL::SaveSceneFile(Source, Session, RVL::PSceneFileWriteOptions());
    }
    if (!RVL::Form_Main->LoadScene(Source, false))
      std::abort();
  }

  std::unique_ptr<QApplication> Application;
  std::unique_ptr<QTemporaryDir> Home;
  std::string Folder;
  std::string Source;
};

TShellBench &Bench() {
  static TShellBench Made;
  return Made;
}

double SecondsSince(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

// The shell's way and the kernel's in turn in each run, so that both meet the same load of the
// machine; the figure is the median of the shell's times over the median of the kernel's. Before
// each shell run, Prepare sets the program up untimed; what the kernel returns is destroyed
// outside the timing.
void RunAgainstKernel(benchmark::State &State, const std::function<void()> &Prepare,
                      const std::function<void()> &Shell,
                      const std::function<std::shared_ptr<void>()> &Kernel) {
  std::vector<double> ShellTimes, KernelTimes;
  for (auto _ : State) {
    State.PauseTiming();
    Prepare();
    State.ResumeTiming();
    Clock::time_point Start = Clock::now();
    Shell();
    ShellTimes.push_back(SecondsSince(Start));
    State.PauseTiming();
    Start = Clock::now();
    std::shared_ptr<void> Made = Kernel();
    KernelTimes.push_back(SecondsSince(Start));
    Made.reset();
    State.ResumeTiming();
  }
  if (ShellTimes.empty())
    return;
  const double Ratio = RVLBench::Median(ShellTimes) / RVLBench::Median(KernelTimes);
  State.counters["x_kernel"] = Ratio;
  RVLBench::ReportTarget(State, "x kernel", Ratio, ShellTarget);
}

// The file opened into the program after File > New, as a user opens it, against the kernel's
// read of it alone: both build the same scene, and neither pays for tearing one down.
void BM_ShellOpenScene(benchmark::State &State) {
  TShellBench &Shell = Bench();
  RunAgainstKernel(
      State, [] { RVL::Form_Main->MenuItem_MainMenu_NewClick(); },
      [&] {
        if (!RVL::Form_Main->LoadScene(Shell.Source, false))
          State.SkipWithError("the scene is refused");
      },
      [&] {
        RVL::PSceneFileRefusal Refusal;
        std::shared_ptr<RVL::PSession> Read =
            RVL::OpenSceneFile(Shell.Source, RVL::PSceneFileReadOptions(), Refusal);
        if (Read == nullptr)
          State.SkipWithError("the kernel refused the scene");
        return Read;
      });
}
BENCHMARK(BM_ShellOpenScene)->Unit(benchmark::kMillisecond)->Iterations(ShellRuns);

void BM_ShellSaveScene(benchmark::State &State) {
  TShellBench &Shell = Bench();
  const std::string Target = Shell.Folder + "/saved.rvl";
  RunAgainstKernel(
      State, [] {},
      [&] {
        if (!RVL::Form_Main->SaveScene(Target))
          State.SkipWithError("the scene is not saved");
      },
      [&] {
        RVL::SaveSceneFile(Shell.Folder + "/kernel.rvl", *RVL::Form_Main->Session(),
                           RVL::PSceneFileWriteOptions());
        return std::shared_ptr<void>();
      });
}
BENCHMARK(BM_ShellSaveScene)->Unit(benchmark::kMillisecond)->Iterations(ShellRuns);

} // namespace
