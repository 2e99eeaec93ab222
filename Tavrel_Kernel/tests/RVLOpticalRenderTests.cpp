// A finish, patterns, a colour map and a slope map written by their exporters and rendered by the
// real renderer, in the test suite "Render" (--gtest_filter='Render.*'). No object class carries
// a texture yet, so the exported blocks are placed into a small hand-written scene.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"
#include "Tavrel_Kernel/tests/RVLPatternOwnerStandIns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

using TestDoubles::OpticalInfo;

using TestDoubles::HasPovray;

// A 2 x 2 24-bit Windows bitmap: red, green / blue, white.
void WriteBitmap(const std::string &Path) {
  // Appends Value low byte first, as the bitmap format stores its numbers: 70 in four bytes
  // becomes 46 00 00 00 in hex. Size may be at most 4, since the shift has to stay below the 32
  // bits of Value.
  auto Word = [](std::string &Bytes, std::uint32_t Value, int Size) {
    for (int i = 0; i < Size; ++i)
      Bytes += static_cast<char>((Value >> (8 * i)) & 0xFF);
  };
  std::string Bytes = "BM";
  // The file size: 54 bytes of headers plus two pixel rows of 8 bytes each. A change to the
  // picture's size has to be carried into this value, the two dimensions and the 16 bytes of pixel
  // data below.
  Word(Bytes, 70, 4);
  Word(Bytes, 0, 4);
  Word(Bytes, 54, 4);
  Word(Bytes, 40, 4);
  Word(Bytes, 2, 4);
  Word(Bytes, 2, 4);
  Word(Bytes, 1, 2);
  Word(Bytes, 24, 2);
  Word(Bytes, 0, 4);
  Word(Bytes, 16, 4);
  Word(Bytes, 2835, 4);
  Word(Bytes, 2835, 4);
  Word(Bytes, 0, 4);
  Word(Bytes, 0, 4);
  // Rows bottom-up, pixels blue-green-red, each row padded to four bytes.
  Bytes += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
  // The top row: red, green and two bytes of padding. The explicit length is needed because the
  // literal holds zero bytes, at the first of which a plain conversion to std::string would stop.
  Bytes += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // renderer is started on it.
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// The exporters' output is judged by the renderer alone: the test passes when the stream stayed
// good, the renderer returns 0 and an image exists. What the picture shows is not compared.
TEST(Render, FinishPatternsColourAndSlopeMaps) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  // The process id keeps test runs going on at the same time out of each other's folders; the
  // differing prefixes do the same for the tests within one process.
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_optical_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "opticals").string();
  // Has to lie in Folder under this very name: the image patterns below name it without a path,
  // and the renderer is started from within Folder.
  WriteBitmap((Folder / "tiles.bmp").string());

  TestDoubles::TestScene Scene;
  auto *Fire = new PColorMap(OpticalInfo());
  Fire->SetName("Fire");
  // The entries leave both ends of the range open; the renderer gives values below 0.1 the first
  // colour and values above 0.9 the last.
  Fire->Entries.Add(PColorMap::PColorMapEntry(0.1f, PColor(1, 0.2f, 0, 0, 0)));
  Fire->Entries.Add(PColorMap::PColorMapEntry(0.9f, PColor(1, 1, 0.3f, 0, 0.2f)));
  Scene.Attributes.ColorMaps.Add(Fire);
  auto *Shiny = new PFinish(OpticalInfo());
  Shiny->SetName("Shiny");
  Shiny->SetPhong(0.8f);
  Shiny->SetMultiplier(2);
  Shiny->SetConserveEnergyFlag(true);
  // The reflection is attached first and then filled in through the finish's own accessor; the
  // iridescence below follows the same order.
  Shiny->SetReflection(new PReflection(OpticalInfo()));
  Shiny->Reflection()->MaxColor = PColor(0.3f);
  Shiny->Reflection()->SetFresnelFlag(true);
  Shiny->SetIridescence(new PIridescence(OpticalInfo()));
  Shiny->Iridescence()->SetThickness(0.3f);
  Scene.Attributes.Finishes.Add(Shiny);
  // Belongs to no collection of the scene and has no name, so it is written in place, inside the
  // normal block of the first sphere.
  PSlopeMap Profile(OpticalInfo());
  Profile.Entries.Add(PSlopeMap::PSlopeMapEntry(0, 0, 1));
  Profile.Entries.Add(PSlopeMap::PSlopeMapEntry(0.5f, 1, 0));
  Profile.Entries.Add(PSlopeMap::PSlopeMapEntry(1, 0, -1));

  // The patterns below are constructed on these two bodies, so the bodies are declared first and,
  // as locals, are destroyed after them.
  PBlendMapPigmentBody PigmentBody(OpticalInfo());
  PBlendMapNormalBody NormalBody(OpticalInfo());
  PPigmentPattern Crackle(PigmentBody);
  Crackle.SetPattern(PPigmentPattern::ptCrackle);
  Crackle.SetSolid(true);
  PPigmentPattern Julia(PigmentBody);
  Julia.SetPattern(PPigmentPattern::ptFractal);
  Julia.SetFractalType(PCustomPattern::ftJulia);
  Julia.SetMagnet(true);
  PPigmentPattern Image(PigmentBody);
  Image.SetPattern(PPigmentPattern::ptImage);
  Image.SetImageFileName("tiles.bmp");
  Image.SetInterpolateType(PCustomPattern::itBilinear);
  Image.SetOnce(true);
  PPigmentPattern Slope(PigmentBody);
  Slope.SetPattern(PPigmentPattern::ptSlope);
  Slope.SetUseAltitude(true);
  Slope.SetUseHiLoAltitude(true);
  Slope.SetHiAltitude(1);
  PNormalPattern Bumps(NormalBody);
  Bumps.SetPattern(PNormalPattern::ptWaves);
  Bumps.SetBumpDepth(0.5f);
  PNormalPattern Facets(NormalBody);
  Facets.SetPattern(PNormalPattern::ptFacets);
  PNormalPattern ImageNormal(NormalBody);
  ImageNormal.SetPattern(PNormalPattern::ptImage);
  ImageNormal.SetImageFileName("tiles.bmp");

  {
    PPovStream S(Base + ".pov");
    S << "#version 3.7;\n"
         "camera { location <0,1,-6> look_at <0,0,0> }\n"
         "light_source { <3,5,-4> rgb 1 }\n";
    // The spheres refer to Fire and Shiny by name only, and the renderer knows a name only after
    // its declaration, so both are exported before the first sphere.
    S.Declaring = true;
    Fire->ExportPov(S);
    Shiny->ExportPov(S);
    S.Declaring = false;
    // One sphere per pattern, each with the named colour map and finish.
    const PPigmentPattern *Pigments[] = {&Crackle, &Julia, &Image, &Slope};
    // Runs parallel to Pigments. The loop takes four of each, so Bumps is used a second time to
    // fill the last place; a pattern added to one list needs a partner in the other and a higher
    // loop bound.
    const PNormalPattern *Normals[] = {&Bumps, &Facets, &ImageNormal, &Bumps};
    for (int i = 0; i < 4; ++i) {
      // The centres come out at x = -3.3, -1.1, 1.1 and 3.3. With a radius of 1 the spheres stay
      // 0.2 apart, and all four are placed evenly about the point the camera looks at.
      S << "sphere { <" << (i * 2.2 - 3.3) << ",0,0>, 1\n";
      ++S.IndentLevel;
      S.Indent() << "texture {\n";
      ++S.IndentLevel;
      S.Indent() << "pigment {\n";
      ++S.IndentLevel;
      // The exporter is called between the hand-written braces, and the colour map reference has
      // to follow inside the same pigment block.
      Pigments[i]->ExportPov(S);
      S.Indent() << "color_map { Fire }\n";
      --S.IndentLevel;
      S.Indent() << "}\n";
      S.Indent() << "normal {\n";
      ++S.IndentLevel;
      Normals[i]->ExportPov(S);
      // Only the waves of the first sphere get the slope map; Bumps on the last sphere is written
      // without it, so both forms reach the renderer.
      if (i == 0)
        Profile.DoExportPov(S);
      --S.IndentLevel;
      S.Indent() << "}\n";
      S.Indent() << "finish { Shiny }\n";
      --S.IndentLevel;
      S.Indent() << "}\n";
      --S.IndentLevel;
      S << "}\n";
    }
    S.Close();
    // Asked after Close, so that an error in writing out the last buffered text counts too. On
    // failure the test ends here, before the renderer runs, and the folder stays.
    ASSERT_TRUE(S.Good());
  }
  // The cd lets the bare name tiles.bmp resolve, while Base is a full path and holds from any
  // folder. The timeout ends a hanging render after 120 seconds with a non-zero status, and 16 by
  // 8 pixels keep the run short while the whole scene is still parsed.
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W16 +H8 -D -V -GA > " + Base +
                              ".log 2>&1";
  // A non-fatal check, so that the image is still looked for and the clean-up below is still
  // reached.
  EXPECT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0)
      << "see " << Base << ".log and " << Base << ".pov";
  EXPECT_TRUE(std::filesystem::exists(Base + ".png"));
  // The files stay for inspection when the render failed.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

// Runs the renderer on the scene file Base + ".pov" in Folder; the files stay for inspection when
// the render fails.
void Render(const std::filesystem::path &Folder, const std::string &Base) {
  // The scene file has to be closed before this is called. Failures here are recorded in the
  // running test without ending it, which is why the callers can ask HasFailure() afterwards to
  // decide whether to remove the folder.
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W16 +H8 -D -V -GA > " + Base +
                              ".log 2>&1";
  EXPECT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0)
      << "see " << Base << ".log and " << Base << ".pov";
  EXPECT_TRUE(std::filesystem::exists(Base + ".png"));
}

// A named layered texture whose first layer carries a patterned normal, declared by the texture
// collection's export, and a colour map. No shape class exists yet, so a small hand-written scene
// places them on spheres; the normal's pattern line comes from the test normal body, since no
// normal body with a pattern exists yet either.
TEST(Render, LayeredTextureNormalAndColourMap) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_texture_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "textures").string();

  TestDoubles::TestScene Scene;
  auto *Fire = new PColorMap(OpticalInfo());
  Fire->SetName("Fire");
  Fire->Entries.Add(PColorMap::PColorMapEntry(0.2f, PColor(1, 0.2f, 0, 0, 0)));
  Fire->Entries.Add(PColorMap::PColorMapEntry(0.8f, PColor(1, 1, 0.3f, 0, 0)));
  Scene.Attributes.ColorMaps.Add(Fire);

  using OpticalTest::Make;
  auto *Bumpy = Make<PNormal>(idNormal, "N");
  Bumpy->SetNormalBody(OpticalTest::NewBody());
  auto *Scale = Make<PPatternTransform>(idPatternTransform, "S");
  // The same factor on all three axes shrinks the normal's pattern evenly to a fifth. It is
  // attached to the normal alone, so the pigment of this layer is not scaled.
  Scale->Transform().Scaling().X()->SetValue(0.2, -1);
  Scale->Transform().Scaling().Y()->SetValue(0.2, -1);
  Scale->Transform().Scaling().Z()->SetValue(0.2, -1);
  Bumpy->AddPatternModifier(Scale);
  // The trailing underscore keeps this apart from Base, the path of the output files, which is
  // still needed below.
  auto *Base_ = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  auto *Red = Make<PPigment>(idPigment, "P");
  auto *RedBody = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "C");
  RedBody->Color = PColor(0.8f, 0.1f, 0.1f, 0, 0);
  Red->SetPigmentBody(RedBody);
  Base_->SetPigment(Red);
  Base_->SetNormal(Bumpy);
  auto *Shiny = Make<PFinish>(idFinish, "F");
  Shiny->SetPhong(0.7f);
  Base_->SetFinish(Shiny);
  auto *Bottom = Make<PNonPatternedTexture>(idNonPatternedTexture, "Bottom");
  Bottom->SetTextureBody(Base_);
  auto *Glaze = Make<PPlainTextureBody>(idPlainTextureBody, "G");
  auto *Clear = Make<PPigment>(idPigment, "P");
  auto *ClearBody = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "C");
  // The renderer shows a lower layer only as far as the layers above let it through. Of the two
  // layers' colours, this one alone has a last component other than zero.
  ClearBody->Color = PColor(0.1f, 0.1f, 0.9f, 0, 0.6f);
  Clear->SetPigmentBody(ClearBody);
  Glaze->SetPigment(Clear);
  auto *Top = Make<PNonPatternedTexture>(idNonPatternedTexture, "Top");
  Top->SetTextureBody(Glaze);
  auto *Layered = Make<PLayeredTextureBody>(idLayeredTextureBody, "L");
  // The order matters: the renderer takes layers from the lowest up, so the solid red goes in
  // first and the glaze over it. The other way round, the red would cover the glaze.
  Layered->AddNonPatternedTexture(Bottom);
  Layered->AddNonPatternedTexture(Top);
  // The name has to match the one in the hand-written sphere below, or the renderer meets an
  // undeclared identifier.
  auto *Stone = Make<PNonPatternedTexture>(idNonPatternedTexture, "Stone");
  Stone->SetTextureBody(Layered);
  auto *Turn = Make<PPatternTransform>(idPatternTransform, "R");
  Turn->Transform().Rotation().Y()->SetValue(30, -1);
  // The turn is attached to the texture that holds the layers, not to one of them, unlike the
  // scaling above, which sits on a single normal.
  Stone->AddPatternTransform(Turn);
  Scene.Attributes.Textures.Add(Stone);

  {
    PPovStream S(Base + ".pov");
    S << "#version 3.7;\n"
         "camera { location <0,1,-6> look_at <0,0,0> }\n"
         "light_source { <3,5,-4> rgb 1 }\n";
    S.Declaring = true;
    // Whole collections are exported here, not single objects as in the test above. Stone makes no
    // use of Fire, so these two lines could change places, but both have to come before the
    // spheres.
    Scene.Attributes.ColorMaps.ExportPov(S);
    Scene.Attributes.Textures.ExportPov(S);
    S.Declaring = false;
    S << "sphere { <-1.2,0,0>, 1 texture { Stone } }\n"
         "sphere { <1.2,0,0>, 1 texture { pigment { gradient y color_map { Fire } } } }\n";
    S.Close();
    ASSERT_TRUE(S.Good());
  }
  Render(Folder, Base);
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

// A normal without a type (as the program makes a new one) leaves no block the renderer refuses
// ("No normal type given"): the texture around it renders.
TEST(Render, ATexturesUntypedNormalIsLeftOut) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_normal_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "untyped").string();

  TestDoubles::TestScene Scene;
  using OpticalTest::Make;
  auto *Body = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  auto *Pigment = Make<PPigment>(idPigment, "P");
  auto *Colour = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "C");
  Colour->Color = PColor(0.8f, 0.1f, 0.1f, 0, 0);
  Pigment->SetPigmentBody(Colour);
  Body->SetPigment(Pigment);
  // The case under test: the normal gets no body, unlike Bumpy above. Giving it one would leave
  // this test proving nothing.
  Body->SetNormal(Make<PNormal>(idNormal, "N"));
  auto *Plain = Make<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  Plain->SetTextureBody(Body);
  Scene.Attributes.Textures.Add(Plain);
  {
    PPovStream S(Base + ".pov");
    S << "#version 3.7;\n"
         "camera { location <0,1,-6> look_at <0,0,0> }\n"
         "light_source { <3,5,-4> rgb 1 }\n";
    S.Declaring = true;
    Scene.Attributes.Textures.ExportPov(S);
    S.Declaring = false;
    // The renderer reads the single 0 as the vector <0,0,0>, so this is a unit sphere at the
    // origin.
    S << "sphere { 0, 1 texture { Plain } }\n";
    S.Close();
    ASSERT_TRUE(S.Good());
  }
  // The only check on the left-out normal: were an empty block written, the renderer would stop
  // with an error and its status would not be 0.
  Render(Folder, Base);
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
