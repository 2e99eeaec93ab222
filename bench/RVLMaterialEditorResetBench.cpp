// The material editor's reset for a scene of 20 000 opticals (every node of its tree made at
// once) side by side with the kernel reading that scene's file. The reset reports its time as a
// multiple of the kernel's (counter "x_kernel"); it should stay within 1 times the kernel's time.
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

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

// The program's windows on the offscreen platform with a scene of many named opticals, spread
// over four collections, opened from its file.
struct TEditorResetBench {
  TEditorResetBench() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Home = std::make_unique<QTemporaryDir>();
    for (const char *Variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
      const QString Path = Home->path() + "/" + Variable;
      QDir().mkpath(Path);
      QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
      setenv(Variable, Path.toLocal8Bit().constData(), 1);
    }
    static int Argc = 1;
    static char Name[] = "RVLMaterialEditorResetBench";
    static char *Argv[] = {Name, nullptr};
    Application = std::make_unique<QApplication>(Argc, Argv);
    std::setlocale(LC_NUMERIC, "C");
    {
      RVL::TForm_Splash Splash;
      RVL::InitSplashStatus(&Splash);
      new RVL::TForm_Main;
      RVL::Form_MaterialEditor = new RVL::TForm_MaterialEditor;
      RVL::Form_ObjectsTimeLine = new RVL::TForm_ObjectsTimeLine;
      RVL::RunStartupSteps(&Splash);
    }
    Source = Home->path().toStdString() + "/opticals.rvl";
    {
      RVL::PSession Session;
      RVL::PAttributesCollection &Attributes = Session.Scene()->Attributes;
      const std::uint32_t Classes[] = {RVL::idPigment, RVL::idFinish, RVL::idNormal,
                                       RVL::idInterior};
      RVL::POptical *Collections[] = {&Attributes.Pigments, &Attributes.Finishes,
                                      &Attributes.Normals, &Attributes.Interiors};
      for (int I = 0; I < EditorBenchOpticalCount; ++I) {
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
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  const int KernelRuns = Runs < 3 ? 3 : Runs;
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < KernelRuns; ++I) {
    RVL::PSceneFileRefusal Refusal;
    std::unique_ptr<RVL::PSession> Read =
        RVL::OpenSceneFile(Bench.Source, RVL::PSceneFileReadOptions(), Refusal);
    benchmark::DoNotOptimize(Read.get());
  }
  const double Kernel = std::chrono::duration<double>(Clock::now() - Start).count() / KernelRuns;
  State.counters["x_kernel"] = (Seconds / Runs) / Kernel;
  State.counters["nodes"] = RVL::Form_MaterialEditor->MaterialTreeModel->rowCount(
      RVL::Form_MaterialEditor->MaterialTreeModel->RootNode(9));
}
BENCHMARK(BM_MaterialEditorResetForScene)->Unit(benchmark::kMillisecond);

} // namespace
