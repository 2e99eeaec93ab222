// The main window in the middle of a long file operation, under an X server
// (scripts/run-under-xvfb.sh). The operation handles no event, so that nothing runs in the middle
// of a file's reading or writing; yet the window follows a resize that the window system made
// meanwhile and paints at the new size before the operation ends. A timer, a queued call, a
// deferred deletion and a key press that come meanwhile wait for the operation's end and are not
// lost.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainFileProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestSupport::Shell;

// Enough spheres for the file's reading to take a few seconds under the sanitizers, so that the
// progress is shown several times. (Writing them takes a fraction of that: too little to test
// a save the same way, which shows its progress through the same path.)
constexpr int FileOperationSpheres = 30000;

// Runs an event loop until Done holds, for a minute at most. A loop, not bare event handling:
// a deletion deferred from another thread waits for one.
template <typename Predicate> bool FileOperationSettle(const Predicate &Done) {
  QElapsedTimer Timer;
  Timer.start();
  QEventLoop Loop;
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    if (Done() || Timer.elapsed() > 60000)
      Loop.quit();
  });
  Poll.start(20);
  Loop.exec();
  return Done();
}

// What the window saw of one file operation: its start (the file operations' bar painted
// first), its end (the bar hidden), the main window's paints in between, and whatever the test
// let happen meanwhile.
class TFileOperationWatch : public QObject {
public:
  explicit TFileOperationWatch(TForm_Main &Main) : FMain(Main) {
    QApplication::instance()->installEventFilter(this);
  }
  ~TFileOperationWatch() override { QApplication::instance()->removeEventFilter(this); }

  // Runs once, on the window's thread, when the operation has started.
  std::function<void()> OnStarted;
  std::atomic<bool> Started{false};
  std::atomic<bool> Ended{false};
  // The main window's sizes at each of its paints while the operation ran.
  std::vector<QSize> PaintedDuring;
  // Each test key press that reached a widget, with whether the operation had ended then.
  std::vector<bool> KeysAfterEnd;

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    QProgressBar *Bar = FMain.ProgressBar_FileOperations;
    if (Watched == Bar && Event->type() == QEvent::Paint && !Started) {
      Started = true;
      if (OnStarted)
        OnStarted();
    } else if (Watched == Bar && Event->type() == QEvent::Hide && Started) {
      Ended = true;
    } else if (Watched == &FMain && Event->type() == QEvent::Paint && Started && !Ended) {
      PaintedDuring.push_back(FMain.size());
    } else if ((Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) &&
               static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Pause) {
      // The test's key: recorded, and kept from the window's shortcuts (an accepted override)
      // and tools.
      if (Event->type() == QEvent::KeyPress)
        KeysAfterEnd.push_back(Ended);
      Event->accept();
      return true;
    }
    return false;
  }

private:
  TForm_Main &FMain;
};

// Another client of the X server: what a window manager or a user's other program does to the
// main window while the program is busy.
class TOtherXClient {
public:
  TOtherXClient() : FConnection(xcb_connect(nullptr, nullptr)) {}
  ~TOtherXClient() { xcb_disconnect(FConnection); }
  bool Connected() const { return xcb_connection_has_error(FConnection) == 0; }
  // Resizes the window and returns once the server has done it.
  void Resize(WId Window, int Width, int Height) {
    const std::uint32_t Size[] = {static_cast<std::uint32_t>(Width),
                                  static_cast<std::uint32_t>(Height)};
    xcb_configure_window(FConnection, static_cast<xcb_window_t>(Window),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, Size);
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

private:
  xcb_connection_t *FConnection;
};

class XvfbFileOperation : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr ||
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr)
      GTEST_SKIP() << "needs an X server";
    Shell();
    Main = Form_Main;
    Previous = SetPromptService(&Prompts);
    // The views draw nothing: what is tested is the window around them, and drawing the scene
    // after each operation would take most of the test's time.
    Drawing = Main->TavrelViewer->OnRender;
    DrawingScene = Main->TavrelViewer->OnRenderScene;
    Main->TavrelViewer->OnRender = [](TRVLTavrelView *, bool) {};
    Main->TavrelViewer->OnRenderScene = [](TRVLTavrelView *, TRVLScenePass &) { return true; };
    Main->setWindowState(Qt::WindowNoState);
    Main->resize(900, 700);
    Main->show();
    Main->activateWindow();
    ASSERT_TRUE(FileOperationSettle([&] { return Main->isActiveWindow(); }));
    // Made apart from the window, whose trees would follow each insertion.
    PSession Spheres;
    PScene &Scene = *Spheres.Scene();
    for (int I = 0; I < FileOperationSpheres; ++I) {
      PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
      Sphere->SetName("Ball" + std::to_string(I));
      Sphere->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    }
    Path = Folder.filePath(QStringLiteral("spheres.rvl")).toStdString();
    SaveSceneFile(Path, Spheres, PSceneFileWriteOptions());
  }
  void TearDown() override {
    if (Main == nullptr)
      return;
    SetPromptService(Previous);
    Main->TavrelViewer->OnRender = Drawing;
    Main->TavrelViewer->OnRenderScene = DrawingScene;
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
    Main->NewEmptyScene();
  }

  TForm_Main *Main = nullptr;
  TestSupport::TOkPrompts Prompts;
  TRVLPromptService *Previous = nullptr;
  TRVLTavrelViewer::TRenderEvent Drawing;
  TRVLTavrelViewer::TScenePassEvent DrawingScene;
  QTemporaryDir Folder;
  std::string Path;
};

// Another client resizes the window as soon as the merge, then the open, of a large scene has
// started: the window takes the new size and paints at it before the file is read.
TEST_F(XvfbFileOperation, AResizeMeanwhileIsPaintedBeforeTheOperationEnds) {
  const std::vector<std::pair<const char *, std::function<bool()>>> Operations = {
      {"File > Merge",
       [&] {
         Main->MergeSceneFile(Path);
         return Main->Scene()->ChildCount() == FileOperationSpheres;
       }},
      {"File > Open", [&] { return Main->LoadScene(Path, false); }},
  };
  TOtherXClient Other;
  ASSERT_TRUE(Other.Connected());
  const WId Window = Main->windowHandle()->winId();
  int Width = Main->width();
  for (const auto &[Name, Operation] : Operations) {
    SCOPED_TRACE(Name);
    Width += 80;
    const QSize Target(Width, Main->height());
    const qreal Ratio = Main->windowHandle()->devicePixelRatio();
    TFileOperationWatch Watch(*Main);
    std::atomic<bool> Returned{false};
    std::thread Resizer([&] {
      while (!Watch.Started && !Returned)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Other.Resize(Window, qRound(Target.width() * Ratio), qRound(Target.height() * Ratio));
    });
    QElapsedTimer Timer;
    Timer.start();
    const bool Done = Operation();
    const qint64 Took = Timer.elapsed();
    Returned = true;
    Resizer.join();
    ASSERT_TRUE(Done);
    ASSERT_TRUE(Watch.Ended);
    // The window takes a size given at two showings of the progress in a row: the operation must
    // last a few of their intervals.
    if (Took < 4 * TFileOperationProgress::ShowingInterval.count())
      GTEST_SKIP() << Name << " took " << Took << " ms: too short for a resize meanwhile";
    bool PaintedAtTarget = false;
    for (const QSize &Size : Watch.PaintedDuring)
      PaintedAtTarget = PaintedAtTarget || Size == Target;
    EXPECT_TRUE(PaintedAtTarget) << "the window was resized at the operation's start, which took "
                                 << Took << " ms; it painted " << Watch.PaintedDuring.size()
                                 << " times meanwhile";
    ASSERT_TRUE(FileOperationSettle([&] { return Main->size() == Target; }));
  }
}

// A timer that runs out, queued calls made from the window's thread and from another, a deferred
// deletion asked from another thread, and a key pressed on the window, all while a large scene is
// opened: none of them runs before the file is read, and none is lost.
TEST_F(XvfbFileOperation, WhatComesMeanwhileWaitsForTheEndAndIsNotLost) {
  TFileOperationWatch Watch(*Main);
  struct TRan {
    std::atomic<bool> Ran{false};
    std::atomic<bool> AfterEnd{false};
  };
  TRan Timer, QueuedHere, QueuedThere, Deleted;
  auto Record = [&Watch](TRan &What) {
    What.AfterEnd = bool(Watch.Ended);
    What.Ran = true;
  };
  auto *Doomed = new QObject;
  const QPointer<QObject> DoomedLeft(Doomed);
  QObject::connect(Doomed, &QObject::destroyed, [&] { Record(Deleted); });
  std::atomic<bool> KeySent{false};
  std::thread Other;
  Watch.OnStarted = [&] {
    QTimer::singleShot(1, Main, [&] { Record(Timer); });
    QMetaObject::invokeMethod(
        Main, [&] { Record(QueuedHere); }, Qt::QueuedConnection);
    Other = std::thread([&] {
      QMetaObject::invokeMethod(
          Main, [&] { Record(QueuedThere); }, Qt::QueuedConnection);
      Doomed->deleteLater();
      // The focused window, as a user's key press reaches it.
      KeySent = std::system("xdotool key Pause") == 0;
    });
  };
  QElapsedTimer Clock;
  Clock.start();
  ASSERT_TRUE(Main->LoadScene(Path, false));
  const qint64 Took = Clock.elapsed();
  ASSERT_TRUE(Other.joinable());
  Other.join();
  EXPECT_EQ(Main->Scene()->ChildCount(), FileOperationSpheres);
  FileOperationSettle([&] {
    return Timer.Ran && QueuedHere.Ran && QueuedThere.Ran && Deleted.Ran &&
           (!KeySent || !Watch.KeysAfterEnd.empty());
  });
  if (DoomedLeft != nullptr) {
    QObject::disconnect(DoomedLeft, nullptr, nullptr, nullptr);
    delete DoomedLeft;
  }
  const std::vector<std::pair<const char *, TRan *>> Kinds = {
      {"a timer", &Timer},
      {"a queued call from the window's thread", &QueuedHere},
      {"a queued call from another thread", &QueuedThere},
      {"a deletion deferred from another thread", &Deleted}};
  for (const auto &[Name, Kind] : Kinds) {
    SCOPED_TRACE(Name);
    EXPECT_TRUE(Kind->Ran) << "lost (the read took " << Took << " ms)";
    EXPECT_TRUE(Kind->AfterEnd) << "ran while the file was read";
  }
  if (!KeySent)
    GTEST_SKIP() << "xdotool could not press a key: the key press was not tried";
  ASSERT_EQ(Watch.KeysAfterEnd.size(), 1u);
  EXPECT_TRUE(Watch.KeysAfterEnd[0]) << "the key press reached the window while the file was read";
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
