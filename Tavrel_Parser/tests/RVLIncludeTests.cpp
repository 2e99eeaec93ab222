#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// Included files set the background, so what was read shows in the scene.
class Include : public ParserFixture {
protected:
  void SetUp() override {
    ParserFixture::SetUp();
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "tavrel-include-XXXXXX").string();
    const char *Made = ::mkdtemp(Pattern.data());
    ASSERT_NE(Made, nullptr);
    Folder = Made;
  }
  void TearDown() override { std::system(("rm -rf '" + Folder + "'").c_str()); }

  void Write(const std::string &Name, const std::string &Text) {
    const std::string Path = Folder + "/" + Name;
    ::mkdir(Path.substr(0, Path.rfind('/')).c_str(), 0700);
    std::ofstream(Path, std::ios::binary) << Text;
  }
  static std::string Background(double Red) {
    return "background { rgb " + std::to_string(Red) + " }\n";
  }
  double Red() const { return Scene->Background().Red().Value(-1); }
  void SearchPaths(const std::vector<std::string> &Paths) {
    Options.SearchPathsOptions()->AssignSearchPaths(Paths);
    MakeParser();
  }
  std::string Main() const { return Folder + "/scene.pov"; }

  std::string Folder;
};

TEST_F(Include, TheRenderersOwnColoursFileThroughASearchPath) {
  SearchPaths({"/usr/share/povray-3.7/include"});
  Import("#include \"colors.inc\"\nbackground { Red }\n", Main());
  // The file is found and read whole, its conditionals, declarations and macros included.
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text << " at " << Errors[0].File << ":"
                              << Errors[0].Line;
  EXPECT_FLOAT_EQ(Red(), 1);
}

TEST_F(Include, TheRenderersTextureFilesImportWhole) {
  SearchPaths({"/usr/share/povray-3.7/include"});
  Import("#include \"colors.inc\"\n#include \"textures.inc\"\n#include \"metals.inc\"\n"
         "#include \"woods.inc\"\n"
         "sphere { 0, 1 texture { T_Wood1 } }\nbox { 0, 1 texture { T_Brass_3C } }\n"
         "sphere { x, 1 texture { Jade } }\nsphere { y, 1 material { M_Glass } }\n",
         Main());
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text << " at " << Errors[0].File << ":"
                              << Errors[0].Line;
  EXPECT_EQ(Scene->ChildCount(), 4);
}

TEST_F(Include, EditorFilesAreMatchedByTheirExactNamePart) {
  SearchPaths({Folder + "/lib"});
  Write("lib/colors.inc", Background(0.25));
  Editor.Set("/elsewhere/colors.inc", Background(0.75));
  Import("#include \"colors.inc\"", Main());
  EXPECT_TRUE(Errors.empty());
  EXPECT_FLOAT_EQ(Red(), 0.75f);
  // Another letter case in the editor is not the file: the search path's is read.
  Editor.Files.clear();
  Editor.Set("/elsewhere/Colors.inc", Background(0.75));
  Import("#include \"colors.inc\"", Main());
  EXPECT_TRUE(Errors.empty());
  EXPECT_FLOAT_EQ(Red(), 0.25f);
}

TEST_F(Include, NamesAreResolvedInOrder) {
  Write("a/x.inc", Background(0.1));
  Write("b/x.inc", Background(0.2));
  Write("b/y.inc", Background(0.3));
  Write("b/Mixed.Inc", Background(0.4));
  Write("sub/z.inc", Background(0.5));
  Write("x.inc", Background(0.6));
  SearchPaths({Folder + "/a", Folder + "/b"});
  const std::vector<std::pair<std::string, double>> Cases = {
      {"y.inc", 0.3},              // the second search path
      {"  y.inc  ", 0.3},          // blanks around the name
      {"x.inc", 0.6},              // the main file's folder before the search paths
      {"MIXED.INC", 0.4},          // letter case ignored when the exact name is missing
      {"sub\\\\z.inc", 0.5},       // a backslash separates folders
      {"sub/z.inc", 0.5},          // relative to the main file's folder
      {Folder + "/a/x.inc", 0.1}}; // a full name as written
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    Import("#include \"" + Case.first + "\"", Main());
    EXPECT_TRUE(Errors.empty()) << Errors[0].Text;
    EXPECT_NEAR(Red(), Case.second, 1e-6);
  }
  // With the main file elsewhere the first search path wins.
  Import("#include \"x.inc\"", "/scenes/scene.pov");
  EXPECT_NEAR(Red(), 0.1, 1e-6);
  // A name with a folder is not looked up in the search paths.
  Import("#include \"b/y.inc\"", "/scenes/scene.pov");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "unable to locate file: 'b/y.inc'");
  EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
  // Nor found in them.
  Errors.clear();
  Import("#include \"none.inc\"", "/scenes/scene.pov");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "unable to locate file: 'none.inc'");
}

// povray reads an image named by a scene from the folder it renders in, the scene's; the
// imported scene renders from where it is saved, or from a temporary folder before that.
TEST_F(Include, AnImageBesideTheSceneKeepsItsFolder) {
  Write("beside.png", "");
  Write("sub/under.png", "");
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"beside.png", Folder + "/beside.png"},
      {"sub/under.png", Folder + "/sub/under.png"},
      {"bumpmap_.png", "bumpmap_.png"}, // not beside it: povray's library paths find it
      {Folder + "/beside.png", Folder + "/beside.png"},
      // Named without its extension, which povray completes with its type's.
      {"beside", Folder + "/beside"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Import("#declare P = pigment { image_map { png \"" + Case.first + "\" } }", Main());
    ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
    POptical::PInterface &Pigments = Scene->Attributes.Pigments.Interface();
    // Each import adds to the scene: the newest pigment is this one's.
    ASSERT_GE(Pigments.ChildCount(), 1);
    auto *Pigment = dynamic_cast<PPigment *>(Pigments.Children(Pigments.ChildCount() - 1));
    ASSERT_NE(Pigment, nullptr);
    auto *Body = dynamic_cast<PImageMapPigmentBody *>(Pigment->PigmentBody());
    ASSERT_NE(Body, nullptr);
    EXPECT_EQ(Body->ImageFileName(), Case.second);
  }
}

TEST_F(Include, OnlyRegularFilesAreReadAndNothingBlocks) {
  ASSERT_EQ(::mkfifo((Folder + "/fifo.inc").c_str(), 0600), 0);
  ::mkdir((Folder + "/folder.inc").c_str(), 0700);
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"fifo.inc", "unable to read file: '" + Folder + "/fifo.inc'"},
      {"folder.inc", "unable to read file: '" + Folder + "/folder.inc'"},
      // Without search paths the message says where they are set.
      {"missing.inc", "unable to locate file: 'missing.inc' (the importer has no search paths: "
                      "add the folder that holds it in the options, under Importer options, "
                      "Search paths)"},
      {"", "unable to locate file: ''"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    const auto Start = std::chrono::steady_clock::now();
    Import("\n#include \"" + Case.first + "\"", Main());
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, Case.second);
    EXPECT_EQ(Errors[0].File, Main());
    EXPECT_EQ(Errors[0].Line, 1);
  }
  Errors.clear();
  Import("#include sky", Main());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "string expression expected, but camera keyword 'sky' found instead");
}

TEST_F(Include, ReadingGoesOnAfterTheDirectiveWithTheIncludersLines) {
  Write("a.inc", "\n\n" + Background(0.5));
  Import("#include \"a.inc\"\n\n}", Main());
  EXPECT_NEAR(Red(), 0.5, 1e-6);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, 2);
  EXPECT_EQ(Errors[0].File, Main());
  EXPECT_EQ(Errors[0].Text, "directive or object expected, but '}' found instead");
}

TEST_F(Include, AFileIncludedTwiceIsReadFromTheStartThroughOneStream) {
  Write("a.inc", "background { rgb Red }");
  std::size_t Streams = 0;
  Parser->OnError = [&](int, const char *Text, const char *) {
    Errors.push_back({0, Text, ""});
    Streams = Parser->Streams.size();
  };
  // The second include fails where the first left off: 'Red' is not a colour.
  Write("b.inc", Background(0.5));
  Import("#include \"b.inc\" #include \"b.inc\" #include \"a.inc\"", Main());
  EXPECT_EQ(Streams, 3u);
  EXPECT_NEAR(Red(), 0.5, 1e-6);
}

TEST_F(Include, OtherExtensionsWarnWithoutALine) {
  Write("notes.txt", Background(0.5));
  Import("\n#include \"notes.txt\"", Main());
  EXPECT_TRUE(Errors.empty());
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Line, -1);
  EXPECT_EQ(Warnings[0].File, Folder + "/notes.txt");
  EXPECT_EQ(Warnings[0].Text, "unknown file extension - assuming POV-Ray SDL file");
  EXPECT_NEAR(Red(), 0.5, 1e-6);
}

TEST_F(Include, AFileIncludingItselfStopsAtTheThirtyFourthEntry) {
  Write("self.inc", "#include \"self.inc\"");
  std::size_t Depth = 0;
  Parser->OnError = [&](int, const char *Text, const char *) {
    Errors.push_back({0, Text, ""});
    Depth = Parser->FileStack.size();
  };
  Import("#include \"self.inc\"", Main());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "Too many nested include files");
  EXPECT_EQ(Depth, 33u);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
