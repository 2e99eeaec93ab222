// Large scenes as a user meets them: the program's own main window on an X server (Xvfb, with
// openbox managing it), its four views drawn by Mesa, driven through the commands a user gives.
// One journey runs once and every case reports one of its figures:
//  - a script of 20,000 spheres, each in a texture of its own, imported by the script editor's
//    Replace Current Scene (its progress window's "Ok" pressed as soon as the run ends) and
//    installed: installing (from "Ok" to the four views painted) takes at most 2 times the import
//    (from the command to the end of the run), and the drawn scene at most 150 MiB;
//  - the scene saved, File > New, and the saved file opened as File > Open opens it: opening (up
//    to the four views painted) takes at most 3 times the kernel's load of the same file (from a
//    heap in the state the program opens it from), and the drawn scene at most 150 MiB;
//  - after File > New, each time, at most 30 MiB;
//  - 100,000 spheres imported and installed as above, at most 600 MiB, and the window never
//    leaves events unanswered for over a second (a window that does looks hung);
//  - each import (20,000 and 100,000 spheres, through the progress window) at most 1.5 times
//    povray's parse of the same file, as povray reports it in its statistics ("Parse Time"), run
//    beside it;
//  - closing the scene of 100,000 spheres leaves the window's events unanswered at most 0.3 s:
//    File > New, opening a small scene file over it, and the program's exit (File > Exit, the
//    window closed with the scene).
// Memory is the process's resident memory above the idle program's (the main window shown and
// painted, no scene), read once the views have painted. Times are wall-clock, as a user waits;
// the machine's load average beside them says how shared it was. A view counts as painted once
// it has shown a frame after the change and the window has shown none for half a second.
//
// Without TAVREL_BENCH_ON_XVFB in its environment the program runs itself on an X server of its
// own (scripts/run-under-xvfb.sh, with openbox) and hands back its exit status.
#include "bench/RVLBenchSmoke.h"
#include "bench/RVLBenchTarget.h"
#include "bench/RVLShellBenchSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

const int DrawnSceneCount = RVLBench::SizeForRun(20000, 200);
const int LargeSceneCount = RVLBench::SizeForRun(100000, 1000);
constexpr double InstallTarget = 2.0;
constexpr double OpenTarget = 3.0;
constexpr double DrawnSceneTargetMiB = 150.0;
constexpr double AfterNewTargetMiB = 30.0;
constexpr double LargeSceneTargetMiB = 600.0;
constexpr double FreezeTargetSeconds = 1.0;
constexpr double ImportTarget = 1.5;
constexpr double ClosingTargetSeconds = 0.3;
// The kernel's load is the median of this many.
constexpr int KernelLoadRuns = 3;
// How long the views must stay still to count as painted, and how long a change may take at most.
constexpr std::chrono::milliseconds PaintedQuiet(500);
const std::chrono::minutes ChangeDeadline(RVLBench::SizeForRun(10, 2));

double Seconds(Clock::duration Duration) { return std::chrono::duration<double>(Duration).count(); }

// The kernel's load is timed from the heap's state in which the program opens the file: the
// allocator has given back what the last scene freed (File > New returns it, and a fresh process
// has nothing yet), so the load takes its memory from the system page by page, as the opening
// did. On a heap that still held the pages the previous load freed, the load took 0.15 s where
// it took 0.35 s from a returned heap, on a machine whose page faults are dear: that figure is
// reported beside it.
double TimedKernelLoad(const std::string &Saved, bool ReturnedHeap, std::string &Error) {
  if (ReturnedHeap)
    ::malloc_trim(0);
  RVL::PSceneFileRefusal Refusal;
  const Clock::time_point LoadStart = Clock::now();
  std::shared_ptr<RVL::PSession> Read =
      RVL::OpenSceneFile(Saved, RVL::PSceneFileReadOptions(), Refusal);
  const double Took = Seconds(Clock::now() - LoadStart);
  if (Read == nullptr)
    Error = "the kernel refused the saved scene";
  return Took;
}

// The process's resident memory in MiB.
double ResidentMiB() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmRSS:", 0) == 0)
      return std::stod(Line.substr(6)) / 1024.0;
  return 0;
}

// The parse time povray 3.7 reports for File (parsed alone: no display, a picture of one pixel
// thrown away), in seconds; negative when povray cannot be run.
double PovRayParseSeconds(const std::string &File) {
  const std::string Command = "povray -D +W1 +H1 '+I" + File + "' +O/dev/null 2>&1";
  FILE *Pipe = ::popen(Command.c_str(), "r");
  if (Pipe == nullptr)
    return -1;
  std::string Output;
  char Block[4096];
  std::size_t Count;
  while ((Count = std::fread(Block, 1, sizeof Block, Pipe)) > 0)
    Output.append(Block, Count);
  if (::pclose(Pipe) != 0)
    return -1;
  const std::string::size_type Parse = Output.find("Parse Time:");
  const std::string::size_type Open =
      Parse != std::string::npos ? Output.find('(', Parse) : std::string::npos;
  return Open != std::string::npos ? std::strtod(Output.c_str() + Open + 1, nullptr) : -1;
}

double LoadAverage() {
  double Load = 0;
  std::ifstream("/proc/loadavg") >> Load;
  return Load;
}

// When each of the main window's views last showed a frame, and the longest time the window left
// its events unanswered while a change was watched.
class TViewWatch {
public:
  explicit TViewWatch(RVL::TForm_Main &Main) {
    for (RVL::TRVLTavrelView *View : Main.findChildren<RVL::TRVLTavrelView *>()) {
      const std::size_t Index = Swaps.size();
      Views.push_back(View);
      Swaps.push_back(Clock::time_point());
      QObject::connect(View, &QOpenGLWidget::frameSwapped, View,
                       [this, Index] { Swaps[Index] = Clock::now(); });
    }
    QObject::connect(&Ticker, &QTimer::timeout, &Ticker, [this] {
      const Clock::time_point Now = Clock::now();
      LongestGap = std::max(LongestGap, Now - LastTick);
      LastTick = Now;
    });
  }

  std::size_t ViewCount() const { return Swaps.size(); }

  // Starts watching a change: the longest unanswered stretch counts from here.
  Clock::time_point Start() {
    LastTick = Clock::now();
    LongestGap = Clock::duration::zero();
    Ticker.start(10);
    return LastTick;
  }

  // Handles events until every view has shown a frame after Since and none has for a while;
  // answers when the last frame was shown, or nothing by the deadline.
  bool WaitPainted(Clock::time_point Since, Clock::time_point &Painted) {
    const Clock::time_point Deadline = Clock::now() + ChangeDeadline;
    while (Clock::now() < Deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      const Clock::time_point Now = Clock::now();
      Clock::time_point Last = Since;
      bool All = !Swaps.empty();
      for (const Clock::time_point Swap : Swaps) {
        All = All && Swap > Since;
        Last = std::max(Last, Swap);
      }
      if (All && Now - Last >= PaintedQuiet) {
        Painted = Last;
        Ticker.stop();
        return true;
      }
      ::usleep(2000);
    }
    Ticker.stop();
    return false;
  }

  double LongestUnansweredSeconds() const { return Seconds(LongestGap); }

  // The views that showed no frame after Since, as the error of a change that never painted.
  std::string Unpainted(Clock::time_point Since) const {
    std::ostringstream Out;
    Out << "no frame from";
    for (std::size_t Index = 0; Index < Views.size(); ++Index)
      if (Swaps[Index] <= Since)
        Out << ' ' << Views[Index]->objectName().toStdString() << " ("
            << (Views[Index]->isVisible() ? "shown " : "hidden ") << Views[Index]->width() << 'x'
            << Views[Index]->height() << ')';
    const QWidget *Window = Views.empty() ? nullptr : Views.front()->window();
    if (Window != nullptr)
      Out << "; window " << (Window->isMinimized() ? "minimized" : "not minimized") << ", "
          << (Window->isActiveWindow() ? "active" : "not active");
    return Out.str();
  }

private:
  std::vector<const RVL::TRVLTavrelView *> Views;
  std::vector<Clock::time_point> Swaps;
  QTimer Ticker;
  Clock::time_point LastTick;
  Clock::duration LongestGap = Clock::duration::zero();
};

// Handles events until Window is the active window, and then for as long as a view must stay
// still to count as painted. A user gives a command in a window already shown: its mapping by the
// window manager, its first paint and the repaint of the main window it deactivated are over by
// then, and are no part of the command's time.
bool WaitActiveAndPainted(QWidget &Window) {
  const Clock::time_point Deadline = Clock::now() + std::chrono::seconds(10);
  while (!Window.isActiveWindow() && Clock::now() < Deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
  const Clock::time_point Settled = Clock::now() + PaintedQuiet;
  while (Clock::now() < Settled) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
  return Window.isActiveWindow();
}

// The user's answers: "No" to saving the scene before File > New replaces it, and the script
// editor's window shown without waiting; any other prompt is kept, as the journey's error.
class TBenchPrompts : public RVL::TRVLPromptService {
public:
  int Show(const RVL::TRVLPrompt &Prompt) override {
    if (Prompt.Buttons == RVL::TRVLPromptButtons::YesNoCancel &&
        Prompt.Text.rfind("Save changes", 0) == 0)
      return RVL::mrNo;
    if (Unexpected.empty())
      Unexpected = "the program asked \"" + Prompt.Caption + ": " + Prompt.Text + "\"";
    return RVL::mrCancel;
  }
  int ShowWindow(const RVL::TRVLPrompt &, QDialog *) override { return RVL::mrOk; }

  std::string Unexpected;
};

// One import through the script editor's Replace Current Scene.
struct TImportFigures {
  double ImportSeconds = 0;
  double InstallSeconds = 0;
  double LongestUnansweredSeconds = 0;
  double MiB = 0;
  double AfterNewMiB = 0;
  double NewSeconds = 0;
  double NewUnansweredSeconds = 0;
  double PovRayParseSeconds = 0;
};

// Every figure of the journey; Error says what went wrong, if anything did.
struct TJourney {
  std::string Error;
  double IdleMiB = 0;
  TImportFigures Drawn;
  TImportFigures Large;
  double OpenSeconds = 0;
  double KernelLoadSeconds = 0;
  double KernelWarmLoadSeconds = 0;
  double OpenedMiB = 0;
  double AfterOpenNewMiB = 0;
  double AfterOpenNewSeconds = 0;
  // The scene of 100,000 spheres closed by opening a small file over it, and by the exit.
  double OpenOverUnansweredSeconds = 0;
  double ExitSeconds = 0;
  double Load = 0;
};

class TJourneyRun {
public:
  TJourneyRun() {
    static char Name[] = "RVLMainWindowScenesBench";
    RVL::Bench::TShellBenchStart Start = RVL::Bench::StartShellForBench(Name, "xcb");
    Home = std::move(Start.Home);
    Application = std::move(Start.Application);
    RVL::SetPromptService(&Prompts);
  }

  ~TJourneyRun() {
    // The windows go before the application, as the program ends them.
    Watch.reset();
    delete RVL::Form_Main;
    delete RVL::Form_ObjectsTimeLine;
    RVL::Form_ObjectsTimeLine = nullptr;
    delete RVL::Form_MaterialEditor;
    RVL::Form_MaterialEditor = nullptr;
    RVL::SetPromptService(nullptr);
    Application.reset();
  }

  void Run(TJourney &Figures) {
    Walk(Figures);
    if (Figures.Error.empty() && !Prompts.Unexpected.empty())
      Figures.Error = Prompts.Unexpected;
  }

private:
  void Walk(TJourney &Figures) {
    RVL::TForm_Main &Main = *RVL::Form_Main;
    Watch = std::make_unique<TViewWatch>(Main);
    if (Watch->ViewCount() != 4)
      return Fail(Figures,
                  "the main window has " + std::to_string(Watch->ViewCount()) + " views, not 4");
    Clock::time_point Painted;
    // The window as the program shows it: its first activation opens the new-scene template.
    Clock::time_point Since = Watch->Start();
    Main.show();
    if (!Watch->WaitPainted(Since, Painted))
      return Fail(Figures, "the shown main window was never painted: " + Watch->Unpainted(Since));
    Figures.IdleMiB = ResidentMiB();

    const std::string Saved = Home->path().toStdString() + "/spheres.rvl";
    const std::string Small = Home->path().toStdString() + "/small.rvl";
    if (!Import(DrawnSceneCount, Figures.Drawn, Figures))
      return;
    if (!Main.SaveScene(Saved))
      return Fail(Figures, "the imported scene was not saved");
    if (!New(Figures.Drawn.AfterNewMiB, Figures.Drawn.NewSeconds, Figures))
      return;
    if (!Main.SaveScene(Small))
      return Fail(Figures, "the new scene was not saved");

    Since = Watch->Start();
    if (!Main.LoadScene(Saved, false))
      return Fail(Figures, "the saved scene was not opened");
    if (!Watch->WaitPainted(Since, Painted))
      return Fail(Figures, "opening the scene was never painted: " + Watch->Unpainted(Since));
    Figures.OpenSeconds = Seconds(Painted - Since);
    Figures.OpenedMiB = ResidentMiB() - Figures.IdleMiB;
    if (!New(Figures.AfterOpenNewMiB, Figures.AfterOpenNewSeconds, Figures))
      return;
    // From a returned heap first; the last of those leaves its freed pages for the warm ones.
    for (const bool ReturnedHeap : {true, false}) {
      std::vector<double> Loads;
      for (int Run = 0; Run < KernelLoadRuns; ++Run) {
        std::string Error;
        Loads.push_back(TimedKernelLoad(Saved, ReturnedHeap, Error));
        if (!Error.empty())
          return Fail(Figures, Error);
      }
      (ReturnedHeap ? Figures.KernelLoadSeconds : Figures.KernelWarmLoadSeconds) =
          RVLBench::Median(Loads);
    }

    const std::string LargeSaved = Home->path().toStdString() + "/large.rvl";
    if (!Import(LargeSceneCount, Figures.Large, Figures))
      return;
    if (!Main.SaveScene(LargeSaved))
      return Fail(Figures, "the large imported scene was not saved");
    if (!New(Figures.Large.AfterNewMiB, Figures.Large.NewSeconds, Figures))
      return;
    Figures.Large.NewUnansweredSeconds = Watch->LongestUnansweredSeconds();
    // The large scene again, and the small file opened over it.
    if (!Open(LargeSaved, Figures) || !Open(Small, Figures))
      return;
    Figures.OpenOverUnansweredSeconds = Watch->LongestUnansweredSeconds();
    // The large scene again, and the program's exit: the window closes with it.
    if (!Open(LargeSaved, Figures))
      return;
    auto *Exit = Main.findChild<QAction *>("MenuItem_MainMenu_Exit");
    if (Exit == nullptr)
      return Fail(Figures, "the main window has no File > Exit");
    const Clock::time_point ExitStart = Clock::now();
    Exit->trigger();
    QCoreApplication::processEvents();
    Figures.ExitSeconds = Seconds(Clock::now() - ExitStart);
    if (Main.isVisible())
      return Fail(Figures, "File > Exit left the main window open");
    Figures.Load = LoadAverage();
  }

  // File > Open of File, up to the views painted.
  bool Open(const std::string &File, TJourney &Figures) {
    const Clock::time_point Since = Watch->Start();
    if (!RVL::Form_Main->LoadScene(File, false)) {
      Fail(Figures, "the scene " + File + " was not opened");
      return false;
    }
    Clock::time_point Painted;
    if (!Watch->WaitPainted(Since, Painted)) {
      Fail(Figures, "opening " + File + " was never painted: " + Watch->Unpainted(Since));
      return false;
    }
    return true;
  }

  void Fail(TJourney &Figures, const std::string &Error) { Figures.Error = Error; }

  // File > New, as the menu gives it: the memory above idle once the views have painted, and the
  // time up to then.
  bool New(double &Resident, double &Took, TJourney &Figures) {
    const Clock::time_point Since = Watch->Start();
    RVL::Form_Main->MenuItem_MainMenu_NewClick();
    Clock::time_point Painted;
    if (!Watch->WaitPainted(Since, Painted)) {
      Fail(Figures, "File > New was never painted: " + Watch->Unpainted(Since));
      return false;
    }
    // The closed scene goes between the window's events: its memory is counted once it went.
    const Clock::time_point GiveUp = Clock::now() + std::chrono::seconds(30);
    while (RVL::Form_Main->ReleasingSessions() && Clock::now() < GiveUp)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (RVL::Form_Main->ReleasingSessions()) {
      Fail(Figures, "the closed scene was still being deleted 30 s after File > New");
      return false;
    }
    Resident = ResidentMiB() - Figures.IdleMiB;
    Took = Seconds(Painted - Since);
    return true;
  }

  // Count spheres imported by the script editor, whose window is shown with the script's file and
  // closed again once the views have painted the installed scene.
  bool Import(int Count, TImportFigures &Result, TJourney &Figures) {
    RVL::TForm_Main &Main = *RVL::Form_Main;
    const std::string Script =
        Home->path().toStdString() + "/spheres" + std::to_string(Count) + ".pov";
    std::ofstream(Script) << RVL::Bench::TexturedSpheresScript(Count);
    std::string Error;
    Main.OnTextEditorShow = [&](RVL::TForm_TextEditor &Editor) {
      Editor.show();
      QCoreApplication::processEvents();
      if (Editor.TextEditorManager.Count() != 1) {
        Error = "the script editor did not open " + Script;
        return;
      }
      if (!WaitActiveAndPainted(Editor)) {
        Error = "the script editor's window never became the active window";
        return;
      }
      // The progress window's "Ok", pressed once the run ended.
      Clock::time_point Ran;
      QTimer Ok;
      QObject::connect(&Ok, &QTimer::timeout, &Editor, [&Editor, &Ran] {
        for (TForm_ParserProgress *Progress : Editor.findChildren<TForm_ParserProgress *>())
          if (Progress->isVisible() && Progress->HasRun()) {
            if (Ran == Clock::time_point())
              Ran = Clock::now();
            Progress->accept();
          }
      });
      Ok.start(10);
      const Clock::time_point Since = Watch->Start();
      Editor.ReplaceCurrentScene();
      Ok.stop();
      Clock::time_point Painted;
      if (Ran == Clock::time_point() || Main.Scene()->ChildCount() != Count)
        Error = "the import of " + std::to_string(Count) + " spheres did not run to its end";
      else if (!Watch->WaitPainted(Ran, Painted))
        Error = "the import of " + std::to_string(Count) +
                " spheres was never painted: " + Watch->Unpainted(Ran);
      else {
        Result.ImportSeconds = Seconds(Ran - Since);
        Result.InstallSeconds = Seconds(Painted - Ran);
        Result.LongestUnansweredSeconds = Watch->LongestUnansweredSeconds();
      }
      Editor.hide();
    };
    Main.ShowTextEditor(Script);
    Main.OnTextEditorShow = nullptr;
    QCoreApplication::processEvents();
    if (!Error.empty()) {
      Fail(Figures, Error);
      return false;
    }
    Result.MiB = ResidentMiB() - Figures.IdleMiB;
    Result.PovRayParseSeconds = PovRayParseSeconds(Script);
    return true;
  }

  std::unique_ptr<QTemporaryDir> Home;
  std::unique_ptr<QApplication> Application;
  std::unique_ptr<TViewWatch> Watch;
  TBenchPrompts Prompts;
};

std::unique_ptr<TJourneyRun> JourneyWindows;

// The journey, run once on first use.
const TJourney &Journey() {
  static TJourney Figures = [] {
    TJourney Made;
    JourneyWindows = std::make_unique<TJourneyRun>();
    JourneyWindows->Run(Made);
    return Made;
  }();
  return Figures;
}

// Reports one figure of the journey against its target, with the figures it came from.
void Report(benchmark::State &State, const std::string &What, double Target,
            const std::function<double(const TJourney &)> &Figure,
            const std::vector<std::pair<const char *, double TJourney::*>> &Counters = {},
            const TImportFigures TJourney::*Import = nullptr) {
  const TJourney &Figures = Journey();
  for (auto _ : State) {
  }
  if (!Figures.Error.empty()) {
    State.SkipWithError(Figures.Error.c_str());
    return;
  }
  State.counters["idle_MiB"] = Figures.IdleMiB;
  State.counters["load_average"] = Figures.Load;
  for (const auto &[Name, Member] : Counters)
    State.counters[Name] = Figures.*Member;
  if (Import != nullptr) {
    const TImportFigures &Figure = Figures.*Import;
    State.counters["import_s"] = Figure.ImportSeconds;
    State.counters["install_s"] = Figure.InstallSeconds;
    State.counters["longest_unanswered_s"] = Figure.LongestUnansweredSeconds;
    State.counters["MiB_above_idle"] = Figure.MiB;
    State.counters["MiB_above_idle_after_new"] = Figure.AfterNewMiB;
    State.counters["new_s"] = Figure.NewSeconds;
  }
  RVLBench::ReportTarget(State, What, Figure(Figures), Target);
}

void BM_OpenSavedScene(benchmark::State &State) {
  Report(State, "x kernel load, open to views painted", OpenTarget,
         [](const TJourney &Figures) { return Figures.OpenSeconds / Figures.KernelLoadSeconds; },
         {{"open_s", &TJourney::OpenSeconds},
          {"kernel_load_s", &TJourney::KernelLoadSeconds},
          {"kernel_warm_load_s", &TJourney::KernelWarmLoadSeconds},
          {"MiB_above_idle", &TJourney::OpenedMiB}});
}
BENCHMARK(BM_OpenSavedScene)->Iterations(1);

void BM_OpenedSceneMemory(benchmark::State &State) {
  Report(State, "MiB above idle, opened scene drawn", DrawnSceneTargetMiB,
         [](const TJourney &Figures) { return Figures.OpenedMiB; },
         {{"open_s", &TJourney::OpenSeconds}});
}
BENCHMARK(BM_OpenedSceneMemory)->Iterations(1);

void BM_NewAfterOpenMemory(benchmark::State &State) {
  Report(State, "MiB above idle after File > New", AfterNewTargetMiB,
         [](const TJourney &Figures) { return Figures.AfterOpenNewMiB; },
         {{"new_s", &TJourney::AfterOpenNewSeconds}});
}
BENCHMARK(BM_NewAfterOpenMemory)->Iterations(1);

void BM_InstallImport(benchmark::State &State) {
  Report(
      State, "x import, install to views painted", InstallTarget,
      [](const TJourney &Figures) {
        return Figures.Drawn.InstallSeconds / Figures.Drawn.ImportSeconds;
      },
      {}, &TJourney::Drawn);
}
BENCHMARK(BM_InstallImport)->Iterations(1);

void BM_ImportedSceneMemory(benchmark::State &State) {
  Report(
      State, "MiB above idle, imported scene drawn", DrawnSceneTargetMiB,
      [](const TJourney &Figures) { return Figures.Drawn.MiB; }, {}, &TJourney::Drawn);
}
BENCHMARK(BM_ImportedSceneMemory)->Iterations(1);

void BM_NewAfterImportMemory(benchmark::State &State) {
  Report(
      State, "MiB above idle after File > New", AfterNewTargetMiB,
      [](const TJourney &Figures) { return Figures.Drawn.AfterNewMiB; }, {}, &TJourney::Drawn);
}
BENCHMARK(BM_NewAfterImportMemory)->Iterations(1);

void BM_LargeImportMemory(benchmark::State &State) {
  Report(
      State, "MiB above idle, large import drawn", LargeSceneTargetMiB,
      [](const TJourney &Figures) { return Figures.Large.MiB; }, {}, &TJourney::Large);
}
BENCHMARK(BM_LargeImportMemory)->Iterations(1);

void BM_LargeImportUnanswered(benchmark::State &State) {
  Report(
      State, "s longest unanswered, large import", FreezeTargetSeconds,
      [](const TJourney &Figures) { return Figures.Large.LongestUnansweredSeconds; }, {},
      &TJourney::Large);
}
BENCHMARK(BM_LargeImportUnanswered)->Iterations(1);

// An import through the progress window against povray's parse of the same file.
void ReportImportAgainstPovRay(benchmark::State &State, const TImportFigures TJourney::*Import) {
  Report(
      State, "x povray parse, import through the window", ImportTarget,
      [Import](const TJourney &Figures) {
        const TImportFigures &Figure = Figures.*Import;
        return Figure.PovRayParseSeconds > 0 ? Figure.ImportSeconds / Figure.PovRayParseSeconds
                                             : 1e9;
      },
      {}, Import);
  const TImportFigures &Figure = Journey().*Import;
  State.counters["povray_parse_s"] = Figure.PovRayParseSeconds;
}

void BM_ImportAgainstPovRay(benchmark::State &State) {
  ReportImportAgainstPovRay(State, &TJourney::Drawn);
}
BENCHMARK(BM_ImportAgainstPovRay)->Iterations(1);

void BM_LargeImportAgainstPovRay(benchmark::State &State) {
  ReportImportAgainstPovRay(State, &TJourney::Large);
}
BENCHMARK(BM_LargeImportAgainstPovRay)->Iterations(1);

void BM_LargeSceneNewUnanswered(benchmark::State &State) {
  Report(
      State, "s unanswered, File > New after the large import", ClosingTargetSeconds,
      [](const TJourney &Figures) { return Figures.Large.NewUnansweredSeconds; }, {},
      &TJourney::Large);
}
BENCHMARK(BM_LargeSceneNewUnanswered)->Iterations(1);

void BM_OpenOverLargeSceneUnanswered(benchmark::State &State) {
  Report(State, "s unanswered, a small file opened over the large scene", ClosingTargetSeconds,
         [](const TJourney &Figures) { return Figures.OpenOverUnansweredSeconds; });
}
BENCHMARK(BM_OpenOverLargeSceneUnanswered)->Iterations(1);

void BM_ExitWithLargeScene(benchmark::State &State) {
  Report(State, "s unanswered, File > Exit with the large scene", ClosingTargetSeconds,
         [](const TJourney &Figures) { return Figures.ExitSeconds; });
}
BENCHMARK(BM_ExitWithLargeScene)->Iterations(1);

// This program again on an X server of its own with openbox; its exit status.
int RunOnOwnXServer(char **Argv) {
  char Self[PATH_MAX];
  const ssize_t Length = ::readlink("/proc/self/exe", Self, sizeof Self - 1);
  if (Length <= 0)
    return 1;
  Self[Length] = '\0';
  std::vector<char *> Arguments = {const_cast<char *>("bash"),
                                   const_cast<char *>(TAVREL_XVFB_SCRIPT), Self};
  for (char **Argument = Argv + 1; *Argument != nullptr; ++Argument)
    Arguments.push_back(*Argument);
  Arguments.push_back(nullptr);
  ::setenv("TAVREL_BENCH_ON_XVFB", "1", 1);
  ::setenv("TAVREL_XVFB_WM", "openbox", 1);
  // The server's guard stops a hung run, not a long one.
  ::setenv("TAVREL_XVFB_TIMEOUT", "10800", 1);
  pid_t Child = 0;
  if (::posix_spawnp(&Child, "bash", nullptr, nullptr, Arguments.data(), environ) != 0) {
    std::perror("bash");
    return 1;
  }
  int Status = 0;
  if (::waitpid(Child, &Status, 0) != Child)
    return 1;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

} // namespace

// The windows and then the application go before the program returns: left to the destructors of
// statics, they would be destroyed after Qt's own globals, which their destructors still reach.
int main(int Argc, char **Argv) {
  if (std::getenv("TAVREL_BENCH_ON_XVFB") == nullptr)
    return RunOnOwnXServer(Argv);
  benchmark::Initialize(&Argc, Argv);
  if (benchmark::ReportUnrecognizedArguments(Argc, Argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  JourneyWindows.reset();
  return 0;
}
