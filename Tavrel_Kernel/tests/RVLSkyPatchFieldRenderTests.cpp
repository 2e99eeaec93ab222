// A scene of a height field, a bicubic patch, a sky sphere and a rainbow, rendered by the real
// POV-Ray: the renderer must take every statement, and the picture shows the sky and the lit
// surfaces.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

std::string Token(std::istream &In) {
  std::string Word;
  while (In >> Word && Word[0] == '#')
    In.ignore(1 << 16, '\n');
  return Word;
}

// An 8 x 8 grey ramp, heights rising along x, as a binary PGM.
void WriteRamp(const std::filesystem::path &File) {
  std::ofstream Out(File, std::ios::binary);
  Out << "P5\n8 8\n255\n";
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      Out.put(static_cast<char>(x * 36));
}

TEST(Render, HeightFieldPatchSkySphereAndRainbow) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_sky_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  WriteRamp(Folder / "ramp.pgm");
  // The preview reads the image through the program's loader; this one makes the same ramp.
  PBitmapConverter::BitmapConverter().OnGetBitmap = [](PBitmap *&Bitmap, const std::string &, int &,
                                                       bool &) {
    Bitmap = new PBitmap(8, 8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        Bitmap->ScanLine(y)[x] = static_cast<std::uint8_t>(x * 36);
  };

  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Camera = AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Camera1"));
  Camera->Transform().Translation().Y()->SetValue(2.0, -1);
  Camera->Transform().Translation().Z()->SetValue(-6.0, -1);
  Scene.SetRenderCamera(Camera);
  auto *Light = AddTopLevel(Scene, CreateModel<PLight>(idLight, "Light1"));
  Light->Position().X().SetValue(3.0, -1);
  Light->Position().Y().SetValue(5.0, -1);
  Light->Position().Z().SetValue(-4.0, -1);

  auto *Field = AddTopLevel(Scene, CreateModel<PHeightField>(idHeightField, "Field1"));
  {
    // The renderer reads the image beside the script, by a relative name, as a user keeps it.
    const fs::path Previous = fs::current_path();
    fs::current_path(Folder);
    Field->SetFileName("ramp.pgm");
    fs::current_path(Previous);
  }
  ASSERT_EQ(Field->ModelStatus(), 0);
  Field->Transform().Scaling().X()->SetValue(2.5, -1);
  Field->Transform().Scaling().Z()->SetValue(2.5, -1);
  Field->Transform().Translation().X()->SetValue(-2.8, -1);
  Field->Transform().Translation().Y()->SetValue(-1.0, -1);
  Field->Transform().Translation().Z()->SetValue(-1.0, -1);
  auto *Patch =
      AddTopLevel(Scene, CreateModel<PBicubicBezierPatch>(idBicubicBezierPatch, "Patch1"));
  for (int Index : {5, 6, 9, 10})
    Patch->Points(Index)->Y().SetValue(1.0, -1);
  Patch->Transform().Translation().X()->SetValue(1.5, -1);
  Patch->Transform().Translation().Y()->SetValue(-0.5, -1);

  auto *Blue = TestSupport::CreateOptical<PPigment>(idPigment, "Sky_Blue");
  auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Body->Color = PColor(0.1f, 0.3f, 0.9f, 0, 0);
  Blue->SetPigmentBody(Body);
  Scene.Attributes.Pigments.Add(Blue);
  auto *Sky = AddTopLevel(Scene, CreateModel<PSkySphere>(idSkySphere, "Sky1"));
  Sky->AddPigment(Blue);
  auto *Map = TestSupport::CreateOptical<PColorMap>(idColorMap, "Bow_Colours");
  Map->Entries.Add(PColorMap::PColorMapEntry(0.0f, PColor(1, 0, 0, 0.5f, 0)));
  Map->Entries.Add(PColorMap::PColorMapEntry(1.0f, PColor(0, 0, 1, 0.5f, 0)));
  Scene.Attributes.ColorMaps.Add(Map);
  auto *Rainbow = AddTopLevel(Scene, CreateModel<PRainbow>(idRainbow, "Rainbow1"));
  Rainbow->SetColorMap(Map);
  Rainbow->Direction().Z().SetValue(-1.0, -1);
  Rainbow->Direction().X().SetValue(0.0, -1);
  Rainbow->Angle().SetValue(20.0, -1);

  PPovStream S;
  Scene.ExportPov(S);
  // Debt: the shapes carry no texture until the texture classes exist, so a default texture
  // keeps them from rendering black.
  const std::string Script = "#default { texture { pigment { rgb <0.8,0.6,0.2> } } }\n" + S.Text();
  for (const char *Statement : {"height_field {", "bicubic_patch {", "sky_sphere {", "rainbow {"})
    EXPECT_NE(Script.find(Statement), std::string::npos) << Statement;
  {
    std::ofstream Out(Folder / "scene.pov");
    Out << Script;
  }
  PBitmapConverter::BitmapConverter().OnGetBitmap = nullptr;
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov +Oscene.ppm +FP +W32 +H24 -D -V "
                              "-GA > povray.log 2>&1";
  const int Status = Testing::RunPovRay(Command, Folder / "povray.log");
  std::ifstream Log(Folder / "povray.log");
  const std::string LogText((std::istreambuf_iterator<char>(Log)),
                            std::istreambuf_iterator<char>());
  ASSERT_EQ(Status, 0) << LogText << Script;

  std::ifstream Image(Folder / "scene.ppm", std::ios::binary);
  ASSERT_EQ(Token(Image), "P6");
  const int Width = std::atoi(Token(Image).c_str());
  const int Height = std::atoi(Token(Image).c_str());
  ASSERT_EQ(Token(Image), "255");
  Image.get();
  const std::string Pixels((std::istreambuf_iterator<char>(Image)),
                           std::istreambuf_iterator<char>());
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // The sky sphere paints the background blue where the black of an empty scene would show;
  // the lit orange surfaces of the field and the patch fill part of the lower half.
  int SkyBlue = 0, Lit = 0;
  for (std::size_t i = 0; i < Pixels.size(); i += 3) {
    const auto R = static_cast<unsigned char>(Pixels[i]);
    const auto G = static_cast<unsigned char>(Pixels[i + 1]);
    const auto B = static_cast<unsigned char>(Pixels[i + 2]);
    SkyBlue += B > 120 && B > R;
    Lit += R > 60 && R > G && G > B;
  }
  EXPECT_GT(SkyBlue, Width * Height / 4) << Script;
  EXPECT_GT(Lit, 10) << Script;
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
