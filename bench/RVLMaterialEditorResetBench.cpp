// The material editor's reset for a scene of 20 000 opticals, until every node of its tree is made
// (a part at a time between the window's events), side by side with the kernel reading that
// scene's file. Target: the reset within 1 times the kernel's read (figure "x kernel read", also
// the counter "x_kernel"). The read is long and varies little from run to run: a fixed few reads
// give its time, however many resets run.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"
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
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int EditorBenchOpticalCount = 20000;
constexpr int EditorBenchKernelReads = 3;

// The program's windows on the offscreen platform with a scene of many named opticals, spread
// over four collections, opened from its file.
struct TEditorResetBench {
  TEditorResetBench() {
    static char Name[] = "RVLMaterialEditorResetBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name);
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    Source = Home->path().toStdString() + "/opticals.rvl";
    {
      RVL::PSession Session;
      RVL::PAttributesCollection &Attributes = Session.Scene()->Attributes;
      const std::uint32_t Classes[] = {RVL::idPigment, RVL::idFinish, RVL::idNormal,
                                       RVL::idInterior};
      RVL::POptical *Collections[] = {&Attributes.Pigments, &Attributes.Finishes,
                                      &Attributes.Normals, &Attributes.Interiors};
      const int Count = RVLBench::SizeForRun(EditorBenchOpticalCount, 400);
      for (int I = 0; I < Count; ++I) {
        std::unique_ptr<RVL::PPersistent> Made(
            RVL::PFactories::Factories().OpticalFactories().Create(Classes[I % 4]));
        auto *Optical = dynamic_cast<RVL::PCustomOpticalAttribute *>(Made.get());
        if (Optical == nullptr)
          std::abort();
        Optical->SetName("Optical" + std::to_string(I));
        RVL::POptical::PInterface &Into = Collections[I % 4]->Interface();
        Optical->Interface().InsertTo(Into.ChildCount(), Into);
        Made.release();
      }
      RVL::SaveSceneFile(Source, Session, RVL::PSceneFileWriteOptions());
    }
    if (!RVL::Form_Main->LoadScene(Source, false))
      std::abort();
  }

  std::unique_ptr<QApplication> Application;
  std::unique_ptr<QTemporaryDir> Home;
  std::string Source;
};

TEditorResetBench &EditorBench() {
  static TEditorResetBench Made;
  return Made;
}

void BM_MaterialEditorResetForScene(benchmark::State &State) {
  TEditorResetBench &Bench = EditorBench();
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    RVL::Form_MaterialEditor->ResetForScene();
    // The reset makes the rest of a large tree between the window's events: until it is whole.
    while (RVL::Form_MaterialEditor->BuildingTree())
      QCoreApplication::processEvents();
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < EditorBenchKernelReads; ++I) {
    RVL::PSceneFileRefusal Refusal;
    std::unique_ptr<RVL::PSession> Read =
        RVL::OpenSceneFile(Bench.Source, RVL::PSceneFileReadOptions(), Refusal);
    benchmark::DoNotOptimize(Read.get());
  }
  const double Kernel =
      std::chrono::duration<double>(Clock::now() - Start).count() / EditorBenchKernelReads;
  State.counters["x_kernel"] = (Seconds / Runs) / Kernel;
  RVLBench::ReportTarget(State, "x kernel read", (Seconds / Runs) / Kernel, 1.0);
  State.counters["nodes"] = RVL::Form_MaterialEditor->MaterialTreeModel->rowCount(
      RVL::Form_MaterialEditor->MaterialTreeModel->RootNode(9));
}
BENCHMARK(BM_MaterialEditorResetForScene)->Unit(benchmark::kMillisecond);

} // namespace
