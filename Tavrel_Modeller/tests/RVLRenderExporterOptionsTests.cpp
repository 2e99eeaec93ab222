// The exporter's options change how the shell's render files read, never what povray draws:
// British spelling, no indentation, commented braces and a note of one's own give the picture
// of the defaults.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QAction>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace RVL {
namespace {

using namespace DocumentsTest;

class RenderExporterOptions : public TDocumentFixture {
protected:
  // Writes the render files of the scene, renders them by povray into a PPM (Debian's renderer
  // writes no BMP) and returns its bytes and, through Script, the scene script.
  std::string Rendered(const std::string &Name, std::string &Script) {
    const std::string Requested = RequestedRenderFile(*Main, Path(Name + ".rvl"));
    EXPECT_NE(Requested, "");
    if (Requested.empty())
      return std::string();
    const std::filesystem::path Ini(Requested);
    std::filesystem::path Pov = Ini;
    Script = ReadBytes(Pov.replace_extension(".pov").string());
    const std::string Home = Path("home");
    std::filesystem::create_directories(Home);
    const std::string Command = "cd '" + Ini.parent_path().string() + "' && HOME='" + Home +
                                "' timeout 120 povray '" + Ini.filename().string() + "' +O" + Name +
                                ".ppm +FP +W48 +H36 -D -V -GA > povray.log 2>&1";
    EXPECT_EQ(Testing::RunPovRay(Command, Ini.parent_path() / "povray.log"), 0)
        << ReadBytes(Ini.string()) << ReadBytes((Ini.parent_path() / "povray.log").string());
    // The pixels only: the header carries the time of the render.
    const std::string Picture = ReadBytes((Ini.parent_path() / (Name + ".ppm")).string());
    const std::size_t Pixels = Picture.find("\n255\n");
    return Pixels == std::string::npos ? std::string() : Picture.substr(Pixels + 5);
  }
};

TEST_F(RenderExporterOptions, LayoutSpellingCommentsAndNotesKeepThePicture) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  Main->CreateObject(idSphere, Main->Scene());
  Main->CreateObject(idLight, Main->Scene());
  auto *Ball = dynamic_cast<PShape *>(Main->Scene()->Children(Main->Scene()->ChildCount() - 2));
  ASSERT_NE(Ball, nullptr);
  Ball->SetName("Ball");
  // An orange ball: untextured it rendered in the renderer's default black, so both pictures were
  // all black and agreed whatever the files held.
  auto *Solid = dynamic_cast<PSolidColorPigmentBody *>(
      PFactories::Factories().OpticalFactories().Create(idSolidColorPigmentBody));
  Solid->Color = PColor(1, 0.5f, 0.1f, 0, 0);
  auto *Pigment =
      dynamic_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
  Pigment->SetPigmentBody(Solid);
  auto *Body = dynamic_cast<PPlainTextureBody *>(
      PFactories::Factories().OpticalFactories().Create(idPlainTextureBody));
  Body->SetPigment(Pigment);
  auto *Orange = dynamic_cast<PNonPatternedTexture *>(
      PFactories::Factories().OpticalFactories().Create(idNonPatternedTexture));
  Orange->SetName("Orange");
  Orange->SetTextureBody(Body);
  Main->Scene()->Attributes.Textures.Add(Orange);
  Ball->SetTexture(Orange);
  // The system's own picture format is Windows's; Debian's renderer writes PPM.
  TRVLRenderOutputDefaultOptions &Output =
      *Main->OptionsManager().RenderOptions()->DefaultOptions()->OutputDefaultOptions();
  Output.SetFileType(TRVLRenderOutputDefaultOptions::ftPpm);

  std::string Plain;
  const std::string Defaults = Rendered("defaults", Plain);
  ASSERT_EQ(Defaults.size(), 48u * 36u * 3u);
  // The lit ball fills a good part of the picture: the comparison below compares something.
  EXPECT_GT(Testing::PixelsBesideTheCommonColour(
                reinterpret_cast<const unsigned char *>(Defaults.data()), 48u * 36u),
            48 * 36 / 100)
      << Plain;

  TRVLExporterOptions &Exporter = *Main->OptionsManager().ExporterOptions();
  Exporter.SpellingOptions()->SetUseBritishSpelling(true);
  Exporter.FileLayoutOptions()->SetBlockIndent(0);
  Exporter.CommentsOptions()->SetCommentOpeningBrace(true);
  Exporter.CommentsOptions()->SetCommentClosingBrace(true);
  const std::string SavedNote = Exporter.NotesOptions()->PovCopyrightNote();
  Exporter.NotesOptions()->SetPovCopyrightNote("A note of my own\n@VERSION");
  Main->ApplyUserPreferences();
  std::string Styled;
  const std::string WithOptions = Rendered("options", Styled);

  Exporter.SpellingOptions()->SetUseBritishSpelling(false);
  Exporter.FileLayoutOptions()->SetBlockIndent(2);
  Exporter.NotesOptions()->SetPovCopyrightNote(SavedNote);
  Main->ApplyUserPreferences();
  Output.SetFileType(TRVLRenderOutputDefaultOptions::ftBmp);
  Main->File.AutoNamed = true;
  Main->File.FileName = "untitled.rvl";

  EXPECT_EQ(WithOptions, Defaults);
  // After the mark of the program's own render files.
  EXPECT_EQ(Styled.rfind("// Tavrel3D render file: each render of its scene writes it anew\n"
                         "// A note of my own\n// 1.0.5.2\n\n",
                         0),
            0u)
      << Styled;
  EXPECT_NE(Styled.find("colour"), std::string::npos);
  EXPECT_EQ(Styled.find("color"), std::string::npos);
  EXPECT_NE(Plain.find("color"), std::string::npos);
  EXPECT_NE(Styled.find("  // Ball"), std::string::npos);
  EXPECT_NE(Styled.find("  // end Ball"), std::string::npos);
  EXPECT_EQ(Styled.find("\n  "), std::string::npos);
  EXPECT_NE(Plain.find("\n  "), std::string::npos);
}

} // namespace
} // namespace RVL
