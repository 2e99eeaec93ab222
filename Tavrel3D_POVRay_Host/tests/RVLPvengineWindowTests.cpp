// The renderer host's window as its user meets it during a render: the last picture gives way to
// the new render, povray's progress shows, Stop (the menu item or Escape) ends the render the way
// the modeler's cancel does, and a second start while one runs is refused without touching it.
// In this process, on the offscreen platform, with a stand-in for povray on PATH.
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineWindow.h"

#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace RVL {
namespace {

// povray that tells a quarter done and then renders until it is interrupted.
const char *const QuarterThenWait = "#!/bin/sh\n"
                                    "printf 'Rendered 300 of 1200 pixels (25%%)\\r'\n"
                                    "exec sleep infinity\n";

class PvengineWindowTest : public TPovrayStandInTest {
protected:
  void SetUp() override {
    TPovrayStandInTest::SetUp();
    WritePovray(QuarterThenWait);
    WriteFile(Folder() + "/scene.pov", "sphere { 0, 1 pigment { rgb 1 } }\n");
    Window = std::make_unique<TRVLPvengineWindow>(102);
    Window->Host().LoadExtensions({TAVREL_END_PROBE});
    ASSERT_EQ(Window->Host().Extensions().size(), 1u);
    Window->show();
  }
  void TearDown() override {
    Window.reset();
    TPovrayStandInTest::TearDown();
  }

  // Asks the host to render the scene at 40 by 30, as an extension does; the host's answer.
  int StartRender() { return AskToRender(Window->Host(), "+W40 +H30", Folder() + "/scene.pov"); }

  static int Ends() { return ReadEndProbe(TAVREL_END_PROBE).Ends; }
  static int LastStatus() { return ReadEndProbe(TAVREL_END_PROBE).Status; }

  QString State() const { return Window->findChild<QLabel *>("State")->text(); }
  QProgressBar *Progress() const { return Window->findChild<QProgressBar *>("Progress"); }
  QAction *Stop() const { return Window->findChild<QAction *>("StopRendering"); }
  QImage Picture() const { return Window->findChild<QLabel *>("Frame")->pixmap().toImage(); }

  std::unique_ptr<TRVLPvengineWindow> Window;
};

TEST_F(PvengineWindowTest, ShowsTheRendersProgressInPlaceOfTheLastPicture) {
  // The picture of the render before.
  QImage last(64, 48, QImage::Format_RGB32);
  last.fill(Qt::red);
  Window->Host().OnFrameShown(last);
  ASSERT_EQ(Picture().pixelColor(10, 10), QColor(Qt::red));
  EXPECT_FALSE(Stop()->isEnabled());

  ASSERT_EQ(StartRender(), 1);
  EXPECT_TRUE(
      TestSupport::WaitUntil([this] { return Progress()->value() == 25; }, HostMilliseconds))
      << State().toStdString();
  EXPECT_TRUE(Progress()->isVisible());
  EXPECT_EQ(State().toStdString(), "Rendered 300 of 1200 pixels");
  // The old picture is gone; the new render's size stands in its place.
  EXPECT_EQ(Picture().size(), QSize(40, 30));
  EXPECT_NE(Picture().pixelColor(10, 10), QColor(Qt::red));
  EXPECT_TRUE(Stop()->isEnabled());
  Window->Host().Request(prStopRendering, nullptr);
  EXPECT_TRUE(TestSupport::WaitUntil([this] { return !Stop()->isEnabled(); }, HostMilliseconds));
}

// The window shows each picture whole as povray draws it: one that fits on the screen at its
// own size, the window sized to it without scroll bars; one larger than the screen's room
// shrunk whole into the window, and pixel for pixel with scroll bars on demand (View > Actual
// Size).
TEST_F(PvengineWindowTest, ThePictureIsShownWholeAndTheWindowFitsIt) {
  auto *scroller = Window->findChild<QScrollArea *>("FrameScroller");
  auto *actual = Window->findChild<QAction *>("ActualSize");
  ASSERT_NE(scroller, nullptr);
  ASSERT_NE(actual, nullptr);
  const QSize screen = Window->screen()->availableGeometry().size();
  const struct {
    const char *What;
    QSize Size;
    bool Fits;
  } cases[] = {
      {"a picture the camera's default right makes", {640, 481}, true},
      {"a small picture", {40, 30}, true},
      {"a picture as large as the screen", screen, false},
      {"a picture larger than the screen", {1600, 1203}, false},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    ASSERT_TRUE(!test.Fits || (test.Size.width() < screen.width() - 40 &&
                               test.Size.height() < screen.height() - 100))
        << "the screen is too small for the case";
    actual->setChecked(false);
    Window->resize(400, 300);
    QApplication::processEvents();
    // Every pixel its own colour, so that a part cut or moved shows.
    QImage picture(test.Size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + 16 * (y / 256)) % 256));
    // The render starts: the window takes the picture's size while povray draws.
    Window->Host().OnRenderStarted(test.Size.width(), test.Size.height(), false);
    Window->Host().OnFrameShown(picture);
    QApplication::processEvents();
    const QSize view = scroller->viewport()->size();
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
    if (test.Fits) {
      EXPECT_EQ(Picture(), picture);
      EXPECT_GE(view.width(), test.Size.width());
      EXPECT_GE(view.height(), test.Size.height());
      // No larger than the picture, but where the window's least size holds it.
      EXPECT_TRUE(view.width() == test.Size.width() || view.width() <= 320) << view.width();
      EXPECT_TRUE(view.height() == test.Size.height() || view.height() <= 240) << view.height();
    } else {
      const QImage shrunk = picture.scaled(view, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      EXPECT_EQ(Picture(), shrunk);
      EXPECT_TRUE(shrunk.width() == view.width() || shrunk.height() == view.height());
      EXPECT_LE(Window->frameGeometry().width(), screen.width());
      EXPECT_LE(Window->frameGeometry().height(), screen.height());
      actual->trigger();
      QApplication::processEvents();
      EXPECT_EQ(Picture(), picture);
      const QSize scrolled = scroller->viewport()->size();
      EXPECT_EQ(scroller->horizontalScrollBar()->maximum(),
                std::max(0, test.Size.width() - scrolled.width()));
      EXPECT_EQ(scroller->verticalScrollBar()->maximum(),
                std::max(0, test.Size.height() - scrolled.height()));
      actual->trigger();
      QApplication::processEvents();
      EXPECT_EQ(Picture().size(), shrunk.size());
    }
  }
}

// Stop, from the Render menu or with Escape, ends the render as the modeler's cancel does: povray
// is interrupted and the extensions (and through them the modeler) hear of a stopped render.
TEST_F(PvengineWindowTest, StopFromTheMenuOrWithEscapeEndsTheRender) {
  const struct {
    const char *What;
    void (*Press)(TRVLPvengineWindow &window, QAction &stop);
  } cases[] = {
      {"the menu item", [](TRVLPvengineWindow &, QAction &stop) { stop.trigger(); }},
      {"Escape",
       [](TRVLPvengineWindow &window, QAction &) {
         window.activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(&window, HostMilliseconds));
         QTest::keyClick(&window, Qt::Key_Escape);
       }},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.What);
    const int heard = Ends();
    ASSERT_EQ(StartRender(), 1);
    ASSERT_TRUE(
        TestSupport::WaitUntil([this] { return Progress()->value() == 25; }, HostMilliseconds));
    ASSERT_TRUE(Window->Host().Rendering());
    test.Press(*Window, *Stop());
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Ends() > heard; }, HostMilliseconds));
    EXPECT_EQ(LastStatus(), 2);
    EXPECT_FALSE(Window->Host().Rendering());
    EXPECT_TRUE(
        TestSupport::WaitUntil([this] { return State() == "Rendering stopped"; }, HostMilliseconds))
        << State().toStdString();
    EXPECT_FALSE(Stop()->isEnabled());
    EXPECT_FALSE(Progress()->isVisible());
  }
}

// A start asked for while a render runs (the user's F9 in the modeler, which its link refuses
// before; or a second modeler) is refused as busy: the running render goes on untouched.
TEST_F(PvengineWindowTest, AStartWhileRenderingIsRefusedAsBusyAndTheRenderGoesOn) {
  const int heard = Ends();
  ASSERT_EQ(StartRender(), 1);
  ASSERT_TRUE(
      TestSupport::WaitUntil([this] { return Progress()->value() == 25; }, HostMilliseconds));
  EXPECT_EQ(StartRender(), 3);
  EXPECT_TRUE(Window->Host().Rendering());
  EXPECT_EQ(Ends(), heard) << "the running render ended";
  EXPECT_EQ(Progress()->value(), 25);
  EXPECT_TRUE(Stop()->isEnabled());
  // Its one end is the stop's: it was still rendering when stopped.
  Stop()->trigger();
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return Ends() > heard; }, HostMilliseconds));
  EXPECT_EQ(LastStatus(), 2);
  EXPECT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(Ends(), heard + 1);
}

// Progress told within the interval after the last is held back, not dropped: the line povray
// wrote last before a quiet stretch (a slow part of the picture) is shown during it.
TEST_F(PvengineWindowTest, TheLastProgressBeforeAQuietStretchIsShown) {
  WritePovray("#!/bin/sh\n"
              "printf 'Rendered 100 of 1200 pixels (8%%)\\r'\n"
              "sleep 0.05\n"
              "printf 'Rendered 300 of 1200 pixels (25%%)\\r'\n"
              "exec sleep infinity\n");
  ASSERT_EQ(StartRender(), 1);
  EXPECT_TRUE(
      TestSupport::WaitUntil([this] { return Progress()->value() == 25; }, HostMilliseconds))
      << State().toStdString();
  EXPECT_EQ(State().toStdString(), "Rendered 300 of 1200 pixels");
  Window->Host().Request(prStopRendering, nullptr);
  EXPECT_TRUE(TestSupport::WaitUntil([this] { return !Stop()->isEnabled(); }, HostMilliseconds));
}

// A range of frames: the window names the frame being drawn, and each frame after the first
// starts from a cleared (black) picture, not over the frame before, there and at the extensions.
TEST_F(PvengineWindowTest, ARangeShowsTheFrameBeingDrawnFromAClearedPicture) {
  // The first frame's picture, red, as povray wrote it.
  QImage first(40, 30, QImage::Format_RGB32);
  first.fill(Qt::red);
  ASSERT_TRUE(first.save(QString::fromStdString(Folder() + "/f1.ppm"), "PPM"));
  WritePovray("#!/bin/sh\n"
              "printf 'Rendering frame 1 of 2\\n\\n'\n"
              "printf '  Output file..........f1.ppm, 24 bpp PPM\\n  Dithering....Off\\n'\n"
              "printf 'Rendered 1200 of 1200 pixels (100%%)\\r'\n"
              "printf 'Rendering frame 2 of 2\\n\\n'\n"
              "printf '  Output file..........f2.ppm, 24 bpp PPM\\n  Dithering....Off\\n'\n"
              "printf 'Rendered 300 of 1200 pixels (25%%)\\r'\n"
              "exec sleep infinity\n");
  ASSERT_EQ(StartRender(), 1);
  EXPECT_TRUE(TestSupport::WaitUntil(
      [this] { return State() == "Rendering frame 2 of 2: Rendered 300 of 1200 pixels"; },
      HostMilliseconds))
      << State().toStdString();
  EXPECT_EQ(Picture().size(), QSize(40, 30));
  EXPECT_EQ(Picture().pixelColor(10, 10), QColor(Qt::black));
  const TProbeBlocks probe = ReadProbeBlocks(TAVREL_END_PROBE, 10, 10);
  EXPECT_EQ(probe.Rgb[0] + probe.Rgb[1] + probe.Rgb[2], 0)
      << probe.Rgb[0] << "," << probe.Rgb[1] << "," << probe.Rgb[2];
  Window->Host().Request(prStopRendering, nullptr);
  EXPECT_TRUE(TestSupport::WaitUntil([this] { return !Stop()->isEnabled(); }, HostMilliseconds));
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  // Offscreen unless the test runs on an X server of its own (the window-manager tests), which
  // names its platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
