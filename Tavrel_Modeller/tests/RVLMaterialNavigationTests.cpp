// The material editor's navigation and clean-up on the shell's windows: the navigator's Back,
// Forward and Up, Find, Rename, the two rules for unused attributes and the commands that delete
// them, sorting a collection, and the status text of the node under the mouse.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_Rename.h"

#include <QSpinBox>
#include <QWheelEvent>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
void WhenNavigationModal(const std::function<void(QWidget *)> &Action, int Tries = 200) {
  // The timer fires after the caller has entered the dialog's own event loop, so this must be
  // armed before the call that opens the dialog. Action and Tries are captured by copy because
  // this function has returned by then. Each miss arms another 10 ms wait, about two seconds with
  // 200 tries, after which it gives up silently and Action never runs.
  QTimer::singleShot(10, [Action, Tries] {
    if (QWidget *Modal = QApplication::activeModalWidget())
      Action(Modal);
    else if (Tries > 0)
      WhenNavigationModal(Action, Tries - 1);
  });
}

// Shared by all the tests below: it drives the real editor window over the scene of the main
// window, and reads results back through the tree model, the collections and the undo list.
class MaterialEditorNavigation : public TDocumentFixture {
protected:
  // The base set-up has to come first, because the editor pointer is read and checked only after
  // it. A failed assertion here makes gtest skip the test body.
  void SetUp() override {
    TDocumentFixture::SetUp();
    Editor = Form_MaterialEditor;
    ASSERT_NE(Editor, nullptr);
    TestSupport::RegisterOpticalFactories();
  }

  PAttributesCollection &Attributes() const { return Main->Scene()->Attributes; }
  QTreeView *Tree() const { return Editor->VirtualDrawTree_Main; }
  TRVLMaterialTreeModel &Model() const { return *Editor->MaterialTreeModel; }
  POptical *Focused() const { return Model().OpticalOf(Tree()->currentIndex()); }
  // Asks the object itself, so it also works on an optical that a delete command has just taken
  // out of the scene and that undo can bring back.
  bool InScene(POptical *Optical) const { return Optical->Interface().Scene() != nullptr; }
  // Delivers posted events and then handles what is pending, so that work queued by a click is
  // done before a test reads its result.
  void Settle() const {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // A button that isn't found ends only this helper, not the calling test, though the test is
  // still marked as failed. Clicking a disabled button does nothing.
  void Click(const char *Button) const {
    auto *Made = Editor->findChild<QToolButton *>(QString::fromLatin1(Button));
    ASSERT_NE(Made, nullptr) << Button;
    Made->click();
  }

  // Adds straight to the collection, without an editor command. The undo lists compared later hold
  // only what the commands pushed.
  PPigment *AddPigment(const std::string &Name) {
    auto *Made = TestSupport::CreateOptical<PPigment>(idPigment, Name);
    Attributes().Pigments.Add(Made);
    return Made;
  }
  // A pigment, in no collection yet, whose body blends by Pattern.
  static PPigment *BlendingPigment(const std::string &Name, PPigment *Pattern) {
    auto *Made = TestSupport::CreateOptical<PPigment>(idPigment, Name);
    auto *Body = TestSupport::CreateOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
    // The reference to Pattern is held by the body, not by the pigment around it, so a search for
    // users has to climb from the body to its pigment. Pattern may be null, which gives a body
    // that uses nothing.
    Body->SetPigment(Pattern);
    Made->SetPigmentBody(Body);
    return Made;
  }
  // Captions come in child order, so comparing the result checks the order of a collection as well
  // as its members.
  std::vector<std::string> Names(POptical *Parent) const {
    std::vector<std::string> Out;
    for (int I = 0; I < Parent->Interface().ChildCount(); ++I)
      Out.push_back(Parent->Interface().Children(I)->Interface().Caption());
    return Out;
  }
  // The editor shown and active, its tree holding the keyboard focus.
  void FocusTree() const {
    // The order matters: a widget gets the keyboard focus only in a shown, active window, and the
    // events must be processed before hasFocus can be relied on.
    Editor->show();
    Editor->activateWindow();
    QApplication::setActiveWindow(Editor);
    Tree()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }

  TForm_MaterialEditor *Editor = nullptr;
};

TEST_F(MaterialEditorNavigation, BackAndForwardRetraceTheFocusAndSkipRemovedOpticals) {
  PPigment *First = AddPigment("First");
  PPigment *Second = AddPigment("Second");
  PPigment *Third = AddPigment("Third");
  // The first and the third are used, so only the second is unused.
  TestDoubles::TestItem Keeper("Keeper");
  // These references keep First and Third through the delete command below. They are released at
  // the end of the test, while Keeper still exists.
  Keeper.Refer(First);
  Keeper.Refer(Third);
  // The pigments were added behind the editor's back, so it is reset before they are focused. The
  // navigation history is empty afterwards, hence the disabled Back.
  Editor->ResetForScene();
  auto *Back = Editor->findChild<QToolButton *>(QStringLiteral("ToolButton_Backward"));
  auto *Forward = Editor->findChild<QToolButton *>(QStringLiteral("ToolButton_Forward"));
  EXPECT_FALSE(Back->isEnabled());
  for (POptical *Optical : {static_cast<POptical *>(First), static_cast<POptical *>(Second),
                            static_cast<POptical *>(Third)})
    Editor->FocusOpticalNode(Optical);
  EXPECT_TRUE(Back->isEnabled());
  EXPECT_FALSE(Forward->isEnabled());
  // The history is First, Second, Third with the position on Third, so one Back gives Second and
  // one Forward returns to Third.
  Back->click();
  EXPECT_EQ(Focused(), Second);
  EXPECT_TRUE(Forward->isEnabled());
  Forward->click();
  EXPECT_EQ(Focused(), Third);

  // The second goes as an unused item; Back from the third skips it.
  Click("ToolButton_DeleteUnusedItems");
  ASSERT_FALSE(InScene(Second));
  EXPECT_EQ(Focused(), Third);
  // Second is still in the visited order but no longer in the scene, so a single click has to go
  // from Third straight to First.
  Back->click();
  EXPECT_EQ(Focused(), First);

  // Up from a nested optical selects its parent; on a collection it does nothing.
  PPigment *User = BlendingPigment("User", nullptr);
  Attributes().Pigments.Add(User);
  Editor->ResetForScene();
  // Starts two levels down: the first Up goes from the body to User, the second to the Pigments
  // collection, and the third stays there.
  Editor->FocusOpticalNode(User->PigmentBody());
  Click("ToolButton_Upward");
  EXPECT_EQ(Focused(), User);
  Click("ToolButton_Upward");
  EXPECT_EQ(Focused(), &Attributes().Pigments);
  Click("ToolButton_Upward");
  EXPECT_EQ(Focused(), &Attributes().Pigments);
  Keeper.Unrefer(First);
  Keeper.Unrefer(Third);
}

TEST_F(MaterialEditorNavigation, UnusedRulesClimbToTheAttributesThatHoldTheReferences) {
  // Kept: used by an object. Chained: used only by the body of Kept. Spare: used by nothing.
  // Mapped: used only by an entry of an unused pigment map.
  PPigment *Kept = BlendingPigment("Kept", nullptr);
  PPigment *Chained = AddPigment("Chained");
  Attributes().Pigments.Add(Kept);
  // Completes the chain Keeper, Kept, body of Kept, Chained. Chained counts as used only if the
  // search climbs from the body to Kept and finds Keeper's reference.
  static_cast<PBlendMapPigmentBody *>(Kept->PigmentBody())->SetPigment(Chained);
  PPigment *Spare = AddPigment("Spare");
  PPigment *Mapped = AddPigment("Mapped");
  auto *Map = TestSupport::CreateOptical<PPigmentMap>(idPigmentMap, "Map");
  Attributes().PigmentMaps.Add(Map);
  // Entry goes into the map and never into the Pigments collection, so the only path from Mapped
  // leads through Entry to Map, which nothing uses.
  BlendingPigment("Entry", Mapped)->Interface().InsertTo(0, Map->Interface());
  TestDoubles::TestItem Keeper("Keeper");
  Keeper.Refer(Kept);
  Editor->ResetForScene();

  // Used asks whether the chain of users ends at something that is really in use.
  // UsedOutsidePigments asks only whether a user lies outside the Pigments collection, even if
  // that user is itself unused.
  struct TCase {
    POptical *Optical;
    bool Used;
    bool UsedOutsidePigments;
  };
  // Mapped is where the two rules part: its chain ends at the unused Map, so it isn't used, yet
  // Map lies in another collection, so it is used outside Pigments.
  const TCase Cases[] = {{Kept, true, true},
                         {Chained, true, true},
                         {Spare, false, false},
                         {Mapped, false, true},
                         {Map, false, false}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Optical->Interface().Caption());
    EXPECT_EQ(Editor->IsOpticalUsed(Case.Optical), Case.Used);
    // Map isn't a pigment, so the question about its own collection is left out and its third
    // value is never checked.
    if (Case.Optical != Map) {
      EXPECT_EQ(Editor->IsUsedOutsideCollection(Case.Optical, &Attributes().Pigments),
                Case.UsedOutsidePigments);
    }
  }

  // The collection's command keeps what a kept pigment uses and what another collection uses.
  const std::vector<std::string> Before = Names(&Attributes().Pigments);
  // The command acts on the current node, and root 9 is the Pigments collection. Of Chained, Kept,
  // Spare and Mapped only Spare goes, because Mapped still has a user in another collection.
  Tree()->setCurrentIndex(Model().RootNode(9));
  Editor->MenuItem_MaterialMenu_DeleteUnusedClick();
  EXPECT_EQ(Names(&Attributes().Pigments), (std::vector<std::string>{"Chained", "Kept", "Mapped"}));
  std::vector<std::string> Undo;
  Main->UndoRedoManager.LoadUndoList(&Undo);
  // Compares the whole list, so this also proves that the set-up pushed nothing and that the
  // deletion is a single undo step.
  EXPECT_EQ(Undo, std::vector<std::string>{"Delete unused items in Pigments collection"});
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Names(&Attributes().Pigments), Before);

  // The whole tree's command takes the map and the pigment only it used, and one undo brings both
  // back where they were.
  Click("ToolButton_DeleteUnusedItems");
  EXPECT_FALSE(InScene(Map));
  EXPECT_FALSE(InScene(Mapped));
  EXPECT_FALSE(InScene(Spare));
  EXPECT_TRUE(InScene(Chained));
  Main->UndoRedoManager.LoadUndoList(&Undo);
  EXPECT_EQ(Undo.front(), "Delete Unused texture items");
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Names(&Attributes().Pigments), Before);
  // Compares pointers: undo puts back the same map object, not a copy.
  EXPECT_EQ(Attributes().PigmentMaps.Interface().Children(0), Map);
  // The tree has to follow the undo too, showing all four pigments again.
  EXPECT_EQ(Model().rowCount(Model().RootNode(9)), 4);

  // With everything used, nothing is pushed.
  Keeper.Refer(Spare);
  Keeper.Refer(Map);
  const int Count = Main->UndoRedoManager.UndoCount();
  Click("ToolButton_DeleteUnusedItems");
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), Count);
  Keeper.Unrefer(Map);
  Keeper.Unrefer(Spare);
  Keeper.Unrefer(Kept);
}

TEST_F(MaterialEditorNavigation, RenameRequiresAFreeNameOnlyAtTheTopLevel) {
  PPigment *Other = AddPigment("Other");
  PPigment *User = BlendingPigment("User", nullptr);
  Attributes().Pigments.Add(User);
  Editor->ResetForScene();
  FocusTree();
  ASSERT_TRUE(Tree()->hasFocus());

  struct TCase {
    POptical *Optical;
    const char *Taken;
    bool TakenAccepted;
    const char *Old;
  };
  // Each pigment tries the other's name, so the clash is tested in both directions.
  for (const TCase &Case :
       {TCase{User, "Other", false, "User"}, TCase{Other, "User", false, "Other"}}) {
    SCOPED_TRACE(Case.Old);
    Editor->FocusOpticalNode(Case.Optical);
    FocusTree();
    ASSERT_TRUE(Tree()->hasFocus());
    // Starts as the opposite of the expected value, so the check fails if the dialog never opens.
    bool Accepted = true;
    // Capturing by reference works because Action_RenameExecute returns only after the dialog
    // closes, while these locals are still alive.
    WhenNavigationModal([&](QWidget *Modal) {
      auto *Form = qobject_cast<TForm_Rename *>(Modal);
      ASSERT_NE(Form, nullptr);
      EXPECT_EQ(Form->Edit_ItemName->text().toStdString(), Case.Old);
      Form->Edit_ItemName->setText(QString::fromLatin1(Case.Taken));
      // The OK button is read right after the text is set, so the form must judge the name as it
      // changes, not when it is confirmed.
      Accepted = Form->BitBtn1->isEnabled();
      Form->Edit_ItemName->setText(QStringLiteral("Renamed"));
      Form->BitBtn1->click();
    });
    Editor->Action_RenameExecute();
    EXPECT_EQ(Accepted, Case.TakenAccepted);
    EXPECT_EQ(Case.Optical->Interface().Caption(), "Renamed");
    std::vector<std::string> Undo;
    Main->UndoRedoManager.LoadUndoList(&Undo);
    ASSERT_FALSE(Undo.empty());
    EXPECT_EQ(Undo.front(), std::string("Rename Attribute ") + Case.Old + " as Renamed");
    EXPECT_EQ(Tree()->currentIndex().data().toString(), QStringLiteral("Renamed"));
    // Also prepares the next case: Other can find "User" taken only if User has its old name back.
    Main->UndoRedoManager.Undo(1);
    EXPECT_EQ(Case.Optical->Interface().Caption(), Case.Old);
  }

  // Nested: any valid identifier, even one the scene uses.
  auto *Body = dynamic_cast<PCustomOpticalAttribute *>(User->PigmentBody());
  ASSERT_NE(Body, nullptr);
  Editor->FocusOpticalNode(Body);
  FocusTree();
  ASSERT_TRUE(Tree()->hasFocus());
  // Starts false here, since this time the taken name should be accepted.
  bool Accepted = false;
  WhenNavigationModal([&](QWidget *Modal) {
    auto *Form = qobject_cast<TForm_Rename *>(Modal);
    ASSERT_NE(Form, nullptr);
    Form->Edit_ItemName->setText(QStringLiteral("Other"));
    Accepted = Form->BitBtn1->isEnabled();
    // Cancels, because only the state of the button matters here and the body keeps its name.
    Form->reject();
  });
  Editor->Action_RenameExecute();
  EXPECT_TRUE(Accepted);
  Editor->hide();
}

TEST_F(MaterialEditorNavigation, FindFocusesTheAttributeOfTheName) {
  AddPigment("Wanted");
  PPigment *Other = AddPigment("Other");
  Editor->ResetForScene();
  // Focus starts on another pigment, so that finding Wanted is a visible change.
  Editor->FocusOpticalNode(Other);
  auto FindName = [&](const char *Name) {
    WhenNavigationModal([Name](QWidget *Modal) {
      auto *Form = qobject_cast<TForm_Find *>(Modal);
      ASSERT_NE(Form, nullptr);
      Form->ComboBox_ItemName->setEditText(QString::fromLatin1(Name));
      // Closes the dialog either way, since MenuItem_MainMenu_FindClick would otherwise not
      // return. The test thus doesn't depend on whether an unknown name disables the button.
      if (Form->BitBtn1->isEnabled())
        Form->BitBtn1->click();
      else
        Form->reject();
    });
    Editor->MenuItem_MainMenu_FindClick();
  };
  FindName("Wanted");
  EXPECT_EQ(Focused()->Interface().Caption(), "Wanted");
  // A name that matches nothing does nothing.
  FindName("Nothing");
  EXPECT_EQ(Focused()->Interface().Caption(), "Wanted");
}

TEST_F(MaterialEditorNavigation, SortingACollectionGoesBothWaysAndIsUndone) {
  for (const char *Name : {"Kilo", "juliet", "Lima"})
    AddPigment(Name);
  Editor->ResetForScene();
  Tree()->setCurrentIndex(Model().RootNode(9));
  // Passing true gives the order from last to first, and false the order from first to last. Case
  // is ignored: by character code "juliet" would come after "Lima".
  Editor->MenuItem_MaterialMenu_SortAscendingClick(true);
  EXPECT_EQ(Names(&Attributes().Pigments), (std::vector<std::string>{"Lima", "Kilo", "juliet"}));
  std::vector<std::string> Undo;
  Main->UndoRedoManager.LoadUndoList(&Undo);
  EXPECT_EQ(Undo.front(), "sort Pigments collection");
  Main->UndoRedoManager.Undo(1);
  // The order of adding is sorted in neither direction, so undo can't pass by leaving a sorted
  // list.
  EXPECT_EQ(Names(&Attributes().Pigments), (std::vector<std::string>{"Kilo", "juliet", "Lima"}));
  Editor->MenuItem_MaterialMenu_SortAscendingClick(false);
  EXPECT_EQ(Names(&Attributes().Pigments), (std::vector<std::string>{"juliet", "Kilo", "Lima"}));
}

TEST_F(MaterialEditorNavigation, HotTextCountsACollectionAndNamesANestedClass) {
  for (int I = 0; I < 3; ++I)
    Click("ToolButton_NewMaterial");
  PPigment *User = BlendingPigment("User", nullptr);
  Attributes().Pigments.Add(User);
  Editor->ResetForScene();
  Editor->VirtualDrawTree_MainHotChange(Model().RootNode(5));
  EXPECT_EQ(Editor->StatusBar1_Panel0->text(), QStringLiteral("Materials [3 Items in Collection]"));
  // The body is the first child row under the node of User.
  const QModelIndex Body = Model().index(0, 0, Editor->GetNodeOfItem(Tree(), User));
  Editor->VirtualDrawTree_MainHotChange(Body);
  const std::string Class =
      static_cast<POptical *>(User->PigmentBody())->Interface().Info().Caption;
  EXPECT_EQ(Editor->StatusBar1_Panel0->text().toStdString(),
            User->PigmentBody()->Interface().Caption() + " (" + Class + ")");
  // An invalid index stands for no node under the mouse and must clear the text.
  Editor->VirtualDrawTree_MainHotChange(QModelIndex());
  EXPECT_TRUE(Editor->StatusBar1_Panel0->text().isEmpty());

  // Made while the mouse rests on its collection, an attribute is counted at once.
  const struct {
    const char *Button;
    const char *Before;
    const char *After;
  } Made[] = {
      {"ToolButton_NewNonPatternedTexture", "Textures [0 Items in Collection]",
       "Textures [1 Items in Collection]"},
      {"ToolButton_NewMaterial", "Materials [3 Items in Collection]",
       "Materials [4 Items in Collection]"},
  };
  for (const auto &Case : Made) {
    SCOPED_TRACE(Case.Button);
    // The part before the first space is the collection's caption, so "Textures [0 Items in
    // Collection]" gives "Textures".
    const QString Collection = QString::fromLatin1(Case.Before).section(QLatin1Char(' '), 0, 0);
    QModelIndex Root;
    // Looks the root up by caption, ending at the first invalid index, which marks the end of the
    // roots.
    for (int I = 0; Model().RootNode(I).isValid(); ++I)
      if (Model().RootNode(I).data().toString() == Collection)
        Root = Model().RootNode(I);
    ASSERT_TRUE(Root.isValid());
    // The hover is set once, before the click. The new count has to appear without another hover
    // call.
    Editor->VirtualDrawTree_MainHotChange(Root);
    EXPECT_EQ(Editor->StatusBar1_Panel0->text().toStdString(), Case.Before);
    Click(Case.Button);
    Settle();
    EXPECT_EQ(Editor->StatusBar1_Panel0->text().toStdString(), Case.After);
  }
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// The wheel over any control of the editor is the window's: a spin box there keeps its value,
// while one in another window still takes the wheel.
TEST_F(MaterialEditorNavigation, TheWheelOverTheWindowIsTheWindows) {
  // Parented beside the tree, this box belongs to the editor's window, while Outside is a window
  // of its own.
  auto *Inside = new QSpinBox(Editor->VirtualDrawTree_Main->parentWidget());
  QSpinBox Outside;
  for (QSpinBox *Box : {Inside, &Outside}) {
    // From 5 the value can move either way, so a wheel step that gets through always shows.
    Box->setRange(0, 10);
    Box->setValue(5);
    // An angle delta of 120 is one notch of a usual wheel, which takes a spin box one step up,
    // from 5 to 6.
    QWheelEvent Wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Box, &Wheel);
  }
  EXPECT_EQ(Inside->value(), 5);
  EXPECT_EQ(Outside.value(), 6);
  // The editor's widget owns this box and outlives the test body, so it is deleted here. Outside
  // goes with the stack.
  delete Inside;
}

} // namespace
} // namespace RVL
