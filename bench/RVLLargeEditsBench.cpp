// The edits whose cost grows with the selection or the scene, through the main window on the
// offscreen platform, on a union of many boxes and on a scene of many top-level spheres. The
// offscreen platform draws nothing: the same edits of groups whose members cover the views, as
// Mesa draws them on an X server, are RVLMainWindowScenesBench's BM_Boxes* cases.
//
// BM_CopyAgainstKernelClone: Edit > Copy of the union (the clipboard's copy, the actions brought
// up to date, the content offered on the system clipboard) against the kernel's own clone of the
// union, each timed in turn in every run; the figure is the median of Copy's times over the
// median of the clone's and should stay within 1.5 times (counter "x_clone").
//
// BM_EditCommands: one pass over the scene of Render Current Frame (F9: the settings and the
// whole scene's script written, no renderer started), a texture chosen in the Texture roll-up of
// the edited model (the union, or one of the spheres) and its Undo and Redo, Copy, Paste, Undo of
// the paste, a paste over the undone paste and its Undo and Redo, Delete of the pasted copy and
// its Undo and Redo, Cut and its Undo, and File > New, each timed alone (counters in seconds);
// the figure is the longest of them against half a second, the longest the window may go
// without answering. Some commands run as a file operation, during which the window answers
// (Copy, Cut and Paste of a large object, its Delete, Undo and Redo, F9 of a large scene): their
// times are the whole command's, not how long the window went without answering.
//
// BM_EditCommandsHeld: the same pass with another thread posting to the window's thread every
// 20 ms, as a window manager's ping does; each counter is the longest a ping waited for its answer
// during that command (seconds), the figure the longest of them against half a second.
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double CopyTarget = 1.5;
constexpr double AnswerSeconds = 0.5;

enum TLargeSceneKind { lsUnionOfBoxes = 0, lsSpheres = 1 };

struct TEditsBench {
  TEditsBench() {
    static char Name[] = "RVLLargeEditsBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name);
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    // The Texture roll-up is open, as a user who gives the shape a texture has it.
    RVL::Form_Main->ObjectDialog("RVLShapeDialog_Modeller")->SetExpanded(true);
    // Render Current Frame writes its files; no renderer is started.
    RVL::Form_Main->OnRenderRequest = [](const RVL::TRenderRequestInfo &) { return true; };
  }
  std::unique_ptr<QApplication> Application;
  std::unique_ptr<QTemporaryDir> Home;
};

TEditsBench &Bench() {
  static TEditsBench Made;
  return Made;
}

double SecondsSince(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

// A new model of the class at (X, Y) in its parent's frame.
RVL::PModel *NewModel(std::uint32_t Id, const std::string &Name, RVL::PScene &Scene, double X = 0,
                      double Y = 0) {
  RVL::PModel *Model = RVL::PFactories::Factories().ModelFactories().Create(Id);
  Model->SetName(Name);
  Model->SetScene(&Scene);
  if (auto *Shape = dynamic_cast<RVL::PShape *>(Model)) {
    Shape->Transform().Translation().X()->SetValue(X, -1);
    Shape->Transform().Translation().Y()->SetValue(Y, -1);
  }
  return Model;
}

// The one texture the scene declares, which the texture steps give the edited shape.
const char *const AppliedTexture = "Applied";

// A new document holding the large scene; the model to edit (the union, or the first sphere),
// selected.
RVL::PModel *MakeScene(TLargeSceneKind Kind, int Count) {
  RVL::TForm_Main &Main = *RVL::Form_Main;
  Main.MenuItem_MainMenu_NewClick();
  RVL::PScene &Scene = *Main.Scene();
  auto *Texture = dynamic_cast<RVL::PNonPatternedTexture *>(
      RVL::PFactories::Factories().OpticalFactories().Create(RVL::idNonPatternedTexture));
  Texture->SetName(AppliedTexture);
  Scene.Attributes.Textures.Add(Texture);
  RVL::PModel *Edited = nullptr;
  if (Kind == lsUnionOfBoxes) {
    RVL::PModel *Union = NewModel(RVL::idCSG, "Boxes", Scene);
    for (int i = 0; i < Count; ++i) {
      RVL::PModel *Box = NewModel(RVL::idBox, "Box" + std::to_string(i), Scene, i % 1000, i / 1000);
      Box->Interface().InsertTo(i, Union->Interface());
    }
    Union->Interface().InsertTo(0, Scene.Interface());
    Edited = Union;
  } else {
    for (int i = 0; i < Count; ++i) {
      RVL::PModel *Sphere =
          NewModel(RVL::idSphere, "Sphere" + std::to_string(i), Scene, i % 1000, i / 1000);
      Sphere->Interface().InsertTo(i, Scene.Interface());
    }
    Edited = Scene.Children(0);
  }
  Main.RefreshSceneTree();
  Main.SelectItemNode(Edited);
  QApplication::processEvents();
  return Edited;
}

void BM_CopyAgainstKernelClone(benchmark::State &State) {
  Bench();
  RVL::TForm_Main &Main = *RVL::Form_Main;
  RVL::PModel *Union = MakeScene(lsUnionOfBoxes, static_cast<int>(State.range(0)));
  std::vector<double> CopyTimes, CloneTimes;
  for (auto _ : State) {
    State.PauseTiming();
    // The clipboard's earlier content goes outside the timing.
    Main.Clipboard.Clear();
    Main.SelectItemNode(Union);
    State.ResumeTiming();
    Clock::time_point Start = Clock::now();
    Main.Action_CopyExecute(nullptr);
    QApplication::processEvents();
    CopyTimes.push_back(SecondsSince(Start));
    State.PauseTiming();
    Start = Clock::now();
    std::unique_ptr<RVL::PObject> Clone(Union->Interface().Clone());
    CloneTimes.push_back(SecondsSince(Start));
    Clone.reset();
    State.ResumeTiming();
  }
  Main.Clipboard.Clear();
  Main.MenuItem_MainMenu_NewClick();
  if (CopyTimes.empty())
    return;
  const double Ratio = RVLBench::Median(CopyTimes) / RVLBench::Median(CloneTimes);
  State.counters["x_clone"] = Ratio;
  State.counters["copy_s"] = RVLBench::Median(CopyTimes);
  State.counters["clone_s"] = RVLBench::Median(CloneTimes);
  RVLBench::ReportTarget(State, "x kernel clone", Ratio, CopyTarget);
}
BENCHMARK(BM_CopyAgainstKernelClone)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Chooses the scene's texture in the Texture roll-up of the selected shape, as the user does.
void ChooseAppliedTexture() {
  RVL::TRVLCustomDialogForm *Form =
      RVL::Form_Main->ObjectDialog("RVLShapeDialog_Modeller")->DialogForm();
  auto *List = Form == nullptr
                   ? nullptr
                   : Form->findChild<RVL::TRVLComboBox *>(QStringLiteral("RVLComboBox_Texture"));
  const int Item = List == nullptr ? -1 : List->findText(AppliedTexture);
  if (Item < 0)
    throw RVL::PException("RVLLargeEditsBench", __LINE__, "no Texture roll-up listing the texture");
  List->setCurrentIndex(Item);
  List->Changed();
}

// One pass of the edit commands over a new large scene; Time runs each.
void EditPass(TLargeSceneKind Kind, int Count, benchmark::State &State,
              const std::function<void(const char *, const std::function<void()> &)> &Time) {
  RVL::TForm_Main &Main = *RVL::Form_Main;
  State.PauseTiming();
  Main.Clipboard.Clear();
  RVL::PModel *Edited = MakeScene(Kind, Count);
  State.ResumeTiming();
  // F9: the settings and the script of the whole scene written, the render asked for.
  Time("render_frame_s", [&] { Main.Action("Action_RenderCurrentFrame")->trigger(); });
  Time("texture_s", ChooseAppliedTexture);
  Time("undo_texture_s", [&] { Main.Action_UndoExecute(nullptr); });
  Time("redo_texture_s", [&] { Main.Action_RedoExecute(nullptr); });
  Time("copy_s", [&] { Main.Action_CopyExecute(nullptr); });
  Time("paste_s", [&] { Main.Action_PasteExecute(nullptr); });
  Time("undo_paste_s", [&] { Main.Action_UndoExecute(nullptr); });
  // The undone paste leaves the history: its copy is let go as the new one is made.
  Main.SelectItemNode(Edited);
  Time("paste_over_undone_s", [&] { Main.Action_PasteExecute(nullptr); });
  Time("undo_paste_again_s", [&] { Main.Action_UndoExecute(nullptr); });
  Time("redo_paste_s", [&] { Main.Action_RedoExecute(nullptr); });
  // The pasted copy stands before the model it was pasted at.
  Main.SelectItemNode(Main.Scene()->Children(0));
  Time("delete_s", [&] { Main.Action_DeleteExecute(nullptr); });
  Time("undo_delete_s", [&] { Main.Action_UndoExecute(nullptr); });
  Time("redo_delete_s", [&] { Main.Action_RedoExecute(nullptr); });
  Main.SelectItemNode(Edited);
  Time("cut_s", [&] { Main.Action_CutExecute(nullptr); });
  Time("undo_cut_s", [&] { Main.Action_UndoExecute(nullptr); });
  // As after a save: File > New asks nothing, and the history holding the deleted copy goes.
  Main.UndoRedoManager.ResetModified();
  Time("new_s", [&] { Main.MenuItem_MainMenu_NewClick(); });
  State.PauseTiming();
  Main.Clipboard.Clear();
  QApplication::processEvents();
  State.ResumeTiming();
}

void BM_EditCommands(benchmark::State &State) {
  Bench();
  const auto Kind = static_cast<TLargeSceneKind>(State.range(0));
  std::vector<std::pair<const char *, double>> Times;
  for (auto _ : State)
    EditPass(Kind, static_cast<int>(State.range(1)), State,
             [&Times](const char *What, const std::function<void()> &Command) {
               const Clock::time_point Start = Clock::now();
               Command();
               QApplication::processEvents();
               Times.emplace_back(What, SecondsSince(Start));
             });
  double Longest = 0;
  for (const auto &[What, Seconds] : Times) {
    State.counters[What] = Seconds;
    Longest = std::max(Longest, Seconds);
  }
  RVLBench::ReportTarget(State, "s longest command", Longest, AnswerSeconds);
}
BENCHMARK(BM_EditCommands)
    ->Args({lsUnionOfBoxes, 1000})
    ->Args({lsUnionOfBoxes, 100000})
    ->Args({lsUnionOfBoxes, 400000})
    ->Args({lsSpheres, 100000})
    ->Args({lsSpheres, 500000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Another thread posts to the window's thread every 20 ms; Longest is the longest a post waited
// for its answer since the last Reset, on the window's thread.
class TPinger {
public:
  TPinger()
      : FThread([this] {
          while (!FStop) {
            const Clock::time_point Posted = Clock::now();
            QMetaObject::invokeMethod(
                qApp, [this, Posted] { FLongest = std::max(FLongest, SecondsSince(Posted)); },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~TPinger() {
    FStop = true;
    FThread.join();
    QApplication::processEvents();
  }
  TPinger(const TPinger &) = delete;
  TPinger &operator=(const TPinger &) = delete;
  void Reset() { FLongest = 0; }
  double Longest() const { return FLongest; }

private:
  std::atomic<bool> FStop{false};
  double FLongest = 0;
  std::thread FThread;
};

void BM_EditCommandsHeld(benchmark::State &State) {
  Bench();
  const auto Kind = static_cast<TLargeSceneKind>(State.range(0));
  std::vector<std::pair<const char *, double>> Held;
  for (auto _ : State) {
    TPinger Pinger;
    EditPass(Kind, static_cast<int>(State.range(1)), State,
             [&](const char *What, const std::function<void()> &Command) {
               QApplication::processEvents();
               Pinger.Reset();
               Command();
               QApplication::processEvents();
               // The last ping posted during the command is answered once it has come.
               std::this_thread::sleep_for(std::chrono::milliseconds(50));
               QApplication::processEvents();
               Held.emplace_back(What, Pinger.Longest());
             });
  }
  double Longest = 0;
  for (const auto &[What, Seconds] : Held) {
    State.counters[What] = Seconds;
    Longest = std::max(Longest, Seconds);
  }
  RVLBench::ReportTarget(State, "s longest unanswered", Longest, AnswerSeconds);
}
BENCHMARK(BM_EditCommandsHeld)
    ->Args({lsUnionOfBoxes, 1000})
    ->Args({lsUnionOfBoxes, 100000})
    ->Args({lsUnionOfBoxes, 400000})
    ->Args({lsSpheres, 100000})
    ->Args({lsSpheres, 500000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
