// The text object: status, strings, script, reports, chunks and the glyph meshes built from an
// installed TrueType font (DejaVu Sans, which ./test.sh installs).

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

const char *const Font = "DejaVuSans.ttf";

// Creates a text outside any scene, owned by the caller. The factories are installed first because
// the model is created by its class id. With both defaults the text has neither string nor font.
std::unique_ptr<PText> MakeText(const std::string &Text = std::string(),
                                const std::string &FontName = std::string()) {
  SceneFileTest::InstallFactories();
  std::unique_ptr<PText> T(CreateModel<PText>(idText, "Words"));
  T->SetFont(FontName);
  T->SetText(Text);
  return T;
}

// Asks by the lower-cased name, so the lookup has to match file names without regard to case. Face
// and Path are outputs that are not needed here.
bool FontInstalled() {
  std::string Face, Path;
  return InstalledFonts::FindFontFile("dejavusans.ttf", Face, Path);
}

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in;
// inside a helper it would leave the helper and the test would run on. It goes first in a test,
// before anything needs a glyph.
#define REQUIRE_FONT()                                                                             \
  if (!FontInstalled())                                                                            \
  GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)"

// The smallest and largest X of one character's mesh.
std::pair<double, double> XRange(const PText::PCharMesh &Mesh) {
  // The range starts from vertex 0, so the mesh must have at least one vertex.
  double Lo = Mesh.Vertices[0][0], Hi = Lo;
  for (int i = 0; i < Mesh.Count; ++i) {
    Lo = std::min(Lo, Mesh.Vertices[i][0]);
    Hi = std::max(Hi, Mesh.Vertices[i][0]);
  }
  return {Lo, Hi};
}

TEST(Text, NewTextHasNoFontAndReportsIt) {
  auto T = MakeText();
  // String and font are both empty here, and the missing font wins over the blank text.
  EXPECT_EQ(T->ModelStatus(), PText::msNoFont);
  EXPECT_TRUE(T->CharMeshes().empty());
  EXPECT_DOUBLE_EQ(T->Extrude().Value(0), 0.25);
  SceneFileTest::InstallFactories();
  PSession Session;
  PText *Placed = AddTopLevel(*Session.Scene(), CreateModel<PText>(idText, "Words"));
  PScriptSanityCheckReport Report;
  Placed->Interface().LoadScriptReport(Report, true);
  ASSERT_GE(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no font file given");
  EXPECT_TRUE(Report.Entries()[0].IsError);
  PFileDependencyReport Files;
  Placed->Interface().LoadFileDependencyReport(Files);
  EXPECT_EQ(Files.Count(), 0);
}

TEST(Text, StatusOfFontsAndStrings) {
  REQUIRE_FONT();
  // Status is the number ModelStatus returns and Message the first report entry it leads to. The
  // folder and the case of the base name do not matter, as "/some/folder/DEJAVUSANS.ttf" gives 0,
  // but the extension must be a lower-case ".ttf": "ARIAL.TTF" stops at 3 before any file is
  // searched for. A string of blanks is not a blank text and gives 0.
  const struct {
    const char *Text;
    const char *Font;
    int Status;
    const char *Message;
  } Cases[] = {
      {"A", "DejaVuSans.ttf", 0, ""},
      {"A", "/some/folder/DEJAVUSANS.ttf", 0, ""},
      {"", "DejaVuSans.ttf", 1, "blank text string"},
      {"A", "", 2, "no font file given"},
      {"A", "ARIAL.TTF", 3, "unknow font file type"},
      {"A", "DejaVuSans", 3, "unknow font file type"},
      {"A", "no_such_font_here.ttf", 4, "Tavrel3D could not find the font file"},
      {"   ", "DejaVuSans.ttf", 0, ""},
  };
  SceneFileTest::InstallFactories();
  PSession Session;
  for (const auto &C : Cases) {
    SCOPED_TRACE(std::string(C.Text) + " / " + C.Font);
    PText *T = AddTopLevel(*Session.Scene(), CreateModel<PText>(idText, "Words"));
    T->SetFont(C.Font);
    T->SetText(C.Text);
    EXPECT_EQ(T->ModelStatus(), C.Status);
    PScriptSanityCheckReport Report;
    T->Interface().LoadScriptReport(Report, true);
    if (C.Status == 0) {
      // A text in order may still be reported for having no texture, which has nothing to do with
      // its font or string.
      EXPECT_TRUE(Report.Count() == 0 || Report.Entries()[0].Message == "No texture given");
    } else {
      ASSERT_GE(Report.Count(), 1);
      EXPECT_EQ(Report.Entries()[0].Message, C.Message);
      // A missing font name is the one error among these cases; the other messages are warnings.
      EXPECT_EQ(Report.Entries()[0].IsError, C.Status == 2);
    }
    PFileDependencyReport Files;
    T->Interface().LoadFileDependencyReport(Files);
    // A font name counts as a dependency even when its type is unknown or its file is not found,
    // and it is listed as stored, folder included. No entry appears when the name is empty.
    EXPECT_EQ(Files.Count(), C.Status == 2 ? 0 : 1);
    if (Files.Count() == 1) {
      EXPECT_EQ(Files.Entries()[0].FileName, C.Font);
      EXPECT_EQ(Files.Entries()[0].FileKind, "font file");
    }
    // The text leaves the scene before it is deleted, so the session is not left with a pointer to
    // a dead object.
    Session.Scene()->RemoveChild(T);
    delete T;
  }
  // A text of blanks has no meshes and leaves the box as it was.
  auto Blank = MakeText("   ", Font);
  EXPECT_TRUE(Blank->CharMeshes().empty());
  PBoundingBox Box;
  // The box lies away from the origin, so a text that wrongly added an empty extent at zero would
  // pull Min down from 5.
  Box.SetBounds(Vector3D(5, 5, 5), Vector3D(6, 6, 6));
  Blank->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Min(), Vector3D(5, 5, 5));
}

TEST(Text, StringsAreCutTo255Characters) {
  auto T = MakeText(std::string(300, 'x'), "no_such_font_here.ttf");
  EXPECT_EQ(T->Text(), std::string(255, 'x'));
  // The chunk is put together by hand because SetText would already cut the string. With 256
  // characters in the file, the loader has to do the cutting itself: 256 become 255.
  const std::string Chunk = AnimationTest::MakeChunk(idText, [&](PFiler &F) {
    // The qualified call writes just the base class's part; the text's own fields follow in the
    // order in which they are loaded.
    T->PShape::Save(F);
    F << T->Offset() << T->Extrude() << std::string(256, 'y') << std::string("a.ttf");
  });
  auto Back = MakeText();
  AnimationTest::LoadChunk(Chunk, *Back, 10480);
  EXPECT_EQ(Back->Text(), std::string(255, 'y'));
  EXPECT_EQ(Back->Font(), "a.ttf");
  EXPECT_EQ(Back->ModelStatus(), PText::msFontFileNotFound);
  // The body ends with the offset, the extrusion, the text and the font.
  std::ostringstream Out(std::ios::binary);
  PFiler F;
  F.SetOutputStream(&Out);
  F << T->Offset() << T->Extrude() << T->Text() << T->Font();
  F.SetOutputStream(nullptr);
  const std::string Body = AnimationTest::SaveBody(*T);
  // The base class's bytes come first and are not checked here, so the comparison takes as many
  // bytes from the end of the body as the four fields fill.
  EXPECT_EQ(Body.substr(Body.size() - Out.str().size()), Out.str());
}

TEST(Text, ScriptEscapesTheStringAndTheFontName) {
  // Each quote and each backslash gets a backslash in front. The string has 9 characters, three of
  // them such, and comes out with 12.
  auto T = MakeText("say \"hi\\\"", "C:\\Fonts\\my\"font.ttf");
  PPovStream S;
  S.SetCommentOpeningBrace(false);
  S.SetCommentClosingBrace(false);
  // A Z offset has no place in the script's text object: the expected vector still holds X and Y
  // alone, both zero.
  T->Offset().Z().SetValue(3.0, -1);
  T->DoExportPov(S);
  EXPECT_EQ(S.Text(), "text {\n"
                      "  ttf \"C:\\\\Fonts\\\\my\\\"font.ttf\", \"say \\\"hi\\\\\\\"\", 0.250000, "
                      "<0.000000,0.000000>\n"
                      "}\n");
  // Escapes count toward the limit of the script.
  SceneFileTest::InstallFactories();
  PSession Session;
  PText *Long = AddTopLevel(*Session.Scene(), CreateModel<PText>(idText, "Long"));
  // 254 letters and one quote make 255 characters, which SetText keeps whole. The escape makes it
  // 256 in the script, one over the limit.
  Long->SetText(std::string(254, 'x') + "\"");
  PScriptSanityCheckReport Report;
  Long->Interface().LoadScriptReport(Report, true);
  // Stays false when the message is missing and also when it is there as a mere warning, so one
  // check covers both.
  bool Found = false;
  for (const auto &Entry : Report.Entries())
    if (Entry.Message == "text string exceeds 255 characters (counting scape sequences)")
      Found = Entry.IsError;
  EXPECT_TRUE(Found);
}

// Wall normals point away from the stem of an I; the faces of a string enclose a positive volume.
TEST(Text, GlyphMeshesFaceOutward) {
  REQUIRE_FONT();
  auto T = MakeText("I", Font);
  ASSERT_EQ(T->ModelStatus(), PText::msOk);
  ASSERT_EQ(T->CharMeshes().size(), 1u);
  const PText::PCharMesh &I = *T->CharMeshes()[0];
  ASSERT_GT(I.Count, 0);
  // Three vertices in a row form a triangle, with one normal for each vertex.
  EXPECT_EQ(I.Count % 3, 0);
  const auto [Lo, Hi] = XRange(I);
  // A point inside the stem. The stem is convex, so a wall normal that faces outward has a
  // positive dot product with the vector from this point to its vertex.
  const Vector3D Centre((Lo + Hi) / 2, 0.73 / 2, 0.5);
  int Walls = 0;
  for (int i = 0; i < I.Count; ++i) {
    const Vector3D &n = I.Normals[i];
    // Front and back faces have normals along Z, and a zero normal has no direction to test. What
    // is left are the side walls.
    if (std::fabs(n[2]) > 1e-9 || n.SqrLength() == 0.0)
      continue;
    ++Walls;
    const Vector3D Out = I.Vertices[i] - Centre;
    EXPECT_GT(n[0] * Out[0] + n[1] * Out[1], 0.0) << "vertex " << i;
  }
  // Without a wall the loop above would have checked nothing and passed.
  EXPECT_GT(Walls, 0);
  // The meshes keep the font's own left bearing; it is taken off when the text is placed. For this
  // letter it is 201 of the 2048 font units to the em, about 0.098.
  EXPECT_NEAR(Lo, T->LeftBearing(), 1e-6);
  EXPECT_NEAR(T->LeftBearing(), 201.0 / 2048.0, 0.011);

  auto Word = MakeText("Ob8", Font);
  PFaces Faces;
  PProgressReporter Reporter;
  Word->LoadFaces(Faces, Reporter, 0);
  ASSERT_FALSE(Faces.Faces.empty());
  double Volume = 0;
  for (PFace *F : Faces.Faces) {
    // The cast is unchecked and relies on a text producing triangles and no other kind of face.
    auto *Tri = static_cast<PTriangularFace *>(F);
    const Vector3D &a = Tri->Vertices[0], &b = Tri->Vertices[1], &c = Tri->Vertices[2];
    // The signed volume of the tetrahedron from the origin to the triangle, with ^ as the cross
    // product and * as the dot product. Over a closed surface the parts outside cancel, and the
    // sum is positive when the triangles wind outward. The letters "Ob8" have holes, whose walls
    // must wind the other way round to face outward.
    Volume += a * ((b - a) ^ (c - a)) / 6.0;
    EXPECT_EQ(F->Model, Word.get());
  }
  EXPECT_GT(Volume, 0.0);
}

TEST(Text, CharactersAdvanceByTheirWidthAndTheOffset) {
  REQUIRE_FONT();
  auto T = MakeText("II", Font);
  ASSERT_EQ(T->CharMeshes().size(), 2u);
  // Two equal letters have the same bearing, so the distance between their left edges is the
  // advance alone: 604 of 2048 units, about 0.295.
  const double Advance = 604.0 / 2048.0;
  EXPECT_NEAR(XRange(*T->CharMeshes()[1]).first - XRange(*T->CharMeshes()[0]).first, Advance,
              0.011);
  // A leading blank moves the first stem by the blank's advance and leaves no left bearing.
  auto Spaced = MakeText(" I", Font);
  EXPECT_FLOAT_EQ(Spaced->LeftBearing(), 0.0f);
  // The blank has no mesh, so entry 0 is the I. It starts at the blank's advance of 651 units plus
  // its own bearing of 201, about 0.416.
  EXPECT_NEAR(XRange(*Spaced->CharMeshes()[0]).first, (651.0 + 201.0) / 2048.0, 0.011);

  PBoundingBox Plain, Offset;
  T->GetUntransformedBoundingBox(Plain, 0);
  T->Offset().X().SetValue(0.1, -1);
  T->GetUntransformedBoundingBox(Offset, 0);
  // Two characters have one gap between them, so an X offset of 0.1 widens the box by 0.1 once.
  EXPECT_NEAR(Offset.Max()[0] - Plain.Max()[0], 0.1, 1e-6);
  // The placed text starts at X 0, with its left bearing taken off.
  EXPECT_NEAR(Plain.Min()[0], 0.0, 1e-6);
  EXPECT_NEAR(Plain.Max()[2], 0.25, 1e-6);

  // The offset's Z lifts the second character to its front face at Z 1 with extrusion 0.5.
  T->Offset().X().SetValue(0.0, -1);
  T->Offset().Z().SetValue(1.0, -1);
  T->Extrude().SetValue(0.5, -1);
  T->GetUntransformedBoundingBox(Offset, 0);
  // The second character starts at Z 1 and is 0.5 deep, so the box ends at 1.5.
  EXPECT_NEAR(Offset.Max()[2], 1.5, 1e-6);
  PFaces Faces;
  PProgressReporter Reporter;
  T->LoadFaces(Faces, Reporter, 0);
  // Larger than any Z in this text. If no face lay beyond Split it would stay 10 and the check
  // below would fail.
  double SecondFront = 10;
  // Halfway between the right edge of the first letter and the left edge of the second. The meshes
  // still contain the left bearing and the placed faces do not, so it is subtracted before the two
  // are compared.
  const double Split =
      (XRange(*T->CharMeshes()[0]).second + XRange(*T->CharMeshes()[1]).first) / 2 -
      T->LeftBearing();
  for (PFace *F : Faces.Faces)
    if (F->Centre[0] > Split)
      SecondFront = std::min(SecondFront, F->Centre[2]);
  EXPECT_NEAR(SecondFront, 1.0, 1e-6);
  EXPECT_EQ(T->ModelStatus(), PText::msOk);
}

TEST(Text, CopyRebuildsItsMeshes) {
  REQUIRE_FONT();
  auto T = MakeText("Ab", Font);
  std::unique_ptr<PModel> Copy(T->Clone());
  // Clone returns the base class; the cast relies on a text cloning to a text.
  auto &Other = static_cast<PText &>(*Copy);
  EXPECT_EQ(Other.Text(), "Ab");
  EXPECT_EQ(Other.ModelStatus(), PText::msOk);
  ASSERT_EQ(Other.CharMeshes().size(), 2u);
  // Different addresses with equal vertex counts show that the copy has meshes of its own rather
  // than sharing the source's.
  EXPECT_NE(Other.CharMeshes()[0], T->CharMeshes()[0]);
  EXPECT_EQ(Other.CharMeshes()[0]->Count, T->CharMeshes()[0]->Count);
}

TEST(Text, BytesMapThroughWindows1252) {
  // Windows-1252 differs from Latin-1 in the range 0x80 to 0x9F: 0x80 is the euro sign and 0x93 an
  // opening double quote. Outside that range the byte is the character's number, as with 0xE9.
  EXPECT_EQ(InstalledFonts::CharacterOfByte(0x80), 0x20ACu);
  EXPECT_EQ(InstalledFonts::CharacterOfByte(0x93), 0x201Cu);
  EXPECT_EQ(InstalledFonts::CharacterOfByte(0xE9), 0xE9u);
  EXPECT_EQ(InstalledFonts::CharacterOfByte('A'), 65u);
}

// The povray.ini that povray alone reads for a home and a current folder: its Library_Path
// entries, quoted or not, and its +L switches, in file order.
TEST(Text, PovrayLibraryPathsAreThoseOfTheFirstIniPovrayReads) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const std::filesystem::path Home =
      std::filesystem::temp_directory_path() / ("tavrel_text_home_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Home / ".povray/3.7");
  {
    // The inner block closes the file, and so writes it out, before the paths are read.
    std::ofstream Ini(Home / ".povray/3.7/povray.ini");
    // Each line tries another form: a commented-out entry that must not count, a quoted path with
    // a blank in it, a lower-case key with spaces and a trailing note, and the +L switch.
    Ini << "Width = 320\n; Library_Path=\"/commented/out\"\n"
           "Library_Path=\"/first folder\"\n"
           "library_path = /second ; a note\n"
           "+L/third\n";
  }
  // Environment variables belong to the whole process, so the old values are kept and set again
  // for the tests that follow.
  std::string WasHome;
  if (const char *Was = std::getenv("HOME"))
    WasHome = Was;
  const char *Named = std::getenv("POVINI");
  // The value is copied before unsetenv, after which the string getenv returned need not hold.
  // Named itself serves later just to tell whether the variable was set. It is cleared because
  // POVINI could name another ini file.
  const std::string WasNamed = Named != nullptr ? Named : "";
  ::unsetenv("POVINI");
  ::setenv("HOME", Home.c_str(), 1);
  EXPECT_EQ(InstalledFonts::PovrayLibraryPaths(),
            (std::vector<std::string>{"/first folder", "/second", "/third"}));
  // One in the folder povray starts in comes before the home's, as povray reads it.
  const std::filesystem::path Started = std::filesystem::current_path();
  std::filesystem::create_directories(Home / "work");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(Home / "work/povray.ini") << "Library_Path=/current\n";
  std::filesystem::current_path(Home / "work");
  // The files are not merged: once the current folder has one, the entries from the home's file
  // are absent.
  EXPECT_EQ(InstalledFonts::PovrayLibraryPaths(), std::vector<std::string>{"/current"});
  // The test goes back before the next lookup, which would otherwise find this same file again,
  // and before the folder itself is removed.
  std::filesystem::current_path(Started);
  // A home without one falls back on the system's file.
  ::setenv("HOME", (Home / "none").c_str(), 1);
  std::ifstream System("/etc/povray/3.7/povray.ini");
  if (System) {
    const std::vector<std::string> Paths = InstalledFonts::PovrayLibraryPaths();
    EXPECT_NE(std::find(Paths.begin(), Paths.end(), "/usr/share/povray-3.7/include"), Paths.end());
  }
  ::setenv("HOME", WasHome.c_str(), 1);
  if (Named != nullptr)
    ::setenv("POVINI", WasNamed.c_str(), 1);
  std::filesystem::remove_all(Home);
  // The skip returns from the test, so it waits until the environment is restored and the folder
  // is gone.
  if (!System)
    GTEST_SKIP() << "povray's own povray.ini is not installed (Debian package povray)";
}

// The name a script gives a text's font, so that povray alone finds it: bare where povray's
// library path reaches the very file, else the file's full path; an older scene's lower-cased
// name comes out as the file's own.
TEST(Text, ScriptNamesTheFontWherePovrayFindsIt) {
  REQUIRE_FONT();
  std::string Face, Installed;
  ASSERT_TRUE(InstalledFonts::FindFontFile("DejaVuSans.ttf", Face, Installed));
  const std::string Own = std::filesystem::path(Installed).filename().string();
  // The cases below expect this exact spelling, so a system whose file is spelled otherwise stops
  // here.
  ASSERT_EQ(Own, "DejaVuSans.ttf");
  const std::string FontFolder = std::filesystem::path(Installed).parent_path().string();
  // A folder holding a link to the font, and one holding another file of the same name.
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_text_fonts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder / "linked");
  std::filesystem::create_directories(Folder / "other");
  // A link has to count as the font itself, so names and paths alone cannot decide whether two
  // files are the same.
  std::filesystem::create_symlink(Installed, Folder / "linked" / Own);
  // Has the right name and the wrong content: povray would stop at this file if its folder came
  // first.
  std::ofstream(Folder / "other" / Own) << "not this font";
  const std::string Linked = (Folder / "linked").string();
  const std::string Other = (Folder / "other").string();
  const std::string Elsewhere = "/usr/share/povray-3.7/include";
  // Stored is the name the text holds, LibraryPaths the folders in search order, and Written the
  // name expected in the script.
  struct PCase {
    const char *Name;
    std::string Stored;
    std::vector<std::string> LibraryPaths;
    std::string Written;
  };
  // The order of the folders matters: with Other ahead of FontFolder the bare name would reach the
  // wrong file, so the full path is written. A full path that exists stays as it is even when its
  // folder is on the list, and a name that is not found passes through unchanged.
  const PCase Cases[] = {
      {"on povray's path", "DejaVuSans.ttf", {Elsewhere, FontFolder + "/"}, Own},
      {"linked from povray's path", "DejaVuSans.ttf", {Linked}, Own},
      {"outside povray's path", "DejaVuSans.ttf", {Elsewhere}, Installed},
      {"another file of the name first", "DejaVuSans.ttf", {Other, FontFolder}, Installed},
      {"lower-cased, on povray's path", "dejavusans.ttf", {FontFolder}, Own},
      {"lower-cased, outside povray's path", "dejavusans.ttf", {}, Installed},
      {"a folder that is not there", "/some/folder/DEJAVUSANS.ttf", {}, Installed},
      {"a path that is there", Installed, {FontFolder}, Installed},
      {"not installed", "no_such_font_here.ttf", {FontFolder}, "no_such_font_here.ttf"},
  };
  for (const PCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(InstalledFonts::ScriptFontName(Case.Stored, Case.LibraryPaths), Case.Written);
  }
  std::filesystem::remove_all(Folder);
  // The text's script line carries it (povray's library path here does not hold the font's
  // folder unless this account put it there).
  const std::vector<std::string> Paths = InstalledFonts::PovrayLibraryPaths();
  auto T = MakeText("A", "dejavusans.ttf");
  PPovStream S;
  S.SetCommentOpeningBrace(false);
  S.SetCommentClosingBrace(false);
  T->DoExportPov(S);
  EXPECT_EQ(S.Text(), "text {\n  ttf \"" + InstalledFonts::ScriptFontName("dejavusans.ttf", Paths) +
                          "\", \"A\", 0.250000, <0.000000,0.000000>\n}\n");
  // In either form the file's own capitals must replace the stored lower-cased name.
  EXPECT_EQ(S.Text().find("dejavusans"), std::string::npos);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL

#undef REQUIRE_FONT
