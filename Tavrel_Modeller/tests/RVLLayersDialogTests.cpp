// The layers dialog: the editor's names, sorting, toggles, drops, deletions, OK and Cancel on a
// layers manager of its own, and the window's columns, popup, header glyph, layout and picture.

#include "Tavrel_Modeller/Form_LayersDialog.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/tests/RVLSandboxHome.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

// The colour dialog answered by the test: confirmed with Rgb, or cancelled.
class TLayersColorAnswer : public TRVLPromptService {
public:
  // SetPromptService hands back the service it replaces, and the destructor reinstates that one.
  // Two of these alive at once must therefore go in reverse order of creation, or a service that
  // is already destroyed stays installed.
  TLayersColorAnswer() : FPrevious(SetPromptService(this)) {}
  ~TLayersColorAnswer() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &) override { return mrCancel; }
  // The colour on offer is recorded before Confirm is looked at, so a cancelled dialog also leaves
  // an entry in Offered. On cancel Request.Rgb stays as it came in.
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    Offered.push_back(Request.Rgb);
    if (!Confirm)
      return false;
    Request.Rgb = Rgb;
    return true;
  }
  bool Confirm = false;
  unsigned Rgb = 0;
  std::vector<unsigned> Offered;

private:
  TRVLPromptService *FPrevious;
};

// The tests fill this by position, so the order of the fields matters: {"b", false, true, true, 5}
// is an unlocked layer, visible in both places, with transparency level 5. A name alone gives an
// unlocked, visible, opaque layer.
struct LayersSpec {
  std::string Name;
  bool Locked = false;
  bool Editor = true;
  bool Render = true;
  unsigned char Transparency = 0;
};

// A layers manager holding the given layers in that order, and an editor on it.
class LayersDialogEditor : public ::testing::Test {
protected:
  // The old editor is replaced before Manager.Clear(), so no editor is left on layers that have
  // been cleared away. References taken from Editor() before a Load dangle after it. Focus, when
  // given, must name one of the layers loaded.
  void Load(const std::vector<LayersSpec> &Layers, const std::string &Focus = std::string()) {
    Held = std::make_unique<TRVLLayersEditor>();
    Manager.Clear();
    for (const LayersSpec &Spec : Layers) {
      auto *Layer = new PLayer();
      Layer->SetName(Spec.Name);
      Layer->SetLocked(Spec.Locked);
      Layer->SetVisibleInEditor(Spec.Editor);
      Layer->SetVisibleInRender(Spec.Render);
      Layer->Color.SetTransparencyLevel(Spec.Transparency);
      Manager.Add(Layer);
    }
    // Without a Focus the editor starts with no focused row, which some tests rely on to reach the
    // assertions about a missing focus.
    Held->Edit(&Manager, Focus.empty() ? nullptr : Manager[Focus]);
  }
  // The names row by row.
  std::string Rows() const {
    std::string Text;
    for (int Row = 0; Row < Editor().RowCount(); ++Row)
      Text += (Row > 0 ? " " : "") + Editor().Layer(Row)->Name();
    return Text;
  }
  // Reads the manager, not the editor: sorting, moving and deleting rows leave this order alone
  // until Ok() hands the new list over.
  std::string ManagerNames() const {
    std::string Text;
    for (int I = 0; I < Manager.Count(); ++I)
      Text += (I > 0 ? " " : "") + Manager[I]->Name();
    return Text;
  }
  void Focus(const std::string &Name) { Editor().Focused = Editor().RowOf(Manager[Name]); }
  // Returns the text of the assertion that Action breaks; other exceptions pass through to the
  // test. Callers search for the failed condition with its quotes, so "no failure" can never match
  // by accident.
  std::string Failure(const std::function<void()> &Action) {
    try {
      Action();
    } catch (const EAssertionFailed &Failed) {
      return Failed.what();
    }
    return "no failure";
  }

  // Held apart: the manager's destructor may throw, which a fixture's may not.
  std::unique_ptr<PLayersManager> HeldManager = std::make_unique<PLayersManager>();
  // Bound to *HeldManager, so it has to be declared after it.
  PLayersManager &Manager = *HeldManager;
  // Declared after the manager, so it is destroyed first and never outlives the manager it edits.
  std::unique_ptr<TRVLLayersEditor> Held = std::make_unique<TRVLLayersEditor>();
  // The editor of the last Load.
  TRVLLayersEditor &Editor() const { return *Held; }
};

TEST_F(LayersDialogEditor, LoadsSortedByNameWithTheLayerFocused) {
  // Names compare by character code: 'B' (0x42), '_' (0x5F), 'a' (0x61), 'b' (0x62). That puts "a"
  // in row 2, while the manager keeps the order in which the layers were added.
  Load({{"b"}, {"B"}, {"a"}, {"_z"}}, "a");
  EXPECT_EQ("B _z a b", Rows());
  EXPECT_EQ(2, Editor().Focused);
  EXPECT_EQ(0, Editor().HeaderSortColumn());
  EXPECT_EQ("b B a _z", ManagerNames());
  TRVLLayersEditor Unfocused;
  PLayersManager Other;
  // This layer is not in the manager being edited, so there is no row to focus and Focused ends as
  // -1 instead of failing.
  PLayer Stranger;
  Unfocused.Edit(&Other, &Stranger);
  EXPECT_EQ(-1, Unfocused.Focused);
  TRVLLayersEditor Nothing;
  EXPECT_NE(std::string::npos,
            Failure([&] { Nothing.Edit(nullptr, nullptr); }).find("'FLayersManager != NULL'"));
}

TEST_F(LayersDialogEditor, CellsShowTheColumnsOfTheLayer) {
  // Locked, hidden in the editor, visible in render, transparency level 4. Column 2 reports only
  // whether the level is above zero, so 4 reads as "true".
  Load({{"Flags", true, false, true, 4}});
  EXPECT_EQ("Flags", Editor().CellText(0, 0));
  // The colour column has neither a word nor an image: its text is twelve blanks and its image
  // index is -1.
  EXPECT_EQ("            ", Editor().CellText(0, 1));
  const std::vector<std::string> Texts = {"true", "true", "false", "true"};
  const std::vector<int> Images = {1, 1, 0, 1};
  for (int Column = 2; Column < 6; ++Column) {
    SCOPED_TRACE(Column);
    EXPECT_EQ(Texts[static_cast<std::size_t>(Column - 2)], Editor().CellText(0, Column));
    EXPECT_EQ(Images[static_cast<std::size_t>(Column - 2)], Editor().CellImage(0, Column));
  }
  EXPECT_EQ(-1, Editor().CellImage(0, 1));
  EXPECT_NE(std::string::npos,
            Failure([&] { Editor().CellText(1, 0); }).find("'Node->Index < LayersVector.size()'"));
}

TEST_F(LayersDialogEditor, InPlaceNamesFollowTheNameRule) {
  struct Case {
    std::string Name;
    bool Accepted;
  };
  // The length limit falls between 256 and 257 characters. "Other" is refused because the second
  // layer has that name, but "OTHER" passes, as names differ by case. Typing the layer's own name
  // "Mine" counts as refused too: nothing changes and the sort glyph stays.
  const std::vector<Case> Cases = {{"_a1", true},
                                   {"Zeta9", true},
                                   {"1abc", false},
                                   {"with blank", false},
                                   {"with-hyphen", false},
                                   {"", false},
                                   {std::string(256, 'n'), true},
                                   {std::string(257, 'n'), false},
                                   {"Other", false},
                                   {"OTHER", true},
                                   {"Mine", false},
                                   {"caf\xc3\xa9", false}};
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.Name.substr(0, 20));
    // Loaded afresh for each case, because an accepted name changes the layer and drops the glyph
    // that the next case expects to find.
    Load({{"Mine"}, {"Other"}});
    ASSERT_EQ("Mine Other", Rows());
    Editor().EndNameEdit(0, 0, Row.Name);
    EXPECT_EQ(Row.Accepted ? Row.Name : "Mine", Manager[0]->Name());
    // An accepted name may break the order: the sort glyph goes.
    EXPECT_EQ(Row.Accepted ? -1 : 0, Editor().HeaderSortColumn());
  }
  EXPECT_TRUE(TRVLLayersEditor::CanEdit(0));
  EXPECT_FALSE(TRVLLayersEditor::CanEdit(1) || TRVLLayersEditor::CanEdit(5));
  EXPECT_NE(std::string::npos,
            Failure([&] { Editor().EndNameEdit(0, 3, "x"); }).find("'Column == 0'"));
}

TEST_F(LayersDialogEditor, NewLayersTakeTheLowestFreeNumberAfterTheFocusedRow) {
  struct Case {
    std::vector<LayersSpec> Layers;
    std::string Focus;
    std::string Rows;
  };
  // In the last case the rows sort as "Layer2 layer1", since 'L' precedes 'l'. "layer1" does not
  // occupy the name "Layer1", so number 1 is still free, and the new layer goes in behind the
  // focused row 0.
  const std::vector<Case> Cases = {
      {{}, "", "Layer1"},
      {{{"Layer1"}, {"Layer3"}}, "Layer1", "Layer1 Layer2 Layer3"},
      {{{"Layer1"}, {"Layer2"}, {"Layer3"}}, "Layer3", "Layer1 Layer2 Layer3 Layer4"},
      {{{"Layer2"}, {"layer1"}}, "Layer2", "Layer2 Layer1 layer1"},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.Rows);
    Load(Row.Layers, Row.Focus);
    // The focus stays on its old row, so the new layer is found at Focused + 1. In the empty list
    // Focused is -1 and the new layer lands in row 0.
    const int Focused = Editor().Focused;
    Editor().NewLayer();
    EXPECT_EQ(Row.Rows, Rows());
    EXPECT_EQ(Focused, Editor().Focused);
    EXPECT_EQ(-1, Editor().HeaderSortColumn());
    const PLayer *Created = Editor().Layer(Focused + 1);
    EXPECT_TRUE(!Created->Locked() && Created->VisibleInEditor() && Created->VisibleInRender());
    EXPECT_EQ(0, Created->Color.TransparencyLevel());
    EXPECT_EQ(0.0f, Created->Color.Red() + Created->Color.Green() + Created->Color.Blue());
  }
  // Only an empty list may go without a focused row. Here there is a row but no focus, so NewLayer
  // asserts, and it does so before the list is touched.
  Load({{"Layer1"}});
  EXPECT_NE(std::string::npos,
            Failure([&] { Editor().NewLayer(); }).find("'VirtualStringTree1->RootNodeCount == 0'"));
  EXPECT_EQ("Layer1", Rows());
}

TEST_F(LayersDialogEditor, HeaderClicksSortStablyAndMoveTheGlyph) {
  // Sorted by name at first: a b c d e.
  Load({{"d", true, true, false, 0},
        {"b", false, false, true, 2},
        {"e", true, false, true, 0},
        {"a", false, true, false, 1},
        {"c", true, true, true, 0}},
       "c");
  struct Step {
    int Column;
    std::string Rows;
    int Glyph;
    bool Ascending;
  };
  // The steps run on one list and each starts from the order the last one left, so they can't be
  // reordered or run alone. For column 2 the order before is "e d c b a": b and a are
  // semi-transparent and move to the front in that order, followed by e d c, giving "b a e d c".
  const std::vector<Step> Steps = {
      {3, "c d e a b", 3, true},  // locked first, name order within each group
      {3, "a b c d e", 3, false}, // unlocked first
      {0, "a b c d e", 0, true},  // another column starts ascending
      {0, "e d c b a", 0, false}, // the same column again inverts
      {1, "e d c b a", 0, false}, // colour: not sortable, glyph and order stay
      {0, "e d c b a", 0, false}, // after the colour click this is descending again
      {2, "b a e d c", 2, true},  // semi-transparent first
      {4, "a d c b e", 4, true},  // visible in editor first, previous order within groups
      {5, "c b e a d", 5, true},  // visible in render first
      {5, "a d c b e", 5, false}, // hidden in render first
  };
  for (const Step &Row : Steps) {
    SCOPED_TRACE(std::to_string(Row.Column) + " " + Row.Rows);
    Editor().HeaderClick(Row.Column);
    EXPECT_EQ(Row.Rows, Rows());
    EXPECT_EQ(Row.Glyph, Editor().HeaderSortColumn());
    EXPECT_EQ(Row.Ascending, Editor().HeaderSortAscending());
    // The focused layer keeps the focus wherever it went.
    EXPECT_EQ("c", Editor().Layer(Editor().Focused)->Name());
  }
  // The columns run from 0 to 5, so 6 falls through to the assertion on an unknown column.
  EXPECT_NE(std::string::npos, Failure([&] { Editor().HeaderClick(6); }).find("'false'"));

  // Nothing to sort: nothing happens.
  Load({});
  Editor().HeaderClick(3);
  EXPECT_EQ(0, Editor().SortColumn());
  EXPECT_EQ(0, Editor().HeaderSortColumn());
}

TEST_F(LayersDialogEditor, DoubleClicksToggleFlagsAndPickColours) {
  TLayersColorAnswer Colors;
  Load({{"a"}, {"b", false, true, true, 5}});
  // Set after the load, directly on the layer: the editor works on the manager's own layer
  // objects, so the colour dialog below is offered these values.
  Manager["a"]->Color.SetRed(1.0f);
  Manager["a"]->Color.SetGreen(0.5f);
  // The load already sorted by name ascending, so this click inverts the order and puts "a" in row
  // 1.
  Editor().HeaderClick(0);
  ASSERT_EQ("b a", Rows());

  // Column 0 and no focused row: nothing.
  Editor().DoubleClick(1, 0);
  Editor().DoubleClick(-1, 3);
  EXPECT_TRUE(Colors.Offered.empty());
  EXPECT_EQ(0, Editor().HeaderSortColumn());

  // The colour dialog cancelled: nothing changes and the glyph stays.
  Editor().DoubleClick(1, 1);
  ASSERT_EQ(1u, Colors.Offered.size());
  // Components are cut down to bytes, not rounded: 0.5 * 255 = 127.5 becomes 0x7F, next to 0xFF
  // for red and 0 for blue.
  EXPECT_EQ(0xFF7F00u, Colors.Offered[0]);
  // Still exactly 0.5. Writing the offered colour back on cancel would have left 0x7F / 255, about
  // 0.498.
  EXPECT_EQ(0.5f, Manager["a"]->Color.Green());
  EXPECT_EQ(0, Editor().HeaderSortColumn());
  Colors.Confirm = true;
  Colors.Rgb = 0x336699;
  Editor().DoubleClick(1, 1);
  EXPECT_FLOAT_EQ(0x33 / 255.0f, Manager["a"]->Color.Red());
  EXPECT_FLOAT_EQ(0x66 / 255.0f, Manager["a"]->Color.Green());
  EXPECT_FLOAT_EQ(0x99 / 255.0f, Manager["a"]->Color.Blue());
  EXPECT_EQ(0, Editor().HeaderSortColumn());
  EXPECT_FALSE(Editor().SortAscending());

  struct Case {
    int Column;
    std::function<int(const PLayer &)> Value;
    int Before, After;
  };
  // The cases build on one another. The first turns level 5 into 0, and the second turns 0 into 1:
  // switching semi-transparency back on does not recall the earlier level.
  const std::vector<Case> Cases = {
      {2, [](const PLayer &L) { return int(L.Color.TransparencyLevel()); }, 5, 0},
      {2, [](const PLayer &L) { return int(L.Color.TransparencyLevel()); }, 0, 1},
      {3, [](const PLayer &L) { return int(L.Locked()); }, 0, 1},
      {4, [](const PLayer &L) { return int(L.VisibleInEditor()); }, 1, 0},
      {5, [](const PLayer &L) { return int(L.VisibleInRender()); }, 1, 0},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.Column);
    // The toggle of the previous case dropped the sort, so a header click brings the glyph back;
    // otherwise its disappearance could not be seen again.
    Editor().HeaderClick(0);
    ASSERT_NE(-1, Editor().HeaderSortColumn());
    // Looked up after the click, which may have moved "b" to another row.
    const int Index = Editor().RowOf(Manager["b"]);
    EXPECT_EQ(Row.Before, Row.Value(*Manager["b"]));
    Editor().DoubleClick(Index, Row.Column);
    EXPECT_EQ(Row.After, Row.Value(*Manager["b"]));
    EXPECT_EQ(-1, Editor().HeaderSortColumn());
    EXPECT_EQ(-1, Editor().SortColumn());
  }
  EXPECT_NE(std::string::npos, Failure([&] {
                                 Editor().DoubleClick(2, 3);
                               }).find("'MyNode->Index < LayersVector.size()'"));
}

TEST_F(LayersDialogEditor, BulkTogglesClearOnlyTheirOwnSort) {
  struct Case {
    int SortColumn;
    std::function<void(TRVLLayersEditor &)> Toggle;
    std::function<bool(const PLayer &)> Flag;
    bool Value;
    int Glyph;
  };
  const auto Locked = [](const PLayer &L) { return L.Locked(); };
  const auto InEditor = [](const PLayer &L) { return L.VisibleInEditor(); };
  const auto InRender = [](const PLayer &L) { return L.VisibleInRender(); };
  // The glyph goes only if the list is sorted by the very flag being set. SetAllLocked drops a
  // sort by column 3 but leaves one by 0 or 4 alone, as the locked flag has no part in those
  // orders.
  const std::vector<Case> Cases = {
      {3, [](TRVLLayersEditor &E) { E.SetAllLocked(true); }, Locked, true, -1},
      {0, [](TRVLLayersEditor &E) { E.SetAllLocked(true); }, Locked, true, 0},
      {4, [](TRVLLayersEditor &E) { E.SetAllLocked(false); }, Locked, false, 4},
      {4, [](TRVLLayersEditor &E) { E.SetAllVisibleInEditor(false); }, InEditor, false, -1},
      {3, [](TRVLLayersEditor &E) { E.SetAllVisibleInEditor(true); }, InEditor, true, 3},
      {5, [](TRVLLayersEditor &E) { E.SetAllVisibleInRender(false); }, InRender, false, -1},
      {2, [](TRVLLayersEditor &E) { E.SetAllVisibleInRender(true); }, InRender, true, 2},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.SortColumn);
    // The two layers have opposite values in all three flags, so whichever value a toggle sets,
    // one layer has to change and the other has to keep what it had.
    Load({{"a", true, false, true}, {"b", false, true, false}});
    // The load sorts by name already; clicking column 0 would only invert that.
    if (Row.SortColumn != 0)
      Editor().HeaderClick(Row.SortColumn);
    Row.Toggle(Editor());
    EXPECT_EQ(Row.Value, Row.Flag(*Manager["a"]));
    EXPECT_EQ(Row.Value, Row.Flag(*Manager["b"]));
    EXPECT_EQ(Row.Glyph, Editor().HeaderSortColumn());
  }
}

TEST_F(LayersDialogEditor, DeletingMovesTheFocusAndFreesOnlyCreatedLayers) {
  Load({{"a"}, {"b"}, {"c"}}, "c");
  // Kept because the editor does not free loaded layers that are deleted from its list. After Ok()
  // the manager no longer holds them either, so the test has to delete them itself.
  PLayer *A = Manager["a"];
  PLayer *B = Manager["b"];
  PLayer *C = Manager["c"];
  Editor().DeleteLayer();
  EXPECT_EQ("a b", Rows());
  // The last row went, so the focus moves up from 2 to 1. Deleting row 0 below keeps it at 0, now
  // on the layer that followed.
  EXPECT_EQ(1, Editor().Focused);
  Editor().Focused = 0;
  Editor().DeleteLayer();
  EXPECT_EQ("b", Rows());
  EXPECT_EQ(0, Editor().Focused);
  // A layer made here and deleted again is freed at once (the leak checker watches).
  Editor().NewLayer();
  Editor().Focused = 1;
  Editor().DeleteLayer();
  Editor().Focused = 0;
  Editor().DeleteLayer();
  EXPECT_EQ("", Rows());
  EXPECT_EQ(-1, Editor().Focused);
  EXPECT_NE(std::string::npos, Failure([&] { Editor().DeleteLayer(); }).find("'MyNode != NULL'"));
  // The manager still holds the originals until OK; then it holds none, and they live on.
  EXPECT_EQ("a b c", ManagerNames());
  Editor().Ok();
  EXPECT_EQ(0, Manager.Count());
  EXPECT_EQ("c", C->Name());
  for (PLayer *Original : {A, B, C})
    delete Original;
}

TEST_F(LayersDialogEditor, PopupOffersWhatTheClickedRowAllows) {
  Load({});
  // Row -1 stands for a click beside the rows. It opens the popup only while the list is empty,
  // since a new layer otherwise needs a focused row to go after.
  TRVLLayersEditor::TPopupState Empty = Editor().PopupState(-1);
  EXPECT_TRUE(Empty.Opens && Empty.NewLayer);
  EXPECT_FALSE(Empty.DeleteLayer || Empty.BulkEntries);
  Load({{"a"}});
  EXPECT_FALSE(Editor().PopupState(-1).Opens);
  TRVLLayersEditor::TPopupState OnRow = Editor().PopupState(0);
  EXPECT_TRUE(OnRow.Opens && OnRow.NewLayer && OnRow.DeleteLayer && OnRow.BulkEntries);
}

TEST_F(LayersDialogEditor, DropsMoveTheFocusedRow) {
  using P = TRVLLayersEditor::TDropPosition;
  struct Case {
    int Dragged, Target;
    P Position;
    std::string Rows;
    int Glyph;
  };
  // Target is counted before the dragged row is taken out. With {1, 3, Below}, "b" leaves row 1
  // and goes behind "d": "a c d b". With {0, 2, On}, "a" goes before "c": "b a c d".
  const std::vector<Case> Cases = {
      {1, 1, P::Above, "a b c d", 0}, // on itself: nothing
      {1, 1, P::On, "a b c d", 0},
      {1, 1, P::Below, "a b c d", -1}, // just below itself: same order, glyph gone
      {1, 2, P::Above, "a b c d", -1}, // just above the next row: the same
      {1, 3, P::Below, "a c d b", -1}, // below the last row: to the end
      {3, 0, P::Above, "d a b c", -1},
      {3, 0, P::On, "d a b c", -1}, // on a row means before it
      {0, 2, P::On, "b a c d", -1},
      {0, 2, P::Below, "b c a d", -1},
  };
  for (const Case &Row : Cases) {
    SCOPED_TRACE(Row.Rows + " " + std::to_string(Row.Dragged) + ">" + std::to_string(Row.Target));
    Load({{"a"}, {"b"}, {"c"}, {"d"}});
    // Noted before the drop, because afterwards the dragged index may belong to another layer; the
    // focus has to follow the layer and not the row number.
    const std::string Moved = Editor().Layer(Row.Dragged)->Name();
    // Drop takes no source row: what it moves is the focused one.
    Editor().Focused = Row.Dragged;
    EXPECT_TRUE(Editor().AcceptsDrop(Row.Target));
    Editor().Drop(Row.Target, Row.Position);
    EXPECT_EQ(Row.Rows, Rows());
    EXPECT_EQ(Row.Glyph, Editor().HeaderSortColumn());
    EXPECT_EQ(Moved, Editor().Layer(Editor().Focused)->Name());
  }
  EXPECT_FALSE(Editor().AcceptsDrop(-1) || Editor().AcceptsDrop(4));
  Editor().Focused = -1;
  EXPECT_NE(std::string::npos, Failure([&] {
                                 Editor().Drop(0, P::On);
                               }).find("'VirtualStringTree1->FocusedNode != NULL'"));
  Editor().Focused = 0;
  EXPECT_NE(std::string::npos, Failure([&] {
                                 Editor().Drop(4, P::On);
                               }).find("'VirtualStringTree1->DropTargetNode != NULL'"));
}

TEST_F(LayersDialogEditor, OkHandsTheListOverInItsOrder) {
  Load({{"c"}, {"a"}, {"b"}}, "a");
  // The sorted rows "a b c" have the focus on "a", so they become "a Layer1 b c". Moving row 3
  // above row 0 gives "c a Layer1 b", and this order, not the one loaded, is what Ok() stores.
  Editor().NewLayer();
  Editor().Focused = 3;
  Editor().Drop(0, TRVLLayersEditor::TDropPosition::Above);
  ASSERT_EQ("c a Layer1 b", Rows());
  Editor().Ok();
  EXPECT_EQ("c a Layer1 b", ManagerNames());
}

TEST_F(LayersDialogEditor, CancelPutsEveryLayerBackExactly) {
  Load({{"a", false, true, false, 0}, {"b", true, false, true, 3}}, "a");
  PLayer *A = Manager["a"];
  PLayer *B = Manager["b"];
  A->Color.SetRed(0.3f);
  A->Color.SetGreen(0.7f);
  A->Color.SetBlue(0.123456f);
  // The editor was loaded before the colour changed: load it again from the coloured layers.
  TRVLLayersEditor Dialog;
  // Cancel() restores the state found at this call, so the colours above have to be set first.
  Dialog.Edit(&Manager, A);
  Dialog.NewLayer();
  Dialog.NewLayer();
  Dialog.EndNameEdit(0, 0, "Renamed");
  // Both new layers went in directly after the focused row 0, which pushes B from row 1 to row 3.
  ASSERT_EQ(B, Dialog.Layer(3));
  Dialog.DoubleClick(3, 2);
  Dialog.DoubleClick(3, 3);
  Dialog.SetAllVisibleInEditor(true);
  Dialog.SetAllVisibleInRender(false);
  // These two changes bypass the dialog. Cancel() undoes them as well, so it restores from a saved
  // copy of the layers and not from a record of the dialog's own steps.
  TRVLEditLayersCommand::SetColor(*A, 0x102030);
  B->Color.SetTransparencyLevel(9);
  Dialog.Focused = 3;
  Dialog.Drop(0, TRVLLayersEditor::TDropPosition::Above);
  Dialog.Cancel();
  ASSERT_EQ(2, Manager.Count());
  EXPECT_EQ(A, Manager[0]);
  EXPECT_EQ(B, Manager[1]);
  EXPECT_EQ("a", A->Name());
  EXPECT_TRUE(!A->Locked() && A->VisibleInEditor() && !A->VisibleInRender());
  EXPECT_TRUE(B->Locked() && !B->VisibleInEditor() && B->VisibleInRender());
  // Exactly the components they had: not their 8-bit images (0.3 would come back as 0.29804).
  EXPECT_EQ(0.3f, A->Color.Red());
  EXPECT_EQ(0.7f, A->Color.Green());
  EXPECT_EQ(0.123456f, A->Color.Blue());
  EXPECT_EQ(0, A->Color.TransparencyLevel());
  EXPECT_EQ(3, B->Color.TransparencyLevel());

  // A manager that changed under the dialog is a broken expectation.
  TRVLLayersEditor Late;
  // Two layers are noted here and a third is added behind the editor's back, so Cancel() finds 3
  // where it expects 2.
  Late.Edit(&Manager, nullptr);
  Manager.Add(new PLayer());
  EXPECT_NE(std::string::npos, Failure([&] {
                                 Late.Cancel();
                               }).find("'FLayersManager->Count() == (int)OriginalLayers.size()'"));
}

// ---------------------------------------------------------------------------------------------
// The window.

TEST(LayersDialogWindow, ColumnsPopupGlyphHelpAndClosing) {
  // Comes before the first dialog is built, since the dialog reads its stored layout in its
  // constructor.
  TestSupport::SandboxHome();
  PLayersManager Manager;
  // A new manager is not empty: it starts with three layers, and this one is "Layer2", coloured
  // 0x00FF00.
  PLayer *Second = Manager[1];
  std::vector<int> Help;
  {
    TForm_LayersDialog Dialog(nullptr);
    Dialog.OnHelpContext = [&Help](int Context) { Help.push_back(Context); };
    Dialog.Edit(&Manager, Second);
    Dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ("Layers Dialog", Dialog.windowTitle().toStdString());
    QTreeView *List = Dialog.findChild<QTreeView *>("VirtualStringTree1");
    ASSERT_NE(nullptr, List);
    QAbstractItemModel *Model = List->model();
    ASSERT_EQ(3, Model->rowCount());
    ASSERT_EQ(6, Model->columnCount());
    // Columns grow to 600 pixels at most, but "Semi Transparent".
    List->header()->resizeSection(0, 900);
    List->header()->resizeSection(2, 900);
    EXPECT_EQ(600, List->header()->sectionSize(0));
    EXPECT_EQ(900, List->header()->sectionSize(2));
    List->header()->resizeSection(0, 138);
    List->header()->resizeSection(2, 100);
    const std::vector<std::string> Captions = {
        "Name", "Color", "Semi Transparent", "Locked", "Visible In Editor", "Visible In Render"};
    for (int Column = 0; Column < 6; ++Column)
      EXPECT_EQ(Captions[static_cast<std::size_t>(Column)],
                Model->headerData(Column, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(1, List->currentIndex().row());
    EXPECT_EQ("Layer2", Model->index(1, 0).data().toString().toStdString());
    EXPECT_EQ(0x00FF00, Model->index(1, 1).data(Qt::UserRole).toInt());
    EXPECT_TRUE(Model->flags(Model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Model->flags(Model->index(0, 4)) & Qt::ItemIsEditable);

    // A name typed in place, then a sort by "Locked" shown in the header.
    Model->setData(Model->index(1, 0), QStringLiteral("Renamed"), Qt::EditRole);
    EXPECT_EQ("Renamed", Second->Name());
    // The rename dropped the sort. Qt may report that as a negative section or one past the last
    // column, so both count as no indicator.
    EXPECT_FALSE(List->header()->sortIndicatorSection() >= 0 &&
                 List->header()->sortIndicatorSection() < 6);
    // The first click sorts by "Locked" ascending and the second inverts it. The layers are all
    // unlocked, so the rows stay where they are and the indices used below still hold.
    Dialog.HeaderClick(3);
    Dialog.HeaderClick(3);
    EXPECT_EQ(3, List->header()->sortIndicatorSection());
    EXPECT_EQ(Qt::DescendingOrder, List->header()->sortIndicatorOrder());

    // The popup on a row: every entry; "Delete Layer" then takes the focused row.
    const QRect RowRect = List->visualRect(Model->index(0, 0));
    EXPECT_TRUE(Dialog.PopupRequest(RowRect.center()));
    EXPECT_TRUE(Dialog.MenuItem_DeleteLayer->isEnabled() && Dialog.MenuItem_LockAll->isEnabled());
    Dialog.PopupMenu_LayersTree->hide();
    // Makes row 2 the focused one, so the new layer arrives in row 3. It is called "Layer2"
    // because the rename above freed that number.
    List->setCurrentIndex(Model->index(2, 0));
    Dialog.MenuItem_NewLayer->trigger();
    EXPECT_EQ(4, Model->rowCount());
    EXPECT_EQ("Layer2", Model->index(3, 0).data().toString().toStdString());
    Dialog.MenuItem_LockAll->trigger();
    // In the window a flag is shown as a check box with empty text, unlike the editor's CellText,
    // which returns "true" or "false".
    EXPECT_EQ(Qt::Checked, Model->index(3, 3).data(Qt::CheckStateRole).value<Qt::CheckState>());
    EXPECT_TRUE(Model->index(3, 3).data().toString().isEmpty());

    Dialog.BitBtn3->click();
    EXPECT_EQ(std::vector<int>{5900}, Help);
    // The close box cancels: the manager and the layers are as before.
    Dialog.reject();
    EXPECT_EQ(3, Manager.Count());
    EXPECT_EQ("Layer2", Second->Name());
    EXPECT_FALSE(Second->Locked());
  }
  // An empty list: the popup offers "New Layer" only.
  PLayersManager Empty;
  Empty.Clear();
  TForm_LayersDialog Dialog(nullptr);
  Dialog.Edit(&Empty, nullptr);
  EXPECT_TRUE(Dialog.PopupRequest(QPoint(5, 5)));
  EXPECT_TRUE(Dialog.MenuItem_NewLayer->isEnabled());
  EXPECT_FALSE(Dialog.MenuItem_DeleteLayer->isEnabled() ||
               Dialog.MenuItem_HideAllInRender->isEnabled());
  Dialog.PopupMenu_LayersTree->hide();
  Dialog.BitBtn1->click();
  EXPECT_EQ(0, Empty.Count());
}

TEST(LayersDialogWindow, LayoutIsKeptInTheSettings) {
  TestSupport::SandboxHome();
  PLayersManager Manager;
  int DesignWidth = 0;
  {
    TForm_LayersDialog Dialog(nullptr);
    EXPECT_GE(Dialog.minimumWidth(), 575);
    EXPECT_GE(Dialog.minimumHeight(), 155);
    // Read before a layout has been stored, as the width to expect again once "Use Data" is off.
    DesignWidth = Dialog.width();
    EXPECT_EQ(138, Dialog.VirtualStringTree1->header()->sectionSize(0));
    // The user sizes the window and a column once it shows its layers.
    Dialog.Edit(&Manager, nullptr);
    Dialog.resize(700, 320);
    Dialog.VirtualStringTree1->header()->resizeSection(4, 77);
    Dialog.BitBtn2->click();
  }
  // Read after the first dialog is gone, by when it has written its size and column widths.
  TRVLRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey("Layers Dialog"));
  EXPECT_TRUE(Registry.ReadBool("Use Data", false));
  EXPECT_EQ(700, Registry.ReadInt("Width", 0));
  EXPECT_EQ(320, Registry.ReadInt("Height", 0));
  EXPECT_EQ(77, Registry.ReadInt("Column 4", 0));
  {
    // The stored layout applies from construction: neither Edit() nor show() is needed first.
    TForm_LayersDialog Dialog(nullptr);
    EXPECT_EQ(700, Dialog.width());
    EXPECT_EQ(320, Dialog.height());
    EXPECT_EQ(77, Dialog.VirtualStringTree1->header()->sectionSize(4));
  }
  // Without "Use Data" the stored values are not read.
  Registry.WriteBool("Use Data", false);
  // The width of 700 is still in the settings, so getting DesignWidth here shows that the switch
  // alone decides.
  TForm_LayersDialog Fresh(nullptr);
  EXPECT_EQ(DesignWidth, Fresh.width());
}

TEST(ScreenshotLayersDialog, LayersWithTheirFlagsAndColours) {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("TAVREL_SCREENSHOT_DIR") == nullptr)
    GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
  TestSupport::SandboxHome();
  PLayersManager Manager;
  // One distinct flag per layer, so that the picture shows a locked, a semi-transparent and a
  // render-hidden row; the middle one also has the focus.
  Manager[0]->SetLocked(true);
  Manager[1]->Color.SetTransparencyLevel(3);
  Manager[2]->SetVisibleInRender(false);
  TForm_LayersDialog Dialog(nullptr);
  Dialog.Edit(&Manager, Manager[1]);
  Dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog, TestSupport::GenerousMilliseconds));
  // The picture is painted afresh by the grab: what the show queued (layouts) is done first.
  ASSERT_TRUE(TestSupport::HandleQueued());
  const QString Folder = QString::fromLocal8Bit(std::getenv("TAVREL_SCREENSHOT_DIR"));
  EXPECT_TRUE(Dialog.grab().save(Folder + "/layers-dialog.png", "PNG"));
  Dialog.BitBtn2->click();
}

} // namespace
} // namespace RVL
