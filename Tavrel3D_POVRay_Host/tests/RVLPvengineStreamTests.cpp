// The pixels povray draws reach the extensions while it renders, on an X server: povray draws its
// preview into the host's window, and the host hands on what it drew.
#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"
#include "Tavrel3D_POVRay_Host/RVLPovRayPreview.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Rows that take longer and longer, on an orthographic camera that puts each band of the scene on
// rows of povray's 32-pixel blocks: the background and a sphere at once, then cheap media, then
// media at about a second a block, then media that takes minutes a block on any machine. povray
// shows what it drew when it tells of the next finished block, so blocks must keep coming for
// the first ones to be seen; and the render is surely still running when they are, until the
// test stops it.
constexpr const char *SlowerRowsScene = R"(#version 3.7;
global_settings { assumed_gamma 1.0 }
camera { orthographic location <0,0,-5> look_at <0,0,0> right <4,0,0> up <0,3,0> }
light_source { <5,5,-5> color rgb 1 }
background { color rgb <0.1,0.2,0.9> }
sphere { <1,1.3,0>, 0.15 pigment { color rgb <1,0.3,0.2> } }
#macro Slab(Bottom, Top, Intervals, Samples)
  box { <-3,Bottom,-1>, <3,Top,1> hollow pigment { rgbt 1 }
    interior { media { scattering { 1, 0.3 } method 1 intervals Intervals samples Samples,Samples } } }
#end
Slab(0.7, 1.1, 10, 10)
Slab(0.3, 0.7, 10, 250)
Slab(-2, 0.3, 100, 20000)
)";

// povray's SDL display shrinks a picture larger than the screen (less a margin for the window's
// frame) to fit: the preview's parts are enlarged back by the same scale. The sizes povray 3.7
// drew its preview window at (xwininfo), with +D under Xvfb screens of these sizes.
TEST(PovRayJobTest, PreviewSizeIsWhatPovrayDrew) {
  const struct {
    int ScreenWidth, ScreenHeight, Width, Height, DrawnWidth, DrawnHeight;
  } cases[] = {
      {1280, 1024, 320, 240, 320, 240},    {1280, 1024, 1270, 944, 1270, 944},
      {1280, 1024, 1400, 900, 1270, 816},  {1280, 1024, 2400, 1800, 1258, 944},
      {1600, 1000, 2400, 1800, 1226, 920}, {320, 240, 311, 160, 310, 159},
      {320, 240, 310, 160, 310, 160},      {320, 240, 310, 161, 308, 160},
      {320, 240, 311, 161, 309, 160},      {320, 240, 400, 300, 213, 160},
      {320, 240, 333, 777, 68, 160},       {320, 240, 640, 481, 212, 160},
      {320, 240, 429, 602, 114, 160},      {320, 240, 797, 602, 211, 160},
      {320, 240, 936, 610, 245, 160},      {320, 240, 796, 581, 219, 160},
      {320, 240, 1185, 1129, 167, 160},    {400, 300, 538, 871, 135, 220},
      {400, 300, 561, 1142, 108, 220},     {400, 300, 957, 727, 289, 220},
      {400, 300, 338, 366, 203, 220},      {400, 300, 390, 221, 388, 220},
      {400, 300, 391, 220, 390, 219},      {400, 300, 780, 440, 390, 220},
      {400, 300, 780, 441, 389, 220},      {400, 300, 390, 220, 390, 220},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(std::to_string(test.Width) + "x" + std::to_string(test.Height) + " on " +
                 std::to_string(test.ScreenWidth) + "x" + std::to_string(test.ScreenHeight));
    EXPECT_EQ(TRVLPovRayPreview::PreviewSize(test.Width, test.Height, test.ScreenWidth,
                                             test.ScreenHeight),
              QSize(test.DrawnWidth, test.DrawnHeight));
  }
}

// The window is read at most every interval, and never more often than ten times a read's cost;
// a read costs what the quickest of the last ones took. On a loaded machine one read waited
// 0.3 s for a processor, and ten times that held the stream for 3 s while povray drew.
TEST(PovRayJobTest, ReadIntervalIsTenTimesTheQuickestOfTheLastReads) {
  using std::chrono::milliseconds;
  using Times = std::vector<std::chrono::steady_clock::duration>;
  const struct {
    const char *Name;
    Times LastReads;
    milliseconds Interval;
  } cases[] = {
      {"no read yet", {}, milliseconds(250)},
      {"quick reads",
       {milliseconds(2), milliseconds(3), milliseconds(1), milliseconds(2)},
       milliseconds(250)},
      {"one read that waited for a processor",
       {milliseconds(4), milliseconds(5), milliseconds(3), milliseconds(298)},
       milliseconds(250)},
      {"the first reads, the first of which sets up the shared image",
       {milliseconds(173), milliseconds(40), milliseconds(45)},
       milliseconds(250)},
      {"a large window that costs every time",
       {milliseconds(60), milliseconds(45), milliseconds(52), milliseconds(70)},
       milliseconds(450)},
      {"a slow read long ago is forgotten",
       {milliseconds(2), milliseconds(90), milliseconds(80), milliseconds(70), milliseconds(60)},
       milliseconds(600)},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_EQ(
        std::chrono::duration_cast<milliseconds>(TRVLPovRayPreview::ReadInterval(test.LastReads))
            .count(),
        test.Interval.count());
  }
}

class PvengineStreamTest : public TPovrayStandInTest {
protected:
  // Skips the test (GTEST_SKIP) where povray cannot draw a preview here: no X display, no povray,
  // or a display that cannot take the hidden window it draws into.
  void SkipUnlessPovrayDrawsAPreview() {
    if (!TRVLPovRayPreview::DisplayAvailable())
      GTEST_SKIP() << "no X display: povray draws no preview here";
    if (std::system("command -v povray >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "povray is not installed";
    TRVLPovRayPreview preview;
    if (!preview.Open(16, 16))
      GTEST_SKIP() << "the X display cannot take povray's preview: " << preview.ErrorText();
  }
};

TEST_F(PvengineStreamTest, PartsComeWhileItRendersAndAStoppedRenderKeepsThem) {
  SkipUnlessPovrayDrawsAPreview();
  if (IsSkipped())
    return;

  TRVLPvengineHost host(nullptr, 102);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  const int endsBefore = ReadEndProbe(TAVREL_END_PROBE).Ends;

  // A render that finishes: the blocks streamed while povray drew are not sent again with the
  // frame, yet the extension holds every pixel of povray's file.
  WriteFile(Folder() + "/fast.pov", "#version 3.7;\nbackground { rgb <0.7, 0.5, 0.3> }\n"
                                    "camera { location <0, 0, -4> look_at 0 }\n"
                                    "light_source { <3, 5, -4> rgb 1 }\n"
                                    "sphere { 0, 1 pigment { rgb <1, 0.6, 0.1> } }\n");
  ASSERT_EQ(AskToRender(host, "+W320 +H240", Folder() + "/fast.pov"), 1);
  TEndProbeReport end;
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        end = ReadEndProbe(TAVREL_END_PROBE);
        return end.Ends > endsBefore;
      },
      HostMilliseconds));
  ASSERT_EQ(end.Status, 0);
  const QImage file =
      QImage(QString::fromStdString(Folder() + "/fast.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(file.size(), QSize(320, 240));
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const TProbeBlocks at = ReadProbeBlocks(TAVREL_END_PROBE, x, y);
      const QRgb pixel = file.pixel(x, y);
      wrong += at.Rgb[0] != qRed(pixel) || at.Rgb[1] != qGreen(pixel) || at.Rgb[2] != qBlue(pixel);
    }
  EXPECT_EQ(wrong, 0) << "pixels of the finished picture the extension does not hold";
  const TProbeBlocks low = ReadProbeBlocks(TAVREL_END_PROBE, 160, 200);
  ASSERT_GT(low.Rgb[0] + low.Rgb[1] + low.Rgb[2], 0) << "the finished picture is black there";

  // The top left corner is the blue background (the last picture was orange there): it comes
  // while povray is still at the slow rows.
  WriteFile(Folder() + "/scene.pov", SlowerRowsScene);
  ASSERT_EQ(AskToRender(host, "+W320 +H240", Folder() + "/scene.pov"), 1);
  const auto blueCorner = [] {
    const TProbeBlocks corner = ReadProbeBlocks(TAVREL_END_PROBE, 2, 2);
    return corner.Rgb[2] > 100 && corner.Rgb[0] < corner.Rgb[2] && corner.Rgb[1] < corner.Rgb[2];
  };
  ASSERT_TRUE(TestSupport::WaitUntil(blueCorner, HostMilliseconds))
      << "no part of the picture came while povray rendered";
  EXPECT_TRUE(host.Rendering()) << "the parts came only once povray had ended";
  EXPECT_EQ(ReadEndProbe(TAVREL_END_PROBE).Ends, endsBefore + 1);

  EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        end = ReadEndProbe(TAVREL_END_PROBE);
        return end.Ends > endsBefore + 1;
      },
      HostMilliseconds));
  EXPECT_EQ(end.Status, 2);
  // What povray drew stays; where it had not drawn yet, the extension holds what povray's window
  // showed, black, not the last picture.
  EXPECT_TRUE(blueCorner());
  const TProbeBlocks undrawn = ReadProbeBlocks(TAVREL_END_PROBE, 160, 200);
  EXPECT_EQ(undrawn.Rgb[0] + undrawn.Rgb[1] + undrawn.Rgb[2], 0)
      << "the last picture is still there: " << undrawn.Rgb[0] << "," << undrawn.Rgb[1] << ","
      << undrawn.Rgb[2];
}

// The pixels of a capture of the whole screen, as `xwd -root` takes it (an X GetImage of the root
// window); a null image when xwd is missing or its output is not understood.
QImage CaptureOfTheScreen() {
  QProcess xwd;
  xwd.start("xwd", {"-root", "-silent"});
  if (!xwd.waitForFinished(HostMilliseconds) || xwd.exitCode() != 0)
    return QImage();
  const QByteArray dump = xwd.readAllStandardOutput();
  // The dump's header: 25 big-endian 32-bit words, the window's name, the colours, the pixels.
  const auto word = [&dump](int index) -> quint32 {
    if (dump.size() < 4 * (index + 1))
      return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(dump.constData()) + 4 * index;
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
  };
  const quint32 headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
  const quint32 bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
  const qint64 start = qint64(headerSize) + 12 * qint64(colours);
  if (bitsPerPixel != 32 || width == 0 || height == 0 ||
      dump.size() < start + qint64(bytesPerLine) * height)
    return QImage();
  QImage screen(int(width), int(height), QImage::Format_RGB32);
  for (quint32 y = 0; y < height; ++y) {
    const auto *row = reinterpret_cast<const uchar *>(dump.constData()) + start + y * bytesPerLine;
    for (quint32 x = 0; x < width; ++x) {
      const uchar *p = row + 4 * x;
      // Least significant byte first (0) or most (1).
      const quint32 pixel = byteOrder == 0
                                ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16
                                : quint32(p[3]) | quint32(p[2]) << 8 | quint32(p[1]) << 16;
      screen.setPixel(int(x), int(y), 0xff000000u | pixel);
    }
  }
  return screen;
}

// povray draws its preview into a window of the host's that is never shown: a capture of the
// screen while it draws (as screen recorders and VNC servers take one) holds none of its pixels.
TEST_F(PvengineStreamTest, NoCaptureOfTheScreenHoldsTheHiddenPreview) {
  SkipUnlessPovrayDrawsAPreview();
  if (IsSkipped())
    return;
  if (CaptureOfTheScreen().isNull())
    GTEST_SKIP() << "xwd cannot capture this screen";

  TRVLPvengineHost host(nullptr, 102);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  const int endsBefore = ReadEndProbe(TAVREL_END_PROBE).Ends;
  WriteFile(Folder() + "/scene.pov", SlowerRowsScene);
  ASSERT_EQ(AskToRender(host, "+W320 +H240", Folder() + "/scene.pov"), 1);
  // The blue background at the top left: povray has drawn it into its window.
  TProbeBlocks corner;
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        corner = ReadProbeBlocks(TAVREL_END_PROBE, 2, 2);
        return corner.Rgb[2] > 100 && corner.Rgb[0] < corner.Rgb[2] &&
               corner.Rgb[1] < corner.Rgb[2];
      },
      HostMilliseconds))
      << "no part of the picture came while povray rendered";
  ASSERT_TRUE(host.Rendering());
  const QImage screen = CaptureOfTheScreen();
  ASSERT_FALSE(screen.isNull());
  const QRgb drawn = qRgb(corner.Rgb[0], corner.Rgb[1], corner.Rgb[2]);
  int seen = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      seen += screen.pixel(x, y) == drawn;
  EXPECT_EQ(seen, 0) << "pixels of povray's hidden preview are on the screen";

  EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
  EXPECT_TRUE(TestSupport::WaitUntil(
      [&] { return ReadEndProbe(TAVREL_END_PROBE).Ends > endsBefore && !host.Rendering(); },
      HostMilliseconds));
}

// An X server of the test's own (Xvfb with the arguments given), stopped when it goes.
class TOwnXServer {
public:
  TOwnXServer(const QStringList &arguments, const std::string &folder)
      : FDisplayFile(folder + "/xvfb-display") {
    std::remove(FDisplayFile.c_str());
    QString command = "exec Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset";
    for (const QString &argument : arguments)
      command += " " + argument;
    command += " 3>'" + QString::fromStdString(FDisplayFile) + "'";
    FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer.start("sh", {"-c", command});
    TestSupport::WaitUntil(
        [this] {
          std::ifstream in(FDisplayFile);
          std::getline(in, FDisplay);
          return !FDisplay.empty() || FServer.state() == QProcess::NotRunning;
        },
        HostMilliseconds);
  }
  ~TOwnXServer() {
    FServer.terminate();
    if (!FServer.waitForFinished(10000))
      FServer.kill();
    FServer.waitForFinished(10000);
  }
  // ":n", or empty when the server did not start.
  std::string Display() const { return FDisplay.empty() ? std::string() : ":" + FDisplay; }

private:
  std::string FDisplayFile;
  std::string FDisplay;
  QProcess FServer;
};

// Every display shows the render as povray draws it, or says where and why not: without Damage
// the host's hidden window is read at every interval, without MIT-SHM through the connection,
// and without Composite (which keeps the hidden window's contents) povray shows the render in a
// window of its own, and the job says so for POV-Ray's window's status line.
TEST_F(PvengineStreamTest, EveryDisplayShowsTheRenderAsDrawnOrSaysWhy) {
  if (std::system("command -v povray >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdpyinfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Xvfb or xdpyinfo is not installed";
  const struct {
    const char *Missing; // the extension the server runs without, or none
    const char *Note;    // what the job says of its preview
  } cases[] = {
      {nullptr, ""},
      {"DAMAGE", ""},
      {"MIT-SHM", ""},
      {"Composite",
       "Shown as drawn in povray's own window: the X server has no Composite extension"},
  };
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  const std::string savedPlatform = platform != nullptr ? platform : "";
  const char *display = std::getenv("DISPLAY");
  const std::string savedDisplay = display != nullptr ? display : "";
  unsetenv("QT_QPA_PLATFORM");
  WriteFile(Folder() + "/scene.pov", SlowerRowsScene);
  for (const auto &test : cases) {
    SCOPED_TRACE(test.Missing != nullptr ? std::string("without ") + test.Missing
                                         : std::string("every extension"));
    QStringList arguments;
    if (test.Missing != nullptr)
      arguments << "-extension" << test.Missing;
    TOwnXServer server(arguments, Folder());
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    const QString extensions =
        CommandOutput("xdpyinfo", {"-display", QString::fromStdString(server.Display())});
    ASSERT_FALSE(extensions.isEmpty());
    if (test.Missing != nullptr && extensions.contains(QString(" ") + test.Missing + "\n")) {
      ADD_FAILURE() << "the server still has " << test.Missing;
      continue;
    }

    std::mutex lock;
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(0u);
    std::atomic<bool> ended{false};
    TRVLPovRayJob job;
    job.Preview = true;
    job.OnRegion = [&](int x, int y, const QImage &pixels) {
      std::lock_guard<std::mutex> hold(lock);
      QPainter painter(&picture);
      painter.drawImage(x, y, pixels);
    };
    job.OnEnd = [&](TRVLRenderEnd) { ended = true; };
    ASSERT_TRUE(job.Start(Folder() + "/scene.pov", 320, 240)) << job.ErrorText();
    EXPECT_EQ(job.PreviewNote(), test.Note);
    if (std::string(test.Note).empty()) {
      // The blue background at the top left comes while povray is still at the slow rows.
      EXPECT_TRUE(TestSupport::WaitUntil(
          [&] {
            std::lock_guard<std::mutex> hold(lock);
            const QColor corner = picture.pixelColor(2, 2);
            return corner.blue() > 100 && corner.red() < corner.blue() &&
                   corner.green() < corner.blue();
          },
          HostMilliseconds))
          << "no part of the picture came while povray rendered";
      EXPECT_FALSE(ended) << "the parts came only once povray had ended";
    } else {
      // povray's own window is on the screen while it renders.
      EXPECT_TRUE(TestSupport::WaitUntil(
          [&] {
            return CommandOutput("xwininfo", {"-display", QString::fromStdString(server.Display()),
                                              "-root", "-tree"})
                .contains("\"povray\"");
          },
          HostMilliseconds))
          << "povray showed no window of its own";
      EXPECT_FALSE(ended);
    }
    job.Stop();
    job.Wait();
    EXPECT_TRUE(ended);
  }
  setenv("DISPLAY", savedDisplay.c_str(), 1);
  if (!savedPlatform.empty())
    setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
}

// A range of frames: each frame after the first streams from a cleared (black) picture, not over
// the frame before, and the range ends on the last frame, povray's file of it in every pixel.
TEST_F(PvengineStreamTest, EachFrameOfARangeStreamsFromAClearedPictureAndTheRangeEndsOnTheLast) {
  SkipUnlessPovrayDrawsAPreview();
  if (IsSkipped())
    return;

  TRVLPvengineHost host(nullptr, 102);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  const int endsBefore = ReadEndProbe(TAVREL_END_PROBE).Ends;
  const auto ended = [&](int ends) {
    return TestSupport::WaitUntil([&] { return ReadEndProbe(TAVREL_END_PROBE).Ends >= ends; },
                                  HostMilliseconds);
  };

  // Three quick frames of three colours: the extension ends with the last.
  WriteFile(Folder() + "/fast.pov",
            "#version 3.7;\nbackground { rgb <frame_number / 2, 0.5, 1 - frame_number / 2> }\n"
            "camera { location <0, 0, -4> look_at 0 }\nlight_source { <3, 5, -4> rgb 1 }\n"
            "sphere { 0, 1 pigment { rgb <1, 0.6, frame_number / 2> } }\n");
  WriteFile(Folder() + "/fast.ini", "Input_File_Name = fast.pov\nOutput_File_Name = fast\n"
                                    "Output_To_File = On\nOutput_File_Type = N\n"
                                    "Initial_Frame = 0\nFinal_Frame = 9999\n"
                                    "Subset_Start_Frame = 0\nSubset_End_Frame = 2\n");
  ASSERT_EQ(AskToRender(host, "+W320 +H240", Folder() + "/fast.ini"), 1);
  ASSERT_TRUE(ended(endsBefore + 1));
  ASSERT_EQ(ReadEndProbe(TAVREL_END_PROBE).Status, 0);
  const QImage last = QImage(QString::fromStdString(Folder() + "/fast0002.png"))
                          .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(last.size(), QSize(320, 240));
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const TProbeBlocks at = ReadProbeBlocks(TAVREL_END_PROBE, x, y);
      const QRgb pixel = last.pixel(x, y);
      wrong += at.Rgb[0] != qRed(pixel) || at.Rgb[1] != qGreen(pixel) || at.Rgb[2] != qBlue(pixel);
    }
  EXPECT_EQ(wrong, 0) << "pixels that are not the last frame's";

  // A red first frame, then a frame whose top rows come at once and whose bottom rows take
  // minutes: while the second frame's top is shown, its undrawn bottom is black, not red.
  WriteFile(Folder() + "/slow.pov", std::string("#if (frame_number = 0)\n"
                                                "#version 3.7;\nbackground { rgb <1, 0, 0> }\n"
                                                "camera { location <0, 0, -4> look_at 0 }\n"
                                                "#else\n") +
                                        SlowerRowsScene + "#end\n");
  WriteFile(Folder() + "/slow.ini", "Input_File_Name = slow.pov\nOutput_File_Name = slow\n"
                                    "Output_To_File = On\nOutput_File_Type = N\n"
                                    "Initial_Frame = 0\nFinal_Frame = 9999\n"
                                    "Subset_Start_Frame = 0\nSubset_End_Frame = 1\n");
  ASSERT_EQ(AskToRender(host, "+W320 +H240", Folder() + "/slow.ini"), 1);
  const auto blueCorner = [] {
    const TProbeBlocks corner = ReadProbeBlocks(TAVREL_END_PROBE, 2, 2);
    return corner.Rgb[2] > 100 && corner.Rgb[0] < corner.Rgb[2] && corner.Rgb[1] < corner.Rgb[2];
  };
  ASSERT_TRUE(TestSupport::WaitUntil(blueCorner, HostMilliseconds))
      << "no part of the second frame came in a minute";
  EXPECT_TRUE(host.Rendering()) << "the second frame's parts came only once povray had ended";
  const TProbeBlocks undrawn = ReadProbeBlocks(TAVREL_END_PROBE, 160, 200);
  EXPECT_EQ(undrawn.Rgb[0] + undrawn.Rgb[1] + undrawn.Rgb[2], 0)
      << "the first frame is still there: " << undrawn.Rgb[0] << "," << undrawn.Rgb[1] << ","
      << undrawn.Rgb[2];
  EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
  ASSERT_TRUE(ended(endsBefore + 2));
  EXPECT_EQ(ReadEndProbe(TAVREL_END_PROBE).Status, 2);
}

} // namespace
} // namespace RVL
