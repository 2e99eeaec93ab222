// The objects time line's repaint, scrolled to the middle of a scene of 10 000 animated cameras,
// against the same window over a scene of 100: the same number of rows shows in both, so the
// repaint should cost about the same. Target: the large scene's repaint within 1.5 times the small
// one's (figure "x 100 cameras", also the counter "x_100"). The window walks the program's own
// scene tree model over the scene, as the main window hands it (its nodes made as the tree walks
// into them), and lays its rows out once; a repaint looks for the first row in view and stops below
// the viewport.
#include "bench/RVLBenchTarget.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const RVL::PSceneInterfaceInfo &BenchSceneInfo() {
  static const RVL::PSceneInterfaceInfo Info{
      RVL::PSceneInterfaceInfoInitStruct{RVL::PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

const RVL::PObjectInterfaceInfo &BenchCameraInfo() {
  static const RVL::PObjectInterfaceInfo Info = [] {
    RVL::PObjectInterfaceInfoInitStruct Init;
    Init.Caption = "Camera";
    Init.DefaultName = "Camera";
    return RVL::PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// A scene of Count cameras, each with a roll track of 20 keys, shown by the window at 1000 x 600
// and scrolled so that the middle camera is the first row in view.
struct TObjectsTimeLineScene {
  explicit TObjectsTimeLineScene(int Count)
      : Scene(std::make_unique<RVL::PScene>(BenchSceneInfo())) {
    Scene->SetFrameCount(200);
    for (int I = 0; I < Count; ++I) {
      auto Camera = std::make_unique<RVL::PCamera>(BenchCameraInfo());
      Camera->SetName("Camera_" + std::to_string(I));
      auto *Track = new RVL::PFloatTrack(TrackInfo);
      Camera->RollAngle().SetTrack(Track);
      auto *Sequence = new RVL::PFloatSequence();
      Track->SetSequence(Sequence);
      for (int K = 0; K < 20; ++K) {
        auto *Key = new RVL::PFloatKey();
        Key->SetValue(K % 5);
        Sequence->InsertKey(Key, K * 9);
      }
      Camera->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
      Camera.release();
    }
    Model.SetScene(Scene.get());
    Window = std::make_unique<RVL::TForm_ObjectsTimeLine>();
    Window->TimeLineRows = &Rows;
    Window->OnGetScene = [this] { return Scene.get(); };
    Window->OnGetFrameOnEdition = [] { return 0; };
    auto *Tree = new RVL::TRVLObjectsTimeLineTree;
    Tree->setModel(&Model);
    Window->SetObjectsTree(Tree);
    Tree->expand(Model.RootNode());
    Window->ResetTree();
    Rows.ApplyFrameCount(200, Tree->font());
    Window->FrameCountChanged();
    Window->resize(1000, 600);
    Window->show();
    QApplication::processEvents();
    Tree->verticalScrollBar()->setValue(18 * (1 + Count / 2));
    Image = QImage(Tree->viewport()->size(), QImage::Format_RGB32);
  }
  ~TObjectsTimeLineScene() {
    Window.reset();
    Model.SetScene(nullptr);
  }
  void Paint() { Window->VirtualDrawTree_TimeLine_Objects->viewport()->render(&Image); }

  RVL::PTrackInterfaceInfo TrackInfo{
      RVL::PTrackInterfaceInfoInitStruct{0, nullptr, nullptr, nullptr}};
  std::unique_ptr<RVL::PScene> Scene;
  RVL::TRVLSceneTreeModel Model;
  RVL::TRVLTimeLineRows Rows;
  std::unique_ptr<RVL::TForm_ObjectsTimeLine> Window;
  QImage Image;
};

// The scenes made so far, by camera count; main destroys them while its application lives.
std::map<int, std::unique_ptr<TObjectsTimeLineScene>> &Scenes() {
  static std::map<int, std::unique_ptr<TObjectsTimeLineScene>> Made;
  return Made;
}

TObjectsTimeLineScene &SceneOf(int Count) {
  std::unique_ptr<TObjectsTimeLineScene> &Made = Scenes()[Count];
  if (!Made)
    Made = std::make_unique<TObjectsTimeLineScene>(Count);
  return *Made;
}

double MeanSecondsOfRepaint(int Count, int Runs) {
  TObjectsTimeLineScene &Scene = SceneOf(Count);
  const Clock::time_point Start = Clock::now();
  for (int I = 0; I < Runs; ++I)
    Scene.Paint();
  return std::chrono::duration<double>(Clock::now() - Start).count() / Runs;
}

void BM_ObjectsTimeLineRepaint(benchmark::State &State) {
  const int Count = static_cast<int>(State.range(0));
  TObjectsTimeLineScene &Scene = SceneOf(Count);
  Scene.Paint();
  double Seconds = 0;
  for (auto _ : State) {
    const Clock::time_point Start = Clock::now();
    Scene.Paint();
    Seconds += std::chrono::duration<double>(Clock::now() - Start).count();
  }
  const int Runs = static_cast<int>(State.iterations());
  State.counters["rows"] = Scene.Window->VirtualDrawTree_TimeLine_Objects->PaintedRowCount();
  const double Ratio = (Seconds / Runs) / MeanSecondsOfRepaint(100, Runs < 3 ? 3 : Runs);
  State.counters["x_100"] = Ratio;
  // The small scene is the anchor; its own figure is 1 by construction.
  if (Count != 100)
    RVLBench::ReportTarget(State, "x 100 cameras", Ratio, 1.5);
}
BENCHMARK(BM_ObjectsTimeLineRepaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

// The windows and then the application go before the program returns: left to the destructors
// of statics, they would be destroyed after Qt's own globals (the accessibility registry, the
// input devices' list), which their destructors still reach.
int main(int Argc, char **Argv) {
  benchmark::Initialize(&Argc, Argv);
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv))
    return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int ApplicationArgc = 1;
  char Name[] = "RVLObjectsTimeLineTreeBench";
  char *ApplicationArgv[] = {Name, nullptr};
  auto Application = std::make_unique<QApplication>(ApplicationArgc, ApplicationArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Scenes().clear();
  Application.reset();
  return 0;
}
