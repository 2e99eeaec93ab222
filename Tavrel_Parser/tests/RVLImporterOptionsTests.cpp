/*
 * Checks the importer's options and its table of warning texts directly, with no script parsed:
 * the values a new options object starts with, what its setters do with values out of range or
 * given twice, and which text a warning code finds. Each test builds its own object, so no setting
 * carries over.
 */
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Parser/Tavrel3DParser.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

TEST(ImporterOptions, Defaults) {
  TRVLImporterOptions Options;
  EXPECT_FALSE(Options.ModelColorOptions()->UseDefault());
  EXPECT_TRUE(Options.FileNameOptions()->UseOriginalFileName());
  EXPECT_EQ(Options.ConditionalDefinesOptions()->Count(), 0u);
  EXPECT_FALSE(Options.DeclarationsOptions()->ImportObjectDeclarations());
  EXPECT_TRUE(Options.DeclarationsOptions()->ImportNonUsedTextures());
  EXPECT_EQ(Options.WarningsOptions()->ParserWarnings(), TRVLImporterWarningsOptions::pwAll);
  EXPECT_EQ(Options.SearchPathsOptions()->Count(), 0u);
  const TRVLImporterPovRayPresetsOptions &P = *Options.PovRayPresetsOptions();
  EXPECT_EQ(P.ImageWidth(), 360u);
  EXPECT_EQ(P.ImageHeight(), 240u);
  EXPECT_EQ(P.Clock(), 0.0f);
  EXPECT_EQ(P.ClockDelta(), 1.0f);
  EXPECT_FALSE(P.ClockOn());
  EXPECT_EQ(P.FrameNumber() + P.InitialFrame() + P.FinalFrame(), 0u);
  // Reset does not empty the list: it puts in the one define that a new object lacks.
  Options.ConditionalDefinesOptions()->Reset();
  ASSERT_EQ(Options.ConditionalDefinesOptions()->Count(), 1u);
  EXPECT_EQ(Options.ConditionalDefinesOptions()->Defines(0), "TAVREL3D_IMPORTER");
}

TEST(ImporterOptions, SettersKeepTheirBounds) {
  TRVLImporterOptions Options;
  TRVLImporterPovRayPresetsOptions &P = *Options.PovRayPresetsOptions();
  // Sizes out of range are clamped, not refused: 20000 comes down to 16384 and 2 goes up to 8.
  P.SetImageWidth(20000);
  P.SetImageHeight(2);
  EXPECT_EQ(P.ImageWidth(), 16384u);
  EXPECT_EQ(P.ImageHeight(), 8u);
  TRVLImporterWarningsOptions &W = *Options.WarningsOptions();
  EXPECT_THROW(W.SetParserWarnings(static_cast<TRVLImporterWarningsOptions::Parser_Warnings>(3)),
               EAssertionFailed);
  TRVLImporterSearchPathsOptions &S = *Options.SearchPathsOptions();
  // The trailing slash is dropped before paths are compared, so "/a/" and "/a" count once and "/b"
  // makes two.
  S.Add("/a/");
  S.Add("/a");
  S.Add("/b");
  EXPECT_EQ(S.Count(), 2u);
  EXPECT_EQ(S.Paths(0), "/a");
  try {
    // With two paths held, 2 is the first index past the end.
    S.Paths(2);
    ADD_FAILURE();
  } catch (PException &E) {
    EXPECT_EQ(E.Message, "Index out of bounds: 2");
  }
  // The empty entry and the lone ";" are dropped, which leaves A and B.
  Options.ConditionalDefinesOptions()->AssignDefines({"A", "", ";", "B"});
  EXPECT_EQ(Options.ConditionalDefinesOptions()->Count(), 2u);
}

TEST(ParserWarningMessages, TextsByCode) {
  TRVLParserWarningMessages Messages;
  EXPECT_STREQ(Messages[pwAbsoluteScaleTooSmall],
               "absolute scale parameter(s) too small - changed to 1.0");
  EXPECT_STREQ(Messages[pwOldColorMapSyntax],
               "old syntax - use color_map{ [ position1 color1 ] [ position2 color2 ] ... }");
  EXPECT_STREQ(Messages[pwUnknownFileExtension],
               "unknown file extension - assuming POV-Ray SDL file");
  try {
    (void)Messages[pwLast];
    ADD_FAILURE();
  } catch (EAssertionFailed &E) {
    // The condition's own text is matched, so renaming either bound changes what is found here.
    EXPECT_NE(E.Message().find("warning >= RVL::pwAbsoluteScaleTooSmall && warning < RVL::pwLast"),
              std::string::npos);
  }
}

} // namespace
} // namespace RVL
