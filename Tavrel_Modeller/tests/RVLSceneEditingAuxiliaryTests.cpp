// The auxiliary windows on the shell's main window: report rows whose objects were deleted and
// freed since, and the Find window's names.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_ObjectCreationBar.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include <QCoreApplication>
#include <QCursor>
#include <QToolButton>

#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

namespace RVL {
namespace {

constexpr std::uint32_t AuxSphereId = 0x30000000;
constexpr std::uint32_t AuxCsgId = 0x30210000;

class SceneEditingAuxiliary : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Empty();
  }
  void TearDown() override {
    delete Form_SceneInspect;
    Empty();
    Form_Main->UndoRedoManager.SetBufferLimit(32);
  }
  static PScene *Scene() { return Form_Main->Scene(); }
  static void Empty() {
    Form_Main->UndoRedoManager.Clear();
    while (Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->UndoRedoManager.Clear();
    // The shared window is left unmodified, as the next test finds a fresh one.
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
    Form_Main->RefreshSceneTree();
  }
  static PModel *Make(std::uint32_t ClassId, PObject *Parent) {
    Form_Main->CreateObject(ClassId, Parent);
    return Parent->Interface().Children(Parent->Interface().ChildCount() - 1);
  }
};

// A deleted object stays in the window's rows after its delete command has left the undo buffer
// and freed it: the next notification and a double click must find it gone without reading it.
TEST_F(SceneEditingAuxiliary, ReportRowOfAnObjectFreedAfterItsDeleteIsDisabledWithoutReadingIt) {
  PModel *Doomed = Make(AuxSphereId, Scene());
  PModel *Kept = Make(AuxSphereId, Scene());
  const std::string KeptName = Kept->Interface().Caption();
  Form_Main->MenuItem_MainMenu_SceneSanityClick();
  ASSERT_NE(nullptr, Form_SceneInspect);
  Form_SceneInspect->OnLoadReport = [&](PScriptSanityCheckReport &Report) {
    for (PModel *Model : {Doomed, Kept}) {
      PScriptSanityCheckReportEntry Entry;
      Entry.Model = Model;
      Entry.Item = Model;
      Entry.Message = "No texture given";
      Report.Add(Entry);
    }
  };
  Form_SceneInspect->RebuildTree();
  ASSERT_EQ(2u, Form_SceneInspect->RowCount());
  const int DoomedRow = Form_SceneInspect->FObjectTargets[0] == Doomed ? 0 : 1;

  Form_Main->UndoRedoManager.SetBufferLimit(8);
  Form_Main->SelectItemNode(Doomed);
  Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
  // Enough other commands to push the delete out of the buffer: the sphere is freed now.
  for (int I = 0; I < 9; ++I)
    Make(AuxSphereId, Scene());
  Form_Main->MarkRemovedReportItems();
  QAbstractItemModel *View = Form_SceneInspect->VirtualStringTree1->model();
  const int Shown = Form_SceneInspect->PositionOf(DoomedRow);
  EXPECT_FALSE(View->index(Shown, 0).flags() & Qt::ItemIsEnabled);
  EXPECT_TRUE(View->index(1 - Shown, 0).flags() & Qt::ItemIsEnabled);
  // The kept row's double click focuses its node; the freed one's is refused.
  Form_SceneInspect->VirtualStringTree1->setCurrentIndex(View->index(1 - Shown, 0));
  Form_SceneInspect->VirtualStringTree1DblClick();
  EXPECT_EQ(KeptName, Form_Main->SelectionInfo.Object()->Interface().Caption());
  Form_SceneInspect->VirtualStringTree1->setCurrentIndex(View->index(Shown, 0));
  Form_SceneInspect->VirtualStringTree1DblClick();
  // A dialog's change notification runs the mark again without effect.
  Form_Main->ObjectDialogsChangeNotification(nullptr, Kept, ChangeTypes(), false);
  EXPECT_EQ(1u, Form_SceneInspect->FRemovedItems.size());
}

// Undoing a creation takes the object out of the scene without any dialog's notice, and the next
// command frees it (the creation leaves the redo buffer); the window must not read it after.
TEST_F(SceneEditingAuxiliary, RowOfAnUndoneCreationFreedByTheNextCommandIsNeverRead) {
  PModel *Made = Make(AuxSphereId, Scene());
  PModel *Kept = Make(AuxSphereId, Scene());
  Form_Main->MenuItem_MainMenu_ExternalFilesClick();
  ASSERT_NE(nullptr, Form_FileDependencies);
  Form_FileDependencies->OnLoadReport = [&](PFileDependencyReport &Report) {
    PFileDependencyReportEntry Entry;
    Entry.Model = Made;
    Entry.Item = Made;
    Entry.FileName = "wood.png";
    Report.Add(Entry);
  };
  Form_FileDependencies->RebuildTree();
  Form_Main->UndoRedoManager.Undo(1); // Kept leaves the scene
  Form_Main->UndoRedoManager.Undo(1); // Made leaves the scene
  Make(AuxSphereId, Scene());         // both creations are freed
  Form_Main->ObjectDialogsChangeNotification(nullptr, Scene(), ChangeTypes(), false);
  EXPECT_EQ(1u, Form_FileDependencies->FRemovedItems.size());
  QAbstractItemModel *View = Form_FileDependencies->VirtualStringTree1->model();
  EXPECT_FALSE(View->index(0, 0).flags() & Qt::ItemIsEnabled);
  Form_FileDependencies->VirtualStringTree1->setCurrentIndex(View->index(0, 0));
  Form_FileDependencies->VirtualStringTree1DblClick();
  (void)Kept;
  delete Form_FileDependencies;
}

// An item made while a report window is open reaches it with the next change of kind 1 (from a
// dialog or from the material editor): one row more, the rows shown left as they were, nothing
// twice; a change of values only adds nothing.
TEST_F(SceneEditingAuxiliary, ReportWindowsAddTheItemsMadeWhileTheyAreOpen) {
  PModel *First = Make(AuxSphereId, Scene());
  std::vector<PModel *> Reported = {First};
  Form_Main->MenuItem_MainMenu_ExternalFilesClick();
  Form_Main->MenuItem_MainMenu_SceneSanityClick();
  ASSERT_NE(nullptr, Form_FileDependencies);
  ASSERT_NE(nullptr, Form_SceneInspect);
  Form_FileDependencies->OnLoadReport = [&](PFileDependencyReport &Report) {
    for (PModel *Model : Reported) {
      PFileDependencyReportEntry Entry;
      Entry.Model = Model;
      Entry.Item = Model;
      Entry.FileName = Model->Interface().Caption() + ".png";
      Report.Add(Entry);
    }
  };
  Form_SceneInspect->OnLoadReport = [&](PScriptSanityCheckReport &Report) {
    for (PModel *Model : Reported) {
      PScriptSanityCheckReportEntry Entry;
      Entry.Model = Model;
      Entry.Item = Model;
      Entry.Message = "No texture given";
      Report.Add(Entry);
    }
  };
  Form_FileDependencies->RebuildTree();
  Form_SceneInspect->RebuildTree();
  QAbstractItemModel *Files = Form_FileDependencies->VirtualStringTree1->model();
  Form_FileDependencies->VirtualStringTree1->setCurrentIndex(Files->index(0, 0));

  PModel *Second = Make(AuxSphereId, Scene());
  Reported.push_back(Second);
  Form_Main->ObjectDialogsChangeNotification(nullptr, Second, ChangeTypes(), false);
  EXPECT_EQ(1u, Form_FileDependencies->RowCount());
  Form_Main->ObjectDialogsChangeNotification(nullptr, Second, ChangeTypes{ctFlags}, false);
  ASSERT_EQ(2u, Form_FileDependencies->RowCount());
  ASSERT_EQ(2u, Form_SceneInspect->RowCount());
  EXPECT_EQ(Second, Form_FileDependencies->FObjectTargets[1]);
  EXPECT_EQ(Second, Form_SceneInspect->FObjectTargets[1]);
  EXPECT_EQ(2, Files->rowCount());
  EXPECT_EQ(QStringLiteral("Scene Needs 2 external files"), Form_FileDependencies->windowTitle());
  EXPECT_EQ(QStringLiteral("Scene Inspection (2 problems found)"),
            Form_SceneInspect->windowTitle());
  // The focused row keeps the focus.
  EXPECT_EQ(0, Form_FileDependencies->RowAt(
                   Form_FileDependencies->VirtualStringTree1->currentIndex().row()));

  PModel *Third = Make(AuxSphereId, Scene());
  Reported.push_back(Third);
  Form_Main->MaterialEditorChangeNotification(nullptr, nullptr, ChangeTypes{ctReferences}, false);
  Form_Main->ObjectDialogsChangeNotification(nullptr, Third, ChangeTypes{ctFlags}, false);
  EXPECT_EQ(3u, Form_FileDependencies->RowCount());
  EXPECT_EQ(3u, Form_SceneInspect->RowCount());
  EXPECT_EQ(3, Files->rowCount());
  delete Form_FileDependencies;
}

TEST_F(SceneEditingAuxiliary, FindListsObjectsAndAttributesMixedOrByKindSortedByteWise) {
  PModel *Lower = Make(AuxSphereId, Scene());
  PModel *Group = Make(AuxCsgId, Scene());
  PModel *Inner = Make(AuxSphereId, Group);
  for (auto [Model, Name] :
       {std::pair<PModel *, const char *>{Lower, "zeta"}, {Group, "Alpha"}, {Inner, "_mid"}}) {
    Form_Main->RenameObject(Model, Name);
    Model->Interface().SetCaption(Name);
  }
  const std::vector<std::string> Objects = FindItemNames(Scene(), 0, true);
  EXPECT_EQ((std::vector<std::string>{"Alpha", "_mid", "zeta"}), Objects);
  const std::vector<std::string> Mixed = FindItemNames(Scene(), 0, false);
  EXPECT_GE(Mixed.size(), Objects.size());
  EXPECT_TRUE(std::is_sorted(Mixed.begin(), Mixed.end()));
  for (const std::string &Name : Objects)
    EXPECT_NE(Mixed.end(), std::find(Mixed.begin(), Mixed.end(), Name)) << Name;
  for (const std::string &Name : FindItemNames(Scene(), 1, true))
    EXPECT_EQ(Objects.end(), std::find(Objects.begin(), Objects.end(), Name)) << Name;
}

TEST_F(SceneEditingAuxiliary, ObjectsBarIsMadeAtTheMouseShownAgainAndCreatesAsTheMenu) {
  QCursor::setPos(120, 140);
  Form_Main->MenuItem_MainMenu_ObjectsBarClick();
  TForm_ObjectCreationBar *Bar = Form_ObjectCreationBar;
  ASSERT_NE(nullptr, Bar);
  EXPECT_TRUE(Bar->isFloating());
  EXPECT_TRUE(Bar->isVisible());
  Bar->Button("ToolButton11")->click();
  ASSERT_EQ(1, Scene()->Interface().ChildCount());
  EXPECT_EQ(0x30000000u, Scene()->Interface().Children(0)->Identifier());
  // The command again leaves the shown bar where it is.
  Bar->move(300, 310);
  const QPoint Placed = Bar->pos();
  Form_Main->MenuItem_MainMenu_ObjectsBarClick();
  EXPECT_EQ(Bar, Form_ObjectCreationBar);
  EXPECT_EQ(Placed, Bar->pos());
  Bar->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(nullptr, Form_ObjectCreationBar);
  Form_Main->MenuItem_MainMenu_ObjectsBarClick();
  ASSERT_NE(nullptr, Form_ObjectCreationBar);
  Form_ObjectCreationBar->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace RVL
