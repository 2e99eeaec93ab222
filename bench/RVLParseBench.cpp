// A whole import of a generated script of about a million tokens, background statements whose
// colours are expressions, against a plain pass that reads the same bytes one character at a
// time from the same kind of stream. The import should cost no more than ten times the plain
// pass; the ratio benchmark times both side by side and reports their costs and the ratio.
//
// A second scene runs a 200,000-pass #while whose body calls a macro (one argument by value, one
// by reference), writes an array element and builds a string with concat. Debian's povray 3.7
// parses the same scene side by side; the import should take no longer than the parse time that
// povray reports (ratio at most 1).
//
// A third scene declares normals and densities (5,000, 10,000 and 20,000 declarations, half of
// each) with warps, turbulence, wave modifiers, lists and maps; the import should grow linearly
// with their number (the counter us_per_declaration stays flat) and take no longer than the parse
// time that povray reports for the same file (ratio at most 1).
//
// Two more read the renderer's colour, texture, metal and wood files through a search path: alone,
// and followed by about 20,000 objects of every builder kind wearing their textures and materials;
// each import should take no longer than povray's parse of the same file.
//
// The last imports a corpus of 120 scenes of our own making, each using one group of the
// renderer's include files, macros, #while loops, arrays and strings, beside povray's parse of
// each: the median ratio should be at most 1 and none above 1.5.
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "fuzz/RVLSceneFileSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// About a million tokens.
const std::string &Script() {
  static const std::string Text = [] {
    const std::string Block =
        "background { color rgb <0.25, 0.5 * 2 - 0.5, (1 + 2) / 3> * 0.5 + 0.1 } // sky\n"
        "background { rgbt <1, 0.5, 0, 0.3> filter 0.2 }\n"
        "background { color red 1 - 0.5 green (0.5 < 1 ? 0.75 : 0.25) blue -x.x + 1 }\n";
    std::string Result;
    // 77 tokens a block.
    for (int i = 0; i < 15200; ++i)
      Result += Block;
    return Result;
  }();
  return Text;
}

class OneFile : public RVLTextEditorManager, public RVLTextFile {
public:
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<OneFile *>(this) : nullptr;
  }
  std::string FileName() const override { return "/bench/scene.pov"; }
  std::string EditorText() const override { return Script(); }
};

// One import; answers the tokens read. A failed import stops the benchmark.
long long Import(RVL::PPovParser &Parser, RVL::PScene &Scene, OneFile &Editor) {
  long long Tokens = 0;
  Parser.OnProgress = [&](int, int, int, const char *, bool &) { Tokens = Parser.FTokenCount; };
  Parser.OnError = [](int Line, const char *Text, const char *) {
    std::fprintf(stderr, "import failed at line %d: %s\n", Line, Text);
    std::abort();
  };
  Parser.Parse(&Scene, "/bench/scene.pov", &Editor);
  return Tokens;
}

long long ReadCharacters() {
  std::istringstream In(Script(), std::ios::binary);
  long long Sum = 0;
  for (int c = In.get(); c != std::char_traits<char>::eof(); c = In.get())
    Sum += c;
  return Sum;
}

struct Importer {
  Importer() {
    RVL::Support::RegisterKernelFactories();
    Scene.reset(RVL::PFactories::Factories().SceneFactory()->Create());
    Parser.reset(new RVL::PPovParser(&Options));
  }
  RVL::TRVLImporterOptions Options;
  std::unique_ptr<RVL::PScene> Scene;
  std::unique_ptr<RVL::PPovParser> Parser;
  OneFile Editor;
};

void BM_Parse(benchmark::State &state) {
  Importer I;
  long long Tokens = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Tokens = Import(*I.Parser, *I.Scene, I.Editor));
  state.counters["tokens"] = static_cast<double>(Tokens);
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                          static_cast<long long>(Script().size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Both in turn; counters: milliseconds of each and their ratio (target: 10 at most).
void BM_ParseRatio(benchmark::State &state) {
  Importer I;
  double ParseMs = 0, PlainMs = 0;
  for (auto _ : state) {
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Import(*I.Parser, *I.Scene, I.Editor));
    const auto Middle = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadCharacters());
    const auto End = std::chrono::steady_clock::now();
    ParseMs += std::chrono::duration<double, std::milli>(Middle - Start).count();
    PlainMs += std::chrono::duration<double, std::milli>(End - Middle).count();
  }
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_parse"] = ParseMs / Iterations;
  state.counters["ms_plain"] = PlainMs / Iterations;
  state.counters["ratio"] = ParseMs / PlainMs;
}
BENCHMARK(BM_ParseRatio)->Unit(benchmark::kMillisecond);

const char *const LoopScene = "#declare A = array[100];\n"
                              "#declare S = \"\";\n"
                              "#declare Total = 0;\n"
                              "#macro Step(V, R)\n"
                              "  #declare R = R + V;\n"
                              "#end\n"
                              "#declare I = 0;\n"
                              "#while (I < 200000)\n"
                              "  Step(I * 0.5, Total)\n"
                              "  #declare A[mod(I, 100)] = I;\n"
                              "  #declare S = concat(\"s\", str(mod(I, 10), 0, 0));\n"
                              "  #declare I = I + 1;\n"
                              "#end\n";

class LoopFile : public RVLTextEditorManager, public RVLTextFile {
public:
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<LoopFile *>(this) : nullptr;
  }
  std::string FileName() const override { return "/bench/loop.pov"; }
  std::string EditorText() const override { return LoopScene; }
};

// The parse time in seconds that povray 3.7 reports for the scene in File; negative when povray
// cannot be run.
double PovRayParseSeconds(const std::string &File) {
  const std::string Command = "povray -D +W1 +H1 +I" + File + " +O/dev/null 2>&1";
  FILE *Pipe = ::popen(Command.c_str(), "r");
  if (Pipe == nullptr)
    return -1;
  double Seconds = -1;
  char Line[512];
  while (std::fgets(Line, sizeof Line, Pipe) != nullptr) {
    const char *Parse = std::strstr(Line, "Parse Time:");
    const char *Open = Parse != nullptr ? std::strchr(Parse, '(') : nullptr;
    if (Open != nullptr)
      Seconds = std::strtod(Open + 1, nullptr);
  }
  ::pclose(Pipe);
  return Seconds;
}

void BM_WhileMacroRatio(benchmark::State &state) {
  Importer I;
  LoopFile Editor;
  char Folder[] = "/tmp/RVLParseBenchXXXXXX";
  if (::mkdtemp(Folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string File = std::string(Folder) + "/loop.pov";
  std::ofstream(File, std::ios::binary) << LoopScene;
  double OursMs = 0, PovRayMs = 0;
  for (auto _ : state) {
    I.Parser->OnError = [](int Line, const char *Text, const char *) {
      std::fprintf(stderr, "import failed at line %d: %s\n", Line, Text);
      std::abort();
    };
    const auto Start = std::chrono::steady_clock::now();
    I.Parser->Parse(I.Scene.get(), "/bench/loop.pov", &Editor);
    const auto End = std::chrono::steady_clock::now();
    OursMs += std::chrono::duration<double, std::milli>(End - Start).count();
    const double Seconds = PovRayParseSeconds(File);
    if (Seconds < 0) {
      state.SkipWithError("povray did not report a parse time");
      break;
    }
    PovRayMs += Seconds * 1000;
  }
  ::unlink(File.c_str());
  ::rmdir(Folder);
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_ours"] = OursMs / Iterations;
  state.counters["ms_povray"] = PovRayMs / Iterations;
  state.counters["ratio"] = PovRayMs > 0 ? OursMs / PovRayMs : 0;
}
BENCHMARK(BM_WhileMacroRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pairs declared normals and as many densities.
std::string OpticalsScene(int Pairs) {
  std::string Result;
  for (int i = 0; i < Pairs; ++i) {
    const std::string N = std::to_string(i);
    switch (i % 4) {
    case 0:
      Result += "#declare N" + N + " = normal { bumps 0.5 scale 0.2 warp { repeat x*0.5 flip y } "
                "turbulence 0.3 octaves 3 }\n#declare D" + N +
                " = density { spherical density_map { [0 rgb 0] [1 rgb 1] } "
                "warp { turbulence 0.2 } scale 2 }\n";
      break;
    case 1:
      Result += "#declare N" + N + " = normal { checker normal { dents 0.3 }, normal { ripples "
                "0.6 frequency 2 }, 0.5 rotate 30*y }\n#declare D" + N +
                " = density { checker density { rgb 1 } density { rgb 0.5 } omega 0.6 }\n";
      break;
    case 2:
      Result += "#declare N" + N + " = normal { marble 0.4 sine_wave slope_map { [0 <0, 1>] "
                "[1 <1, 0>] } warp { black_hole 0, 1 strength 2 } }\n#declare D" + N +
                " = density { bozo color_map { [0 rgb 0] [1 rgb 1] } lambda 3 translate x }\n";
      break;
    default:
      Result += "#declare N" + N + " = normal { average normal_map { [1 bumps 0.5] "
                "[1 wrinkles scale 0.3] } warp { planar y, 1 } }\n#declare D" + N +
                " = density { rgb 0.5 ramp_wave warp { cylindrical orientation y } }\n";
    }
  }
  return Result;
}

// One script open in the editor under a name.
class ScriptFile : public RVLTextEditorManager, public RVLTextFile {
public:
  ScriptFile(std::string Name, const std::string &Text) : FName(std::move(Name)), FText(Text) {}
  int Count() const override { return 1; }
  RVLTextFile *File(int Index) const override {
    return Index == 0 ? const_cast<ScriptFile *>(this) : nullptr;
  }
  std::string FileName() const override { return FName; }
  std::string EditorText() const override { return FText; }

private:
  std::string FName;
  const std::string &FText;
};

// Imports Text into a new scene per iteration (only the import is timed) and has povray parse the
// same file in turn. Counters: milliseconds of each and their ratio.
void ImportAgainstPovRay(benchmark::State &state, const std::string &Name, const std::string &Text,
                         const std::vector<std::string> &SearchPaths = {}) {
  RVL::Support::RegisterKernelFactories();
  RVL::TRVLImporterOptions Options;
  if (!SearchPaths.empty())
    Options.SearchPathsOptions()->AssignSearchPaths(SearchPaths);
  RVL::PPovParser Parser(&Options);
  ScriptFile Editor("/bench/" + Name, Text);
  char Folder[] = "/tmp/RVLParseBenchXXXXXX";
  if (::mkdtemp(Folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string File = std::string(Folder) + "/" + Name;
  std::ofstream(File, std::ios::binary) << Text;
  double OursMs = 0, PovRayMs = 0;
  for (auto _ : state) {
    std::unique_ptr<RVL::PScene> Scene(RVL::PFactories::Factories().SceneFactory()->Create());
    Parser.OnError = [](int Line, const char *Message, const char *) {
      std::fprintf(stderr, "import failed at line %d: %s\n", Line, Message);
      std::abort();
    };
    const auto Start = std::chrono::steady_clock::now();
    Parser.Parse(Scene.get(), Editor.FileName().c_str(), &Editor);
    const auto End = std::chrono::steady_clock::now();
    OursMs += std::chrono::duration<double, std::milli>(End - Start).count();
    const double Seconds = PovRayParseSeconds(File);
    if (Seconds < 0) {
      state.SkipWithError("povray did not report a parse time");
      break;
    }
    PovRayMs += Seconds * 1000;
  }
  ::unlink(File.c_str());
  ::rmdir(Folder);
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_ours"] = OursMs / Iterations;
  state.counters["ms_povray"] = PovRayMs / Iterations;
  state.counters["ratio"] = PovRayMs > 0 ? OursMs / PovRayMs : 0;
}

// The argument: the number of declarations, normals and densities alike.
void BM_OpticalsRatio(benchmark::State &state) {
  const int Declarations = static_cast<int>(state.range(0));
  ImportAgainstPovRay(state, "opticals.pov", OpticalsScene(Declarations / 2));
  state.counters["us_per_declaration"] = state.counters["ms_ours"] * 1000 / Declarations;
}
BENCHMARK(BM_OpticalsRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000);

const std::vector<std::string> &RendererIncludeFolder() {
  static const std::vector<std::string> Folders = {"/usr/share/povray-3.7/include"};
  return Folders;
}

const char *const IncludedFilesHeader = "#include \"colors.inc\"\n#include \"textures.inc\"\n"
                                        "#include \"metals.inc\"\n#include \"woods.inc\"\n";

// The renderer's colour, texture, metal and wood files and nothing else: a few thousand
// declarations read through the search path (target: no slower than povray).
void BM_IncludedFilesRatio(benchmark::State &state) {
  static const std::string Text = IncludedFilesHeader;
  ImportAgainstPovRay(state, "included.pov", Text, RendererIncludeFolder());
}
BENCHMARK(BM_IncludedFilesRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// About 20,000 objects, one of every builder kind in turn, wearing the files' textures and
// materials (target: no slower than povray).
const std::string &ObjectsScene() {
  static const std::string Text = [] {
    static const char *const Textures[] = {"T_Wood1", "T_Brass_3C", "Jade", "Cork",
                                           "T_Gold_1A", "Polished_Chrome", "T_Silver_3B"};
    static const char *const Shapes[] = {
        "sphere { 0, 1",
        "box { -1, 1",
        "cylinder { 0, y, 0.5",
        "cone { 0, 1, y, 0.2",
        "torus { 1, 0.25",
        "disc { 0, y, 1, 0.2",
        "superellipsoid { <0.5, 0.3>",
        "blob { threshold 0.5 sphere { 0, 1, 1 } cylinder { 0, x, 0.5, 1 }",
        "prism { linear_sweep linear_spline 0, 1, 4, <0, 0>, <1, 0>, <0, 1>, <0, 0>",
        "lathe { linear_spline 3, <0, 0>, <1, 1>, <0, 2>",
        "sor { 4, <0, 0>, <1, 0.5>, <0.5, 1>, <0.8, 1.5>",
        "polygon { 4, <0, 0>, <1, 0>, <0, 1>, <0, 0>",
        "mesh { triangle { 0, x, y } triangle { x, y, z }",
        "text { ttf \"timrom.ttf\" \"Tavrel\" 0.2, 0",
        "union { sphere { 0, 1 } box { 0, 1 }",
        "difference { box { -1, 1 } sphere { 0, 1.2 }",
        "light_source { <0, 10, 0> color rgb 0.01",
    };
    std::string Result = IncludedFilesHeader;
    const int ShapeCount = sizeof Shapes / sizeof Shapes[0];
    for (int i = 0; i < 20000; ++i) {
      const int Kind = i % ShapeCount;
      const std::string Where = " translate <" + std::to_string(i % 100) + ", " +
                                std::to_string(i / 100 % 10) + ", " + std::to_string(i / 1000) + ">";
      Result += Shapes[Kind];
      if (Kind == ShapeCount - 1)
        Result += Where + " }\n";
      else if (i % 5 == 0)
        Result += " material { M_Glass }" + Where + " }\n";
      else
        Result += std::string(" texture { ") + Textures[i % 7] + " }" + Where + " }\n";
    }
    return Result;
  }();
  return Text;
}

void BM_TwentyThousandObjectsRatio(benchmark::State &state) {
  ImportAgainstPovRay(state, "objects.pov", ObjectsScene(), RendererIncludeFolder());
}
BENCHMARK(BM_TwentyThousandObjectsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The corpus: 120 scenes of our own making

// Each scene includes the renderer's colour file and one group of its other files, declares
// arrays of the group's textures and colours, defines macros, lays out a grid of objects in a
// #while loop whose size varies from scene to scene, and builds strings for text objects.
struct CorpusGroup {
  const char *Includes;
  const char *Textures; // four textures, an array's initialiser
  const char *Extra;    // statements that use the group's macros or declarations
};

const CorpusGroup CorpusGroups[] = {
    {"#include \"textures.inc\"\n", "Cork, Rosewood, Brass_Texture, PinkAlabaster",
     "sphere { <0, 1, 4>, 1 pigment { Candy_Cane } }\n"
     "box { <-8, 0, 6>, <8, 3, 6.5> material { M_Glass } }\n"},
    {"#include \"metals.inc\"\n#include \"golds.inc\"\n",
     "T_Brass_3C, T_Gold_1A, T_Chrome_2A, T_Silver_3B",
     "sphere { <0, 1, 4>, 1 texture { T_Gold_5E } }\n"},
    {"#include \"woods.inc\"\n", "T_Wood1, T_Wood10, T_Wood20, T_Wood30",
     "box { <-8, 0, 6>, <8, 3, 6.5> texture { T_Wood35 rotate 90*y } }\n"},
    {"#include \"stones.inc\"\n", "T_Stone1, T_Stone8, T_Stone15, T_Stone22",
     "box { <-8, 0, 6>, <8, 3, 6.5> texture { T_Grnt9 } }\n"},
    {"#include \"glass.inc\"\n",
     "texture { pigment { Col_Glass_Ruby } finish { F_Glass5 } }, "
     "texture { pigment { Col_Glass_Green } finish { F_Glass6 } }, "
     "texture { pigment { Col_Glass_Orange } finish { F_Glass7 } }, "
     "texture { pigment { Col_Glass_Bluish } finish { F_Glass8 } }",
     "sphere { <0, 1, 4>, 1 pigment { Col_Glass_Clear } finish { F_Glass9 } "
     "interior { I_Glass1 } }\n"},
    {"#include \"shapes.inc\"\n#include \"transforms.inc\"\n",
     "texture { pigment { Red } }, texture { pigment { Green } }, "
     "texture { pigment { Blue } }, texture { pigment { Yellow } }",
     "object { Round_Box(<-1, 0, -1>, <1, 1.5, 1>, 0.2, 0) pigment { Orange } "
     "translate <4, 0, 5> }\n"
     "object { Wire_Box(<-1, 0, -1>, <1, 1.5, 1>, 0.05, 0) pigment { White } "
     "translate <-4, 0, 5> }\n"
     "object { Round_Cylinder(<0, 0, 0>, <0, 2, 0>, 0.6, 0.1, 0) pigment { Cyan } "
     "transform { Rotate_Around_Trans(20*z, <0, 1, 5>) } translate 5*z }\n"},
    {"#include \"finish.inc\"\n#include \"skies.inc\"\n",
     "texture { pigment { Red } finish { Shiny } }, "
     "texture { pigment { Green } finish { Phong_Glossy } }, "
     "texture { pigment { Blue } finish { Dull } }, "
     "texture { pigment { Yellow } finish { Glossy } }",
     "sky_sphere { S_Cloud1 }\n"},
    {"#include \"rand.inc\"\n#include \"math.inc\"\n#include \"strings.inc\"\n",
     "texture { pigment { Red } }, texture { pigment { Green } }, "
     "texture { pigment { Blue } }, texture { pigment { Yellow } }",
     "#declare Samples = array[20];\n"
     "#declare K = 0;\n"
     "#while (K < 20)\n"
     "  #declare Samples[K] = RRand(0, 2, Seed);\n"
     "  #declare K = K + 1;\n"
     "#end\n"
     "#declare Average = Mean(Samples);\n"
     "sphere { <0, Average + 0.5, 4>, 0.5 + VRand(Seed).x pigment { Magenta } }\n"
     "text { ttf \"timrom.ttf\" concat(\"mean \", Str(Average)) 0.1, 0 pigment { White } "
     "translate <-3, 5, 0> }\n"},
};

const int CorpusSize = 120;

std::string CorpusScene(int Index) {
  const int GroupCount = sizeof CorpusGroups / sizeof CorpusGroups[0];
  const CorpusGroup &Group = CorpusGroups[Index % GroupCount];
  const std::string N = std::to_string(Index);
  // From 20 to 419 objects in the loop.
  const std::string Count = std::to_string(20 + Index * 53 % 400);
  std::string Result =
      "// Scene " + N + " of the corpus\n"
      "#version 3.7;\n"
      "global_settings { assumed_gamma 1.0 }\n"
      "#include \"colors.inc\"\n" +
      Group.Includes +
      "#declare Seed = seed(" + N + ");\n"
      "#declare Palette = array[5] { Red, Green, Blue, Yellow, Orange }\n"
      "#declare Textures = array[4] { " + Group.Textures + " }\n"
      "#declare Title = concat(\"Scene \", str(" + N + ", 0, 0), \" of the corpus\");\n"
      "#macro Tint(N) Palette[mod(N, 5)] #end\n"
      "#macro Post(P, H, T)\n"
      "  union {\n"
      "    cylinder { P, P + H*y, 0.2 }\n"
      "    sphere { P + H*y, 0.35 }\n"
      "    texture { T }\n"
      "  }\n"
      "#end\n"
      "camera { location <0, 6, -14> look_at <0, 1, 0> }\n"
      "light_source { <10, 20, -10> color White }\n"
      "plane { y, 0 pigment { checker Tint(" + N + ") White scale 2 } }\n"
      "#declare I = 0;\n"
      "#while (I < " + Count + ")\n"
      "  #declare Height = 0.5 + rand(Seed) * 2;\n"
      "  #declare Where = <mod(I, 10) * 1.5 - 7, 0, div(I, 10) * 1.5>;\n"
      "  #if (mod(I, 3) = 0)\n"
      "    object { Post(Where, Height, Textures[mod(I, 4)]) }\n"
      "  #else\n"
      "    #if (mod(I, 3) = 1)\n"
      "      box { Where - 0.4, Where + <0.4, Height, 0.4> texture { Textures[mod(I + 1, 4)] } }\n"
      "    #else\n"
      "      sphere { Where + 0.5*y, 0.5 pigment { color Tint(I) } finish { phong 0.5 } }\n"
      "    #end\n"
      "  #end\n"
      "  #declare I = I + 1;\n"
      "#end\n"
      "#declare Names = array[3] { \"alpha\", \"beta\", \"gamma\" }\n"
      "#declare J = 0;\n"
      "#while (J < 3)\n"
      "  #declare Word = concat(Names[J], \"-\", str(J + " + N + ", 0, 0));\n"
      "  #if (strlen(Word) > 5)\n"
      "    text { ttf \"timrom.ttf\" Word 0.1, 0 pigment { Tint(J) } translate <J*3 - 4, 4, 0> }\n"
      "  #end\n"
      "  #declare J = J + 1;\n"
      "#end\n"
      "text { ttf \"timrom.ttf\" Title 0.1, 0 pigment { White } translate <-4, 6, 0> }\n" +
      Group.Extra;
  return Result;
}

// Every scene of the corpus is imported and parsed by povray in turn, 3 times each; each
// scene's ratio is its fastest import over povray's fastest parse of it, so that a moment of
// load on a shared machine does not make a scene's figure. Counters: the median and the worst
// ratio (targets: at most 1 and at most 1.5), the scene with the worst, and the total ratio of
// all runs' times.
void BM_SceneCorpusRatio(benchmark::State &state) {
  RVL::Support::RegisterKernelFactories();
  RVL::TRVLImporterOptions Options;
  Options.SearchPathsOptions()->AssignSearchPaths(RendererIncludeFolder());
  RVL::PPovParser Parser(&Options);
  char Folder[] = "/tmp/RVLParseBenchXXXXXX";
  if (::mkdtemp(Folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<std::string> Texts, Files;
  for (int i = 0; i < CorpusSize; ++i) {
    Texts.push_back(CorpusScene(i));
    Files.push_back(std::string(Folder) + "/scene" + std::to_string(i) + ".pov");
    std::ofstream(Files.back(), std::ios::binary) << Texts.back();
  }
  std::vector<double> OursMs(CorpusSize, 0), PovRayMs(CorpusSize, 0);
  std::vector<double> OursBestMs(CorpusSize, 1e300), PovRayBestMs(CorpusSize, 1e300);
  bool Failed = false;
  for (auto _ : state) {
    for (int i = 0; i < CorpusSize && !Failed; ++i) {
      ScriptFile Editor(Files[i], Texts[i]);
      std::unique_ptr<RVL::PScene> Scene(RVL::PFactories::Factories().SceneFactory()->Create());
      const std::string Name = Files[i];
      Parser.OnError = [Name](int Line, const char *Message, const char *) {
        std::fprintf(stderr, "import of %s failed at line %d: %s\n", Name.c_str(), Line, Message);
        std::abort();
      };
      const auto Start = std::chrono::steady_clock::now();
      Parser.Parse(Scene.get(), Files[i].c_str(), &Editor);
      const auto End = std::chrono::steady_clock::now();
      const double Ours = std::chrono::duration<double, std::milli>(End - Start).count();
      OursMs[i] += Ours;
      OursBestMs[i] = std::min(OursBestMs[i], Ours);
      const double Seconds = PovRayParseSeconds(Files[i]);
      if (Seconds <= 0) {
        state.SkipWithError(("povray did not parse " + Files[i]).c_str());
        Failed = true;
      }
      PovRayMs[i] += Seconds * 1000;
      PovRayBestMs[i] = std::min(PovRayBestMs[i], Seconds * 1000);
    }
  }
  for (const std::string &File : Files)
    ::unlink(File.c_str());
  ::rmdir(Folder);
  if (Failed)
    return;
  std::vector<double> Ratios;
  double OursTotal = 0, PovRayTotal = 0;
  int Worst = 0;
  for (int i = 0; i < CorpusSize; ++i) {
    Ratios.push_back(OursBestMs[i] / PovRayBestMs[i]);
    if (Ratios.back() > Ratios[Worst])
      Worst = i;
    OursTotal += OursMs[i];
    PovRayTotal += PovRayMs[i];
  }
  std::sort(Ratios.begin(), Ratios.end());
  state.counters["scenes"] = CorpusSize;
  state.counters["ratio_median"] = (Ratios[CorpusSize / 2 - 1] + Ratios[CorpusSize / 2]) / 2;
  state.counters["ratio_worst"] = Ratios.back();
  state.counters["worst_scene"] = Worst;
  state.counters["ratio_total"] = OursTotal / PovRayTotal;
  const double Iterations = static_cast<double>(state.iterations());
  state.counters["ms_ours_total"] = OursTotal / Iterations;
  state.counters["ms_povray_total"] = PovRayTotal / Iterations;
}
BENCHMARK(BM_SceneCorpusRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
