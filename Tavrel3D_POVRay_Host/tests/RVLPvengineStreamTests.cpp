// The pixels povray draws reach the extensions while it renders, on an X server: povray draws its
// preview into the host's window, and the host hands on what it drew.
#include "Tavrel3D_POVRay_Host/RVLPovRayPreview.h"
#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
      30000));
  ASSERT_EQ(end.Status, 0);
  const QImage file = QImage(QString::fromStdString(Folder() + "/fast.png"))
                          .convertToFormat(QImage::Format_RGB32);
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
  ASSERT_TRUE(TestSupport::WaitUntil(blueCorner, 30000))
      << "no part of the picture came in 30 s of rendering";
  EXPECT_TRUE(host.Rendering()) << "the parts came only once povray had ended";
  EXPECT_EQ(ReadEndProbe(TAVREL_END_PROBE).Ends, endsBefore + 1);

  EXPECT_EQ(host.Request(prStopRendering, nullptr), 1);
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] {
        end = ReadEndProbe(TAVREL_END_PROBE);
        return end.Ends > endsBefore + 1;
      },
      20000));
  EXPECT_EQ(end.Status, 2);
  // What povray drew stays; where it had not drawn yet, the extension holds what povray's window
  // showed, black, not the last picture.
  EXPECT_TRUE(blueCorner());
  const TProbeBlocks undrawn = ReadProbeBlocks(TAVREL_END_PROBE, 160, 200);
  EXPECT_EQ(undrawn.Rgb[0] + undrawn.Rgb[1] + undrawn.Rgb[2], 0)
      << "the last picture is still there: " << undrawn.Rgb[0] << "," << undrawn.Rgb[1] << ","
      << undrawn.Rgb[2];
}

// A range of frames: each frame after the first streams from a cleared (black) picture, not over
// the frame before, and the range ends on the last frame, povray's file of it in every pixel.
TEST_F(PvengineStreamTest, EachFrameOfARangeStreamsFromAClearedPictureAndTheRangeEndsOnTheLast) {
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
  const int endsBefore = ReadEndProbe(TAVREL_END_PROBE).Ends;
  const auto ended = [&](int ends) {
    return TestSupport::WaitUntil([&] { return ReadEndProbe(TAVREL_END_PROBE).Ends >= ends; },
                                  60000);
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
  ASSERT_TRUE(TestSupport::WaitUntil(blueCorner, 60000))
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
