// Where the renderer host's window opens, seen from outside on an X server: the first time in
// the middle of the screen, then where it was when the host ended, and back on the screen when
// the place it was left at lies off every screen.
#include "Tavrel3D_Managers/Tavrel3DManagers.h"
#include "Tavrel3D_Controls/testsupport/RVLSignalChild.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QProcess>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace RVL {
namespace {

const char *const PlaceKey = "\\SOFTWARE\\POV-RAY\\v3.6\\Windows\\Placement";

class PvengineWindowPlace : public TLinkTest {
protected:
  void SetUp() override {
    TLinkTest::SetUp();
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server (run under scripts/run-under-xvfb.sh)";
    const QStringList Size =
        CommandOutput(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).split(' ');
    if (Size.size() != 2)
      GTEST_SKIP() << "xdotool cannot read the screen's size";
    // No window manager runs: the whole screen is the work area.
    Screen = QRect(0, 0, Size.at(0).toInt(), Size.at(1).toInt());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ASSERT_EQ(system(("mkdir -p '" + Folder() + "/home/Documents/POV-Ray/v3.6/ini'").c_str()), 0);
    WriteFile(Folder() + "/home/Documents/POV-Ray/v3.6/ini/pvengine.ini", "[GUIExtensions]\n");
  }

  // Starts the host, waits for its window to show, ends it as the user's session would and
  // returns the place it stored for its window (an invalid one when it stored none).
  QRect RunHost() {
    QProcess Host;
    Host.setProcessChannelMode(QProcess::ForwardedChannels);
    Host.start(QString::fromStdString(TRVLManager::ProgramFolder() + "/pvengine"), {});
    EXPECT_TRUE(Host.waitForStarted(HostMilliseconds));
    const QString Pid = QString::number(Host.processId());
    const bool Shown = TestSupport::WaitUntil(
        [&Pid] {
          return !CommandOutput(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), Pid})
                      .isEmpty();
        },
        HostMilliseconds);
    EXPECT_TRUE(Shown) << "the host's window did not show";
    // With no window manager the window shows where the host placed it before it showed it:
    // nothing moves it after that, so the host may be ended at once.
    RVL::TestSupport::SignalChild(Host, SIGTERM);
    EXPECT_TRUE(Host.waitForFinished(HostMilliseconds));
    EXPECT_EQ(Host.exitStatus(), QProcess::NormalExit);
    if (!TRVLSettingsStore::KeyExists(PlaceKey))
      return QRect();
    TRVLRegistry Registry;
    Registry.OpenKey(PlaceKey);
    return QRect(Registry.ReadInt("Left", 0), Registry.ReadInt("Top", 0),
                 Registry.ReadInt("Width", -1), Registry.ReadInt("Height", -1));
  }

  static void StorePlace(const QRect &Place) {
    TRVLRegistry Registry;
    Registry.OpenKey(PlaceKey);
    Registry.WriteInt("Left", Place.x());
    Registry.WriteInt("Top", Place.y());
    Registry.WriteInt("Width", Place.width());
    Registry.WriteInt("Height", Place.height());
  }

  QRect Screen;
};

TEST_F(PvengineWindowPlace, FirstTimeCentredThenWhereItWasLeftAndBackOnTheScreen) {
  // The first time: in the middle of the screen, never at its corner.
  ASSERT_FALSE(TRVLSettingsStore::KeyExists(PlaceKey));
  const QRect First = RunHost();
  ASSERT_TRUE(First.isValid());
  EXPECT_TRUE(Screen.contains(First));
  EXPECT_LE(std::abs(First.center().x() - Screen.center().x()), 1);
  EXPECT_LE(std::abs(First.center().y() - Screen.center().y()), 1);
  EXPECT_NE(First.topLeft(), QPoint(0, 0));

  // Where the user left it, in the size it had.
  const QRect Left(Screen.x() + 37, Screen.y() + 41, First.width() + 20, First.height() + 10);
  StorePlace(Left);
  EXPECT_EQ(RunHost(), Left);

  // A place on a screen that is gone comes back onto this one, in its size.
  StorePlace(QRect(30000, -20000, First.width(), First.height()));
  const QRect Back = RunHost();
  EXPECT_TRUE(Screen.contains(Back)) << Back.x() << "," << Back.y();
  EXPECT_EQ(Back.size(), First.size());
}

} // namespace
} // namespace RVL
