// The main window's scene editing on the shell's windows: the scene tree over its model, node
// lookups, property clicks, the items menu, creation, the structural edits with their undo and
// redo, rename, navigation, the render camera's drags and picking.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLPicturedLabel.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Commands/RVLEditRenderCameraCommand.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/Form_ObjectSelection.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TestSupport::Shell;

constexpr std::uint32_t SphereId = 0x30000000;
constexpr std::uint32_t CsgId = 0x30210000;
constexpr std::uint32_t ReferenceId = 0x30460000;
constexpr std::uint32_t CameraId = 0x30390000;

// Runs Action on the modal window once it is open (the window is shown from the event loop).
void WhenModal(const std::function<void(QWidget *)> &Action, int Tries = 200) {
  QTimer::singleShot(10, [Action, Tries] {
    if (QWidget *Modal = QApplication::activeModalWidget())
      Action(Modal);
    else if (Tries > 0)
      WhenModal(Action, Tries - 1);
  });
}

// The text of the check that the action fails, or "" when it fails none.
std::string FailedCheckText(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return std::string();
}

// Every test starts from an empty scene with no commands and leaves it so.
class SceneEditing : public ::testing::Test {
protected:
  void SetUp() override {
    Shell();
    Empty();
  }
  void TearDown() override { Empty(); }

  static PScene *Scene() { return Form_Main->Scene(); }
  static TRVLSceneTreeModel &Model() { return *Form_Main->SceneTreeModel; }
  static QTreeView *Tree() { return Form_Main->VirtualDrawTree_Main; }

  static void Empty() {
    Form_Main->UndoRedoManager.Clear();
    Form_Main->Clipboard.Clear();
    Scene()->SetRenderCamera(nullptr);
    Form_Main->CheckRenderCameraChange();
    while (Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Tree());
    }
    Form_Main->UndoRedoManager.Clear();
    Form_Main->UndoRedoManager.ResetModified();
    Form_Main->File.Modified = false;
    Form_Main->RefreshSceneTree();
  }

  // A new object of the class as the parent's last child, made by the Create road.
  static PModel *Make(std::uint32_t ClassId, PObject *Parent) {
    Form_Main->CreateObject(ClassId, Parent);
    return Parent->Interface().Children(Parent->Interface().ChildCount() - 1);
  }

  // Sphere, Group (Sphere, hidden Group (Sphere, Sphere)), hidden Sphere, Reference -> the
  // first sphere; the tree is then rebuilt, so that only the scene's node has its children.
  struct TNested {
    PModel *A, *Group, *B, *Inner, *C, *D, *Hidden, *Reference;
  };
  static TNested BuildNested() {
    TNested N{};
    N.A = Make(SphereId, Scene());
    N.Group = Make(CsgId, Scene());
    N.B = Make(SphereId, N.Group);
    N.Inner = Make(CsgId, N.Group);
    N.C = Make(SphereId, N.Inner);
    N.D = Make(SphereId, N.Inner);
    N.Hidden = Make(SphereId, Scene());
    N.Reference = Make(ReferenceId, Scene());
    N.Inner->SetVisibleInEditor(false);
    N.Hidden->SetVisibleInEditor(false);
    static_cast<PCustomReference *>(N.Reference)->SetTarget(dynamic_cast<PCustomShape *>(N.A));
    for (PModel *Group : {N.Group, N.Inner})
      Group->Interface().SetExpanded(false);
    Form_Main->UndoRedoManager.Clear();
    Form_Main->RefreshSceneTree();
    return N;
  }

  // The models of the scene in a depth-first walk, as the pick names number them.
  static void PreOrder(PObject *Object, std::vector<PObject *> &Out) {
    for (int I = 0; I < Object->Interface().ChildCount(); ++I) {
      Out.push_back(Object->Interface().Children(I));
      PreOrder(Object->Interface().Children(I), Out);
    }
  }

  // The model's nodes stand for the kernel's items in the kernel's order, down to the nodes whose
  // children were never made; both trees show the one model.
  static void ExpectMirrors(const QModelIndex &Node, PObject *Item) {
    ASSERT_EQ(Item, Model().ItemOf(Node));
    EXPECT_EQ(QString::fromStdString(TRVLSceneTreeModel::NodeText(Item)), Node.data().toString());
    if (!Model().ChildrenInitialized(Node)) {
      EXPECT_EQ(Item->Interface().ChildCount() > 0, Model().hasChildren(Node));
      return;
    }
    ASSERT_EQ(Item->Interface().ChildCount(), Model().rowCount(Node))
        << Item->Interface().Caption();
    for (int I = 0; I < Model().rowCount(Node); ++I)
      ExpectMirrors(Model().index(I, 0, Node), Item->Interface().Children(I));
  }
  static void ExpectTreesMirrorKernel() {
    ASSERT_EQ(1, Model().rowCount());
    ExpectMirrors(Model().RootNode(), Scene());
    ASSERT_NE(nullptr, Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects);
    EXPECT_EQ(&Model(), Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects->model());
  }

  // The scene as text: each object's caption and its children in brackets.
  static std::string Outline(PObject *Object) {
    std::string Text = Object->Interface().Caption();
    if (Object->Interface().ChildCount() == 0)
      return Text;
    Text += "(";
    for (int I = 0; I < Object->Interface().ChildCount(); ++I)
      Text += (I ? " " : "") + Outline(Object->Interface().Children(I));
    return Text + ")";
  }

  // Undoes and redoes the last command, checking the scene and the trees after each step.
  static void ExpectUndoRedo(const std::string &Before, const std::string &After) {
    EXPECT_EQ(After, Outline(Scene()));
    ExpectTreesMirrorKernel();
    Form_Main->UndoRedoManager.Undo(1);
    EXPECT_EQ(Before, Outline(Scene()));
    ExpectTreesMirrorKernel();
    Form_Main->UndoRedoManager.Redo(1);
    EXPECT_EQ(After, Outline(Scene()));
    ExpectTreesMirrorKernel();
  }

  static std::string LastCommand() {
    std::vector<std::string> Texts;
    Form_Main->UndoRedoManager.LoadUndoList(&Texts);
    return Texts.empty() ? std::string() : Texts.front();
  }

  static QModelIndex Node(PObject *Item) { return Form_Main->FindItemNode(Tree(), Item); }
};

TEST_F(SceneEditing, ModelIsSoundAndMirrorsNestedGroupsLazily) {
  const TNested N = BuildNested();
  // Only the scene's children exist; the groups have children to fetch.
  const QModelIndex GroupNode = Model().index(1, 0, Model().RootNode());
  EXPECT_EQ(N.Group, Model().ItemOf(GroupNode));
  EXPECT_FALSE(Model().ChildrenInitialized(GroupNode));
  EXPECT_TRUE(Model().hasChildren(GroupNode));
  EXPECT_TRUE(Model().canFetchMore(GroupNode));
  EXPECT_EQ(0, Model().rowCount(GroupNode));
  ExpectTreesMirrorKernel();
  // The tester walks, fetches and checks the whole model, and every change made below.
  QAbstractItemModelTester Tester(&Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ExpectTreesMirrorKernel();
  EXPECT_EQ(QString::fromStdString(N.Reference->Interface().Caption() + " [" +
                                   N.A->Interface().Caption() + "]"),
            Model().index(3, 0, Model().RootNode()).data().toString());
  Tree()->expand(GroupNode);
  EXPECT_TRUE(Model().ChildrenInitialized(GroupNode));
  EXPECT_TRUE(N.Group->Interface().Expanded());
  ExpectTreesMirrorKernel();
  // Structural edits under the tester: a creation, a move into the inner group, a deletion.
  PModel *Made = Make(SphereId, N.Group);
  Form_Main->SelectItemNode(Made);
  auto *View = Form_Main->VirtualDrawTree_Main;
  Form_Main->VirtualDrawTree_MainDragDrop(View, View, Node(N.Inner), dmOnNode);
  EXPECT_EQ(Made, N.Inner->Interface().Children(0));
  Form_Main->UndoRedoManager.Undo(2);
  ExpectTreesMirrorKernel();
  Form_Main->UndoRedoManager.Redo(2);
  ExpectTreesMirrorKernel();
  // Lookups make what they walk through.
  EXPECT_EQ(N.D, Model().ItemOf(Node(N.D)));
  EXPECT_EQ(Model().RootNode(), Node(Scene()));
  EXPECT_EQ(-1, Form_Main->ChildIndex(Scene()));
  ExpectTreesMirrorKernel();
}

TEST_F(SceneEditing, PickIndexWalksTheKernelsPreOrderHiddenModelsIncluded) {
  BuildNested();
  std::vector<PObject *> Order;
  PreOrder(Scene(), Order);
  ASSERT_EQ(8u, Order.size());
  for (std::size_t I = 0; I < Order.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Order[I], Model().ItemOf(Form_Main->NodeFromPickIndex(static_cast<int>(I))));
  }
  EXPECT_FALSE(Form_Main->NodeFromPickIndex(static_cast<int>(Order.size())).isValid());
}

TEST_F(SceneEditing, PropertyZonesAreOpenIntervalsAtTheNineteenPixelPitch) {
  struct TCase {
    double X;
    int Expected;
  } Cases[] = {{100 - 1.5, -1}, {100 - 1.4, 0},       {100 + 17.4, 0}, {100 + 17.5, -1},
               {100 + 17.6, 1}, {100 + 19 + 17.4, 1}, {100 + 38, 2},   {100 + 57, -1}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.X);
    EXPECT_EQ(Case.Expected, TRVLSceneTreeGeometry::PropertyIndexAt(100, Case.X, 3));
  }
  EXPECT_EQ(20 + 30 + 14, TRVLSceneTreeGeometry::PropStart(20, 30));
  EXPECT_EQ(25 + 4 + 10 + 19 * 2 - 3, TRVLSceneTreeGeometry::NodeWidth(25, 2));
  EXPECT_EQ(29, TRVLSceneTreeGeometry::NodeWidth(25, 0));
}

TEST_F(SceneEditing, PressOnAPropertyIconSelectsThatProperty) {
  PModel *Sphere = Make(SphereId, Scene());
  Form_Main->Verbs.Clear();
  Sphere->Interface().LoadVerbs(Form_Main->Verbs);
  auto *Comment = PFactories::Factories().ObjectPropertyFactories().Create(0x30490000);
  ASSERT_NE(nullptr, Comment);
  Comment->Interface().InsertTo(Sphere->Interface());
  Form_Main->show();
  Form_Main->SelectItemNode(Sphere);
  QApplication::processEvents();
  const QModelIndex Index = Node(Sphere);
  const int Start = Form_Main->VirtualDrawTree_Main->PropertyStart(Index);
  const QRect Cell = Tree()->visualRect(Index);
  // On the icon: the property; on the caption: none.
  Form_Main->VirtualDrawTree_MainMouseDown(Qt::LeftButton, {},
                                           QPoint(Start + 5, Cell.center().y()));
  EXPECT_EQ(0, Form_Main->SelectionInfo.PropertyIndex());
  EXPECT_EQ(QPoint(-1, -1), Form_Main->PropertyClickPoint);
  Form_Main->VirtualDrawTree_MainMouseDown(Qt::LeftButton, {},
                                           QPoint(Cell.left() + 20, Cell.center().y()));
  EXPECT_EQ(-1, Form_Main->SelectionInfo.PropertyIndex());
  EXPECT_TRUE(Form_Main->SelectionInfo.ItemLabelHit);
  Form_Main->hide();
}

TEST_F(SceneEditing, ItemsMenuOffersTheObjectsVerbsAndThePropertysEntries) {
  PModel *Group = Make(0x30270000, Scene()); // a blob, which offers class items
  Form_Main->show();
  Form_Main->SelectItemNode(Group);
  QApplication::processEvents();
  const QRect Cell = Tree()->visualRect(Node(Group));
  const QPoint OnLabel(Cell.left() + 22, Cell.center().y());
  QMenu *Menu = Form_Main->VirtualDrawTree_MainGetPopupMenu(OnLabel);
  ASSERT_EQ(Form_Main->PopupMenu_ItemsMenu, Menu);
  PObjectVerbs Verbs;
  Group->Interface().LoadVerbs(Verbs);
  // The class items stand in the verbs' order above the top separator.
  std::vector<std::string> Items;
  for (QAction *Item : Menu->actions()) {
    if (Item == Form_Main->MenuItem_ItemsMenu_TopSeparator)
      break;
    Items.push_back(Item->isSeparator() ? "-" : Item->text().toStdString());
  }
  std::vector<std::string> Expected;
  for (const PVerb &Verb : Verbs.ItemVerbs)
    Expected.push_back(Verb.Name);
  EXPECT_EQ(Expected, Items);
  EXPECT_FALSE(Items.empty());
  std::vector<std::string> Properties;
  for (QAction *Item : Form_Main->MenuItem_ItemsMenu_Properties->actions()) {
    Properties.push_back(Item->isSeparator() ? "-" : Item->text().toStdString());
    // A captioned separator is drawn as a labelled section: the "-" would show as an item.
    if (Item->isSeparator()) {
      EXPECT_EQ(QString(), Item->text());
    }
  }
  std::vector<std::string> ExpectedProperties;
  for (const PVerb &Verb : Verbs.PropertyVerbs)
    ExpectedProperties.push_back(Verb.Name);
  EXPECT_EQ(ExpectedProperties, Properties);
  EXPECT_TRUE(Form_Main->MenuItem_ItemsMenu_Rename->isVisible());
  EXPECT_FALSE(Form_Main->MenuItem_ItemsMenu_Edit->isVisible());
  auto *Inspect = Menu->findChild<QAction *>(QStringLiteral("MenuItem_ItemsMenu_InspectScript"));
  ASSERT_NE(nullptr, Inspect);
  EXPECT_TRUE(Inspect->isEnabled());
  // Beside the label, no menu.
  EXPECT_EQ(nullptr, Form_Main->VirtualDrawTree_MainGetPopupMenu(
                         QPoint(Cell.right() - 2, Cell.center().y())));

  // A class item creates its object as the group's last child.
  QAction *ClassItem = nullptr;
  for (QAction *Item : Menu->actions())
    if (ClassItem == nullptr && Item->text() == QString::fromStdString(Expected.back()))
      ClassItem = Item;
  ASSERT_NE(nullptr, ClassItem);
  ClassItem->setText(QLatin1Char('&') + ClassItem->text());
  ClassItem->trigger();
  ASSERT_EQ(1, Group->Interface().ChildCount());
  EXPECT_EQ("Create Object " + Group->Interface().Children(0)->Interface().Caption(),
            LastCommand());
  ExpectTreesMirrorKernel();

  // A property entry inserts the property; with a property selected the menu is the property's.
  Form_Main->SelectItemNode(Group);
  Menu = Form_Main->VirtualDrawTree_MainGetPopupMenu(OnLabel);
  QAction *CommentItem = nullptr;
  for (QAction *Item : Form_Main->MenuItem_ItemsMenu_Properties->actions())
    if (Item->text() == QStringLiteral("comments"))
      CommentItem = Item;
  ASSERT_NE(nullptr, CommentItem);
  CommentItem->trigger();
  std::vector<PObjectProperty *> Attached;
  Group->Interface().GetProperties(Attached);
  ASSERT_EQ(1u, Attached.size());
  EXPECT_EQ("Create property " + Attached[0]->Interface().Caption() + " for object " +
                Group->Interface().Caption(),
            LastCommand());
  Form_Main->SelectionInfo.SetPropertyIndex(0);
  Menu = Form_Main->VirtualDrawTree_MainGetPopupMenu(OnLabel);
  ASSERT_NE(nullptr, Menu);
  EXPECT_EQ(Form_Main->MenuItem_ItemsMenu_TopSeparator, Menu->actions().front());
  EXPECT_FALSE(Form_Main->MenuItem_ItemsMenu_Properties->menuAction()->isVisible());
  EXPECT_FALSE(Form_Main->MenuItem_ItemsMenu_Rename->isVisible());
  Form_Main->UndoRedoManager.Undo(1);
  Attached.clear();
  Group->Interface().GetProperties(Attached);
  EXPECT_TRUE(Attached.empty());
  Form_Main->hide();
}

// A caption that names no verb leaves no property to insert: the click is ignored and reported.
TEST_F(SceneEditing, PropertyEntryWithoutAVerbCouldNotInsert) {
  PModel *Sphere = Make(SphereId, Scene());
  Form_Main->SelectItemNode(Sphere);
  Form_Main->Verbs.Clear();
  Sphere->Interface().LoadVerbs(Form_Main->Verbs);
  QAction Entry(QStringLiteral("no such property"));
  const int Before = Form_Main->UndoRedoManager.UndoCount();
  Form_Main->InsertPropertyVerbClick(&Entry);
  EXPECT_EQ(QStringLiteral("Could not insert"), Form_Main->Message_Label->text());
  EXPECT_EQ(Before, Form_Main->UndoRedoManager.UndoCount());
}

TEST_F(SceneEditing, CreationNamesAppendsAndUndoes) {
  PModel *First = Make(SphereId, Scene());
  const std::string Before = Outline(Scene());
  PModel *Second = Make(SphereId, Scene());
  EXPECT_EQ("Sphere", TrimTrailingDigits(First->Interface().Caption()));
  EXPECT_EQ("Sphere", TrimTrailingDigits(Second->Interface().Caption()));
  EXPECT_NE(First->Interface().Caption(), Second->Interface().Caption());
  EXPECT_NE("Sphere", Second->Interface().Caption());
  EXPECT_EQ(Second, Scene()->Interface().Children(1));
  EXPECT_EQ(Second, Form_Main->SelectionInfo.Object());
  EXPECT_EQ("Create Object " + Second->Interface().Caption(), LastCommand());
  ExpectUndoRedo(Before, Outline(Scene()));
  // Undo took the focus off the removed node; redo puts the object back at its place.
  EXPECT_EQ(Second, Scene()->Interface().Children(1));
}

TEST_F(SceneEditing, DropsMoveObjectsUndoablyAndRefuseWhatTheKernelRefuses) {
  PModel *A = Make(SphereId, Scene());
  PModel *B = Make(SphereId, Scene());
  PModel *C = Make(SphereId, Scene());
  PModel *Group = Make(CsgId, Scene());
  auto Drop = [](PObject *Dragged, PObject *Target, TRVLDropMode Mode) {
    Form_Main->SelectItemNode(Dragged);
    auto *View = Form_Main->VirtualDrawTree_Main;
    const bool Accepted = Form_Main->VirtualDrawTree_MainDragOver(View, Node(Target), Mode);
    Form_Main->VirtualDrawTree_MainDragDrop(View, View, Node(Target), Mode);
    return Accepted;
  };
  // Below the third: to the end of the siblings.
  std::string Before = Outline(Scene());
  const int Commands = Form_Main->UndoRedoManager.UndoCount();
  EXPECT_TRUE(Drop(B, C, dmBelow));
  EXPECT_EQ(B, Scene()->Interface().Children(2));
  EXPECT_EQ("Move Object " + B->Interface().Caption(), LastCommand());
  ExpectUndoRedo(Before, Outline(Scene()));
  // Above its next sibling: nothing moves, nothing is pushed.
  Before = Outline(Scene());
  Drop(C, B, dmAbove);
  EXPECT_EQ(Before, Outline(Scene()));
  EXPECT_EQ(Commands + 1, Form_Main->UndoRedoManager.UndoCount());
  // Into a collapsed group: first child, the group expanded, the moved node focused.
  EXPECT_TRUE(Drop(A, Group, dmOnNode));
  EXPECT_EQ(A, Group->Interface().Children(0));
  EXPECT_TRUE(Tree()->isExpanded(Node(Group)));
  EXPECT_TRUE(Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects->isExpanded(Node(Group)));
  EXPECT_EQ(A, Form_Main->SelectionInfo.Object());
  ExpectUndoRedo(Before, Outline(Scene()));
  // Above the scene is refused; below it puts the object first.
  EXPECT_FALSE(Drop(C, Scene(), dmAbove));
  Before = Outline(Scene());
  EXPECT_TRUE(Drop(Group, Scene(), dmBelow));
  EXPECT_EQ(Group, Scene()->Interface().Children(0));
  ExpectUndoRedo(Before, Outline(Scene()));
  // A group never goes into its own child, and a sphere takes no children.
  EXPECT_FALSE(Drop(Group, A, dmOnNode));
  Before = Outline(Scene());
  Drop(C, B, dmOnNode);
  EXPECT_EQ(Before, Outline(Scene()));
}

// The drop decisions alone: where a drop of the second of three siblings, or into a group, lands.
TEST_F(SceneEditing, DropDecisionsFollowTheKernelAndTheSiblingsPlaces) {
  PModel *A = Make(SphereId, Scene());
  PModel *B = Make(SphereId, Scene());
  PModel *C = Make(SphereId, Scene());
  PModel *Group = Make(CsgId, Scene());
  PModel *Inside = Make(SphereId, Group);
  struct TCase {
    const char *Name;
    PObject *Dragged, *Target;
    TRVLDropMode Mode;
    bool Accepted, Move;
    PObject *Parent;
    int Position;
  } Cases[] = {
      {"below the third", B, C, dmBelow, true, true, Scene(), 2},
      {"above the third", B, C, dmAbove, true, false, nullptr, -1},
      {"below the first", B, A, dmBelow, true, false, nullptr, -1},
      {"above the first", B, A, dmAbove, true, true, Scene(), 0},
      {"into a group", A, Group, dmOnNode, true, true, Group, 0},
      {"onto itself", A, A, dmOnNode, true, false, nullptr, -1},
      {"into a sphere", A, C, dmOnNode, false, false, nullptr, -1},
      {"above the scene", A, Scene(), dmAbove, false, false, nullptr, -1},
      {"below the scene", C, Scene(), dmBelow, true, true, Scene(), 0},
      {"group into its child", Group, Inside, dmOnNode, false, false, nullptr, -1},
      {"first child onto its parent", Inside, Group, dmOnNode, true, false, nullptr, -1},
      {"nowhere", A, B, dmNowhere, false, false, nullptr, -1},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Case.Accepted,
              SceneTreeDropAccepted(Case.Dragged, nullptr, true, Case.Target, Case.Mode));
    const TRVLObjectDrop Drop = PlanObjectDrop(Case.Dragged, Case.Target, Case.Mode);
    EXPECT_EQ(Case.Move, Drop.Move);
    if (Case.Move) {
      EXPECT_EQ(Case.Parent, Drop.Parent);
      EXPECT_EQ(Case.Position, Drop.Position);
    }
  }
}

// A drag that did not leave the tree itself (another tree, another program) is never taken.
TEST_F(SceneEditing, DropsFromAnotherTreeOrProgramAreRefused) {
  PModel *A = Make(SphereId, Scene());
  Make(SphereId, Scene());
  Form_Main->show();
  QApplication::processEvents();
  QWidget *Other = Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects;
  const QPoint At = Tree()->visualRect(Node(A)).center();
  const QString Type = QString::fromLatin1(TRVLSceneTreeModel::MimeType);
  for (const QByteArray &Source :
       {QByteArray::number(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(Other))),
        QByteArray::number(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(Tree())))}) {
    QMimeData Data;
    Data.setData(Type, Source);
    QDragEnterEvent Enter(At, Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &Enter);
    EXPECT_FALSE(Enter.isAccepted());
  }
  Form_Main->hide();
}

TEST_F(SceneEditing, PasteCutAndDeleteAreUndoneAndRedone) {
  PModel *A = Make(SphereId, Scene());
  PModel *Group = Make(CsgId, Scene());
  PModel *Inside = Make(SphereId, Group);
  std::string Before = Outline(Scene());
  // Cut: out of the scene, into the clipboard.
  Form_Main->SelectItemNode(Inside);
  const std::string InsideName = Inside->Interface().Caption();
  Form_Main->CutSelectedItem(Tree());
  EXPECT_EQ("Cut Object " + InsideName, LastCommand());
  ASSERT_NE(nullptr, Form_Main->Clipboard.Object);
  EXPECT_EQ(Group, Form_Main->SelectionInfo.Object());
  ExpectUndoRedo(Before, Outline(Scene()));
  // Paste before the focused object, keeping the free name; again with a new number.
  Before = Outline(Scene());
  Form_Main->SelectItemNode(A);
  Form_Main->PasteObject(Tree());
  EXPECT_EQ(InsideName, Scene()->Interface().Children(0)->Interface().Caption());
  EXPECT_EQ("Paste Object " + InsideName, LastCommand());
  ExpectUndoRedo(Before, Outline(Scene()));
  Form_Main->SelectItemNode(Scene());
  Form_Main->PasteObject(Tree());
  const std::string Second = Scene()->Interface().Children(0)->Interface().Caption();
  EXPECT_NE(InsideName, Second);
  EXPECT_EQ(TrimTrailingDigits(InsideName), TrimTrailingDigits(Second));
  // Delete: the focus moves to the node above.
  Before = Outline(Scene());
  Form_Main->SelectItemNode(Group);
  Form_Main->DeleteSelectedItem(Tree());
  EXPECT_EQ("Delete Object " + Group->Interface().Caption(), LastCommand());
  EXPECT_EQ(A, Form_Main->SelectionInfo.Object());
  ExpectUndoRedo(Before, Outline(Scene()));
  Form_Main->SelectItemNode(Scene());
  EXPECT_NE(std::string(), FailedCheckText([] { Form_Main->DeleteSelectedItem(Tree()); }));
}

// Every edit that can deepen the scene takes it to the deepest nesting a scene file holds and
// refuses, naming the limit, to go a level past it, leaving the scene and the history as they
// were. What each edit made, undone and redone, saves and opens again; a scene nested deeper by
// other means is not saved, with the same message.
TEST_F(SceneEditing, EditsAndSavesStopAtTheDeepestNestingAFileHolds) {
  const int Limit = PScene::MaxNestingDepth;
  // The model at Level (1: top-level) of the chain that starts at Top.
  auto At = [](PModel &Top, int Level) {
    PObject *Model = &Top;
    for (int I = 1; I < Level; ++I)
      Model = Model->Interface().Children(0);
    return Model;
  };
  // Each edit, given the levels by which it passes the limit (0 or 1).
  struct TCase {
    const char *Name;
    std::function<void(int Past)> Edit;
  };
  const TCase Cases[] = {
      {"paste beside the deepest model",
       [&](int Past) {
         PModel &Chain = Support::AddNestedGroups(*Scene(), 150);
         PSession Source;
         Form_Main->Clipboard.SetObject(
             Support::AddNestedGroups(*Source.Scene(), Limit - 149 + Past, "Copied")
                 .Interface()
                 .Clone());
         Form_Main->RefreshSceneTree();
         Form_Main->SelectItemNode(At(Chain, 150));
         Form_Main->PasteObject(Tree());
       }},
      {"drop into the deepest group",
       [&](int Past) {
         PModel &Chain = Support::AddNestedGroups(*Scene(), 150);
         PModel &Dragged = Support::AddNestedGroups(*Scene(), Limit - 149 + Past, "Dragged");
         Form_Main->RefreshSceneTree();
         Form_Main->SelectItemNode(&Dragged);
         Form_Main->VirtualDrawTree_MainDragDrop(Form_Main->VirtualDrawTree_Main,
                                                 Form_Main->VirtualDrawTree_Main,
                                                 Node(At(Chain, 149)), dmOnNode);
       }},
      {"drop beside the deepest model",
       [&](int Past) {
         PModel &Chain = Support::AddNestedGroups(*Scene(), 150);
         PModel &Dragged = Support::AddNestedGroups(*Scene(), Limit - 149 + Past, "Dragged");
         Form_Main->RefreshSceneTree();
         Form_Main->SelectItemNode(&Dragged);
         Form_Main->VirtualDrawTree_MainDragDrop(Form_Main->VirtualDrawTree_Main,
                                                 Form_Main->VirtualDrawTree_Main,
                                                 Node(At(Chain, 150)), dmBelow);
       }},
      {"create in the deepest group",
       [&](int Past) {
         PModel &Chain = Support::AddNestedGroups(*Scene(), Limit);
         Form_Main->RefreshSceneTree();
         PObject *Group = At(Chain, Limit - 1);
         if (Past)
           Group = Make(CsgId, Group);
         Form_Main->UndoRedoManager.Clear();
         Form_Main->CreateObject(SphereId, Group);
       }},
  };
  namespace fs = std::filesystem;
  // The document record as the other tests of the shell's window expect it: untitled.
  const TRVLFile Document = Form_Main->File;
  TestSupport::TOkPrompts Prompts;
  TRVLPromptService *Old = SetPromptService(&Prompts);
  const std::string Folder =
      fs::temp_directory_path() / ("tavrel_nesting_" + std::to_string(::getpid()));
  fs::create_directories(Folder);
  const std::string Refusal =
      std::string("Too Deeply Nested|Objects cannot be nested more than 256 levels deep: a scene "
                  "file holding them could not be opened again.");
  auto SavedAndOpened = [&](const std::string &Name) {
    const std::string File = Folder + "/" + Name + ".rvl";
    if (!Form_Main->SaveScene(File))
      return false;
    PSceneFileRefusal Refused;
    const bool Opened = OpenSceneFile(File, PSceneFileReadOptions(), Refused) != nullptr;
    EXPECT_TRUE(Opened) << Refused.Text;
    return Opened;
  };
  for (const TCase &Case : Cases) {
    for (const int Past : {0, 1}) {
      SCOPED_TRACE(std::string(Case.Name) + (Past ? ", a level past the limit" : ", to the limit"));
      Empty();
      Prompts.Log.clear();
      Case.Edit(Past);
      if (Past) {
        EXPECT_EQ(Prompts.Log, std::vector<std::string>{Refusal});
        EXPECT_EQ(Form_Main->UndoRedoManager.UndoCount(), 0);
        EXPECT_LE(PScene::NestingLevels(*Scene()), Limit + 1);
        EXPECT_TRUE(SavedAndOpened("past"));
        continue;
      }
      EXPECT_EQ(Prompts.Log, std::vector<std::string>());
      EXPECT_EQ(PScene::NestingLevels(*Scene()), Limit + 1);
      EXPECT_EQ(Form_Main->UndoRedoManager.UndoCount(), 1);
      const std::string After = Outline(Scene());
      EXPECT_TRUE(SavedAndOpened("edited"));
      Form_Main->UndoRedoManager.Undo(1);
      EXPECT_NE(After, Outline(Scene()));
      EXPECT_TRUE(SavedAndOpened("undone"));
      Form_Main->UndoRedoManager.Redo(1);
      EXPECT_EQ(After, Outline(Scene()));
      EXPECT_TRUE(SavedAndOpened("redone"));
      EXPECT_EQ(Prompts.Log, std::vector<std::string>());
    }
  }

  // Models nested past the limit by other means than these edits.
  Empty();
  Prompts.Log.clear();
  Support::AddNestedGroups(*Scene(), Limit + 1);
  Form_Main->RefreshSceneTree();
  EXPECT_FALSE(Form_Main->SaveScene(Folder + "/deep.rvl"));
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{Refusal});
  EXPECT_FALSE(fs::exists(Folder + "/deep.rvl"));
  SetPromptService(Old);
  Empty();
  Form_Main->File = TRVLFile();
  Form_Main->SetFileName(Document.FileName);
  Form_Main->File = Document;
  fs::remove_all(Folder);
}

TEST_F(SceneEditing, PropertyMovesBetweenObjectsAndBack) {
  PModel *A = Make(SphereId, Scene());
  PModel *B = Make(SphereId, Scene());
  auto *Comment = PFactories::Factories().ObjectPropertyFactories().Create(0x30490000);
  Comment->Interface().InsertTo(A->Interface());
  Form_Main->SelectItemNode(A);
  Form_Main->SelectionInfo.SetPropertyIndex(0);
  auto *View = Form_Main->VirtualDrawTree_Main;
  EXPECT_TRUE(Form_Main->VirtualDrawTree_MainDragOver(View, Node(B), dmOnNode));
  EXPECT_FALSE(Form_Main->VirtualDrawTree_MainDragOver(View, Node(B), dmBelow));
  Form_Main->VirtualDrawTree_MainDragDrop(View, View, Node(B), dmOnNode);
  EXPECT_EQ(B, Comment->Parent());
  EXPECT_EQ("Move Property " + Comment->Interface().Caption() + " from object " +
                A->Interface().Caption() + " to object " + B->Interface().Caption(),
            LastCommand());
  EXPECT_EQ(-1, Form_Main->SelectionInfo.PropertyIndex());
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(A, Comment->Parent());
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(B, Comment->Parent());
}

TEST_F(SceneEditing, RenameThroughTheDialogIsOneUndoableStep) {
  PModel *A = Make(SphereId, Scene());
  PModel *B = Make(SphereId, Scene());
  const std::string Old = A->Interface().Caption();
  Form_Main->show();
  Form_Main->activateWindow();
  QApplication::setActiveWindow(Form_Main);
  Form_Main->SelectItemNode(A);
  Tree()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(Tree()->hasFocus());
  bool TakenRefused = false;
  WhenModal([&](QWidget *Modal) {
    auto *Form = qobject_cast<TForm_Rename *>(Modal);
    ASSERT_NE(nullptr, Form);
    EXPECT_EQ(QString::fromStdString(Old), Form->Edit_ItemName->text());
    Form->Edit_ItemName->setText(QString::fromStdString(B->Interface().Caption()));
    TakenRefused = !Form->BitBtn1->isEnabled();
    Form->Edit_ItemName->setText(QStringLiteral("Renamed"));
    Form->BitBtn1->click();
  });
  Form_Main->Action_RenameExecute();
  EXPECT_TRUE(TakenRefused);
  EXPECT_EQ("Renamed", A->Interface().Caption());
  EXPECT_EQ("Rename Object " + Old + " as Renamed", LastCommand());
  EXPECT_EQ(QStringLiteral("Renamed"), Node(A).data().toString());
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Old, A->Interface().Caption());
  EXPECT_EQ(QString::fromStdString(Old), Node(A).data().toString());
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ("Renamed", A->Interface().Caption());
  Form_Main->hide();
}

TEST_F(SceneEditing, NavigatorWalksTheSelectionHistoryUpAndTarget) {
  const TNested N = BuildNested();
  Form_Main->RVLNavigator_Modeller.Clear();
  for (PObject *Item : {static_cast<PObject *>(N.A), static_cast<PObject *>(N.D),
                        static_cast<PObject *>(N.Reference)})
    Form_Main->SelectItemNode(Item);
  EXPECT_TRUE(Form_Main->ToolButton_Backward->isEnabled());
  EXPECT_FALSE(Form_Main->ToolButton_Forward->isEnabled());
  EXPECT_TRUE(Form_Main->ToolButton_Target->isEnabled());
  Form_Main->ToolButton_BackwardClick();
  EXPECT_EQ(N.D, Form_Main->SelectionInfo.Object());
  Form_Main->ToolButton_BackwardClick();
  EXPECT_EQ(N.A, Form_Main->SelectionInfo.Object());
  EXPECT_TRUE(Form_Main->ToolButton_Forward->isEnabled());
  Form_Main->ToolButton_ForwardClick();
  EXPECT_EQ(N.D, Form_Main->SelectionInfo.Object());
  Form_Main->ToolButton_UpwardClick();
  EXPECT_EQ(N.Inner, Form_Main->SelectionInfo.Object());
  Form_Main->SelectItemNode(N.Reference);
  Form_Main->ToolButton_TargetClick();
  EXPECT_EQ(N.A, Form_Main->SelectionInfo.Object());
  EXPECT_NE(
      std::string::npos,
      Form_Main->RVLPicturedLabel_SelectedObject->statusTip().toStdString().find(" - Parent: "));
}

// A dialog's request for an object that leaves the scene before the request runs lapses.
TEST_F(SceneEditing, SelectionRequestForAnObjectThatLeftTheSceneLapses) {
  PModel *A = Make(SphereId, Scene());
  PModel *B = Make(SphereId, Scene());
  Form_Main->SelectItemNode(A);
  Form_Main->ObjectSelectionRequest(B);
  Form_Main->SelectItemNode(B);
  Form_Main->DeleteSelectedItem(Tree());
  Form_Main->ObjectSelectionRequest(B);
  EXPECT_NO_THROW(QCoreApplication::processEvents());
  EXPECT_EQ(A, Form_Main->SelectionInfo.Object());
}

// The groups push their members' names above their own: a record holds the path of names, and
// the innermost one is the model under the mouse.
TEST_F(SceneEditing, HitsSelectTheInnermostNameAndAltDefersTheChoice) {
  const TNested N = BuildNested();
  TRVLTavrelView *View = Form_Main->TavrelViewer->PerspectiveView;
  Form_Main->TavrelViewer->FObjectEditionMode = oemSelect;
  Form_Main->SelectItemNode(N.Hidden);
  Form_Main->FPickingHandles = false;
  // Records {1}, {1, 2}, {1}: the group, the sphere inside it, the group again.
  std::vector<std::uint32_t> Buffer = {1, 500, 600, 1, 2, 300, 400, 1, 2, 1, 900, 950, 1};
  Buffer.resize(Form_Main->TavrelViewer->FSelectBuffer.size());
  bool Redo = false;
  Form_Main->TavrelViewerProcessHits(View, Buffer.data(), 3, 0, Redo);
  EXPECT_EQ(N.B, Form_Main->SelectionInfo.Object());
  ASSERT_EQ(2u, Form_Main->FHitRecord.size());
  EXPECT_EQ(2, Form_Main->FHitRecord.begin()->HitName);
  // With Alt the choice waits for the end of the paint and opens from the event loop.
  Form_Main->SelectItemNode(N.Hidden);
  Form_Main->TavrelViewerProcessHits(View, Buffer.data(), 3, ssAlt, Redo);
  EXPECT_EQ(N.Hidden, Form_Main->SelectionInfo.Object());
  EXPECT_TRUE(Form_Main->FPendingObjectChoice);
  EXPECT_EQ(QStringLiteral("2Hits"), Form_Main->Message_Label->text());
  std::vector<QString> Listed;
  WhenModal([&](QWidget *Modal) {
    auto *Form = qobject_cast<TForm_ObjectSelection *>(Modal);
    ASSERT_NE(nullptr, Form);
    for (int I = 0; I < Form->RVLComboBox_Objects->count(); ++I)
      Listed.push_back(Form->RVLComboBox_Objects->itemText(I));
    EXPECT_EQ(0, Form->RVLComboBox_Objects->currentIndex());
    Form->RVLComboBox_Objects->setCurrentIndex(1);
    Form->accept();
  });
  Form_Main->TavrelViewerAfterPaint(View);
  while (Form_Main->FPendingObjectChoice)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const std::vector<QString> Expected = {QString::fromStdString(N.B->Interface().Caption()),
                                         QString::fromStdString(N.Group->Interface().Caption())};
  EXPECT_EQ(Expected, Listed);
  EXPECT_EQ(N.Group, Form_Main->SelectionInfo.Object());
  EXPECT_TRUE(Form_Main->FHitRecord.empty());
  // An empty pass reports no hits.
  Form_Main->TavrelViewerProcessHits(View, Buffer.data(), 0, 0, Redo);
  EXPECT_EQ(QStringLiteral("0Hits"), Form_Main->Message_Label->text());
}

// The handles pass: with the translation manipulator the nearest path key is picked; a pass
// that hits nothing gives up the handles and asks for the objects' pass.
TEST_F(SceneEditing, HandlesPassPicksTheNearestPathKeyOrGivesWay) {
  PModel *Sphere = Make(SphereId, Scene());
  TRVLTavrelViewer *Viewer = Form_Main->TavrelViewer;
  TRVLTavrelView *View = Viewer->PerspectiveView;
  Form_Main->SelectItemNode(Sphere);
  Viewer->FObjectEditionMode = oemTranslate;
  Viewer->EditingPathSplineKey = false;
  Form_Main->TavrelViewerBeforeRenderForSelection(View);
  // Keys at frames 10 and 4; frame 4's is nearer (its depth sorts first as an unsigned value).
  std::vector<std::uint32_t> Buffer = {1, 0x90000000u, 0x90000001u, 10,
                                       1, 0x10000000u, 0x10000001u, 4};
  Buffer.resize(Viewer->FSelectBuffer.size());
  bool Redo = false;
  Form_Main->TavrelViewerProcessHits(View, Buffer.data(), 2, 0, Redo);
  EXPECT_FALSE(Redo);
  EXPECT_EQ(4, Form_Main->SelectionInfo.PathKeyFrame());
  EXPECT_TRUE(Viewer->EditingPathSplineKey);
  Form_Main->TavrelViewerProcessHits(View, Buffer.data(), 0, 0, Redo);
  EXPECT_TRUE(Redo);
  EXPECT_FALSE(Form_Main->FPickingHandles);
  EXPECT_EQ(-1, Form_Main->SelectionInfo.PathKeyFrame());
  // The selection manipulator without control points to hit gives way as well.
  Viewer->FObjectEditionMode = oemSelect;
  Form_Main->TavrelViewerBeforeRenderForSelection(View);
  Redo = false;
  Form_Main->TavrelViewerProcessHits(View, Buffer.data(), 0, 0, Redo);
  EXPECT_TRUE(Redo);
  EXPECT_EQ(Sphere, Form_Main->SelectionInfo.Object());
  Viewer->EditingPathSplineKey = false;
}

TEST_F(SceneEditing, CameraDragInThePerspectiveViewIsOneUndoableEdit) {
  auto *Camera = static_cast<PCamera *>(Make(CameraId, Scene()));
  Scene()->SetRenderCamera(Camera);
  Form_Main->CheckRenderCameraChange();
  TRVLTavrelViewer *Viewer = Form_Main->TavrelViewer;
  TRVLTavrelView *View = Viewer->PerspectiveView;
  Form_Main->TavrelViewerGetRenderCamera(View);
  const double X0 = Camera->Transform().Translation().X()->Value(0);
  // A press and release without a step pushes nothing.
  const int Commands = Form_Main->UndoRedoManager.UndoCount();
  Viewer->FViewEditionMode = vemPan;
  Form_Main->TavrelViewerCameraStartEditing(View);
  Form_Main->TavrelViewerCameraEndEditing(View);
  EXPECT_EQ(Commands, Form_Main->UndoRedoManager.UndoCount());
  // A pan moves location and look-at together, as one command.
  Form_Main->TavrelViewerCameraStartEditing(View);
  for (int Step = 1; Step <= 3; ++Step) {
    View->Camera().SetPosition(Vector3D(X0 + Step, 1, -5));
    View->Camera().SetLookAt(Vector3D(Step, 1, 0));
    Form_Main->TavrelViewerCameraEditing(View);
  }
  Form_Main->TavrelViewerCameraEndEditing(View);
  EXPECT_EQ(Commands + 1, Form_Main->UndoRedoManager.UndoCount());
  EXPECT_EQ("Edit Render Camera (" + Camera->Name() + ")", LastCommand());
  EXPECT_NEAR(X0 + 3, Camera->Transform().Translation().X()->Value(0), 1e-5);
  EXPECT_NEAR(3, Camera->LookAt().X().Value(0), 1e-5);
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_NEAR(X0, Camera->Transform().Translation().X()->Value(0), 1e-5);
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_NEAR(X0 + 3, Camera->Transform().Translation().X()->Value(0), 1e-5);
  // The projection follows the camera's horizontal angle.
  float Aspect = 2.0f;
  Form_Main->TavrelViewerGetRenderProjection(View, Aspect);
  EXPECT_EQ(pmPerspective, View->Projection().ProjectionMode());
  const double Fovx = Camera->Fovx().Value(0);
  EXPECT_NEAR(std::atan(std::tan(Fovx * M_PI / 360) / 2) * 360 / M_PI, View->Projection().Fovy(),
              1e-4);
  Viewer->FViewEditionMode = vemNone;
}

TEST_F(SceneEditing, CameraToolButtonsChooseTheViewEditionMode) {
  TRVLTavrelViewer *Viewer = Form_Main->TavrelViewer;
  Form_Main->ToolButton_ZoomDynamicClick(Form_Main->ToolButton("ToolButton_Orbit"));
  EXPECT_EQ(vemOrbit, Viewer->FViewEditionMode);
  Form_Main->ToolButton_ZoomDynamicClick(Form_Main->ToolButton("ToolButton_Dolly"));
  EXPECT_EQ(vemDolly, Viewer->FViewEditionMode);
  Form_Main->ToolButton_ZoomDynamicClick(Form_Main->ToolButton_Backward);
  EXPECT_EQ(vemDolly, Viewer->FViewEditionMode);
  Viewer->SetViewEditionMode(vemNone);
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// Under Xvfb (scripts/run-under-xvfb.sh): clicks in the real perspective view pick through the
// viewer's own press and release, with OpenGL's selection mode on Mesa.
class ScreenshotSceneEditing : public SceneEditing {
protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr || std::getenv("TAVREL_SCREENSHOT_DIR") == nullptr)
      GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
    SceneEditing::SetUp();
    Form_Main->show();
    Form_Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Main, 30000));
  }
  void TearDown() override {
    if (IsSkipped())
      return;
    Form_Main->hide();
    SceneEditing::TearDown();
  }

  static void Click(QWidget *View, const QPoint &Point, Qt::KeyboardModifiers Keys = {}) {
    QTest::mousePress(View, Qt::LeftButton, Keys, Point);
    ASSERT_TRUE(TestSupport::HandleQueued());
    QTest::mouseRelease(View, Qt::LeftButton, Keys, Point);
    ASSERT_TRUE(TestSupport::HandleQueued());
  }
};

TEST_F(ScreenshotSceneEditing, ClickInThePerspectiveViewSelectsTheInnermostObject) {
  PModel *Group = Make(CsgId, Scene());
  PModel *Inner = Make(SphereId, Group);
  Form_Main->SelectItemNode(Scene());
  TRVLTavrelView *View = Form_Main->TavrelViewer->PerspectiveView;
  Form_Main->TavrelViewer->FObjectEditionMode = oemSelect;
  Form_Main->TavrelViewer->SetViewEditionMode(vemNone);
  ASSERT_TRUE(TestSupport::XRoundTrip());
  Click(View, View->rect().center());
  EXPECT_EQ(Inner, Form_Main->SelectionInfo.Object());
  // Empty space picks nothing and leaves the selection.
  Click(View, QPoint(3, View->height() - 3));
  EXPECT_EQ(Inner, Form_Main->SelectionInfo.Object());
  const QString Path =
      QString::fromLocal8Bit(std::getenv("TAVREL_SCREENSHOT_DIR")) + "/scene-editing-pick.png";
  EXPECT_TRUE(Form_Main->grab().save(Path, "PNG"));
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// Renders Script with Debian's povray at 64x48 without anti-aliasing and reads the picture (its
// red channel, row by row); false, with the renderer's log, when that fails.
bool RenderWithPovRay(const std::string &Script, std::vector<unsigned char> &Red,
                      std::string &Log) {
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_scene_editing_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  std::ofstream(Folder / "camera.pov", std::ios::binary) << Script;
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Icamera.pov +Ocamera.ppm +FP +W64 +H48 -A -D "
                              "-V +GA > camera.log 2>&1";
  const int Status = Testing::RunPovRay(Command, Folder / "camera.log");
  std::ifstream LogIn(Folder / "camera.log");
  Log.assign(std::istreambuf_iterator<char>(LogIn), std::istreambuf_iterator<char>());
  std::ifstream In(Folder / "camera.ppm", std::ios::binary);
  auto Word = [&In] {
    std::string Text;
    while (In >> Text && Text[0] == '#')
      In.ignore(1 << 16, '\n');
    return Text;
  };
  const bool Header = Word() == "P6" && Word() == "64" && Word() == "48" && Word() == "255";
  In.get();
  std::vector<unsigned char> Pixels((std::istreambuf_iterator<char>(In)),
                                    std::istreambuf_iterator<char>());
  fs::remove_all(Folder);
  if (Status != 0 || !Header || Pixels.size() != 64u * 48u * 3u)
    return false;
  Red.clear();
  for (std::size_t I = 0; I < Pixels.size(); I += 3)
    Red.push_back(Pixels[I]);
  return true;
}

// The perspective view looks through the render camera: a small bright sphere appears where
// Debian's povray draws it with the same camera (a left-handed scene, which the views mirror as
// the renderer sees it).
class RenderSceneEditing : public SceneEditing {};

TEST_F(RenderSceneEditing, RenderCameraIsSeenWhereTheRendererDrawsTheScene) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  auto *Camera = static_cast<PCamera *>(Make(CameraId, Scene()));
  Camera->Transform().Translation().X()->SetValue(0.5, 0);
  Camera->Transform().Translation().Y()->SetValue(1.0, 0);
  Camera->Transform().Translation().Z()->SetValue(-6.0, 0);
  Camera->LookAt().X().SetValue(0.2, 0);
  Camera->LookAt().Y().SetValue(0.3, 0);
  Camera->LookAt().Z().SetValue(0.0, 0);
  Camera->Fovx().SetValue(50.0, 0);
  Scene()->SetRenderCamera(Camera);
  Form_Main->CheckRenderCameraChange();
  const auto OldHandness = Scene()->Handness();
  Scene()->SetHandness(PScene::shLeftHanded);
  TRVLTavrelViewer *Viewer = Form_Main->TavrelViewer;
  Viewer->SetLeftHanded(true);
  TRVLTavrelView *View = Viewer->PerspectiveView;
  const int W = 64;
  const int H = 48;
  float Aspect = static_cast<float>(W) / H;
  Form_Main->TavrelViewerGetRenderCamera(View);
  Form_Main->TavrelViewerGetRenderProjection(View, Aspect);
  ASSERT_EQ(pmPerspective, View->Projection().ProjectionMode());

  const Vector3D Centres[] = {Vector3D(1.2, 0.9, 1.5), Vector3D(-1.5, -0.4, 0.5)};
  for (const Vector3D &Centre : Centres) {
    SCOPED_TRACE(Centre[0]);
    // Where the view puts the centre: its camera frame (mirrored left to right in a left-handed
    // scene) and its perspective of the vertical angle it was given.
    TRVLCamera &Eye = View->Camera();
    Vector3D Sight = Eye.GetSight();
    Sight.Normalize();
    Vector3D Right = Sight ^ Eye.GetUp();
    Right.Normalize();
    const Vector3D Up = Right ^ Sight;
    const Vector3D D = Centre - Eye.FPosition;
    const double Depth = D * Sight;
    const double F = 1.0 / std::tan(View->Projection().Fovy() * M_PI / 360.0);
    const double NdcX = -(D * Right) / Depth * F / Aspect;
    const double NdcY = (D * Up) / Depth * F;
    const double ViewX = (NdcX + 1) / 2 * W;
    const double ViewY = (1 - NdcY) / 2 * H;

    std::ostringstream Script;
    Script << "camera { perspective location <0.5, 1, -6> look_at <0.2, 0.3, 0> angle 50 "
              "right x*4/3 up y sky <0, 1, 0> }\n"
           << "sphere { <" << Centre[0] << ", " << Centre[1] << ", " << Centre[2]
           << ">, 0.15 pigment { rgb 1 } finish { ambient 1 diffuse 0 } }\n";
    std::vector<unsigned char> Red;
    std::string Log;
    ASSERT_TRUE(RenderWithPovRay(Script.str(), Red, Log)) << Log;
    double SumX = 0, SumY = 0, Count = 0;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        if (Red[static_cast<std::size_t>(Y * W + X)] > 128) {
          SumX += X + 0.5;
          SumY += Y + 0.5;
          ++Count;
        }
    ASSERT_GT(Count, 0);
    EXPECT_NEAR(SumX / Count, ViewX, 1.0);
    EXPECT_NEAR(SumY / Count, ViewY, 1.0);
  }
  Viewer->SetLeftHanded(OldHandness == PScene::shLeftHanded);
  Scene()->SetHandness(OldHandness);
}

} // namespace
} // namespace RVL
