// The material editor's dependency views on the shell's windows: the Dependencies submenu's
// captions, Free Dependencies And Delete as one step of the history (and its refusal while an
// item that no dialog frees still uses the optical), the map dialogs' sort requests, expanding
// and collapsing, where the edit shortcuts go, the generated script of an optical and the help.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/Form_Referencing.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;

// Runs Action on the modal window once it is open.
void WhenDependencyModal(const std::function<void(QWidget *)> &Action, int Tries = 200) {
  // The caller queues this before it opens the dialog, because the opening call returns only once
  // the dialog has closed; the dialog's own event loop then runs the timer. With the default 200
  // tries it looks up to 201 times, 10 ms or more apart, so for about two seconds, and then stops
  // silently. Whatever Action captures by reference must live that long.
  QTimer::singleShot(10, [Action, Tries] {
    if (QWidget *Modal = QApplication::activeModalWidget())
      Action(Modal);
    else if (Tries > 0)
      WhenDependencyModal(Action, Tries - 1);
  });
}

// The text of the check that the action fails, or "" when it fails none.
std::string DependencyCheckText(const std::function<void()> &Action) {
  // Only EAssertionFailed is turned into text; any other exception passes through to the test and
  // fails it there.
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return std::string();
}

// Every test starts from an empty untitled scene with an empty history, the editor reset for it.
class MaterialEditorDependencies : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Editor = Form_MaterialEditor;
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use Editor without
    // checking it again.
    ASSERT_NE(Editor, nullptr);
    TestSupport::RegisterOpticalFactories();
  }

  PAttributesCollection &Attributes() const { return Main->Scene()->Attributes; }
  QTreeView *Tree() const { return Editor->VirtualDrawTree_Main; }
  TRVLMaterialTreeModel &Model() const { return *Editor->MaterialTreeModel; }
  // Focus here means the tree's current node, not the keyboard focus that the shortcut test moves
  // about.
  POptical *Focused() const { return Model().OpticalOf(Tree()->currentIndex()); }

  PPigment *AddPigment(const std::string &Name) {
    auto *Made = TestSupport::CreateOptical<PPigment>(idPigment, Name);
    // Goes straight into the collection, with no command on the history and no word to the editor.
    // Tests therefore call ResetForScene before they look for the pigment in the tree, and can
    // compare the undo list with exact contents.
    Attributes().Pigments.Add(Made);
    return Made;
  }
  // A pigment of the collection whose body blends by Pattern.
  PPigment *AddBlendingPigment(const std::string &Name, PPigment *Pattern) {
    PPigment *Made = AddPigment(Name);
    auto *Body = TestSupport::CreateOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
    // The body holds the reference, not the pigment around it, which decides the captions and
    // lists expected below. Pattern may be null, which gives a body that blends by nothing.
    Body->SetPigment(Pattern);
    Made->SetPigmentBody(Body);
    return Made;
  }
  static PPigment *PatternOf(PPigment *Pigment) {
    // Null means either no blend-map body or a body without a pattern; a test that expects null
    // does not tell the two apart.
    auto *Body = dynamic_cast<PBlendMapPigmentBody *>(Pigment->PigmentBody());
    return Body == nullptr ? nullptr : Body->Pigment();
  }
  std::vector<std::string> UndoList() const {
    std::vector<std::string> List;
    Main->UndoRedoManager.LoadUndoList(&List);
    return List;
  }

  TForm_MaterialEditor *Editor = nullptr;
};

TEST_F(MaterialEditorDependencies, SubmenuCaptionsFollowTheReferencesInTheScene) {
  PPigment *Pattern = AddPigment("Pattern");
  PPigment *User = AddBlendingPigment("User", Pattern);
  PPigment *Lone = AddPigment("Lone");
  // The pigments were added behind the editor's back; the reset builds their nodes so that they
  // can be focused.
  Editor->ResetForScene();
  struct TCase {
    const char *Name;
    POptical *Selected;
    // When this is false the item is hidden, and the ReferencedBy text of the case is not
    // compared.
    bool ReferencedByVisible;
    const char *ReferencedBy;
    const char *Referencing;
  };
  // User itself refers to nothing, since its body does the referring: "Referencing..." is expected
  // for the body and "(none)" for the pigment that holds it.
  const TCase Cases[] = {
      {"used pattern", Pattern, true, "Referenced by...", "Referencing...(none)"},
      {"unused user", User, true, "Referenced by...(none)", "Referencing...(none)"},
      // The body lies inside the user: no list of what refers to it, but it refers.
      {"body inside", User->PigmentBody(), false, "", "Referencing..."},
      {"lone", Lone, true, "Referenced by...(none)", "Referencing...(none)"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Editor->FocusOpticalNode(Case.Selected);
    // Fatal, because the captions read below would otherwise belong to some other selection.
    ASSERT_EQ(Focused(), Case.Selected);
    // Stands in for opening the submenu, which is when the captions are brought up to date with
    // the selection.
    Editor->MenuItem_MaterialMenu_DependenciesClick();
    EXPECT_EQ(Editor->MenuItem_MaterialMenu_ReferencedBy->isVisible(), Case.ReferencedByVisible);
    if (Case.ReferencedByVisible) {
      EXPECT_EQ(Editor->MenuItem_MaterialMenu_ReferencedBy->text().toStdString(),
                Case.ReferencedBy);
      // The enabled state is derived from the expected caption: the bare "Referenced by..." must
      // be enabled, the one ending in "(none)" disabled.
      EXPECT_EQ(Editor->MenuItem_MaterialMenu_ReferencedBy->isEnabled(),
                std::string(Case.ReferencedBy) == "Referenced by...");
    }
    EXPECT_EQ(Editor->MenuItem_MaterialMenu_Referencing->text().toStdString(), Case.Referencing);
    EXPECT_EQ(Editor->MenuItem_MaterialMenu_Referencing->isEnabled(),
              std::string(Case.Referencing) == "Referencing...");
  }

  // Referred to only by an item that the history holds: nothing in the scene uses it.
  Editor->FocusOpticalNode(User);
  Editor->Action_DeleteExecute(true);
  // The pointer may still be read after the deletion because the delete command on the history
  // keeps the pigment alive.
  ASSERT_EQ(User->Interface().Scene(), nullptr);
  Editor->FocusOpticalNode(Pattern);
  Editor->MenuItem_MaterialMenu_DependenciesClick();
  EXPECT_FALSE(Editor->MenuItem_MaterialMenu_ReferencedBy->isEnabled());
  EXPECT_EQ(Editor->MenuItem_MaterialMenu_ReferencedBy->text().toStdString(),
            "Referenced by...(none)");
}

TEST_F(MaterialEditorDependencies, ReferencedByListsTheUsersUnderTheOpticalsCaption) {
  PPigment *Pattern = AddPigment("Pattern");
  AddBlendingPigment("User", Pattern);
  Editor->ResetForScene();
  Editor->FocusOpticalNode(Pattern);
  std::string Title;
  std::vector<std::string> Rows;
  // Queued first, since the click below does not return while the dialog is open. Title and rows
  // are copied out as strings, so nothing of the form is needed after it closes.
  WhenDependencyModal([&](QWidget *Modal) {
    auto *Form = qobject_cast<TForm_ReferencedBy *>(Modal);
    ASSERT_NE(Form, nullptr);
    Title = Form->windowTitle().toStdString();
    for (const PRecord &Row : Form->OpticalAttributeVector)
      Rows.push_back(Row.Name);
    // Ends the dialog's event loop; without it the click would not come back.
    Form->reject();
  });
  Editor->MenuItem_MaterialMenu_ReferencedByClick();
  // If the dialog never opened, Title and Rows are still empty and both expectations fail.
  EXPECT_EQ(Title, "Objects referencing Pattern");
  // The reference sits in the blend body, yet the row names the pigment that contains it.
  EXPECT_EQ(Rows, std::vector<std::string>{"User"});
}

TEST_F(MaterialEditorDependencies, FreeDependenciesAndDeleteIsOneStepOfTheHistory) {
  PPigment *Pattern = AddPigment("Pattern");
  std::vector<PPigment *> Users;
  for (const char *Name : {"UserA", "UserB", "UserC"})
    Users.push_back(AddBlendingPigment(Name, Pattern));
  Editor->ResetForScene();
  Editor->FocusOpticalNode(Pattern);
  // Being in use does not disable this action; freeing the users is part of its work.
  EXPECT_TRUE(Editor->Action("Action_FreeDependenciesAndDelete")->isEnabled());
  // The tree need not hold the focus.
  Editor->Action("Action_FreeDependenciesAndDelete")->trigger();
  EXPECT_EQ(Pattern->Interface().Scene(), nullptr);
  for (PPigment *User : Users)
    EXPECT_EQ(PatternOf(User), nullptr);
  // Three references freed and one pigment deleted leave a single entry. Comparing the whole list
  // also catches a stray entry for one of the parts.
  EXPECT_EQ(UndoList(), std::vector<std::string>{"Clear Dependencies and Delete Pattern"});
  EXPECT_TRUE(Prompts.Log.empty());

  // The second round undoes what a redo did, not the first execution, so state lost by the redo
  // would show here.
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Main->UndoRedoManager.Undo(1);
    EXPECT_EQ(Pattern->Interface().Scene(), Main->Scene());
    // Pattern was added first, so it must come back at index 0, ahead of the three users, and not
    // at the end.
    EXPECT_EQ(Attributes().Pigments.Interface().Children(0), Pattern);
    for (PPigment *User : Users)
      EXPECT_EQ(PatternOf(User), Pattern);
    Main->UndoRedoManager.Redo(1);
    EXPECT_EQ(Pattern->Interface().Scene(), nullptr);
    for (PPigment *User : Users)
      EXPECT_EQ(PatternOf(User), nullptr);
  }
  // Root 9 is the pigments' node. The last step was a redo, so of four pigments the three users
  // remain, counted in the tree and not in the kernel.
  EXPECT_EQ(Model().rowCount(Model().RootNode(9)), 3);
}

TEST_F(MaterialEditorDependencies, FreeDependenciesAndDeleteKeepsAnOpticalThatAnItemStillUses) {
  PPigment *Pattern = AddPigment("Pattern");
  PPigment *User = AddBlendingPigment("User", Pattern);
  // An item of the scene whose class has no dialog to free it.
  TestDoubles::TestItem Keeper("Keeper");
  // User's body can be freed but Keeper cannot, so the command gets part of the way and has to
  // take its work back.
  Keeper.Refer(Pattern);
  Editor->ResetForScene();
  // Gives the history an entry of its own, so that a rollback that undoes one step too many is
  // noticed.
  Main->UndoRedoManager.PushCommand(new TNoEdit);
  const std::vector<std::string> Before = UndoList();
  Editor->FocusOpticalNode(Pattern);
  Editor->Action_FreeDependenciesAndDeleteExecute();

  // Nothing deleted, the blend body's reference given back, the history as it was.
  EXPECT_EQ(Pattern->Interface().Scene(), Main->Scene());
  EXPECT_EQ(PatternOf(User), Pattern);
  EXPECT_EQ(UndoList(), Before);
  // The rolled-back part must not stay behind as something to redo, nor may its group stay open to
  // take in later commands.
  EXPECT_FALSE(Main->UndoRedoManager.GetCanRedo());
  EXPECT_FALSE(Main->UndoRedoManager.Grouping());
  EXPECT_EQ(Focused(), Pattern);
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0], "Free Dependencies And Delete|Pattern was not deleted: it is still "
                            "used by Keeper.");
  // Keeper dies at the end of this function while Pattern lives on in the scene, so the reference
  // is taken back first.
  Keeper.Unrefer(Pattern);
}

TEST_F(MaterialEditorDependencies, SortRequestPutsAMapsNodesInTheMapsOrder) {
  auto *Map = TestSupport::CreateOptical<PPigmentMap>(idPigmentMap, "Map");
  Attributes().PigmentMaps.Add(Map);
  std::vector<PPigment *> Entries;
  for (int I = 0; I < 3; ++I) {
    Entries.push_back(TestSupport::CreateOptical<PPigment>(idPigment));
    Entries.back()->Interface().InsertTo(I, Map->Interface());
  }
  Editor->ResetForScene();
  // A plain model index holds only until the model changes its structure, so it is fetched after
  // the reset, and the second half of the test fetches its own after another reset.
  const QModelIndex MapNode = Editor->GetNodeOfItem(Tree(), Map);
  // Reads the tree's model and not the map, so it keeps giving the old order until the sort
  // request is handled.
  auto Shown = [&] {
    std::vector<POptical *> Out;
    for (int I = 0; I < Model().rowCount(MapNode); ++I)
      Out.push_back(Model().OpticalOf(Model().index(I, 0, MapNode)));
    return Out;
  };
  ASSERT_EQ(Shown(), (std::vector<POptical *>{Entries[0], Entries[1], Entries[2]}));
  // A map dialog moves the last entry to the front: the map's own order changes.
  Map->SetPosition(0.0f, Entries[2]);
  Map->SetPosition(0.5f, Entries[0]);
  Map->SetPosition(1.0f, Entries[1]);
  // Positions 0.0, 0.5 and 1.0 now belong to entries 2, 0 and 1, so sorting gives the order 2, 0,
  // 1.
  Map->Sort();
  ASSERT_EQ(Map->Interface().Children(0), Entries[2]);
  Editor->RVLTextureMapDialogSortChildrenRequest(Map);
  EXPECT_EQ(Shown(), (std::vector<POptical *>{Entries[2], Entries[0], Entries[1]}));
  // The first node has the lower place in the map, hence -1.
  EXPECT_EQ(Editor->VirtualDrawTree_MainCompareNodes(Model().index(0, 0, MapNode),
                                                     Model().index(1, 0, MapNode)),
            -1);

  // Any other optical's children keep their places.
  PPigment *User = AddBlendingPigment("User", nullptr);
  Editor->ResetForScene();
  const QModelIndex UserNode = Editor->GetNodeOfItem(Tree(), User);
  const POptical *Body = Model().OpticalOf(Model().index(0, 0, UserNode));
  Editor->RVLTextureMapDialogSortChildrenRequest(User);
  EXPECT_EQ(Model().OpticalOf(Model().index(0, 0, UserNode)), Body);
  // A null requester fails a check, and its text must quote the condition.
  EXPECT_NE(DependencyCheckText([&] {
              Editor->RVLTextureMapDialogSortChildrenRequest(nullptr);
            }).find("'Requester != NULL'"),
            std::string::npos);
}

TEST_F(MaterialEditorDependencies, ExpandAndCollapseWholeTreesAndChildren) {
  PPigment *Pattern = AddPigment("Pattern");
  PPigment *User = AddBlendingPigment("User", Pattern);
  Editor->ResetForScene();
  const QModelIndex Pigments = Model().RootNode(9);
  // User has a child, its blend body, so its node is one that can open and close.
  const QModelIndex UserNode = Editor->GetNodeOfItem(Tree(), User);

  Editor->MenuItem_MaterialMenu_CollapseAllNodesClick();
  EXPECT_FALSE(Tree()->isExpanded(Pigments));
  // The state is checked in the view and in the kernel's Expanded flag, which have to agree after
  // each command.
  EXPECT_FALSE(Attributes().Pigments.Interface().Expanded());
  Editor->MenuItem_MaterialMenu_ExpandAllNodesClick();
  EXPECT_TRUE(Tree()->isExpanded(Pigments));
  EXPECT_TRUE(Tree()->isExpanded(UserNode));
  EXPECT_TRUE(User->Interface().Expanded());

  // All children collapsed below the focused node, which stays open.
  Tree()->setCurrentIndex(Pigments);
  Editor->MenuItem_MaterialMenu_CollapseAllChildrenClick();
  EXPECT_TRUE(Tree()->isExpanded(Pigments));
  EXPECT_FALSE(Tree()->isExpanded(UserNode));
  EXPECT_FALSE(User->Interface().Expanded());
  Editor->MenuItem_MaterialMenu_ExpandAllChildrenClick();
  EXPECT_TRUE(Tree()->isExpanded(UserNode));
}

TEST_F(MaterialEditorDependencies, EditShortcutsGoWhereTheFocusIs) {
  // The four arrays run in parallel: index K is the same command in each, in the order cut, copy,
  // paste, delete, which is also the order BoundEditAction counts in.
  const char *const Keys[4] = {"Ctrl+X", "Ctrl+C", "Ctrl+V", "Del"};
  const char *const Tree4[4] = {"Action_Cut", "Action_Copy", "Action_Paste", "Action_Delete"};
  const char *const Text4[4] = {"Action_EditCut", "Action_EditCopy", "Action_EditPaste",
                                "Action_EditDelete_Workaround"};
  const char *const Buttons[4] = {"ToolButton_Cut", "ToolButton_Copy", "ToolButton_Paste",
                                  "ToolButton_Delete"};
  auto ExpectBound = [&](bool Text) {
    for (int K = 0; K < 4; ++K) {
      SCOPED_TRACE(Keys[K]);
      QAction *On = Editor->Action(Text ? Text4[K] : Tree4[K]);
      QAction *Off = Editor->Action(Text ? Tree4[K] : Text4[K]);
      EXPECT_EQ(Editor->BoundEditAction(K), On);
      EXPECT_EQ(On->shortcut(), QKeySequence(QString::fromLatin1(Keys[K])));
      // Qt treats a key held by two active actions as ambiguous and triggers neither, so the side
      // not in use must give its shortcut up.
      EXPECT_TRUE(Off->shortcut().isEmpty());
      EXPECT_EQ(Editor->findChild<QToolButton *>(Buttons[K])->defaultAction(), On);
      // No second action hangs a drop-down arrow on the button.
      EXPECT_EQ(Editor->findChild<QToolButton *>(Buttons[K])->actions(), QList<QAction *>{On});
    }
  };
  // The field of a dialog and the tree, in the editor shown and active.
  auto *Field = new QLineEdit(Editor->Panel_Dialogs);
  Field->setText(QStringLiteral("0.5"));
  Field->show();
  // Qt gives a widget the keyboard focus only when its window is active, so the editor is shown
  // and activated before any setFocus.
  Editor->show();
  Editor->activateWindow();
  QApplication::setActiveWindow(Editor);
  PPigment *Pigment = AddPigment("Pigment");
  Editor->ResetForScene();
  Editor->FocusOpticalNode(Pigment);
  Tree()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ExpectBound(false);

  Field->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ExpectBound(true);
  // Del in the field deletes text there, not the selected optical.
  Field->setCursorPosition(0);
  // With the cursor before the "0", Del turns "0.5" into ".5". The pigment is still the tree's
  // current node, so a key sent to the wrong side would have deleted it.
  QTest::keyClick(Field, Qt::Key_Delete);
  EXPECT_EQ(Field->text(), QStringLiteral(".5"));
  EXPECT_EQ(Pigment->Interface().Scene(), Main->Scene());
  // Binding again to the same side changes nothing.
  Editor->SetEditShortcutsTarget(true);
  ExpectBound(true);

  Tree()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ExpectBound(false);
  // The same key with the tree focused now takes the pigment out of the scene.
  QTest::keyClick(Tree(), Qt::Key_Delete);
  EXPECT_EQ(Pigment->Interface().Scene(), nullptr);
  // The field was put into the shell's shared editor, so it is removed for the tests that follow.
  delete Field;
  Editor->hide();
}

TEST_F(MaterialEditorDependencies, InspectScriptDeclaresTopLevelOpticalsOnly) {
  PPigment *Pattern = AddPigment("Pattern");
  PPigment *User = AddBlendingPigment("User", Pattern);
  Editor->ResetForScene();
  // Returns the text shown for the optical, or an empty string if no dialog came up.
  auto Inspect = [&](POptical *Optical) {
    Editor->FocusOpticalNode(Optical);
    std::string Shown;
    WhenDependencyModal([&](QWidget *Modal) {
      auto *Form = qobject_cast<TRVLInspectScriptForm *>(Modal);
      ASSERT_NE(Form, nullptr);
      Shown = Form->SynEdit1->text().toStdString();
      Form->reject();
    });
    Editor->MenuItem_MaterialMenu_InspectScriptClick();
    return Shown;
  };
  const std::string Declared = Inspect(User);
  EXPECT_NE(Declared.find("#declare User"), std::string::npos) << Declared;
  // The body lies inside User and is no entry of a collection, so its script comes without a
  // declaration.
  const std::string Inline = Inspect(User->PigmentBody());
  EXPECT_EQ(Inline.find("#declare"), std::string::npos) << Inline;
  // A std::string can carry zero characters, so a terminator copied in with the text would show up
  // here.
  for (const std::string &Text : {Declared, Inline})
    EXPECT_EQ(Text.find('\0'), std::string::npos);
}

TEST_F(MaterialEditorDependencies, HelpOnTheEditorAsksForItsContext) {
  Editor->findChild<QAction *>(QStringLiteral("MenuItem_HelpOnMaterialEditor"))->trigger();
  // The main window keeps the last help request; the second part of that pair is the context
  // number.
  EXPECT_EQ(Main->LastPopupHelp().second, 6500);
}

} // namespace
} // namespace RVL
