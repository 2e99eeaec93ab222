// The renderer host's window comes to the front when a render starts, over the maximised window
// the user asked for the render in (here one of this process, which plays the modeler), also
// when the user had minimised it, and when the user asks for POV-Ray while it runs; a preview
// leaves it behind, and it never covers a message box of the modeler. Seen from outside with
// xdotool and xprop on an X server of its own with a window manager (openbox), whose
// focus-stealing prevention a raise must get past.
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"
#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"
#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

QString Xdotool(const QStringList &Arguments) {
  return CommandOutput(QStringLiteral("xdotool"), Arguments);
}

// The window manager's stacking order, bottom first.
std::vector<unsigned long> Stacking() {
  const QString Line =
      CommandOutput(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  std::vector<unsigned long> Windows;
  const int Hash = Line.indexOf('#');
  if (Hash < 0)
    return Windows;
  for (const QString &Id : Line.mid(Hash + 1).split(',', Qt::SkipEmptyParts))
    Windows.push_back(Id.trimmed().toULong(nullptr, 16));
  return Windows;
}

bool OnTop(unsigned long Window) {
  const std::vector<unsigned long> Windows = Stacking();
  return !Windows.empty() && Windows.back() == Window;
}

// True when the window manager stacks Upper above Lower (both managed).
bool StackedAbove(unsigned long Upper, unsigned long Lower) {
  const std::vector<unsigned long> Windows = Stacking();
  int UpperAt = -1, LowerAt = -1;
  for (int I = 0; I < static_cast<int>(Windows.size()); ++I) {
    if (Windows[static_cast<std::size_t>(I)] == Upper)
      UpperAt = I;
    if (Windows[static_cast<std::size_t>(I)] == Lower)
      LowerAt = I;
  }
  return UpperAt >= 0 && LowerAt >= 0 && UpperAt > LowerAt;
}

// True when the window manager notes the state (such as _NET_WM_STATE_HIDDEN) of the window.
bool HasState(unsigned long Window, const QString &State) {
  return CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window),
                                                 QStringLiteral("_NET_WM_STATE")})
      .contains(State);
}

bool Hidden(unsigned long Window) {
  return HasState(Window, QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

// The window asks for the user's attention (its entry flashes).
bool Asking(unsigned long Window) {
  return HasState(Window, QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
}

// The window that has the keyboard, as the window manager says.
unsigned long ActiveWindow() { return Xdotool({QStringLiteral("getactivewindow")}).toULong(); }

// How long the host looks, after bringing its window to the front, whether it stayed there,
// with a margin.
constexpr int HostLooksMs = 6000;

// A povray that the process runs (from any of its threads), or 0.
int PovrayChildOf(int Parent) {
  const QDir Tasks(QStringLiteral("/proc/%1/task").arg(Parent));
  for (const QString &Task : Tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile Children(Tasks.filePath(Task + QStringLiteral("/children")));
    if (!Children.open(QIODevice::ReadOnly))
      continue;
    for (const QByteArray &Child : Children.readAll().split(' ')) {
      QFile Name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(Child.trimmed())));
      if (!Child.trimmed().isEmpty() && Name.open(QIODevice::ReadOnly) &&
          Name.readAll().trimmed() == "povray")
        return Child.trimmed().toInt();
    }
  }
  return 0;
}

// Done in a moment.
const char *const SmallScene = "#version 3.7;\n"
                               "camera { location <0, 0, -3> look_at 0 }\n"
                               "light_source { <2, 4, -3> rgb 1 }\n"
                               "sphere { 0, 1 pigment { rgb <1, 0.5, 0.2> } }\n";

// Never ends on its own, so the render runs while the test looks.
const char *const EndlessScene = "#version 3.7;\n"
                                 "#declare I = 0;\n"
                                 "#while (I >= 0)\n"
                                 "  #declare I = I + 1;\n"
                                 "#end\n";

class PvengineWindowFront : public TLinkTest, protected TRenderRoad {
protected:
  void SetUp() override {
    TLinkTest::SetUp();
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server with a window manager (run under "
                      "TAVREL_XVFB_WM=openbox scripts/run-under-xvfb.sh)";
    if (CommandOutput(QStringLiteral("xprop"),
                      {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .isEmpty())
      GTEST_SKIP() << "no window manager runs on the X server";
    setenv("TMPDIR", Folder().c_str(), 1);
    WriteFile(Folder() + "/endless.pov", EndlessScene);
    WriteFile(Folder() + "/endless.ini", "Input_File_Name=endless.pov\nOutput_to_File=off\n");
    WriteFile(Folder() + "/small.pov", SmallScene);
    WriteFile(Folder() + "/small.ini", "Input_File_Name=small.pov\nOutput_to_File=off\n");
    OpenRenderRoad(Folder());
  }

  void TearDown() override {
    if (Host > 0 && IPCProcessAlive(Host)) {
      kill(Host, SIGTERM);
      if (!TestSupport::WaitUntil([this] { return !IPCProcessAlive(Host); }, HostMilliseconds))
        kill(Host, SIGKILL);
    }
    Manager.reset();
    Communicator.reset();
    unsetenv("TMPDIR");
    TLinkTest::TearDown();
  }

  // Asks for the endless render (or the scene named), a preview into `Preview` when one is
  // given; true when it started. Its end goes to `Failed`, or `Finished`.
  bool Render(const std::string &Scene = "endless", QImage *Preview = nullptr) {
    TRenderRequestInfo Info;
    Info.Width = 64;
    Info.Height = 48;
    Info.FileName = Folder() + "/" + Scene + ".ini";
    Info.Bitmap = Preview;
    Info.OnFailed = [this](TRVLTavrelPovCommunicator *, int Code) { Failed = Code; };
    Info.OnFinished = [this](TRVLTavrelPovCommunicator *) { Finished = true; };
    Failed = -1;
    Finished = false;
    if (!Manager->RequestRender(Info))
      return false;
    TestSupport::WaitUntil([this] { return Communicator->GetClientID() != 0; }, HostMilliseconds);
    Host = Communicator->GetClientID();
    return Host > 0;
  }

  // Waits for the render's end, whichever it is: a failure ends the wait as a finish does.
  // False when none came within the limit.
  bool WaitForTheEnd() {
    return TestSupport::WaitUntil([this] { return Finished || Failed != -1; }, HostMilliseconds);
  }

  // How the render ended, for a check that it ended otherwise: its code and what the modeler
  // told the user last (a failure's box names povray's reason).
  std::string EndTold() const {
    std::string Told = Finished ? "finished" : "failed with code " + std::to_string(Failed);
    if (!Prompts.Shown.empty())
      Told += ", telling \"" + Prompts.Shown.back().Caption + "\": " + Prompts.Shown.back().Text;
    return Told;
  }

  void Cancel() {
    Manager->RequestCancelRender();
    EXPECT_EQ(Failed, 2);
    // The host takes the next request only when povray has ended.
    EXPECT_TRUE(
        TestSupport::WaitUntil([this] { return PovrayChildOf(Host) == 0; }, HostMilliseconds))
        << "the cancelled povray did not end";
  }

  // The user works in the other window: it is activated and takes a click, so that it is the
  // window the user used last, which a window manager's focus-stealing prevention protects.
  void WorkIn(QWidget &Other) {
    const QString Id = QString::number(Other.winId());
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Id});
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), Id, QStringLiteral("200"),
             QStringLiteral("200"), QStringLiteral("click"), QStringLiteral("1")});
    // The window has taken the click, which the window manager, grabbing it first, lets through
    // only once it has made what it does of it.
    EXPECT_TRUE(TestSupport::XRoundTrip());
  }

  // The renderer hosts started during the test that run: a start returns once its host runs.
  int HostProcesses() const {
    int Count = 0;
    for (const auto &Process : ProcessesMarked(MarkVariable, Mark()))
      Count += Process.second == "pvengine" ? 1 : 0;
    return Count;
  }

  unsigned long HostWindow() const {
    const QString Ids =
        Xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(Host),
                 QStringLiteral("--name"), QStringLiteral("^POV-Ray$")});
    return Ids.isEmpty() ? 0 : Ids.split('\n').last().toULong();
  }

  // The maximised window of the user's work, on top, and the host started (by a first render,
  // cancelled); the host's window, or 0.
  unsigned long StartHostBehind(QMainWindow &Other) {
    Other.setWindowTitle(QStringLiteral("Modeler"));
    Other.showMaximized();
    EXPECT_TRUE(
        TestSupport::WaitUntil([&Other] { return OnTop(Other.winId()); }, HostMilliseconds));
    Prompts.Answers.push_back(mrYes);
    if (!Render())
      return 0;
    unsigned long Window = 0;
    TestSupport::WaitUntil([&] { return (Window = HostWindow()) != 0; }, HostMilliseconds);
    Cancel();
    WorkIn(Other);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return OnTop(Other.winId()); }, HostMilliseconds))
        << "the test's own window did not come to the front";
    return Window;
  }

  // The host's povray, once it runs; 0 when none came, or the render ended first. Read from
  // /proc: a look that starts no process stays quick on a loaded machine.
  int HostsPovray() const {
    int Found = 0;
    TestSupport::WaitUntil(
        [&] { return (Found = PovrayChildOf(Host)) > 0 || Finished || Failed != -1; },
        HostMilliseconds);
    return Found;
  }

  // The user goes back to the window of the work, and POV-Ray's window is left behind it without
  // asking for attention (which it may have asked for when the render started): what it shows
  // next is the next bring to the front's doing. False when that could not be had.
  bool LeaveBehindUnannounced(QWidget &Other, unsigned long Window) {
    // The host looks, on timers of its own, for a few seconds after it raised its window whether
    // it stayed in front, and asks for attention when not. On a loaded machine its last look
    // comes late, after a wait as long as the looks take on an idle one: the window is then
    // taken to the front and left again, until a whole spell of looks passes with no request.
    for (int Round = 0; Round < 4; ++Round) {
      WorkIn(Other);
      TestSupport::ProcessEventsFor(HostLooksMs);
      if (Round > 0 && !Asking(Window) && OnTop(Other.winId()))
        return true;
      // The window manager drops the request for attention when the window gets the keys.
      Xdotool(
          {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(Window)});
      TestSupport::WaitUntil([&] { return !Asking(Window); }, HostMilliseconds);
    }
    return false;
  }

  // Shown while the modeler's message box is up: the render ends, and POV-Ray's window comes to
  // the front under the box or asks for attention. With BoxTakesKeysBack the box asks for the
  // keys again once the window came forward, as the modeler's own activation of its box does
  // when a loaded machine delays it: the window manager raises the box and the modeler's window
  // under it. A reason in Skipped when the window manager left no window forward to look at.
  void EndRenderUnderTheBox(QWidget &Other, unsigned long Window, int Povray, bool BoxTakesKeysBack,
                            std::string &Skipped) {
    QWidget *Box = nullptr;
    if (!TestSupport::WaitUntil(
            [&] {
              Box = QApplication::activeModalWidget();
              return Box != nullptr && Box->isVisible() && OnTop(Box->winId()) &&
                     ActiveWindow() == Box->winId();
            },
            HostMilliseconds)) {
      ADD_FAILURE() << "the box did not come up on top with the keys";
      return;
    }
    // The program's own requests for its new box are through.
    ASSERT_TRUE(TestSupport::WindowManagerRoundTrip(Box->winId()));
    const unsigned long BoxId = Box->winId();
    // The render ends (povray ended without a picture).
    kill(Povray, SIGKILL);
    EXPECT_TRUE(WaitForTheEnd()) << "the render did not end";
    EXPECT_EQ(Failed, 1) << EndTold();
    const auto EndSeen = std::chrono::steady_clock::now();
    // The host is told of the end through the link, and a loaded machine (two cores running
    // other X tests) took more than ten seconds for it.
    bool Forward = false;
    TestSupport::WaitUntil(
        [&] { return (Forward = StackedAbove(Window, Other.winId())) || Asking(Window); },
        HostMilliseconds);
    if (!Forward) {
      EXPECT_TRUE(Asking(Window))
          << "POV-Ray's window neither came to the front nor asked for attention at the "
             "render's end";
      Skipped = "the window manager kept POV-Ray's window behind (it asks for attention): no "
                "window came forward under the box";
      return;
    }
    if (BoxTakesKeysBack) {
      if (std::chrono::steady_clock::now() - EndSeen > std::chrono::milliseconds(HostLooksMs / 2)) {
        Skipped = "the window was seen forward only when the host had nearly stopped looking "
                  "whether it stays there: the box took no keys back";
        return;
      }
      Box->activateWindow();
      if (!TestSupport::WaitUntil(
              [&] { return ActiveWindow() == BoxId && StackedAbove(Other.winId(), Window); },
              HostMilliseconds)) {
        Skipped = "the window manager did not raise the modeler's window with its box";
        return;
      }
      EXPECT_TRUE(TestSupport::WaitUntil([&] { return Asking(Window); }, HostMilliseconds))
          << "POV-Ray's window was left behind the modeler's window without asking for attention";
    } else {
      // Past the host's looks: it stays in front, or asks where another window came over it.
      TestSupport::ProcessEventsFor(HostLooksMs);
      EXPECT_TRUE(StackedAbove(Window, Other.winId()) || Asking(Window))
          << "POV-Ray's window went behind the modeler's window without asking for attention";
    }
    EXPECT_TRUE(StackedAbove(BoxId, Window)) << "the box went under POV-Ray's window";
  }

  int Host = 0;
  int Failed = -1;
  bool Finished = false;
};

TEST_F(PvengineWindowFront, ComesOverTheMaximisedWindowWhenARenderStarts) {
  QMainWindow Other;
  Other.setWindowTitle(QStringLiteral("Modeler"));
  Other.showMaximized();
  ASSERT_TRUE(TestSupport::WaitUntil([&Other] { return OnTop(Other.winId()); }, HostMilliseconds));

  // The first render launches the host (the link is enabled first: Yes).
  Prompts.Answers.push_back(mrYes);
  ASSERT_TRUE(Render());
  unsigned long Window = 0;
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return (Window = HostWindow()) != 0; }, HostMilliseconds));
  Cancel();

  const struct {
    const char *What;
    bool Minimise;
  } Cases[] = {{"behind the maximised window", false}, {"minimised", true}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    if (Case.Minimise)
      Xdotool(
          {QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(Window)});
    WorkIn(Other);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return OnTop(Other.winId()); }, HostMilliseconds))
        << "the test's own window did not come to the front";
    ASSERT_FALSE(OnTop(Window));
    ASSERT_EQ(Hidden(Window), Case.Minimise);

    ASSERT_TRUE(Render());
    EXPECT_TRUE(
        TestSupport::WaitUntil([&] { return OnTop(Window) && !Hidden(Window); }, HostMilliseconds))
        << "POV-Ray's window stayed behind";
    // It has the keyboard (Escape stops the render), or, where the window manager refused to
    // hand it over, asks for the user's attention.
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
          return Xdotool({QStringLiteral("getactivewindow")}).toULong() == Window ||
                 HasState(Window, QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
        },
        HostMilliseconds));
    Cancel();
  }
}

// A preview (the material editor's, the render window's) leaves POV-Ray's window behind the
// window the user works in, at its start and its end, done or failed; a render the user asked
// for (F9) still brings it forward.
TEST_F(PvengineWindowFront, PreviewsLeaveTheWindowBehindARenderBringsItForward) {
  QMainWindow Other;
  const unsigned long Window = StartHostBehind(Other);
  ASSERT_NE(Window, 0u);
  QImage Preview(64, 48, QImage::Format_BGR888);
  for (const std::string Scene : {"small", "endless"}) {
    SCOPED_TRACE(Scene);
    ASSERT_TRUE(Render(Scene, &Preview));
    if (Scene == "small") {
      ASSERT_TRUE(WaitForTheEnd()) << "the render did not end";
      ASSERT_TRUE(Finished) << EndTold();
    } else {
      // Failed by povray's end, as when the scene cannot be rendered.
      const int Povray = HostsPovray();
      ASSERT_GT(Povray, 0) << EndTold();
      kill(Povray, SIGKILL);
      ASSERT_TRUE(WaitForTheEnd()) << "the render did not end";
      ASSERT_EQ(Failed, 1) << EndTold();
    }
    // The host would have raised its window by the time the modeler heard of the end; the window
    // manager has done what it was asked for that window.
    ASSERT_TRUE(
        TestSupport::OtherProgramWindowManagerRoundTrip(static_cast<std::uint32_t>(Window)));
    EXPECT_TRUE(OnTop(Other.winId())) << "POV-Ray's window came over the preview's window";
    EXPECT_FALSE(StackedAbove(Window, Other.winId()));
  }
  ASSERT_TRUE(Render());
  bool Front = false;
  TestSupport::WaitUntil([&] { return (Front = OnTop(Window)) || Failed != -1; }, HostMilliseconds);
  ASSERT_EQ(Failed, -1) << EndTold();
  EXPECT_TRUE(Front) << "POV-Ray's window stayed behind";
  Cancel();
}

// The "POV-Ray" tool button: clicked twice while no POV-Ray runs, it starts one host; clicked
// with the host running behind the user's window, it brings that host's window to the front and
// starts no other.
TEST_F(PvengineWindowFront, POVRayButtonShowsTheRunningHostInsteadOfStartingAnother) {
  QMainWindow Other;
  Other.setWindowTitle(QStringLiteral("Modeler"));
  Other.showMaximized();
  ASSERT_TRUE(TestSupport::WaitUntil([&Other] { return OnTop(Other.winId()); }, HostMilliseconds));
  Prompts.Answers.push_back(mrYes);
  // The second click comes while the first host is still starting.
  Manager->ShowOrLaunchRenderer();
  Manager->ShowOrLaunchRenderer();
  ASSERT_TRUE(TestSupport::WaitUntil([this] { return Communicator->ClientCount() >= 1; },
                                     HostMilliseconds));
  ASSERT_TRUE(TestSupport::WaitUntil([this] { return Communicator->GetClientID() != 0; },
                                     HostMilliseconds));
  Host = Communicator->GetClientID();
  unsigned long Window = 0;
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return (Window = HostWindow()) != 0; }, HostMilliseconds));
  // A host that the clicks started runs once its start returned, and nothing queued is left to
  // start another.
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(HostProcesses(), 1);
  EXPECT_EQ(Communicator->ClientCount(), 1);
  const QString Windows =
      Xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^POV-Ray$")});
  EXPECT_EQ(Windows.split('\n', Qt::SkipEmptyParts).size(), 1) << Windows.toStdString();

  WorkIn(Other);
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return OnTop(Other.winId()); }, HostMilliseconds))
      << "the test's own window did not come to the front";
  Manager->ShowOrLaunchRenderer();
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return OnTop(Window); }, HostMilliseconds))
      << "POV-Ray's window stayed behind";
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(HostProcesses(), 1);
  EXPECT_EQ(Communicator->ClientCount(), 1);
  EXPECT_EQ(Communicator->GetClientID(), Host);
}

// When the render ends, POV-Ray's window comes to the front or, where the window manager keeps it
// behind, asks for attention; the modeler's message box (here "POV-Ray is Busy", asked while the
// render ran) stays above the window that came forward: the user sees what holds the modeler and
// answers it. A box that takes the keys back after the window came forward brings the modeler's
// window over POV-Ray's, which then asks for attention.
TEST_F(PvengineWindowFront, MessageBoxStaysAboveTheWindowTheRenderEndBringsForward) {
  QMainWindow Other;
  const unsigned long Window = StartHostBehind(Other);
  ASSERT_NE(Window, 0u);
  const struct {
    const char *What;
    bool BoxTakesKeysBack;
  } Cases[] = {{"the box keeps the keys", false}, {"the box takes the keys back", true}};
  std::string Skipped;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    ASSERT_TRUE(Render());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return OnTop(Window); }, HostMilliseconds));
    const int Povray = HostsPovray();
    ASSERT_GT(Povray, 0) << EndTold();
    ASSERT_TRUE(LeaveBehindUnannounced(Other, Window))
        << "POV-Ray's window still asks for attention, or is not behind the user's window";
    TRVLMessageBoxPromptService Boxes(&Other);
    bool Looked = false;
    QTimer::singleShot(0, &Other, [&] {
      Looked = true;
      std::string Reason;
      EndRenderUnderTheBox(Other, Window, Povray, Case.BoxTakesKeysBack, Reason);
      if (!Reason.empty())
        Skipped += std::string(Skipped.empty() ? "" : "; ") + Case.What + ": " + Reason;
      if (auto *Message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        Message->accept();
    });
    TRVLPrompt Busy;
    Busy.Caption = "POV-Ray is Busy";
    Busy.Text = "POV-Ray is busy rendering by Tavrel3D request";
    Busy.Icon = TRVLPromptIcon::Warning;
    Boxes.Show(Busy);
    EXPECT_TRUE(Looked);
    // The host takes the next request only when povray has ended.
    EXPECT_TRUE(
        TestSupport::WaitUntil([this] { return PovrayChildOf(Host) == 0; }, HostMilliseconds))
        << "the cancelled povray did not end";
  }
  if (!Skipped.empty())
    GTEST_SKIP() << Skipped;
}

} // namespace
} // namespace RVL
