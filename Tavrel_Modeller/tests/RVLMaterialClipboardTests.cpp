// The material editor's own clipboard, the drags inside its tree, the painting of its nodes and
// its context menu with the verbs of the selected optical.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeView.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;

class MaterialEditorClipboard : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Editor = Form_MaterialEditor;
    Editor->Clipboard.Clear();
    Editor->ResetForScene();
  }
  void TearDown() override {
    Editor->hide();
    Editor->Clipboard.Clear();
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->File.ForcedModified = false;
    Main->NewEmptyScene();
    TDocumentFixture::TearDown();
  }
  TRVLMaterialTreeModel &Model() const { return *Editor->MaterialTreeModel; }
  TRVLMaterialTreeView *Tree() const { return Editor->VirtualDrawTree_Main; }
  POptical *Collection(int Root) const {
    return Main->Scene()->Attributes.Interface().Children(Root);
  }
  POptical *Child(int Root, int Index) const {
    return Collection(Root)->Interface().Children(Index);
  }
  QModelIndex Node(POptical *Optical) const {
    return Editor->GetNodeOfItem(Editor->VirtualDrawTree_Main, Optical);
  }
  std::vector<std::string> Names(POptical *Parent) const {
    std::vector<std::string> Out;
    for (int I = 0; I < Parent->Interface().ChildCount(); ++I)
      Out.push_back(Parent->Interface().Children(I)->Interface().Caption());
    return Out;
  }
  void Focus(POptical *Optical) {
    Editor->FocusOpticalNode(Optical);
    ASSERT_EQ(Editor->SelectionInfo.Optical(), Optical);
  }
  void ExpectMirrors(const QModelIndex &At, POptical *Optical) const {
    ASSERT_EQ(Model().OpticalOf(At), Optical);
    if (!Model().ChildrenInitialized(At)) {
      EXPECT_EQ(Model().ChildCount(At), Optical->Interface().ChildCount());
      return;
    }
    ASSERT_EQ(Model().rowCount(At), Optical->Interface().ChildCount())
        << Optical->Interface().Caption();
    for (int I = 0; I < Model().rowCount(At); ++I)
      ExpectMirrors(Model().index(I, 0, At), Optical->Interface().Children(I));
  }
  void ExpectTreeMirrorsScene() const {
    ASSERT_EQ(Model().rowCount(), 14);
    for (int I = 0; I < 14; ++I)
      ExpectMirrors(Model().RootNode(I), Collection(I));
  }
  // Undoes the newest command and redoes it, twice, the tree mirroring the kernel throughout.
  void UndoRedoTwice(const std::vector<std::string> &Before, const std::vector<std::string> &After,
                     POptical *Parent) {
    for (int Round = 0; Round < 2; ++Round) {
      Main->UndoRedoManager.Undo(1);
      EXPECT_EQ(Names(Parent), Before);
      ExpectTreeMirrorsScene();
      Main->UndoRedoManager.Redo(1);
      EXPECT_EQ(Names(Parent), After);
      ExpectTreeMirrorsScene();
    }
  }
  // Three pigments, nothing else.
  void ThreePigments() {
    for (int I = 0; I < 3; ++I)
      Editor->ToolButton_NewPigmentClick();
    ASSERT_EQ(Names(Collection(9)), (std::vector<std::string>{"Pigment", "Pigment0", "Pigment1"}));
  }
  void GiveUVMapping(POptical *Optical) {
    Focus(Optical);
    Editor->Verbs.Clear();
    Optical->Interface().LoadVerbs(Editor->Verbs);
    QAction Verb;
    Verb.setData(QStringLiteral("uv_mapping"));
    Editor->PropertyVerbClick(&Verb);
  }
  int PropertyCount(POptical *Optical) const {
    std::vector<POpticalProperty *> Properties;
    Optical->Interface().GetProperties(Properties);
    return static_cast<int>(Properties.size());
  }

  TForm_MaterialEditor *Editor = nullptr;
};

TEST_F(MaterialEditorClipboard, CopyPasteCutAndDeleteOfOpticalsWithUndo) {
  ThreePigments();
  POptical *First = Child(9, 0);
  // A collection is never copied.
  Editor->VirtualDrawTree_Main->setCurrentIndex(Model().RootNode(9));
  Editor->Action_CopyExecute();
  EXPECT_EQ(Editor->Clipboard.Optical, nullptr);

  Focus(First);
  Editor->Action_CopyExecute();
  ASSERT_NE(Editor->Clipboard.Optical, nullptr);
  EXPECT_EQ(Editor->Clipboard.Optical->Interface().Scene(), nullptr);
  // Each paste inserts a new copy before the focused node, named anew by the collection.
  Editor->Action_PasteExecute();
  Editor->Action_PasteExecute();
  const std::vector<std::string> Pasted = Names(Collection(9));
  ASSERT_EQ(Pasted.size(), 5u);
  EXPECT_EQ(Pasted[4], "Pigment1");
  EXPECT_EQ(Child(9, 2), First);
  EXPECT_NE(Child(9, 0), Child(9, 1));
  EXPECT_NE(Pasted[0], Pasted[1]);
  EXPECT_NE(Pasted[0], "Pigment");
  EXPECT_EQ(Editor->SelectionInfo.Optical(), First);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0), "Undo Paste " + Pasted[1]);
  EXPECT_EQ(Editor->Clipboard.Optical->Interface().Scene(), nullptr);
  ExpectTreeMirrorsScene();
  UndoRedoTwice({Pasted[0], "Pigment", "Pigment0", "Pigment1"}, Pasted, Collection(9));

  // Cut: out of the scene, a copy on the clipboard; undo puts the optical itself back.
  Focus(First);
  POptical *Held = Editor->Clipboard.Optical;
  Editor->Action_CutExecute();
  EXPECT_NE(Editor->Clipboard.Optical, Held);
  EXPECT_EQ(Names(Collection(9)).size(), 4u);
  EXPECT_EQ(First->Interface().Scene(), nullptr);
  ExpectTreeMirrorsScene();
  const std::vector<std::string> AfterCut = Names(Collection(9));
  UndoRedoTwice(Pasted, AfterCut, Collection(9));

  // Delete leaves the clipboard alone.
  POptical *Last = Child(9, 3);
  Focus(Last);
  Held = Editor->Clipboard.Optical;
  Editor->Action_DeleteExecute(true);
  EXPECT_EQ(Editor->Clipboard.Optical, Held);
  EXPECT_EQ(Names(Collection(9)).size(), 3u);
  UndoRedoTwice(AfterCut, Names(Collection(9)), Collection(9));
}

TEST_F(MaterialEditorClipboard, PasteAsSiblingElseAsChildElseNothing) {
  Editor->ToolButton_NewPigmentClick();
  Editor->ToolButton_NewFinishClick();
  POptical *Finish = Child(3, 0);
  Focus(Finish);
  Editor->Action_CopyExecute();
  // A finish pasted with the pigments' collection focused: the attributes container refuses, the
  // collection refuses too: nothing.
  Editor->VirtualDrawTree_Main->setCurrentIndex(Model().RootNode(9));
  Editor->Action_PasteExecute();
  EXPECT_EQ(Collection(9)->Interface().ChildCount(), 1);
  // A pigment pasted with the collection focused goes into it.
  Focus(Child(9, 0));
  Editor->Action_CopyExecute();
  Editor->VirtualDrawTree_Main->setCurrentIndex(Model().RootNode(9));
  Editor->Action_PasteExecute();
  EXPECT_EQ(Collection(9)->Interface().ChildCount(), 2);
  EXPECT_TRUE(Editor->VirtualDrawTree_Main->isExpanded(Model().RootNode(9)));
  ExpectTreeMirrorsScene();
}

TEST_F(MaterialEditorClipboard, PastedCopiesDropReferencesToItemsThatLeftTheScene) {
  PScene &Scene = *Main->Scene();
  // A pigment blending by a named pigment refers to it.
  auto *Pattern =
      dynamic_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
  Pattern->SetName("Pattern");
  Scene.Attributes.Pigments.Add(Pattern);
  auto *User =
      dynamic_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
  User->SetName("User");
  auto *Blend = dynamic_cast<PBlendMapPigmentBody *>(
      PFactories::Factories().OpticalFactories().Create(idBlendMapPigmentBody));
  Blend->SetPigment(Pattern);
  User->SetPigmentBody(Blend);
  Scene.Attributes.Pigments.Add(User);
  Editor->ResetForScene();
  Focus(User);
  Editor->Action_CopyExecute();
  const auto PatternOf = [](POptical *Pigment) {
    auto *Body =
        dynamic_cast<PBlendMapPigmentBody *>(static_cast<PPigment *>(Pigment)->PigmentBody());
    return Body == nullptr ? static_cast<PPigment *>(nullptr) : Body->Pigment();
  };

  // The pattern is still in the scene: the copy goes on using it.
  Editor->Action_PasteExecute();
  POptical *Kept = Child(9, 1);
  ASSERT_NE(Kept, User);
  EXPECT_EQ(PatternOf(Kept), Pattern);
  EXPECT_EQ(Kept->Interface().Caption(), "User0");

  // Taken out of the scene, it is dropped from later copies.
  Focus(Pattern);
  Editor->Action_DeleteExecute(true);
  ASSERT_EQ(Pattern->Interface().Scene(), nullptr);
  Focus(User);
  Editor->Action_PasteExecute();
  POptical *Dropped = Child(9, Scene.Attributes.Pigments.Interface().ChildCount() - 2);
  ASSERT_NE(Dropped, User);
  EXPECT_EQ(PatternOf(Dropped), nullptr);
  ExpectTreeMirrorsScene();
}

TEST_F(MaterialEditorClipboard, PropertiesAreCutCopiedPastedAndDraggedOntoOpticalsThatTakeThem) {
  Editor->ToolButton_NewPigmentClick();
  Editor->ToolButton_NewPigmentClick();
  POptical *First = Child(9, 0);
  POptical *Second = Child(9, 1);
  GiveUVMapping(First);
  ASSERT_EQ(PropertyCount(First), 1);
  Editor->SelectionInfo.SetPropertyIndex(0);
  Editor->Action_CopyExecute();
  ASSERT_NE(Editor->Clipboard.Property, nullptr);
  EXPECT_EQ(Editor->Clipboard.Optical, nullptr);
  // Onto an optical that has one already: nothing.
  Editor->Action_PasteExecute();
  EXPECT_EQ(PropertyCount(First), 1);
  Focus(Second);
  Editor->Action_PasteExecute();
  EXPECT_EQ(PropertyCount(Second), 1);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(PropertyCount(Second), 0);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(PropertyCount(Second), 1);

  // Cut the second's: gone, on the clipboard, back on undo.
  Editor->SelectionInfo.SetPropertyIndex(0);
  POpticalProperty *Held = Editor->Clipboard.Property;
  Editor->Action_CutExecute();
  EXPECT_EQ(PropertyCount(Second), 0);
  EXPECT_NE(Editor->Clipboard.Property, Held);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(PropertyCount(Second), 1);
  Main->UndoRedoManager.Redo(1);

  // Dragging the first's property: never above or below; onto its own optical accepted with no
  // change; onto the second (which has none now) it moves, with undo.
  Focus(First);
  Editor->SelectionInfo.SetPropertyIndex(0);
  EXPECT_FALSE(Editor->VirtualDrawTree_MainDragOver(Node(Second), dmAbove));
  EXPECT_FALSE(Editor->VirtualDrawTree_MainDragOver(Node(Second), dmBelow));
  EXPECT_TRUE(Editor->VirtualDrawTree_MainDragOver(Node(First), dmOnNode));
  EXPECT_TRUE(Editor->VirtualDrawTree_MainDragOver(Node(Second), dmOnNode));
  EXPECT_FALSE(Editor->VirtualDrawTree_MainDragOver(Model().RootNode(9), dmOnNode));
  Editor->VirtualDrawTree_MainDragDrop(Node(Second), dmOnNode);
  EXPECT_EQ(PropertyCount(First), 0);
  EXPECT_EQ(PropertyCount(Second), 1);
  EXPECT_EQ(Editor->SelectionInfo.Optical(), First);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(PropertyCount(First), 1);
  EXPECT_EQ(PropertyCount(Second), 0);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(PropertyCount(Second), 1);
}

TEST_F(MaterialEditorClipboard, DropsOnATableOfTargets) {
  ThreePigments();
  Editor->ToolButton_NewNonPatternedTextureClick();
  POptical *A = Child(9, 0);
  POptical *B = Child(9, 1);
  POptical *C = Child(9, 2);
  struct TCase {
    const char *What;
    POptical *Target; // null: the textures' collection
    TRVLDropMode Mode;
    bool Accepted;
    std::vector<std::string> After;
  };
  const std::vector<std::string> Same = {"Pigment", "Pigment0", "Pigment1"};
  const TCase Cases[] = {
      {"onto itself", A, dmOnNode, true, Same},
      {"above its next sibling", B, dmAbove, true, Same},
      {"below its next sibling", B, dmBelow, true, {"Pigment0", "Pigment", "Pigment1"}},
      {"below the last", C, dmBelow, true, {"Pigment0", "Pigment1", "Pigment"}},
      {"above itself", A, dmAbove, true, Same},
      {"onto a collection that refuses it", nullptr, dmOnNode, false, Same},
      {"beside a collection", nullptr, dmBelow, false, Same},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.What);
    Focus(A);
    const QModelIndex Target = Case.Target == nullptr ? Model().RootNode(12) : Node(Case.Target);
    EXPECT_EQ(Editor->VirtualDrawTree_MainDragOver(Target, Case.Mode), Case.Accepted);
    const int Commands = Main->UndoRedoManager.GetDescription(0).empty() ? 0 : 1;
    (void)Commands;
    Editor->VirtualDrawTree_MainDragDrop(Target, Case.Mode);
    EXPECT_EQ(Names(Collection(9)), Case.After);
    ExpectTreeMirrorsScene();
    if (Case.After != Same) {
      EXPECT_EQ(Editor->SelectionInfo.Optical(), A);
      UndoRedoTwice(Same, Case.After, Collection(9));
      Main->UndoRedoManager.Undo(1);
      ExpectTreeMirrorsScene();
    }
    EXPECT_EQ(Names(Collection(9)), Same);
  }
  // Moving the last one above the first.
  Focus(C);
  EXPECT_TRUE(Editor->VirtualDrawTree_MainDragOver(Node(A), dmAbove));
  Editor->VirtualDrawTree_MainDragDrop(Node(A), dmAbove);
  EXPECT_EQ(Names(Collection(9)), (std::vector<std::string>{"Pigment1", "Pigment", "Pigment0"}));
  EXPECT_EQ(Editor->SelectionInfo.Optical(), C);
  UndoRedoTwice(Same, Names(Collection(9)), Collection(9));
}

// A paste and a drop of a pigment into the innermost map of a deep named pigment take the scene's
// file to the deepest nesting the reader opens, and refuse, naming the limit and what would pass
// it, to go a level past it, leaving the opticals and the history as they were. What they made,
// undone and redone, saves and opens again; a scene nested deeper by other means is not saved,
// with the same message.
TEST_F(MaterialEditorClipboard, EditsAndSavesStopAtTheDeepestOpticalsAFileHolds) {
  const int Limit = static_cast<int>(PFiler::MaxChunkNesting);
  // The target's file nests 602 levels, its innermost optical an empty map whose entries stand
  // at level 603.
  const int TargetLevels = 602;
  const auto MapOf = [](POptical &Top) {
    POptical *Optical = &Top;
    while (Optical->Interface().ChildCount() > 0)
      Optical = Optical->Interface().Children(0);
    return Optical;
  };
  const auto Refusal = [](int Levels) {
    return "Too Deeply Nested|Pigments, normals, textures and the other parts of materials cannot "
           "be nested more than 1024 levels deep: Copied would reach " +
           std::to_string(Levels) +
           " levels, and a scene file holding it could not be opened again.";
  };
  const auto SavedAndOpened = [&](const std::string &Name) {
    if (!Main->SaveScene(Path(Name)))
      return false;
    PSceneFileRefusal Refused;
    const bool Opened = OpenSceneFile(Path(Name), PSceneFileReadOptions(), Refused) != nullptr;
    EXPECT_TRUE(Opened) << Refused.Text;
    return Opened;
  };
  struct TCase {
    const char *Name;
    // Puts a pigment of Levels chunk levels, named Copied, into Map.
    std::function<void(POptical *Map, int Levels)> Edit;
  };
  const TCase Cases[] = {
      {"paste into the innermost map",
       [&](POptical *Map, int Levels) {
         // Copied from another scene.
         PSession Source;
         PPigment &Copied = Support::AddChunkNestedPigment(*Source.Scene(), Levels + 2, "Copied");
         Editor->Clipboard.SetOptical(Copied.Interface().Clone());
         Focus(Map);
         Editor->Action_PasteExecute();
       }},
  };
  for (const TCase &Case : Cases) {
    for (const int Past : {0, 1}) {
      SCOPED_TRACE(std::string(Case.Name) + (Past ? ", a level past the limit" : ", to the limit"));
      // The dialogs of the optical focused last let go of it before its scene goes.
      Editor->VirtualDrawTree_Main->setCurrentIndex(Model().RootNode(9));
      ASSERT_TRUE(Main->NewEmptyScene());
      Main->UndoRedoManager.Clear();
      PPigment &Target = Support::AddChunkNestedPigment(*Main->Scene(), TargetLevels, "Target");
      Editor->ResetForScene();
      POptical *Map = MapOf(Target);
      ASSERT_EQ(POptical::ChildChunkLevel(*Map), TargetLevels + 1);
      Prompts.Log.clear();
      const int Levels = Limit + Past;
      Case.Edit(Map, Levels - TargetLevels);
      if (Past) {
        EXPECT_EQ(Prompts.Log, std::vector<std::string>{Refusal(Levels)});
        EXPECT_EQ(Map->Interface().ChildCount(), 0);
        EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 0);
        EXPECT_EQ(POptical::DeepestNamed(*Main->Scene()).first, &Target);
        ExpectTreeMirrorsScene();
        EXPECT_TRUE(SavedAndOpened("past.rvl"));
        continue;
      }
      EXPECT_EQ(Prompts.Log, std::vector<std::string>());
      ASSERT_EQ(Map->Interface().ChildCount(), 1);
      EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
      EXPECT_EQ(POptical::DeepestNamed(*Main->Scene()).second, Limit);
      ExpectTreeMirrorsScene();
      EXPECT_TRUE(SavedAndOpened("edited.rvl"));
      Main->UndoRedoManager.Undo(1);
      EXPECT_EQ(Map->Interface().ChildCount(), 0);
      EXPECT_TRUE(SavedAndOpened("undone.rvl"));
      Main->UndoRedoManager.Redo(1);
      EXPECT_EQ(Map->Interface().ChildCount(), 1);
      EXPECT_TRUE(SavedAndOpened("redone.rvl"));
      EXPECT_EQ(Prompts.Log, std::vector<std::string>());
      // The map's dialog is left showing no entry, as the other tests leave it.
      Main->UndoRedoManager.Undo(1);
      Main->UndoRedoManager.Clear();
      Main->UndoRedoManager.ResetModified();
      Main->File.ForcedModified = false;
    }
  }

  // Opticals nested past the limit by other means than these edits.
  Editor->VirtualDrawTree_Main->setCurrentIndex(Model().RootNode(9));
  ASSERT_TRUE(Main->NewEmptyScene());
  // The dialogs of the map focused last let go of it.
  Editor->ResetForScene();
  Main->UndoRedoManager.Clear();
  for (const int Levels : {Limit - 1, Limit, Limit + 1}) {
    SCOPED_TRACE(Levels);
    Support::AddChunkNestedPigment(*Main->Scene(), Levels, "Copied" + std::to_string(Levels));
    Prompts.Log.clear();
    const std::string File = "deep" + std::to_string(Levels) + ".rvl";
    if (Levels <= Limit) {
      EXPECT_TRUE(SavedAndOpened(File));
      EXPECT_EQ(Prompts.Log, std::vector<std::string>());
      continue;
    }
    EXPECT_FALSE(Main->SaveScene(Path(File)));
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0],
              "Too Deeply Nested|Pigments, normals, textures and the other parts of materials "
              "cannot be nested more than 1024 levels deep: Copied1025 would reach 1025 levels, "
              "and a scene file holding it could not be opened again.");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path(File))));
  }
  Main->NewEmptyScene();
  Editor->ResetForScene();
}

// -----------------------------------------------------------------------------------------------
// Painting and the context menu

TEST(MaterialEditorNodeGeometry, IconPlacesHitZonesAndWidthAgree) {
  const int X0 = 100;
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    const int Left = TRVLMaterialNodeGeometry::IconLeft(X0, I);
    EXPECT_EQ(Left, X0 + 19 * I - 3);
    // Open at both ends: the icon's first column is not in, its last one is.
    EXPECT_EQ(TRVLMaterialNodeGeometry::PropertyAt(X0, Left, 3), -1);
    EXPECT_EQ(TRVLMaterialNodeGeometry::PropertyAt(X0, Left + 1, 3), I);
    EXPECT_EQ(TRVLMaterialNodeGeometry::PropertyAt(X0, Left + 18, 3), I);
    EXPECT_EQ(TRVLMaterialNodeGeometry::PropertyAt(X0, Left + 19, 3), -1);
  }
  EXPECT_EQ(TRVLMaterialNodeGeometry::PropertyAt(X0, X0 + 19 * 3, 3), -1);
  EXPECT_EQ(TRVLMaterialNodeGeometry::NodeWidth(40, 0), 44);
  EXPECT_EQ(TRVLMaterialNodeGeometry::NodeWidth(40, 1), 44 + 16);
  EXPECT_EQ(TRVLMaterialNodeGeometry::NodeWidth(40, 3), 44 + 54);
}

TEST_F(MaterialEditorClipboard, NodeWidthPaintingAndTheLabelPressResolvedByThePaint) {
  Editor->ToolButton_NewPigmentClick();
  Editor->ToolButton_NewPigmentClick();
  POptical *First = Child(9, 0);
  POptical *Second = Child(9, 1);
  GiveUVMapping(First);
  const QFontMetrics Metrics(Tree()->font());
  EXPECT_EQ(Editor->VirtualDrawTree_MainGetNodeWidth(Node(Second)),
            Metrics.horizontalAdvance(QStringLiteral("Pigment0")) + 4);
  EXPECT_EQ(Editor->VirtualDrawTree_MainGetNodeWidth(Node(First)),
            Metrics.horizontalAdvance(QStringLiteral("Pigment")) + 4 + 16);
  EXPECT_EQ(Editor->VirtualDrawTree_MainGetImageIndex(Node(First), true), -1);
  EXPECT_EQ(Editor->VirtualDrawTree_MainGetImageIndex(Node(First), false),
            First->Interface().ImageIndex());

  Editor->show();
  Editor->resize(900, 600);
  QApplication::processEvents();
  Focus(First);
  QApplication::processEvents();
  const QColor FocusColour = Tree()->hasFocus()
                                 ? Tree()->palette().color(QPalette::Active, QPalette::Highlight)
                                 : TRVLMaterialNodeDelegate::InactiveCaption();
  // A press pending on the first icon becomes its selection when the node is painted.
  const QRect Cell = Tree()->visualRect(Node(First));
  const int X0 = Editor->NodeDelegate->X0(Cell, Node(First));
  Editor->MouseDownPoint = QPoint(X0 + 2, Cell.center().y());
  Editor->SelectionInfo.SetPropertyIndex(-1);
  const QImage Painted = Tree()->viewport()->grab().toImage();
  EXPECT_EQ(Editor->SelectionInfo.PropertyIndex(), 0);
  EXPECT_EQ(Editor->MouseDownPoint, QPoint(-1, -1));
  // Without the tree's focus the selected icon's frame is in the inactive caption colour.
  EXPECT_EQ(Painted.pixelColor(TRVLMaterialNodeGeometry::FrameLeft(X0, 0), Cell.center().y()),
            FocusColour);
  // A press on the caption selects the optical again.
  Editor->MouseDownPoint = QPoint(Cell.left() + 3, Cell.center().y());
  Editor->SelectionInfo.SetPropertyIndex(-1);
  const QImage Again = Tree()->viewport()->grab().toImage();
  EXPECT_EQ(Editor->SelectionInfo.PropertyIndex(), -1);
  EXPECT_EQ(Again.pixelColor(Cell.left() + 2, Cell.center().y()), FocusColour);

  // The drop target is yellow whatever its focus state.
  const QPersistentModelIndex Target(Node(Second));
  const std::function<QModelIndex()> Saved = Editor->NodeDelegate->DropTarget;
  Editor->NodeDelegate->DropTarget = [&Target] { return QModelIndex(Target); };
  const QImage Dropping = Tree()->viewport()->grab().toImage();
  const QRect TargetCell = Tree()->visualRect(Target);
  EXPECT_EQ(Dropping.pixelColor(TargetCell.left() + 2, TargetCell.center().y()),
            QColor(Qt::yellow));
  bool Red = false;
  for (int X = TargetCell.left(); X < TargetCell.left() + 60 && !Red; ++X)
    for (int Y = TargetCell.top(); Y <= TargetCell.bottom() && !Red; ++Y) {
      const QColor Pixel = Dropping.pixelColor(X, Y);
      Red = Pixel.red() > 200 && Pixel.green() < 60 && Pixel.blue() < 60;
    }
  EXPECT_TRUE(Red) << "the drop target's caption is written in red";
  Editor->NodeDelegate->DropTarget = Saved;
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR"))
    Dropping.save(QString::fromLocal8Bit(Folder) + "/material_editor_tree.png");
  Editor->hide();
}

TEST_F(MaterialEditorClipboard, ContextMenuOffersTheVerbsOfTheSelection) {
  Editor->ToolButton_NewPigmentClick();
  Editor->ToolButton_NewPigmentClick();
  POptical *Pigment = Child(9, 0);
  Editor->show();
  Editor->resize(900, 600);
  QApplication::processEvents();
  Focus(Pigment);
  const QRect Cell = Tree()->visualRect(Node(Pigment));
  const QPoint OnLabel(Cell.left() + 3, Cell.center().y());
  EXPECT_EQ(Editor->VirtualDrawTree_MainGetPopupMenu(Node(Pigment),
                                                     QPoint(Cell.right() - 2, Cell.center().y())),
            nullptr);
  QMenu *Menu = Editor->VirtualDrawTree_MainGetPopupMenu(Node(Pigment), OnLabel);
  ASSERT_EQ(Menu, Editor->PopupMenu_MaterialMenu);
  POpticalVerbs Verbs;
  Pigment->Interface().LoadVerbs(Verbs);
  const QList<QAction *> Items = Menu->actions();
  const int Top = Items.indexOf(Editor->MenuItem_MaterialMenu_TopSeparator);
  ASSERT_EQ(Top, static_cast<int>(Verbs.CustomAttributeVerbs.size()));
  for (int I = 0; I < Top; ++I) {
    const PVerb &Verb = Verbs.CustomAttributeVerbs[static_cast<std::size_t>(I)];
    SCOPED_TRACE(Verb.Name);
    EXPECT_EQ(Items[I]->isSeparator(), Verb.Name == "-");
    if (Verb.Name != "-") {
      EXPECT_EQ(Items[I]->data().toString().toStdString(), Verb.Name);
      EXPECT_EQ(Items[I]->isEnabled(), Pigment->Interface().GetVerbStatus(Verb.Name));
    }
  }
  EXPECT_TRUE(Editor->MenuItem_MaterialMenu_Properties->isVisible());
  EXPECT_EQ(Editor->MenuItem_MaterialMenu_Properties->menu()->actions().size(), 1);
  EXPECT_FALSE(Editor->MenuItem_MaterialMenu_Sort->isVisible());
  EXPECT_TRUE(Editor->MenuItem_MaterialMenu_Rename->isVisible());
  EXPECT_FALSE(Editor->MenuItem_MaterialMenu_Edit->isVisible());

  // The first verb adds its child, focused, with undo.
  QAction *First = Items[0];
  First->trigger();
  ASSERT_EQ(Pigment->Interface().ChildCount(), 1);
  EXPECT_EQ(Editor->SelectionInfo.Optical(), Pigment->Interface().Children(0));
  ExpectTreeMirrorsScene();
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Pigment->Interface().ChildCount(), 0);
  ExpectTreeMirrorsScene();
  // Built again, the menu holds each verb once.
  Focus(Pigment);
  Menu = Editor->VirtualDrawTree_MainGetPopupMenu(Node(Pigment), OnLabel);
  EXPECT_EQ(Menu->actions().indexOf(Editor->MenuItem_MaterialMenu_TopSeparator), Top);

  // With the property selected: no verbs, no Properties.
  GiveUVMapping(Pigment);
  Editor->SelectionInfo.SetPropertyIndex(0);
  Menu = Editor->VirtualDrawTree_MainGetPopupMenu(Node(Pigment), OnLabel);
  ASSERT_NE(Menu, nullptr);
  EXPECT_EQ(Menu->actions().indexOf(Editor->MenuItem_MaterialMenu_TopSeparator), 0);
  EXPECT_FALSE(Editor->MenuItem_MaterialMenu_Properties->isVisible());

  // A collection under the pointer: Sort once it has two children, Delete Unused with one.
  Editor->VirtualDrawTree_Main->setCurrentIndex(Model().RootNode(9));
  const QRect RootCell = Tree()->visualRect(Model().RootNode(9));
  Menu = Editor->VirtualDrawTree_MainGetPopupMenu(
      Model().RootNode(9), QPoint(RootCell.left() + 3, RootCell.center().y()));
  ASSERT_NE(Menu, nullptr);
  EXPECT_TRUE(Editor->MenuItem_MaterialMenu_Sort->isVisible());
  EXPECT_TRUE(Editor->MenuItem_MaterialMenu_Sort->isEnabled());
  EXPECT_TRUE(Editor->MenuItem_MaterialMenu_DeleteUnused->isEnabled());
  EXPECT_FALSE(Editor->MenuItem_MaterialMenu_Rename->isVisible());
}

// The editor with a previewed texture and a pigment showing its property icon, shown under Xvfb
// and saved into the build folder.
TEST(ScreenshotMaterialEditorPreview, ThumbnailAndPropertyIcon) {
  TestSupport::Shell();
  TForm_MaterialEditor *Editor = Form_MaterialEditor;
  Editor->ResetForScene();
  Editor->ToolButton_NewPigmentClick();
  auto *Pigment = static_cast<POptical *>(Editor->SelectionInfo.Optical());
  Editor->Verbs.Clear();
  Pigment->Interface().LoadVerbs(Editor->Verbs);
  QAction Verb;
  Verb.setData(QStringLiteral("uv_mapping"));
  Editor->PropertyVerbClick(&Verb);
  Editor->ToolButton_NewNonPatternedTextureClick();
  auto *Texture = static_cast<POptical *>(Editor->SelectionInfo.Optical());
  QImage Picture(240, 180, QImage::Format_BGR888);
  for (int Y = 0; Y < 180; ++Y)
    for (int X = 0; X < 240; ++X)
      Picture.setPixelColor(X, Y, QColor(X, Y, 128));
  ASSERT_TRUE(CopyImageToThumbnailBuffer(Picture, Texture->Interface().Thumbnail()));
  Editor->UpdatePreview(true);
  EXPECT_EQ(Editor->RenderedBitmap, Picture);
  Editor->show();
  Editor->resize(1000, 700);
  for (int I = 0; I < 10; ++I)
    QApplication::processEvents();
  const QImage Shot = Editor->grab().toImage();
  EXPECT_EQ(Shot.width(), Editor->width());
  if (const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR")) {
    EXPECT_TRUE(Shot.save(QString::fromLocal8Bit(Folder) + "/material-editor-preview.png"));
  }
  Editor->hide();
  Form_Main->UndoRedoManager.Clear();
}

} // namespace
} // namespace RVL
