// One script read under two settings of the importer's options: what it declares, reads, finds,
// reports and keeps follows the options.

#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace RVL {
namespace ParserTest {
namespace {

class ImporterOptionsImport : public ParserFixture {
protected:
  void SetUp() override {
    ParserFixture::SetUp();
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "tavrel-importeroptions-XXXXXX").string();
    const char *Made = ::mkdtemp(Pattern.data());
    ASSERT_NE(Made, nullptr);
    Folder = Made;
    ::mkdir((Folder + "/lib").c_str(), 0700);
    std::ofstream(Folder + "/lib/found.inc", std::ios::binary) << "#declare FoundValue = 0.5;\n";
  }
  void TearDown() override { std::system(("rm -rf '" + Folder + "'").c_str()); }

  std::string Folder;
};

const char *const ImporterOptionsScript =
    "#ifdef (TAVREL3D_IMPORTER)\n"
    "  #ifdef (MY_OWN)\n"
    "    #declare Defined = 1;\n"
    "  #end\n"
    "#end\n"
    "#include \"found.inc\"\n"
    "#undef NotThere\n"                     // a disabled warning
    "#declare C = color red 1 alpha 0.5;\n" // line 8: an enabled one
    "background { rgb <Defined * FoundValue, image_width / 1000, clock> }\n"
    "#declare Unused = texture { pigment { rgb 1 } }\n"
    "#declare Held = sphere { 0, 1 }\n"
    "sphere { 0, 1 texture { pigment { rgb <1, 0, 0> } } }\n";

TEST_F(ImporterOptionsImport, DefinesPresetsPathsWarningsAndFlagsShapeTheImport) {
  const struct {
    bool KeepDeclarations; // object declarations and unused textures stay
    // Textured shapes answer no colour of their own yet, so the model-colour flag cannot show
    // here; it is set both ways to show that it disturbs nothing else.
    bool DefaultColour;
    int Children;
  } Cases[] = {{false, false, 1}, {true, true, 2}};
  std::vector<int> AttributeCounts;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.KeepDeclarations);
    Options.Reset();
    Options.ConditionalDefinesOptions()->AssignDefines({"TAVREL3D_IMPORTER", "MY_OWN", "9not"});
    Options.PovRayPresetsOptions()->SetImageWidth(250);
    Options.PovRayPresetsOptions()->SetClock(0.75f);
    Options.SearchPathsOptions()->Add(Folder + "/lib/");
    Options.WarningsOptions()->SetParserWarnings(TRVLImporterWarningsOptions::pwSelected);
    Options.WarningsOptions()->DisabledWarnings() = {pwUndefineUndefinedIdentifier};
    Options.DeclarationsOptions()->SetImportObjectDeclarations(Case.KeepDeclarations);
    Options.DeclarationsOptions()->SetImportNonUsedTextures(Case.KeepDeclarations);
    Options.ModelColorOptions()->SetUseDefault(Case.DefaultColour);
    MakeParser();
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Warnings.clear();
    const int AttributesBefore = Scene->Attributes.Count();
    Import(ImporterOptionsScript);
    ASSERT_TRUE(Errors.empty()) << Errors[0].Text << " at " << Errors[0].Line;
    const PLightColorParameter &Background = Scene->Background();
    EXPECT_FLOAT_EQ(Background.Red().Value(-1), 0.5f);
    EXPECT_FLOAT_EQ(Background.Green().Value(-1), 0.25f);
    EXPECT_FLOAT_EQ(Background.Blue().Value(-1), 0.75f);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].Text, "use transmit instead of alpha");
    EXPECT_EQ(Scene->ChildCount(), Case.Children);
    AttributeCounts.push_back(Scene->Attributes.Count() - AttributesBefore);
  }
  // The texture that nothing uses stays only when asked to.
  EXPECT_EQ(AttributeCounts[1], AttributeCounts[0] + 1);
  // Every warning shown: the disabled one too.
  Options.WarningsOptions()->SetParserWarnings(TRVLImporterWarningsOptions::pwAll);
  MakeParser();
  Scene.reset(PFactories::Factories().SceneFactory()->Create());
  Warnings.clear();
  Import(ImporterOptionsScript);
  ASSERT_EQ(Warnings.size(), 2u);
  EXPECT_EQ(Warnings[0].Text, "attempt to undefine a non-defined identifier");
  EXPECT_EQ(Warnings[1].Line, Warnings[0].Line + 1);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
