/*
 * Checks how a finish, with its optional reflection and iridescence children, is turned into
 * renderer script and into binary chunks, and how it is edited through its interface. Script text
 * comes from streaming or ExportPov into a PPovStream. Bytes come from SaveChunk and are compared
 * with chunks assembled by hand, then fed back through LoadChunk to prove the round trip. Child
 * objects start out owned by the test and pass to the finish or to a scene collection on
 * insertion, so the tests release their own pointers afterwards. The last test carries finishes,
 * colour maps and slope maps through a whole scene file.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace RVL {
namespace {

using AnimationTest::FailureText;
using AnimationTest::Le;
using AnimationTest::LeBool;
using AnimationTest::LoadChunk;
using AnimationTest::MakeChunk;
using AnimationTest::SaveChunk;
using TestDoubles::OpticalInfo;

// Streams the item with the stream's default settings, under which a finish starts at "finish {".
// The "#declare" line appears in the test that sets Declaring and calls ExportPov.
std::string FinishScript(const PItem &Item) {
  PPovStream S;
  S << Item;
  return S.Text();
}

// Builds the colour chunk expected for both the ambient and the emission colour: red, green, blue,
// then filter and transmit. The two chunks share one id, so only their position in the finish
// tells them apart.
std::string FinishColorChunk(float r, float g, float b, float f, float t) {
  return MakeChunk(0xE0040000, [&](PFiler &F) { F << r << g << b << f << t; });
}

// The bytes of a name as the filer writes a string.
std::string Str(const std::string &Text) {
  // The length counts the text without its padding, and a zero byte then evens out an odd length.
  // "Gold" takes 4 + 4 = 8 bytes, while "R" takes 4 + 1 + 1 = 6.
  std::string Bytes = Le<std::uint32_t>(static_cast<std::uint32_t>(Text.size())) + Text;
  if (Text.size() % 2 != 0)
    Bytes += '\0';
  return Bytes;
}

// The fixture is built anew for each test, so registration runs many times in one process and has
// to tolerate being repeated.
class FinishTest : public ::testing::Test {
protected:
  void SetUp() override { TestSupport::RegisterOpticalFactories(); }
};

TEST_F(FinishTest, ADefaultFinishWritesEveryValueLine) {
  PFinish Finish(OpticalInfo());
  EXPECT_EQ(FinishScript(Finish), "finish {\n"
                                  "  ambient     rgb <0.100,0.100,0.100>\n"
                                  "  brilliance  1.000\n"
                                  "  crand       0.000\n"
                                  "  diffuse     0.600\n"
                                  "  metallic    0.000\n"
                                  "  phong       0.000\n"
                                  "  phong_size  40.000\n"
                                  "  specular    0.000\n"
                                  "  roughness   0.050\n"
                                  "}\n"
                                  "\n");
}

// Gives nearly every optional part a value, so the expected text fixes the order of the lines as
// well as their format. Ambient filter 0.5 and transmit 0.6 leave no trace in the script, which
// writes rgb only. The first reflection colour and the iridescence amount of 0.250 are defaults,
// as neither is set here.
TEST_F(FinishTest, AFullFinishWritesItsFactorFlagReflectionAndIridescence) {
  TestDoubles::TestScene Scene;
  auto *Finish = new PFinish(OpticalInfo());
  Finish->SetName("Shiny");
  Finish->Ambient = PColor(0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
  Finish->SetMultiplier(2.5f);
  Finish->SetConserveEnergyFlag(true);
  Finish->SetPhong(0.75f);
  auto *Reflection = new PReflection(OpticalInfo());
  Reflection->MaxColor = PColor(1.0f);
  Reflection->SetFresnelFlag(true);
  Reflection->SetFallOff(2.0f);
  Reflection->SetExponent(1.5f);
  Reflection->SetMetallic(0.25f);
  Finish->SetReflection(Reflection);
  auto *Iridescence = new PIridescence(OpticalInfo());
  Iridescence->SetThickness(0.5f);
  Iridescence->SetTurbulence(0.125f);
  Finish->SetIridescence(Iridescence);
  // The finish and its children come from plain new and are not deleted here; each has been handed
  // to its holder.
  Scene.Attributes.Finishes.Add(Finish);

  PPovStream S;
  S.Declaring = true;
  Finish->ExportPov(S);
  EXPECT_EQ(S.Text(), "#declare Shiny =\n"
                      "finish {\n"
                      "  ambient     rgb <0.200,0.300,0.400>*2.500\n"
                      "  brilliance  1.000\n"
                      "  crand       0.000\n"
                      "  diffuse     0.600\n"
                      "  metallic    0.000\n"
                      "  phong       0.750\n"
                      "  phong_size  40.000\n"
                      "  specular    0.000\n"
                      "  roughness   0.050\n"
                      "  conserve_energy\n"
                      "  reflection {\n"
                      "    rgb <0.000,0.000,0.000>, rgb <1.000,1.000,1.000>\n"
                      "    fresnel   1\n"
                      "    falloff   2.000\n"
                      "    exponent  1.500\n"
                      "    metallic  0.250\n"
                      "  }\n"
                      "  irid {\n"
                      "    0.250\n"
                      "    thickness 0.500\n"
                      "    turbulence 0.125\n"
                      "  }\n"
                      "}\n"
                      "\n");
}

// A multiplier below 1.001 counts as no factor at all: 1.0005 must leave the ambient line without
// a "*", and 1.001 must write "*1.001".
TEST_F(FinishTest, TheAmbientFactorIsWrittenFromOnePointZeroZeroOne) {
  for (float Multiplier : {1.0f, 1.0005f, 1.001f}) {
    SCOPED_TRACE(Multiplier);
    PFinish Finish(OpticalInfo());
    Finish.SetMultiplier(Multiplier);
    const bool Factor = FinishScript(Finish).find(">*1.001\n") != std::string::npos;
    EXPECT_EQ(Factor, Multiplier >= 1.001f);
    // Looks for a factor with any digits, so one wrongly written as "*1.000" for the two smaller
    // values would be caught too.
    EXPECT_EQ(FinishScript(Finish).find(">*") != std::string::npos, Factor);
  }
}

// The renderer takes any roughness (finish.inc's Glossy is 0.0001); the multiplier is clamped.
TEST_F(FinishTest, RoughnessKeepsAnyFiniteValueAndTheMultiplierIsClamped) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const float Infinity = std::numeric_limits<float>::infinity();
  // One given value goes to both setters, followed by what each getter must return. The multiplier
  // is held to 1 through 10, so 0.5 becomes 1 and 20 becomes 10. Infinity still compares as large
  // and gives 10, whereas NaN falls to 1. Roughness replaces both non-finite values with 0.001 and
  // keeps even -3.
  struct Case {
    float Given, Roughness, Multiplier;
  };
  const Case Cases[] = {{0.0f, 0.0f, 1.0f},        {5.0f, 5.0f, 5.0f},
                        {0.5f, 0.5f, 1.0f},        {20.0f, 20.0f, 10.0f},
                        {-3.0f, -3.0f, 1.0f},      {NaN, 0.001f, 1.0f},
                        {Infinity, 0.001f, 10.0f}, {0.0001f, 0.0001f, 1.0f},
                        {0.0005f, 0.0005f, 1.0f},  {1.0f, 1.0f, 1.0f}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Given);
    PFinish Finish(OpticalInfo());
    Finish.SetRoughness(C.Given);
    Finish.SetMultiplier(C.Given);
    EXPECT_EQ(Finish.Roughness(), C.Roughness);
    EXPECT_EQ(Finish.Multiplier(), C.Multiplier);
  }
  // Written with the digits it needs.
  PFinish Glossy(OpticalInfo());
  Glossy.SetRoughness(0.0001f);
  // With the usual three decimals this value would be printed as 0.000, losing the roughness
  // altogether.
  EXPECT_NE(FinishScript(Glossy).find("\n  roughness   1e-04\n"), std::string::npos)
      << FinishScript(Glossy);
}

// Follows the two child slots from empty to full and back to one child. A verb's status is true
// while its slot is free and turns false once it is filled.
TEST_F(FinishTest, TheInterfaceHoldsOneReflectionAndOneIridescence) {
  PFinish Finish(OpticalInfo());
  PFinish::PInterface &I = Finish.Interface();
  auto Reflection = std::make_unique<PReflection>(OpticalInfo());
  auto Iridescence = std::make_unique<PIridescence>(OpticalInfo());
  EXPECT_EQ(I.ChildCount(), 0);
  EXPECT_TRUE(I.GetVerbStatus("reflection"));
  EXPECT_TRUE(I.GetVerbStatus("iridescence"));

  // The asked position 5 is only a hint: in an empty finish the answer is index 0.
  InsertResult R = Iridescence->Interface().CanInsertTo(5, I);
  EXPECT_EQ(R.Result, irOk);
  EXPECT_EQ(R.Index, 0);
  Iridescence->Interface().InsertTo(5, I);
  EXPECT_EQ(Finish.Iridescence(), Iridescence.get());
  // Between InsertTo and this release both the finish and the unique_ptr hold the child. Keep the
  // checks in between non-fatal, because an early return there would delete it twice.
  PIridescence *HeldIridescence = Iridescence.release();
  EXPECT_EQ(I.ChildCount(), 1);
  EXPECT_EQ(I.Children(0), HeldIridescence);
  EXPECT_FALSE(I.GetVerbStatus("iridescence"));
  // A reflection goes in front of an iridescence that is already held, so its index is 0. Child
  // order is fixed by kind, not by the order of insertion.
  R = I.CanInsertReflection(0, *Reflection);
  EXPECT_EQ(R.Result, irOk);
  EXPECT_EQ(R.Index, 0);

  Reflection->Interface().InsertTo(0, I);
  PReflection *HeldReflection = Reflection.release();
  EXPECT_EQ(I.ChildCount(), 2);
  EXPECT_EQ(I.Children(0), HeldReflection);
  EXPECT_EQ(I.Children(1), HeldIridescence);
  EXPECT_NE(FailureText([&] { I.Children(2); }).find("index out of bounds"), std::string::npos);
  EXPECT_EQ(HeldReflection->Interface().TopLevelCaption(), Finish.Interface().Caption());

  // These two live on the stack, so a refused insertion must leave them without a parent; a finish
  // that kept one would try to own an object it cannot delete.
  PReflection Second(OpticalInfo());
  R = I.CanInsertReflection(0, Second);
  EXPECT_EQ(R.Result, irOccupied);
  EXPECT_EQ(R.Index, -1);
  PIridescence SecondIridescence(OpticalInfo());
  EXPECT_EQ(I.CanInsertIridescence(0, SecondIridescence).Result, irOccupied);
  // The middle case inserts the very reflection the finish already holds, which is refused like
  // any other: a filled slot is not overwritten, even with its own content.
  for (auto Insert : {std::function<void()>([&] { I.InsertReflection(0, Second); }),
                      std::function<void()>([&] { I.InsertReflection(0, *HeldReflection); }),
                      std::function<void()>([&] { I.InsertIridescence(0, SecondIridescence); })}) {
    const std::string Text = FailureText(Insert);
    EXPECT_NE(Text.find("modifier overwrite attempt"), std::string::npos) << Text;
    EXPECT_NE(Text.find("RVLFinish"), std::string::npos) << Text;
  }
  EXPECT_EQ(Finish.Reflection(), HeldReflection);
  EXPECT_EQ(Second.Parent(), nullptr);

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  // Further verbs may follow, so only a minimum size is required, but the first two must be in
  // this order. Their ids equal the chunk ids the reflection and iridescence are saved under.
  ASSERT_GE(Verbs.CustomAttributeVerbs.size(), 2u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "reflection");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Id, 0x70110000u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Name, "iridescence");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Id, 0x70100000u);

  // Leaving gives the child back to the caller.
  Finish.RemoveCustomAttribute(HeldReflection);
  // Removal detaches the child without deleting it, so the pointer is still valid and must be
  // owned again here or it would leak.
  std::unique_ptr<PReflection> Back(HeldReflection);
  EXPECT_EQ(Finish.Reflection(), nullptr);
  EXPECT_EQ(Back->Parent(), nullptr);
  EXPECT_EQ(I.ChildCount(), 1);
  EXPECT_EQ(I.CanInsertIridescence(0, SecondIridescence).Result, irOccupied);
  // Passing null is a broken precondition, reported as a failed check and not ignored.
  EXPECT_TRUE(TestDoubles::FailedCheckText([&] {
                Finish.DoRemoveCustomAttribute(nullptr);
              }).find("rhs != NULL") != std::string::npos);
}

// Pins the stored layout, since a changed order or width would make existing files unreadable. The
// body is the name, the values, then the children, closed by four 0xFF bytes.
TEST_F(FinishTest, TheChunksAreWrittenByteForByte) {
  PFinish Finish(OpticalInfo());
  Finish.SetName("Gold");
  Finish.Ambient = PColor(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  Finish.SetDiffuse(0.7f);
  Finish.SetSpecular(0.25f);
  // The order differs from the script's: the energy flag, diffuse 0.7, brilliance, phong, phong
  // size 40, specular 0.25, roughness 0.05, two more floats, the multiplier, and last the ambient
  // colour as a nested chunk.
  const std::string Values = LeBool(false) + Le(0.7f) + Le(1.0f) + Le(0.0f) + Le(40.0f) +
                             Le(0.25f) + Le(0.05f) + Le(0.0f) + Le(0.0f) + Le(1.0f) +
                             FinishColorChunk(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  const std::string Bare = MakeChunk(0x70120000, [](PFiler &) {});
  // The first four bytes are the id, taken from an empty chunk. The size that follows covers the
  // name, the values and the 4-byte end mark, but not the 8 bytes of id and size themselves.
  EXPECT_EQ(SaveChunk(Finish), Bare.substr(0, 4) +
                                   Le<std::uint32_t>(static_cast<std::uint32_t>(
                                       Str("Gold").size() + Values.size() + 4)) +
                                   Str("Gold") + Values + std::string(4, '\xFF'));

  auto *Reflection = new PReflection(OpticalInfo());
  Reflection->SetName("R");
  Reflection->SetFresnelFlag(true);
  Reflection->SetFallOff(3.0f);
  Reflection->MaxColor = PColor(1.0f, 0.5f, 0.25f, 0.0f, 0.0f);
  Finish.SetReflection(Reflection);
  auto *Iridescence = new PIridescence(OpticalInfo());
  Iridescence->SetThickness(0.5f);
  Finish.SetIridescence(Iridescence);
  const std::string ReflectionChunk = MakeChunk(0x70110000, [](PFiler &F) {
    F << std::string("R") << true << 0.0f << 3.0f << 1.0f;
    F << PColor(0.0f) << PColor(1.0f, 0.5f, 0.25f, 0.0f, 0.0f);
  });
  // Skips the 8-byte header and checks the raw start of the body: 4 for the length, 2 for "R" and
  // its padding, 2 for the flag and 12 for three floats. This shows that a bool takes two bytes.
  EXPECT_EQ(ReflectionChunk.substr(8, 4 + 2 + 2 + 12),
            Str("R") + LeBool(true) + Le(0.0f) + Le(3.0f) + Le(1.0f));
  // No name was set on this iridescence, so it is saved as "autonamed". Amount, turbulence and
  // thickness follow, in another order than in the script.
  const std::string IridescenceChunk = MakeChunk(
      0x70100000, [](PFiler &F) { F << std::string("autonamed") << 0.25f << 0.0f << 0.5f; });
  EXPECT_EQ(SaveChunk(*Reflection), ReflectionChunk);
  EXPECT_EQ(SaveChunk(*Iridescence), IridescenceChunk);
  const std::string Full = SaveChunk(Finish);
  // The children start right after the values, the reflection first.
  EXPECT_EQ(Full.substr(8 + Str("Gold").size() + Values.size(),
                        ReflectionChunk.size() + IridescenceChunk.size()),
            ReflectionChunk + IridescenceChunk);

  // Read back into a new finish: every value, the colour's filter and transmit, the children.
  PFinish Loaded(OpticalInfo());
  LoadChunk(Full, Loaded, 10200);
  EXPECT_EQ(Loaded.Name(), "Gold");
  EXPECT_EQ(Loaded.Ambient.Filter(), 0.4f);
  EXPECT_EQ(Loaded.Ambient.Transmit(), 0.5f);
  ASSERT_NE(Loaded.Reflection(), nullptr);
  ASSERT_NE(Loaded.Iridescence(), nullptr);
  EXPECT_EQ(Loaded.Reflection()->Parent(), &Loaded);
  EXPECT_EQ(Loaded.Reflection()->MaxColor.Green(), 0.5f);
  // Saving the loaded finish again compares every stored field at once, including those not
  // checked one by one above.
  EXPECT_EQ(SaveChunk(Loaded), Full);
}

// Reading bypasses the setters: the stored multiplier of 50 survives, although SetMultiplier would
// cut it to 10.
TEST_F(FinishTest, LoadingTakesStoredValuesAsTheyAreAndOptionalChildren) {
  // A roughness and a multiplier outside the setters' ranges, and no children.
  const std::string Chunk = MakeChunk(0x70120000, [](PFiler &F) {
    F << std::string("F") << true << 0.5f << 2.0f << 0.1f << 20.0f << 0.3f << 7.0f << 0.2f << 0.0f
      << 50.0f << PColor(0.5f);
  });
  PFinish Finish(OpticalInfo());
  LoadChunk(Chunk, Finish, 10200);
  EXPECT_TRUE(Finish.ConserveEnergyFlag());
  EXPECT_EQ(Finish.Roughness(), 7.0f);
  EXPECT_EQ(Finish.Multiplier(), 50.0f);
  EXPECT_EQ(Finish.Reflection(), nullptr);
  EXPECT_EQ(Finish.Iridescence(), nullptr);

  // An iridescence alone.
  PFinish Source(OpticalInfo());
  Source.SetIridescence(new PIridescence(OpticalInfo()));
  Source.Iridescence()->SetAmount(0.75f);
  PFinish Copy(OpticalInfo());
  LoadChunk(SaveChunk(Source), Copy, 10200);
  EXPECT_EQ(Copy.Reflection(), nullptr);
  ASSERT_NE(Copy.Iridescence(), nullptr);
  EXPECT_EQ(Copy.Iridescence()->Amount(), 0.75f);
  EXPECT_EQ(Copy.Interface().Children(0), Copy.Iridescence());
}

// An emission is written after the ambient colour and saved as a colour chunk after the
// children, only when it is not black: a finish without one writes and saves as before.
TEST_F(FinishTest, AnEmissionIsWrittenAndSavedLast) {
  PFinish Finish(OpticalInfo());
  const std::string Plain = SaveChunk(Finish);
  const std::string PlainScript = FinishScript(Finish);
  // Only red, green and blue decide whether an emission is black. Here filter and transmit are
  // 0.5, yet nothing is written or saved.
  Finish.Emission = PColor(0.0f, 0.0f, 0.0f, 0.5f, 0.5f);
  EXPECT_EQ(SaveChunk(Finish), Plain);
  EXPECT_EQ(FinishScript(Finish), PlainScript);

  // Green is above 1 on purpose: an emission is neither clamped in the script nor in the chunk.
  Finish.Emission = PColor(0.25f, 2.5f, 0.0f, 0.0f, 0.0f);
  Finish.SetIridescence(new PIridescence(OpticalInfo()));
  const std::string Full = SaveChunk(Finish);
  const std::string Colour = FinishColorChunk(0.25f, 2.5f, 0.0f, 0.0f, 0.0f);
  // Steps back over the 4-byte end mark, so the colour has to be the last thing inside the finish,
  // after the iridescence.
  EXPECT_EQ(Full.substr(Full.size() - 4 - Colour.size(), Colour.size()), Colour);
  const std::string Script = FinishScript(Finish);
  EXPECT_NE(Script.find("  ambient     rgb <0.100,0.100,0.100>\n"
                        "  emission    rgb <0.250,2.500,0.000>\n"
                        "  brilliance"),
            std::string::npos)
      << Script;

  PFinish Loaded(OpticalInfo());
  LoadChunk(Full, Loaded, 10200);
  EXPECT_EQ(Loaded.Emission.Green(), 2.5f);
  ASSERT_NE(Loaded.Iridescence(), nullptr);
  EXPECT_EQ(SaveChunk(Loaded), Full);
  std::unique_ptr<PFinish> Clone(Finish.Clone());
  EXPECT_EQ(Clone->Emission.Red(), 0.25f);

  // Loaded over a finish with an emission, a file without one leaves none.
  PFinish Glowing(OpticalInfo());
  Glowing.Emission = PColor(1.0f);
  LoadChunk(Plain, Glowing, 10200);
  EXPECT_EQ(Glowing.Emission.Green(), 0.0f);
  EXPECT_EQ(SaveChunk(Glowing), Plain);
}

// A clone gets children of its own whose parent is the clone. Shared children would be owned twice
// and point back at the wrong finish.
TEST_F(FinishTest, CopiesCloneTheChildren) {
  PFinish Finish(OpticalInfo());
  Finish.SetName("Gold");
  Finish.SetPhongSize(80.0f);
  Finish.Ambient.SetTransmit(0.9f);
  Finish.SetReflection(new PReflection(OpticalInfo()));
  Finish.Reflection()->SetExponent(3.0f);
  Finish.SetIridescence(new PIridescence(OpticalInfo()));
  std::unique_ptr<PFinish> Clone(Finish.Clone());
  EXPECT_EQ(Clone->Name(), "Gold");
  EXPECT_EQ(Clone->PhongSize(), 80.0f);
  EXPECT_EQ(Clone->Ambient.Transmit(), 0.9f);
  ASSERT_NE(Clone->Reflection(), nullptr);
  EXPECT_NE(Clone->Reflection(), Finish.Reflection());
  EXPECT_EQ(Clone->Reflection()->Parent(), Clone.get());
  EXPECT_EQ(Clone->Reflection()->Exponent(), 3.0f);
  ASSERT_NE(Clone->Iridescence(), nullptr);
  EXPECT_EQ(Clone->Iridescence()->Parent(), Clone.get());
  // The byte comparison is the stronger one, since transmit 0.9 is saved but does not show in the
  // script.
  EXPECT_EQ(SaveChunk(*Clone), SaveChunk(Finish));
  EXPECT_EQ(FinishScript(*Clone), FinishScript(Finish));
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// Takes three kinds of optical from their factories into scene collections, then through a saved
// and reloaded file.
TEST_F(FinishTest, NamedOpticalsEnterTheirCollectionsAndTheSceneFile) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  PAttributesCollection &A = Scene.Attributes;
  auto &Opticals = PFactories::Factories().OpticalFactories();
  std::unique_ptr<PFinish> Finish(dynamic_cast<PFinish *>(Opticals.Create(idFinish)));
  std::unique_ptr<PColorMap> ColorMap(dynamic_cast<PColorMap *>(Opticals.Create(idColorMap)));
  std::unique_ptr<PSlopeMap> SlopeMap(dynamic_cast<PSlopeMap *>(Opticals.Create(idSlopeMap)));
  ASSERT_TRUE(Finish && ColorMap && SlopeMap);

  // Each kind is taken by its own collection only.
  EXPECT_EQ(Finish->Interface().CanInsertTo(0, A.ColorMaps.Interface()).Result, irNotAccepted);
  EXPECT_NE(FailureText([&] {
              Finish->Interface().InsertTo(0, A.SlopeMaps.Interface());
            }).find("unknown rhs attribute"),
            std::string::npos);
  EXPECT_EQ(Finish->Interface().CanInsertTo(9, A.Finishes.Interface()).Result, irOk);
  EXPECT_EQ(Finish->Interface().CanInsertTo(9, A.Finishes.Interface()).Index, 0);
  Finish->SetReflection(new PReflection(OpticalInfo()));
  Finish->Reflection()->SetFresnelFlag(true);
  Finish->SetPhong(0.5f);
  Finish->Interface().InsertTo(0, A.Finishes.Interface());
  // Ownership has passed to the collection, so the unique_ptr lets go and Gold only observes.
  PFinish *Gold = Finish.release();
  EXPECT_EQ(ColorMap->Interface().CanInsertTo(0, A.ColorMaps.Interface()).Result, irOk);
  ColorMap->Entries.Add(PColorMap::PColorMapEntry(0.5f, PColor(1, 0, 0, 0, 0)));
  ColorMap->Interface().InsertTo(0, A.ColorMaps.Interface());
  ColorMap.release();
  EXPECT_EQ(SlopeMap->Interface().CanInsertTo(0, A.SlopeMaps.Interface()).Result, irOk);
  SlopeMap->Entries.Add(PSlopeMap::PSlopeMapEntry(0.25f, 1.0f, -1.0f));
  SlopeMap->Interface().InsertTo(0, A.SlopeMaps.Interface());
  SlopeMap.release();
  ASSERT_EQ(A.Finishes.Count(), 1);
  EXPECT_EQ(A.Finishes[0], Gold);
  // The test sets no names, yet the finish is called "Finish" and "Color_Map" is in use as an
  // identifier. The lookups after loading rely on such names.
  EXPECT_EQ(Gold->Name(), "Finish");
  EXPECT_EQ(Gold->Reflection()->GetOpticalAttribute(), Gold);
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Color_Map"));

  // The scene file holds them, and they come back through their factories.
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("named_opticals", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  // Writing the loaded session must give the same bytes, which also covers whatever the checks
  // below leave out.
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
  PAttributesCollection &B = Loaded->Scene()->Attributes;
  ASSERT_EQ(B.Finishes.Count(), 1);
  auto *LoadedFinish = dynamic_cast<PFinish *>(B.Finishes[0]);
  ASSERT_NE(LoadedFinish, nullptr);
  EXPECT_EQ(LoadedFinish->Phong(), 0.5f);
  ASSERT_NE(LoadedFinish->Reflection(), nullptr);
  EXPECT_TRUE(LoadedFinish->Reflection()->FresnelFlag());
  auto *LoadedColorMap = dynamic_cast<PColorMap *>(B.ColorMaps["Color_Map"]);
  ASSERT_NE(LoadedColorMap, nullptr);
  EXPECT_EQ(LoadedColorMap->Entries.Count(), 1);
  auto *LoadedSlopeMap = dynamic_cast<PSlopeMap *>(B.SlopeMaps["Slope_Map"]);
  ASSERT_NE(LoadedSlopeMap, nullptr);
  // The slope is the third constructor argument, -1.0, and not the 1.0 before it.
  EXPECT_EQ(LoadedSlopeMap->Entries.Entry(0).Slope(), -1.0f);
}

} // namespace
} // namespace RVL
