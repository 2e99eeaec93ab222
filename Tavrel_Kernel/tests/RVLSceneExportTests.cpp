// The script of a whole scene: what the scene writes itself, in which order it asks its items,
// which items it declares and in which section, and the comment block that counts its content.

#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "RVLSceneExportTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace SceneExportTest;
using TestDoubles::TestBox;
using TestDoubles::TestScene;

const std::string Separator =
    "// ****************************************************************************\n";

std::string Banner(const std::string &Title) {
  return Separator + "// " + Title + "\n" + Separator + "\n";
}

const std::string FirstBegin =
    Banner("referenced scene items and forced visible scene items declaration begin");
const std::string FirstEnd =
    "\n" + Banner("referenced scene items and forced visible scene items declaration end");
const std::string SecondBegin = Banner("forced non-visible scene items declaration begin");
const std::string SecondEnd = "\n" + Banner("forced non-visible scene items declaration end");

const std::string Head = "#version 3.6;\n"
                         "\n"
                         "background { color rgb <0.000,0.000,0.000> }\n"
                         "\n";

std::string Export(const PScene &Scene, int Frame = 0) {
  PPovStream S;
  S.Frame = Frame;
  Scene.ExportPov(S);
  return S.Text();
}

// The text between the banners of a section, or "<none>" when the section is not written.
std::string Section(const std::string &Script, const std::string &Begin, const std::string &End) {
  const std::size_t From = Script.find(Begin);
  if (From == std::string::npos)
    return "<none>";
  const std::size_t To = Script.find(End, From);
  if (To == std::string::npos)
    return "<unterminated>";
  return Script.substr(From + Begin.size(), To - From - Begin.size());
}

TEST(SceneExportTest, EmptySceneWritesVersionAndBackgroundOnly) {
  TestScene Scene;
  EXPECT_EQ(Export(Scene), Head);
  PPovSDL::PovSDL().SetUseBritishSpelling(true);
  const std::string British = Export(Scene);
  PPovSDL::PovSDL().SetUseBritishSpelling(false);
  EXPECT_EQ(British, "#version 3.6;\n"
                     "\n"
                     "background { colour rgb <0.000,0.000,0.000> }\n"
                     "\n");
}

// A scene made under a later version of the scene language names it, so that the renderer keeps
// that version's rules; one made in the modeler names its own 3.6.
TEST(SceneExportTest, TheVersionIsTheOneTheSceneWasMadeUnder) {
  TestScene Scene;
  const struct {
    double Version;
    const char *Line;
  } Cases[] = {{0.0, "#version 3.6;\n"}, {3.7, "#version 3.7;\n"}, {3.71, "#version 3.71;\n"}};
  for (const auto &Case : Cases) {
    Scene.SetLanguageVersion(Case.Version);
    EXPECT_EQ(Export(Scene), Case.Line + Head.substr(Head.find('\n') + 1)) << Case.Version;
  }
}

TEST(SceneExportTest, BackgroundChannels) {
  TestScene Scene;
  Scene.Background().Red().SetValue(0.25, -1);
  Scene.Background().Blue().SetValue(1.0, -1);
  EXPECT_EQ(Export(Scene), "#version 3.6;\n"
                           "\n"
                           "background { color rgb <0.250,0.000,1.000> }\n"
                           "\n");
}

// A plug-in property that tells which side of the scene it is asked for.
class SidedPluginProperty : public TestDoubles::TestPluginProperty {
public:
  using TestDoubles::TestPluginProperty::TestPluginProperty;
  void ExportPov(PPovStream &S) const override {
    S << (S.AfterItem ? "// plug-in after\n" : "// plug-in before\n");
  }
};

TEST(SceneExportTest, CommentFirstAndPluginPropertiesAroundTheScene) {
  TestScene Scene;
  auto *Comment = new PComment(PropertyInfo());
  Comment->Strings() = {" Town square", " by night"};
  Scene.SetComment(Comment);
  Scene.InsertPropertyPlugin(new SidedPluginProperty(TestDoubles::PluginInfo("A")));
  EXPECT_EQ(Export(Scene), "// Town square\n"
                           "// by night\n"
                           "\n"
                           "#version 3.6;\n"
                           "\n"
                           "// plug-in before\n"
                           "background { color rgb <0.000,0.000,0.000> }\n"
                           "\n"
                           "// plug-in after\n");
}

TEST(SceneExportTest, SettingsWithoutGlobalSettingsGetABlockOfTheirOwn) {
  struct Case {
    const char *Name;
    bool Radiosity;
    bool Photons;
  };
  for (const Case &C :
       {Case{"radiosity", true, false}, Case{"photons", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(C.Name);
    TestScene Scene;
    std::string Inner;
    if (C.Radiosity) {
      Scene.SetRadiosity(new PRadiosity(PropertyInfo()));
      Inner += ScriptAt(*Scene.Radiosity(), 1);
    }
    if (C.Photons) {
      Scene.SetPhotonMap(new PPhotonMap(PropertyInfo()));
      Inner += ScriptAt(*Scene.PhotonMap(), 1);
    }
    EXPECT_EQ(Export(Scene), "#version 3.6;\n"
                             "\n"
                             "global_settings {\n" +
                                 Inner +
                                 "}\n"
                                 "\n"
                                 "background { color rgb <0.000,0.000,0.000> }\n"
                                 "\n");
  }
}

TEST(SceneExportTest, SceneWithCameraLightsFogAndSettings) {
  TestScene Scene;
  BuildLitScene(Scene);
  const std::string Script = Export(Scene);
  EXPECT_EQ(Script,
            "#version 3.6;\n"
            "\n"
            "global_settings {\n"
            "  adc_bailout       0.0039\n"
            "  ambient_light     rgb <1.000,1.000,1.000>\n"
            "  assumed_gamma     2.200\n"
            "  irid_wavelength   rgb <0.250,0.180,0.140>\n"
            "  max_trace_level   8\n"
            "  number_of_waves   10\n"
            "  noise_generator   3\n"
            "  charset           ascii\n"
            "  radiosity {\n"
            "    count            20\n"
            "    recursion_limit  3\n"
            "    nearest_count    5\n"
            "    adc_bailout      0.010\n"
            "    brightness       1.000\n"
            "    error_bound      1.800\n"
            "    gray_threshold   0.000\n"
            "    low_error_factor 0.500\n"
            "    minimum_reuse    0.015\n"
            "    always_sample    1\n"
            "    pretrace_end     0.040\n"
            "    pretrace_start   0.080\n"
            "    normal           0\n"
            "    media            0\n"
            "  }\n"
            "  photons {\n"
            "    count             100\n"
            "    gather            20,100\n"
            "    media             0,1.000\n"
            "    jitter            0.400\n"
            "    expand_thresholds 0.200,40.000\n"
            "    autostop          0.500\n"
            "    radius            0.000,1.000,0.000,1.000\n"
            "  }\n"
            "}\n"
            "\n"
            "background { color rgb <0.000,0.000,0.000> }\n"
            "\n"
            "// ****************************************************************************\n"
            "// referenced scene items and forced visible scene items declaration begin\n"
            "// ****************************************************************************\n"
            "\n"
            "#declare Camera1 =\n"
            "camera {\n"
            "  perspective\n"
            "  location <0.000,2.000,-6.000>\n"
            "  up y\n"
            "  right -1.3333334*x\n"
            "  angle 67.380\n"
            "  sky <0.000,0.9486832980505138,0.316227766016838>\n"
            "  look_at < 0.000, 0.000, 0.000 >\n"
            "}  // end Camera1\n"
            "\n"
            "// ****************************************************************************\n"
            "// referenced scene items and forced visible scene items declaration end\n"
            "// ****************************************************************************\n"
            "\n"
            "light_source {  // KeyLight\n"
            "  < 3.000000, 5.000000, -4.000000 >, color rgb <1.000,1.000,1.000>\n"
            "  fade_power 0.000\n"
            "  fade_distance 100.000\n"
            "  media_attenuation off\n"
            "  media_interaction on\n"
            "}  // end KeyLight\n"
            "\n"
            "light_source {  // FillLight\n"
            "  < -4.000000, 2.000000, 0.000000 >, color rgb <1.000,1.000,1.000>*0.500\n"
            "  fade_power 0.000\n"
            "  fade_distance 100.000\n"
            "  media_attenuation off\n"
            "  media_interaction on\n"
            "}  // end FillLight\n"
            "\n"
            "fog {  // Fog1\n"
            "  fog_type 1\n"
            "  distance 40.000\n"
            "  color < 1.000, 1.000, 1.000, 0.000, 0.000 >\n"
            "  turb_depth 0.500\n"
            "}  // end Fog1\n"
            "\n"
            "camera{ Camera1 }\n"
            "\n");
  // Nothing of one export leaks into the next.
  EXPECT_EQ(Export(Scene), Script);
}

// Where a top-level box lands, by its switches and whether a visible light looks like it.
TEST(SceneExportTest, DeclarationRules) {
  enum Place { Nowhere, First, Second };
  struct Case {
    const char *Name;
    bool Visible;
    bool ForceDeclaration;
    bool ForceExport;
    bool Observed;
    Place Declared;
    bool InTree; // written where it stands, inline or as a use of its declaration
  };
  const Case Cases[] = {
      {"visible, nothing forced", true, false, false, false, Nowhere, true},
      {"visible, forced declaration", true, true, false, false, First, true},
      {"visible, referred to", true, false, false, true, First, true},
      {"visible, forced export", true, false, true, false, Nowhere, true},
      {"hidden, forced export", false, false, true, false, Second, false},
      {"hidden, forced declaration and export", false, true, true, false, Second, false},
      {"hidden, forced declaration, referred to", false, true, false, true, First, false},
      {"hidden, referred to", false, false, false, true, First, false},
      {"hidden, forced declaration alone", false, true, false, false, Nowhere, false},
      {"hidden, nothing forced", false, false, false, false, Nowhere, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TestScene Scene;
    auto *Box = AddTopLevel(Scene, new TestBox("Box1"));
    Box->SetVisibleInRender(C.Visible);
    Box->SetForceDeclaration(C.ForceDeclaration);
    Box->SetForceExport(C.ForceExport);
    if (C.Observed) {
      auto *Light = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light1");
      Light->SetLooksLike(Box);
    }
    const std::string Script = Export(Scene);
    const std::string Declaration = "#declare Box1 =\n";
    const std::string InFirst = Section(Script, FirstBegin, FirstEnd);
    const std::string InSecond = Section(Script, SecondBegin, SecondEnd);
    EXPECT_EQ(InFirst.find(Declaration) != std::string::npos, C.Declared == First);
    EXPECT_EQ(InSecond.find(Declaration) != std::string::npos, C.Declared == Second);
    EXPECT_EQ(InSecond == "<none>", C.Declared != Second);
    // Only a referred box makes the light's script name it; the box's own statement is a box
    // block or "object{ Box1 }" in the tree.
    const bool Declared = C.Declared != Nowhere;
    const std::string Use = Declared ? "object{ Box1 }\n" : "box {";
    const std::size_t TreeFrom = Script.rfind(Separator) == std::string::npos
                                     ? Head.size()
                                     : Script.rfind(Separator) + Separator.size();
    EXPECT_EQ(Script.find(Use, TreeFrom) != std::string::npos, C.InTree) << Script;
  }
}

// Media lines in the scene's order, the default texture statement right after its texture's
// declaration, and a hidden box declared because a light looks like it.
TEST(SceneExportTest, MediaDefaultTextureAndReferredModel) {
  TestScene Scene;
  // Media that write their name in braces.
  using ExportedMedia = TestDoubles::SlotElement<PMedia>;
  auto *First = new ExportedMedia("Fire");
  auto *Second = new ExportedMedia("Smoke");
  // Unrelated items of one collection are declared in the collection's order; the scene lists
  // its media the other way round, so the media lines follow the scene's list.
  Scene.Attributes.Medias.Add(First);
  Scene.Attributes.Medias.Add(Second);
  Scene.Attributes.Medias.Add(new ExportedMedia("Unused"));
  Scene.AddMedia(Second);
  Scene.AddMedia(First);
  auto *Stone = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Stone");
  Stone->SetTextureBody(TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody));
  Scene.Attributes.Textures.Add(Stone);
  Scene.SetDefaultTexture(Stone);

  auto *Light = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light1");
  auto *Box = AddTopLevel(Scene, new TestBox("Box1"));
  Box->SetVisibleInRender(false);
  Light->SetLooksLike(Box);

  const std::string Declaration = "#declare " + First->Name() + " =\n" + "pigment { " +
                                  First->Name() + " }\n" + "#declare " + Second->Name() + " =\n" +
                                  "pigment { " + Second->Name() + " }\n";
  EXPECT_EQ(Export(Scene), Head + FirstBegin +
                               "#declare Stone =\n"
                               "texture {\n"
                               "}\n"
                               "\n"
                               "#default{ texture{ Stone } }\n"
                               "\n" +
                               Declaration +
                               "#declare Box1 =\n"
                               "box {\n"
                               "}\n" +
                               FirstEnd + "media{ " + Second->Name() + " }\n" + "media{ " +
                               First->Name() + " }\n" +
                               "\n"
                               "light_source {  // Light1\n"
                               "  < 0.000000, 3.000000, 0.000000 >, color rgb <1.000,1.000,1.000>\n"
                               "  fade_power 0.000\n"
                               "  fade_distance 100.000\n"
                               "  media_attenuation off\n"
                               "  media_interaction on\n"
                               "  looks_like {Box1}\n"
                               "}  // end Light1\n"
                               "\n");
}

// Top-level models made before the scene's default texture are written in the tree's order, each
// under the #default it takes: a copy of the default the renderer had before (an empty texture
// declared first) or the scene's own again; the declarations keep the #default where it was.
TEST(SceneExportTest, ModelsMadeBeforeTheDefaultTextureKeepTheRenderersDefault) {
  TestScene Scene;
  auto *Stone = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Stone");
  Stone->SetTextureBody(TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody));
  Scene.Attributes.Textures.Add(Stone);
  Scene.SetDefaultTexture(Stone);
  AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light1");
  auto *Early = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light2");
  AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light3");
  const std::string Default = "#default{ texture{ Stone } }\n\n";
  const std::string Saved = "#declare renderer_default_texture = texture { }\n\n";
  const std::string Renderer = "#default{ texture{ renderer_default_texture } }\n\n";
  const std::string Plain = Export(Scene);
  EXPECT_EQ(Plain.find(Saved), std::string::npos);

  Early->SetBeforeDefaultTexture(true);
  const std::string Script = Export(Scene);
  // The same declarations, after the copy of the renderer's default.
  EXPECT_EQ(Section(Script, FirstBegin, FirstEnd), Section(Plain, FirstBegin, FirstEnd));
  EXPECT_EQ(Script.find(Head + Saved + FirstBegin), 0u);
  const std::size_t Models = Script.find(FirstEnd) + FirstEnd.size();
  const std::size_t Light1 = Script.find("// Light1");
  const std::size_t Switch = Script.find(Renderer, Models);
  const std::size_t Light2 = Script.find("// Light2");
  const std::size_t Again = Script.find(Default, Models);
  const std::size_t Light3 = Script.find("// Light3");
  EXPECT_LT(Models, Light1);
  EXPECT_LT(Light1, Switch);
  EXPECT_LT(Switch, Light2);
  EXPECT_LT(Light2, Again);
  EXPECT_LT(Again, Light3);
  EXPECT_EQ(Script.find(Default, Light3), std::string::npos);

  // A hidden early model leaves the script as it was.
  Early->SetVisibleInRender(false);
  Early->SetBeforeDefaultTexture(false);
  const std::string HiddenPlain = Export(Scene);
  Early->SetBeforeDefaultTexture(true);
  EXPECT_EQ(Export(Scene), HiddenPlain);
}

// A named texture with an empty plain body, added to the scene's textures.
PNonPatternedTexture *AddPlainTexture(PScene &Scene, const char *Name) {
  auto *Texture = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, Name);
  Texture->SetTextureBody(TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody));
  Scene.Attributes.Textures.Add(Texture);
  return Texture;
}

// A model made under an earlier default texture is written under that texture's #default; the
// earlier texture is declared under the renderer's default, as it was made, and the scene's
// #default follows it again; after the last model the scene's default is in force again.
TEST(SceneExportTest, ModelsMadeUnderAnEarlierDefaultTextureKeepIt) {
  TestScene Scene;
  auto *Stone = AddPlainTexture(Scene, "Stone");
  auto *Moss = AddPlainTexture(Scene, "Moss");
  Scene.SetDefaultTexture(Stone);
  auto *Light1 = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light1");
  auto *Light2 = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light2");
  auto *Light3 = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light3");
  Light1->SetBeforeDefaultTexture(true);
  Light2->SetMadeUnderDefault(Moss);
  Light3->SetMadeUnderDefault(Moss);
  const std::string Script = Export(Scene);
  auto LightText = [](const char *Name) {
    return std::string("light_source {  // ") + Name +
           "\n"
           "  < 0.000000, 3.000000, 0.000000 >, color rgb <1.000,1.000,1.000>\n"
           "  fade_power 0.000\n"
           "  fade_distance 100.000\n"
           "  media_attenuation off\n"
           "  media_interaction on\n"
           "}  // end " +
           Name + "\n\n";
  };
  EXPECT_EQ(Script, Head +
                        "#declare renderer_default_texture = texture { }\n"
                        "\n" +
                        FirstBegin +
                        "#declare Stone =\n"
                        "texture {\n"
                        "}\n"
                        "\n"
                        "#default{ texture{ Stone } }\n"
                        "\n"
                        "#default{ texture{ renderer_default_texture } }\n"
                        "\n"
                        "#declare Moss =\n"
                        "texture {\n"
                        "}\n"
                        "\n"
                        "#default{ texture{ Stone } }\n"
                        "\n" +
                        FirstEnd +
                        "#default{ texture{ renderer_default_texture } }\n"
                        "\n" +
                        LightText("Light1") +
                        "#default{ texture{ Moss } }\n"
                        "\n" +
                        LightText("Light2") + LightText("Light3") +
                        "#default{ texture{ Stone } }\n"
                        "\n")
      << Script;

  // An earlier default that is the scene's own again changes nothing.
  Light1->SetBeforeDefaultTexture(false);
  Light2->SetMadeUnderDefault(Stone);
  Light3->SetMadeUnderDefault(nullptr);
  const std::string Plain = Export(Scene);
  EXPECT_EQ(Plain.find("renderer_default_texture"), std::string::npos) << Plain;
  EXPECT_EQ(Plain.find("#default"), Plain.rfind("#default")) << Plain;

  // The texture going away leaves the model on the scene's default.
  Light2->SetMadeUnderDefault(Moss);
  Moss->Interface().DetachFromParent();
  delete Moss;
  EXPECT_EQ(Light2->MadeUnderDefault(), nullptr);
  EXPECT_EQ(Export(Scene), Plain);
  // A copy is made later: it takes the scene's default.
  Light2->SetMadeUnderDefault(Stone);
  std::unique_ptr<PModel> Copy(Light2->Clone());
  EXPECT_EQ(Copy->MadeUnderDefault(), nullptr);
}

// A named attribute made before the scene's default texture is declared under the renderer's
// default, and the scene's #default follows it again. Without such attributes, or without a
// default, the script is as before.
TEST(SceneExportTest, AttributesMadeBeforeTheDefaultTextureTakeTheRenderersDefault) {
  TestScene Scene;
  auto *Stone = AddPlainTexture(Scene, "Stone");
  auto *Early = AddPlainTexture(Scene, "Early");
  auto *Wood = AddPlainTexture(Scene, "Wood");
  auto *Moss = AddPlainTexture(Scene, "Moss");
  Scene.SetDefaultTexture(Stone);
  int Number = 0;
  for (PNonPatternedTexture *Texture : {Early, Wood, Moss})
    AddTopLevel(Scene, new TestBox("Box" + std::to_string(++Number)))->SetTexture(Texture);
  const std::string Plain = Export(Scene);
  EXPECT_EQ(Plain.find("renderer_default_texture"), std::string::npos) << Plain;

  Early->SetBeforeDefaultTexture(true);
  Wood->SetBeforeDefaultTexture(true);
  const std::string Script = Export(Scene);
  auto Declared = [](const std::string &Name) {
    return "#declare " + Name + " =\ntexture {\n}\n\n";
  };
  const std::string Default = "#default{ texture{ Stone } }\n\n";
  const std::string Renderer = "#default{ texture{ renderer_default_texture } }\n\n";
  EXPECT_EQ(Section(Script, FirstBegin, FirstEnd),
            Declared("Stone") + Default + Renderer + Declared("Early") + Default + Renderer +
                Declared("Wood") + Default + Declared("Moss"))
      << Script;
  EXPECT_EQ(Script.find(Head + "#declare renderer_default_texture = texture { }\n\n" + FirstBegin),
            0u)
      << Script;
  // The models that follow are written as before.
  EXPECT_EQ(Script.substr(Script.find(FirstEnd)), Plain.substr(Plain.find(FirstEnd)));

  // The scene's default itself, or no default, changes nothing.
  Early->SetBeforeDefaultTexture(false);
  Wood->SetBeforeDefaultTexture(false);
  Stone->SetBeforeDefaultTexture(true);
  EXPECT_EQ(Export(Scene), Plain);
  Scene.SetDefaultTexture(nullptr);
  const std::string NoDefault = Export(Scene);
  Wood->SetBeforeDefaultTexture(true);
  EXPECT_EQ(Export(Scene), NoDefault);

  // A copy renders as its original: it keeps the mark.
  std::unique_ptr<PNonPatternedTexture> Copy(Wood->Clone());
  EXPECT_TRUE(Copy->BeforeDefaultTexture());
}

// Under a default texture whose pigment or normal is moved, every pigment or normal block starts
// from a copy of the renderer's own, declared before any default; without such a default the
// script is as before.
TEST(SceneExportTest, PatternsUnderAMovedDefaultStartFromTheRenderersOwn) {
  TestScene Scene;
  auto MakeTexture = [&Scene](const char *Name) {
    auto *Texture = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, Name);
    auto *Body = TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody);
    Body->SetPigment(TestSupport::CreateOptical<PPigment>(idPigment));
    Body->SetNormal(TestSupport::CreateOptical<PNormal>(idNormal));
    Body->Normal()->SetNormalBody(
        TestSupport::CreateOptical<PBlendMapNormalBody>(idBlendMapNormalBody));
    Texture->SetTextureBody(Body);
    Scene.Attributes.Textures.Add(Texture);
    return Body;
  };
  PPlainTextureBody *Stone = MakeTexture("Stone");
  MakeTexture("Wood");
  Scene.SetDefaultTexture(static_cast<PNonPatternedTexture *>(Scene.Attributes["Stone"]));
  AddTopLevel(Scene, new TestBox("Box"))
      ->SetTexture(static_cast<PNonPatternedTexture *>(Scene.Attributes["Wood"]));
  const std::string Plain = Export(Scene);
  EXPECT_EQ(Plain.find("renderer_default"), std::string::npos) << Plain;

  auto Count = [](const std::string &Script, const std::string &Text) {
    int Found = 0;
    for (std::size_t At = Script.find(Text); At != std::string::npos;
         At = Script.find(Text, At + 1))
      ++Found;
    return Found;
  };
  Stone->Pigment()->AddPatternModifier(
      TestSupport::CreateOptical<PPatternTransform>(idPatternTransform));
  const std::string Script = Export(Scene);
  EXPECT_EQ(Script.find(Head + "#declare renderer_default_pigment = pigment { }\n\n" + FirstBegin),
            0u)
      << Script;
  // The two textures' pigments, and nothing else.
  EXPECT_EQ(Count(Script, "pigment {\n    renderer_default_pigment\n"), 2) << Script;
  EXPECT_EQ(Count(Script, "renderer_default_pigment"), 3) << Script;
  EXPECT_EQ(Script.find("renderer_default_normal"), std::string::npos) << Script;

  Stone->Normal()->AddPatternModifier(
      TestSupport::CreateOptical<PPatternTransform>(idPatternTransform));
  const std::string Both = Export(Scene);
  EXPECT_EQ(Both.find(Head + "#declare renderer_default_pigment = pigment { }\n\n" +
                      "#declare renderer_default_normal = normal { }\n\n" + FirstBegin),
            0u)
      << Both;
  EXPECT_EQ(Count(Both, "normal {\n    renderer_default_normal\n"), 2) << Both;
  EXPECT_EQ(Count(Both, "pigment {\n    renderer_default_pigment\n"), 2) << Both;
  Scene.SetDefaultTexture(nullptr);
  EXPECT_EQ(Export(Scene).find("renderer_default"), std::string::npos);
}

// The declarations come in the order of the scene's whole dependency walk, also where plain
// models that are not declared stand between them and a declared box is first reached through a
// light that comes before it.
TEST(SceneExportTest, DeclarationsFollowTheWholeWalk) {
  TestScene Scene;
  auto *Plain1 = AddTopLevel(Scene, new TestBox("Plain1"));
  auto *Light = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "Light1");
  auto *Forced = AddTopLevel(Scene, new TestBox("Forced"));
  Forced->SetForceDeclaration(true);
  AddTopLevel(Scene, new TestBox("Plain2"));
  auto *Camera = AddTopLevel(Scene, new PCamera(TestDoubles::ModelInfo()), "Camera1");
  auto *Seen = AddTopLevel(Scene, new TestBox("Seen"));
  Light->SetLooksLike(Seen);
  Scene.SetRenderCamera(Camera);
  ASSERT_TRUE(Plain1->ChildCount() == 0 && Plain1->Properties() == nullptr &&
              Plain1->IsSubjectsRecordEmpty());

  std::set<PItem *> ItemsInList;
  std::list<PItem *> Whole;
  Scene.PushNamedItemsInSortedDependencyList(ItemsInList, Whole);
  std::string Expected;
  for (PItem *Item : Whole)
    if (Item == Seen || Item == Forced || Item == Camera)
      Expected += "#declare " + dynamic_cast<PModel *>(Item)->Name() + " =\n";

  const std::string Declarations = Section(Export(Scene), FirstBegin, FirstEnd);
  std::string Written;
  for (std::size_t At = Declarations.find("#declare "); At != std::string::npos;
       At = Declarations.find("#declare ", At + 1))
    Written += Declarations.substr(At, Declarations.find('\n', At) + 1 - At);
  EXPECT_EQ(Written, "#declare Seen =\n#declare Forced =\n#declare Camera1 =\n");
  EXPECT_EQ(Written, Expected);
}

TEST(SceneExportTest, OnlyForcedNonVisibleItemsWriteOnlyTheSecondSection) {
  TestScene Scene;
  auto *Box = AddTopLevel(Scene, new TestBox("Box1"));
  Box->SetVisibleInRender(false);
  Box->SetForceExport(true);
  EXPECT_EQ(Export(Scene), Head + SecondBegin + "#declare Box1 =\nbox {\n}\n" + SecondEnd);
}

// An item whose export throws leaves the stream as the caller had it.
TEST(SceneExportTest, FailingItemLeavesTheStreamAsItWas) {
  TestScene Scene;
  auto *Box = AddTopLevel(Scene, new FailingBox("Box1"));
  Box->SetForceDeclaration(true);
  PPovStream S;
  S.NonTexturized = true;
  S.AfterItem = true;
  S.IndentLevel = 2;
  EXPECT_EQ(TestDoubles::ExceptionMessage([&] { Scene.ExportPov(S); }), "box export failed");
  EXPECT_TRUE(S.NonTexturized);
  EXPECT_FALSE(S.Declaring);
  EXPECT_TRUE(S.AfterItem);
  EXPECT_EQ(S.IndentLevel, 2);
  EXPECT_EQ(S.TexturedReferenceTargets, nullptr);

  // The same scene exports in full once the box writes again.
  Box->Fail = false;
  EXPECT_EQ(Export(Scene),
            Head + FirstBegin + "#declare Box1 =\nbox {\n}\n" + FirstEnd + "object{ Box1 }\n\n");
}

TEST(SceneExportTest, DeclarationsNeedTheMapOfTexturedReferenceTargets) {
  TestScene Scene;
  PPovStream S;
  EXPECT_EQ(TestDoubles::FailedCheckText([&] {
              Scene.ExportNeededDeclarations(S);
            }).rfind(TestDoubles::CheckPrefix("S.TexturedReferenceTargets != NULL", "RVLScene"), 0),
            0u);
}

TEST(SceneExportTest, SceneInfoCountsWhatIsRendered) {
  struct Case {
    const char *Name;
    int Lights;
    int HiddenLights;
    int Boxes;
    int Fogs;
    int HiddenFogs;
    std::string Lines;
  };
  const Case Cases[] = {
      {"empty", 0, 0, 0, 0, 0, "// 0 objects\n"},
      {"hidden only", 0, 1, 0, 0, 1, "// 0 objects\n"},
      {"one of each", 1, 0, 1, 1, 0, "// 1 light source\n// 1 object\n// 1 fog layer\n"},
      {"several", 2, 1, 3, 2, 1, "// 2 light sources\n// 3 objects\n// 2 fog layers\n"},
      {"boxes only", 0, 0, 2, 0, 0, "// 2 objects\n"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TestScene Scene;
    int Index = 0;
    auto Name = [&](const char *Base) { return Base + std::to_string(++Index); };
    for (int i = 0; i < C.Lights + C.HiddenLights; ++i)
      AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), Name("Light"))
          ->SetVisibleInRender(i < C.Lights);
    for (int i = 0; i < C.Boxes; ++i)
      AddTopLevel(Scene, new TestBox(Name("Box")));
    for (int i = 0; i < C.Fogs + C.HiddenFogs; ++i)
      AddTopLevel(Scene, new PFog(TestDoubles::ModelInfo()), Name("Fog"))
          ->SetVisibleInRender(i < C.Fogs);
    PPovStream S;
    Scene.Interface().ExportSceneInfo(S);
    EXPECT_EQ(S.Text(), Separator + "// Scene contains:\n" + C.Lines + "// \n" + Separator + "\n");
  }
  // The counted lines follow the stream's nesting level; the separator lines do not.
  TestScene Scene;
  PPovStream S;
  S.IndentLevel = 1;
  Scene.Interface().ExportSceneInfo(S);
  EXPECT_EQ(S.Text(), Separator + "//   Scene contains:\n//   0 objects\n// \n" + Separator + "\n");
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
