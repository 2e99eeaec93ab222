#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

namespace RVL {
namespace ParserTest {
namespace {

template <class T> T *Made(std::uint32_t Id) {
  return dynamic_cast<T *>(PFactories::Factories().ModelFactories().Create(Id));
}

// Stands in for the object, camera, fog and global-settings builders. Each reads its keyword and
// an empty block; an object block may hold a name, a camera block the word Declared (the declared
// camera, already in the scene) or left (a left-handed camera).
class BuilderDoubles : public PPovParser {
public:
  explicit BuilderDoubles(TRVLImporterOptions *Options) : PPovParser(Options) {}

  PObjectWrap *ParseObject(bool newItem) override {
    EXPECT_TRUE(newItem);
    GetToken();
    auto *Wrap = new PTemplateObjectWrap<PSphere *>;
    Wrap->Target = Made<PSphere>(idSphere);
    Wrap->Target->SetVisibleInEditor(false);
    Wrap->Target->SetVisibleInRender(false);
    ExpectOpeningBrace("sphere");
    GetToken();
    if (FTokenizer.FToken == tkIdentifier)
      Wrap->Target->SetName(FTokenizer.FText);
    else
      UngetToken();
    ExpectClosingBrace("sphere");
    return Wrap;
  }
  PCamera *ParseCamera(bool newItem) override {
    EXPECT_FALSE(newItem);
    ExpectToken(tkCamera);
    ExpectOpeningBrace("camera");
    GetToken();
    PCamera *Camera = nullptr;
    bool LeftHanded = false;
    if (FTokenizer.FToken == tkIdentifier && std::string(FTokenizer.FText) == "Declared") {
      Camera = DeclaredCamera;
    } else {
      LeftHanded = FTokenizer.FToken == tkIdentifier && std::string(FTokenizer.FText) == "left";
      if (!LeftHanded)
        UngetToken();
      Camera = Made<PCamera>(idCamera);
      FCameras[Camera] = LeftHanded;
    }
    ExpectClosingBrace("camera");
    return Camera;
  }
  PFog *ParseFog(bool newItem) override {
    EXPECT_TRUE(newItem);
    ExpectToken(tkFog);
    ExpectOpeningBrace("fog");
    ExpectClosingBrace("fog");
    PFog *Fog = Made<PFog>(idFog);
    Fog->SetName("Haze7");
    Fog->SetVisibleInEditor(false);
    Fog->SetVisibleInRender(false);
    return Fog;
  }
  PGlobalSettings *ParseGlobalSettings(PGlobalSettings *settings) override {
    ExpectToken(tkGlobalSettings);
    ExpectOpeningBrace("global_settings");
    ExpectClosingBrace("global_settings");
    ++SettingsRead;
    if (settings != nullptr)
      return settings;
    return dynamic_cast<PGlobalSettings *>(
        PFactories::Factories().ObjectPropertyFactories().Create(idGlobalSettings));
  }
  PCamera *DeclaredCamera = nullptr;
  int SettingsRead = 0;
};

class Statements : public ParserFixture {
protected:
  void SetUp() override {
    NewParser = [](TRVLImporterOptions *O) { return new BuilderDoubles(O); };
    // Models that nothing exports (a camera that is not the render camera, a fog hidden in
    // renders) are kept, so that the statements' results can be seen.
    Options.DeclarationsOptions()->SetImportObjectDeclarations(true);
    ParserFixture::SetUp();
  }
  BuilderDoubles &Doubles() { return static_cast<BuilderDoubles &>(*Parser); }
  std::vector<std::string> ModelNames() const {
    std::vector<std::string> Names;
    for (int i = 0; i < Scene->ChildCount(); ++i)
      Names.push_back(Scene->Children(i)->Name());
    return Names;
  }
};

TEST_F(Statements, ObjectsAreNamedNumberedMadeVisibleAndAppended) {
  Import("sphere {} sphere { Ball12 }\nsphere { autonamed } sphere { Ball }");
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
  EXPECT_EQ(ModelNames(), (std::vector<std::string>{"Sphere0", "Ball0", "Sphere1", "Ball1"}));
  for (int i = 0; i < Scene->ChildCount(); ++i) {
    EXPECT_TRUE(Scene->Children(i)->VisibleInEditor());
    EXPECT_TRUE(Scene->Children(i)->VisibleInRender());
    EXPECT_EQ(Scene->Children(i)->Scene(), Scene.get());
  }
  EXPECT_EQ(Progress.size(), 2u);
}

TEST_F(Statements, CamerasFogsSettingsAndTheBackground) {
  Import("camera {} camera { left }\nfog {}\nglobal_settings {} global_settings {}\n"
         "background { rgbt <1, 0.5, 0, 0.3> }");
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
  EXPECT_EQ(ModelNames(), (std::vector<std::string>{"Camera0", "Camera1", "Haze0"}));
  // The second camera is the render camera, and its handedness the scene's.
  EXPECT_EQ(Scene->RenderCamera(), Scene->Children(1));
  EXPECT_EQ(Scene->Handness(), PScene::shLeftHanded);
  // The fog is shown in the editor; its render visibility is the builder's.
  EXPECT_TRUE(Scene->Children(2)->VisibleInEditor());
  EXPECT_FALSE(Scene->Children(2)->VisibleInRender());
  // The second global_settings reads into the settings of the first.
  EXPECT_EQ(Doubles().SettingsRead, 2);
  EXPECT_NE(Scene->GlobalSettings(), nullptr);
  EXPECT_FLOAT_EQ(Scene->Background().Red().Value(-1), 1);
  EXPECT_FLOAT_EQ(Scene->Background().Green().Value(-1), 0.5);
  EXPECT_FLOAT_EQ(Scene->Background().Blue().Value(-1), 0);
}

// Dropping unused declarations drops only what a declaration made: a second camera and a fog
// hidden in renders that the script wrote directly stay.
TEST_F(Statements, DroppingUnusedDeclarationsKeepsWhatTheScriptMadeDirectly) {
  Options.DeclarationsOptions()->SetImportObjectDeclarations(false);
  Import("camera {} camera { left }\nfog {}");
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
  EXPECT_EQ(ModelNames(), (std::vector<std::string>{"Camera0", "Camera1", "Haze0"}));
  EXPECT_FALSE(Scene->Children(2)->VisibleInRender());
}

TEST_F(Statements, ADeclaredCameraUsedUnchangedIsNotCopied) {
  PCamera *Declared = Made<PCamera>(idCamera);
  Declared->Interface().InsertTo(0, Scene->Interface());
  Declared->Interface().SetScene(Scene.get());
  Doubles().DeclaredCamera = Declared;
  WhileProgress = [&] { Doubles().FCameras[Declared] = false; };
  Import("camera { Declared }");
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
  EXPECT_EQ(Scene->ChildCount(), 1);
  EXPECT_EQ(Scene->RenderCamera(), Declared);
  EXPECT_EQ(Scene->Handness(), PScene::shRightHanded);
}

TEST_F(Statements, RefusalsEndTheImportByName) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"\n rainbow { arc_angle 400 }", "illegal arc_angle value"},
      {"\n sky_sphere { pigment { rgb 1 } rotate x width 2 }",
       "no closing brace in sky_sphere, keyword 'width' found instead"},
      {"\n media { method 4 }", "Sample method choices are 1, 2 or 3"},
      {"\n }", "directive or object expected, but '}' found instead"},
      {"\n background { rgb 1 ", "no closing brace in background, end of file '' found instead"},
      {"\n background rgb", "'{' expected after background"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    Import("sphere {}" + Case.first);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, Case.second);
    EXPECT_EQ(Errors[0].Line, 1);
  }
  // The statements before the error stay.
  EXPECT_EQ(Scene->ChildCount(), static_cast<int>(Cases.size()));
}

TEST_F(Statements, CharsetWords) {
  Open("ascii utf8 sys latin1");
  EXPECT_EQ(Parser->ParseCharset(), 0);
  EXPECT_EQ(Parser->ParseCharset(), 1);
  EXPECT_EQ(Parser->ParseCharset(), 2);
  EXPECT_EQ(ErrorOf([&] { Parser->ParseCharset(); }), "charset expected");
}

// Without builders every statement ends the import with a clear refusal.
TEST(StatementsWithoutBuilders, AreRefusedByName) {
  Support::RegisterKernelFactories();
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  TRVLImporterOptions Options;
  PPovParser Parser(&Options);
  FakeEditorFiles Editor;
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"sphere { 0, 1 }", "<none>"},
      {"light_group { light_source { 0, 1 radius 2 } }",
       "keyword 'radius' cannot be used with standard light sources"},
      {"union { sphere { 0, 1 } light_source { 0, 1 area_light x, z, 0, 1 } }",
       "area light must have at least one point per axis"},
      {"object { Thing }", "object expected, but undeclared identifier 'Thing' found instead"},
      {"camera { fisheye }",
       "Currently only perspective and orthographic cameras are supported by Tavrel3D: 'fisheye'"},
      {"fog { fog_type 3 }", "fog type can only be '1' (constant fog) or '2' (ground fog)"},
      {"global_settings { noise_generator 0 }", "noise_generator choices are 1, 2 and 3"},
      {"rainbow { up 0 }", "rainbows up vector is zero"},
      {"background { color red 1 }", "<none>"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    std::string Error = "<none>";
    Parser.OnError = [&](int, const char *Text, const char *) { Error = Text; };
    Editor.Set("/s.pov", Case.first);
    Parser.Parse(Scene.get(), "/s.pov", &Editor);
    EXPECT_EQ(Error, Case.second);
  }
  EXPECT_FLOAT_EQ(Scene->Background().Red().Value(-1), 1);
  EXPECT_FLOAT_EQ(Scene->Background().Green().Value(-1), 0);
}

// ---- Insertion and unique names

class Insertion : public ParserFixture {
protected:
  void SetUp() override {
    ParserFixture::SetUp();
    Open("");
    Parser->Scene = Scene.get();
  }
  PNonPatternedTexture *NewTexture(const std::string &Name) {
    auto *T = dynamic_cast<PNonPatternedTexture *>(
        PFactories::Factories().OpticalFactories().Create(idNonPatternedTexture));
    T->SetName(Name);
    return T;
  }
  PSphere *NewSphere(const std::string &Name) {
    PSphere *S = Made<PSphere>(idSphere);
    S->SetName(Name);
    return S;
  }
  void TearDown() override { Parser->Reset(); }
};

TEST_F(Insertion, DeclaredNamesKeepTheirTextAndGainANumberWhenTaken) {
  PNonPatternedTexture *First = NewTexture("Wood2");
  Parser->InsertDeclaredAttribute(First, tkTextureId);
  EXPECT_EQ(First->Name(), "Wood2");
  EXPECT_EQ(First->Parent(), &Scene->Attributes.Textures);
  EXPECT_TRUE(Parser->IsDeclaredItem(First));
  PNonPatternedTexture *Second = NewTexture("Wood2");
  Parser->InsertDeclaredAttribute(Second, tkTextureId);
  EXPECT_EQ(Second->Name(), "Wood20");
  // Not declared: cut at the first digit.
  PNonPatternedTexture *Third = NewTexture("Wood2");
  Parser->InsertOpticalAttribute(&Scene->Attributes.Textures, Third, false);
  EXPECT_EQ(Third->Name(), "Wood");
  PNonPatternedTexture *Wrong = NewTexture("Oak");
  EXPECT_THROW(Parser->InsertDeclaredAttribute(Wrong, tkSphere), EAssertionFailed);
  delete Wrong;
}

TEST_F(Insertion, ModelNamesInUseAreCutAtTheirFirstDigit) {
  const std::vector<std::tuple<std::string, bool, std::string>> Cases = {
      {"Sphere12", false, "Sphere12"}, // free
      {"Sphere12", false, "Sphere"},   // taken: the base
      {"Sphere12", false, "Sphere0"},  // base taken too: numbered
      {"Box2Top", false, "Box2Top"},   {"Box2Top", false, "Box"},
      {"Free", true, "Free0"}}; // numbered even when free
  for (const auto &Case : Cases) {
    SCOPED_TRACE(std::get<0>(Case));
    PSphere *S = NewSphere(std::get<0>(Case));
    S->SetVisibleInEditor(false);
    Parser->InsertModel(Scene.get(), S, std::get<1>(Case));
    EXPECT_EQ(S->Name(), std::get<2>(Case));
    // At the top level the visibility is left alone.
    EXPECT_FALSE(S->VisibleInEditor());
    EXPECT_EQ(S->Scene(), Scene.get());
  }
  PSphere *Declared = NewSphere("Sphere12");
  EXPECT_THROW(Parser->InsertDeclaredModel(Declared, tkFloatId), EAssertionFailed);
  Parser->InsertDeclaredModel(Declared, tkObjectId);
  EXPECT_EQ(Declared->Name(), "Sphere120");
  // A name the kernel refuses ends the import as an uncategorized error.
  EXPECT_THROW(Parser->MakeUniqueIdentifier(Scene.get(), "2fast", false, false), PException);
}

TEST_F(Insertion, VisibilityAndSceneLinksRecursively) {
  PSphere *S = NewSphere("Ball");
  S->SetVisibleInEditor(false);
  S->SetVisibleInRender(false);
  Parser->MakeVisibleRecursive(S);
  EXPECT_TRUE(S->VisibleInEditor());
  EXPECT_TRUE(S->VisibleInRender());
  Parser->InsertModel(Scene.get(), S, false);
  Parser->DetachSceneRecursive(S);
  EXPECT_EQ(S->Scene(), nullptr);
  EXPECT_THROW(Parser->MakeVisibleRecursive(nullptr), EAssertionFailed);
  EXPECT_THROW(Parser->AssignSceneRecursive(S, nullptr, false), EAssertionFailed);
  S->Interface().DetachFromParent();
  delete S;
}

} // namespace
} // namespace ParserTest
} // namespace RVL
