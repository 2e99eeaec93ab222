// Debian's own include files of the renderer, each included by a scene of its own, and the
// renderer's deprecated declarations: what the importer makes of them is held against what
// povray 3.7 does with the same scene.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace ParserTest {
namespace {

const char *const IncludeFolder = "/usr/share/povray-3.7/include";

struct PIncludeImport {
  std::string Error; // "" when the import succeeded; else "file:line: message"
  std::vector<std::string> Warnings;
};

// Imports Text as a scene that finds the renderer's include files.
PIncludeImport ImportWithIncludes(const std::string &Text) {
  SaveSeed(Text);
  Support::RegisterKernelFactories();
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  TRVLImporterOptions ImporterOptions;
  ImporterOptions.SearchPathsOptions()->AssignSearchPaths({IncludeFolder});
  PPovParser Parser(&ImporterOptions);
  PIncludeImport Result;
  Parser.OnError = [&Result](int Line, const char *Message, const char *File) {
    Result.Error = FileText(File) + ":" + std::to_string(Line) + ": " + Message;
  };
  Parser.OnWarning = [&Result](int, const char *Message, const char *) {
    Result.Warnings.push_back(Message);
  };
  FakeEditorFiles Editor;
  Editor.Set("/render/scene.pov", Text);
  Parser.Parse(Scene.get(), "/render/scene.pov", &Editor);
  return Result;
}

// A fresh folder for one parse by povray, with a home for the renderer.
std::filesystem::path ParseFolder() {
  namespace fs = std::filesystem;
  static int Count = 0;
  const fs::path Folder =
      fs::temp_directory_path() /
      ("tavrel_include_parse_" + std::to_string(::getpid()) + "_" + std::to_string(++Count));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  return Folder;
}

// Parses Text with povray (one pixel, no display) in Folder, which it then removes; its console
// output in Log. A start that failed for want of threads is made again (Testing::RunPovRay).
bool PovRayParsesIn(const std::filesystem::path &Folder, const std::string &Text,
                    std::string &Log) {
  std::ofstream(Folder / "scene.pov", std::ios::binary) << Text;
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov -D -F +W1 +H1 > scene.log 2>&1";
  const int Status = Testing::RunPovRay(Command, Folder / "scene.log");
  std::ifstream In(Folder / "scene.log");
  Log.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(Folder);
  return Status == 0;
}

bool PovRayParses(const std::string &Text, std::string &Log) {
  return PovRayParsesIn(ParseFolder(), Text, Log);
}

struct PIncludeCase {
  const char *File;
  // Included first, as povray needs them too: the file uses their names.
  const char *Before;
  // "" when the import succeeds; else its error (file:line: message, the line counted from 0).
  const char *Refusal;
};

// The 39 include files of Debian's povray-includes, each in a scene that povray parses. The
// quadrics, polys, quartics, isosurfaces and functions they declare cost nothing until used;
// three files still refuse, each for the reason its refusal gives.
TEST(Render, DebiansIncludeFilesImportOnTheirOwnOrRefuseOnlyAtAUse) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): comparison skipped";
  if (!std::filesystem::exists(std::string(IncludeFolder) + "/shapes.inc"))
    GTEST_SKIP() << "the renderer's include files are not installed (Debian package "
                    "povray-includes): comparison skipped";
  const PIncludeCase Cases[] = {
      {"arrays.inc", "", ""},
      // Every character is an intersection with a bounded_by, which is left out.
      {"chars.inc", "", ""},
      {"colors.inc", "", ""},
      {"consts.inc", "", ""},
      {"debug.inc", "", ""},
      {"finish.inc", "", ""},
      // Declares some 200 functions and uses none of them.
      {"functions.inc", "", ""},
      {"glass.inc", "", ""},
      // Declares its textures deprecated and uses none of them.
      {"glass_old.inc", "", ""},
      {"golds.inc", "", ""},
      // Computes its dispersion values with a function of its own: a use of it.
      {"ior.inc", "",
       "/usr/share/povray-3.7/include/ior.inc:85: 'function' is not currently supported by "
       "Tavrel3D - 'FnPovDispersion' is declared as one in "
       "\"/usr/share/povray-3.7/include/ior.inc\" line 77"},
      // The logo is made with shapes.inc's Supercone macro, whose quartic is made directly.
      {"logo.inc", "",
       "/usr/share/povray-3.7/include/shapes.inc:313: 'quartic' object is not currently "
       "supported by Tavrel3D"},
      {"makegrass.inc", "", ""},
      // Includes functions.inc and declares functions of its own; its macros call them.
      {"math.inc", "", ""},
      {"meshmaker.inc", "", ""},
      {"metals.inc", "", ""},
      {"rad_def.inc", "", ""},
      {"rand.inc", "", ""},
      {"screen.inc", "", ""},
      // Includes shapes_old.inc, whose quadrics nothing uses; its own isosurfaces and quartics
      // stand in macros that nothing calls.
      {"shapes.inc", "", ""},
      // Its polyhedra are intersections with a bounded_by, which is left out.
      {"shapes2.inc", "#include \"shapes.inc\"\n", ""},
      {"shapes3.inc", "", ""},
      {"shapes_old.inc", "", ""},
      // Declares Helix_1 as a copy of its quartic Helix: a use of it.
      {"shapesq.inc", "#include \"shapes.inc\"\n",
       "/usr/share/povray-3.7/include/shapesq.inc:159: 'quartic' object is not currently "
       "supported by Tavrel3D - 'Helix' is declared as one in "
       "\"/usr/share/povray-3.7/include/shapesq.inc\" line 145"},
      {"skies.inc", "#include \"colors.inc\"\n", ""},
      {"stage1.inc", "", ""},
      {"stars.inc", "", ""},
      {"stdcam.inc", "#include \"colors.inc\"\n", ""},
      {"stdinc.inc", "", ""},
      {"stoneold.inc", "#include \"colors.inc\"\n", ""},
      {"stones.inc", "#include \"colors.inc\"\n", ""},
      {"stones1.inc", "#include \"colors.inc\"\n", ""},
      {"stones2.inc", "#include \"colors.inc\"\n", ""},
      {"strings.inc", "", ""},
      {"sunpos.inc", "", ""},
      {"textures.inc", "", ""},
      {"transforms.inc", "", ""},
      {"woodmaps.inc", "", ""},
      {"woods.inc", "", ""},
  };
  int Files = 0;
  for (const auto &File : std::filesystem::directory_iterator(IncludeFolder))
    Files += File.path().extension() == ".inc" ? 1 : 0;
  EXPECT_EQ(Files, static_cast<int>(std::size(Cases)));
  // The imports one after another, povray's parses side by side.
  std::vector<std::string> Texts;
  std::vector<std::filesystem::path> Folders;
  for (const PIncludeCase &Case : Cases) {
    SCOPED_TRACE(Case.File);
    Texts.push_back(std::string(Case.Before) + "#include \"" + Case.File + "\"\n");
    Folders.push_back(ParseFolder());
    EXPECT_EQ(ImportWithIncludes(Texts.back()).Error, Case.Refusal);
  }
  std::vector<std::string> Logs(Texts.size());
  std::vector<char> Parsed(Texts.size(), 0);
  Testing::RunConcurrently(Texts.size(), [&](std::size_t i) {
    Parsed[i] = PovRayParsesIn(Folders[i], Texts[i], Logs[i]) ? 1 : 0;
  });
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    SCOPED_TRACE(Cases[i].File);
    EXPECT_TRUE(Parsed[i] != 0) << Logs[i];
  }
}

// Materials of Debian's include files as scenes wear them, each case a way the export of their
// import used to render differently: an agate's own agate_turb, a reflection's falloff, a
// roughness below 0.001, a colour map written out of order or at positions between thousandths,
// a wave on marble or wood, a material's later texture and interior statements, and skies.inc's
// declared sky spheres, which nothing uses.
TEST(Render, IncludeFileMaterialsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): comparison skipped";
  if (!std::filesystem::exists(std::string(IncludeFolder) + "/woods.inc"))
    GTEST_SKIP() << "the renderer's include files are not installed (Debian package "
                    "povray-includes): comparison skipped";
  // The files leave finishes to the renderer's default, which a #default before the script
  // would change for the original alone.
  RenderComparison::POptions Options;
  Options.SearchPaths = {IncludeFolder};
  Options.Before = Options.Before.substr(0, Options.Before.find("#default"));
  const std::string Floor = "plane { y, -1.2 pigment { checker rgb 1 rgb 0.2 } }\n";
  const std::vector<std::string> Cases = {
      "#include \"textures.inc\"\n"
      "sphere { <-2, 0.3, 0>, 1.8 pigment { Sapphire_Agate } }\n"
      "box { -1.3, 1.3 rotate <20, 30, 0> translate <2.5, 0.3, 0> pigment { Brown_Agate } }\n",
      "#include \"glass.inc\"\n" + Floor +
          "sphere { <-2, 0.5, 0>, 1.6 pigment { rgb <0.8, 0.5, 0.3> } finish { F_Glass9 } }\n"
          "box { -1.2, 1.2 rotate <20, 30, 0> translate <2.5, 0.3, 0> "
          "pigment { rgb <0.3, 0.5, 0.8> } finish { F_Glass10 } }\n",
      "#include \"finish.inc\"\n#include \"textures.inc\"\n"
      "sphere { <-3, 0.5, 0>, 1.6 pigment { rgb <0.8, 0.5, 0.3> } finish { Glossy } }\n"
      "sphere { <0.5, 0.5, 0>, 1.6 texture { PinkAlabaster } }\n"
      "sphere { <3.8, 0.5, 0>, 1.6 pigment { rgb 0.15 } finish { specular 0.5 roughness 3 } }\n",
      "#include \"woods.inc\"\n"
      "box { -1.5, 1.5 rotate <20, 30, 0> translate <-2, 0.3, 0> texture { T_Wood32 } }\n"
      "sphere { <2.5, 0.3, 0>, 1.8 pigment { wood color_map { [0.8 rgb <1, 0, 0>] "
      "[0.2 rgb <0, 0, 1>] [0.5 rgb 1] } scale 0.5 } }\n",
      "#include \"orngwood.map\"\n"
      "sphere { <-2, 0.3, 0>, 1.8 pigment { wood color_map { M_Orangewood } scale 0.3 "
      "turbulence 0.1 } }\n"
      "box { -1.3, 1.3 rotate <20, 30, 0> translate <2.5, 0.3, 0> pigment { gradient x "
      "color_map { M_Orangewood } scale 2.6 translate -1.3*x } finish { ambient 0.6 } }\n",
      "#include \"textures.inc\"\n"
      "sphere { <-2, 0.3, 0>, 1.8 pigment { White_Marble frequency 2 } }\n"
      "box { -1.3, 1.3 rotate <20, 30, 0> translate <2.5, 0.3, 0> "
      "pigment { wood phase 0.3 color_map { [0 rgb 1] [1 rgb <1, 0, 0>] } scale 0.4 } "
      "normal { marble 1 frequency 2 } }\n",
      "#include \"textures.inc\"\n#include \"glass.inc\"\n" + Floor +
          "box { -1.2, 1.2 rotate <20, 30, 0> translate <-2.5, 0.3, 0> "
          "material { M_Orange_Glass texture { pigment { rgbf <1, 0.5, 0, 0.7> } } } }\n"
          "sphere { <2, 0.3, -1>, 1.8 material { texture { pigment { rgbf <1, 1, 1, 0.9> } } "
          "interior { I_Glass1 fade_color rgb <1, 0, 0> } interior { ior 1.2 } } }\n",
      "#include \"colors.inc\"\n#include \"skies.inc\"\n"
      "#declare Haze = fog { distance 2 color rgb <1, 0, 0> }\n"
      "sphere { <-2, 0.3, 0>, 1.8 pigment { rgb 1 } finish { reflection 0.8 } }\n"
      "box { -1.3, 1.3 rotate <20, 30, 0> translate <2.5, 0.3, 0> pigment { P_Cloud2 } }\n",
  };
  RenderComparison::ExpectAgreeWithPovRay(Cases, Options);
}

// The two include files that bound their shapes with bounded_by, and scenes that use them: the
// import leaves every bounded_by out, with one warning, and renders as povray does with them.
TEST(Render, ShapesBoundedByRenderAsPovRayRendersThem) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): comparison skipped";
  if (!std::filesystem::exists(std::string(IncludeFolder) + "/chars.inc"))
    GTEST_SKIP() << "the renderer's include files are not installed (Debian package "
                    "povray-includes): comparison skipped";
  RenderComparison::POptions Options;
  Options.SearchPaths = {IncludeFolder};
  const std::vector<std::string> Cases = {
      "#include \"chars.inc\"\n"
      "union { object { char_A translate -4 * x } object { char_P } object { char_B "
      "translate 4 * x } translate <-2, -2, 0> scale 0.6 }\n",
      "#include \"shapes.inc\"\n#include \"shapes2.inc\"\n"
      "object { Tetrahedron translate <-3.5, 0, 0> }\n"
      "object { Dodecahedron rotate <20, 30, 0> }\n"
      "object { Icosahedron translate <3.5, 0, 0> }\n",
      // Bounds that hold their shapes, one of them the shape's clip, which it has none of.
      "sphere { 0, 2.5 bounded_by { box { -2.5, 2.5 } } }\n"
      "box { <2.5, -1, -1>, <4.5, 1, 1> bounded_by { clipped_by } }\n",
  };
  for (const std::string &Text : Cases) {
    SCOPED_TRACE(Text);
    const PIncludeImport Import = ImportWithIncludes(Text);
    EXPECT_EQ(Import.Error, "");
    EXPECT_EQ(std::count(Import.Warnings.begin(), Import.Warnings.end(),
                         "'bounded_by' is not currently supported by Tavrel3D - left out: the "
                         "shapes it bounds are shown whole"),
              1);
  }
  RenderComparison::ExpectAgreeWithPovRay(Cases, Options);
}

int Occurrences(const std::string &Text, const std::string &Part) {
  int Count = 0;
  for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
    ++Count;
  return Count;
}

// A deprecated declaration stands; its message comes at the first use with once, at every use
// without, as povray gives it. glass_old.inc declares its textures so.
TEST(Render, DeprecatedDeclarationsWarnAsPovRayDoes) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): comparison skipped";
  if (!std::filesystem::exists(std::string(IncludeFolder) + "/glass_old.inc"))
    GTEST_SKIP() << "the renderer's include files are not installed (Debian package "
                    "povray-includes): comparison skipped";
  const std::string Text = "#include \"glass_old.inc\"\n"
                           "#declare deprecated once \"Once message\" A = 1;\n"
                           "#declare deprecated \"Every message\" B = 2;\n"
                           "#declare C = A + A + B + B;\n"
                           "#if (C != 6) #error \"the deprecated values do not stand\" #end\n"
                           "sphere { 0, 1 texture { T_Glass1 } }\n"
                           "sphere { x, 1 texture { T_Glass1 } }\n";
  std::string Log;
  ASSERT_TRUE(PovRayParses(Text, Log)) << Log;
  // povray wraps its messages at 80 columns, going on with a blank.
  Log = std::regex_replace(Log, std::regex("\n "), " ");
  const PIncludeImport Import = ImportWithIncludes(Text);
  EXPECT_EQ(Import.Error, "");
  std::string Warnings;
  for (const std::string &Warning : Import.Warnings)
    Warnings += Warning + "\n";
  const char *const Messages[] = {
      "Once message", "Every message",
      "See notes in glass_old.inc regarding use of this deprecated texture: T_Glass1"};
  for (const char *Message : Messages) {
    SCOPED_TRACE(Message);
    const int PovRayCount = Occurrences(Log, std::string("Parse Warning: ") + Message);
    EXPECT_EQ(Occurrences(Warnings, std::string(Message) + "\n"), PovRayCount) << Log;
    EXPECT_GT(PovRayCount, 0);
  }
  EXPECT_EQ(Occurrences(Warnings, "Every message\n"), 2);
}

// The places ("file:line", the file without its folders) at which the importer warns of Text,
// whose include file old.inc holds Included.
std::vector<std::string> ImportWarningPlaces(const std::string &Text, const std::string &Included) {
  SaveSeed(Text);
  Support::RegisterKernelFactories();
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  TRVLImporterOptions ImporterOptions;
  PPovParser Parser(&ImporterOptions);
  std::vector<std::string> Places;
  std::string Error;
  Parser.OnError = [&Error](int, const char *Message, const char *) { Error = Message; };
  Parser.OnWarning = [&Places](int Line, const char *, const char *File) {
    const std::string Name = File != nullptr && File[0] != '\0' ? File : "scene.pov";
    Places.push_back(std::filesystem::path(Name).filename().string() + ":" +
                     std::to_string(Line + 1));
  };
  FakeEditorFiles Editor;
  Editor.Set("/render/scene.pov", Text);
  Editor.Set("/render/old.inc", Included);
  Parser.Parse(Scene.get(), "/render/scene.pov", &Editor);
  EXPECT_EQ(Error, "");
  return Places;
}

// The places at which povray's log warns ("File '<name>' line <n>: Parse Warning").
std::vector<std::string> PovRayWarningPlaces(const std::string &Log) {
  std::vector<std::string> Places;
  const std::regex Warning("File '([^']*)' line ([0-9]+): Parse Warning");
  for (auto It = std::sregex_iterator(Log.begin(), Log.end(), Warning);
       It != std::sregex_iterator(); ++It)
    Places.push_back(std::filesystem::path((*It)[1].str()).filename().string() + ":" +
                     (*It)[2].str());
  return Places;
}

// A form that version 3.7 calls old (a plain reflection colour, reflection_exponent outside a
// reflection block, a colour map entry with two positions) is the own syntax of a file read under
// an older #version, a whole scene or an include file that sets its own and restores the one it
// found, as Debian's do: povray says nothing of it there, and neither does the importer. What
// povray warns of under any version the importer warns of too. Under 3.7 itself povray is silent
// as well, where the importer still points the old form out: those places are its own.
TEST(Render, WarningsUnderAnOlderVersionAreWherePovRayWarns) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): comparison skipped";
  const std::string Reflection = "sphere { 0, 1 finish { reflection 0.5 } }\n";
  const std::string Exponent = "sphere { 0, 1 finish { reflection_exponent 0.5 } }\n";
  const std::string OldMap =
      "sphere { 0, 1 pigment { gradient x color_map { [0 0.5 color rgb 0 color rgb 1] } } }\n";
  const std::string Alpha = "sphere { 0, 1 pigment { color rgb 1 alpha 0.5 } }\n";
  const std::string Suspicious = "sphere { 0, 1 pigment { color rgb <1, 1, 1, 1> } }\n";
  const std::string Gamma = "global_settings { assumed_gamma 1 }\n";
  // An include file as Debian writes them: its own version for its declarations, the one it
  // found put back at its end.
  const auto OwnVersion = [](const std::string &Version, const std::string &Body) {
    return "#declare Found_Version = version;\n#version " + Version + ";\n" + Body +
           "#version Found_Version;\n";
  };
  const struct {
    const char *Name;
    std::string Scene;
    std::string Included;
    std::vector<std::string> Warned;       // by both
    std::vector<std::string> ImporterOnly; // under 3.7, where povray is silent
  } Cases[] = {
      {"3.5: reflection", "#version 3.5;\n" + Gamma + Reflection, "", {}, {}},
      {"3.6: reflection_exponent", "#version 3.6;\n" + Gamma + Exponent, "", {}, {}},
      {"3.6: two positions", "#version 3.6;\n" + Gamma + OldMap, "", {}, {}},
      {"3.5: alpha", "#version 3.5;\n" + Gamma + Alpha, "", {"scene.pov:3"}, {}},
      {"3.6: rgb of four", "#version 3.6;\n" + Gamma + Suspicious, "", {"scene.pov:3"}, {}},
      {"3.7: reflection", "#version 3.7;\n" + Gamma + Reflection, "", {}, {"scene.pov:3"}},
      {"3.7: two positions", "#version 3.7;\n" + Gamma + OldMap, "", {}, {"scene.pov:3"}},
      {"3.7 including a 3.5 file",
       "#version 3.7;\n" + Gamma + "#include \"old.inc\"\n" + Reflection,
       OwnVersion("3.5", Reflection + Exponent + OldMap + Alpha),
       {"old.inc:6"},
       {"scene.pov:4"}},
      {"3.6 including a 3.5 file",
       "#version 3.6;\n" + Gamma + "#include \"old.inc\"\n" + OldMap,
       OwnVersion("3.5", Reflection + Suspicious),
       {"old.inc:4"},
       {}},
  };
  std::vector<std::filesystem::path> Folders;
  std::vector<std::string> Logs(std::size(Cases));
  for (const auto &Case : Cases) {
    Folders.push_back(ParseFolder());
    std::ofstream(Folders.back() / "old.inc", std::ios::binary) << Case.Included;
  }
  std::vector<char> Parsed(std::size(Cases), 0);
  Testing::RunConcurrently(std::size(Cases), [&](std::size_t i) {
    Parsed[i] = PovRayParsesIn(Folders[i], Cases[i].Scene, Logs[i]) ? 1 : 0;
  });
  for (std::size_t i = 0; i < std::size(Cases); ++i) {
    const auto &Case = Cases[i];
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Parsed[i] != 0) << Logs[i];
    EXPECT_EQ(PovRayWarningPlaces(Logs[i]), Case.Warned) << Logs[i];
    std::vector<std::string> Expected = Case.Warned;
    Expected.insert(Expected.end(), Case.ImporterOnly.begin(), Case.ImporterOnly.end());
    std::vector<std::string> Warned = ImportWarningPlaces(Case.Scene, Case.Included);
    std::sort(Expected.begin(), Expected.end());
    std::sort(Warned.begin(), Warned.end());
    EXPECT_EQ(Warned, Expected);
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
