#include "Tavrel_Modeller/tests/RVLMainDialogDoubles.h"
#include "Tavrel_Modeller/tests/RVLModellerTestSupport.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Modeller/Main.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <initializer_list>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using MainTest::TDialogSet;
using ModellerTest::FailsCheck;
using TestSupport::Shell;

// The shell's main window with a scene of its own models, the manipulator tools back at their
// start state after each test.
class MainManipulators : public ::testing::Test {
protected:
  MainManipulators() {
    Shell();
    Main = Form_Main;
    Viewer = Main->TavrelViewer;
    View = Viewer->GetViews(0);
    // The form connects its own handle dialogs to its snapper; the doubles the same way.
    auto Snap = [](TRVLCustomSnapper::PSnapType Type, double &Value) {
      Form_Main->RequestSnap(Type, Value);
    };
    auto Quantize = [](TRVLCustomSnapper::PSnapType Type, double &Value, double Offset) {
      Form_Main->RVLRequestSnapQuantize(Type, Value, Offset);
    };
    for (TRVLSnapRequests *Requests : std::initializer_list<TRVLSnapRequests *>{
             &Dialogs.Transform, &Dialogs.Inner, &Dialogs.TextureAxis}) {
      Requests->OnRequestSnap = Snap;
      Requests->OnRequestSnapQuantize = Quantize;
    }
  }
  ~MainManipulators() override {
    Main->SelectionInfo.SetObject(nullptr);
    if (Main->TextureAxisMode())
      Main->ToolButton_TextureAxisObjectClick();
    Main->ToolButton_Translate_Click(Main->ToolButton("ToolButton_Select"));
    Main->RVLAnimationManager.Stop();
    for (auto It = Made.rbegin(); It != Made.rend(); ++It) {
      (*It)->Interface().DetachFromParent();
      delete *It;
    }
  }

  // A model of the registered class, inserted into Parent (the scene when null).
  PModel *Add(std::uint32_t Id, PObject *Parent = nullptr) {
    PModel *Model = PFactories::Factories().ModelFactories().Create(Id);
    return Insert(Model, Parent);
  }
  PModel *Insert(PModel *Model, PObject *Parent = nullptr) {
    PObject &Into = Parent == nullptr ? *Main->Scene() : *Parent;
    Model->SetName("M" + std::to_string(Made.size()));
    const InsertResult Answer = Model->Interface().CanInsertTo(Into.ChildCount(), Into.Interface());
    EXPECT_EQ(irOk, Answer.Result);
    Model->Interface().InsertTo(Answer.Index, Into.Interface());
    // Freed in reverse: children before their parents.
    Made.push_back(Model);
    return Model;
  }
  // A sphere whose class names the recording dialogs.
  PModel *AddDoubleSphere(PObject *Parent = nullptr) {
    return Insert(new PSphere(Dialogs.Info), Parent);
  }
  TRVLSnapper &Snaps() { return *Main->Snapper(); }
  void Press(const char *Button) { Main->ToolButton_Translate_Click(Main->ToolButton(Button)); }
  // The manipulator members of the allowed operations (the set carries the edit actions' too).
  std::set<TAllowedOperation> Allowed() {
    std::set<TAllowedOperation> Manipulators;
    for (TAllowedOperation Operation : Main->AllowedManipulators())
      if (Operation == aoTranslate || Operation == aoRotate || Operation == aoScale)
        Manipulators.insert(Operation);
    return Manipulators;
  }

  TForm_Main *Main = nullptr;
  TRVLTavrelViewer *Viewer = nullptr;
  TRVLTavrelView *View = nullptr;
  TDialogSet Dialogs;
  std::vector<PModel *> Made;
};

const std::set<TAllowedOperation> AllThree = {aoTranslate, aoRotate, aoScale};

// The manipulators follow the dialogs each class registers, in and out of texture-axis mode.
TEST_F(MainManipulators, AllowedManipulatorsFollowTheRegisteredDialogs) {
  struct TCase {
    std::uint32_t Id;
    std::set<TAllowedOperation> Outside;
    std::set<TAllowedOperation> Inside;
  };
  const TCase Cases[] = {
      {idCamera, {aoTranslate}, {}}, {idLight, AllThree, {}},
      {idLightGroup, AllThree, {}},  {idSphere, AllThree, AllThree},
      {idBox, AllThree, AllThree},   {idCSG, AllThree, AllThree},
      {idRainbow, {}, {}},
  };
  EXPECT_TRUE(Allowed().empty());
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Id);
    Main->SelectionInfo.SetObject(Add(Case.Id));
    EXPECT_EQ(Case.Outside, Allowed());
    Main->ToolButton_TextureAxisObjectClick();
    EXPECT_EQ(Case.Inside, Allowed());
    Main->ToolButton_TextureAxisObjectClick();
  }
}

// A button whose manipulator the selection does not allow stays down while the viewer shows the
// control points.
TEST_F(MainManipulators, ViewerModeIsThePressedButtonsWhenAllowed) {
  struct TCase {
    const char *Button;
    TObjectEditionMode Camera;
    TObjectEditionMode Sphere;
  };
  const TCase Cases[] = {
      {"ToolButton_Select", oemSelect, oemSelect},
      {"ToolButton_Translate", oemTranslate, oemTranslate},
      {"ToolButton_Rotate", oemSelect, oemRotate},
      {"ToolButton_Scale", oemSelect, oemScale},
      {"ToolButton_ScaleAxis", oemSelect, oemScaleAxis},
      {"ToolButton_Ik", oemIk, oemIk},
  };
  PModel *Camera = Add(idCamera);
  PModel *Sphere = Add(idSphere);
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Button);
    Main->SelectionInfo.SetObject(Camera);
    Press(Case.Button);
    EXPECT_TRUE(Main->ToolButton(Case.Button)->isChecked());
    EXPECT_EQ(Case.Camera, Viewer->FObjectEditionMode);
    Main->SelectionInfo.SetObject(Sphere);
    Main->UpdateSelectionActions();
    EXPECT_EQ(Case.Sphere, Viewer->FObjectEditionMode);
  }
  // Exactly one button is down; the actions press theirs.
  Main->Action("Action_RotationManipulator")->setEnabled(true);
  Main->Action("Action_RotationManipulator")->trigger();
  Main->Action("Action_RotationManipulator")->setEnabled(false);
  EXPECT_TRUE(Main->ToolButton("ToolButton_Rotate")->isChecked());
  EXPECT_FALSE(Main->ToolButton("ToolButton_Ik")->isChecked());
  EXPECT_EQ(oemRotate, Viewer->FObjectEditionMode);
  // A manipulator button ends a waiting verb and the camera tool.
  Viewer->SetCustomToolEditionMode(true);
  Viewer->SetViewEditionMode(vemPan);
  Main->Action_TranslateManipulatorExecute();
  EXPECT_FALSE(Viewer->CustomToolEditionMode);
  EXPECT_EQ(vemNone, Viewer->FViewEditionMode);
}

TEST_F(MainManipulators, TextureAxisModePressesTranslationOnlyFromControlPointsOrIk) {
  Main->SelectionInfo.SetObject(Add(idSphere));
  QToolButton *Texture = Main->ToolButton("ToolButton_TextureAxisObject");
  for (const char *Button : {"ToolButton_Select", "ToolButton_Ik"}) {
    SCOPED_TRACE(Button);
    Press(Button);
    Main->ToolButton_TextureAxisObjectClick();
    EXPECT_TRUE(Main->TextureAxisMode());
    EXPECT_EQ(6, Texture->property("ImageIndex").toInt());
    EXPECT_TRUE(Main->ToolButton("ToolButton_Translate")->isChecked());
    EXPECT_EQ(oemTranslate, Viewer->FObjectEditionMode);
    EXPECT_FALSE(Main->ToolButton("ToolButton_Select")->isEnabled());
    EXPECT_FALSE(Main->ToolButton("ToolButton_Ik")->isEnabled());
    bool Visible = false;
    Main->ObjectDialog("RVLSphereDialog_Modeller")->OnGetTextureAxisVisibility(nullptr, Visible);
    EXPECT_TRUE(Visible);
    Main->ToolButton_TextureAxisObjectClick();
    EXPECT_EQ(7, Texture->property("ImageIndex").toInt());
    EXPECT_TRUE(Main->ToolButton("ToolButton_Select")->isEnabled());
    EXPECT_TRUE(Main->ToolButton("ToolButton_Ik")->isEnabled());
  }
  Press("ToolButton_Scale");
  Main->ToolButton_TextureAxisObjectClick();
  EXPECT_TRUE(Main->ToolButton("ToolButton_Scale")->isChecked());
  EXPECT_EQ(oemScale, Viewer->FObjectEditionMode);
}

// Each handle's drag reaches the dialog the Part names, with the constraint of the handle, the
// translation part of the change matrix and the snapped value.
TEST_F(MainManipulators, DragsReachTheSelectedObjectsDialogs) {
  Snaps().SetEnabled(true);
  Snaps().Translate().SetQuantize(true);
  Snaps().Translate().SetSnap(false);
  Snaps().Translate().SetStep(0.5);
  Main->SelectionInfo.SetObject(AddDoubleSphere());
  const int Frame = Main->Scene()->Frame();
  const std::string F = std::to_string(Frame);
  Matrix4D Change;
  Change[0][3] = 1.3;
  Change[1][3] = 0.7;
  Change[2][3] = 2.2;
  struct TCase {
    const char *Button;
    std::uint8_t Axis;
    std::vector<std::string> Calls;
  };
  const std::string Sight = MainTest::Format(
      "", View->Camera().GetSight()[0], View->Camera().GetSight()[1], View->Camera().GetSight()[2]);
  const TCase Cases[] = {
      {"ToolButton_Translate", 1, {"Start(3,1," + F + ")", "Translation(1,0.5,2)", "Finish"}},
      {"ToolButton_Translate", 4, {"Start(3,0," + F + ")", "Translation(1,0.5,2)", "Finish"}},
      {"ToolButton_Rotate", 2, {"Start(0,2," + F + ")", "Rotation(1.3,0.7,2.2)", "Finish"}},
      {"ToolButton_Scale", 3, {"Start(2,3," + F + ")", "Scale(1.3,0.7,2.2)", "Finish"}},
      {"ToolButton_ScaleAxis",
       5,
       {"Start(4,0," + F + ")", "RotateScaleAxis(1.3,0.7,2.2)", "Finish"}},
      {"ToolButton_Ik", 2, {"Start(1,0," + F + ")", "IkTarget(1.3,0.7,2.2)" + Sight, "Finish"}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Button) + " " + std::to_string(Case.Axis));
    Press(Case.Button);
    Dialogs.ClearCalls();
    Viewer->FEditionSelectedAxis = Case.Axis;
    Viewer->OnStartEditing(View);
    Viewer->OnEditing(View, Change);
    Viewer->OnEndEditing(View);
    EXPECT_EQ(Case.Calls, Dialogs.Transform.Calls);
    EXPECT_TRUE(Dialogs.Inner.Calls.empty());
    EXPECT_EQ("end editing called", Main->Message_Label->text().toStdString());
  }
  // A translation starts at the picked path key's frame; the end of the drag forgets the key.
  Press("ToolButton_Translate");
  Dialogs.ClearCalls();
  Viewer->FEditionSelectedAxis = 0;
  Main->SelectionInfo.SetPathKeyFrame(7);
  Viewer->OnStartEditing(View);
  Viewer->OnEndEditing(View);
  EXPECT_EQ((std::vector<std::string>{"Start(3,0,7)", "Finish"}), Dialogs.Transform.Calls);
  EXPECT_EQ(-1, Main->SelectionInfo.PathKeyFrame());
  // In texture-axis mode the texture-axis dialog takes the drag.
  Main->ToolButton_TextureAxisObjectClick();
  Dialogs.ClearCalls();
  Viewer->FEditionSelectedAxis = 3;
  Viewer->OnStartEditing(View);
  Viewer->OnEditing(View, Change);
  Viewer->OnEndEditing(View);
  EXPECT_TRUE(Dialogs.Transform.Calls.empty());
  EXPECT_EQ(
      (std::vector<std::string>{"Start(3,3," + F + ")", "Translation(1.3,0.7,2.2)", "Finish"}),
      Dialogs.TextureAxis.Calls);
  Vector3D Angles;
  Viewer->OnGetScalingAxisRotationAngles(Viewer, Angles);
  EXPECT_EQ(Vector3D(1, 2, 3), Angles);
  Main->ToolButton_TextureAxisObjectClick();
  Viewer->OnGetScalingAxisRotationAngles(Viewer, Angles);
  EXPECT_EQ(Dialogs.Transform.Angles, Angles);
  Main->SelectionInfo.SetObject(nullptr);
  Viewer->OnGetScalingAxisRotationAngles(Viewer, Angles);
  EXPECT_EQ(Vector3D(0, 0, 0), Angles);
  Viewer->FEditionSelectedAxis = 0;
}

// With selected control points the control-point manipulator drags them, snapped.
TEST_F(MainManipulators, ControlPointDragsGoToTheInnerDialog) {
  Snaps().SetEnabled(true);
  Snaps().MultiVectorControlPoints().SetQuantize(true);
  Snaps().MultiVectorControlPoints().SetSnap(false);
  Snaps().MultiVectorControlPoints().SetStep(0.25);
  Main->SelectionInfo.SetObject(AddDoubleSphere());
  const std::string F = std::to_string(Main->Scene()->Frame());
  Press("ToolButton_Select");
  Matrix4D Change;
  Change[0][3] = 0.6;
  // Without a selected point the transform dialog is asked, which does nothing in this mode.
  Viewer->OnStartEditing(View);
  Viewer->OnEditing(View, Change);
  Viewer->OnEndEditing(View);
  EXPECT_EQ((std::vector<std::string>{"Finish"}), Dialogs.Transform.Calls);
  EXPECT_TRUE(Dialogs.Inner.Calls.empty());
  Dialogs.ClearCalls();
  Dialogs.Inner.Selected = {1, 2};
  Viewer->OnStartEditing(View);
  Viewer->OnEditing(View, Change);
  Viewer->OnEndEditing(View);
  EXPECT_EQ((std::vector<std::string>{"Start(" + F + ")", "Edition(0.5,0,0)@" + F, "Finish"}),
            Dialogs.Inner.Calls);
  EXPECT_TRUE(Dialogs.Transform.Calls.empty());
  Dialogs.ClearCalls();
}

TEST_F(MainManipulators, DragPausesPlaybackAndResumesItUnlessStopped) {
  Main->SelectionInfo.SetObject(AddDoubleSphere());
  Press("ToolButton_Translate");
  TRVLAnimationManager &Animation = Main->RVLAnimationManager;
  Animation.Play();
  ASSERT_TRUE(Animation.Playing());
  Viewer->OnStartEditing(View);
  EXPECT_FALSE(Animation.Playing());
  EXPECT_TRUE(Animation.Paused());
  Viewer->OnEndEditing(View);
  EXPECT_TRUE(Animation.Playing());
  Viewer->OnStartEditing(View);
  Animation.Stop();
  Viewer->OnEndEditing(View);
  EXPECT_FALSE(Animation.Playing());
  // A later drag without playback resumes nothing.
  Viewer->OnStartEditing(View);
  Viewer->OnEndEditing(View);
  EXPECT_FALSE(Animation.Playing());
}

// The views' menu lists the verbs in reverse order; a view tool waits for a click, which reaches
// the dialog with the view's matrices and the point counted from the lower left.
TEST_F(MainManipulators, ViewsMenuVerbsAndTheWaitingTool) {
  Main->SelectionInfo.SetObject(AddDoubleSphere());
  Press("ToolButton_Select");
  TRVLVerb A;
  A.Caption = "A";
  A.Enabled = true;
  A.ImageIndex = 3;
  TRVLVerb Separator;
  Separator.Caption = "-";
  TRVLVerb B;
  B.Caption = "B";
  B.ViewTool = true;
  B.Enabled = true;
  Dialogs.Inner.Verbs = {A, Separator, B};
  Main->TavrelViewerRightButtonUp(View, 5, 5);
  Main->PopupMenu_ViewsMenu->hide();
  const QList<QAction *> Items = Main->PopupMenu_ViewsMenu->actions();
  ASSERT_EQ(3, Items.size());
  EXPECT_EQ(QStringLiteral("B"), Items[0]->text());
  EXPECT_TRUE(Items[1]->isSeparator());
  // A captioned separator is drawn as a labelled section: the "-" would show as an item.
  EXPECT_EQ(QString(), Items[1]->text());
  EXPECT_EQ(QStringLiteral("A"), Items[2]->text());
  EXPECT_EQ(3, Items[2]->property("ImageIndex").toInt());
  Items[2]->setText(QStringLiteral("&A"));
  Items[2]->trigger();
  EXPECT_EQ((std::vector<std::string>{"ExecuteMenuClick(A)"}), Dialogs.Inner.Calls);
  Items[0]->trigger();
  EXPECT_TRUE(Viewer->CustomToolEditionMode);
  Viewer->OnCustomToolViewClick(View, 10, 4);
  ASSERT_EQ(2u, Dialogs.Inner.Calls.size());
  EXPECT_EQ("ExecuteViewClick(B)", Dialogs.Inner.Calls[1]);
  EXPECT_EQ(QStringLiteral("B 10, 4"), Main->Message_Label->text());
  const TRVLViewClickInfo &Click = Dialogs.Inner.LastClick;
  EXPECT_EQ(QPoint(10, View->height() - 4), Click.Point);
  EXPECT_EQ(View->height(), Click.Viewport.Top);
  EXPECT_EQ(View->width(), Click.Viewport.Right);
  Matrix4D Camera;
  View->Camera().LoadCameraMatrix(Camera);
  EXPECT_EQ(Camera[0][0], Click.Camera[0][0]);
  EXPECT_EQ(Camera[2][3], Click.Camera[2][3]);
  // A right-button release ends the waiting tool; with the translation manipulator it shows no
  // menu.
  Press("ToolButton_Translate");
  Viewer->SetCustomToolEditionMode(true);
  Dialogs.Inner.Verbs = {A};
  Main->TavrelViewerRightButtonUp(View, 5, 5);
  EXPECT_FALSE(Viewer->CustomToolEditionMode);
  EXPECT_EQ(3, Main->PopupMenu_ViewsMenu->actions().size());
  // The menu's handlers check their sender and the selection.
  EXPECT_TRUE(FailsCheck([&] { Main->ViewsMenuItemClick(nullptr); }, "Sender != NULL", "Main"));
  Main->SelectionInfo.SetObject(nullptr);
  EXPECT_TRUE(FailsCheck([&] { Main->ViewsMenuToolItemClick(Items[0]); },
                         "SelectionInfo.Object != NULL", "Main"));
  EXPECT_TRUE(FailsCheck([&] { Main->TavrelViewerCustomToolViewClick(View, 1, 1); },
                         "SelectionInfo.Object != NULL", "Main"));
}

// Whether the manipulators may act on the selection.
TEST_F(MainManipulators, EditableTargetRules) {
  auto Exists = [&](TRVLTavrelView *Sender) {
    bool Answer = true;
    Viewer->OnCheckForObjectSelected(Sender, Answer);
    return Answer;
  };
  EXPECT_FALSE(Exists(View));
  bool Unused = false;
  EXPECT_TRUE(FailsCheck([&] { Main->TavrelViewerCheckForObjectSelected(nullptr, Unused); },
                         "Sender != NULL", "Main"));
  Main->SelectionInfo.SetObject(Main->Scene());
  EXPECT_FALSE(Exists(View));
  PModel *Group = Add(idCSG);
  PModel *Sphere = Add(idSphere, Group);
  Main->SelectionInfo.SetObject(Sphere);
  EXPECT_TRUE(Exists(View));
  // In the inverse-kinematics mode only an unlocked ancestor with an IK counts.
  Press("ToolButton_Ik");
  EXPECT_FALSE(Exists(View));
  auto *Ik = static_cast<PIk *>(PFactories::Factories().ObjectPropertyFactories().Create(idIk));
  Ik->Interface().InsertTo(Group->Interface());
  EXPECT_TRUE(Exists(View));
  auto *Locked = new PLayer;
  Locked->SetName("Locked");
  Locked->SetLocked(true);
  Main->Scene()->LayersManager().Add(Locked);
  Group->SetLayer(Locked);
  EXPECT_FALSE(Exists(View));
  Group->SetLayer(nullptr);
  // A locked object is no target; in texture-axis mode one without a texture axis is none.
  Press("ToolButton_Translate");
  Sphere->SetLayer(Locked);
  EXPECT_FALSE(Exists(View));
  Sphere->SetLayer(nullptr);
  Main->Scene()->LayersManager().Remove(Locked);
  delete Locked;
  Main->SelectionInfo.SetObject(Add(idCamera));
  EXPECT_TRUE(Exists(View));
  Main->ToolButton_TextureAxisObjectClick();
  EXPECT_FALSE(Exists(View));
}

TEST_F(MainManipulators, OpenGLDebugListKeepsTheLatestThousandLines) {
  QListWidget *List = Main->ListBox_OpenGLDebug;
  List->clear();
  for (int I = 0; I < 1005; ++I)
    Main->AddOpenGLDebugLine(QString::number(I));
  ASSERT_EQ(1000, List->count());
  EXPECT_EQ(QStringLiteral("5"), List->item(0)->text());
  EXPECT_EQ(QStringLiteral("1004"), List->item(999)->text());
  List->clear();
}

// The window's own handle dialogs snap through the window's snapper.
TEST_F(MainManipulators, HandleDialogsSnapThroughTheSnapper) {
  Snaps().SetEnabled(true);
  Snaps().Rotate().SetQuantize(true);
  Snaps().Rotate().SetSnap(false);
  Snaps().Rotate().SetStep(5);
  for (const char *Name : {"RVLSolidTransformDialog_Modeller", "RVLPointTransformDialog_Modeller",
                           "RVLTextureAxisTransformDialog_Modeller"}) {
    SCOPED_TRACE(Name);
    auto *Requests = dynamic_cast<TRVLSnapRequests *>(Main->ObjectDialog(Name));
    ASSERT_NE(nullptr, Requests);
    double Value = 10;
    Requests->SnapQuantize(TRVLCustomSnapper::stRotate, Value, 7.5);
    EXPECT_DOUBLE_EQ(15, Value);
  }
}

} // namespace
} // namespace RVL
