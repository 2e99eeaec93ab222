// Scripts that povray 3.7 reads and that the importer once refused or read otherwise, each judged
// by povray's own answer: what its #debug output prints, what it renders, or that it refuses too.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// Probes that print "F<n>|<answer>" through #debug; sub/f6.inc and sub/f7.inc lie beside them.
const char *const FrontEndProbes[] = {
    // A name being declared is declared again by the macro its value runs, at any depth.
    "#macro M1() #local R1 = 1; R1 #end #local R1 = M1(); "
    "#debug concat(\"F1|\", str(R1, 0, 0), \"\\n\")\n",
    "#macro Fact2(N) #if (N <= 1) #local R2 = 1; #else #local R2 = N * Fact2(N - 1); #end R2 #end "
    "#declare F2 = Fact2(5); #debug concat(\"F2|\", str(F2, 0, 0), \"\\n\")\n",
    "#macro Deep3(N) #if (N <= 0) #local D3 = 0; #else #local D3 = 1 + Deep3(N - 1); #end D3 #end "
    "#declare D3 = Deep3(60); #debug concat(\"F3|\", str(D3, 0, 0), \"\\n\")\n",
    // Declarations without ';' followed by a directive that uses them.
    "#declare A4 = array[2] {1, 2}\n#debug concat(\"F4|\", str(A4[1], 0, 0), \"\\n\")\n",
    "#macro S5() #local T5 = \"ab\" #debug concat(\"F5|\", T5, \"\\n\") #end S5()\n",
    // #include of string expressions.
    "#declare Inc6 = \"sub/f6.inc\"; #include Inc6 #debug concat(\"F6|\", str(V6, 0, 0), "
    "\"\\n\")\n",
    "#declare Dir7 = \"sub/\"; #include concat(Dir7, \"f7.inc\") "
    "#debug concat(\"F7|\", str(V7, 0, 0), \"\\n\")\n",
    // An object declared without ';' in a macro, then used by a directive of the body.
    "#macro O8() #local S8 = sphere { 0, 1 } #ifdef (S8) #debug \"F8|set\\n\" #end #end O8()\n",
};

std::map<int, std::string> FrontEndProbeLines(const std::string &Text) {
  std::map<int, std::string> Lines;
  std::istringstream In(Text);
  std::string Line;
  while (std::getline(In, Line)) {
    const std::string::size_type F = Line.find('F');
    const std::string::size_type Bar = Line.find('|', F == std::string::npos ? 0 : F);
    if (F == std::string::npos || Bar == std::string::npos || Bar == F + 1 ||
        Line.find_first_not_of("0123456789", F + 1) != Bar)
      continue;
    Lines[std::stoi(Line.substr(F + 1, Bar - F - 1))] = Line.substr(Bar + 1);
  }
  return Lines;
}

// A fresh folder under the temporary folder, with a home for the renderer.
std::filesystem::path FreshFolder(const std::string &Name) {
  namespace fs = std::filesystem;
  static int Count = 0;
  const fs::path Folder =
      fs::temp_directory_path() /
      ("tavrel_front_" + Name + "_" + std::to_string(::getpid()) + "_" + std::to_string(++Count));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  return Folder;
}

// Runs povray on File in Folder; its console output, and whether it succeeded. A start that
// failed for want of threads is made again (Testing::RunPovRay).
bool RunPovRay(const std::filesystem::path &Folder, const std::string &File, std::string &Log) {
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() + "' timeout 120 povray +I" + File +
                              " -O/dev/null +W8 +H6 -D -V > povray.log 2>&1";
  const int Status = Testing::RunPovRay(Command, Folder / "povray.log");
  std::ifstream In(Folder / "povray.log");
  Log.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  // On a machine loaded far past its cores povray 3.7 has been seen to print its parse error
  // ("File '...' line 10: Parse Error: ...") and then render what it had read and end with 0: the
  // error it printed is its verdict on the script. Its warnings ("Possible Parse Error: ...") are
  // not.
  return Status == 0 && Log.find(": Parse Error:") == std::string::npos;
}

struct PImportResult {
  std::string Debug;
  std::string Error; // "<none>" or "<line>: <text>"
  int Objects = 0;   // the objects the scene has afterwards
};

PImportResult ImportFile(const std::string &File) {
  Support::RegisterKernelFactories();
  TRVLImporterOptions Options;
  PPovParser Parser(&Options);
  std::unique_ptr<PScene> Target(PFactories::Factories().SceneFactory()->Create());
  PImportResult Result;
  Result.Error = "<none>";
  Parser.OnDebug = [&](int, const char *Text, const char *) {
    Result.Debug += std::string(Text).substr(std::string("user defined debug message - ").size());
  };
  Parser.OnError = [&](int Line, const char *Text, const char *) {
    Result.Error = std::to_string(Line) + ": " + Text;
  };
  Parser.Parse(Target.get(), File.c_str(), nullptr);
  Result.Objects = Target->ChildCount();
  return Result;
}

PImportResult ImportText(const std::filesystem::path &Folder, const std::string &Text) {
  SaveSeed(Text);
  std::ofstream(Folder / "scene.pov", std::ios::binary) << Text;
  return ImportFile((Folder / "scene.pov").string());
}

// A script whose lines end with End: a line comment, two objects, a block comment and a string
// over two lines each; with Error, a word povray cannot read on line 10.
std::string LineEndScript(const std::string &End, bool Error) {
  std::string Text = "// a comment" + End + "sphere { 0, 1 }" + End + "/* a block" + End +
                     "comment */" + End + "#declare S = \"a" + End + "b\";" + End + "box { 0, 1 }" +
                     End + End + "// one more comment" + End;
  return Error ? Text + "oops" + End : Text;
}

struct TLineEnd {
  const char *Name;
  const char *End;
};
const TLineEnd LineEnds[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};

// The line number at the start of povray's "File '...' line <n>:" in Log; 0 where there is none.
int PovRayErrorLine(const std::string &Log) {
  const std::string::size_type At = Log.find("' line ");
  return At == std::string::npos ? 0 : std::atoi(Log.c_str() + At + 7);
}

// povray's count of finite objects in Log; -1 where it printed none.
int PovRayObjects(const std::string &Log) {
  const std::string::size_type At = Log.find("Finite Objects:");
  return At == std::string::npos ? -1 : std::atoi(Log.c_str() + At + 15);
}

} // namespace

// LF, CR LF and a lone CR each end a line, as in povray: in comments, in strings and between
// tokens. The same script reads as the same objects over the same lines, and an error is
// reported on the same line, whichever it uses.
TEST(LineEnds, EveryLineEndGivesTheSameObjectsAndTheSameErrorLine) {
  namespace fs = std::filesystem;
  const fs::path Folder = FreshFolder("line-ends");
  const PImportResult WithLinefeeds = ImportText(Folder, LineEndScript("\n", true));
  for (const TLineEnd &End : LineEnds) {
    SCOPED_TRACE(End.Name);
    const PImportResult Read = ImportText(Folder, LineEndScript(End.End, false));
    EXPECT_EQ(Read.Error, "<none>");
    EXPECT_EQ(Read.Objects, 2);
    const PImportResult Refused = ImportText(Folder, LineEndScript(End.End, true));
    // Lines are counted from 0: the error is on the tenth.
    EXPECT_EQ(Refused.Error.substr(0, 3), "9: ") << Refused.Error;
    EXPECT_EQ(Refused.Error, WithLinefeeds.Error);
  }
  fs::remove_all(Folder);
}

// povray reads a script whose lines end with a lone CR as it reads any other: both objects, and
// the error on line 10.
TEST(Render, LoneCarriageReturnsEndLinesAsInPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder = FreshFolder("lone-cr");
  for (const bool Error : {false, true}) {
    SCOPED_TRACE(Error ? "with an error" : "without one");
    const PImportResult Ours = ImportText(Folder, LineEndScript("\r", Error));
    std::string Log;
    const bool Read = RunPovRay(Folder, "scene.pov", Log);
    EXPECT_EQ(Read, !Error) << Log;
    if (Error) {
      EXPECT_EQ(PovRayErrorLine(Log), 10) << Log;
      // The importer counts lines from 0, povray from 1.
      EXPECT_EQ(Ours.Error.substr(0, 3), std::to_string(PovRayErrorLine(Log) - 1) + ": ");
    } else {
      EXPECT_EQ(PovRayObjects(Log), 2) << Log;
      EXPECT_EQ(Ours.Objects, PovRayObjects(Log));
      EXPECT_EQ(Ours.Error, "<none>");
    }
  }
  fs::remove_all(Folder);
}

TEST(Render, FrontEndProbesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder = FreshFolder("probes");
  fs::create_directories(Folder / "sub");
  std::ofstream(Folder / "sub" / "f6.inc") << "#declare V6 = 6;\n";
  std::ofstream(Folder / "sub" / "f7.inc") << "#declare V7 = 7;\n";
  std::string Scene = "#version 3.7;\n";
  for (const char *Probe : FrontEndProbes)
    Scene += Probe;

  const PImportResult Ours = ImportText(Folder, Scene);
  ASSERT_EQ(Ours.Error, "<none>");
  std::string Log;
  ASSERT_TRUE(RunPovRay(Folder, "scene.pov", Log)) << Log;
  fs::remove_all(Folder);

  const std::map<int, std::string> Mine = FrontEndProbeLines(Ours.Debug);
  const std::map<int, std::string> Theirs = FrontEndProbeLines(Log);
  const int Count = static_cast<int>(sizeof FrontEndProbes / sizeof FrontEndProbes[0]);
  for (int i = 1; i <= Count; ++i) {
    SCOPED_TRACE("F" + std::to_string(i));
    ASSERT_EQ(Theirs.count(i), 1u) << Log;
    ASSERT_EQ(Mine.count(i), 1u) << Ours.Debug;
    EXPECT_EQ(Mine.at(i), Theirs.at(i));
  }
}

TEST(Render, MacroParametersAndMeshTexturesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *Scenes[] = {
      // A macro that declares its own object parameter again changes the caller's object.
      "#macro Move(S) #declare S = object { S translate <3, 0, 0> } #end\n"
      "#declare Ball = sphere { <-2, 0, 0>, 1.5 }\n"
      "Move(Ball)\n"
      "object { Ball }\n",
      "#macro Grow(S, F) #local S = object { S scale F } #declare Kept = S; #end\n"
      "#declare Box = box { -1, 1 }\n"
      "Grow(Box, 2)\n"
      "object { Kept }\n"
      "object { Box translate <-4, 0, 0> }\n",
      // A comma after a face's third texture index.
      "#declare Red = texture { pigment { rgb <1, 0.2, 0.1> } }\n"
      "#declare Blue = texture { pigment { rgb <0.1, 0.3, 1> } }\n"
      "mesh2 { vertex_vectors { 4, <-3, -2, 0>, <3, -2, 0>, <3, 2, 0>, <-3, 2, 0> } "
      "texture_list { 2, texture { Blue }, texture { Red } } "
      "face_indices { 2, <0, 1, 2>, 0, 1, 1, <0, 2, 3>, 1, 0, 0, } }\n",
  };
  const std::vector<::testing::AssertionResult> Results = RenderComparison::AgreeWithPovRay(
      std::vector<std::string>(std::begin(Scenes), std::end(Scenes)));
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Scenes[i]);
    EXPECT_TRUE(Results[i]);
  }
}

// The object keywords that the importer refuses by name, wherever an object can stand; povray
// reads every one of these scripts.
TEST(Render, RefusedObjectKeywordsAreNamedWhereverTheyStand) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const struct {
    const char *Keyword;
    const char *Object;
  } Objects[] = {
      {"quadric", "quadric { <1, 1, 1>, <0, 0, 0>, <0, 0, 0>, -1 }"},
      {"cubic", "cubic { <1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1> }"},
      {"quartic", "quartic { <1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                  "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1> }"},
      {"poly", "poly { 2, <1, 0, 0, 0, 1, 0, 0, 1, 0, -1> }"},
      {"isosurface", "isosurface { function { x * x + y * y + z * z - 1 } }"},
      {"parametric", "parametric { function { u } function { v } function { 0 } <0, 0>, <1, 1> }"},
      {"julia_fractal", "julia_fractal { <-0.083, 0, -0.83, -0.025> quaternion sqr }"},
  };
  // Each context puts the object on the fourth line of the script (line 3: lines count from 0);
  // the last declares it on the second and uses it on the fifth.
  const char *Contexts[] = {"\n\n%", "object {\n\n% }", "union { sphere { 0, 1 }\n\n% }",
                            "#declare Q =\n\n%;\nobject { Q }"};
  namespace fs = std::filesystem;
  // Each script in a folder of its own: the imports one after another, then povray's runs side
  // by side.
  std::vector<fs::path> Folders;
  std::vector<std::string> Texts;
  for (const auto &Object : Objects)
    for (const char *Context : Contexts) {
      std::string Text = Context;
      Text.replace(Text.find('%'), 1, Object.Object);
      Text = "#version 3.7;\n" + Text + "\n";
      SCOPED_TRACE(Text);
      Folders.push_back(FreshFolder("refused"));
      Texts.push_back(Text);
      const PImportResult Ours = ImportText(Folders.back(), Text);
      const std::string Refusal =
          std::string("'") + Object.Keyword + "' object is not currently supported by Tavrel3D";
      // A declared one is refused where it is used, naming where it was declared.
      if (Context == Contexts[3]) {
        EXPECT_EQ(Ours.Error, "4: " + Refusal + " - 'Q' is declared as one in \"" +
                                  (Folders.back() / "scene.pov").string() + "\" line 2");
      } else {
        EXPECT_EQ(Ours.Error, "3: " + Refusal);
      }
    }
  std::vector<std::string> Logs(Folders.size());
  std::vector<char> Read(Folders.size(), 0);
  Testing::RunConcurrently(Folders.size(), [&](std::size_t i) {
    Read[i] = RunPovRay(Folders[i], "scene.pov", Logs[i]) ? 1 : 0;
  });
  for (std::size_t i = 0; i < Folders.size(); ++i) {
    SCOPED_TRACE(Texts[i]);
    EXPECT_TRUE(Read[i] != 0) << Logs[i];
    fs::remove_all(Folders[i]);
  }
}

// Scripts that povray refuses as well (it fails), or that it reads while the importer refuses
// them by design: the importer's message names what it refused and where.
TEST(Render, RefusalsNameWhatAndWhere) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const struct {
    const char *Text;
    const char *Error;
    bool PovRayReads;
  } Cases[] = {
      // povray refuses an #else straight in a macro body where the macro is defined.
      {"#macro M()\n#else\n#end\n#debug \"after\"\n", "1: unexpected #else directive", false},
      {"#declare A = 1;\n#declare B = B + A;\n",
       "1: Identifier must be fully declared before it can be referenced: 'B'", false},
      {"\n#include \"missing.inc\"\n",
       "1: unable to locate file: 'missing.inc' (the importer has no search paths: add the "
       "folder that holds it in the options, under Importer options, Search paths)",
       false},
      // Values that are no finite number cannot be a shape's parameters.
      {"sphere { 0, 1 }\nsphere {\n<1e308 * 10 - 1e308 * 10, 0, 0>, 1 }\n",
       "2: value is not a finite number in 'sphere'", true},
      {"box { -1, 1\nscale 1e308 * 10 }\n", "1: value is not a finite number in 'box'", true},
      {"camera {\nfisheye location <0, 0, -5> }\n",
       "1: Currently only perspective and orthographic cameras are supported by Tavrel3D: "
       "'fisheye'",
       true},
      {"sphere { <0, 1, 2, 3, 4,\n>, 1 }\n", "0: '>' expected, but ',' found instead", false},
      // povray reads an #elseif after a false #if: the importer, which does not, says so there.
      {"#declare I = 2;\n#if (I = 1) sphere { 0, 1 }\n#elseif (I = 2) sphere { x, 1 }\n"
       "#else sphere { y, 1 } #end\n",
       "2: #elseif directive is not currently supported by Tavrel3D", true},
      // Two scripts povray refuses, refused with its meaning.
      {"#macro M(A, B) sphere { 0, A } #end\nM(3 > 2, \"x\")\n",
       "1: Expected 2 parameters but only 1 found", false},
      {"sphere { 0, 1\npigment { wood color_map { } } }\n",
       "1: Must have at least one color in color map", false},
      // A bounded_by is left out; a clip by the bound is refused with clipped_by.
      {"sphere { 0, 1 bounded_by { box { -1, 1 } }\nclipped_by { bounded_by } }\n",
       "1: 'clipped_by' keyword is not currently supported by Tavrel3D", true},
      {"sphere { 0, 1 }\n\x0e\n", "1: Ilegal Character In File: code 14", false},
  };
  namespace fs = std::filesystem;
  // Each script in a folder of its own: the imports one after another, then povray's runs side
  // by side.
  std::vector<fs::path> Folders;
  for (const auto &Case : Cases) {
    const std::string Text = std::string("#version 3.7;\n") + Case.Text;
    SCOPED_TRACE(Text);
    Folders.push_back(FreshFolder("messages"));
    const PImportResult Ours = ImportText(Folders.back(), Text);
    // The script starts with the version line: lines move by one.
    const std::string::size_type Colon = std::string(Case.Error).find(':');
    const std::string Expected =
        std::to_string(std::stoi(std::string(Case.Error).substr(0, Colon)) + 1) +
        std::string(Case.Error).substr(Colon);
    EXPECT_EQ(Ours.Error, Expected);
  }
  std::vector<std::string> Logs(Folders.size());
  std::vector<char> Read(Folders.size(), 0);
  Testing::RunConcurrently(Folders.size(), [&](std::size_t i) {
    Read[i] = RunPovRay(Folders[i], "scene.pov", Logs[i]) ? 1 : 0;
  });
  for (std::size_t i = 0; i < Folders.size(); ++i) {
    SCOPED_TRACE(std::string("#version 3.7;\n") + Cases[i].Text);
    EXPECT_EQ(Read[i] != 0, Cases[i].PovRayReads) << Logs[i];
    fs::remove_all(Folders[i]);
  }
}

// A stream that failed before it was given (a file that could not be opened) does not read as an
// empty text.
TEST(Tokenizer, AStreamThatFailedBeforeItWasGivenIsRefused) {
  std::ifstream Missing("/nonexistent/tavrel/scene.pov");
  ASSERT_TRUE(Missing.fail());
  PPovTokenizer T;
  T.SetStream(&Missing);
  for (int Call = 0; Call < 3; ++Call) {
    SCOPED_TRACE(Call);
    std::string Error = "<none>";
    try {
      if (Call == 0)
        T.GetNextToken();
      else if (Call == 1)
        T.PeekChar();
      else
        T.SkipToNextDirective();
    } catch (PParserException &E) {
      Error = E.Message;
    }
    EXPECT_EQ(Error, "unable to read file");
  }
}

// Without the program's image loader (an import run apart from it) a height field's image cannot
// be read for its preview: refused by name at its line, where povray renders it.
TEST(Render, HeightFieldWithoutImageLoaderIsRefusedByName) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder = FreshFolder("heightfield");
  const fs::path Image = Folder / "hills.pgm";
  {
    std::ofstream Out(Image, std::ios::binary);
    Out << "P5\n4 4\n255\n";
    for (int i = 0; i < 16; ++i)
      Out.put(static_cast<char>(i * 16));
  }
  ASSERT_FALSE(PBitmapConverter::BitmapConverter().OnGetBitmap);
  const PImportResult Ours =
      ImportText(Folder, "#version 3.7;\nheight_field {\npgm \"" + Image.string() + "\" }\n");
  EXPECT_EQ(Ours.Error, "2: height field image cannot be read: no image loader is installed: '" +
                            Image.string() + "'");
  std::string Log;
  EXPECT_TRUE(RunPovRay(Folder, "scene.pov", Log)) << Log;
  fs::remove_all(Folder);
}

} // namespace ParserTest
} // namespace RVL
