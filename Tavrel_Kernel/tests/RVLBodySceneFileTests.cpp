// Texture and density bodies in a whole scene file: the named pigment that blend-map bodies refer
// to is written before them and found again by name; lists and maps come back as they were.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RVL {
namespace {

// Only the red channel varies, which is enough to tell the entries apart in the file. Each call
// builds a new pigment, body and texture.
PNonPatternedTexture *Coloured(float R) {
  auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, 0, 0, 0, 0);
  auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  auto *Plain = TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody, "B");
  Plain->SetPigment(Pigment);
  auto *Texture = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "T");
  Texture->SetTextureBody(Plain);
  return Texture;
}

// Builds a session, writes it to bytes, reads these into a second session and checks the links
// there. The final comparison of bytes covers what the single checks leave out, such as the bricks
// of Stone, which is not looked up after loading.
TEST(BodySceneFileTest, BodiesAndTheirNamedPigmentComeBack) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  // The textures and densities are named before the pigment that they use.
  auto *Stone = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Stone");
  // Stone joins the scene while it has no body yet; the bricks are attached further down, before
  // anything is written.
  Scene.Attributes.Textures.Add(Stone);
  auto *Bricks = TestSupport::CreateOptical<PTextureListTextureBody>(idTextureListTextureBody, "L");
  Bricks->SetPatternType(PTextureListTextureBody::ptBrick);
  Bricks->AddTexture(Coloured(1));
  Bricks->AddTexture(Coloured(0.5f));
  auto *Veins = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Veins");
  Scene.Attributes.Textures.Add(Veins);
  auto *Blend = TestSupport::CreateOptical<PBlendMapTextureBody>(idBlendMapTextureBody, "M");
  Veins->SetTextureBody(Blend);
  // With this pattern the blend takes its pattern from a pigment, here Marble, which is made and
  // set only after all the other opticals are in the scene.
  Blend->Pattern().SetPattern(PTexturePattern::ptPigmentPattern);
  auto *Map = TestSupport::CreateOptical<PTextureMap>(idTextureMap, "TM");
  Map->AddTexture(Coloured(0));
  Map->AddTexture(Coloured(1));
  Blend->SetTextureMap(Map);
  Stone->SetTextureBody(Bricks);
  auto *Haze = TestSupport::CreateOptical<PDensity>(idDensity, "Haze");
  Scene.Attributes.Densities.Add(Haze);
  auto *Spots = TestSupport::CreateOptical<PBlendMapDensityBody>(idBlendMapDensityBody, "G");
  Haze->SetDensityBody(Spots);
  Spots->Pattern().SetPattern(PDensityPattern::ptPigmentPattern);
  // Spots blends through a colour map rather than a density map, so this test covers the other
  // kind of map that the body can hold.
  Spots->SetColorMap(TestSupport::CreateOptical<PColorMap>(idColorMap, "C"));
  auto *Cells = TestSupport::CreateOptical<PDensity>(idDensity, "Cells");
  Scene.Attributes.Densities.Add(Cells);
  auto *Hexagon =
      TestSupport::CreateOptical<PDensityListDensityBody>(idDensityListDensityBody, "H");
  Cells->SetDensityBody(Hexagon);
  Hexagon->SetPatternType(PDensityListDensityBody::ptHexagon);
  for (float Value : {0.0f, 0.5f, 1.0f}) {
    auto *Solid = TestSupport::CreateOptical<PSolidColorDensityBody>(idSolidColorDensityBody, "S");
    Solid->Color = PColor(Value);
    auto *Density = TestSupport::CreateOptical<PDensity>(idDensity, "D");
    Density->SetDensityBody(Solid);
    Hexagon->AddDensity(Density);
  }
  // One pigment serves both a texture body and a density body. After loading, both must again
  // point to one object, not to two equal copies.
  auto *Marble = TestSupport::CreateOptical<PPigment>(idPigment, "Marble");
  Marble->SetPigmentBody(
      TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S"));
  Scene.Attributes.Pigments.Add(Marble);
  Blend->SetPigment(Marble);
  Spots->SetPigment(Marble);

  // The bytes are kept in a variable because they are used three times: as the stored seed, as the
  // input of the reader and as the expected result of the second write.
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("texture_and_density_bodies", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  // Everything below goes through Loaded, so a refused file has to end the test here.
  ASSERT_NE(Loaded, nullptr);
  PScene &Again = *Loaded->Scene();
  PPigment *Pigment = Again.Attributes.Pigments["Marble"];
  ASSERT_NE(Pigment, nullptr);
  auto *Texture =
      dynamic_cast<PPatternedTexture *>(Again.Attributes.Textures.PatternedTextures()["Veins"]);
  ASSERT_NE(Texture, nullptr);
  auto *LoadedBlend = dynamic_cast<PBlendMapTextureBody *>(Texture->TextureBody());
  ASSERT_NE(LoadedBlend, nullptr);
  // Compares addresses: the body must refer to the very pigment that the scene lists as Marble.
  EXPECT_EQ(LoadedBlend->Pigment(), Pigment);
  // The lookup gives a more general type, so one cast reaches the density and a second its body.
  // The pointer cast yields null for a body of another kind, which the next check catches.
  auto *LoadedSpots = dynamic_cast<PBlendMapDensityBody *>(
      dynamic_cast<PDensity &>(*Again.Attributes.Densities["Haze"]).DensityBody());
  ASSERT_NE(LoadedSpots, nullptr);
  EXPECT_EQ(LoadedSpots->Pigment(), Pigment);
  EXPECT_NE(LoadedSpots->ColorMap(), nullptr);
  auto *LoadedHexagon = dynamic_cast<PDensityListDensityBody *>(
      dynamic_cast<PDensity &>(*Again.Attributes.Densities["Cells"]).DensityBody());
  ASSERT_NE(LoadedHexagon, nullptr);
  EXPECT_EQ(LoadedHexagon->DensityCount(), 3);
  // Writing the loaded session must give the same bytes, so order, names and values have to
  // survive the round trip too.
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
}

} // namespace
} // namespace RVL
