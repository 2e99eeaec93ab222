// The grass patch's script: a union of the ground box and a macro of mesh2 blades placed by
// POV-Ray's rand(), checked as text, in scenes and by the real renderer.

#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Safe to call repeatedly: the grass factory is registered only while its identifier is absent, so
// each test and NewNamedPatch can call this without registering it twice in the shared collection.
void InstallGrassExportFactories() {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PShapePluginFactoryCollection &Plugins = PFactories::Factories().ShapePluginFactories();
  if (!Plugins.IsFactoryInstalled(GrassPluginIdentifier)) {
    PShapePluginInterfaceInfoInitStruct Init;
    Init.DefaultName = "GrassPatch";
    Init.PObjectInterfaceInfoInitStruct::Caption = "grass patch";
    Init.PluginIdentifier = GrassPluginIdentifier;
    Init.Version = GrassPluginVersion;
    Init.OldestCompatibleVersion = GrassPluginOldestCompatibleVersion;
    Plugins.RegisterFactory(GrassPluginIdentifier, new PGrassPluginFactory(Init));
  }
}

// Goes through the installed factory rather than a constructor, so the patch carries the plugin's
// registered interface info. The static_cast holds only because this identifier belongs to
// PGrassPluginFactory. The result is a raw pointer that the caller must place at once, in a
// unique_ptr or in a scene through AddTopLevel.
PGrassPatch *NewNamedPatch(const std::string &Name = "Lawn") {
  InstallGrassExportFactories();
  auto *Patch = static_cast<PGrassPatch *>(
      PFactories::Factories().ShapePluginFactories().Create(GrassPluginIdentifier));
  Patch->SetName(Name);
  return Patch;
}

// Each call exports into a fresh stream, so a precision set on another stream has no effect here.
// With Declaring false the script opens with the patch's name as a comment, "union {  // Lawn".
std::string Script(const PGrassPatch &Patch, bool Declaring = false) {
  PPovStream S;
  S.Declaring = Declaring;
  Patch.DoExportPov(S);
  return S.Text();
}

// Formats through PPovStream itself, so expected vectors get the same rounding and punctuation as
// exported ones. It uses the default precision and so matches only scripts exported at that
// precision.
std::string Vector(const Vector3D &V) {
  PPovStream S;
  S << V;
  return S.Text();
}

// The text of one mesh entry at indentation level 3, from the patch's meshes.
std::string MeshEntry(const PGrassPatch::PMesh &Mesh, const std::string &Texture) {
  // Two spaces per level, so level 3 is six spaces.
  const std::string I3(6, ' '), I4(8, ' '), I5(10, ' ');
  std::string Text = I3 + "mesh2 {\n" + I4 + "vertex_vectors {\n" + I5 +
                     std::to_string(Mesh.Vertices.size()) + ",\n";
  for (std::size_t i = 0; i < Mesh.Vertices.size(); ++i)
    Text += (i != 0 ? ",\n" : "") + I5 + Vector(Mesh.Vertices[i]);
  // The last vertex is followed by eight spaces before its newline, unlike the last normal or
  // index. The comparison is byte for byte, so this trailing indentation has to stay.
  Text += I4 + "\n" + I4 + "}\n" + I4 + "normal_vectors {\n" + I5 +
          std::to_string(Mesh.Normals.size()) + ",\n";
  for (std::size_t i = 0; i < Mesh.Normals.size(); ++i)
    Text += (i != 0 ? ",\n" : "") + I5 + Vector(Mesh.Normals[i]);
  Text += "\n" + I4 + "}\n";
  // Both index blocks hold one entry per triangle in the same layout; only the source differs, v1
  // to v3 for faces and n1 to n3 for normals.
  for (const char *Block : {"face_indices", "normal_indices"}) {
    Text += I4 + Block + " {\n" + I5 + std::to_string(Mesh.Triangles.size()) + ",\n";
    for (std::size_t i = 0; i < Mesh.Triangles.size(); ++i) {
      const auto &T = Mesh.Triangles[i];
      const bool Faces = std::string(Block) == "face_indices";
      Text += (i != 0 ? ",\n" : "") + I5 + "<" + std::to_string(Faces ? T.v1 : T.n1) + ", " +
              std::to_string(Faces ? T.v2 : T.n2) + ", " + std::to_string(Faces ? T.v3 : T.n3) +
              ">";
    }
    Text += "\n" + I4 + "}\n";
  }
  // The mesh2 block is still open here: Texture has to bring its closing brace, as the last line
  // of Average does.
  return Text + Texture;
}

// Rebuilds the whole script of a small flat-bladed patch by hand and compares it as text. Geometry
// comes from the patch's meshes and seeds from its generators, while everything else is spelled
// out, so a change to spacing or digits in the exporter has to be repeated here.
TEST(GrassExport, SmallPatchText) {
  std::unique_ptr<PGrassPatch> Patch(NewNamedPatch());
  Patch->SetIntermediatedBlades(2);
  Patch->SetBladeSegments(3);
  Patch->SetBladeType(0);
  Patch->SetSeed(7);
  // The export has to run before the meshes are read: nothing else in this test builds them, and
  // MeshEntry takes its numbers from them.
  const std::string Text = Script(*Patch);
  ASSERT_EQ(Patch->Meshes().size(), 2u);
  // Restarts the generators from seed 7, so that the answers drawn below are the first ones after
  // seeding.
  Patch->SeedGenerators();
  std::uint32_t States[5];
  {
    // The states right after seeding, recovered from the first answers' inverse.
    std::uint32_t Inverse = 1812433253u;
    // Newton's iteration for the inverse modulo 2^32, relying on unsigned wraparound. An odd
    // number is its own inverse modulo 8, so the start has 3 correct bits and each pass doubles
    // them: 6, 12, 24, then all 32. The fifth pass changes nothing.
    for (int i = 0; i < 5; ++i)
      Inverse *= 2u - 1812433253u * Inverse;
    // A braced list is evaluated left to right, and the first four answers follow the order of
    // Seeds below. The fifth is a blade index multiplied to zero; the loop after it never reads
    // that slot.
    const double Answers[5] = {Patch->NextHeightRandom(), Patch->NextPositionRandom(),
                               Patch->NextRotationRandom(), Patch->NextWidthRandom(),
                               Patch->NextBladeIndex() * 0.0};
    // An answer is the advanced state divided by 2^32, which a double holds exactly. The step was
    // new = old * 1812433253 + 12345, so subtracting and multiplying by the inverse gives old
    // back. For example, an answer of 12345 / 2^32 leads to state 0.
    for (int k = 0; k < 4; ++k)
      States[k] = (static_cast<std::uint32_t>(Answers[k] * 4294967296.0) - 12345u) * Inverse;
  }
  const std::string Default1 = "    #local Blade1DefaultTexture = texture {\n"
                               "      pigment {\n"
                               "        gradient y\n"
                               "        color_map {\n"
                               "          [0.000 rgbft <0.918,1.000,0.835,0.000,0.000>]\n"
                               "          [0.128 rgbft <0.000,1.000,0.000,0.000,0.000>]\n"
                               "          [1.000 rgbft <0.000,0.824,0.000,0.000,0.000>]\n"
                               "        }\n"
                               "      }\n"
                               "    }\n";
  const std::string Default2 = "    #local Blade2DefaultTexture = texture {\n"
                               "      pigment {\n"
                               "        gradient y\n"
                               "        color_map {\n"
                               "          [0.000 rgbft <0.918,1.000,0.835,0.000,0.000>]\n"
                               "          [0.128 rgbft <0.522,0.769,0.059,0.000,0.000>]\n"
                               "          [1.000 rgbft <0.882,0.941,0.459,0.000,0.000>]\n"
                               "        }\n"
                               "      }\n"
                               "    }\n";
  // W1 and W2 weigh the first and last blade's textures: with two blades they are 1 and 0, then 0
  // and 1. Scale is the blade's height, 0.700 or 0.900, which stretches the y gradient over the
  // whole blade. The final brace closes the mesh2 that MeshEntry left open.
  auto Average = [](const char *W1, const char *W2, const char *Scale) {
    return std::string("        texture{\n"
                       "          average\n"
                       "          texture_map{\n"
                       "            [") +
           W1 + ", Blade1DefaultTexture]\n            [" + W2 +
           ", Blade2DefaultTexture]\n"
           "          }\n"
           "        }\n"
           "        scale< 1.0, " +
           Scale + ", " + Scale + ">\n      }\n";
  };
  // The ground box has its top at y = 0, where the blades stand, and reaches 0.0001 below it.
  std::string Expected = "union {  // Lawn\n"
                         "  box{ <-0.5000000, 0, -0.5000000><0.5000000, -0.0001, 0.5000000> }\n"
                         "\n"
                         "  #macro RVLGrassPluginGrassFactoryMacro()\n" +
                         Default1 + Default2 + "    #local BladeMeshes = array[2]{\n" +
                         MeshEntry(*Patch->Meshes()[0], Average("1.000", "0.000", "0.700")) +
                         MeshEntry(*Patch->Meshes()[1], Average("0.000", "1.000", "0.900")) +
                         "    }\n";
  const char *Seeds[4] = {"Hseed", "Pseed", "Rseed", "Wseed"};
  // The script's seeds are the generators' states after seeding, not the patch's own seed of 7.
  for (int k = 0; k < 4; ++k)
    Expected +=
        std::string("    #local ") + Seeds[k] + " = seed(" + std::to_string(States[k]) + ");\n";
  // This line is copied from the output, since a blade index of 0 or 1 keeps too little of the
  // state to recover it. Only its presence and position are checked, not its number.
  const std::size_t MseedAt = Text.find("    #local Mseed = seed(");
  ASSERT_NE(MseedAt, std::string::npos);
  Expected += Text.substr(MseedAt, Text.find('\n', MseedAt) + 1 - MseedAt);
  // Nine blades stand in a 3 x 3 grid of cells 1/3 wide. The first cell's centre is -0.5 + 0.5 / 3
  // = -0.333, and a Pdev of 0.25 moves a blade at most 0.042 from it. A blade past an edge wraps
  // to the other side: X = -0.6 becomes 0.4. Z and X draw from the same Pseed, Z first, so
  // swapping them would move the blades.
  Expected += "    #local Hdev = 0.250;\n"
              "    #local Pdev = 0.250;\n"
              "    #local Rdev = 1.000;\n"
              "    #local Wdev = 0.250;\n"
              "    #local Theta = 0.000;\n"
              "    #local Ox = -0.500;\n"
              "    #local Oz = -0.500;\n"
              "    #local Dx = 0.33333334;\n"
              "    #local Dz = 0.33333334;\n"
              "    #local Nx = 3;\n"
              "    #local Nz = 3;\n"
              "    #local I = 0;\n"
              "    #while(I<Nx)\n"
              "      #local J = 0;\n"
              "      #while(J<Nz)\n"
              "        #local Z = Oz + ( J + 0.5 ) * Dz + ( rand( Pseed ) - 0.5 ) * Dz * Pdev;\n"
              "        #local Z = ( ( Z < Oz ) ? Z - 2 * Oz : ( Z > -Oz ) ? Z + 2 * Oz : Z );\n"
              "        #local X = Ox + ( I + 0.5 ) * Dx + ( rand( Pseed ) - 0.5 ) * Dx * Pdev;\n"
              "        #local X = ( ( X < Ox ) ? X - 2 * Ox : ( X > -Ox ) ? X + 2 * Ox : X );\n"
              "        #local W = 1 + ( rand( Wseed ) - 0.5 ) * Wdev;\n"
              "        object{\n"
              "          BladeMeshes[ int( rand( Mseed ) * 2 ) ]\n"
              "          scale<W, 1 + ( rand( Hseed ) - 0.5 ) * Hdev, W>\n"
              "          rotate <0.0, Theta + ( rand( Rseed ) - 0.5 ) * Rdev * 360, 0.0>\n"
              "          translate <X, 0.0, Z>\n"
              "        }\n"
              "        #local J = J + 1;\n"
              "      #end\n"
              "      #local I = I + 1;\n"
              "    #end\n"
              "  #end\n"
              "\n"
              "  RVLGrassPluginGrassFactoryMacro()\n"
              "  #undef RVLGrassPluginGrassFactoryMacro\n";
  ASSERT_EQ(Text.substr(0, Expected.size()), Expected);
  // Only the shape's common modifiers follow, then the union closes.
  EXPECT_EQ(Text.substr(Text.size() - 2), "}\n");
  // UV mapping was not switched on, so neither UV vectors nor the mapping keyword may appear.
  EXPECT_EQ(Text.find("uv_"), std::string::npos);
}

TEST(GrassExport, TexturesUVMappingDeclarationAndPrecision) {
  InstallGrassExportFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Meadow = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Meadow");
  Scene.Attributes.Textures.Add(Meadow);
  PGrassPatch *Patch = AddTopLevel(Scene, NewNamedPatch());
  Patch->SetFirstBladeTexture(Meadow);
  Patch->SetLastBladeTexture(Meadow);
  Patch->SetUVMapped(true);
  PPovStream S;
  S.Declaring = true;
  // Two decimals show which numbers follow the stream's setting: the UV vectors do, as <0.00,
  // 0.00>, while the box corners keep their seven decimals.
  S.Precision(2);
  Patch->DoExportPov(S);
  EXPECT_EQ(S.Precision(2), 2u) << "the stream's precision is restored";
  const std::string Text = S.Text();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(Text.rfind("union {\n", 0), 0u) << "no name comment among the declarations";
  EXPECT_NE(Text.find("box{ <-0.5000000, 0, -0.5000000>"), std::string::npos);
  EXPECT_EQ(Text.find("DefaultTexture"), std::string::npos);
  // One reference per blade: with the same texture at both ends, each of the ten default blades
  // names it once.
  std::size_t Count = 0;
  for (std::size_t At = Text.find("texture{Meadow}\n"); At != std::string::npos;
       At = Text.find("texture{Meadow}\n", At + 1))
    ++Count;
  EXPECT_EQ(Count, 10u);
  EXPECT_NE(Text.find("#local BladeMeshes = array[10]{\n"), std::string::npos);
  EXPECT_NE(Text.find("BladeMeshes[ int( rand( Mseed ) * 10 ) ]"), std::string::npos);
  // A V-shaped blade of 12 rows with a wide tip has three vertices per row, hence 36 UV vectors; a
  // pointed tip would give 34.
  EXPECT_NE(Text.find("uv_vectors {\n          36,\n          <0.00, 0.00>,\n"), std::string::npos);
  EXPECT_NE(Text.find("        uv_mapping\n"), std::string::npos);

  // A scene item of the macro's name: the macro takes a number.
  AddTopLevel(Scene, CreateModel<PSphere>(idSphere, "RVLGrassPluginGrassFactoryMacro"));
  // The sphere takes the plain name, so the first free number, 0, is appended. Declaration, call
  // and #undef must all use the new name.
  const std::string Renamed = Script(*Patch);
  EXPECT_NE(Renamed.find("#macro RVLGrassPluginGrassFactoryMacro0()\n"), std::string::npos);
  EXPECT_NE(Renamed.find("  RVLGrassPluginGrassFactoryMacro0()\n"
                         "  #undef RVLGrassPluginGrassFactoryMacro0\n"),
            std::string::npos);
}

// Two patches with their textures, a camera and a light.
void FillScene(PScene &Scene) {
  // The camera stands 0.6 up and 1.5 back from the origin, where the first patch lies.
  auto *Camera = AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Camera1"));
  Camera->Transform().Translation().Y()->SetValue(0.6, -1);
  Camera->Transform().Translation().Z()->SetValue(-1.5, -1);
  Scene.SetRenderCamera(Camera);
  auto *Light = AddTopLevel(Scene, CreateModel<PLight>(idLight, "Light1"));
  Light->Position().Y().SetValue(5.0, -1);
  Light->Position().Z().SetValue(-3.0, -1);
  // A straw-coloured texture for the last blade.
  auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(0.8f, 0.7f, 0.3f, 0.0f, 0.0f);
  auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  auto *Plain = TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody, "B");
  Plain->SetPigment(Pigment);
  auto *Straw = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Straw");
  // The chain is built from the inside out: colour body, pigment, plain body, texture. The
  // finished texture joins the scene's list before a patch refers to it.
  Straw->SetTextureBody(Plain);
  Scene.Attributes.Textures.Add(Straw);
  // Between them the patches cover both sorts of blade and texture: Lawn runs from its default
  // green to Straw, while Verge is flat, UV mapped and of its own density. Verge is shifted by
  // 0.6, so two patches of the default length 1 overlap by 0.4.
  PGrassPatch *First = AddTopLevel(Scene, NewNamedPatch("Lawn"));
  First->SetLastBladeTexture(Straw);
  First->SetSeed(12);
  PGrassPatch *Second = AddTopLevel(Scene, NewNamedPatch("Verge"));
  Second->SetBladeType(0);
  Second->SetUVMapped(true);
  Second->Density().SetValue(40.0, -1);
  Second->Transform().Translation().X()->SetValue(0.6, -1);
}

std::string SceneScript(const PScene &Scene) {
  PPovStream S;
  Scene.ExportPov(S);
  return S.Text();
}

// Saving the loaded session again must give identical bytes, and its script must match too. The
// script comparison also covers seeds and mesh data, which the exporter derives from the stored
// settings.
TEST(GrassExport, TwoPatchesSaveAndLoadBackToTheSameBytesAndScript) {
  InstallGrassExportFactories();
  PSession Session;
  FillScene(*Session.Scene());
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("grass_scene", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
  const std::string Script = SceneScript(*Session.Scene());
  EXPECT_EQ(SceneScript(*Loaded->Scene()), Script);
  // Each patch declares, calls and undefines the macro of the one name.
  const std::string Call = "RVLGrassPluginGrassFactoryMacro()\n"
                           "  #undef RVLGrassPluginGrassFactoryMacro\n";
  // The text includes the #undef line, so the macro's declaration cannot match it. Starting the
  // second search one character further on finds the other patch's call.
  const std::size_t First = Script.find(Call);
  ASSERT_NE(First, std::string::npos) << Script;
  EXPECT_NE(Script.find(Call, First + 1), std::string::npos);
}

// Hands the two-patch scene to the installed POV-Ray, and is skipped where there is none.
TEST(Render, TwoGrassPatches) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_grass_render");

  InstallGrassExportFactories();
  PSession Session;
  FillScene(*Session.Scene());
  const std::string Script = SceneScript(*Session.Scene());
  const Testing::PPovRayPicture Image = Testing::RenderScript(Folder, Script, 32, 24);
  const std::string &LogText = Image.Log;
  ASSERT_EQ(Image.Status, 0) << LogText << Script;
  // A script can render with status 0 and still draw warnings, so the log is checked separately.
  EXPECT_EQ(LogText.find("Warning"), std::string::npos) << LogText;
  ASSERT_EQ(Image.Magic, "P6");
  const int Width = Image.Width;
  const int Height = Image.Height;
  ASSERT_EQ(Image.Maximum, 255);
  const std::string &Pixels = Image.Pixels;
  // P6 with a maximum of 255 stores three bytes per pixel, so 32 x 24 pixels take 2304 bytes.
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // The blades' default textures are green: green above red and blue somewhere in the picture.
  const int Green = Image.Count(
      [](const Testing::PPixel &P) { return P.G > 60 && P.G > P.R + 20 && P.G > P.B + 20; });
  EXPECT_GT(Green, 0) << Script;
  // After a failure the folder is kept, and a failed ASSERT returns before reaching this point, so
  // it is kept then as well.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
