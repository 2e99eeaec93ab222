/*
 * Global settings are tested as a script block, as stored bytes and as a property that can be
 * inserted into a parent. The expected text is put together by small helpers from the default
 * lines, so each test spells out only what differs. The numbers are limited both in the setters
 * and on loading, and the two paths are tested separately. Radiosity and photons appear in the
 * block only when it is exported through a scene that holds them.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "RVLSettingsTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;
using SettingsTest::Script;

const PObjectPropertyInterfaceInfo &GlobalSettingsInfo() {
  static const PObjectPropertyInterfaceInfo GlobalSettingsInfo(
      PObjectPropertyInterfaceInfoInitStruct{20, "global settings"});
  return GlobalSettingsInfo;
}

// One description serves both the radiosity and the photon map, as these tests do not look at its
// caption or image index.
const PObjectPropertyInterfaceInfo &OtherInfo() {
  static const PObjectPropertyInterfaceInfo GlobalSettingsInfo(
      PObjectPropertyInterfaceInfoInitStruct{33, "radiosity"});
  return GlobalSettingsInfo;
}

// Values start 18 characters after the keyword begins: "adc_bailout" has 11, so 7 spaces follow.
// Level 1 is the indentation inside a block that itself stands at level 0.
std::string L(const std::string &Keyword, const std::string &Value, int Level = 1) {
  return SettingsTest::Line(Level, Keyword, Value, 18);
}

// Extra text goes after the charset line and before the closing brace, which is where nested
// blocks are expected.
std::string DefaultBlock(const std::string &Inside = "") {
  return "global_settings {\n" + L("adc_bailout", "0.0039") +
         L("ambient_light", "rgb <1.000,1.000,1.000>") + L("assumed_gamma", "2.200") +
         L("irid_wavelength", "rgb <0.250,0.180,0.140>") + L("max_trace_level", "5") +
         L("number_of_waves", "10") + L("noise_generator", "3") + L("charset", "ascii") + Inside +
         "}\n";
}

TEST(GlobalSettingsTest, NewObjectExportsTheDefaultBlock) {
  PGlobalSettings settings(GlobalSettingsInfo());
  EXPECT_EQ(settings.Identifier(), 0xD0000000u);
  EXPECT_EQ(settings.Interface().Owner(), &settings);
  EXPECT_EQ(settings.Interface().Caption(), "global settings");
  EXPECT_EQ(settings.Interface().ImageIndex(), 20);
  EXPECT_EQ(Script(settings), DefaultBlock());

  // Nested one level deeper, every line moves with it.
  const std::string nested = Script(settings, 1);
  // Each level adds two spaces, so at level 1 the braces' lines start with two and the settings
  // inside with four.
  EXPECT_EQ(nested.substr(0, 20), "  global_settings {\n");
  EXPECT_NE(nested.find("\n    adc_bailout       0.0039\n"), std::string::npos);
  EXPECT_EQ(nested.substr(nested.size() - 4), "  }\n");
}

TEST(GlobalSettingsTest, OptionalLinesAndCharsets) {
  PGlobalSettings settings(GlobalSettingsInfo());
  // 65 is the nearest value above 64 that earns a line; at 64, the value of a new object, the line
  // is left out, as checked further down.
  settings.SetMaxIntersections(65);
  settings.SetHfGray16(true);
  settings.SetCharset(PGlobalSettings::gcUtf8);
  settings.SetNoiseGenerator(PGlobalSettings::ngOriginal);
  settings.SetMaxTraceLevel(7);
  settings.SetNumberOfWaves(3);
  settings.SetAdcBailout(0.5f);
  settings.SetAssumedGamma(1.0f);
  settings.AmbientLight = PColor(0.5f, 0.25f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(Script(settings), "global_settings {\n" + L("adc_bailout", "0.5000") +
                                  L("ambient_light", "rgb <0.500,0.250,0.000>") +
                                  L("assumed_gamma", "1.000") + "  hf_gray_16\n" +
                                  L("irid_wavelength", "rgb <0.250,0.180,0.140>") +
                                  L("max_intersections", "65") + L("max_trace_level", "7") +
                                  L("number_of_waves", "3") + L("noise_generator", "1") +
                                  L("charset", "utf8") + "}\n");

  settings.SetCharset(PGlobalSettings::gcSys);
  EXPECT_NE(Script(settings).find(L("charset", "sys")), std::string::npos);
  settings.SetMaxIntersections(64);
  EXPECT_EQ(Script(settings).find("max_intersections"), std::string::npos);
  // A gamma of 0, which the renderer refuses, is none named: the renderer's own is left to it.
  settings.SetAssumedGamma(0.0f);
  EXPECT_EQ(Script(settings).find("assumed_gamma"), std::string::npos);
  // Joining the two neighbouring lines in one search proves that nothing, not even a blank line,
  // is left where the gamma stood.
  EXPECT_NE(Script(settings).find(L("ambient_light", "rgb <0.500,0.250,0.000>") + "  hf_gray_16\n"),
            std::string::npos);

  // The precision of the stream is what it was before the block.
  PPovStream S;
  settings.ExportPov(S);
  // Within the block adc_bailout has four decimals and the other fractions three, so a precision
  // that was widened and not put back would show here.
  EXPECT_EQ(S.Precision(3), 3u);
}

// The rows cover these limits: noise generator 1 to 3, charset 0 to 2, intersections 0 to 1000,
// trace level 0 to 256, waves up to 50, bailout 0 to 100 and gamma up to 10. NaN needs its own row
// because every ordered comparison with it is false, so a simple pair of limit tests can let it
// through.
TEST(GlobalSettingsTest, SettersClamp) {
  using G = PGlobalSettings;
  struct Case {
    const char *Name;
    std::function<void(G &)> Set;
    std::function<double(const G &)> Get;
    // Integers, enums and floats are all compared as double. Each of them converts exactly, so
    // even 1.8f can be tested for equality as long as the expected value is also written as a
    // float.
    double Expected;
  };
  const Case cases[] = {
      {"noise 0", [](G &g) { g.SetNoiseGenerator(G::Noise_Generator(0)); },
       [](const G &g) { return g.NoiseGenerator(); }, 1},
      {"noise -5", [](G &g) { g.SetNoiseGenerator(G::Noise_Generator(-5)); },
       [](const G &g) { return g.NoiseGenerator(); }, 1},
      {"noise 9", [](G &g) { g.SetNoiseGenerator(G::Noise_Generator(9)); },
       [](const G &g) { return g.NoiseGenerator(); }, 3},
      {"noise 2", [](G &g) { g.SetNoiseGenerator(G::ngRangeCorrected); },
       [](const G &g) { return g.NoiseGenerator(); }, 2},
      {"charset 7", [](G &g) { g.SetCharset(G::Global_Charset(7)); },
       [](const G &g) { return g.Charset(); }, 2},
      {"charset -1", [](G &g) { g.SetCharset(G::Global_Charset(-1)); },
       [](const G &g) { return g.Charset(); }, 0},
      {"max intersections -1", [](G &g) { g.SetMaxIntersections(-1); },
       [](const G &g) { return g.MaxIntersections(); }, 0},
      {"max intersections 5000", [](G &g) { g.SetMaxIntersections(5000); },
       [](const G &g) { return g.MaxIntersections(); }, 1000},
      {"max trace level 300", [](G &g) { g.SetMaxTraceLevel(300); },
       [](const G &g) { return g.MaxTraceLevel(); }, 256},
      {"max trace level -3", [](G &g) { g.SetMaxTraceLevel(-3); },
       [](const G &g) { return g.MaxTraceLevel(); }, 0},
      {"waves 51", [](G &g) { g.SetNumberOfWaves(51); },
       [](const G &g) { return g.NumberOfWaves(); }, 50},
      {"adc bailout -1", [](G &g) { g.SetAdcBailout(-1.0f); },
       [](const G &g) { return g.AdcBailout(); }, 0},
      {"adc bailout NaN", [](G &g) { g.SetAdcBailout(std::nanf("")); },
       [](const G &g) { return g.AdcBailout(); }, 0},
      {"adc bailout 101", [](G &g) { g.SetAdcBailout(101.0f); },
       [](const G &g) { return g.AdcBailout(); }, 100},
      {"gamma 12", [](G &g) { g.SetAssumedGamma(12.0f); },
       [](const G &g) { return g.AssumedGamma(); }, 10},
      {"gamma 1.8", [](G &g) { g.SetAssumedGamma(1.8f); },
       [](const G &g) { return g.AssumedGamma(); }, 1.8f},
  };
  for (const Case &c : cases) {
    // The trace adds the row's name to a failure, which would otherwise point at the same line for
    // every case.
    SCOPED_TRACE(c.Name);
    // A new object for each row keeps one setter's result from hiding another's.
    G settings(GlobalSettingsInfo());
    c.Set(settings);
    EXPECT_EQ(c.Get(settings), c.Expected);
  }
}

// The order is part of the format: noise generator, charset, intersections, trace level, waves,
// bailout, gamma, the hf_gray_16 flag, then the ambient and iridescence colours as chunks of their
// own.
std::string GlobalSettingsDefaultBody() {
  return Le<std::int32_t>(3) + Le<std::int32_t>(0) + Le<std::int32_t>(64) + Le<std::int32_t>(5) +
         Le<std::int32_t>(10) + Le<float>(0.0039f) + Le<float>(2.2f) + LeBool(false) +
         SaveChunk(PColor(1, 1, 1, 0, 0)) + SaveChunk(PColor(0.25f, 0.18f, 0.14f, 0, 0));
}

TEST(GlobalSettingsTest, ChunkBytesAndRoundTrip) {
  PGlobalSettings settings(GlobalSettingsInfo());
  EXPECT_EQ(SaveBody(settings), GlobalSettingsDefaultBody());
  EXPECT_EQ(SaveChunk(settings).substr(0, 4), Le<std::uint32_t>(0xD0000000));

  settings.SetHfGray16(true);
  settings.SetNoiseGenerator(PGlobalSettings::ngRangeCorrected);
  settings.SetCharset(PGlobalSettings::gcSys);
  settings.SetMaxIntersections(100);
  settings.SetMaxTraceLevel(9);
  settings.SetNumberOfWaves(4);
  settings.SetAdcBailout(0.25f);
  settings.SetAssumedGamma(1.5f);
  settings.AmbientLight = PColor(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  settings.IridWavelength = PColor(0.6f, 0.7f, 0.8f, 0, 0);
  // Noise generator and charset are both 2 here, so swapping them would go unnoticed; the default
  // body above, with 3 and 0, tells them apart. The ambient colour keeps its last two components,
  // 0.4 and 0.5, in the bytes although the script writes only three.
  EXPECT_EQ(SaveBody(settings), Le<std::int32_t>(2) + Le<std::int32_t>(2) + Le<std::int32_t>(100) +
                                    Le<std::int32_t>(9) + Le<std::int32_t>(4) + Le<float>(0.25f) +
                                    Le<float>(1.5f) + LeBool(true) +
                                    SaveChunk(PColor(0.1f, 0.2f, 0.3f, 0.4f, 0.5f)) +
                                    SaveChunk(PColor(0.6f, 0.7f, 0.8f, 0, 0)));

  PGlobalSettings loaded(GlobalSettingsInfo());
  LoadChunk(SaveChunk(settings), loaded, 10400);
  EXPECT_EQ(SaveBody(loaded), SaveBody(settings));
  // Comparing the script as well as the bytes shows that the loaded values are the ones the export
  // uses.
  EXPECT_EQ(Script(loaded), Script(settings));
}

TEST(GlobalSettingsTest, LoadClampsTheNumbers) {
  // The chunk is written by hand because the setters would have limited these values before
  // saving. The casts and float suffixes matter, as each operand's type decides how many bytes are
  // written.
  const std::string chunk = MakeChunk(0xD0000000, [](PFiler &f) {
    f << std::int32_t(0x103) << std::int32_t(0x1FF) << std::int32_t(-4) << std::int32_t(999)
      << std::int32_t(77) << -3.0f << 50.0f << true;
    f << PColor(1, 1, 1, 0, 0) << PColor(0.25f, 0.18f, 0.14f, 0, 0);
  });
  PGlobalSettings settings(GlobalSettingsInfo());
  LoadChunk(chunk, settings, 10400);
  EXPECT_EQ(settings.NoiseGenerator(), 3); // low byte 3
  EXPECT_EQ(settings.Charset(), 0);        // low byte 0xFF is -1
  // The remaining numbers meet the same limits as in the setters: -4 becomes 0, 999 becomes 256,
  // 77 becomes 50, -3.0 becomes 0 and 50.0 becomes 10.
  EXPECT_EQ(settings.MaxIntersections(), 0);
  EXPECT_EQ(settings.MaxTraceLevel(), 256);
  EXPECT_EQ(settings.NumberOfWaves(), 50);
  EXPECT_EQ(settings.AdcBailout(), 0.0f);
  EXPECT_EQ(settings.AssumedGamma(), 10.0f);
  EXPECT_TRUE(settings.HfGray16());
}

TEST(GlobalSettingsTest, CloneCopiesEverythingButTheParent) {
  PGlobalSettings settings(GlobalSettingsInfo());
  settings.SetMaxIntersections(70);
  settings.SetHfGray16(true);
  settings.IridWavelength = PColor(0.5f, 0.5f, 0.5f, 0, 0);
  std::unique_ptr<PObjectProperty> clone(settings.Clone());
  // Clone returns the base type, so the cast also proves that the copy is of the full class.
  auto *copy = dynamic_cast<PGlobalSettings *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Script(*copy), Script(settings));
  // The copy's interface must name the copy as its owner; one still pointing at the source would
  // act on the wrong object.
  EXPECT_EQ(copy->Interface().Owner(), copy);
  EXPECT_EQ(copy->Interface().Caption(), "global settings");
  EXPECT_EQ(copy->Parent(), nullptr);
}

TEST(GlobalSettingsTest, InsertionAsksTheParentForGlobalSettings) {
  SettingsTest::RecordingParent parent;
  PGlobalSettings settings(GlobalSettingsInfo());
  // The answer irOccupied comes from the recording parent and is passed on unchanged, while the
  // recorded name and argument show which question was asked and for which object.
  EXPECT_EQ(settings.Interface().CanInsertTo(parent.Interface()), irOccupied);
  EXPECT_EQ(parent.Called, "CanInsertGlobalSettings");
  EXPECT_EQ(parent.Argument, &settings);
  settings.Interface().InsertTo(parent.Interface());
  EXPECT_EQ(parent.Called, "InsertGlobalSettings");

  // A plain object refuses scene settings.
  TestDoubles::TestModel model("Box");
  EXPECT_EQ(settings.Interface().CanInsertTo(model.Interface()), irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { settings.Interface().InsertTo(model.Interface()); }),
            "unknown rhs property");
}

TEST(GlobalSettingsTest, ThroughTheSceneTheBlockHoldsRadiosityThenPhotons) {
  TestDoubles::TestScene scene;
  PGlobalSettings settings(GlobalSettingsInfo());
  PRadiosity radiosity(OtherInfo());
  PPhotonMap photons(OtherInfo());
  EXPECT_EQ(Script(settings), DefaultBlock());

  PPovStream withoutSettings;
  // A scene with neither radiosity nor photons yields the same block as an export without a scene.
  settings.ExportPov(&scene, withoutSettings);
  EXPECT_EQ(withoutSettings.Text(), DefaultBlock());

  // The photon map is set first on purpose of the comparison: radiosity still comes first in the
  // text, so the order does not depend on which was set earlier.
  scene.SetPhotonMap(&photons);
  scene.SetRadiosity(&radiosity);
  PPovStream nested;
  // The two parts are exported at level 1 to match the indentation they get inside the block.
  nested.IndentLevel = 1;
  radiosity.ExportPov(nested);
  photons.ExportPov(nested);
  PPovStream S;
  settings.ExportPov(&scene, S);
  EXPECT_EQ(S.Text(), DefaultBlock(nested.Text()));
  // Alone it holds neither.
  EXPECT_EQ(Script(settings), DefaultBlock());
  // Both objects are on the stack and are destroyed before the scene, which was declared first, so
  // the scene must drop its pointers to them now.
  scene.SetRadiosity(nullptr);
  scene.SetPhotonMap(nullptr);
}

} // namespace
} // namespace RVL
