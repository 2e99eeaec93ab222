// The main window's model-wide dialogs: the instances under the names the classes register,
// with their captions and kinds; the plug-ins' colour dialog; a reference's target deleted
// through Free Dependencies And Delete, which the target dialog clears and one undo restores;
// the layers dialog opened for the model colour dialog's edit-layer button.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBlobDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCSGDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCustomReferenceDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLCustomReferenceDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLModelColorDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLReferenceArrayDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLReferenceArrayOffsetsDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Form_LayersDialog.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

class MainWindowModelDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Fresh();
  }
  void TearDown() override { Fresh(); }
  static void Fresh() {
    Form_Main->SelectionInfo.SetObject(nullptr);
    Form_Main->CloseScene();
    Form_Main->RefreshAfterSessionChange();
    Form_Main->UndoRedoManager.Clear();
  }
  static PModel *Create(std::uint32_t Id) {
    PScene *Scene = Form_Main->Scene();
    Form_Main->CreateObject(Id, Scene);
    return dynamic_cast<PModel *>(Scene->Interface().Children(Scene->Interface().ChildCount() - 1));
  }
};

TEST_F(MainWindowModelDialogs, InstancesAreTheDialogClassesWithTheirCaptions) {
  struct TRow {
    const char *Name;
    const char *Caption;
    std::function<bool(TRVLCustomDialog *)> IsItsClass;
  };
  const TRow Rows[] = {
      {"RVLModelColorDialog_Modeller", "Model Color, Layer and Flags",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLModelColorDialog *>(D) != nullptr; }},
      {"RVLBlobDialog_Modeller", "Blob Dialog",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLBlobDialog *>(D) != nullptr; }},
      {"RVLCSGDialog_Modeller", "CSG Dialog",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLCSGDialog *>(D) != nullptr; }},
      {"RVLCustomReferenceDialog_Modeller", "Target",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLCustomReferenceDialog *>(D) != nullptr; }},
      {"RVLReferenceArrayDialog_Modeller", "Object Array",
       [](TRVLCustomDialog *D) { return dynamic_cast<TRVLReferenceArrayDialog *>(D) != nullptr; }},
      {"RVLReferenceArrayOffsetsDialog_Modeller", "Offsets",
       [](TRVLCustomDialog *D) {
         return dynamic_cast<TRVLReferenceArrayOffsetsDialog *>(D) != nullptr;
       }},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    TRVLCustomDialog *Dialog = Form_Main->ObjectDialog(Row.Name);
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Row.IsItsClass(Dialog));
    EXPECT_EQ(Dialog->Caption.toStdString(), Row.Caption);
    int Frame = -5;
    Dialog->OnGetFrameOnEdition(Dialog, Frame);
    EXPECT_EQ(Frame, Form_Main->Scene()->FrameOnEdition());
  }
  auto *Color =
      dynamic_cast<TRVLModelColorDialog *>(Form_Main->ObjectDialog("RVLModelColorDialog_Modeller"));
  ASSERT_NE(Color, nullptr);
  EXPECT_TRUE(static_cast<bool>(Color->OnRequestLayerEdition));
}

// Deleting a reference's target with its dependencies clears the target inside the one undo
// step; the target list then shows "<<none>>", and one undo brings back model and target.
TEST_F(MainWindowModelDialogs, DeletedTargetIsDetachedAndOneUndoRestoresIt) {
  PModel *Box = Create(idBox);
  auto *Reference = dynamic_cast<PReference *>(Create(idReference));
  ASSERT_NE(Box, nullptr);
  ASSERT_NE(Reference, nullptr);
  Reference->SetTarget(dynamic_cast<PCustomShape *>(Box));
  Form_Main->RefreshSceneTree();
  Form_Main->UndoRedoManager.Clear();
  TRVLCustomDialog *Dialog = Form_Main->ObjectDialog("RVLCustomReferenceDialog_Modeller");
  Dialog->SetExpanded(true);

  const std::string Caption = Box->Interface().Caption();
  ASSERT_TRUE(Form_Main->SelectItemNode(Box));
  Form_Main->Action_FreeDependenciesAndDeleteExecute(nullptr);
  EXPECT_EQ(Reference->Target(), nullptr);
  EXPECT_EQ(Box->Interface().Scene(), nullptr);
  ASSERT_EQ(Form_Main->UndoRedoManager.UndoCount(), 1);
  EXPECT_EQ(Form_Main->UndoRedoManager.GetDescription(0),
            "Undo Clear Dependencies and Delete Object " + Caption);

  ASSERT_TRUE(Form_Main->SelectItemNode(Reference));
  auto *Form = dynamic_cast<TRVLCustomReferenceDialogForm *>(Dialog->DialogForm());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->RVLComboBox_Target->currentText().toStdString(), "<<none>>");

  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Box->Interface().Scene(), Form_Main->Scene());
  EXPECT_EQ(Reference->Target(), Box);
  EXPECT_EQ(Form->RVLComboBox_Target->currentText().toStdString(), Box->Name());
  Dialog->SetExpanded(false);
}

// Answers the layers dialog as the user would, and records what it showed.
class TModelDialogsLayersAnswer : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrCancel; }
  int ShowWindow(const TRVLPrompt &Prompt, QDialog *Window) override {
    Shown.push_back(Prompt.Caption);
    Windows.push_back(qobject_cast<TForm_LayersDialog *>(Window) != nullptr);
    return Answer;
  }
  int Answer = mrCancel;
  std::vector<std::string> Shown;
  std::vector<bool> Windows;
};

// The edit-layer button opens the layers dialog on the model's layer: cancelled, nothing is
// recorded; accepted, the edit is one step.
TEST_F(MainWindowModelDialogs, EditLayerOpensTheLayersDialog) {
  PScene *Scene = Form_Main->Scene();
  ASSERT_GE(Scene->LayersManager().Count(), 2);
  PLayer *Second = Scene->LayersManager()[1];
  TModelDialogsLayersAnswer Answers;
  TRVLPromptService *Previous = SetPromptService(&Answers);
  for (int Answer : {mrCancel, mrOk}) {
    SCOPED_TRACE(Answer);
    Form_Main->UndoRedoManager.Clear();
    Answers.Answer = Answer;
    Form_Main->ModelColorRequestLayerEdition(Second);
    EXPECT_EQ(Form_Main->UndoRedoManager.UndoCount(), Answer == mrOk ? 1 : 0);
  }
  SetPromptService(Previous);
  EXPECT_EQ(Answers.Windows, (std::vector<bool>{true, true}));
}

} // namespace
} // namespace RVL
