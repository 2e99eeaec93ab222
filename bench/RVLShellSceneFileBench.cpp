// Opening and saving a scene of several megabytes through the main window (its checks, its
// session swap, its safe save with the backup) side by side with the kernel's own scene-file
// reader and writer on the same file. Each shell benchmark reports its time as a multiple of the
// kernel's (counter "x_kernel"); it should stay within 1.2 times the kernel's time.
#include "bench/RVLShellBenchSupport.h"
#include "fuzz/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ShellBenchLightAndCameraCount = 5000;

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

double MeanSecondsOf(const std::function<void()> &Action, int Runs) {
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < Runs; ++I)
    Action();
  return std::chrono::duration<double>(Clock::now() - Start).count() / Runs;
}

void RunAgainstKernel(benchmark::State &State, const std::function<void()> &Shell,
                      const std::function<void()> &Kernel) {
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    Shell();
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  State.counters["x_kernel"] = (Seconds / Runs) / MeanSecondsOf(Kernel, Runs < 3 ? 3 : Runs);
}

void BM_ShellOpenScene(benchmark::State &State) {
  TShellBench &Shell = Bench();
  RunAgainstKernel(
      State,
      [&] {
        if (!RVL::Form_Main->LoadScene(Shell.Source, false))
          State.SkipWithError("the scene is refused");
      },
      [&] {
        RVL::PSceneFileRefusal Refusal;
        std::unique_ptr<RVL::PSession> Read =
            RVL::OpenSceneFile(Shell.Source, RVL::PSceneFileReadOptions(), Refusal);
        benchmark::DoNotOptimize(Read.get());
      });
}
BENCHMARK(BM_ShellOpenScene)->Unit(benchmark::kMillisecond);

void BM_ShellSaveScene(benchmark::State &State) {
  TShellBench &Shell = Bench();
  const std::string Target = Shell.Folder + "/saved.rvl";
  RunAgainstKernel(
      State,
      [&] {
        if (!RVL::Form_Main->SaveScene(Target))
          State.SkipWithError("the scene is not saved");
      },
      [&] {
        RVL::SaveSceneFile(Shell.Folder + "/kernel.rvl", *RVL::Form_Main->Session(),
                           RVL::PSceneFileWriteOptions());
      });
}
BENCHMARK(BM_ShellSaveScene)->Unit(benchmark::kMillisecond);

} // namespace
