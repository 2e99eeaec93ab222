// The material editor on the shell's windows: the attribute tree over its model, the reset for a
// scene, the sixteen creation buttons, the dialog stack, the edit actions, the optical commands'
// undo and redo, deferred selections, expansion, and opticals saved through the shell.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel_Commands/RVLDeleteSeveralOpticalsCommand.h"
#include "Tavrel_Commands/RVLSortAttributeCollectionCommand.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapDensityBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapNormalBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapPigmentBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapTextureBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLColorMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLColorMapDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLFinishDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLMapEditorSupport.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLTextureMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;

// Every test starts from an empty untitled scene with an empty history, the editor reset for it.
class MaterialEditor : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Editor = Form_MaterialEditor;
    ASSERT_NE(Editor, nullptr);
    Editor->Clipboard.Clear();
    Tester = std::make_unique<QAbstractItemModelTester>(
        Editor->MaterialTreeModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  void TearDown() override {
    Tester.reset();
    Editor->Clipboard.Clear();
    TDocumentFixture::TearDown();
  }

  TRVLMaterialTreeModel &Model() const { return *Editor->MaterialTreeModel; }
  QTreeView *Tree() const { return Editor->VirtualDrawTree_Main; }
  PAttributesCollection &Attributes() const { return Main->Scene()->Attributes; }
  POptical *Collection(int Root) const { return Attributes().Interface().Children(Root); }
  POptical *Focused() const { return Model().OpticalOf(Tree()->currentIndex()); }
  std::vector<std::string> StackCaptions() const {
    std::vector<std::string> Captions;
    for (TRVLCustomDialog *Dialog : Editor->RVLDialogsManager_MaterialEditor->DialogsInUse())
      Captions.push_back(Dialog->Caption.toStdString());
    return Captions;
  }
  std::vector<std::string> Names(POptical *Parent) const {
    std::vector<std::string> Out;
    for (int I = 0; I < Parent->Interface().ChildCount(); ++I)
      Out.push_back(Parent->Interface().Children(I)->Interface().Caption());
    return Out;
  }
  void Click(const char *Button) const {
    auto *Made = Editor->findChild<QToolButton *>(QString::fromLatin1(Button));
    ASSERT_NE(Made, nullptr) << Button;
    Made->click();
  }
  bool Enabled(const char *Action) const { return Editor->Action(Action)->isEnabled(); }

  // The node stands for the optical, and its children, as far as they were made, for the
  // optical's children in the kernel's order; a branch never opened counts the kernel's children.
  void ExpectMirrors(const QModelIndex &Node, POptical *Optical) const {
    ASSERT_EQ(Model().OpticalOf(Node), Optical);
    EXPECT_EQ(Node.data().toString().toStdString(), Optical->Interface().Caption());
    if (!Model().ChildrenInitialized(Node)) {
      EXPECT_EQ(Model().ChildCount(Node), Optical->Interface().ChildCount());
      return;
    }
    ASSERT_EQ(Model().rowCount(Node), Optical->Interface().ChildCount())
        << Optical->Interface().Caption();
    for (int I = 0; I < Model().rowCount(Node); ++I)
      ExpectMirrors(Model().index(I, 0, Node), Optical->Interface().Children(I));
  }
  void ExpectTreeMirrorsScene() const {
    ASSERT_EQ(Model().rowCount(), 14);
    for (int I = 0; I < 14; ++I)
      ExpectMirrors(Model().RootNode(I), Collection(I));
  }
  // Undoes and redoes the newest command twice, the tree mirroring the kernel after each step.
  void UndoRedoTwice() {
    for (int Round = 0; Round < 2; ++Round) {
      Main->UndoRedoManager.Undo(1);
      ExpectTreeMirrorsScene();
      Main->UndoRedoManager.Redo(1);
      ExpectTreeMirrorsScene();
    }
  }

  TForm_MaterialEditor *Editor = nullptr;
  std::unique_ptr<QAbstractItemModelTester> Tester;
};

TEST_F(MaterialEditor, NewSceneShowsTheFourteenCollectionsAndNothingSelected) {
  const char *const Captions[] = {"Color Maps",  "Densities",   "Density Maps", "Finishes",
                                  "Interiors",   "Materials",   "Medias",       "Normals",
                                  "Normal Maps", "Pigments",    "Pigment Maps", "Slope Maps",
                                  "Textures",    "Texture Maps"};
  ASSERT_EQ(Model().rowCount(), 14);
  for (int I = 0; I < 14; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Model().RootNode(I).data().toString().toStdString(), Captions[I]);
    EXPECT_EQ(Model().OpticalOf(Model().RootNode(I)), Collection(I));
    EXPECT_EQ(Tree()->isExpanded(Model().RootNode(I)), Collection(I)->Interface().Expanded());
  }
  EXPECT_FALSE(Tree()->currentIndex().isValid());
  EXPECT_EQ(Editor->SelectionInfo.Optical(), nullptr);
  EXPECT_TRUE(Editor->OpticalDialogs.empty());
  EXPECT_TRUE(StackCaptions().empty());
  for (const char *Action : {"Action_Cut", "Action_Copy", "Action_Paste", "Action_Delete",
                             "Action_FreeDependenciesAndDelete"})
    EXPECT_FALSE(Enabled(Action)) << Action;
  EXPECT_EQ(Editor->Label_PreviewTarget->text(), "Unpreviewable Selection");
  EXPECT_EQ(Editor->windowTitle(), "Material Editor");
  EXPECT_GE(Editor->minimumWidth(), 750);
  // Nor narrower than its panes: the dialogs' pane would be squeezed under its own minimum.
  EXPECT_GE(Editor->minimumWidth(), Editor->minimumSizeHint().width());
  EXPECT_EQ(TForm_MaterialEditor::FormCanResize(600), 750);
  EXPECT_EQ(TForm_MaterialEditor::FormCanResize(900), 900);
  EXPECT_EQ(Editor->Action("Action_Redo")->statusTip(), Main->Action("Action_Redo")->statusTip());
  EXPECT_EQ(Editor->Action("Action_Cut")->toolTip(), "Cut");
}

TEST_F(MaterialEditor, EachCreationButtonAppendsFocusesAndIsUndoable) {
  struct TCase {
    const char *Button;
    std::uint32_t ClassId;
    int Root;
  };
  const TCase Cases[] = {
      {"ToolButton_NewColorMap", idColorMap, 0},
      {"ToolButton_NewDensity", idDensity, 1},
      {"ToolButton_NewDensityMap", idDensityMap, 2},
      {"ToolButton_NewFinish", idFinish, 3},
      {"ToolButton_NewInterior", idInterior, 4},
      {"ToolButton_NewMaterial", idMaterial, 5},
      {"ToolButton_NewMedia", idMedia, 6},
      {"ToolButton_NewNormal", idNormal, 7},
      {"ToolButton_NewNormalMap", idNormalMap, 8},
      {"ToolButton_NewPigment", idPigment, 9},
      {"ToolButton_NewPigmentMap", idPigmentMap, 10},
      {"ToolButton_NewSlopeMap", idSlopeMap, 11},
      {"ToolButton_NewNonPatternedTexture", idNonPatternedTexture, 12},
      {"ToolButton_NewPatternedTexture", idPatternedTexture, 12},
      {"ToolButton_NewMaterialMap", idMaterialMapTexture, 12},
      {"ToolButton_NewTextureMap", idTextureMap, 13},
  };
  // A second optical of each kind goes after the first; the textures share one collection.
  for (int Round = 0; Round < 2; ++Round)
    for (const TCase &Case : Cases) {
      SCOPED_TRACE(Case.Button);
      POptical *Parent = Collection(Case.Root);
      const int Before = Parent->Interface().ChildCount();
      Click(Case.Button);
      ASSERT_EQ(Parent->Interface().ChildCount(), Before + 1);
      POptical *Made = Parent->Interface().Children(Before);
      EXPECT_EQ(Made->Identifier(), Case.ClassId);
      EXPECT_EQ(Focused(), Made);
      EXPECT_EQ(Editor->SelectionInfo.Optical(), Made);
      EXPECT_TRUE(Tree()->isExpanded(Model().RootNode(Case.Root)));
      std::vector<std::string> Expected;
      const PInterfaceInfo &Info = Made->Interface().Info();
      for (int K = 0; K < Info.DialogCount(); ++K)
        Expected.push_back(Info.Dialogs(K)->Caption.toStdString());
      EXPECT_EQ(StackCaptions(), Expected);
      EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
                "Undo Create " + Made->Interface().Caption());
      ExpectTreeMirrorsScene();

      // Undo takes it out and moves the focus off it; redo puts it back without focusing it.
      const std::string Name = Made->Interface().Caption();
      Main->UndoRedoManager.Undo(1);
      EXPECT_EQ(Parent->Interface().ChildCount(), Before);
      EXPECT_NE(Focused(), Made);
      ExpectTreeMirrorsScene();
      const QModelIndex FocusAfterUndo = Tree()->currentIndex();
      Main->UndoRedoManager.Redo(1);
      ASSERT_EQ(Parent->Interface().ChildCount(), Before + 1);
      EXPECT_EQ(Parent->Interface().Children(Before), Made);
      EXPECT_EQ(Made->Interface().Caption(), Name);
      EXPECT_EQ(Tree()->currentIndex(), FocusAfterUndo);
      ExpectTreeMirrorsScene();
    }
  EXPECT_EQ(Names(Collection(9)), (std::vector<std::string>{"Pigment", "Pigment0"}));
  EXPECT_EQ(Collection(12)->Interface().ChildCount(), 6);

  // Without a scene the buttons do nothing.
  Editor->CreateNewOptical(idPigment, nullptr);
  EXPECT_EQ(Collection(9)->Interface().ChildCount(), 2);
}

// At its first size the dialogs show a new colour map's editor unfolded and whole beside the
// preview, with nothing to scroll; a larger window gives the dialogs their share of it; the
// splitter's division is there again in the next session.
TEST_F(MaterialEditor, DialogsShowAWholeColourMapEditorTakeTheirShareAndKeepTheDivision) {
  Editor->resize(900, 680);
  Editor->show();
  QApplication::processEvents();
  Editor->Dialog("RVLColorMapDialog")->SetExpanded(true);
  Click("ToolButton_NewColorMap");
  QApplication::processEvents();
  auto *Scroll = Editor->findChild<QScrollArea *>(QStringLiteral("ScrollBox_Dialogs"));
  ASSERT_NE(Scroll, nullptr);
  QWidget *Form = Editor->Dialog("RVLColorMapDialog")->DialogForm();
  ASSERT_NE(Form, nullptr) << "the colour map's dialog opened folded";
  EXPECT_TRUE(Form->isVisible());
  // The whole form, from its title strip down, in the pane's view.
  const QRect Shown = QRect(Form->mapTo(Scroll->viewport(), QPoint(0, 0)), Form->size());
  EXPECT_TRUE(Scroll->viewport()->rect().contains(Shown))
      << Shown.bottom() << " below the view's " << Scroll->viewport()->height();
  EXPECT_EQ(Scroll->horizontalScrollBar()->maximum(), 0);

  const QSize Before = Scroll->size();
  Editor->resize(1300, 900);
  QApplication::processEvents();
  EXPECT_GE(Scroll->width(), Before.width() + 100) << "the extra width all went to the tree";
  EXPECT_GE(Scroll->height(), Before.height() + 200);

  Editor->resize(780, 560);
  QApplication::processEvents();
  Editor->Splitter_MaterialEditor->setSizes({140, 640});
  const QList<int> Kept = Editor->Splitter_MaterialEditor->sizes();
  Editor->hide();
  TForm_MaterialEditor Next(nullptr);
  Next.setObjectName(QStringLiteral("MaterialEditorNextSession"));
  // A new editor's dialogs start unfolded.
  int Count = 0;
  const char *const *Names = TForm_MaterialEditor::DialogNames(Count);
  for (int I = 0; I < Count; ++I)
    EXPECT_TRUE(Next.Dialog(Names[I])->Expanded()) << Names[I];
  Next.resize(780, 560);
  Next.show();
  QApplication::processEvents();
  EXPECT_EQ(Next.Splitter_MaterialEditor->sizes(), Kept);
  Next.hide();
}

TEST_F(MaterialEditor, DialogStackFollowsTheFocusedClassAndKeepsFormsWithinAClass) {
  Click("ToolButton_NewColorMap");
  POptical *First = Focused();
  Click("ToolButton_NewColorMap");
  POptical *Second = Focused();
  EXPECT_EQ(StackCaptions(), std::vector<std::string>{"Color Map"});
  TRVLCustomDialog *ColorMap = Editor->RVLDialogsManager_MaterialEditor->DialogsInUse().at(0);
  EXPECT_EQ(ColorMap->EditionTarget(), Second);
  // Another optical of the same class: the same roll-up, only its target changes.
  Editor->FocusOpticalNode(First);
  EXPECT_EQ(Editor->RVLDialogsManager_MaterialEditor->DialogsInUse(),
            std::vector<TRVLCustomDialog *>{ColorMap});
  EXPECT_EQ(ColorMap->EditionTarget(), First);

  struct TCase {
    int Root;
    std::vector<std::string> Stack;
  };
  for (const TCase &Case : {TCase{12, {"Collection Preview"}}, TCase{5, {"Collection Preview"}},
                            TCase{9, {}}, TCase{0, {}}}) {
    SCOPED_TRACE(Case.Root);
    Tree()->setCurrentIndex(Model().RootNode(Case.Root));
    EXPECT_EQ(StackCaptions(), Case.Stack);
  }
  // A pigment, and a pigment's blend-map body added by another window.
  Click("ToolButton_NewPigment");
  EXPECT_TRUE(StackCaptions().empty());
  auto *Pigment = Focused();
  std::unique_ptr<PPersistent> Body(
      PFactories::Factories().OpticalFactories().Create(idBlendMapPigmentBody));
  auto *BodyOptical = dynamic_cast<POptical *>(Body.get());
  ASSERT_NE(BodyOptical, nullptr);
  ASSERT_EQ(BodyOptical->Interface().CanInsertTo(0, Pigment->Interface()).Result, irOk);
  BodyOptical->Interface().InsertTo(0, Pigment->Interface());
  Body.release();
  Editor->InsertItemNode(Pigment, 0, false);
  ExpectTreeMirrorsScene();
  Editor->FocusOpticalNode(BodyOptical);
  EXPECT_EQ(StackCaptions(), std::vector<std::string>{"Blend Map Pigment Body"});
  // Nothing focused: an empty stack and no dialog left with a target.
  Tree()->setCurrentIndex(QModelIndex());
  EXPECT_TRUE(StackCaptions().empty());
  for (int Count = 0, I = 0; I < (TForm_MaterialEditor::DialogNames(Count), Count); ++I)
    EXPECT_EQ(Editor->Dialog(TForm_MaterialEditor::DialogNames(Count)[I])->EditionTarget(),
              nullptr);
}

TEST_F(MaterialEditor, EditActionsFollowTheSelectionAndTheClipboard) {
  Click("ToolButton_NewPigment");
  POptical *Pigment = Focused();
  Click("ToolButton_NewFinish");
  POptical *Finish = Focused();
  // A pigment: cut, copy and delete; nothing in the clipboard, no paste.
  Editor->FocusOpticalNode(Pigment);
  EXPECT_EQ(Editor->GetAllowedEditActions(), (TOpticalEditActions{oeCut, oeCopy, oeDelete}));
  EXPECT_TRUE(Enabled("Action_Cut"));
  EXPECT_FALSE(Enabled("Action_Paste"));

  // A pigment held: pasted beside a pigment, into the pigments, not near a finish.
  Editor->Clipboard.SetOptical(Pigment->Interface().Clone());
  Editor->UpdateEditActions();
  struct TCase {
    POptical *Selected;
    bool Paste;
  };
  for (const TCase &Case : {TCase{Pigment, true}, TCase{Collection(9), true}, TCase{Finish, false},
                            TCase{Collection(3), false}}) {
    SCOPED_TRACE(Case.Selected->Interface().Caption());
    Editor->FocusOpticalNode(Case.Selected);
    EXPECT_EQ(Editor->GetAllowedEditActions().count(oePaste) == 1, Case.Paste);
    EXPECT_EQ(Enabled("Action_Paste"), Case.Paste);
  }
  // A collection can be neither cloned nor deleted.
  Editor->FocusOpticalNode(Collection(9));
  EXPECT_EQ(Editor->GetAllowedEditActions(), (TOpticalEditActions{oePaste}));

  // A property selected: cut, copy and delete, never paste.
  std::unique_ptr<PPersistent> Mapping(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
  auto *Property = dynamic_cast<POpticalProperty *>(Mapping.get());
  ASSERT_NE(Property, nullptr);
  auto &PropertyFace = static_cast<POpticalProperty::PInterface &>(Property->Interface());
  ASSERT_EQ(PropertyFace.CanInsertTo(Pigment->Interface()), irOk);
  PropertyFace.InsertTo(Pigment->Interface());
  Mapping.release();
  Editor->FocusOpticalNode(Pigment);
  Editor->SelectionInfo.SetPropertyIndex(0);
  EXPECT_EQ(Editor->GetAllowedEditActions(), (TOpticalEditActions{oeCut, oeCopy, oeDelete}));
  // With a property held, paste depends on whether the optical takes it.
  Editor->SelectionInfo.SetPropertyIndex(-1);
  Editor->Clipboard.SetProperty(Property->Clone());
  EXPECT_EQ(Editor->GetAllowedEditActions().count(oePaste), 0u); // already has one
  Editor->FocusOpticalNode(Finish);
  EXPECT_EQ(Editor->GetAllowedEditActions().count(oePaste), 0u);
  Editor->Clipboard.Clear();

  // A material that a shape of the scene refers to is freed of it before it is deleted; one
  // referred to only by a shape outside the scene may be deleted.
  Click("ToolButton_NewMaterial");
  POptical *Material = Focused();
  Main->CreateObject(idSphere, Main->Scene());
  auto *Sphere = dynamic_cast<PShape *>(Main->Scene()->Children(Main->Scene()->ChildCount() - 1));
  ASSERT_NE(Sphere, nullptr);
  Sphere->SetMaterial(static_cast<POpticalAttribute *>(Material));
  Editor->UpdateEditActions();
  EXPECT_EQ(Editor->GetAllowedEditActions(),
            (TOpticalEditActions{oeCopy, oeFreeDependenciesAndDelete}));
  EXPECT_FALSE(Enabled("Action_Delete"));
  EXPECT_FALSE(Enabled("Action_Cut"));
  EXPECT_TRUE(Enabled("Action_FreeDependenciesAndDelete"));
  Main->Scene()->RemoveChild(Sphere);
  Sphere->SetScene(nullptr);
  EXPECT_EQ(Editor->GetAllowedEditActions(), (TOpticalEditActions{oeCopy, oeCut, oeDelete}));
  Sphere->SetScene(Main->Scene());
  Main->Scene()->AddChild(Sphere);
  Sphere->SetMaterial(nullptr);
}

TEST_F(MaterialEditor, PendingSelectionsAreCoalescedAndCancelledByAFocusChange) {
  Click("ToolButton_NewPigment");
  POptical *A = Focused();
  Click("ToolButton_NewPigment");
  POptical *B = Focused();
  Tree()->setCurrentIndex(Model().RootNode(0));
  QSignalSpy Changes(Tree()->selectionModel(), &QItemSelectionModel::currentChanged);
  Editor->OpticalSelectionRequest(A);
  Editor->OpticalSelectionRequest(B);
  EXPECT_EQ(Focused(), Collection(0));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Focused(), B);
  EXPECT_EQ(Changes.count(), 1);
  EXPECT_EQ(Editor->PendingSelection, nullptr);

  // The user focuses another node before the message runs: the request is dropped.
  Editor->OpticalSelectionRequest(A);
  Tree()->setCurrentIndex(Model().RootNode(3));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Focused(), Collection(3));

  // An optical that leaves the tree before the message runs is not asked for.
  Editor->OpticalSelectionRequest(A);
  Main->UndoRedoManager.Undo(2);
  EXPECT_EQ(Editor->PendingSelection, nullptr);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Focused(), Collection(3));
}

TEST_F(MaterialEditor, ExpansionIsKeptInTheKernelAndCollapseMovesTheFocus) {
  Click("ToolButton_NewPigment");
  POptical *Pigment = Focused();
  const QModelIndex Pigments = Model().RootNode(9);
  EXPECT_TRUE(Collection(9)->Interface().Expanded());
  Tree()->collapse(Pigments);
  // The focus does not hide in the closed branch.
  EXPECT_EQ(Focused(), Collection(9));
  EXPECT_FALSE(Collection(9)->Interface().Expanded());
  Tree()->expand(Model().RootNode(3));
  EXPECT_TRUE(Collection(3)->Interface().Expanded());

  Editor->ResetForScene();
  EXPECT_FALSE(Tree()->isExpanded(Model().RootNode(9)));
  EXPECT_TRUE(Tree()->isExpanded(Model().RootNode(3)));
  EXPECT_FALSE(Tree()->currentIndex().isValid());
  ExpectTreeMirrorsScene();
  Editor->FocusOpticalNode(Pigment);
  EXPECT_EQ(Focused(), Pigment);
  EXPECT_TRUE(Tree()->isExpanded(Model().RootNode(9)));
}

TEST_F(MaterialEditor, InsertionUnderABranchNeverOpenedRaisesItsCount) {
  Click("ToolButton_NewPigment");
  Click("ToolButton_NewPigment");
  // A model of its own whose pigment branch was never opened, kept in step with the kernel.
  TRVLMaterialTreeModel Lazy;
  Lazy.SetRoots(&Attributes());
  const QModelIndex Pigments = Lazy.RootNode(9);
  EXPECT_EQ(Lazy.ChildCount(Pigments), 2);
  EXPECT_EQ(Lazy.rowCount(Pigments), 0);
  POptical *Third = TestSupport::CreateOptical<PPigment>(idPigment, "Third");
  Third->Interface().InsertTo(1, Collection(9)->Interface());
  Lazy.RaiseChildCount(Pigments);
  EXPECT_EQ(Lazy.ChildCount(Pigments), 3);
  EXPECT_FALSE(Lazy.ChildrenInitialized(Pigments));
  // Opening it shows the new child at its kernel index.
  EXPECT_EQ(Lazy.OpticalOf(Lazy.ChildNode(Pigments, 1)), Third);
  EXPECT_EQ(Lazy.rowCount(Pigments), 3);
  Editor->ResetForScene();
  ExpectTreeMirrorsScene();
}

// A scene of many opticals gets its tree in parts: the reset makes what its time allows, the rest
// is made between the window's events, an edit in the middle starts the walk over, and the tree
// ends whole, each node made once and opened where the kernel says.
TEST_F(MaterialEditor, ALargeTreeIsMadeInPartsAndEndsWhole) {
  using Clock = std::chrono::steady_clock;
  // The model tester opens every branch from within the reset's own notification, which no view
  // does; the tree is checked against the kernel here instead.
  Tester.reset();
  POptical *Pigments = Collection(9);
  for (int I = 0; I < 1500; ++I) {
    POptical *Made = TestSupport::CreateOptical<PPigment>(idPigment, "P" + std::to_string(I));
    Made->Interface().InsertTo(I, Pigments->Interface());
  }
  Pigments->Interface().SetExpanded(false);
  // One of them, deep in the list, has a body and is open.
  POptical *Open = Pigments->Interface().Children(1200);
  std::unique_ptr<PPersistent> Body(
      PFactories::Factories().OpticalFactories().Create(idBlendMapPigmentBody));
  auto *BodyOptical = dynamic_cast<POptical *>(Body.get());
  ASSERT_NE(BodyOptical, nullptr);
  BodyOptical->Interface().InsertTo(0, Open->Interface());
  Body.release();
  Open->Interface().SetExpanded(true);

  // No time at all: the roots and one part only.
  Model().SetRoots(&Attributes(), true, Clock::time_point());
  ASSERT_TRUE(Model().Initializing());
  const QModelIndex PigmentsNode = Model().RootNode(9);
  // The branch of 1500 is made over several parts and reads as never opened meanwhile.
  EXPECT_FALSE(Model().ChildrenInitialized(PigmentsNode));
  EXPECT_EQ(Model().rowCount(PigmentsNode), 0);
  EXPECT_EQ(Model().ChildCount(PigmentsNode), 1500);
  std::vector<POptical *> Opened;
  const auto Made = [&](const QModelIndex &Node) {
    if (Model().NodeData(Node)->Interface->Expanded())
      Opened.push_back(Model().OpticalOf(Node));
  };
  int Parts = 0;
  bool Whole = false;
  bool Inserted = false;
  for (; !Whole && Parts < 100000; ++Parts) {
    Whole = Model().InitializeSomeUntil(Clock::time_point(), Made);
    if (!Inserted && Model().ChildrenInitialized(PigmentsNode)) {
      // A new optical in the middle of the walk: the walk starts over and takes it in.
      POptical *Late = TestSupport::CreateOptical<PPigment>(idPigment, "Late");
      Late->Interface().InsertTo(0, Pigments->Interface());
      Model().InsertNodeAt(PigmentsNode, 0);
      Inserted = true;
    }
  }
  ASSERT_TRUE(Whole);
  ASSERT_TRUE(Inserted);
  EXPECT_GT(Parts, 3);
  EXPECT_FALSE(Model().Initializing());
  EXPECT_EQ(Opened, std::vector<POptical *>{Open});
  ExpectTreeMirrorsScene();
  for (int I = 0; I < Model().rowCount(PigmentsNode); ++I)
    ASSERT_TRUE(Model().ChildrenInitialized(Model().index(I, 0, PigmentsNode))) << I;

  // A branch half made when a view opens it is made whole at once.
  Model().SetRoots(&Attributes(), true, Clock::time_point());
  Model().InitializeSomeUntil(Clock::time_point(), nullptr);
  ASSERT_FALSE(Model().ChildrenInitialized(Model().RootNode(9)));
  Model().InitChildren(Model().RootNode(9));
  ExpectTreeMirrorsScene();
  EXPECT_EQ(Model().rowCount(Model().RootNode(9)), 1501);

  // The editor's own reset ends the same once the window's events have run.
  Editor->ResetForScene();
  for (int Turn = 0; Turn < 100000 && Editor->BuildingTree(); ++Turn)
    QCoreApplication::processEvents();
  EXPECT_FALSE(Editor->BuildingTree());
  EXPECT_TRUE(Tree()->isExpanded(Editor->GetNodeOfItem(Tree(), Open)));
  ExpectTreeMirrorsScene();
}

TEST_F(MaterialEditor, DeletionsMovesRenamesAndSortsUndoBothWays) {
  for (int I = 0; I < 4; ++I)
    Click("ToolButton_NewPigment");
  Click("ToolButton_NewFinish");
  POptical *Pigments = Collection(9);
  auto Pigment = [&](int I) { return Pigments->Interface().Children(I); };
  POptical *P1 = Pigment(1);

  // Delete: taken out by the caller, recorded, undone and redone.
  Editor->FocusOpticalNode(P1);
  Editor->MoveFocusOffItem(P1);
  EXPECT_EQ(Focused(), Pigment(0));
  const QModelIndex Node = Editor->GetNodeOfItem(Tree(), P1);
  P1->Interface().DetachFromParent();
  Editor->DeleteNode(Tree(), Node);
  Editor->PushDeleteOpticalCommand(P1, Pigments, 1, false, -1.0f);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0), "Undo Delete Object Pigment0");
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Pigment(1), P1);
  UndoRedoTwice();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Pigment(1), P1);

  // A move down within its parent, from index 1 to index 3.
  const std::string Name = P1->Interface().Caption();
  P1->Interface().DetachFromParent();
  P1->Interface().InsertTo(3, Pigments->Interface());
  Model().MoveNode(Editor->GetNodeOfItem(Tree(), Pigment(0)).sibling(1, 0),
                   Editor->GetNodeOfItem(Tree(), Pigments), 3);
  ExpectTreeMirrorsScene();
  Editor->PushMoveOpticalCommand(P1, Pigments, 1, -1.0f, Name);
  UndoRedoTwice();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Pigment(1), P1);

  auto *Attribute = dynamic_cast<PCustomOpticalAttribute *>(P1);
  ASSERT_NE(Attribute, nullptr);
  const std::string OldName = Attribute->Name();

  // A rename and its undo.
  Editor->PushRenameAttributeCommand(Attribute, "Renamed");
  Attribute->SetName("Renamed");
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
            "Undo Rename Attribute " + OldName + " as Renamed");
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Attribute->Name(), OldName);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Attribute->Name(), "Renamed");
  ExpectTreeMirrorsScene();

  // A descending sort, undone to the order before it and redone; case is ignored.
  static_cast<PCustomOpticalAttribute *>(Pigment(0))->SetName("b");
  static_cast<PCustomOpticalAttribute *>(Pigment(2))->SetName("C");
  static_cast<PCustomOpticalAttribute *>(Pigment(3))->SetName("A");
  const std::vector<std::string> Before = Names(Pigments);
  auto *Sort = new TRVLSortAttributeCollectionCommand(Pigments);
  Sort->Ascending = false;
  Sort->OnRestore = [this](TRVLSortAttributeCollectionCommand *C) {
    Editor->SortCollectionCommandRestored(C);
  };
  Sort->Restore();
  Main->UndoRedoManager.PushCommand(Sort);
  EXPECT_EQ(Names(Pigments), (std::vector<std::string>{"Renamed", "C", "b", "A"}));
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Names(Pigments), Before);
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Names(Pigments), (std::vector<std::string>{"Renamed", "C", "b", "A"}));
  ExpectTreeMirrorsScene();

  // Several neighbours deleted at once come back at their former indexes.
  const std::vector<std::string> Kept = Names(Pigments);
  auto *Several = new TRVLDeleteSeveralOpticalsCommand;
  for (int Index : {1, 1}) {
    POptical *Child = Pigment(Index);
    Editor->MoveFocusOffItem(Child);
    const QModelIndex ChildNode = Editor->GetNodeOfItem(Tree(), Child);
    Child->Interface().DetachFromParent();
    Editor->DeleteNode(Tree(), ChildNode);
    Several->AddEntry(Child, Pigments, Index, -1.0f);
  }
  Several->Deleted = true;
  Several->OnRestore = [this](TRVLDeleteSeveralOpticalsCommand *C) {
    Editor->DeleteSeveralOpticalsCommandRestored(C);
  };
  Main->UndoRedoManager.PushCommand(Several);
  EXPECT_EQ(Pigments->Interface().ChildCount(), 2);
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Names(Pigments), Kept);
  UndoRedoTwice();
}

TEST_F(MaterialEditor, MoveIntoAnotherCollectionRenamesAndUndoRestoresTheName) {
  Click("ToolButton_NewTextureMap");
  Click("ToolButton_NewPigmentMap");
  POptical *Textures = Collection(12);
  Click("ToolButton_NewNonPatternedTexture");
  POptical *Texture = Focused();
  Click("ToolButton_NewNonPatternedTexture");
  POptical *Other = Focused();
  auto *Moved = static_cast<PCustomOpticalAttribute *>(Other);
  // The texture goes under the texture map, where its name would clash with nothing, and gets a
  // name chosen by the drop.
  POptical *Map = Collection(13)->Interface().Children(0);
  if (Moved->Interface().CanInsertTo(0, Map->Interface()).Result != irOk)
    GTEST_SKIP() << "texture maps take no texture here";
  const QModelIndex Source = Editor->GetNodeOfItem(Tree(), Moved);
  const std::string OldName = Moved->Name();
  Moved->Interface().DetachFromParent();
  Moved->SetName("Dropped");
  Moved->Interface().InsertTo(0, Map->Interface());
  Model().MoveNode(Source, Editor->GetNodeOfItem(Tree(), Map), 0);
  ExpectTreeMirrorsScene();
  Editor->PushMoveOpticalCommand(Moved, Textures, 1, -1.0f, OldName);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0), "Undo Move Optical Dropped");
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Moved->Name(), OldName);
  EXPECT_EQ(Textures->Interface().Children(1), Moved);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(1), "Redo Move Optical " + OldName);
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Moved->Name(), "Dropped");
  EXPECT_EQ(Map->Interface().Children(0), Moved);
  ExpectTreeMirrorsScene();
  EXPECT_EQ(Textures->Interface().Children(0), Texture);
}

TEST_F(MaterialEditor, PropertyCommandsKeepThePropertySelection) {
  Click("ToolButton_NewPigment");
  POptical *Pigment = Focused();
  std::unique_ptr<PPersistent> Mapping(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
  auto *Property = static_cast<POpticalProperty *>(Mapping.release());
  auto &Face = static_cast<POpticalProperty::PInterface &>(Property->Interface());
  Face.InsertTo(Pigment->Interface());
  Editor->PushCreateOpticalPropertyCommand(Property, false);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
            "Undo Create property " + Property->Interface().Caption() + " for Pigment");
  Editor->SelectionInfo.SetPropertyIndex(0);
  // Undo removes the selected (only) property: the optical is selected again.
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Property->Parent(), nullptr);
  EXPECT_EQ(Editor->SelectionInfo.PropertyIndex(), -1);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Property->Parent(), Pigment);
  // Cut: taken out by the caller while selected, then recorded.
  Editor->SelectionInfo.SetPropertyIndex(0);
  const QModelIndex Node = Editor->GetNodeOfItem(Tree(), Pigment);
  Editor->AdjustPropertyIndex(Node, Property, false);
  Property->Interface().DetachFromParent();
  Editor->RefreshNodeProperties(Node);
  Editor->PushDeleteOpticalPropertyCommand(Property, Pigment, true);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
            "Undo Cut property " + Property->Interface().Caption() + " of Pigment");
  EXPECT_EQ(Editor->SelectionInfo.PropertyIndex(), -1);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Property->Parent(), Pigment);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Property->Parent(), nullptr);
}

TEST_F(MaterialEditor, MapEntriesAndPropertyMovesComeBackWhereTheyWere) {
  Click("ToolButton_NewPigmentMap");
  POptical *Map = Focused();
  std::vector<POptical *> Entries;
  for (int I = 0; I < 3; ++I) {
    std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(idPigment));
    auto *Entry = dynamic_cast<POptical *>(Made.get());
    ASSERT_NE(Entry, nullptr);
    const InsertResult Result = Entry->Interface().CanInsertTo(I, Map->Interface());
    ASSERT_EQ(Result.Result, irOk);
    Entry->Interface().InsertTo(Result.Index, Map->Interface());
    Made.release();
    Editor->InsertItemNode(Map, Result.Index, false);
    Entries.push_back(Entry);
  }
  ASSERT_TRUE(Map->Interface().IsChildMapEntry(Entries[1]));
  const int Index = Editor->ChildIndexOfItem(Entries[1]);
  const float Position = Map->Interface().GetEntryPosition(Entries[1]);
  ExpectTreeMirrorsScene();
  // The middle entry is deleted, then comes back at its index and its position.
  Editor->FocusOpticalNode(Entries[1]);
  const QModelIndex Node = Editor->GetNodeOfItem(Tree(), Entries[1]);
  Editor->MoveFocusOffNode(Tree(), Node);
  Entries[1]->Interface().DetachFromParent();
  Editor->DeleteNode(Tree(), Node);
  Editor->PushDeleteOpticalCommand(Entries[1], Map, Index, false, Position);
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Editor->ChildIndexOfItem(Entries[1]), Index);
  EXPECT_FLOAT_EQ(Map->Interface().GetEntryPosition(Entries[1]), Position);
  UndoRedoTwice();
  Main->UndoRedoManager.Undo(1);

  // A UV mapping moved from one pigment to another, back and forth.
  Click("ToolButton_NewPigment");
  POptical *From = Focused();
  Click("ToolButton_NewPigment");
  POptical *To = Focused();
  std::unique_ptr<PPersistent> Mapping(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
  auto *Property = static_cast<POpticalProperty *>(Mapping.release());
  auto &Face = static_cast<POpticalProperty::PInterface &>(Property->Interface());
  Face.InsertTo(From->Interface());
  Property->Interface().DetachFromParent();
  Face.InsertTo(To->Interface());
  Editor->PushMoveOpticalPropertyCommand(Property, From);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
            "Undo Move Property " + Property->Interface().Caption() + " from Optical " +
                From->Interface().Caption() + " to Optical " + To->Interface().Caption());
  for (int Round = 0; Round < 2; ++Round) {
    Main->UndoRedoManager.Undo(1);
    EXPECT_EQ(Property->Parent(), From);
    Main->UndoRedoManager.Redo(1);
    EXPECT_EQ(Property->Parent(), To);
  }
}

// The editor hosts the real colour map dialog: an entry typed into its form is one command on
// the program's history, and the main window's Undo brings back the kernel and the form.
TEST_F(MaterialEditor, AColourMapEntryEditedInItsFormIsUndoneFromTheMainWindow) {
  // The map dialogs are their own classes under the names and captions the editor stacks.
  EXPECT_NE(dynamic_cast<TRVLFinishDialog *>(Editor->Dialog("RVLFinishDialog")), nullptr);
  auto *TextureMap = dynamic_cast<TRVLTextureMapDialog *>(Editor->Dialog("RVLTextureMapDialog"));
  ASSERT_NE(TextureMap, nullptr);
  EXPECT_EQ(TextureMap->Caption, QStringLiteral("Texture Map"));

  Click("ToolButton_NewColorMap");
  auto *Map = dynamic_cast<PColorMap *>(Focused());
  ASSERT_NE(Map, nullptr);
  ASSERT_EQ(StackCaptions(), std::vector<std::string>{"Color Map"});
  auto *Dialog = dynamic_cast<TRVLColorMapDialog *>(
      Editor->RVLDialogsManager_MaterialEditor->DialogsInUse().at(0));
  ASSERT_NE(Dialog, nullptr);
  // The roll-up opens as the user unfolds it.
  Dialog->SetExpanded(true);
  auto *Form = dynamic_cast<TRVLColorMapDialogForm *>(Dialog->DialogForm());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->ColorMap, Map);
  ASSERT_GE(Map->Entries.Count(), 2);
  Form->VirtualDrawTree_Entries->FocusRow(1);
  ASSERT_EQ(Form->EntryIndex, 1);
  const float OldRed = Map->Entries.Entry(1).Color.Red();
  const float NewRed = OldRed < 0.5f ? 0.75f : 0.25f;
  const int Undos = Main->UndoRedoManager.UndoCount();

  TRVLFaderSpinEdit *Red = Form->RVLFaderSpinEdit_Red;
  Red->EditPart()->setFocus();
  Red->EditPart()->setText(QString::number(NewRed));
  QTest::keyClick(Red->EditPart(), Qt::Key_Return);
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), Undos + 1);
  EXPECT_FLOAT_EQ(Map->Entries.Entry(1).Color.Red(), NewRed);

  QAction *Undo = Main->Action("Action_Undo");
  ASSERT_TRUE(Undo->isEnabled());
  Undo->trigger();
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), Undos);
  EXPECT_FLOAT_EQ(Map->Entries.Entry(1).Color.Red(), OldRed);
  EXPECT_EQ(Form->ColorMap, Map);
  EXPECT_EQ(Form->EntryIndex, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(Red->GetValue()), OldRed);
}

// The four blend-map body dialogs are their own classes, and they with every other dialog that
// shows pattern pictures get the editor's 36 pictures of 120 x 48.
TEST_F(MaterialEditor, TheBlendMapBodyDialogsAndThePatternPictures) {
  EXPECT_NE(
      dynamic_cast<TRVLBlendMapDensityBodyDialog *>(Editor->Dialog("RVLBlendMapDensityBodyDialog")),
      nullptr);
  EXPECT_NE(
      dynamic_cast<TRVLBlendMapNormalBodyDialog *>(Editor->Dialog("RVLBlendMapNormalBodyDialog")),
      nullptr);
  EXPECT_NE(
      dynamic_cast<TRVLBlendMapPigmentBodyDialog *>(Editor->Dialog("RVLBlendMapPigmentBodyDialog")),
      nullptr);
  auto *Texture =
      dynamic_cast<TRVLBlendMapTextureBodyDialog *>(Editor->Dialog("RVLBlendMapTextureBodyDialog"));
  ASSERT_NE(Texture, nullptr);
  EXPECT_EQ(Texture->Caption, QStringLiteral("Blend Map Texture Body"));
  TRVLImageList *Patterns = Editor->ImageList_Patterns;
  ASSERT_EQ(Patterns->Count(), 36);
  EXPECT_EQ(QSize(Patterns->Width(), Patterns->Height()), QSize(120, 48));
  EXPECT_EQ(Texture->PatternImageList, Patterns);
  for (int Blank : {14, 21})
    EXPECT_EQ(Patterns->Images[Blank].pixmap(120, 48).toImage().pixelColor(60, 24),
              QColor(Qt::black));
  EXPECT_NE(Patterns->Images[0].pixmap(120, 48).toImage().pixelColor(60, 24), QColor(Qt::black));
}

TEST_F(MaterialEditor, PropertyIconHitsAndChecks) {
  Click("ToolButton_NewPigment");
  POptical *Pigment = Focused();
  std::unique_ptr<PPersistent> Mapping(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
  static_cast<POpticalProperty::PInterface &>(static_cast<PItem *>(Mapping.get())->Interface())
      .InsertTo(Pigment->Interface());
  Mapping.release();
  struct TCase {
    int X;
    int Expected;
  };
  // The first icon starts at 100: a press 1 or 2 pixels before still hits it, 16 after misses.
  for (const TCase &Case : {TCase{98, 0}, TCase{99, 0}, TCase{100, 0}, TCase{115, 0},
                            TCase{116, -1}, TCase{97, -1}, TCase{50, -1}}) {
    SCOPED_TRACE(Case.X);
    Editor->MouseDownPoint = QPoint(Case.X, 5);
    EXPECT_EQ(Editor->PropertyIndexAtMouseDown(100, &Pigment->Interface()), Case.Expected);
  }
  Editor->MouseDownPoint = QPoint(-1, -1);
  auto Failed = [](const std::function<void()> &Action) {
    try {
      Action();
    } catch (const EAssertionFailed &Error) {
      return std::string(Error.what());
    }
    return std::string();
  };
  EXPECT_NE(Failed([&] { Editor->InsertItemNode(nullptr, 0, false); }).find("AParent != NULL"),
            std::string::npos);
  EXPECT_NE(Failed([&] {
              Editor->InsertItemNode(Collection(9), 5, false);
            }).find("Index <= AParent->Interface().ChildCount() +1"),
            std::string::npos);
  EXPECT_NE(Failed([&] { Editor->GetNodeOfItem(Tree(), nullptr); }).find("AOptical != NULL"),
            std::string::npos);
  EXPECT_NE(Failed([&] {
              Editor->SelectionInfo.SetPropertyIndex(3);
            }).find("rhs < (int) PropertiesVector.size()"),
            std::string::npos);
  Tree()->setCurrentIndex(QModelIndex());
  EXPECT_NE(Failed([&] { Editor->SelectionInfo.SetPropertyIndex(0); }).find("FOptical != NULL"),
            std::string::npos);
  EXPECT_EQ(Editor->ChildIndexOfItem(&Attributes()), -1);
  EXPECT_EQ(Editor->ChildIndexOfItem(nullptr), -1);
  EXPECT_EQ(Editor->ChildIndexOfItem(Collection(9)), 9);
}

TEST_F(MaterialEditor, ChangesReachTheMainWindowAndTheTimeLine) {
  ASSERT_NE(Form_ObjectsTimeLine, nullptr);
  const int Before = Form_ObjectsTimeLine->OpticalChangeCount();
  Click("ToolButton_NewPigment");
  EXPECT_EQ(Form_ObjectsTimeLine->OpticalChangeCount(), Before + 1);
  Editor->OpticalChangeNotification(nullptr, Focused(), ChangeTypes(), true);
  EXPECT_EQ(Form_ObjectsTimeLine->OpticalChangeCount(), Before + 2);
  // The editor's undo runs the main window's.
  Editor->Action("Action_Undo")->trigger();
  EXPECT_EQ(Collection(9)->Interface().ChildCount(), 0);
  EXPECT_TRUE(Editor->Action("Action_Redo")->isEnabled());
}

// The texture list of the selected object's open roll-up follows what the editor does to the
// scene's textures: an add, a rename (and its undo) and a delete (undoing the add), without the
// object being selected again.
TEST_F(MaterialEditor, TheOpenTextureRollUpFollowsAddsRenamesAndDeletes) {
  PScene *Scene = Main->Scene();
  Main->CreateObject(idSphere, Scene);
  PObject *Sphere = Scene->Interface().Children(Scene->Interface().ChildCount() - 1);
  TRVLCustomDialog *Dialog = Main->ObjectDialog("RVLShapeDialog_Modeller");
  ASSERT_NE(Dialog, nullptr);
  Dialog->SetExpanded(true);
  ASSERT_TRUE(Main->SelectItemNode(Sphere));
  ASSERT_NE(Dialog->DialogForm(), nullptr);
  auto *Combo = Dialog->DialogForm()->findChild<QComboBox *>(QStringLiteral("RVLComboBox_Texture"));
  ASSERT_NE(Combo, nullptr);
  auto Listed = [Combo] {
    std::vector<std::string> Items;
    for (int I = 1; I < Combo->count(); ++I)
      Items.push_back(Combo->itemText(I).toStdString());
    return Items;
  };
  ASSERT_EQ(Listed(), std::vector<std::string>{});

  Click("ToolButton_NewNonPatternedTexture");
  auto *Texture = dynamic_cast<PCustomOpticalAttribute *>(Focused());
  ASSERT_NE(Texture, nullptr);
  const std::string Name = Texture->Name();
  EXPECT_EQ(Listed(), std::vector<std::string>{Name}) << "after the add";

  Editor->PushRenameAttributeCommand(Texture, "Renamed");
  Texture->SetName("Renamed");
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Listed(), std::vector<std::string>{Name}) << "after the rename's undo";
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Listed(), std::vector<std::string>{"Renamed"}) << "after the rename";

  Main->UndoRedoManager.Undo(2);
  EXPECT_EQ(Listed(), std::vector<std::string>{}) << "after the texture went";
  Dialog->SetExpanded(false);
}

TEST_F(MaterialEditor, OpticalsSavedThroughTheShellReopenWithNamesAndOrder) {
  Click("ToolButton_NewPigment");
  Click("ToolButton_NewPigment");
  Click("ToolButton_NewFinish");
  Click("ToolButton_NewColorMap");
  static_cast<PCustomOpticalAttribute *>(Collection(9)->Interface().Children(0))->SetName("Zeta");
  static_cast<PCustomOpticalAttribute *>(Collection(9)->Interface().Children(1))->SetName("Alpha");
  const std::string File = Path("opticals.rvl");
  ASSERT_TRUE(Main->SaveScene(File));
  ASSERT_TRUE(Main->NewEmptyScene());
  EXPECT_EQ(Model().rowCount(Model().RootNode(9)), 0);
  ASSERT_TRUE(Main->LoadScene(File, false));
  EXPECT_EQ(Names(Collection(9)), (std::vector<std::string>{"Zeta", "Alpha"}));
  EXPECT_EQ(Names(Collection(3)), std::vector<std::string>{"Finish"});
  ExpectTreeMirrorsScene();
  EXPECT_EQ(Model().RootNode(9).model()->index(0, 0, Model().RootNode(9)).data().toString(),
            "Zeta");
  EXPECT_FALSE(Tree()->currentIndex().isValid());
}

// The editor with every collection filled, shown under Xvfb and saved into the build folder.
TEST(ScreenshotMaterialEditor, EveryCollectionFilled) {
  TestSupport::Shell();
  TForm_MaterialEditor *Editor = Form_MaterialEditor;
  for (const char *Button :
       {"ToolButton_NewColorMap", "ToolButton_NewDensity", "ToolButton_NewDensityMap",
        "ToolButton_NewFinish", "ToolButton_NewInterior", "ToolButton_NewMaterial",
        "ToolButton_NewMedia", "ToolButton_NewNormal", "ToolButton_NewNormalMap",
        "ToolButton_NewPigment", "ToolButton_NewPigmentMap", "ToolButton_NewSlopeMap",
        "ToolButton_NewNonPatternedTexture", "ToolButton_NewPatternedTexture",
        "ToolButton_NewMaterialMap", "ToolButton_NewTextureMap"})
    Editor->findChild<QToolButton *>(QString::fromLatin1(Button))->click();
  Editor->show();
  Editor->resize(1000, 700);
  for (int I = 0; I < 10; ++I)
    QApplication::processEvents();
  const QImage Picture = Editor->grab().toImage();
  EXPECT_EQ(Picture.width(), Editor->width());
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    EXPECT_TRUE(Picture.save(QString::fromLocal8Bit(Folder) + "/material-editor.png"));
  }
  Editor->hide();
  Form_Main->UndoRedoManager.Clear();
}

} // namespace
} // namespace RVL
