// The main window while a scene file is read or written, under an X server
// (scripts/run-under-xvfb.sh). The file's reading or writing runs off the window's thread: the
// window handles its events meanwhile, follows a resize another client made and paints at the new
// size; keys and close requests given meanwhile are dropped and never act, then or afterwards.
// The script editor, closed while an import's modal windows keep the request from it, closes once
// the import has ended.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestSupport::Shell;

constexpr int FileOperationSpheres = 2000;

// Runs an event loop until Done holds, for the generous limit at most (or Milliseconds). A loop,
// not bare event handling: a deletion deferred from another thread waits for one.
template <typename Predicate>
bool FileOperationSettle(const Predicate &Done,
                         int Milliseconds = TestSupport::GenerousMilliseconds) {
  QElapsedTimer Timer;
  Timer.start();
  QEventLoop Loop;
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    if (Done() || Timer.elapsed() > Milliseconds)
      Loop.quit();
  });
  Poll.start(20);
  Loop.exec();
  return Done();
}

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

  // Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
  void AskToClose(WId Window) {
    const xcb_atom_t Protocols = Atom("WM_PROTOCOLS");
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = static_cast<xcb_window_t>(Window);
    Message.type = Protocols;
    Message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    Message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(FConnection, 0, static_cast<xcb_window_t>(Window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&Message));
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

  // Changes a property of the window that only these tests use, once the server has done all
  // this client asked before; the program's notice of it comes after every event the server had
  // for it by then (a client that ended, as xdotool, had all it asked done before it ended).
  void Mark(WId Window) {
    ++FMarks;
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Window),
                        MarkAtom(), XCB_ATOM_CARDINAL, 32, 1, &FMarks);
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }
  xcb_atom_t MarkAtom() { return Atom("_TAVREL_TEST_MARK"); }

private:
  xcb_atom_t Atom(const char *Name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
        xcb_intern_atom_reply(
            FConnection,
            xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
            nullptr),
        &std::free);
    return Reply != nullptr ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  xcb_connection_t *FConnection;
  std::uint32_t FMarks = 0;
};

// Waits until the program has taken every event the X server had for Window by now, and has handled
// what those events queued: the end of a check that nothing given so far acts. False when the
// program did not get there within the generous limit.
bool EveryEventTaken(TOtherXClient &Other, WId Window) {
  TestSupport::TXPropertyWatch Watch(Window, Other.MarkAtom());
  Other.Mark(Window);
  return FileOperationSettle([&Watch] { return Watch.Seen > 0; }) && TestSupport::HandleQueued();
}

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

// Holds the next file operation's thread before its work until Release, and runs Meanwhile on the
// window's thread once the operation has begun: what Meanwhile does happens while the file is
// still unread or unwritten.
class THeldOperation {
public:
  explicit THeldOperation(std::function<void()> Meanwhile) {
    std::shared_future<void> Released = FRelease.get_future().share();
    TRVLFileOperation::BeforeWork = [this, Released, Meanwhile = std::move(Meanwhile)] {
      QueueCall(qApp, [this, Meanwhile] {
        Meanwhile();
        Release();
      });
      Released.wait();
    };
  }
  ~THeldOperation() {
    TRVLFileOperation::BeforeWork = nullptr;
    Release();
  }
  void Release() {
    if (!FReleased.exchange(true))
      FRelease.set_value();
  }

private:
  std::promise<void> FRelease;
  std::atomic<bool> FReleased{false};
};

// Records the main window's paints and every test key that reaches a widget.
class TWindowWatch : public QObject {
public:
  explicit TWindowWatch(TForm_Main &Main) : FMain(Main) {
    QApplication::instance()->installEventFilter(this);
  }
  ~TWindowWatch() override { QApplication::instance()->removeEventFilter(this); }
  std::vector<QSize> Painted;
  int Keys = 0;

  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == &FMain && Event->type() == QEvent::Paint)
      Painted.push_back(FMain.size());
    if (Event->type() == QEvent::KeyPress && qobject_cast<QWidget *>(Watched) != nullptr)
      ++Keys;
    return false;
  }

private:
  TForm_Main &FMain;
};

// While a merge, an open and a save are held before their work, the window handles a timer and
// follows a resize another client makes, painting at the new size: the window's thread is free.
TEST_F(XvfbFileOperation, TheWindowAnswersAndPaintsWhileAFileIsReadOrWritten) {
  const std::string Saved = Folder.filePath(QStringLiteral("saved.rvl")).toStdString();
  const std::vector<std::pair<const char *, std::function<bool()>>> Operations = {
      {"File > Merge",
       [&] {
         Main->MergeSceneFile(Path);
         return Main->Scene()->ChildCount() == FileOperationSpheres;
       }},
      {"File > Open", [&] { return Main->LoadScene(Path, false); }},
      {"File > Save As", [&] { return Main->SaveScene(Saved); }},
  };
  TOtherXClient Other;
  ASSERT_TRUE(Other.Connected());
  const WId Window = Main->windowHandle()->winId();
  const qreal Ratio = Main->windowHandle()->devicePixelRatio();
  int Width = Main->width();
  for (const auto &[Name, Operation] : Operations) {
    SCOPED_TRACE(Name);
    Width += 80;
    const QSize Target(Width, Main->height());
    TWindowWatch Watch(*Main);
    bool TimerRan = false, PaintedAtTarget = false;
    THeldOperation Held([&] {
      QTimer::singleShot(1, [&] { TimerRan = true; });
      Other.Resize(Window, qRound(Target.width() * Ratio), qRound(Target.height() * Ratio));
      PaintedAtTarget = FileOperationSettle([&] {
        return TimerRan &&
               std::find(Watch.Painted.begin(), Watch.Painted.end(), Target) != Watch.Painted.end();
      });
    });
    ASSERT_TRUE(Operation());
    EXPECT_TRUE(TimerRan) << "no timer ran while the file was held";
    EXPECT_TRUE(PaintedAtTarget) << "the window did not paint at its new size meanwhile";
  }
}

// File > Open of a scene large enough that its tree and material editor are made in turns of the
// window's events of their own: the window answers between them, but paints nothing of itself
// from the read's end (the title naming the file) until the scene is installed, and then paints
// once; each paint between the turns composed the whole window with its views anew.
TEST_F(XvfbFileOperation, ALargeSceneOpenedPaintsTheWindowOnlyOnceItIsInstalled) {
  PSession Spheres;
  PScene &Scene = *Spheres.Scene();
  for (int I = 0; I < LargeEditModels; ++I) {
    PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
    Sphere->SetName("Large" + std::to_string(I));
    Sphere->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
  }
  const std::string Large = Folder.filePath(QStringLiteral("large.rvl")).toStdString();
  SaveSceneFile(Large, Spheres, PSceneFileWriteOptions());
  // Paints of the window's widgets, counted from the title's change on; a view resized by the
  // restored layout paints its own picture then, which the window shows at its next paint.
  class TPaints : public QObject {
  public:
    explicit TPaints(TForm_Main &Main) : FMain(Main) {
      QApplication::instance()->installEventFilter(this);
    }
    ~TPaints() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *Watched, QEvent *Event) override {
      auto *Widget = qobject_cast<QWidget *>(Watched);
      if (Counting && Event->type() == QEvent::Paint && Widget != nullptr &&
          Widget->window() == &FMain && !Widget->inherits("QOpenGLWidget"))
        ++Count;
      return false;
    }
    bool Counting = false;
    int Count = 0;

  private:
    TForm_Main &FMain;
  } Paints(*Main);
  const QMetaObject::Connection Named =
      QObject::connect(Main, &QWidget::windowTitleChanged, [&Paints](const QString &Title) {
        if (Title.contains(QStringLiteral("large.rvl")))
          Paints.Counting = true;
      });
  Main->OpenSceneFile(Large);
  QObject::disconnect(Named);
  ASSERT_TRUE(Paints.Counting) << "the title never named the opened file";
  ASSERT_EQ(Main->Scene()->ChildCount(), LargeEditModels);
  EXPECT_EQ(Paints.Count, 0) << "the window painted while the read scene was installed";
  EXPECT_TRUE(FileOperationSettle([&Paints] { return Paints.Count > 0; }))
      << "the window did not paint once the scene was installed";
}

// What the X server shows of a view: its part of the window's pixels.
QImage ShownPicture(TForm_Main &Main, QWidget &View) {
  const QPoint At = View.mapTo(&Main, QPoint(0, 0));
  return Main.screen()
      ->grabWindow(Main.windowHandle()->winId(), At.x(), At.y(), View.width(), View.height())
      .toImage();
}

// The share of a picture's pixels in the background colour, black.
double BlackShare(const QImage &Image) {
  if (Image.isNull() || Image.width() * Image.height() == 0)
    return -1.0;
  int Black = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if ((Image.pixel(X, Y) & 0xFFFFFFu) == 0)
        ++Black;
  return static_cast<double>(Black) / (Image.width() * Image.height());
}

// The window resized by another client while a scene file is opened or saved: each view shows the
// picture it had (scaled to its new size), never an empty panel and never a cleared view, and
// draws nothing of the scene meanwhile.
TEST_F(XvfbFileOperation, ViewsKeepTheirPictureThroughAResizeDuringAFileOperation) {
  TOtherXClient Other;
  ASSERT_TRUE(Other.Connected());
  Main->TavrelViewer->OnRender = Drawing;
  Main->TavrelViewer->OnRenderScene = DrawingScene;
  Main->TavrelViewer->Colors.SetBackgroundColor(0x000000);
  ASSERT_TRUE(Main->LoadScene(Path, false));
  const WId Window = Main->windowHandle()->winId();
  const qreal Ratio = Main->windowHandle()->devicePixelRatio();
  const std::string Saved = Folder.filePath(QStringLiteral("saved.rvl")).toStdString();
  const std::vector<std::pair<const char *, std::function<bool()>>> Operations = {
      {"File > Open", [&] { return Main->LoadScene(Path, false); }},
      {"File > Save As", [&] { return Main->SaveScene(Saved); }},
  };
  for (const auto &[Name, Operation] : Operations) {
    SCOPED_TRACE(Name);
    // The views' pictures of the spheres, whole.
    ASSERT_TRUE(FileOperationSettle([&] {
      for (int I = 0; I < 4; ++I)
        if (Main->TavrelViewer->GetViews(I)->DrawingPending())
          return false;
      return true;
    }));
    Main->repaint();
    double Before[4];
    for (int I = 0; I < 4; ++I) {
      Before[I] = BlackShare(ShownPicture(*Main, *Main->TavrelViewer->GetViews(I)));
      ASSERT_GT(Before[I], 0.05) << "view " << I << " shows no background";
      ASSERT_LT(Before[I], 0.98) << "view " << I << " shows no sphere";
    }
    const QSize Target(Main->width() + 120, Main->height() + 60);
    TWindowWatch Watch(*Main);
    int Passes[4];
    for (int I = 0; I < 4; ++I)
      Passes[I] = Main->TavrelViewer->GetViews(I)->ScenePassCount();
    double During[4] = {-1, -1, -1, -1};
    int PassesDuring[4] = {-1, -1, -1, -1};
    bool Resized = false;
    THeldOperation Held([&] {
      Other.Resize(Window, qRound(Target.width() * Ratio), qRound(Target.height() * Ratio));
      Resized = FileOperationSettle([&] {
        return std::find(Watch.Painted.begin(), Watch.Painted.end(), Target) != Watch.Painted.end();
      });
      for (int I = 0; I < 4; ++I) {
        During[I] = BlackShare(ShownPicture(*Main, *Main->TavrelViewer->GetViews(I)));
        PassesDuring[I] = Main->TavrelViewer->GetViews(I)->ScenePassCount();
      }
    });
    ASSERT_TRUE(Operation());
    ASSERT_TRUE(Resized) << "the window did not paint at its new size during the operation";
    for (int I = 0; I < 4; ++I) {
      SCOPED_TRACE("view " + std::to_string(I));
      EXPECT_GT(During[I], 0.05) << "the view showed no picture, only a panel";
      EXPECT_LT(During[I], 0.98) << "the view showed its background only";
      EXPECT_NEAR(During[I], Before[I], 0.25) << "the view showed another picture";
    }
    for (int I = 0; I < 4; ++I)
      EXPECT_EQ(PassesDuring[I], Passes[I]) << "view " << I << " drew the scene meanwhile";
  }
}

// Keys and a close request given while a scene is opened are dropped: the opened scene is the
// document afterwards, nothing was asked, the window is still there, and no key reached a widget.
TEST_F(XvfbFileOperation, WhatIsPressedMeanwhileNeverActs) {
  TOtherXClient Other;
  ASSERT_TRUE(Other.Connected());
  const WId Window = Main->windowHandle()->winId();
  TWindowWatch Watch(*Main);
  bool KeysSent = false;
  bool Taken = false;
  THeldOperation Held([&] {
    // File > New and Delete, as a user presses them on the focused window, then the close box.
    KeysSent = std::system("xdotool key ctrl+n Delete F9") == 0;
    Other.AskToClose(Window);
    // Whatever the server handed over meanwhile reaches the program before the work goes on.
    Taken = EveryEventTaken(Other, Window);
  });
  Prompts.Log.clear();
  ASSERT_TRUE(Main->LoadScene(Path, false));
  ASSERT_TRUE(Taken) << "the program did not take the keys and the close request during the open";
  // What the dropped input could have queued has had its turn.
  ASSERT_TRUE(EveryEventTaken(Other, Window));
  if (!KeysSent)
    GTEST_SKIP() << "xdotool could not press a key: the key presses were not tried";
  EXPECT_EQ(Watch.Keys, 0) << "a key given during the open reached the window";
  EXPECT_EQ(Main->Scene()->ChildCount(), FileOperationSpheres);
  EXPECT_TRUE(Prompts.Log.empty()) << Prompts.Log.front();
  EXPECT_TRUE(Main->isVisible()) << "the close request closed the window";
}

// The script editor closed while an import runs, behind the import's modal windows that keep the
// request from it, closes once the import has ended: the request is not dropped.
TEST_F(XvfbFileOperation, TheScriptEditorClosedDuringAnImportClosesOnceItHasEnded) {
  TOtherXClient Other;
  ASSERT_TRUE(Other.Connected());
  const std::unique_ptr<TRVLTextEditorHost> Host = Main->CreateTextEditorHost();
  TForm_TextEditor Editor(Main->OptionsManager(), Main);
  Editor.Host = Host.get();
  const std::string Script = Folder.filePath(QStringLiteral("shapes.pov")).toStdString();
  std::ofstream(Script) << "sphere { <0, 1, 2>, 1 }\nbox { <-1, -1, -1>, <1, 1, 1> }\n";
  Editor.OpenFile(Script, true);
  Editor.show();
  ASSERT_TRUE(FileOperationSettle(
      [&] { return Editor.windowHandle() != nullptr && Editor.windowHandle()->isExposed(); }));
  const WId Window = Editor.windowHandle()->winId();
  // The import's progress window is let end with its "Ok"; once the installation's window shows,
  // the window manager's close box is pressed on the editor, and every event the server had for
  // the editor by then is taken before the installation goes on.
  bool Asked = false, Taken = false;
  QTimer Driver;
  Driver.setInterval(0);
  QObject::connect(&Driver, &QTimer::timeout, [&] {
    for (TForm_ParserProgress *Progress : Editor.findChildren<TForm_ParserProgress *>())
      if (Progress->isVisible() && Progress->BitBtn1->text() == "Ok")
        Progress->BitBtn1->click();
    if (Asked)
      return;
    for (QWidget *Shown : QApplication::topLevelWidgets())
      if (Shown->objectName() == "ProgressDialog_ImportInstall" && Shown->isVisible()) {
        Asked = true;
        Other.AskToClose(Window);
        Taken = EveryEventTaken(Other, Window);
        return;
      }
  });
  Driver.start();
  Editor.ReplaceCurrentScene();
  Driver.stop();
  ASSERT_TRUE(Asked) << "the installation's window never showed";
  ASSERT_TRUE(Taken) << "the program did not take the close request during the import";
  EXPECT_EQ(Main->Scene()->ChildCount(), 2);
  EXPECT_FALSE(Editor.isVisible()) << "the close request given during the import was dropped";
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
