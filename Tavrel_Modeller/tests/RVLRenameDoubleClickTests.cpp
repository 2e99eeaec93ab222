// A double click on a node's caption renames it through one Rename dialog, in every tree that
// renames so: the scene tree, the material editor's tree and the objects time line's tree.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/RVLSceneTreeView.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace RVL {
namespace DocumentsTest {
namespace {

// Where a double click lands: the tree's viewport and a point on the caption of the node that
// is to be renamed, that node current and the tree holding the keyboard focus.
struct TTarget {
  QWidget *Viewport = nullptr;
  QPoint Point;
};

class DocumentRenameDoubleClick : public TDocumentFixture {
protected:
  void TearDown() override {
    for (QWidget *Window : Shown)
      Window->hide();
    Main->SelectionInfo.SetObject(nullptr);
    while (Main->Scene()->Interface().ChildCount() > 0) {
      Main->SelectItemNode(Main->Scene()->Interface().Children(0));
      Main->DeleteSelectedItem(Main->VirtualDrawTree_Main);
    }
    Main->RefreshSceneTree();
    TDocumentFixture::TearDown();
  }
  // The window shown and active, the tree holding the focus.
  void Focus(QWidget *Window, QWidget *Tree) {
    Window->show();
    Shown.push_back(Window);
    Window->activateWindow();
    QApplication::setActiveWindow(Window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window, 30000));
    Tree->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }

public:
  TTarget SceneTree() {
    PModel *Camera = AddCamera(*Main->Scene(), "Scene_Tree_Camera");
    Main->RefreshSceneTree();
    TRVLSceneTreeView *Tree = Main->VirtualDrawTree_Main;
    Main->SelectItemNode(Camera);
    Focus(Main, Tree);
    const QModelIndex Node = Main->FindItemNode(Tree, Camera);
    const QRect Row = Tree->visualRect(Node);
    // The first point of the caption: beside it a double click renames nothing.
    for (QPoint Point(Row.left(), Row.center().y()); Point.x() < Row.right(); Point.rx() += 2)
      if (Tree->OnItemLabel(Node, Point))
        return {Tree->viewport(), Point + QPoint(4, 0)};
    ADD_FAILURE() << "no caption in the camera's row";
    return {};
  }
  TTarget MaterialTree() {
    TestSupport::RegisterOpticalFactories();
    auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, "Editor_Pigment");
    Main->Scene()->Attributes.Pigments.Add(Pigment);
    TForm_MaterialEditor *Editor = Form_MaterialEditor;
    Editor->ResetForScene();
    Editor->FocusOpticalNode(Pigment);
    QTreeView *Tree = Editor->VirtualDrawTree_Main;
    Focus(Editor, Tree);
    const QRect Row = Tree->visualRect(Tree->currentIndex());
    return {Tree->viewport(), QPoint(Row.left() + 4, Row.center().y())};
  }
  TTarget TimeLineTree() {
    PModel *Camera = AddCamera(*Main->Scene(), "Time_Line_Camera");
    Main->RefreshSceneTree();
    TForm_ObjectsTimeLine *Window = Main->ObjectsTimeLine();
    Main->TimeLineObjectsTree();
    Window->RefreshObjectNode(Camera);
    Window->resize(900, 420);
    TRVLObjectsTimeLineTree *Tree = Window->VirtualDrawTree_TimeLine_Objects;
    Focus(Window, Tree);
    const QModelIndex Node = Main->FindItemNode(Tree, Camera);
    return {Tree->viewport(),
            QPoint(Tree->NodeContentLeft(Node) + 4, Tree->visualRect(Node).top() + 9)};
  }

  std::vector<QWidget *> Shown;
};

TEST_F(DocumentRenameDoubleClick, OneDoubleClickOpensOneRenameDialog) {
  const struct {
    const char *Tree;
    TTarget (DocumentRenameDoubleClick::*Prepare)();
  } Cases[] = {
      {"scene tree", &DocumentRenameDoubleClick::SceneTree},
      {"material editor", &DocumentRenameDoubleClick::MaterialTree},
      {"objects time line", &DocumentRenameDoubleClick::TimeLineTree},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Tree);
    const TTarget Target = (this->*Case.Prepare)();
    ASSERT_NE(Target.Viewport, nullptr);
    ASSERT_TRUE(Target.Viewport->parentWidget()->hasFocus());
    // Each Rename dialog is counted and closed unanswered; the focus goes back to the tree, so
    // that a second request would find what the first one found.
    int Opened = 0;
    QPointer<QWidget> Last;
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [&] {
      auto *Form = dynamic_cast<TForm_Rename *>(QApplication::activeModalWidget());
      if (Form == nullptr || Form == Last)
        return;
      Last = Form;
      ++Opened;
      Form->reject();
      Target.Viewport->window()->activateWindow();
      Target.Viewport->parentWidget()->setFocus(Qt::OtherFocusReason);
    });
    Closer.start(5);
    // What the window system sends for a double click: a click, then the second press as a
    // double click, then its release.
    QTest::mouseClick(Target.Viewport, Qt::LeftButton, Qt::NoModifier, Target.Point);
    QTest::mouseDClick(Target.Viewport, Qt::LeftButton, Qt::NoModifier, Target.Point);
    QTest::mouseRelease(Target.Viewport, Qt::LeftButton, Qt::NoModifier, Target.Point);
    // A request queued behind the first has opened its dialog by the time what was queued
    // meanwhile has been handled.
    EXPECT_TRUE(TestSupport::HandleQueued());
    Closer.stop();
    EXPECT_EQ(Opened, 1);
  }
}

} // namespace
} // namespace DocumentsTest
} // namespace RVL
