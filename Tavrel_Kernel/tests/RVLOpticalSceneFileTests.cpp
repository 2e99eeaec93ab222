// A scene that holds one item of every optical class there is: written, read and written again
// byte for byte, and exported alike before and after.

#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace OpticalTest;

// Builds a scene by hand, writes it to bytes, reads those bytes into a second session and checks
// that the second session writes the same bytes and the same script. The small helpers make nested
// items that several places need, each call giving a fresh object, because an optical that already
// has a parent is refused by a second one. The filling function hangs these parts into named items
// and puts those into the scene's attribute collections. The test installs the factories, fills
// the first session, does the round trip and then looks at single values in the loaded scene.
PNonPatternedTexture *PlainTexture(const std::string &Name) {
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, Name);
  auto *Body = Make<PPlainTextureBody>(idPlainTextureBody);
  auto *Pigment = Make<PPigment>(idPigment);
  auto *Colour = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Colour->Color = PColor(0.5f, 0.25f, 1.0f, 0.0f, 0.5f);
  Pigment->SetPigmentBody(Colour);
  Body->SetPigment(Pigment);
  Texture->SetTextureBody(Body);
  return Texture;
}

PDensity *BodiedDensity(const std::string &Name) {
  auto *Density = Make<PDensity>(idDensity, Name);
  Density->SetDensityBody(NewDensityBody());
  return Density;
}

// Reused for the scene's own media and for those inside interiors, so the same nesting is read
// back at different depths. The scattering, the density and the transform are each made anew per
// call.
PMedia *FullMedia(const std::string &Name) {
  auto *Media = Make<PMedia>(idMedia, Name);
  auto *Scattering = Make<PScattering>(idScattering);
  // The eccentricity set next is the parameter of the Henyey-Greenstein phase function, so type
  // and value belong together. The test checks the type again after reading.
  Scattering->SetScatteringType(PScattering::stHenyeyGreenstein);
  Scattering->SetEccentricity(0.3f);
  Media->SetScattering(Scattering);
  Media->AddDensity(BodiedDensity("Inner_Density"));
  Media->AddPatternTransform(Make<PPatternTransform>(idPatternTransform));
  Media->SetIntervals(3);
  return Media;
}

// One named item of each kind, and inside them every modifier class there is.
void FillOpticals(PScene &Scene) {
  // Names of items in these collections share one list of identifiers across the whole scene, so a
  // new item needs a name that no other collection uses. A name with a space is refused, hence the
  // underscores further down. Names of inline parts are tested for form alone, which is why
  // "Mapped" can occur several times.
  PAttributesCollection &A = Scene.Attributes;
  auto *Finish = Make<PFinish>(idFinish, "Shiny");
  Finish->SetReflection(Make<PReflection>(idReflection));
  Finish->SetIridescence(Make<PIridescence>(idIridescence));
  A.Finishes.Add(Finish);
  A.ColorMaps.Add(Make<PColorMap>(idColorMap, "Fire"));
  A.SlopeMaps.Add(Make<PSlopeMap>(idSlopeMap, "Slopes"));

  auto *Pigment = Make<PPigment>(idPigment, "Red");
  auto *ColourList = Make<PColorListPigmentBody>(idColorListPigmentBody);
  ColourList->SetWaveModifier(Make<PWaveModifier>(idWaveModifier));
  Pigment->SetPigmentBody(ColourList);
  Pigment->SetQuickColor(Make<PQuickColor>(idQuickColor));
  // Four different classes go into one list of modifiers, so the reader has to pick the right
  // class for each entry in turn.
  Pigment->AddPatternModifier(Make<PWarpMapping>(idWarpMapping));
  Pigment->AddPatternModifier(Make<PWarpTurbulence>(idWarpTurbulence));
  Pigment->AddPatternModifier(Make<PWarpRepeat>(idWarpRepeat));
  Pigment->AddPatternModifier(Make<PWarpBlackHole>(idWarpBlackHole));
  A.Pigments.Add(Pigment);
  auto *Normal = Make<PNormal>(idNormal, "Bumps");
  Normal->SetTurbulence(Make<PTurbulence>(idTurbulence));
  A.Normals.Add(Normal);

  auto *PigmentMap = Make<PPigmentMap>(idPigmentMap, "Pigments");
  PigmentMap->AddPigment(Make<PPigment>(idPigment));
  A.PigmentMaps.Add(PigmentMap);
  auto *NormalMap = Make<PNormalMap>(idNormalMap, "Normals");
  NormalMap->AddNormal(Make<PNormal>(idNormal));
  A.NormalMaps.Add(NormalMap);
  auto *DensityMap = Make<PDensityMap>(idDensityMap, "Densities");
  DensityMap->AddDensity(BodiedDensity("Mapped"));
  A.DensityMaps.Add(DensityMap);
  auto *TextureMap = Make<PTextureMap>(idTextureMap, "Textures");
  TextureMap->AddTexture(PlainTexture("Mapped"));
  A.TextureMaps.Add(TextureMap);

  // Three texture classes share the Textures collection, and each goes with its own bodies: plain
  // or layered for the non-patterned one, list or blend map for the patterned one, and the
  // material map body for the third.
  auto *Layered = Make<PNonPatternedTexture>(idNonPatternedTexture, "Layers");
  auto *Layers = Make<PLayeredTextureBody>(idLayeredTextureBody);
  Layers->AddNonPatternedTexture(PlainTexture("Layer"));
  Layered->SetTextureBody(Layers);
  A.Textures.Add(Layered);
  auto *ByImage = Make<PMaterialMapTexture>(idMaterialMapTexture, "By_Image");
  auto *MapBody = Make<PMaterialMapTextureBody>(idMaterialMapTextureBody);
  MapBody->AddTexture(PlainTexture("Mapped"));
  ByImage->SetTextureBody(MapBody);
  A.Textures.Add(ByImage);

  A.Densities.Add(BodiedDensity("Smoke"));
  auto *Haze = FullMedia("Haze");
  A.Medias.Add(Haze);
  auto *Water = Make<PInterior>(idInterior, "Water");
  Water->SetIor(1.33f);
  Water->AddMedia(FullMedia("Murk"));
  A.Interiors.Add(Water);

  auto *Material = Make<PMaterial>(idMaterial, "Foggy_Glass");
  Material->SetTexture(PlainTexture("Outside"));
  auto *Inside = Make<PInteriorTexture>(idInteriorTexture);
  Inside->SetTexture(Make<PPatternedTexture>(idPatternedTexture, "Inside"));
  Material->SetInteriorTexture(Inside);
  // This interior belongs to the material and is not added to A.Interiors, so that collection ends
  // with one entry, "Water".
  auto *Glass = Make<PInterior>(idInterior, "Glass");
  Glass->SetDispersionSamples(20);
  Glass->AddMedia(FullMedia("Fog"));
  Material->SetInterior(Glass);
  Material->AddPatternTransform(Make<PPatternTransform>(idPatternTransform));
  A.Materials.Add(Material);
  // None of this material's parts are set here, so a material without them goes through the round
  // trip beside the full one. It is added second, and the test finds it at index 1.
  A.Materials.Add(Make<PMaterial>(idMaterial, "Bare"));

  // Every pigment, normal, texture and density body besides the ones above.
  auto *Bricks = Make<PPigment>(idPigment, "Bricks");
  auto *PigmentList = Make<PPigmentListPigmentBody>(idPigmentListPigmentBody);
  PigmentList->AddPigment(Make<PPigment>(idPigment));
  Bricks->SetPigmentBody(PigmentList);
  A.Pigments.Add(Bricks);
  auto *Blend = Make<PPigment>(idPigment, "Blend");
  auto *PigmentBlend = Make<PBlendMapPigmentBody>(idBlendMapPigmentBody);
  PigmentBlend->SetColorMap(Make<PColorMap>(idColorMap));
  Blend->SetPigmentBody(PigmentBlend);
  A.Pigments.Add(Blend);
  auto *Picture = Make<PPigment>(idPigment, "Picture");
  auto *Image = Make<PImageMapPigmentBody>(idImageMapPigmentBody);
  // Just the file name is stored; the test creates no picture under it.
  Image->SetImageFileName("picture.png");
  Picture->SetPigmentBody(Image);
  A.Pigments.Add(Picture);
  auto *Tiles = Make<PNormal>(idNormal, "Tiles");
  auto *NormalList = Make<PNormalListNormalBody>(idNormalListNormalBody);
  NormalList->AddNormal(Make<PNormal>(idNormal));
  Tiles->SetNormalBody(NormalList);
  A.Normals.Add(Tiles);
  auto *Sloped = Make<PNormal>(idNormal, "Sloped");
  auto *NormalBlend = Make<PBlendMapNormalBody>(idBlendMapNormalBody);
  NormalBlend->SetSlopeMap(Make<PSlopeMap>(idSlopeMap));
  Sloped->SetNormalBody(NormalBlend);
  A.Normals.Add(Sloped);
  auto *Embossed = Make<PNormal>(idNormal, "Embossed");
  auto *Bump = Make<PBumpMapNormalBody>(idBumpMapNormalBody);
  Bump->SetImageFileName("relief.png");
  Embossed->SetNormalBody(Bump);
  A.Normals.Add(Embossed);
  auto *Checks = Make<PPatternedTexture>(idPatternedTexture, "Checks");
  auto *TextureList = Make<PTextureListTextureBody>(idTextureListTextureBody);
  TextureList->AddTexture(PlainTexture("Checked"));
  Checks->SetTextureBody(TextureList);
  A.Textures.Add(Checks);
  auto *Mixed = Make<PPatternedTexture>(idPatternedTexture, "Mixed");
  auto *TextureBlend = Make<PBlendMapTextureBody>(idBlendMapTextureBody);
  auto *Mix = Make<PTextureMap>(idTextureMap);
  Mix->AddTexture(PlainTexture("Mix"));
  TextureBlend->SetTextureMap(Mix);
  Mixed->SetTextureBody(TextureBlend);
  A.Textures.Add(Mixed);
  auto *Clouds = Make<PDensity>(idDensity, "Clouds");
  auto *DensityList = Make<PDensityListDensityBody>(idDensityListDensityBody);
  DensityList->AddDensity(BodiedDensity("Cloud"));
  Clouds->SetDensityBody(DensityList);
  A.Densities.Add(Clouds);
  auto *Wisps = Make<PDensity>(idDensity, "Wisps");
  auto *DensityBlend = Make<PBlendMapDensityBody>(idBlendMapDensityBody);
  DensityBlend->SetColorMap(Make<PColorMap>(idColorMap));
  Wisps->SetDensityBody(DensityBlend);
  A.Densities.Add(Wisps);

  // The scene gets the same object that A.Medias already holds, not a second media. The file
  // therefore has to carry a reference to a named item as well as the item itself.
  Scene.AddMedia(Haze);
}

// With Declaring set, a named attribute is written with its "#declare Name =" line in front. Only
// the attribute collections are exported, so the media added to the scene itself is not covered
// here and is checked separately.
std::string Declarations(PScene &Scene) {
  PPovStream S;
  S.Declaring = true;
  Scene.Attributes.ExportPov(S);
  return S.Text();
}

TEST(OpticalSceneFileTest, EveryOpticalClassIsWrittenReadAndWrittenAgainByteForByte) {
  SceneFileTest::InstallFactories();
  PSession Session;
  FillOpticals(*Session.Scene());
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("every_optical", Bytes);

  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  // A refused file gives a null session and the reason in Refusal; the test must stop here, since
  // everything below dereferences Loaded.
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  // Equal bytes alone don't prove that nothing was lost: a value the writer left out would be
  // missing both times and still compare equal. The comparison of the scripts and the single
  // values below look for such a loss.
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);

  PScene &Scene = *Loaded->Scene();
  EXPECT_EQ(Declarations(Scene), Declarations(*Session.Scene()));
  ASSERT_EQ(Scene.MediaCount(), 1);
  // Compares pointers: the loaded scene must refer to the very object in its Medias collection,
  // not to an equal copy.
  EXPECT_EQ(Scene.Media(0), Scene.Attributes.Medias["Haze"]);
  EXPECT_EQ(Scene.Media(0)->Scattering()->ScatteringType(), PScattering::stHenyeyGreenstein);
  PMaterial *Material = Scene.Attributes.Materials["Foggy_Glass"];
  ASSERT_NE(Material, nullptr);
  ASSERT_NE(Material->Interior(), nullptr);
  EXPECT_EQ(Material->Interior()->DispersionSamples(), 20);
  // Follows material, interior, media and density, so a name four levels down is shown to survive.
  EXPECT_EQ(Material->Interior()->Media(0)->Density(0)->Name(), "Inner_Density");
  EXPECT_EQ(Material->InteriorTexture()->Texture()->Name(), "Inside");
  EXPECT_EQ(Scene.Attributes.Interiors.Count(), 1);
  // Counts named items only: "Smoke", "Clouds" and "Wisps" make 3, while densities inside medias,
  // maps and lists don't count. A new item in the filling function changes these numbers.
  EXPECT_EQ(Scene.Attributes.Densities.Count(), 3);
  EXPECT_EQ(Scene.Attributes.Pigments.Count(), 4);
  EXPECT_EQ(Scene.Attributes.Normals.Count(), 4);
  EXPECT_EQ(Scene.Attributes.Materials.Count(), 2);
  EXPECT_EQ(Scene.Attributes.Materials[1]->Name(), "Bare");
}

} // namespace
} // namespace RVL
