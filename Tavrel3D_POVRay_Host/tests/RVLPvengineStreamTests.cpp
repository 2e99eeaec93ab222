// The pixels povray draws reach the extensions while it renders, on an X server: povray draws its
// preview into the host's window, and the host hands on what it drew.
#include "Tavrel3D_POVRay_Host/RVLPovRayPreview.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace RVL {
namespace {

// The upper half is the background and a sphere, done in a moment; the lower half is media
// sampled far more than it needs, which takes minutes on any machine: the render is surely
// still running when the first parts have come, until the test stops it.
constexpr const char *HalfSlowScene = R"(#version 3.7;
global_settings { assumed_gamma 1.0 }
camera { location <0,0,-5> look_at <0,0,0> }
light_source { <5,5,-5> color rgb 1 }
background { color rgb <0.1,0.2,0.9> }
sphere { <0,1.2,0>, 0.8 pigment { color rgb <1,0.3,0.2> } }
box { <-10,-10,-1>, <10,-0.05,1> hollow pigment { rgbt 1 }
  interior { media { scattering { 1, 0.3 } method 1 intervals 20 samples 100000,100000 } } }
)";

// povray's SDL display shrinks a picture larger than the screen (less a margin for the window's
// frame) to fit: the preview's parts are enlarged back by the same scale. The sizes povray drew
// on a 1280 by 1024 screen.
TEST(PovRayJobTest, PreviewScaleIsPovraysOwn) {
  const struct {
    int Width, Height, DrawnWidth, DrawnHeight;
  } cases[] = {{320, 240, 320, 240}, {1270, 944, 1270, 944}, {1400, 900, 1270, 816},
               {2400, 1800, 1258, 944}};
  for (const auto &test : cases) {
    SCOPED_TRACE(std::to_string(test.Width) + "x" + std::to_string(test.Height));
    const double scale = TRVLPovRayPreview::PreviewScale(test.Width, test.Height, 1280, 1024);
    EXPECT_EQ(static_cast<int>(test.Width * scale), test.DrawnWidth);
    EXPECT_EQ(static_cast<int>(test.Height * scale), test.DrawnHeight);
  }
}

class PvengineStreamTest : public TPovrayStandInTest {};

TEST_F(PvengineStreamTest, PartsComeWhileItRendersAndAStoppedRenderKeepsThem) {
  if (!TRVLPovRayPreview::DisplayAvailable())
    GTEST_SKIP() << "no X display: povray draws no preview here";
  if (std::system("command -v povray >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  TRVLPovRayPreview preview;
  if (!preview.Open(16, 16))
    GTEST_SKIP() << "the X display cannot take povray's preview: " << preview.ErrorText();
  preview.Close();

  TRVLPvengineHost host(nullptr, 102);
  host.LoadExtensions({TAVREL_END_PROBE});
  ASSERT_EQ(host.Extensions().size(), 1u);
  WriteFile(Folder() + "/scene.pov", HalfSlowScene);
  int endsBefore = 0, blocksBefore = 0, blocksMidRender = 0;
  // Parts of the upper half come while povray is still at the lower one. povray now and then
  // draws nothing at all for a long while on a loaded machine (its render threads all on the
  // slow half): such a render is stopped and asked for again, three times at most.
  for (int attempt = 1; attempt <= 3 && blocksMidRender == 0; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    endsBefore = ReadEndProbe(TAVREL_END_PROBE).Ends;
    blocksBefore = ReadProbeBlocks(TAVREL_END_PROBE, 0, 0).Blocks;
    ASSERT_EQ(AskToRender(host, "+W160 +H120", Folder() + "/scene.pov"), 1);
    if (TestSupport::WaitUntil(
            [&] {
              blocksMidRender = ReadProbeBlocks(TAVREL_END_PROBE, 0, 0).Blocks - blocksBefore;
              return blocksMidRender > 0;
            },
            20000))
      break;
    std::fprintf(stderr, "no part came in 20 s of rendering (attempt %d)\n", attempt);
    host.Request(prStopRendering, nullptr);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return ReadEndProbe(TAVREL_END_PROBE).Ends > endsBefore; }, 20000));
  }
  ASSERT_GT(blocksMidRender, 0) << "no part of the picture came in three renders of 20 s";
  EXPECT_TRUE(host.Rendering()) << "the parts came only once povray had ended";
  EXPECT_EQ(ReadEndProbe(TAVREL_END_PROBE).Ends, endsBefore);

  EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
  TEndProbeReport end;
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        end = ReadEndProbe(TAVREL_END_PROBE);
        return end.Ends > endsBefore;
      },
      20000));
  EXPECT_EQ(end.Status, 2);
  // The top left corner is the blue background, drawn in the first moments: kept after the stop.
  const TProbeBlocks kept = ReadProbeBlocks(TAVREL_END_PROBE, 2, 2);
  EXPECT_GE(kept.BlocksAtEnd - blocksBefore, blocksMidRender);
  EXPECT_GT(kept.Rgb[2], 100);
  EXPECT_LT(kept.Rgb[0], kept.Rgb[2]);

  // A render that finishes: the blocks streamed while povray drew are not sent again with the
  // frame, yet the extension holds every pixel of povray's file.
  WriteFile(Folder() + "/fast.pov", "#version 3.7;\nbackground { rgb <0.3, 0.5, 0.7> }\n"
                                    "camera { location <0, 0, -4> look_at 0 }\n"
                                    "light_source { <3, 5, -4> rgb 1 }\n"
                                    "sphere { 0, 1 pigment { rgb <1, 0.6, 0.1> } }\n");
  ASSERT_EQ(AskToRender(host, "+W100 +H70", Folder() + "/fast.pov"), 1);
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        end = ReadEndProbe(TAVREL_END_PROBE);
        return end.Ends > endsBefore + 1;
      },
      30000));
  ASSERT_EQ(end.Status, 0);
  const QImage file = QImage(QString::fromStdString(Folder() + "/fast.png"))
                          .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(file.size(), QSize(100, 70));
  int wrong = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) {
      const TProbeBlocks at = ReadProbeBlocks(TAVREL_END_PROBE, x, y);
      const QRgb pixel = file.pixel(x, y);
      wrong += at.Rgb[0] != qRed(pixel) || at.Rgb[1] != qGreen(pixel) || at.Rgb[2] != qBlue(pixel);
    }
  EXPECT_EQ(wrong, 0) << "pixels of the finished picture the extension does not hold";
}

} // namespace
} // namespace RVL
