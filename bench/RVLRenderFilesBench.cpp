// The render files of a scene of 20 000 items written by Render Current Frame (the settings
// file, the sanity check, the summaries and the scene's script) side by side with the kernel's
// scene export into a file stream alone. Target: the command within 1.1 times the export's time
// (figure "x kernel export", also the counter "x_kernel").
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using RenderFilesClock = std::chrono::steady_clock;

// Each step adds a light and a camera.
constexpr int RenderFilesBenchPairs = 10000;
constexpr double RenderFilesTarget = 1.1;

struct TRenderFilesBench {
  TRenderFilesBench() {
    static char Name[] = "RVLRenderFilesBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name);
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    Folder = Home->path().toStdString();
    RVL::Support::AddAnimatedLightsAndCameras(*RVL::Form_Main->Scene(), RenderFilesBenchPairs);
    RVL::Form_Main->File.FileName = Folder + "/large.rvl";
    RVL::Form_Main->File.AutoNamed = false;
    // The request goes nowhere: only the files are measured.
    RVL::Form_Main->OnRenderRequest = [this](const RVL::TRenderRequestInfo &) {
      ++Requests;
      return true;
    };
  }

  std::unique_ptr<QApplication> Application;
  std::unique_ptr<QTemporaryDir> Home;
  std::string Folder;
  int Requests = 0;
};

TRenderFilesBench &RenderFilesBench() {
  static TRenderFilesBench Made;
  return Made;
}

double RenderFilesSeconds(RenderFilesClock::time_point Start) {
  return std::chrono::duration<double>(RenderFilesClock::now() - Start).count();
}

void BM_RenderCurrentFrameFiles(benchmark::State &State) {
  TRenderFilesBench &Bench = RenderFilesBench();
  QAction *Render = RVL::Form_Main->Action("Action_RenderCurrentFrame");
  double Command = 0, Kernel = 0;
  for (auto _ : State) {
    const int Before = Bench.Requests;
    const RenderFilesClock::time_point Start = RenderFilesClock::now();
    Render->trigger();
    Command += RenderFilesSeconds(Start);
    if (Bench.Requests != Before + 1)
      State.SkipWithError("the render files were not written");

    const RenderFilesClock::time_point KernelStart = RenderFilesClock::now();
    RVL::PPovStream S(Bench.Folder + "/kernel.pov");
    RVL::Form_Main->Scene()->ExportPov(S);
    S.Close();
    Kernel += RenderFilesSeconds(KernelStart);
    if (!S.Good())
      State.SkipWithError("the kernel's script was not written");
  }
  State.counters["x_kernel"] = Command / Kernel;
  RVLBench::ReportTarget(State, "x kernel export", Command / Kernel, RenderFilesTarget);
}
BENCHMARK(BM_RenderCurrentFrameFiles)->Unit(benchmark::kMillisecond);

} // namespace
