// The renderer host's window comes to the front when a render starts, over the maximised window
// the user asked for the render in (here one of this process, which plays the modeler), also
// when the user had minimised it. Seen from outside with xdotool and xprop on an X server of its
// own with a window manager (openbox), whose focus-stealing prevention a raise must get past.
#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QMainWindow>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

QString Xdotool(const QStringList &Arguments) { return CommandOutput(QStringLiteral("xdotool"), Arguments); }

// The window manager's stacking order, bottom first.
std::vector<unsigned long> Stacking() {
  const QString Line = CommandOutput(QStringLiteral("xprop"),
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

// True when the window manager notes the state (such as _NET_WM_STATE_HIDDEN) of the window.
bool HasState(unsigned long Window, const QString &State) {
  return CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window),
                                                 QStringLiteral("_NET_WM_STATE")})
      .contains(State);
}

bool Hidden(unsigned long Window) {
  return HasState(Window, QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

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
    if (CommandOutput(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                      QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .isEmpty())
      GTEST_SKIP() << "no window manager runs on the X server";
    setenv("TMPDIR", Folder().c_str(), 1);
    WriteFile(Folder() + "/endless.pov", EndlessScene);
    WriteFile(Folder() + "/endless.ini", "Input_File_Name=endless.pov\nOutput_to_File=off\n");
    OpenRenderRoad(Folder());
  }

  void TearDown() override {
    if (Host > 0 && IPCProcessAlive(Host)) {
      kill(Host, SIGTERM);
      if (!PumpUntil([this] { return !IPCProcessAlive(Host); }, 8000))
        kill(Host, SIGKILL);
    }
    Manager.reset();
    Communicator.reset();
    unsetenv("TMPDIR");
    TLinkTest::TearDown();
  }

  // Asks for the endless render; true when it started. Its end goes to `Failed`.
  bool Render() {
    TRenderRequestInfo Info;
    Info.Width = 64;
    Info.Height = 48;
    Info.FileName = Folder() + "/endless.ini";
    Info.OnFailed = [this](TRVLTavrelPovCommunicator *, int Code) { Failed = Code; };
    Failed = -1;
    if (!Manager->RequestRender(Info))
      return false;
    PumpUntil([this] { return Communicator->GetClientID() != 0; }, 25000);
    Host = Communicator->GetClientID();
    return Host > 0;
  }

  void Cancel() {
    Manager->RequestCancelRender();
    EXPECT_EQ(Failed, 2);
    // The host takes the next request only when povray has ended.
    Pump(1500);
  }

  // The user works in the other window: it is activated and takes a click, so that it is the
  // window the user used last, which a window manager's focus-stealing prevention protects.
  void WorkIn(QWidget &Other) {
    const QString Id = QString::number(Other.winId());
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Id});
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), Id, QStringLiteral("200"),
             QStringLiteral("200"), QStringLiteral("click"), QStringLiteral("1")});
    Pump(500);
  }

  unsigned long HostWindow() const {
    const QString Ids = Xdotool({QStringLiteral("search"), QStringLiteral("--pid"),
                                 QString::number(Host), QStringLiteral("--name"),
                                 QStringLiteral("^POV-Ray$")});
    return Ids.isEmpty() ? 0 : Ids.split('\n').last().toULong();
  }

  int Host = 0;
  int Failed = -1;
};

TEST_F(PvengineWindowFront, ComesOverTheMaximisedWindowWhenARenderStarts) {
  QMainWindow Other;
  Other.setWindowTitle(QStringLiteral("Modeler"));
  Other.showMaximized();
  ASSERT_TRUE(PumpUntil([&Other] { return OnTop(Other.winId()); }, 10000));

  // The first render launches the host (the link is enabled first: Yes).
  Prompts.Answers.push_back(mrYes);
  ASSERT_TRUE(Render());
  unsigned long Window = 0;
  ASSERT_TRUE(PumpUntil([&] { return (Window = HostWindow()) != 0; }, 20000));
  Cancel();

  const struct {
    const char *What;
    bool Minimise;
  } Cases[] = {{"behind the maximised window", false}, {"minimised", true}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    if (Case.Minimise)
      Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"),
               QString::number(Window)});
    WorkIn(Other);
    ASSERT_TRUE(PumpUntil([&] { return OnTop(Other.winId()); }, 5000))
        << "the test's own window did not come to the front";
    ASSERT_FALSE(OnTop(Window));
    ASSERT_EQ(Hidden(Window), Case.Minimise);

    ASSERT_TRUE(Render());
    EXPECT_TRUE(PumpUntil([&] { return OnTop(Window) && !Hidden(Window); }, 10000))
        << "POV-Ray's window stayed behind";
    // It has the keyboard (Escape stops the render), or, where the window manager refused to
    // hand it over, asks for the user's attention.
    EXPECT_TRUE(PumpUntil(
        [&] {
          return Xdotool({QStringLiteral("getactivewindow")}).toULong() == Window ||
                 HasState(Window, QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
        },
        5000));
    Cancel();
  }
}

} // namespace
} // namespace RVL
