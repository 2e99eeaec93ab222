// The edits whose cost grows with the selection or the scene, through the main window on the
// offscreen platform, on a union of many boxes and on a scene of many top-level spheres.
//
// BM_CopyAgainstKernelClone: Edit > Copy of the union (the clipboard's copy, the actions brought
// up to date, the content offered on the system clipboard) against the kernel's own clone of the
// union, each timed in turn in every run; the figure is the median of Copy's times over the
// median of the clone's and should stay within 1.5 times (counter "x_clone").
//
// BM_EditCommands: one pass of Copy, Paste, Undo and Redo of the paste, Delete of the pasted copy
// and its Undo and Redo, Cut and its Undo, and File > New over the scene, each timed alone
// (counters in seconds); the figure is the longest of them against half a second, the longest
// the window may go without answering. Copy, Cut and Paste of a large object make their copy as
// a file operation, during which the window answers: their times are the whole command's, not
// how long the window went without answering.
//
// BM_EditCommandsHeld: the same pass with another thread posting to the window's thread every
// 20 ms, as a window manager's ping does; each counter is the longest a ping waited for its answer
// during that command (seconds), the figure the longest of them against half a second.
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"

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

// A new document holding the large scene; the model to edit (the union, or the first sphere),
// selected.
RVL::PModel *MakeScene(TLargeSceneKind Kind, int Count) {
  RVL::TForm_Main &Main = *RVL::Form_Main;
  Main.MenuItem_MainMenu_NewClick();
  RVL::PScene &Scene = *Main.Scene();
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

void BM_EditCommands(benchmark::State &State) {
  Bench();
  RVL::TForm_Main &Main = *RVL::Form_Main;
  const auto Kind = static_cast<TLargeSceneKind>(State.range(0));
  std::vector<std::pair<const char *, double>> Times;
  for (auto _ : State) {
    State.PauseTiming();
    Main.Clipboard.Clear();
    RVL::PModel *Edited = MakeScene(Kind, static_cast<int>(State.range(1)));
    State.ResumeTiming();
    const auto Time = [&Times](const char *What, const std::function<void()> &Command) {
      const Clock::time_point Start = Clock::now();
      Command();
      QApplication::processEvents();
      Times.emplace_back(What, SecondsSince(Start));
    };
    Time("copy_s", [&] { Main.Action_CopyExecute(nullptr); });
    Time("paste_s", [&] { Main.Action_PasteExecute(nullptr); });
    Time("undo_paste_s", [&] { Main.Action_UndoExecute(nullptr); });
    Time("redo_paste_s", [&] { Main.Action_RedoExecute(nullptr); });
    // The pasted copy stands before the model it was pasted at.
    Main.SelectItemNode(Main.Scene()->Children(0));
    Time("delete_s", [&] { Main.Action_DeleteExecute(nullptr); });
    Time("undo_delete_s", [&] { Main.Action_UndoExecute(nullptr); });
    Time("redo_delete_s", [&] { Main.Action_RedoExecute(nullptr); });
    Main.SelectItemNode(Edited);
    Time("cut_s", [&] { Main.Action_CutExecute(nullptr); });
    Time("undo_cut_s", [&] { Main.Action_UndoExecute(nullptr); });
    Time("new_s", [&] { Main.MenuItem_MainMenu_NewClick(); });
    State.PauseTiming();
    Main.Clipboard.Clear();
    State.ResumeTiming();
  }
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

// One pass of the edit commands over a new large scene; Time runs each.
void EditPass(TLargeSceneKind Kind, int Count, benchmark::State &State,
              const std::function<void(const char *, const std::function<void()> &)> &Time) {
  RVL::TForm_Main &Main = *RVL::Form_Main;
  State.PauseTiming();
  Main.Clipboard.Clear();
  RVL::PModel *Edited = MakeScene(Kind, Count);
  State.ResumeTiming();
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
