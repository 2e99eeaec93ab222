// The settings of one render: the setters' ranges and the settings lines they write.
#include "Tavrel_Modeller/RVLRenderingOptions.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace RVL {
namespace {

std::string RenderingIniText(const RVLRenderingOptions &Options, bool Quick) {
  PPovStream S;
  Options.WriteIni(S, Quick);
  return S.Text();
}

TEST(RenderingOptions, SettersKeepTheirRanges) {
  using Options = RVLRenderingOptions;
  // Getters return double so that one table holds integer and float settings; the expected bounds
  // are whole numbers, exact in both. Rows outside a range expect its nearest end: depth 1 gives 2
  // and depth 12 gives 9. Height 7 lies inside and must come back unchanged.
  const struct {
    const char *Name;
    std::function<void(Options &)> Set;
    std::function<double(const Options &)> Get;
    double Expected;
  } Cases[] = {
      {"width 0", [](Options &O) { O.SetWidth(0); }, [](const Options &O) { return O.Width(); }, 1},
      {"height -5", [](Options &O) { O.SetHeight(-5); },
       [](const Options &O) { return O.Height(); }, 1},
      {"height 7", [](Options &O) { O.SetHeight(7); }, [](const Options &O) { return O.Height(); },
       7},
      {"depth 1", [](Options &O) { O.SetDepth(1); }, [](const Options &O) { return O.Depth(); }, 2},
      {"depth 12", [](Options &O) { O.SetDepth(12); }, [](const Options &O) { return O.Depth(); },
       9},
      {"jitter -0.5", [](Options &O) { O.SetJitterAmount(-0.5f); },
       [](const Options &O) { return O.JitterAmount(); }, 0},
      {"jitter 4.5", [](Options &O) { O.SetJitterAmount(4.5f); },
       [](const Options &O) { return O.JitterAmount(); }, 4},
      {"threshold 3.5", [](Options &O) { O.SetThreshold(3.5f); },
       [](const Options &O) { return O.Threshold(); }, 3},
      {"threshold -1", [](Options &O) { O.SetThreshold(-1); },
       [](const Options &O) { return O.Threshold(); }, 0},
      {"initial 20000", [](Options &O) { O.SetInitialFrame(20000); },
       [](const Options &O) { return O.InitialFrame(); }, 10000},
      {"final -3", [](Options &O) { O.SetFinalFrame(-3); },
       [](const Options &O) { return O.FinalFrame(); }, 0},
      {"file type -1", [](Options &O) { O.SetOutputFileType(-1); },
       [](const Options &O) { return O.OutputFileType(); }, 0},
      {"file type 9", [](Options &O) { O.SetOutputFileType(9); },
       [](const Options &O) { return O.OutputFileType(); }, 4},
      {"quality 0", [](Options &O) { O.SetQuickRenderQuality(0); },
       [](const Options &O) { return O.QuickRenderQuality(); }, 1},
      {"quality 8", [](Options &O) { O.SetQuickRenderQuality(8); },
       [](const Options &O) { return O.QuickRenderQuality(); }, 7},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Each case starts from new options, so no earlier setter can affect its result.
    Options O;
    Case.Set(O);
    EXPECT_DOUBLE_EQ(Case.Get(O), Case.Expected);
  }
  Options Fresh;
  // The default ratio agrees with the default size, 320 by 240. 4/3 has no exact float value,
  // hence the float comparison.
  EXPECT_FLOAT_EQ(Fresh.AspectRatio(), 4.0f / 3.0f);
  // A copy carries every field; assigning an object to itself changes nothing.
  Options Changed;
  Changed.SetWidth(640);
  Changed.SetQuickRenderSaveImage(true);
  Changed.SetAspectRatio(2.0f);
  Options Copy(Changed);
  // Same is another name for Copy, so the assignment below has one object on both sides.
  const Options &Same = Copy;
  Copy = Same;
  // The quick text is compared because it also depends on the quick-render fields. The aspect
  // ratio has no line in it and is checked separately.
  EXPECT_EQ(RenderingIniText(Copy, true), RenderingIniText(Changed, true));
  EXPECT_FLOAT_EQ(Copy.AspectRatio(), 2.0f);
}

TEST(RenderingOptions, WriteIniLinesByCase) {
  using Options = RVLRenderingOptions;
  // Expected is the whole text, so a line that is missing, extra or out of order fails the case,
  // not only a wrong value.
  const struct {
    const char *Name;
    std::function<void(Options &)> Set;
    bool Quick;
    const char *Expected;
  } Cases[] = {
      {"defaults", [](Options &) {}, false,
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = On\nOutput_File_Type = B\n"
       "Display = Off\nVerbose = Off\n"},
      {"antialias without jitter, PNG with alpha, displayed",
       [](Options &O) {
         // With jitter off there is no Jitter_Amount line. The threshold is written with three
         // decimals, 0.25 as 0.250, and file type 4 becomes the letter N.
         O.SetUseAntiAlias(true);
         O.SetSamplingMethod(2);
         O.SetThreshold(0.25f);
         O.SetDepth(4);
         O.SetOutputFileType(4);
         O.SetOutputAlphaChannel(true);
         O.SetDisplay(true);
       },
       false,
       "Width = 320\nHeight = 240\nAntialias = On\nSampling_Method = 2\n"
       "Antialias_Threshold = 0.250\nJitter = Off\nAntialias_Depth = 4\nOutput_To_File = On\n"
       "Output_File_Type = N\nOutput_Alpha = 1\nDisplay = On\nVerbose = Off\n"},
      {"antialias with jitter, TGA",
       [](Options &O) {
         // Only jitter and its amount are set beside antialiasing, so the expected text also pins
         // the defaults: sampling method 1, threshold 0.300 and depth 3.
         O.SetUseAntiAlias(true);
         O.SetJitter(true);
         O.SetJitterAmount(0.5f);
         O.SetOutputFileType(2);
       },
       false,
       "Width = 320\nHeight = 240\nAntialias = On\nSampling_Method = 1\n"
       "Antialias_Threshold = 0.300\nJitter = On\nJitter_Amount = 0.500\nAntialias_Depth = 3\n"
       "Output_To_File = On\nOutput_File_Type = T\nDisplay = Off\nVerbose = Off\n"},
      {"image not saved", [](Options &O) { O.SetSaveImage(false); }, false,
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = Off\nDisplay = Off\n"
       "Verbose = Off\n"},
      {"quick overrides antialias and saving",
       [](Options &O) {
         // A quick render has its own switches for antialiasing and saving, both off here, so the
         // render's antialiasing is dropped and no file type is written. Level 3 is written as
         // Quality = 4.
         O.SetUseAntiAlias(true);
         O.SetQuickRenderQuality(3);
       },
       true,
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = Off\nDisplay = Off\n"
       "Verbose = Off\nQuality = 4\n"},
      {"quick with both allowed, PPM, top quality",
       [](Options &O) {
         // Antialiasing in a quick render needs both switches, the render's and the quick one;
         // with both on, the full group of antialias lines returns.
         O.SetUseAntiAlias(true);
         O.SetQuickRenderAntiAlias(true);
         O.SetQuickRenderSaveImage(true);
         O.SetOutputFileType(3);
         O.SetQuickRenderQuality(7);
       },
       true,
       "Width = 320\nHeight = 240\nAntialias = On\nSampling_Method = 1\n"
       "Antialias_Threshold = 0.300\nJitter = Off\nAntialias_Depth = 3\nOutput_To_File = On\n"
       "Output_File_Type = P\nDisplay = Off\nVerbose = Off\nQuality = 11\n"},
      {"quick antialias allowed but the render's off",
       [](Options &O) {
         // The quick switch alone doesn't turn antialiasing on. The level isn't set, so Quality =
         // 1 shows that the default level is 1.
         O.SetQuickRenderAntiAlias(true);
         O.SetOutputFileType(1);
         O.SetQuickRenderSaveImage(true);
       },
       true,
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = On\nOutput_File_Type = C\n"
       "Display = Off\nVerbose = Off\nQuality = 1\n"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Options O;
    Case.Set(O);
    // The name in the trace tells which row failed, since every row is compared on this one line.
    EXPECT_EQ(RenderingIniText(O, Case.Quick), Case.Expected);
  }
  // The quality of every quick-render level.
  const int Qualities[] = {1, 3, 4, 5, 7, 8, 11};
  // Levels count from 1 and the array from 0: level 3 reads Qualities[2], which is 4. The steps
  // are uneven, so the mapping can't be replaced by adding a constant.
  for (int Level = 1; Level <= 7; ++Level)
    EXPECT_EQ(RVLRenderingOptions::PovQuality(Level), Qualities[Level - 1]) << Level;
}

} // namespace
} // namespace RVL
