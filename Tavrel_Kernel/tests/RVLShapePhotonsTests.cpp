/*
 * Checks the photons settings of a shape in the forms they take: the script block, the binary
 * chunk, a clone and an insertion into a parent. The setter limits the spacing multiplier, whereas
 * loading takes the stored value as it is, so export has to cope with values the setter would not
 * let through. Insertion is observed through a recording parent that notes the last operation and
 * its argument.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "RVLSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;
using SettingsTest::Script;

// Shared by the objects built in these tests. The static lifetime keeps the reference valid, and
// the text given here is the caption that a clone must show again.
const PObjectPropertyInterfaceInfo &ShapePhotonsInfo() {
  static const PObjectPropertyInterfaceInfo ShapePhotonsInfo(
      PObjectPropertyInterfaceInfoInitStruct{31, "photons"});
  return ShapePhotonsInfo;
}

// The multiplier is written only behind target, and is dropped when it counts as 1. That
// comparison is not symmetric: 1.0005 gives the bare keyword, while 0.9999, though closer to 1, is
// written out. The results agree with cutting to whole thousandths, where 1000.5 becomes 1000 but
// 999.9 becomes 999.
TEST(ShapePhotonsTest, PhotonsBlocks) {
  struct Case {
    const char *Name;
    std::function<void(PShapePhotons &)> Change;
    std::string Expected;
  };
  const std::string defaults = "    reflection on\n    refraction on\n    collect on\n";
  const Case cases[] = {
      {"new", [](PShapePhotons &) {}, "  photons {\n" + defaults + "  }\n"},
      {"target at 1", [](PShapePhotons &p) { p.SetTarget(true); },
       "  photons {\n    target\n" + defaults + "  }\n"},
      {"target at 0.5",
       [](PShapePhotons &p) {
         p.SetTarget(true);
         p.SetSpacingMultiplier(0.5f);
       },
       "  photons {\n    target 0.500\n" + defaults + "  }\n"},
      {"target at 1.0005",
       [](PShapePhotons &p) {
         p.SetTarget(true);
         p.SetSpacingMultiplier(1.0005f);
       },
       "  photons {\n    target\n" + defaults + "  }\n"},
      {"target at 0.9999",
       [](PShapePhotons &p) {
         p.SetTarget(true);
         p.SetSpacingMultiplier(0.9999f);
       },
       "  photons {\n    target 0.9999\n" + defaults + "  }\n"},
      {"multiplier without target", [](PShapePhotons &p) { p.SetSpacingMultiplier(0.5f); },
       "  photons {\n" + defaults + "  }\n"},
      {"everything off, pass through",
       [](PShapePhotons &p) {
         p.SetReflection(false);
         p.SetRefraction(false);
         p.SetCollect(false);
         p.SetPassThrough(true);
       },
       "  photons {\n    reflection off\n    refraction off\n    collect off\n"
       "    pass_through\n  }\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PShapePhotons photons(ShapePhotonsInfo());
    c.Change(photons);
    // Level 1 indents the block by two spaces and its content by four, as the expected texts spell
    // out.
    EXPECT_EQ(Script(photons, 1), c.Expected);
  }
}

// The range is 0.001 to 100, with values outside moved to the nearer limit. NaN has no nearer
// limit and must end at 0.001.
TEST(ShapePhotonsTest, SpacingMultiplierSetterClamps) {
  const std::pair<float, float> cases[] = {
      {0.0f, 0.001f}, {-3.0f, 0.001f}, {250.0f, 100.0f}, {0.5f, 0.5f}, {std::nanf(""), 0.001f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    PShapePhotons photons(ShapePhotonsInfo());
    photons.SetSpacingMultiplier(c.first);
    EXPECT_EQ(photons.SpacingMultiplier(), c.second);
  }
}

TEST(ShapePhotonsTest, ChunkBytesAndLoadAsRead) {
  PShapePhotons photons(ShapePhotonsInfo());
  EXPECT_EQ(photons.Identifier(), 0x30400000u);
  EXPECT_EQ(SaveChunk(photons).substr(0, 4), Le<std::uint32_t>(0x30400000));
  // The chunk order is refraction, reflection, target, collect, pass through, multiplier. It
  // differs from the script, where reflection comes first, so swapping the first two here would
  // break stored files.
  EXPECT_EQ(SaveBody(photons), LeBool(true) + LeBool(true) + LeBool(false) + LeBool(true) +
                                   LeBool(false) + Le<float>(1.0f));

  const std::string chunk = MakeChunk(
      0x30400000, [](PFiler &f) { f << false << true << true << false << true << 250.0f; });
  PShapePhotons loaded(ShapePhotonsInfo());
  LoadChunk(chunk, loaded, 10400);
  EXPECT_FALSE(loaded.Refraction());
  EXPECT_TRUE(loaded.Reflection());
  EXPECT_TRUE(loaded.Target());
  EXPECT_FALSE(loaded.Collect());
  EXPECT_TRUE(loaded.PassThrough());
  // The setter would have cut 250 to 100. Loading keeps it, so that saving again gives back the
  // identical chunk.
  EXPECT_EQ(loaded.SpacingMultiplier(), 250.0f);
  EXPECT_EQ(SaveChunk(loaded), chunk);

  // A multiplier of a damaged file far beyond any integer still exports.
  const std::string huge = MakeChunk(
      0x30400000, [](PFiler &f) { f << true << true << true << true << false << std::nanf(""); });
  PShapePhotons odd(ShapePhotonsInfo());
  LoadChunk(huge, odd, 10400);
  // Target is on in this chunk, but NaN must not be taken for 1, which would print the bare
  // keyword.
  EXPECT_EQ(Script(odd).find("    target\n"), std::string::npos);
}

TEST(ShapePhotonsTest, CloneAndInsertion) {
  PShapePhotons photons(ShapePhotonsInfo());
  photons.SetTarget(true);
  photons.SetSpacingMultiplier(0.25f);
  photons.SetCollect(false);
  std::unique_ptr<PObjectProperty> clone(photons.Clone());
  auto *copy = dynamic_cast<PShapePhotons *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SaveBody(*copy), SaveBody(photons));
  // The clone needs an interface of its own. One that still named the original as owner would act
  // on the wrong object.
  EXPECT_EQ(copy->Interface().Owner(), copy);
  EXPECT_EQ(copy->Interface().Caption(), "photons");
  EXPECT_EQ(copy->Parent(), nullptr);

  SettingsTest::RecordingParent parent;
  EXPECT_EQ(photons.Interface().CanInsertTo(parent.Interface()), irOccupied);
  EXPECT_EQ(parent.Called, "CanInsertShapePhotons");
  EXPECT_EQ(parent.Argument, &photons);
  // The parent has just answered irOccupied, yet InsertTo goes through to it. Asking CanInsertTo
  // first is up to the caller.
  photons.Interface().InsertTo(parent.Interface());
  EXPECT_EQ(parent.Called, "InsertShapePhotons");
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
