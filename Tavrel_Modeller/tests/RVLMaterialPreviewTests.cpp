// The material preview: the studio scene's options and writers, and the editor's preview panel
// against a render manager double that records the request and plays the link's notifications.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"
#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Material_Editor/Form_RenderThumbnails.h"
#include "Tavrel_Material_Editor/RVLMaterialPreviewOptions.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLFileOperation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace DocumentsTest;

template <class T> T *MakePreviewOptical(std::uint32_t Id, const std::string &Name = "") {
  T *Made = dynamic_cast<T *>(PFactories::Factories().OpticalFactories().Create(Id));
  if (!Name.empty())
    Made->SetName(Name);
  return Made;
}

// A texture of the given colour. With a pattern name, a pigment of that name goes to the scene's
// pigments and the texture's pigment blends by it, referring to it.
PNonPatternedTexture *MakeColouredTexture(PScene &Scene, const std::string &Name, float Red,
                                          float Green, float Blue,
                                          const std::string &PatternName = "",
                                          bool InCollection = true) {
  auto *Pigment = MakePreviewOptical<PPigment>(idPigment);
  auto *Solid = MakePreviewOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Solid->Color.SetRed(Red);
  Solid->Color.SetGreen(Green);
  Solid->Color.SetBlue(Blue);
  if (PatternName.empty()) {
    Pigment->SetPigmentBody(Solid);
  } else {
    auto *Pattern = MakePreviewOptical<PPigment>(idPigment, PatternName);
    Pattern->SetPigmentBody(Solid);
    Scene.Attributes.Pigments.Add(Pattern);
    auto *Blend = MakePreviewOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
    Blend->SetPigment(Pattern);
    Pigment->SetPigmentBody(Blend);
  }
  auto *Body = MakePreviewOptical<PPlainTextureBody>(idPlainTextureBody);
  Body->SetPigment(Pigment);
  auto *Texture = MakePreviewOptical<PNonPatternedTexture>(idNonPatternedTexture, Name);
  Texture->SetTextureBody(Body);
  if (InCollection)
    Scene.Attributes.Textures.Add(Texture);
  return Texture;
}

// The studio as the preview writes it, piece by piece.
const char PreviewHeaderText[] = "#version 3.6;\n"
                                 "\n"
                                 "camera {\n"
                                 "  location  <0.0, 3.0, 8.0>\n"
                                 "  direction <0.0, 3.0, 0.00>\n"
                                 "  sky <0.0, 1.0, 0.0>\n"
                                 "  up  <0.0, 1.0, 0.0>\n"
                                 "  right <4.0/3.0, 0.0, 0.0>\n"
                                 "  look_at <0.0, 0.0, 0.0>\n"
                                 "  rotate 30*y\n"
                                 "}\n"
                                 "\n"
                                 "\n"
                                 "light_source {\n"
                                 "  <6.0, 8.5, 6.0>\n"
                                 "  color rgb 1.0\n"
                                 "}\n"
                                 "\n"
                                 "\n"
                                 "light_source {\n"
                                 "  <6.0, 5, 3>\n"
                                 "  color rgb <0.400, 0.400, 0.400>\n"
                                 "}\n"
                                 "\n"
                                 "\n";
const char PreviewFloorText[] = "disc { <0,-1,0>, y, 25\n"
                                "  texture {\n"
                                "    pigment {\n"
                                "      checker\n"
                                "      color rgb 1.0\n"
                                "      color rgb 0.1\n"
                                "      scale 0.45\n"
                                "    }\n"
                                "    finish {\n"
                                "      ambient   0.25\n"
                                "      diffuse   0.80\n"
                                "    }\n"
                                "  }\n"
                                "  rotate 30*y\n"
                                "}\n"
                                "\n"
                                "\n";
const char PreviewWallText[] = "disc { <0,0,-2.5>, z, 25\n"
                               "  texture {\n"
                               "    pigment {\n"
                               "    checker\n"
                               "      color rgb 1.0\n"
                               "      color rgb 0.1\n"
                               "      scale <1000, 0.2, 0.2>\n"
                               "      translate x*500\n"
                               "    }\n"
                               "    finish {\n"
                               "      ambient   0.25\n"
                               "      diffuse   0.80\n"
                               "    }\n"
                               "  }\n"
                               "  rotate 30*y\n"
                               "}\n"
                               "\n"
                               "\n";
const char PreviewAxisText[] = "union {\n"
                               "  union {\n"
                               "    sphere { -2.5*y, 0.1 }\n"
                               "    cylinder { -2.5*y,1.85*y,0.1 }\n"
                               "    cone { 1.6*y,0.16,2.1*y,0.0 }\n"
                               "    pigment{ color rgb <0,1,0>}\n"
                               "    translate 1.5*y\n"
                               "  }\n"
                               "  union {\n"
                               "    sphere { -2.5*y, 0.1 }\n"
                               "    cylinder { -2.5*y,5*y,0.1 }\n"
                               "    cone { 4.75*y,0.16,5.25*y,0.0 }\n"
                               "    pigment{ color rgb <0,0,1>}\n"
                               "    rotate    90.0*x\n"
                               "    translate 1*z\n"
                               "  }\n"
                               "  union{\n"
                               "    sphere { -2.5*y, 0.1 }\n"
                               "    cylinder { -2.5*y,3.0*y,0.1 }\n"
                               "    cone { 2.75*y,0.16,3.25*y,0.0 }\n"
                               "    pigment{ color rgb <1,0,0>}\n"
                               "    rotate    -90.0*z\n"
                               "    translate 1.5*x\n"
                               "  }\n"
                               "  scale 0.4\n"
                               "}\n"
                               "\n"
                               "\n";

// The optical's own text as the preview writes it: inline, one block level in.
std::string PreviewOpticalText(POptical *Optical, int IndentLevel) {
  PPovStream S;
  S.IndentLevel = IndentLevel;
  Optical->ExportPov(S);
  return S.Text();
}

std::string PreviewDeclarationText(POptical *Optical) {
  PPovStream S;
  S.Declaring = true;
  Optical->ExportPov(S);
  return S.Text();
}

std::string WrittenPreview(RVLMaterialPreviewOptions &Options, POptical *Optical) {
  PPovStream S;
  Options.WritePreviewScene(Optical, S, "temp");
  return S.Text();
}

class MaterialEditorPreviewOptions : public TDocumentFixture {};

TEST_F(MaterialEditorPreviewOptions, BuiltInScenesByObjectAndFlags) {
  PScene &Scene = *Main->Scene();
  PNonPatternedTexture *Plain = MakeColouredTexture(Scene, "Plain", 1, 0, 0);
  const std::string Inline = PreviewOpticalText(Plain, 1);
  ASSERT_FALSE(Inline.empty());
  struct TCarrier {
    PreviewObject Object;
    const char *Opening;
    const char *Closing;
  };
  const TCarrier Carriers[] = {
      {poBox, "box{  <-1,-1,-1>, <1,1,1>\n", "}\n"},
      {poCone, "cone{  <0,-1,0>, 1.1, <0,1.2,0>, 0\n", "}\n"},
      {poCylinder, "cylinder{  <0,-1,0>, <0,1,0>, 1\n", "}\n"},
      {poPlane, "plane{  y, 0 \n", "}\n"},
      {poSphere, "sphere {0,1\n", "}\n"},
      {poStone, "merge {\n  box { <-1,-1,-1>, <1,1,1>}\n  sphere { <0,1.75,0>,1 }\n",
       "scale 0.6\ntranslate -0.4*y\n}\n"},
      {poTorus, "torus{  1.25, 0.5\n", "}\n"},
  };
  struct TFlags {
    bool Ground, Wall, Axis;
  };
  const TFlags Flags[] = {{true, true, false},
                          {false, false, false},
                          {true, true, true},
                          {false, true, true},
                          {true, false, false}};
  for (const TCarrier &Carrier : Carriers)
    for (const TFlags &Flag : Flags) {
      SCOPED_TRACE(testing::Message() << int(Carrier.Object) << " ground " << Flag.Ground
                                      << " wall " << Flag.Wall << " axis " << Flag.Axis);
      RVLMaterialPreviewOptions Options;
      Options.SetObject(Carrier.Object);
      Options.SetShowGround(Flag.Ground);
      Options.SetShowWall(Flag.Wall);
      Options.SetShowAxis(Flag.Axis);
      std::string Expected = PreviewHeaderText;
      if (Flag.Ground)
        Expected += PreviewFloorText;
      if (Flag.Wall)
        Expected += PreviewWallText;
      if (Flag.Axis)
        Expected += PreviewAxisText;
      // No named item to declare: one empty line, then the carrier with the optical inline.
      Expected += std::string("\n") + Carrier.Opening + Inline + Carrier.Closing;
      EXPECT_EQ(WrittenPreview(Options, Plain), Expected);
    }
}

TEST_F(MaterialEditorPreviewOptions, NamedItemsAreDeclaredFirstAndTheTargetOnlyInline) {
  PScene &Scene = *Main->Scene();
  PNonPatternedTexture *Red = MakeColouredTexture(Scene, "Red", 1, 0, 0, "RedPigment");
  POptical *Pigment = Scene.Attribute("RedPigment");
  ASSERT_NE(Pigment, nullptr);
  RVLMaterialPreviewOptions Options;
  Options.SetShowGround(false);
  Options.SetShowWall(false);
  const std::string Declaration = PreviewDeclarationText(Pigment);
  EXPECT_NE(Declaration.find("RedPigment"), std::string::npos);
  const std::string Expected =
      std::string(PreviewHeaderText) + Declaration + "\n" +
      "merge {\n  box { <-1,-1,-1>, <1,1,1>}\n  sphere { <0,1.75,0>,1 }\n" +
      PreviewOpticalText(Red, 1) + "scale 0.6\ntranslate -0.4*y\n}\n";
  EXPECT_EQ(WrittenPreview(Options, Red), Expected);
  // The texture itself is never declared, though it is named.
  EXPECT_EQ(WrittenPreview(Options, Red).find("#declare Red ="), std::string::npos);

  // The user's own scene: only the declarations and the optical, whatever the flags say.
  Options.SetObject(poUser);
  Options.SetShowAxis(true);
  EXPECT_EQ(WrittenPreview(Options, Red), Declaration + "\n" + PreviewOpticalText(Red, 0));
  PPovStream Template;
  Options.WriteCustomSceneTemplate(Template);
  EXPECT_EQ(Template.Text(),
            ReadBytes(TAVREL_MODELLER_TEST_DATA "/material_preview/custom_thumbnail_preview.pov"));
}

TEST_F(MaterialEditorPreviewOptions, RegistryValuesTheirDefaultsAndRanges) {
  TRVLRegistry Registry;
  const auto Store = [&Registry](int Object, int Target) {
    ASSERT_TRUE(Registry.OpenKey("\\Material Preview"));
    Registry.WriteInt("Object", Object);
    Registry.WriteInt("Target", Target);
    Registry.CloseKey();
  };
  {
    // Nothing stored: the defaults.
    RVLMaterialPreviewOptions Options;
    Options.SetShowAxis(true);
    Options.SetObject(poBox);
    if (!Registry.KeyExists("\\Material Preview")) {
      Options.Load(&Registry);
      EXPECT_TRUE(Options.ShowAxis());
      EXPECT_EQ(Options.Object(), poBox);
    }
  }
  RVLMaterialPreviewOptions Saved;
  Saved.SetShowWall(false);
  Saved.SetShowGround(false);
  Saved.SetShowAxis(true);
  Saved.SetObject(poTorus);
  Saved.SetTarget(ptTopParent);
  Saved.Save(&Registry);
  RVLMaterialPreviewOptions Loaded;
  Loaded.Load(&Registry);
  EXPECT_FALSE(Loaded.ShowWall());
  EXPECT_FALSE(Loaded.ShowGround());
  EXPECT_TRUE(Loaded.ShowAxis());
  EXPECT_EQ(Loaded.Object(), poTorus);
  EXPECT_EQ(Loaded.Target(), ptTopParent);

  struct TCase {
    int Object, Target;
    PreviewObject Object_;
    PreviewTargetMode Target_;
  };
  for (const TCase &Case :
       {TCase{9, 2, poStone, ptImediateParent}, TCase{-1, -1, poStone, ptImediateParent},
        TCase{256 + 3, 256 + 1, poStone, ptImediateParent}, TCase{7, 1, poUser, ptTopParent},
        TCase{0, 0, poBox, ptImediateParent}}) {
    SCOPED_TRACE(Case.Object);
    Store(Case.Object, Case.Target);
    RVLMaterialPreviewOptions Options;
    Options.SetObject(poSphere);
    Options.SetTarget(ptTopParent);
    Options.Load(&Registry);
    EXPECT_EQ(Options.Object(), Case.Object_);
    EXPECT_EQ(Options.Target(), Case.Target_);
  }
  RVLMaterialPreviewOptions Defaults;
  Defaults.Save(&Registry);

  EXPECT_THROW(Defaults.SetObject(8), EAssertionFailed);
  EXPECT_THROW(Defaults.SetTarget(2), EAssertionFailed);
  EXPECT_THROW(Defaults.Load(nullptr), EAssertionFailed);
  EXPECT_EQ(Defaults.Object(), poStone);
}

// -----------------------------------------------------------------------------------------------
// The panel

// The render manager of the panel's tests: it records each request and answers as told; its
// cancel ends the request at once with the cancelled status, as the link does.
class TPreviewManagerDouble : public TRVLCustomManager {
public:
  explicit TPreviewManagerDouble(TRVLOptionsManager &Options) : FOptions(Options) {}
  int GetMaxFrameCount() const override { return 10000; }
  TRVLOptionsManager &OptionsManager() override { return FOptions; }
  void NotifyFrameOnEditionChange(int) override {}
  void NotifyFrameCountChange(int) override {}
  bool RequestRender(const TRenderRequestInfo &Info) override {
    ++Requests;
    if (!Accept)
      return false;
    Request = Info;
    Rendering = true;
    return true;
  }
  void RequestCancelRender() override {
    ++Cancels;
    if (!Rendering)
      return;
    Rendering = false;
    if (Request.OnFailed)
      Request.OnFailed(nullptr, 2);
  }
  bool LaunchRenderer(bool) override { return true; }
  std::string GetFullyQualifiedUserDataFolder(const std::string &Sub) override {
    if (FolderFails)
      throw PException("RVLManager", 77, "Cannot create directory " + DataFolder + "/" + Sub);
    QDir().mkpath(QString::fromStdString(DataFolder + "/" + Sub));
    return DataFolder + "/" + Sub;
  }
  // The link's end of a render: the picture in the requester's bitmap, then done.
  void Finish(const QColor &Colour) {
    ASSERT_NE(Request.Bitmap, nullptr);
    Request.Bitmap->fill(Colour);
    Rendering = false;
    Request.OnFinished(nullptr);
  }

  std::string DataFolder;
  // The data folder cannot be made: the manager's exception.
  bool FolderFails = false;
  bool Accept = true;
  bool Rendering = false;
  int Requests = 0;
  int Cancels = 0;
  TRenderRequestInfo Request;

private:
  TRVLOptionsManager &FOptions;
};

class MaterialEditorPreview : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Editor = Form_MaterialEditor;
    Manager = std::make_unique<TPreviewManagerDouble>(Main->OptionsManager());
    Manager->DataFolder = Path("data");
    SavedManager = Editor->RenderManager;
    SavedRendering = Editor->OnRenderingByRequest;
    Editor->RenderManager = Manager.get();
    Editor->OnRenderingByRequest = [this] { return Manager->Rendering; };
    Editor->ResetForScene();
  }
  void TearDown() override {
    FreshScene();
    Editor->RenderManager = SavedManager;
    Editor->OnRenderingByRequest = SavedRendering;
    TDocumentFixture::TearDown();
  }
  QAction *Render() const { return Editor->Action("Action_Render"); }
  // A new empty scene, the edits so far forgotten so that nothing asks to save them.
  void FreshScene() {
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->File.ForcedModified = false;
    ASSERT_TRUE(Main->NewEmptyScene());
  }
  void Focus(POptical *Optical) {
    Editor->FocusOpticalNode(Optical);
    ASSERT_EQ(Editor->SelectionInfo.Optical(), Optical);
  }
  void ExpectAction(const char *Caption, bool F9, bool Enabled) const {
    EXPECT_EQ(Render()->text().toStdString(), Caption);
    EXPECT_EQ(Render()->shortcut(), F9 ? QKeySequence(Qt::Key_F9) : QKeySequence());
    EXPECT_EQ(Render()->isEnabled(), Enabled);
  }
  // A fresh texture in the scene, shown in the tree.
  PNonPatternedTexture *AddTexture(const std::string &Name) {
    PNonPatternedTexture *Made = MakeColouredTexture(*Main->Scene(), Name, 1, 0, 0);
    Editor->ResetForScene();
    return Made;
  }

  TForm_MaterialEditor *Editor = nullptr;
  std::unique_ptr<TPreviewManagerDouble> Manager;
  TRVLCustomManager *SavedManager = nullptr;
  std::function<bool()> SavedRendering;
};

TEST_F(MaterialEditorPreview, PanelStatesThroughARenderAndItsEnds) {
  PNonPatternedTexture *Texture = AddTexture("Shiny");
  // A collection: nothing to preview.
  Editor->VirtualDrawTree_Main->setCurrentIndex(Editor->MaterialTreeModel->RootNode(12));
  EXPECT_EQ(Editor->Label_PreviewTarget->text(), "Unpreviewable Selection");
  ExpectAction("Preview (F9)", false, false);
  EXPECT_EQ(Editor->RenderedBitmap, Editor->NotAvailablePicture);

  // Its pigment previews the texture, not rendered yet.
  Focus(Texture->Interface().Children(0)->Interface().Children(0));
  EXPECT_EQ(Editor->PreviewTarget, Texture);
  EXPECT_EQ(Editor->Label_PreviewTarget->text(), "Shiny");
  ExpectAction("Preview (F9)", true, true);
  EXPECT_EQ(Editor->RenderedBitmap, Editor->NotRenderedPicture);

  // F9: the files, the request, the picture being rendered shown over the stored one.
  Render()->trigger();
  ASSERT_EQ(Manager->Requests, 1);
  EXPECT_EQ(Editor->RenderingTarget, Texture);
  EXPECT_TRUE(Editor->RenderRequested);
  EXPECT_EQ(Manager->Request.Width, 240);
  EXPECT_EQ(Manager->Request.Height, 180);
  EXPECT_EQ(Manager->Request.Bitmap, &Editor->PreviewBitmap);
  EXPECT_EQ(Manager->Request.FileName, Path("data") + "/Temp/thumbnail.ini");
  EXPECT_EQ(Editor->PreviewBitmap.format(), QImage::Format_BGR888);
  EXPECT_FALSE(Editor->Image_Preview->isHidden());
  EXPECT_FALSE(Editor->Label_RenderingTarget->isHidden());
  EXPECT_EQ(Editor->Label_RenderingTarget->text(), "Shiny");
  // The caption turns into Cancel with the first progress refresh, run from the event loop.
  ExpectAction("Preview (F9)", true, true);
  Manager->Request.OnPixels(nullptr);
  ExpectAction("Preview (F9)", true, true);
  QCoreApplication::processEvents();
  ExpectAction("Cancel", false, true);

  // Done: the picture becomes the thumbnail and the panel shows it.
  Manager->Finish(QColor(200, 10, 20));
  EXPECT_EQ(Editor->RenderingTarget, nullptr);
  EXPECT_FALSE(Editor->RenderRequested);
  EXPECT_TRUE(Editor->Image_Preview->isHidden());
  EXPECT_TRUE(Editor->Label_RenderingTarget->isHidden());
  EXPECT_TRUE(Texture->Interface().Evaluated());
  EXPECT_TRUE(Editor->PreviewEvaluated);
  EXPECT_EQ(Editor->RenderedBitmap.pixelColor(120, 90), QColor(200, 10, 20));
  ExpectAction("Re-Render (F9)", true, true);

  // A render that fails empties the thumbnail.
  Render()->trigger();
  ASSERT_EQ(Manager->Requests, 2);
  Manager->Rendering = false;
  Manager->Request.OnFailed(nullptr, 1);
  EXPECT_FALSE(Texture->Interface().Evaluated());
  EXPECT_EQ(Editor->RenderedBitmap, Editor->NotRenderedPicture);
  ExpectAction("Preview (F9)", true, true);

  // The action while rendering cancels, and the failure path runs at once.
  Render()->trigger();
  Manager->Request.OnPixels(nullptr);
  QCoreApplication::processEvents();
  Render()->trigger();
  EXPECT_EQ(Manager->Cancels, 1);
  EXPECT_EQ(Manager->Requests, 3);
  EXPECT_EQ(Editor->RenderingTarget, nullptr);
  EXPECT_FALSE(Editor->RenderRequested);
  EXPECT_TRUE(Editor->Image_Preview->isHidden());
  ExpectAction("Preview (F9)", true, true);
}

TEST_F(MaterialEditorPreview, ARenderEndingAfterTheSelectionMovedStoresInTheRenderedOptical) {
  PNonPatternedTexture *First = AddTexture("First");
  PNonPatternedTexture *Second = MakeColouredTexture(*Main->Scene(), "Second", 0, 1, 0);
  Editor->ResetForScene();
  Focus(First);
  Render()->trigger();
  Focus(Second);
  EXPECT_EQ(Editor->PreviewTarget, Second);
  Manager->Finish(QColor(0, 0, 255));
  EXPECT_TRUE(First->Interface().Evaluated());
  EXPECT_FALSE(Second->Interface().Evaluated());
  EXPECT_EQ(Editor->RenderedBitmap, Editor->NotRenderedPicture);
  Focus(First);
  EXPECT_EQ(Editor->RenderedBitmap.pixelColor(0, 0), QColor(0, 0, 255));
}

TEST_F(MaterialEditorPreview, TargetModesAndSceneControls) {
  PScene &Scene = *Main->Scene();
  PNonPatternedTexture *Texture = MakeColouredTexture(Scene, "", 1, 1, 0, "", false);
  auto *Material = MakePreviewOptical<PMaterial>(idMaterial, "Gold");
  Material->SetTexture(Texture);
  Scene.Attributes.Materials.Add(Material);
  Editor->ResetForScene();
  POptical *Pigment = Texture->Interface().Children(0)->Interface().Children(0);
  Focus(Pigment);
  EXPECT_EQ(Editor->PreviewTarget, Texture);
  Editor->RadioGroup_PreviewClick(0);
  EXPECT_EQ(Editor->PreviewTarget, Material);
  EXPECT_EQ(Editor->PreviewOptions.Target(), ptTopParent);
  Editor->RadioGroup_PreviewClick(1);
  EXPECT_EQ(Editor->PreviewTarget, Texture);
  EXPECT_EQ(Editor->PreviewOptions.Target(), ptImediateParent);

  // "User Defined" disables the three boxes and keeps their states.
  Editor->CheckBox_Axis->setChecked(true);
  Editor->ComboBox_PreviewSceneChange(Editor->CheckBox_Axis);
  Editor->ComboBox_PreviewScene->setCurrentIndex(poUser);
  Editor->ComboBox_PreviewSceneChange(Editor->ComboBox_PreviewScene);
  EXPECT_EQ(Editor->PreviewOptions.Object(), poUser);
  for (QCheckBox *Box : {Editor->CheckBox_Floor, Editor->CheckBox_Wall, Editor->CheckBox_Axis})
    EXPECT_FALSE(Box->isEnabled());
  // The first render writes the user's scene file; later renders keep the user's edits.
  Render()->trigger();
  const std::string Temp = Path("data") + "/Temp/";
  EXPECT_EQ(Manager->Request.FileName, Temp + "custom_thumbnail_preview.ini");
  EXPECT_EQ(ReadBytes(Temp + "custom_thumbnail_preview.ini"),
            "Width = 240\nHeight = 180\nInput_File_Name = custom_thumbnail_preview.pov\n"
            "Output_To_File = Off\nTest_Abort = On\nTest_Abort_Count = 100\nAntialias = Off\n"
            "Display = On\nVerbose = Off\n");
  EXPECT_EQ(ReadBytes(Temp + "custom_thumbnail_preview.pov"),
            ReadBytes(TAVREL_MODELLER_TEST_DATA "/material_preview/custom_thumbnail_preview.pov"));
  Manager->Finish(Qt::white);
  WriteBytes(Temp + "custom_thumbnail_preview.pov", "// mine\n");
  Render()->trigger();
  EXPECT_EQ(ReadBytes(Temp + "custom_thumbnail_preview.pov"), "// mine\n");
  EXPECT_EQ(ReadBytes(Temp + "custom_thumbnail_preview.inc"),
            "\n" + PreviewOpticalText(Texture, 0));
  Manager->Finish(Qt::white);

  Editor->ComboBox_PreviewScene->setCurrentIndex(poBox);
  Editor->ComboBox_PreviewSceneChange(Editor->ComboBox_PreviewScene);
  for (QCheckBox *Box : {Editor->CheckBox_Floor, Editor->CheckBox_Wall, Editor->CheckBox_Axis})
    EXPECT_TRUE(Box->isEnabled());
  EXPECT_TRUE(Editor->CheckBox_Axis->isChecked());
  Render()->trigger();
  EXPECT_EQ(ReadBytes(Temp + "thumbnail.ini"),
            "Width = 240\nHeight = 180\nInput_File_Name = thumbnail.pov\n"
            "Output_To_File = Off\nTest_Abort = On\nTest_Abort_Count = 100\nAntialias = Off\n"
            "Display = On\nVerbose = Off\n");
  EXPECT_NE(ReadBytes(Temp + "thumbnail.pov").find(PreviewAxisText), std::string::npos);
  Manager->Finish(Qt::white);
  Editor->PreviewOptions = RVLMaterialPreviewOptions();
}

TEST_F(MaterialEditorPreview, FailedSanityCheckOrFailedWriteSendsNothing) {
  PScene &Scene = *Main->Scene();
  // An image map without a file fails the sanity check.
  auto *Pigment = MakePreviewOptical<PPigment>(idPigment);
  Pigment->SetPigmentBody(MakePreviewOptical<PImageMapPigmentBody>(idImageMapPigmentBody));
  auto *Body = MakePreviewOptical<PPlainTextureBody>(idPlainTextureBody);
  Body->SetPigment(Pigment);
  auto *Broken = MakePreviewOptical<PNonPatternedTexture>(idNonPatternedTexture, "Broken");
  Broken->SetTextureBody(Body);
  Scene.Attributes.Textures.Add(Broken);
  Editor->ResetForScene();
  Focus(Broken);
  Render()->trigger();
  EXPECT_EQ(Manager->Requests, 0);
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0], "Sanity Check|The preview target failed the sanity check.\n"
                            "Use the Scene Sanity Report Tool to find out what is missing.");
  EXPECT_FALSE(QDir(QString::fromStdString(Path("data") + "/Temp")).exists("thumbnail.pov"));
  EXPECT_EQ(Editor->RenderingTarget, nullptr);

  // A Temp folder that cannot take the files: the file is named, nothing is requested.
  PNonPatternedTexture *Fine = MakeColouredTexture(Scene, "Fine", 0, 0, 1);
  Editor->ResetForScene();
  Focus(Fine);
  Prompts.Log.clear();
  WriteBytes(Path("blocked"), "a file, not a folder");
  Manager->DataFolder = Path("blocked");
  EXPECT_TRUE(Editor->WriteMaterialPreviewFiles(Fine).empty());
  Render()->trigger();
  EXPECT_EQ(Manager->Requests, 0);
  ASSERT_FALSE(Prompts.Log.empty());
  EXPECT_NE(Prompts.Log[0].find(Path("blocked") + "/Temp/thumbnail.pov"), std::string::npos);
  EXPECT_EQ(Editor->RenderingTarget, nullptr);
  EXPECT_TRUE(Editor->Image_Preview->isHidden());
}

TEST_F(MaterialEditorPreview, ARefusedRequestLeavesNothingToCancel) {
  PNonPatternedTexture *Texture = AddTexture("Refused");
  Focus(Texture);
  Manager->Accept = false;
  Render()->trigger();
  EXPECT_EQ(Manager->Requests, 1);
  EXPECT_EQ(Editor->RenderingTarget, nullptr);
  EXPECT_FALSE(Editor->RenderRequested);
  EXPECT_TRUE(Editor->Image_Preview->isHidden());
  EXPECT_TRUE(Editor->Label_RenderingTarget->isHidden());
  // Another part of the program renders now; changing or deleting the texture must not cancel it.
  Manager->Rendering = true;
  Editor->UnevaluateOptical(Texture);
  Editor->Action_DeleteExecute(true);
  EXPECT_EQ(Manager->Cancels, 0);
  Manager->Rendering = false;
  // The next press starts a new render.
  Manager->Accept = true;
  Main->UndoRedoManager.Undo(1);
  Focus(Texture);
  Render()->trigger();
  EXPECT_EQ(Manager->Requests, 2);
  EXPECT_TRUE(Editor->RenderRequested);
  Manager->Finish(Qt::green);
}

// Every way the optical being rendered leaves the scene stops its render, so that the render's
// end writes into no optical (ASan sees a write into a freed one).
TEST_F(MaterialEditorPreview, RenderStopsWhenItsOpticalLeavesTheScene) {
  enum TWay { Undo, Cut, CutHolder, Delete, NewScene };
  for (TWay Way : {Undo, Cut, CutHolder, Delete, NewScene}) {
    SCOPED_TRACE(Way);
    FreshScene();
    Manager->Cancels = 0;
    POptical *Target = nullptr;
    if (Way == CutHolder) {
      // A texture inside a material: cutting the material takes the texture along.
      PScene &Scene = *Main->Scene();
      PNonPatternedTexture *Texture = MakeColouredTexture(Scene, "", 1, 1, 0, "", false);
      auto *Material = MakePreviewOptical<PMaterial>(idMaterial, "Holder");
      Material->SetTexture(Texture);
      Scene.Attributes.Materials.Add(Material);
      Editor->ResetForScene();
      Target = Texture;
      Focus(Texture);
      Render()->trigger();
      Focus(Material);
    } else {
      // A pasted texture: undoing the paste undoes its creation.
      PNonPatternedTexture *Original = MakeColouredTexture(*Main->Scene(), "Original", 1, 0, 0);
      Editor->ResetForScene();
      Focus(Original);
      Editor->Action_CopyExecute();
      Editor->Action_PasteExecute();
      Target = Main->Scene()->Attributes.Textures.Interface().Children(0);
      ASSERT_NE(Target, Original);
      Focus(Target);
      Render()->trigger();
    }
    ASSERT_EQ(Editor->RenderingTarget, Target);
    const TRenderRequestInfo Request = Manager->Request;
    switch (Way) {
    case Undo:
      Main->UndoRedoManager.Undo(1);
      break;
    case Cut:
    case CutHolder:
      Editor->Action_CutExecute();
      break;
    case Delete:
      Editor->Action_DeleteExecute(true);
      break;
    case NewScene:
      FreshScene();
      break;
    }
    EXPECT_EQ(Manager->Cancels, 1);
    EXPECT_EQ(Editor->RenderingTarget, nullptr);
    EXPECT_FALSE(Editor->RenderRequested);
    EXPECT_TRUE(Editor->Image_Preview->isHidden());
    // The history and the clipboard let go of the optical; a late end finds nothing to write.
    Main->UndoRedoManager.Clear();
    Editor->Clipboard.Clear();
    Request.OnFinished(nullptr);
    EXPECT_EQ(Editor->RenderingTarget, nullptr);
  }
}

// A render stops for the optical it shows, one inside that optical, or one that holds it; an
// optical beside it leaves it running.
TEST_F(MaterialEditorPreview, ARenderStopsForItsOpticalItsPartsAndItsHolders) {
  FreshScene();
  PScene &Scene = *Main->Scene();
  PNonPatternedTexture *Texture = MakeColouredTexture(Scene, "", 1, 1, 0, "", false);
  auto *Material = MakePreviewOptical<PMaterial>(idMaterial, "Holder");
  Material->SetTexture(Texture);
  Scene.Attributes.Materials.Add(Material);
  PNonPatternedTexture *Beside = MakeColouredTexture(Scene, "Beside", 0, 0, 1);
  Editor->ResetForScene();
  const struct {
    POptical *Rendered;
    POptical *Cancelled;
    int Cancels;
  } Rows[] = {{Material, Material, 1},
              {Texture, Material, 1},
              {Material, Texture, 1},
              {Material, Beside, 0}};
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Rendered->Interface().Caption() + " " + Row.Cancelled->Interface().Caption());
    Focus(Row.Rendered);
    Render()->trigger();
    ASSERT_EQ(Editor->RenderingTarget, Row.Rendered);
    Manager->Cancels = 0;
    Editor->CancelRenderingOf(Row.Cancelled);
    EXPECT_EQ(Manager->Cancels, Row.Cancels);
    EXPECT_EQ(Editor->RenderingTarget == nullptr, Row.Cancels == 1);
    if (Editor->RenderingTarget != nullptr)
      Manager->Finish(Qt::green);
  }
}

TEST_F(MaterialEditorPreview, ThumbnailsAreKeptThroughSaveAndReopen) {
  PNonPatternedTexture *Texture = AddTexture("Kept");
  Focus(Texture);
  Render()->trigger();
  // A picture with detail in every row.
  QImage &Picture = Editor->PreviewBitmap;
  for (int Y = 0; Y < Picture.height(); ++Y)
    for (int X = 0; X < Picture.width(); ++X)
      Picture.setPixelColor(X, Y, QColor((X * 7) % 256, (Y * 3) % 256, (X * Y) % 256));
  const QImage Expected = Picture.copy();
  Manager->Rendering = false;
  Manager->Request.OnFinished(nullptr);
  ASSERT_TRUE(Texture->Interface().Evaluated());
  const std::string File = Path("kept.rvl");
  ASSERT_TRUE(Main->SaveScene(File));
  FreshScene();
  ASSERT_TRUE(Main->LoadScene(File, false));
  POptical *Reopened = Main->Scene()->Attribute("Kept");
  ASSERT_NE(Reopened, nullptr);
  ASSERT_TRUE(Reopened->Interface().Evaluated());
  Focus(Reopened);
  EXPECT_TRUE(Editor->PreviewEvaluated);
  EXPECT_EQ(Editor->RenderedBitmap, Expected);
  ExpectAction("Re-Render (F9)", true, true);
}

// -----------------------------------------------------------------------------------------------
// The thumbnail rendering window

class MaterialEditorThumbnails : public MaterialEditorPreview {
protected:
  MaterialEditorThumbnails() : Picture(240, 180, QImage::Format_BGR888) {}
  // A request over the scene's textures (or one of them) that logs every notification.
  PRenderRequestInfo Request(POptical *Optical, bool All) {
    PRenderRequestInfo Info;
    Info.RenderAll = All;
    Info.Optical = Optical;
    Info.Bitmap = &Picture;
    Info.OnConclusionNotification = [this](QObject *) { Log.push_back("conclusion"); };
    Info.OnFailureNotification = [this](QObject *, int Code) {
      Log.push_back("failure " + std::to_string(Code));
    };
    Info.OnBeforeRenderThumbnail = [this](QObject *, int Index, bool &Stop) {
      Log.push_back("before " + std::to_string(Index));
      Stop = StopBefore == Index;
    };
    Info.OnAfterRenderThumbnail = [this](QObject *, int Index, bool &) {
      Log.push_back("after " + std::to_string(Index));
    };
    return Info;
  }
  POptical *Textures() { return &Main->Scene()->Attributes.Textures; }
  std::vector<PNonPatternedTexture *> AddTextures(int Count) {
    std::vector<PNonPatternedTexture *> Made;
    for (int I = 0; I < Count; ++I)
      Made.push_back(MakeColouredTexture(*Main->Scene(), "T" + std::to_string(I), 0, 0, 1));
    Editor->ResetForScene();
    return Made;
  }
  static int Rendered(const std::vector<PNonPatternedTexture *> &List) {
    int Count = 0;
    for (PNonPatternedTexture *Texture : List)
      Count += Texture->Interface().Thumbnail()->Buffer() != nullptr ? 1 : 0;
    return Count;
  }

  // Runs what the window posted to itself, and what that posted.
  static void Settle() {
    for (int I = 0; I < 3; ++I)
      QCoreApplication::processEvents();
  }

  QImage Picture;
  std::vector<std::string> Log;
  int StopBefore = -2;
};

// Five textures without a thumbnail and one with: the bar counts the five, each render is stored,
// and the window ends with OK after the fifth.
TEST_F(MaterialEditorThumbnails, AllNotRenderedOneAfterAnother) {
  PNonPatternedTexture *Done = AddTexture("Done");
  QImage Old(240, 180, QImage::Format_BGR888);
  Old.fill(Qt::white);
  CopyImageToThumbnailBuffer(Old, Done->Interface().Thumbnail());
  const std::vector<PNonPatternedTexture *> Five = AddTextures(5);
  TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Textures(), true));
  EXPECT_EQ(Window.TotalCount(), 5);
  EXPECT_FALSE(Window.ProgressBar1->isHidden());
  EXPECT_EQ(Window.ProgressBar1->maximum(), 5);
  EXPECT_EQ(Window.windowTitle(), QString::fromUtf8("Rendering Thumbnails with POV-Ray\u2122"));
  Window.open();
  QCoreApplication::processEvents();
  for (int I = 0; I < 5; ++I) {
    ASSERT_EQ(Manager->Requests, I + 1);
    EXPECT_EQ(Window.Label1->text(), QString("Rendering %1 of 5").arg(I + 1));
    EXPECT_EQ(Manager->Request.FileName, Path("data") + "/Temp/thumbnail.ini");
    Manager->Finish(QColor(10 * I, 0, 200));
    QCoreApplication::processEvents();
    if (I < 4) {
      EXPECT_EQ(Window.ProgressBar1->value(), I + 1);
    }
  }
  EXPECT_EQ(Window.Label1->text(), "done");
  EXPECT_EQ(Window.result(), QDialog::Accepted);
  EXPECT_EQ(Rendered(Five), 5);
  ASSERT_EQ(Log.size(), 11u);
  EXPECT_EQ(Log.back(), "conclusion");
  QImage Stored(240, 180, QImage::Format_BGR888);
  ASSERT_TRUE(CopyThumbnailBufferToImage(Five[4]->Interface().Thumbnail(), Stored));
  EXPECT_EQ(Stored.pixelColor(5, 5), QColor(40, 0, 200));
  ASSERT_TRUE(CopyThumbnailBufferToImage(Done->Interface().Thumbnail(), Stored));
  EXPECT_EQ(Stored.pixelColor(5, 5), QColor(Qt::white)) << "a rendered texture is left alone";
}

// Stop during the third render cancels it: the failure reaches the dialog, the first two keep
// their thumbnails, the other three stay without.
TEST_F(MaterialEditorThumbnails, StopDuringTheThirdRender) {
  const std::vector<PNonPatternedTexture *> Five = AddTextures(5);
  TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Textures(), true));
  Window.open();
  QCoreApplication::processEvents();
  for (int I = 0; I < 2; ++I) {
    Manager->Finish(QColor(0, 200, 0));
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(Manager->Requests, 3);
  Window.BitBtn2->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Manager->Cancels, 1);
  EXPECT_EQ(Window.result(), QDialog::Rejected);
  EXPECT_EQ(Log.back(), "failure 2");
  EXPECT_EQ(Rendered(Five), 2);
  EXPECT_EQ(Manager->Requests, 3);
}

// Nothing to render closes with abort and tells nothing; a stop asked before the first render
// renders nothing; one texture renders without the bar.
TEST_F(MaterialEditorThumbnails, NothingStoppedOrOne) {
  PNonPatternedTexture *Done = AddTexture("Done");
  QImage Old(240, 180, QImage::Format_BGR888);
  Old.fill(Qt::white);
  CopyImageToThumbnailBuffer(Old, Done->Interface().Thumbnail());
  {
    TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Textures(), true));
    Window.open();
    Settle();
    EXPECT_EQ(Window.result(), TForm_RenderThumbnails::mrAbort);
    EXPECT_TRUE(Log.empty());
  }
  const std::vector<PNonPatternedTexture *> Two = AddTextures(2);
  {
    TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Textures(), true));
    StopBefore = Window.NextIndex();
    Window.open();
    Settle();
    EXPECT_EQ(Window.result(), QDialog::Rejected);
    EXPECT_EQ(Manager->Requests, 0);
  }
  StopBefore = -2;
  Log.clear();
  TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Two[1], false));
  EXPECT_TRUE(Window.ProgressBar1->isHidden());
  Window.open();
  Settle();
  EXPECT_EQ(Window.Label1->text(), "Rendering 1 of 1");
  Manager->Finish(QColor(1, 2, 3));
  EXPECT_EQ(Window.result(), QDialog::Accepted);
  EXPECT_EQ(Log, (std::vector<std::string>{"before -1", "after -1", "conclusion"}));
  EXPECT_EQ(Rendered(Two), 1);
}

// A stop asked after a stored thumbnail ends the run with cancel before the next render; a render
// whose files cannot be written (the Temp folder cannot be made) shows the exception and ends the
// run with abort instead of leaving it waiting.
TEST_F(MaterialEditorThumbnails, HookStopAndException) {
  const std::vector<PNonPatternedTexture *> Three = AddTextures(3);
  {
    PRenderRequestInfo Info = Request(Textures(), true);
    Info.OnAfterRenderThumbnail = [this](QObject *, int Index, bool &Stop) {
      Log.push_back("after " + std::to_string(Index));
      Stop = Index == 1;
    };
    TForm_RenderThumbnails Window(Editor, Manager.get(), Info);
    Window.open();
    Settle();
    for (int I = 0; I < 2; ++I) {
      Manager->Finish(QColor(0, 0, 50));
      Settle();
    }
    EXPECT_EQ(Window.result(), QDialog::Rejected);
    EXPECT_EQ(Manager->Requests, 2);
    EXPECT_EQ(Rendered(Three), 2);
    EXPECT_EQ(Log.back(), "after 1");
  }
  Log.clear();
  Manager->FolderFails = true;
  TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Textures(), true));
  Window.open();
  Settle();
  Manager->FolderFails = false;
  EXPECT_EQ(Window.result(), TForm_RenderThumbnails::mrAbort);
  EXPECT_EQ(Window.RenderingTarget(), nullptr);
  EXPECT_EQ(Manager->Requests, 2);
  ASSERT_FALSE(Prompts.Log.empty());
  EXPECT_EQ(Prompts.Log.back().substr(0, 11), "PException|");
  EXPECT_NE(Prompts.Log.back().find("Cannot create directory"), std::string::npos);
}

// The link's thread copies each message's pixels into the request's bitmap while the render runs:
// that is a picture of the window's own, never the asking dialog's, which the dialog paints
// whenever it repaints. The render's pixels reach the dialog's picture on the GUI thread, before
// the dialog hears of them, and the render begins from what the dialog showed.
TEST_F(MaterialEditorThumbnails, TheLinkWritesAPictureOfItsOwn) {
  AddTextures(1);
  Picture.fill(Qt::white);
  PRenderRequestInfo Info = Request(Textures(), true);
  std::vector<QColor> Told;
  Info.OnRenderProgress = [this, &Told](QObject *) { Told.push_back(Picture.pixelColor(5, 5)); };
  TForm_RenderThumbnails Window(Editor, Manager.get(), Info);
  Window.open();
  Settle();
  ASSERT_EQ(Manager->Requests, 1);
  QImage *Written = Manager->Request.Bitmap;
  ASSERT_NE(Written, nullptr);
  EXPECT_NE(Written, &Picture);
  EXPECT_EQ(*Written, Picture);
  // Pixels as the link's thread copies them: the dialog's picture is left as it was.
  Written->fill(QColor(0, 0, 200));
  EXPECT_EQ(Picture.pixelColor(5, 5), QColor(Qt::white));
  Manager->Request.OnPixels(nullptr);
  EXPECT_EQ(Told, (std::vector<QColor>{QColor(0, 0, 200)}));
  EXPECT_EQ(Picture.pixelColor(5, 5), QColor(0, 0, 200));
  Manager->Finish(QColor(0, 200, 0));
  Settle();
  EXPECT_EQ(Window.result(), QDialog::Accepted);
  EXPECT_EQ(Picture.pixelColor(5, 5), QColor(0, 200, 0));
}

// The window in the middle of a run of three, saved for a person to look at.
class ScreenshotRenderThumbnails : public MaterialEditorThumbnails {};

TEST_F(ScreenshotRenderThumbnails, SecondOfThree) {
  AddTextures(3);
  TForm_RenderThumbnails Window(Editor, Manager.get(), Request(Textures(), true));
  Window.open();
  Settle();
  Manager->Finish(QColor(0, 90, 0));
  Settle();
  EXPECT_EQ(Window.Label1->text(), "Rendering 2 of 3");
  const QImage Picture = Window.grab().toImage();
  EXPECT_EQ(Picture.size(), QSize(282, 85));
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    EXPECT_TRUE(Picture.save(QString::fromLocal8Bit(Folder) + "/render-thumbnails.png"));
  }
  Window.BitBtn2->click();
  Settle();
}

// The collection preview's request reaches the window through the editor, which runs it modally.
TEST_F(MaterialEditorThumbnails, TheEditorRunsTheWindowForTheCollectionPreview) {
  const std::vector<PNonPatternedTexture *> Two = AddTextures(2);
  auto *Dialog = Editor->findChild<TRVLCustomOpticalDialog *>("RVLPreviewableCollectionDialog");
  ASSERT_NE(Dialog, nullptr);
  ASSERT_TRUE(Dialog->OnRequestRenderOptical);
  QTimer Finisher;
  QObject::connect(&Finisher, &QTimer::timeout, [this] {
    if (Manager->Rendering)
      Manager->Finish(QColor(0, 0, 90));
  });
  Finisher.start(0);
  Dialog->OnRequestRenderOptical(Dialog, Request(Textures(), true));
  Finisher.stop();
  EXPECT_EQ(Rendered(Two), 2);
  EXPECT_EQ(Log.back(), "conclusion");
}

// -----------------------------------------------------------------------------------------------
// A render's end while a file operation has the scene

// The bytes of a thumbnail, empty when it has none.
std::string ThumbnailBytesOf(POptical &Optical) {
  const PThumbnail *Thumbnail = Optical.Interface().Thumbnail();
  if (Thumbnail == nullptr || Thumbnail->BufferSize() == 0)
    return std::string();
  return std::string(reinterpret_cast<const char *>(Thumbnail->Buffer()), Thumbnail->BufferSize());
}

// The thumbnail of the texture named Name as the file at Path holds it.
std::string ThumbnailBytesInFile(const std::string &Path, const std::string &Name) {
  PSceneFileRefusal Refusal;
  const std::unique_ptr<PSession> Read = OpenSceneFile(Path, PSceneFileReadOptions(), Refusal);
  if (Read == nullptr) {
    ADD_FAILURE() << Path << " could not be read: " << Refusal.Text;
    return std::string();
  }
  POptical *Texture = Read->Scene()->Attributes.Textures.NonPatternedTextures()[Name];
  if (Texture == nullptr) {
    ADD_FAILURE() << Path << " holds no texture " << Name;
    return std::string();
  }
  return ThumbnailBytesOf(*Texture);
}

// A preview render that ends or fails while a large scene is written (File > Save, Save As) or a
// file is read (File > Open, Merge): the end waits until the operation is over, as each of the
// window's handlers that reach the scene does. The file written holds the thumbnail from before,
// whole; the texture has the new picture (or none, after a failure) once the operation has ended;
// a scene opened meanwhile keeps the file's own thumbnail, and nothing breaks.
TEST_F(MaterialEditorPreview, ARenderEndingDuringAFileOperationWaitsForTheOperation) {
  constexpr int Spheres = 5000;
  const std::string SpheresFile = Path("spheres.rvl");
  {
    PSession Large;
    MakeColouredTexture(*Large.Scene(), "Shiny", 1, 0, 0);
    for (int I = 0; I < Spheres; ++I) {
      PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
      Sphere->SetName("Ball" + std::to_string(I));
      Sphere->Interface().InsertTo(Large.Scene()->ChildCount(), Large.Scene()->Interface());
    }
    SaveSceneFile(SpheresFile, Large, PSceneFileWriteOptions());
  }
  const std::string Scene = Path("scene.rvl"), Other = Path("other.rvl");
  enum class TEnd { Finishes, Fails };
  enum class TOperation { Save, SaveAs, Open, Merge };
  const struct {
    const char *Name;
    TOperation Operation;
  } Operations[] = {{"File > Save", TOperation::Save},
                    {"File > Save As", TOperation::SaveAs},
                    {"File > Open", TOperation::Open},
                    {"File > Merge", TOperation::Merge}};
  for (const auto &Case : Operations)
    for (const TEnd End : {TEnd::Finishes, TEnd::Fails}) {
      SCOPED_TRACE(std::string(Case.Name) +
                   (End == TEnd::Fails ? ", render fails" : ", render ends"));
      FreshScene();
      ASSERT_TRUE(Main->LoadScene(SpheresFile, false));
      ASSERT_EQ(Main->Scene()->ChildCount(), Spheres);
      PNonPatternedTexture *Texture =
          Main->Scene()->Attributes.Textures.NonPatternedTextures()["Shiny"];
      ASSERT_NE(Texture, nullptr);
      // A first render gives the texture the thumbnail the files then hold.
      Focus(Texture);
      Render()->trigger();
      ASSERT_TRUE(Editor->RenderRequested) << (Prompts.Log.empty() ? "" : Prompts.Log.back());
      Manager->Finish(QColor(200, 10, 20));
      const std::string Before = ThumbnailBytesOf(*Texture);
      ASSERT_FALSE(Before.empty());
      ASSERT_TRUE(Main->SaveScene(Scene));
      // The second render ends once the operation has begun, on the window's thread, as the
      // render link hands its end over.
      Render()->trigger();
      ASSERT_TRUE(Editor->RenderRequested);
      std::string Meanwhile;
      bool Ended = false;
      TRVLFileOperation::BeforeWork = [&] {
        TRVLFileOperation::OnWindowThread(Main, [&] {
          if (End == TEnd::Fails) {
            Manager->Rendering = false;
            Manager->Request.OnFailed(nullptr, 1);
          } else {
            Manager->Finish(QColor(10, 20, 200));
          }
          Ended = true;
          Meanwhile = ThumbnailBytesOf(*Texture);
        });
      };
      switch (Case.Operation) {
      case TOperation::Save:
        Main->Action_SaveExecute();
        break;
      case TOperation::SaveAs:
        Prompts.Files.push_back(Other);
        Main->MenuItem_MainMenu_SaveAsClick();
        break;
      case TOperation::Open:
        ASSERT_TRUE(Main->LoadScene(Scene, false));
        break;
      case TOperation::Merge:
        Main->MergeSceneFile(Scene);
        break;
      }
      TRVLFileOperation::BeforeWork = nullptr;
      ASSERT_TRUE(Ended) << "the operation ran no file operation";
      // Compared whole: a mix of two pictures, or none, differs.
      EXPECT_TRUE(Meanwhile == Before) << "the render's end changed the thumbnail meanwhile";
      // The held end runs between the window's events after the operation.
      ASSERT_TRUE(TestSupport::WaitUntil([] { return TRVLSceneOwner::HeldCount() == 0; }));
      EXPECT_FALSE(Editor->RenderRequested);
      EXPECT_EQ(Editor->RenderingTarget, nullptr);
      switch (Case.Operation) {
      case TOperation::Save:
      case TOperation::SaveAs:
        EXPECT_TRUE(ThumbnailBytesInFile(Case.Operation == TOperation::Save ? Scene : Other,
                                         "Shiny") == Before)
            << "the file does not hold the thumbnail from before the save";
        break;
      case TOperation::Open: {
        // The texture rendered went with its scene; the opened one is the file's.
        PNonPatternedTexture *Opened =
            Main->Scene()->Attributes.Textures.NonPatternedTextures()["Shiny"];
        ASSERT_NE(Opened, nullptr);
        EXPECT_TRUE(ThumbnailBytesOf(*Opened) == Before) << "the opened texture is not the file's";
        continue;
      }
      case TOperation::Merge:
        EXPECT_EQ(Main->Scene()->ChildCount(), 2 * Spheres);
        break;
      }
      // The texture the render was for has its outcome now.
      if (End == TEnd::Fails) {
        EXPECT_TRUE(ThumbnailBytesOf(*Texture).empty())
            << "the failure did not empty the thumbnail";
      } else {
        QImage Stored(240, 180, QImage::Format_BGR888);
        ASSERT_TRUE(CopyThumbnailBufferToImage(Texture->Interface().Thumbnail(), Stored));
        EXPECT_EQ(Stored.pixelColor(120, 90), QColor(10, 20, 200));
      }
    }
}

} // namespace
} // namespace RVL
