#include "Tavrel_Parser/tests/RVLParserTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

class Parse : public ParserFixture {
protected:
  // A new sphere at the scene's top level.
  PSphere *AddSphere(const std::string &Name, bool Visible = true) {
    std::unique_ptr<PModel> Made(PFactories::Factories().ModelFactories().Create(idSphere));
    auto *Sphere = dynamic_cast<PSphere *>(Made.get());
    Sphere->SetName(Name);
    Sphere->SetVisibleInRender(Visible);
    Sphere->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
    Made.release();
    return Sphere;
  }
  // A new pigment in the scene's pigment collection, used by nothing.
  void AddPigment(const std::string &Name) {
    std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(idPigment));
    auto *Pigment = dynamic_cast<PPigment *>(Made.get());
    Pigment->SetName(Name);
    Pigment->Interface().InsertTo(Scene->Attributes.Pigments.Interface().ChildCount(),
                                  Scene->Attributes.Pigments.Interface());
    Made.release();
  }
  std::vector<std::string> ModelNames() const {
    std::vector<std::string> Names;
    for (int i = 0; i < Scene->ChildCount(); ++i)
      Names.push_back(Scene->Children(i)->Name());
    return Names;
  }
  void ExpectIdle() {
    EXPECT_TRUE(Parser->FileStack.empty());
    EXPECT_TRUE(Parser->StreamStack.empty());
    EXPECT_TRUE(Parser->Streams.empty());
    EXPECT_EQ(Parser->Scene, nullptr);
    EXPECT_EQ(Parser->FEditorFiles, nullptr);
    EXPECT_EQ(Parser->FTokenizer.Stream(), nullptr);
  }
  std::string TempFolder() {
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "tavrel-parser-XXXXXX").string();
    const char *Made = ::mkdtemp(Pattern.data());
    EXPECT_NE(Made, nullptr);
    Folders.push_back(Made);
    return Made;
  }
  void TearDown() override {
    for (const std::string &Folder : Folders)
      std::system(("rm -rf '" + Folder + "'").c_str());
  }
  std::vector<std::string> Folders;
};

TEST_F(Parse, AnEmptyFileReportsProgressTwiceAndAddsNothing) {
  Import("// nothing but a comment\n");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Progress.size(), 2u);
  EXPECT_EQ(Scene->ChildCount(), 0);
  ExpectIdle();
  // The #default attributes are fresh after the run.
  ASSERT_NE(Parser->DefaultPigment, nullptr);
  EXPECT_NE(dynamic_cast<PSolidColorPigmentBody *>(Parser->DefaultPigment->PigmentBody()), nullptr);
  ASSERT_NE(Parser->DefaultTexture, nullptr);
  EXPECT_NE(dynamic_cast<PPlainTextureBody *>(Parser->DefaultTexture->TextureBody()), nullptr);
  EXPECT_NE(Parser->DefaultFinish, nullptr);
  EXPECT_NE(Parser->DefaultNormal, nullptr);
  EXPECT_EQ(Parser->DefaultPigment->Scene(), nullptr);
}

TEST_F(Parse, TheFirstStatementIsRefusedWithItsLineAndFile) {
  Import("// a\n\n  } sphere");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, 2);
  EXPECT_EQ(Errors[0].Text, "directive or object expected, but '}' found instead");
  EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
  EXPECT_EQ(Progress.size(), 1u);
  ExpectIdle();
  // The parser runs again.
  Import("");
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Progress.size(), 3u);
}

TEST_F(Parse, TheErrorIsReportedBeforeTheReset) {
  std::size_t OpenFiles = 0;
  Parser->OnError = [&](int, const char *, const char *) { OpenFiles = Parser->FileStack.size(); };
  Import("}");
  EXPECT_EQ(OpenFiles, 1u);
  ExpectIdle();
  // A report that throws still leaves the parser reset.
  Parser->OnError = [](int, const char *, const char *) { throw std::runtime_error("sink"); };
  EXPECT_THROW(Import("}"), std::runtime_error);
  ExpectIdle();
}

TEST_F(Parse, LexicalErrorsCarryTheirLine) {
  Import("/*\n\n*/ \x01");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, 2);
  EXPECT_EQ(Errors[0].Text, "Ilegal Character In File: code 1");
  EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
}

TEST_F(Parse, ItemsInsertedBeforeAnErrorStay) {
  WhileProgress = [this] { AddSphere("Inserted"); };
  Import("}");
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_EQ(ModelNames(), std::vector<std::string>{"Inserted"});
}

// Each failure becomes one callback, with the place taken before the reset.
TEST_F(Parse, EveryFailureReachesOneCallback) {
  struct Case {
    const char *Name;
    std::function<void()> Raise;
    int Line;
    std::string Text;
    std::string File;
  };
  const std::vector<Case> Cases = {
      {"Numeric", [] { throw PParserNumericException("domain error"); }, 0, "domain error",
       "/scenes/scene.pov"},
      {"Assertion", [] { RVL_CHECK(1 == 2); }, -1, "Internal Parser Error - Debug Assertion Failed",
       ""},
      {"Other", [] { throw std::runtime_error("odd"); }, 0, "Uncategorized Parser Error",
       "/scenes/scene.pov"},
      {"Kernel", [] { RVL_THROW("kernel refusal"); }, 0, "Uncategorized Parser Error",
       "/scenes/scene.pov"},
      {"Memory", [] { throw std::bad_alloc(); }, 0, "Memory Exhaustion", "/scenes/scene.pov"}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Errors.clear();
    WhileProgress = C.Raise;
    Import("\n");
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Line, C.Line);
    EXPECT_EQ(Errors[0].Text.substr(0, C.Text.size()), C.Text);
    EXPECT_EQ(Errors[0].File, C.File);
    EXPECT_EQ(Cancels, 0);
    ExpectIdle();
  }
}

TEST_F(Parse, MemoryExhaustionEmptiesTheScene) {
  AddSphere("Before");
  AddPigment("Red");
  WhileProgress = [this] {
    AddSphere("During");
    throw std::bad_alloc();
  };
  Import("");
  EXPECT_EQ(Scene->ChildCount(), 0);
  EXPECT_EQ(Scene->Attributes.Count(), 0);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "Memory Exhaustion");
}

TEST_F(Parse, ACancelCallsOnCancelAlone) {
  CancelAtProgress = 1;
  Import("a b c");
  EXPECT_EQ(Cancels, 1);
  EXPECT_TRUE(Errors.empty());
  ExpectIdle();
}

// An import that fails or is cancelled inside a construct deletes the children it built there,
// which already belong to the scene, and the scene's indexes let go of each of them: their work
// grows with the number of models, never with its square (counted, not timed: taken one by one
// from the front of a list, two thousand boxes cost two million moves). The scene holds as many
// boxes before the construct, as a scene that is being added to does, and keeps them.
//
// A caller that deletes the scene whole after such a run (the script editor) gets it back at
// once instead: the construct goes to the scene as it is, every one of its models still named
// (a cancelled runaway union of a million boxes took a second to let go of them). The scene then
// deletes it a model at a time between a window's events, and whole when it goes.
TEST_F(Parse, AFailedOrCancelledConstructLeavesTheSceneInLinearWork) {
  struct Construct {
    const char *Name;
    const char *Open;
    const char *Child;
    // The models the construct's children add to the scene's names, each time.
    int ChildModels;
  };
  const Construct Constructs[] = {{"union", "union {", "box { 0, 1 }", 1},
                                  {"intersection", "intersection {", "box { 0, 1 }", 1},
                                  {"difference", "difference {", "box { 0, 1 }", 1},
                                  {"merge", "merge {", "box { 0, 1 }", 1},
                                  {"light_group", "light_group {", "box { 0, 1 }", 1},
                                  {"nested union", "union {", "union { box { 0, 1 } }", 2},
                                  {"blob", "blob { threshold 0.5", "sphere { 0, 1, 1 }", 1},
                                  // A mesh's triangles are no models: it goes at once.
                                  {"mesh", "mesh {", "triangle { 0, x, y }", 0}};
  struct Ending {
    const char *Name;
    // What follows the children inside the construct: a word the renderer does not know, or a
    // loop without end that the progress report cancels.
    const char *Tail;
    bool Cancelled;
  };
  const Ending Endings[] = {{"failed", "unknown_word", false},
                            {"cancelled", "#while (1) #end", true}};
  constexpr int Count = 2000;
  const std::string Loop =
      " #declare I = 0; #while (I < " + std::to_string(Count) + ") %s #declare I = I + 1; #end ";
  auto Repeat = [&Loop](const std::string &Body) {
    std::string Text = Loop;
    Text.replace(Text.find("%s"), 2, Body);
    return Text;
  };
  for (const Construct &C : Constructs)
    for (const Ending &E : Endings)
      for (const bool Discarded : {false, true}) {
        SCOPED_TRACE(std::string(C.Name) + ", " + E.Name +
                     (Discarded ? ", scene discarded" : ", scene kept"));
        Scene.reset(PFactories::Factories().SceneFactory()->Create());
        Errors.clear();
        Debugs.clear();
        Cancels = 0;
        Parser->SceneDiscardedOnFailure = Discarded;
        const std::string Script = Repeat("box { 0, 1 }") + C.Open + Repeat(C.Child) +
                                   "#debug \"built\\n\" " + E.Tail + " }\n";
        // Cancelled at the first report after the children are built.
        Parser->OnProgress = [this](int, int, int, const char *, bool &Cancel) {
          Cancel = !Debugs.empty();
        };
        Import(Script);
        ASSERT_EQ(Debugs.size(), 1u) << "the construct was not built";
        EXPECT_EQ(Cancels, E.Cancelled ? 1 : 0);
        EXPECT_EQ(Errors.size(), E.Cancelled ? 0u : 1u);
        EXPECT_EQ(Scene->ChildCount(), Count);
        // Each box made and listed, each child (and a nested union's box) made, listed and let
        // go.
        EXPECT_LE(Scene->IndexSteps(), static_cast<std::size_t>(40 * Count));
        const std::size_t Named = Scene->IdentifiersList().Identifiers().size();
        if (!Discarded) {
          EXPECT_EQ(Scene->Solids().Count(), Count);
          EXPECT_EQ(Scene->CSGs().Count() + Scene->LightGroups().Count(), 0);
          EXPECT_EQ(Named, static_cast<std::size_t>(Count));
          continue;
        }
        // None of the construct's models was let go of before the run returned.
        EXPECT_EQ(Named, static_cast<std::size_t>(Count + C.ChildModels * Count));
        if (C.ChildModels == 0)
          continue;
        // A deadline already passed: one model goes, the scene's top level waits.
        const auto Passed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        EXPECT_FALSE(Scene->ClearUntil(Passed));
        EXPECT_EQ(Scene->IdentifiersList().Identifiers().size(), Named - 1);
        EXPECT_EQ(Scene->ChildCount(), Count);
        // A cancelled run's scene goes whole with its destructor (and the leak check).
        if (E.Cancelled)
          continue;
        int Calls = 1;
        while (!Scene->ClearUntil(Passed) && Calls < 10 * static_cast<int>(Named))
          ++Calls;
        EXPECT_EQ(Scene->ChildCount(), 0);
        EXPECT_TRUE(Scene->IdentifiersList().Identifiers().empty());
        EXPECT_EQ(Scene->Solids().Count(), 0);
        EXPECT_EQ(Scene->CSGs().Count() + Scene->LightGroups().Count(), 0);
      }
  Parser->SceneDiscardedOnFailure = false;
}

TEST_F(Parse, StepsAfterTheStatementsTidyTheScene) {
  AddSphere("OldHidden", false);
  AddPigment("OldUnused");
  int Run = 0;
  WhileProgress = [this, &Run] {
    if (Progress.size() == 1) {
      ++Run;
      AddSphere("Shown" + std::to_string(Run));
      Parser->AddDeclaredItem(AddSphere("Hidden" + std::to_string(Run), false));
      // Hidden, but made by the script itself rather than by a declaration.
      AddSphere("Direct" + std::to_string(Run), false);
    }
  };
  // Defaults: unused declared objects go, unused textures stay; nothing else that is hidden goes.
  Import("");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(ModelNames(), (std::vector<std::string>{"OldHidden", "Shown1", "Direct1"}));
  EXPECT_EQ(Scene->Attributes.Count(), 1);

  Options.DeclarationsOptions()->SetImportObjectDeclarations(true);
  Options.DeclarationsOptions()->SetImportNonUsedTextures(false);
  Progress.clear();
  Import("");
  EXPECT_EQ(ModelNames(), (std::vector<std::string>{"OldHidden", "Shown1", "Direct1", "Shown2",
                                                    "Hidden2", "Direct2"}));
  // Unused attributes go, also those the scene held before.
  EXPECT_EQ(Scene->Attributes.Count(), 0);
}

TEST_F(Parse, MainFileFromTheDisk) {
  const std::string Folder = TempFolder();
  const std::string Name = Folder + "/scene.pov";
  std::ofstream(Name) << "\n}";
  Parser->Parse(Scene.get(), Name.c_str(), nullptr);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, 1);
  EXPECT_EQ(Errors[0].File, Name);
  // The editor's text wins over the disk when the editor holds that exact name.
  Errors.clear();
  Editor.Set(Name, "");
  Editor.Set(Folder + "/SCENE.pov", "}");
  Parser->Parse(Scene.get(), Name.c_str(), &Editor);
  EXPECT_TRUE(Errors.empty());
}

// A file the render reads that neither the scene's folder nor a search path holds: povray stops
// there, the import reads on and warns, naming the file and the folders it looked in. An image
// named without its extension is found with its type's, a font among the installed ones.
TEST_F(Parse, MissingDataFilesAreNamedWithTheFoldersLookedIn) {
  const std::string Folder = TempFolder();
  const std::string Library = TempFolder();
  std::ofstream(Folder + "/linux.png") << "x";
  std::ofstream(Library + "/shared.ppm") << "x";
  Options.SearchPathsOptions()->AssignSearchPaths({Library});
  MakeParser();
  const std::string Looked = "' - looked in '" + Folder + "/', '" + Library + "/'";
  const struct {
    std::string Text;
    std::string Warning; // empty: none
  } Cases[] = {
      {"sphere { 0, 1 pigment { image_map { png \"linux\" } } }", ""},
      {"sphere { 0, 1 pigment { image_map { ppm \"shared.ppm\" } } }", ""},
      {"sphere { 0, 1 pigment { image_map { png \"gone\" } } }",
       "unable to locate file: 'gone" + Looked},
      {"sphere { 0, 1 normal { bump_map { png \"gone.png\" } } }",
       "unable to locate file: 'gone.png" + Looked},
      {"height_field { png \"hills.png\" }", "unable to locate file: 'hills.png" + Looked},
      {"text { ttf \"nofont\" \"a\" 1, 0 }", "unable to locate file: 'nofont.ttf" + Looked},
      {"text { ttf \"DejaVuSans.ttf\" \"a\" 1, 0 }", ""},
      {"sphere { 0, 1 pigment { image_map { png \"/nonexistent-tavrel/x.png\" } } }",
       "unable to locate file: '/nonexistent-tavrel/x.png' - looked in '/nonexistent-tavrel/'"},
  };
  std::string DejaVuFace, DejaVuPath;
  const bool DejaVu = InstalledFonts::FindFontFile("dejavusans.ttf", DejaVuFace, DejaVuPath);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    if (!DejaVu && Case.Text.find("DejaVu") != std::string::npos)
      continue;
    Errors.clear();
    Warnings.clear();
    const std::string Name = Folder + "/scene.pov";
    std::ofstream(Name) << Case.Text << "\n";
    Parser->Parse(Scene.get(), Name.c_str(), nullptr);
    EXPECT_TRUE(Errors.empty()) << Errors.front().Text;
    std::vector<std::string> Given;
    for (const Message &W : Warnings)
      Given.push_back(W.Text);
    EXPECT_EQ(Given, Case.Warning.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{Case.Warning});
  }
}

// Files read from the disk go back in their text for every pass of a loop and every call of a
// macro, and an error in a later pass is placed at its line.
TEST_F(Parse, LoopsAndMacrosInFilesFromTheDisk) {
  const std::string Folder = TempFolder();
  std::ofstream(Folder + "/parts.inc") << "#macro Ball(N)\n"
                                          "  sphere { <N, 0, 0>, 1 }\n"
                                          "#end\n";
  const std::string Name = Folder + "/scene.pov";
  const std::string Loops = "#include \"parts.inc\"\n"
                            "#declare I = 0;\n"
                            "#while (I < 3)\n"
                            "  Ball(I)\n"
                            "  #declare I = I + 1;\n"
                            "#end\n"
                            "#while (I < 6) #declare I = I + 1; #end\n";
  std::ofstream(Name) << Loops
                      << "#declare J = 0;\n"
                         "#while (J < I)\n"
                         "  #declare J = J + 1;\n"
                         "  #if (J = 5)\n"
                         "    }\n"
                         "  #end\n"
                         "#end\n";
  Parser->Parse(Scene.get(), Name.c_str(), nullptr);
  ASSERT_EQ(Errors.size(), 1u);
  // Lines count from 0: the brace stands on the twelfth.
  EXPECT_EQ(Errors[0].Line, 11);
  EXPECT_EQ(Errors[0].File, Name);
  EXPECT_EQ(Errors[0].Text, "directive or object expected, but '}' found instead");
  std::ofstream(Name, std::ios::trunc) << Loops << "Ball(I)\n";
  Scene.reset(PFactories::Factories().SceneFactory()->Create());
  Errors.clear();
  Parser->Parse(Scene.get(), Name.c_str(), nullptr);
  EXPECT_TRUE(Errors.empty());
  ASSERT_EQ(Scene->ChildCount(), 4);
  const auto *Last = dynamic_cast<const PCustomShape *>(Scene->Children(3));
  ASSERT_NE(Last, nullptr);
  Matrix4D Placed(1.0);
  Last->Transform().LoadMatrix(Placed, -1);
  EXPECT_DOUBLE_EQ(Placed[0][3], 6.0);
}

TEST_F(Parse, FilesThatCannotBeReadEndInOneCleanError) {
  const std::string Folder = TempFolder();
  ASSERT_EQ(::mkfifo((Folder + "/fifo.pov").c_str(), 0600), 0);
  ::mkdir((Folder + "/folder.pov").c_str(), 0700);
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {Folder + "/missing.pov", "unable to locate file: '" + Folder + "/missing.pov'"},
      {Folder + "/missing/scene.pov", "unable to locate file: '" + Folder + "/missing/scene.pov'"},
      {"", "unable to locate file: ''"},
      {Folder + "/fifo.pov", "unable to read file: '" + Folder + "/fifo.pov'"},
      {Folder + "/folder.pov", "unable to read file: '" + Folder + "/folder.pov'"},
      {"/dev/zero", "unable to read file: '/dev/zero'"}};
  // An open that waited on the pipe is released, and said, however long a loaded machine takes.
  TestSupport::PStuckOpenWatchdog Watchdog(Folder + "/fifo.pov");
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    Parser->Parse(Scene.get(), Case.first.c_str(), nullptr);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, Case.second);
    // No file was open: the first line, of no file.
    EXPECT_EQ(Errors[0].Line, 0);
    EXPECT_EQ(Errors[0].File, "");
    ExpectIdle();
  }
  EXPECT_FALSE(Watchdog.Stop()) << "a read waited on the pipe";
}

TEST_F(Parse, OtherExtensionsWarnAndAreReadAllTheSame) {
  Import("", "/scenes/notes.txt");
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Line, -1);
  EXPECT_EQ(Warnings[0].Text, "unknown file extension - assuming POV-Ray SDL file");
  EXPECT_EQ(Warnings[0].File, "/scenes/notes.txt");
  EXPECT_TRUE(Errors.empty());
  Warnings.clear();
  Import("", "/scenes/colors.INC");
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(Parse, HostileInputsEndInOneError) {
  std::string Comments;
  for (int i = 0; i < 1000000; ++i)
    Comments += "/*";
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {std::string(1000000, '#'), "directive keyword expected, but '#' found instead"},
      {Comments, "No matching '*/'"},
      {std::string("\0}", 2), ""}};
  for (const auto &Case : Cases) {
    Errors.clear();
    Import(Case.first);
    if (Case.second.empty()) {
      EXPECT_TRUE(Errors.empty());
      continue;
    }
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, Case.second);
  }
}

TEST_F(Parse, WarningsFollowTheWarningOptions) {
  Open("a");
  TRVLImporterWarningsOptions &W = *Options.WarningsOptions();
  W.DisabledWarnings().insert(pwPolygonNotCoplanar);
  Parser->Warning(pwPolygonNotCoplanar);
  Parser->Warning(pwRangeAlwaysFalse);
  W.SetParserWarnings(TRVLImporterWarningsOptions::pwSelected);
  Parser->Warning(pwPolygonNotCoplanar);
  Parser->Warning(pwRangeAlwaysFalse);
  Parser->WarningAt(7, "other.inc", pwPolygonNotCoplanar);
  W.SetParserWarnings(TRVLImporterWarningsOptions::pwNone);
  Parser->Warning(pwRangeAlwaysFalse);
  ASSERT_EQ(Warnings.size(), 3u);
  EXPECT_EQ(Warnings[0].Text, "polygon points are not coplanar");
  EXPECT_EQ(Warnings[0].File, "/scenes/scene.pov");
  EXPECT_EQ(Warnings[1].Text, "range condition is always false");
  EXPECT_EQ(Warnings[2].Text, "range condition is always false");
  // No file open: no file name.
  W.SetParserWarnings(TRVLImporterWarningsOptions::pwAll);
  Parser->Reset();
  Parser->Warning(pwDimensionIndexOutOfRange);
  Parser->DebugMessage("hello");
  EXPECT_EQ(Warnings.back().File, "<none>");
  ASSERT_EQ(Debugs.size(), 1u);
  EXPECT_EQ(Debugs[0].Text, "hello");
  // Unset callbacks are not called.
  Parser->OnWarning = nullptr;
  Parser->OnDebug = nullptr;
  Parser->OnProgress = nullptr;
  Parser->Warning(pwDimensionIndexOutOfRange);
  Parser->DebugMessage("x");
  Parser->ReportProgress();
}

TEST_F(Parse, UnsetCallbacksAreSkipped) {
  Parser->OnError = nullptr;
  Parser->OnCancel = nullptr;
  Import("}");
  Import("");
  SUCCEED();
}

TEST_F(Parse, SearchPathsGetASeparatorEach) {
  Options.SearchPathsOptions()->AssignSearchPaths({"/inc", "/lib//", "/"});
  MakeParser();
  EXPECT_EQ(Parser->FSearchPaths, (std::vector<std::string>{"/inc/", "/lib//", "/"}));
}

TEST_F(Parse, RecordsOfCreatedItems) {
  PSphere *Sphere = AddSphere("S");
  EXPECT_FALSE(Parser->IsDeclaredItem(Sphere));
  Parser->AddDeclaredItem(Sphere);
  EXPECT_TRUE(Parser->IsDeclaredItem(Sphere));
  EXPECT_THROW(Parser->AddDeclaredItem(Sphere), EAssertionFailed);
  EXPECT_THROW(Parser->AddDeclaredItem(nullptr), EAssertionFailed);
  EXPECT_THROW(Parser->CameraHandedness(nullptr), EAssertionFailed);
  Parser->Reset();
  EXPECT_FALSE(Parser->IsDeclaredItem(Sphere));
}

TEST_F(Parse, BodyCallsOfTheKernelReachTheirReaders) {
  Open("");
  // The kernel's call into the parser for a body reaches the reader of its kind, which answers
  // the attribute it was given.
  POpticalAttribute *Read = nullptr;
  EXPECT_EQ(ErrorOf([&] {
              Read = Parser->DefaultPigment->Interface().InvokeParserOnPigmentBody(*Parser);
            }),
            "<none>");
  EXPECT_EQ(Read, Parser->DefaultPigment);
  EXPECT_EQ(
      ErrorOf([&] { Read = Parser->DefaultNormal->Interface().InvokeParserOnNormalBody(*Parser); }),
      "<none>");
  EXPECT_EQ(Read, Parser->DefaultNormal);
  EXPECT_EQ(ErrorOf([&] {
              Read = Parser->DefaultDensity->Interface().InvokeParserOnDensityBody(*Parser);
            }),
            "<none>");
  EXPECT_EQ(Read, Parser->DefaultDensity);
}

TEST(AutoPointer, HandsOwnershipOn) {
  int Deleted = 0;
  struct Counted {
    explicit Counted(int &ACount) : Count(ACount) {}
    virtual ~Counted() { ++Count; }
    int &Count;
  };
  {
    PAutoPointer<Counted> A(new Counted(Deleted));
    PAutoPointer<Counted> B(nullptr);
    B = A; // B owns now
    EXPECT_EQ(A.get(), B.get());
    Counted *Kept = B.release();
    EXPECT_EQ(B.get(), Kept);
    PAutoPointer<Counted> C(new Counted(Deleted));
    C = B; // deletes its own, holds Kept without owning it
    EXPECT_EQ(Deleted, 1);
    EXPECT_EQ(C.get(), Kept);
    delete Kept;
  }
  EXPECT_EQ(Deleted, 2);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
