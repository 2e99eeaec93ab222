// The forms of the bicubic patch, the triangle and the smooth triangle, offscreen: the patch's
// settings with their redraw flags, its point list (texts, key-state images, typed coordinates,
// the parameter menu, column widths), the triangles' fields with their labels and tab order, and
// the undo of every edit, drags included, reloading the form.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBicubicBezierPatchDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBicubicBezierPatchDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSmoothTriangleDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSmoothTriangleDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTriangleDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTriangleDialogForm.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// Selecting the whole text first makes the typed characters replace what the field shows. Return
// ends the entry, and the tests expect the value on the shape straight after it.
void CommitKeyedField(QLineEdit *Field, const QString &Text) {
  Field->selectAll();
  QTest::keyClicks(Field, Text);
  QTest::keyClick(Field, Qt::Key_Return);
}

// A dialog expanded on a new shape named P1, with its host at frame 5; the form exists from the
// start.
template <class Dialog, class Form, class Shape> struct TKeyedFormBench {
  // The members are built in the order of their declaration, not of this list: the scene before
  // the shape it holds, the dialog before the host that refers to it. The frame is set before the
  // target and the expansion, so the form is first filled at frame 5.
  TKeyedFormBench() : S(Scene.Add<Shape>("P1")), Host(D) {
    Host.Frame = 5;
    D.SetEditionTarget(S);
    D.SetExpanded(true);
  }
  // The body runs while all the members still exist, so the dialog lets go of the shape and the
  // undo commands that refer to it are dropped before the scene goes.
  ~TKeyedFormBench() {
    D.SetEditionTarget(nullptr);
    Host.Manager.Clear();
  }
  // The cast is unchecked: the Form argument must be the class that Dialog creates as its form.
  Form &F() { return *static_cast<Form *>(D.DialogForm()); }

  // Destruction runs in the reverse of this order, host first and scene last, so keep the scene on
  // top when adding members.
  TShapeScene Scene;
  Shape *S;
  Dialog D;
  THost Host;
};

using TPatchFormBench = TKeyedFormBench<TRVLBicubicBezierPatchDialog,
                                        TRVLBicubicBezierPatchDialogForm, PBicubicBezierPatch>;
using TTriangleFormBench = TKeyedFormBench<TRVLTriangleDialog, TRVLTriangleDialogForm, PTriangle>;
using TSmoothFormBench =
    TKeyedFormBench<TRVLSmoothTriangleDialog, TRVLSmoothTriangleDialogForm, PSmoothTriangle>;

// Reads and edits the point list through its model, without opening a cell editor. Column 0 holds
// the point's name, columns 1 to 3 its x, y and z. It keeps a reference, so the form must outlive
// it.
struct TPatchTable {
  explicit TPatchTable(TRVLBicubicBezierPatchDialogForm &AForm) : Form(AForm) {}
  TRVLPointTableModel &Model() { return *Form.VirtualStringTree_Points->Points(); }
  QString Text(int Row, int Column) {
    return Model().data(Model().index(Row, Column), Qt::DisplayRole).toString();
  }
  // The result of setData is dropped, so a test that types refused text has to look at the
  // coordinate and the undo count instead.
  void Type(int Row, int Column, const QString &Typed) {
    Model().setData(Model().index(Row, Column), Typed, Qt::EditRole);
  }
  TRVLBicubicBezierPatchDialogForm &Form;
};

// The patch gets its settings before it becomes the edition target, so the numbers checked here
// can only have come from loading the form.
TEST(PatchForm, LoadsSettingsAndListsThePoints) {
  TShapeScene Scene;
  auto *Patch = Scene.Add<PBicubicBezierPatch>("P1");
  Patch->SetUSteps(3);
  Patch->SetVSteps(4);
  Patch->SetFlatness(0.25f);
  Patch->SetDivisions(7);
  Patch->SetType(1);
  TRVLBicubicBezierPatchDialog Dialog;
  THost Host(Dialog);
  Host.Frame = 5;
  Dialog.SetEditionTarget(Patch);
  Dialog.SetExpanded(true);
  auto &F = *static_cast<TRVLBicubicBezierPatchDialogForm *>(Dialog.DialogForm());
  EXPECT_EQ(F.size(), QSize(232, 503));
  EXPECT_EQ(F.RVLSpinEdit_USteps->GetValue(), 3);
  EXPECT_EQ(F.RVLSpinEdit_VSteps->GetValue(), 4);
  EXPECT_DOUBLE_EQ(F.RVLSpinEdit_Flatness->GetValue(), 0.25);
  EXPECT_EQ(F.RVLSpinEdit_Divisions->GetValue(), 7);
  EXPECT_TRUE(F.CheckBox_Peprocess->isChecked());
  EXPECT_EQ(F.CheckBox_Peprocess->text(), "Preprocess patch");
  // Filling the controls must not be taken for an edit: no command and no notice may come from it.
  EXPECT_TRUE(Host.Undos().empty());
  EXPECT_TRUE(Host.Log.empty());
  // The list: sixteen points, x y z in the pattern of the fields, the first column not editable.
  TPatchTable Table(F);
  ASSERT_EQ(Table.Model().rowCount(), 16);
  EXPECT_EQ(Table.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "point");
  EXPECT_EQ(Table.Model().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "z");
  // The coordinate is set behind the form's back with no reload afterwards, so the list has to
  // read the patch whenever a cell is asked for. One third shows the limit of six decimals, and
  // the zero in y shows that one decimal is kept.
  Patch->Points(6)->X().SetValue(1.0 / 3.0, -1);
  EXPECT_EQ(Table.Text(6, 0), "Point 6");
  EXPECT_EQ(Table.Text(6, 1), "0.333333");
  EXPECT_EQ(Table.Text(6, 2), "0.0");
  EXPECT_FALSE(Table.Model().flags(Table.Model().index(6, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(Table.Model().flags(Table.Model().index(6, 3)) & Qt::ItemIsEditable);
  // Selected points are named in orange.
  Dialog.Select(6);
  // Selection changes the colour of the name in column 0. Row 5 is not selected, and its x and z
  // cells still have their axis colours.
  EXPECT_EQ(F.VirtualStringTree_PointsPaintText(6, 0), QColor(255, 128, 0));
  EXPECT_NE(F.VirtualStringTree_PointsPaintText(5, 0), QColor(255, 128, 0));
  EXPECT_EQ(F.VirtualStringTree_PointsPaintText(5, 1), QColor(Qt::red));
  EXPECT_EQ(F.VirtualStringTree_PointsPaintText(5, 3), QColor(Qt::blue));
  // Key states at the frame on edition: plain, animated without a key there, a key there.
  Animate(Patch->Points(2)->Y(), {{0, 0.0}, {10, 1.0}});
  Animate(Patch->Points(2)->Z(), {{5, 0.5}});
  // Row 2 covers the four answers at frame 5: -1 for the name, 0 for the plain x, 1 for y with
  // keys at 0 and 10 but none at 5, and 2 for z with its key at 5. The three images counted below
  // match indices 0 to 2.
  EXPECT_EQ(F.VirtualStringTree_PointsGetImageIndex(2, 0), -1);
  EXPECT_EQ(F.VirtualStringTree_PointsGetImageIndex(2, 1), 0);
  EXPECT_EQ(F.VirtualStringTree_PointsGetImageIndex(2, 2), 1);
  EXPECT_EQ(F.VirtualStringTree_PointsGetImageIndex(2, 3), 2);
  EXPECT_EQ(F.ImageList1->Count(), 3);
  EXPECT_EQ(F.ImageList1->Width(), 12);
  // No bench is used here, so the target is released by hand while the scene still holds the
  // patch.
  Dialog.SetEditionTarget(nullptr);
}

TEST(PatchForm, SettingsWithTheirRedrawFlags) {
  struct TRow {
    const char *Case;
    std::function<void(TRVLBicubicBezierPatchDialogForm &)> Edit;
    std::function<double(const PBicubicBezierPatch &)> Read;
    double Before, After;
    // The two notices are kept apart because they can differ: an edit of the u or v steps is
    // quiet, while its undo asks for a redraw.
    const char *EditNotice, *UndoNotice;
  };
  const std::vector<TRow> Rows = {
      {"flatness", [](auto &F) { CommitKeyedField(F.RVLSpinEdit_Flatness->EditPart(), "0.5"); },
       [](const auto &P) { return double(P.Flatness()); }, 0.0, 0.5, "change P1 quiet",
       "change P1 quiet"},
      {"u steps", [](auto &F) { CommitKeyedField(F.RVLSpinEdit_USteps->EditPart(), "7"); },
       [](const auto &P) { return double(P.USteps()); }, 4, 7, "change P1 quiet",
       "change P1 redraw"},
      {"v steps", [](auto &F) { CommitKeyedField(F.RVLSpinEdit_VSteps->EditPart(), "2"); },
       [](const auto &P) { return double(P.VSteps()); }, 4, 2, "change P1 quiet",
       "change P1 redraw"},
      {"divisions", [](auto &F) { CommitKeyedField(F.RVLSpinEdit_Divisions->EditPart(), "12"); },
       [](const auto &P) { return double(P.Divisions()); }, 8, 12, "change P1 redraw",
       "change P1 redraw"},
      {"type", [](auto &F) { F.CheckBox_Peprocess->click(); },
       [](const auto &P) { return double(P.Type()); }, 1, 0, "change P1 quiet", "change P1 quiet"},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    // A new bench for each row keeps the log and the undo list down to that row's single edit.
    TPatchFormBench B;
    // The rows rely on the settings of a new patch. The type row, for instance, clicks the box
    // once and expects 0, which holds only if the type starts at 1.
    ASSERT_EQ(Row.Read(*B.S), Row.Before);
    Row.Edit(B.F());
    EXPECT_EQ(Row.Read(*B.S), Row.After);
    EXPECT_EQ(B.Host.Log, TLog{Row.EditNotice});
    // Edits made in the form are named "Edit Object", with a capital O, unlike the "Edit object"
    // of drags. The comparison is case-sensitive.
    EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object P1"}));
    // Without this the edit's notice would still stand in front of the undo's in the comparison
    // below.
    B.Host.Log.clear();
    B.Host.Manager.Undo(1);
    EXPECT_EQ(Row.Read(*B.S), Row.Before);
    EXPECT_EQ(B.Host.Log, TLog{Row.UndoNotice});
    // The form shows the value that came back.
    EXPECT_EQ(B.F().CheckBox_Peprocess->isChecked(), B.S->Type() == 1);
    EXPECT_EQ(B.F().RVLSpinEdit_Divisions->GetValue(), B.S->Divisions());
    B.Host.Manager.Redo(1);
    EXPECT_EQ(Row.Read(*B.S), Row.After);
  }
}

TEST(PatchForm, TypedCoordinates) {
  struct TRow {
    const char *Typed;
    int Column;
    double Expected;
    bool Command;
  };
  // A comma counts as the decimal sign, expressions are evaluated, and values beyond ten million
  // either way are cut to that limit. Text that cannot be evaluated, and a number too small for
  // the six decimals shown, leave the zero alone and create no command.
  const std::vector<TRow> Rows = {
      {"1,5", 1, 1.5, true},
      {"2*(1+2)", 2, 6.0, true},
      {"nonsense(", 3, 0.0, false},
      {"20000000", 1, 10000000.0, true},
      {"-20000000", 2, -10000000.0, true},
      {"0.0000004", 3, 0.0, false},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Typed);
    TPatchFormBench B;
    PVectorParameter &P = *B.S->Points(3);
    PFloatParameter *Axes[3] = {&P.X(), &P.Y(), &P.Z()};
    // Column 0 is the name, so the axis is one less than the column: column 3 gives Axes[2], which
    // is z.
    PFloatParameter &Coordinate = *Axes[Row.Column - 1];
    // Start from zero, so that an unchanged value reads 0.
    Coordinate.SetValue(0.0, -1);
    TPatchTable(B.F()).Type(3, Row.Column, Row.Typed);
    EXPECT_DOUBLE_EQ(Coordinate.Value(5), Row.Expected);
    EXPECT_EQ(B.Host.Manager.UndoCount(), Row.Command ? 1 : 0);
    // Without a command there is no notice to compare and nothing to undo.
    if (!Row.Command)
      continue;
    EXPECT_EQ(B.Host.Log, (TLog{"change P1 redraw"}));
    B.Host.Manager.Undo(1);
    EXPECT_DOUBLE_EQ(Coordinate.Value(5), 0.0);
  }
}

TEST(PatchForm, TypedAnimatedCoordinatesKeyAtTheFrame) {
  for (const bool Keyed : {false, true}) {
    SCOPED_TRACE(Keyed ? "keyed" : "key-less");
    TPatchFormBench B;
    PFloatParameter &Y = B.S->Points(9)->Y();
    PFloatSequence *Sequence =
        Keyed ? Animate(Y, {{0, 0.0}, {5, 0.5}, {10, 1.0}}) : Animate(Y, {{0, 0.0}, {10, 1.0}});
    const double Before = Y.Value(5);
    // Taken before typing, so that the check after the undo compares key objects: the keyed case
    // must keep its own key, not get an equal new one.
    PKey *Existing = Sequence->GetKey(5);
    TPatchTable(B.F()).Type(9, 2, "4");
    ASSERT_TRUE(Sequence->HasKey(5));
    EXPECT_DOUBLE_EQ(Y.Value(5), 4.0);
    // Both cases show image 2 now, since typing has either changed the key at frame 5 or created
    // one there. The undo takes the key-less case back to image 1.
    EXPECT_EQ(B.F().VirtualStringTree_PointsGetImageIndex(9, 2), 2);
    // A created key is announced as a change of the key count, a changed one as a change of the
    // key.
    EXPECT_EQ(B.Host.Log, (TLog{"change P1 redraw", Keyed ? "key P1" : "key count P1"}));
    B.Host.Manager.Undo(1);
    EXPECT_EQ(Sequence->HasKey(5), Keyed);
    EXPECT_EQ(Sequence->GetKey(5), Existing);
    EXPECT_DOUBLE_EQ(Y.Value(5), Before);
    EXPECT_EQ(B.F().VirtualStringTree_PointsGetImageIndex(9, 2), Keyed ? 2 : 1);
  }
}

TEST(PatchForm, ParameterMenuOnTheCoordinateColumnsOnly) {
  TPatchFormBench B;
  TRVLPointTableView &View = *B.F().VirtualStringTree_Points;
  for (int Column : {0, 2}) {
    SCOPED_TRACE(Column);
    B.Host.Log.clear();
    View.setCurrentIndex(View.Points()->index(4, Column));
    B.F().VirtualStringTree_PointsMouseUp(Qt::RightButton, QPoint(3, 4));
    // The left button must add nothing. If it asked for the menu too, the log would hold the entry
    // twice.
    B.F().VirtualStringTree_PointsMouseUp(Qt::LeftButton, QPoint(3, 4));
    EXPECT_EQ(B.Host.Log, Column == 0 ? TLog{} : TLog{"menu ControlPoint4.y"});
  }
  // The handler receives a position inside the viewport, but the menu must be given the screen
  // position. The value checked is the one left by column 2.
  EXPECT_EQ(B.Host.MenuPoint, View.viewport()->mapToGlobal(QPoint(3, 4)));
  // A real right click focuses the cell it lands on and asks for that coordinate's menu.
  B.F().show();
  B.Host.Log.clear();
  const QPoint Cell = View.visualRect(View.Points()->index(7, 3)).center();
  QTest::mouseClick(View.viewport(), Qt::RightButton, Qt::NoModifier, Cell);
  EXPECT_EQ(View.currentIndex(), View.Points()->index(7, 3));
  EXPECT_EQ(B.Host.Log, TLog{"menu ControlPoint7.z"});
  EXPECT_EQ(B.Host.MenuPoint, View.viewport()->mapToGlobal(Cell));
}

TEST(PatchForm, ColumnWidthsShareTheLastColumnsSurplus) {
  // (y, z) -> the new width of y and x: a third of the surplus, truncated, one less for exact
  // multiples of three.
  const std::vector<std::array<int, 3>> Rows = {
      {60, 60, 60}, {60, 61, 60}, {60, 63, 60},   {60, 64, 61}, {60, 66, 61},
      {60, 69, 62}, {60, 70, 63}, {60, 360, 159}, {60, 57, 60}, {60, 50, 57},
  };
  // Row (60, 70): the surplus 10 gives 3, so 63. Row (60, 66): 6 gives 2, taken as 1, so 61. A
  // negative surplus is also truncated towards zero, and an exact multiple again moves one nearer
  // zero: (60, 50) gives -3 and 57, while (60, 57) gives 0 and stays at 60. A surplus of zero
  // changes nothing.
  for (const auto &[Y, Z, Expected] : Rows) {
    SCOPED_TRACE(std::to_string(Y) + " " + std::to_string(Z));
    EXPECT_EQ(BicubicBezierPatchMiddleColumnWidth(Y, Z), Expected);
  }
}

TEST(PatchForm, UndoOfADragReloadsTheForm) {
  TPatchFormBench B;
  // The patch starts no drag without a selected point, and then there would be no command to undo.
  B.D.Select(0);
  B.D.DoOnStartMouseEdition(5);
  B.D.DoOnMouseEdition(1, 0, 0, 5);
  B.D.DoOnFinishMouseEdition();
  // Something the form shows goes stale; the undo brings the form in line with the patch.
  B.F().RVLSpinEdit_USteps->SetValue(9);
  // The drag moved a point and not the steps, so the steps field can only come right if the undo
  // reloads the form's settings as well.
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.F().RVLSpinEdit_USteps->GetValue(), B.S->USteps());
  B.F().RVLSpinEdit_USteps->SetValue(9);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(B.F().RVLSpinEdit_USteps->GetValue(), B.S->USteps());
}

// Follows Qt's focus chain from First and keeps the names of the TRVLEdit widgets, passing over
// labels and other widgets in between. The chain is a ring, so the walk ends on coming back to
// First, or earlier if it leaves the form.
std::vector<std::string> KeyedFormTabOrder(QWidget &Form, QWidget *First) {
  std::vector<std::string> Names;
  QWidget *W = First;
  do {
    if (dynamic_cast<TRVLEdit *>(W) != nullptr)
      Names.push_back(W->objectName().toStdString());
    W = W->nextInFocusChain();
  } while (W != First && W != nullptr && Form.isAncestorOf(W));
  return Names;
}

TEST(TriangleForms, FieldsLabelsAndTabOrder) {
  TTriangleFormBench T;
  EXPECT_EQ(T.F().size(), QSize(232, 165));
  std::vector<std::string> Captions, Expected;
  for (TRVLParameterLabel *Label : T.F().Labels)
    Captions.push_back(Label->text().toStdString());
  // The captions are compared exactly, including the small v of the last one.
  EXPECT_EQ(Captions, (std::vector<std::string>{"V0.x", "V0.y", "V0.z", "V1.x", "V1.y", "V1.z",
                                                "V2.x", "V2.y", "v2.z"}));
  for (const char *Row : {"V0", "V1", "V2"})
    for (const char *Axis : {"X", "Y", "Z"})
      Expected.push_back(std::string("RVLEdit_") + Row + Axis);
  EXPECT_EQ(KeyedFormTabOrder(T.F(), T.F().Fields[0]), Expected);
  for (TRVLEdit *Field : T.F().Fields) {
    EXPECT_EQ(Field->FormatStr(), "0.0#####");
    EXPECT_EQ(Field->palette().color(QPalette::Text), Field == T.F().Fields[1]
                                                          ? QColor(0, 128, 0)
                                                          : Field->palette().color(QPalette::Text));
  }
  // The fields run corner by corner with three axes each, so index 8 = 2 * 3 + 2 is the z of V2.
  EXPECT_EQ(T.F().Fields[0]->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(T.F().Fields[8]->palette().color(QPalette::Text), QColor(Qt::blue));

  TSmoothFormBench S;
  EXPECT_EQ(S.F().size(), QSize(232, 301));
  Expected.clear();
  for (const char *Row : {"V0", "N0", "V1", "N1", "V2", "N2"})
    for (const char *Axis : {"X", "Y", "Z"})
      Expected.push_back(std::string("RVLEdit_") + Row + Axis);
  // Each normal follows its own corner in the tab order, giving eighteen fields.
  EXPECT_EQ(KeyedFormTabOrder(S.F(), S.F().Fields[0]), Expected);
  EXPECT_EQ(S.F().findChild<TRVLParameterLabel *>("RVLParameterLabel_V2Z")->text(), "v2.z");
  EXPECT_EQ(S.F().findChild<TRVLParameterLabel *>("RVLParameterLabel_N2Z")->text(), "N2.z");
}

TEST(TriangleForms, TypedCornersAndNormalsWithUndo) {
  struct TRow {
    const char *Case;
    bool Smooth;
    const char *Field;
    // Picks the coordinate from the base class with an unchecked cast, so the Smooth flag of the
    // row must agree with the shape its function expects.
    std::function<PFloatParameter &(PModel &)> Coordinate;
    bool Animated;
    TLog Notices;
  };
  auto Corner = [](PModel &M) -> PFloatParameter & { return static_cast<PTriangle &>(M).V1().Y(); };
  auto Normal = [](PModel &M) -> PFloatParameter & {
    return static_cast<PSmoothTriangle &>(M).N1().Y();
  };
  auto SmoothCorner = [](PModel &M) -> PFloatParameter & {
    return static_cast<PSmoothTriangle &>(M).V2().Z();
  };
  const std::vector<TRow> Rows = {
      {"plain corner", false, "RVLEdit_V1Y", Corner, false, {"change P1 redraw"}},
      {"animated corner", false, "RVLEdit_V1Y", Corner, true, {"change P1 redraw", "key count P1"}},
      {"smooth corner", true, "RVLEdit_V2Z", SmoothCorner, false, {"change P1 redraw"}},
      {"animated normal", true, "RVLEdit_N1Y", Normal, true, {"change P1 redraw", "key count P1"}},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    // One of the two benches is filled per row. The raw pointers below refer into it and are good
    // until the end of that pass of the loop.
    std::unique_ptr<TTriangleFormBench> Plain;
    std::unique_ptr<TSmoothFormBench> Smooth;
    PModel *Shape;
    TRVLCornerFieldsForm *Form;
    THost *Host;
    if (Row.Smooth) {
      Smooth = std::make_unique<TSmoothFormBench>();
      Shape = Smooth->S, Form = &Smooth->F(), Host = &Smooth->Host;
    } else {
      Plain = std::make_unique<TTriangleFormBench>();
      Shape = Plain->S, Form = &Plain->F(), Host = &Plain->Host;
    }
    PFloatParameter &P = Row.Coordinate(*Shape);
    PFloatSequence *Sequence = Row.Animated ? Animate(P, {{0, 0.0}, {10, 1.0}}) : nullptr;
    // The animation was added without the form knowing, so its fields are loaded again before
    // anything is typed.
    Form->Reload();
    const double Before = P.Value(5);
    auto *Field = Form->findChild<TRVLEdit *>(Row.Field);
    // A wrong field name in a row stops the test here instead of crashing on a null pointer.
    ASSERT_NE(Field, nullptr);
    CommitKeyedField(Field, "-3.25");
    EXPECT_DOUBLE_EQ(P.Value(5), -3.25);
    EXPECT_EQ(Host->Log, Row.Notices);
    EXPECT_EQ(Host->Undos(), (std::vector<std::string>{"Edit Object P1"}));
    if (Sequence != nullptr) {
      // The keys stand at 0 and 10, so the key at 5 comes from the typed value, and the undo has
      // to remove it again.
      EXPECT_TRUE(Sequence->HasKey(5));
    }
    Host->Manager.Undo(1);
    EXPECT_DOUBLE_EQ(P.Value(5), Before);
    if (Sequence != nullptr) {
      EXPECT_FALSE(Sequence->HasKey(5));
    }
    // The form was reloaded with the value that came back.
    EXPECT_DOUBLE_EQ(Field->Value(), Before);
    Host->Manager.Redo(1);
    // Redo has to reload the form too, or the field would still show the value from the undo.
    EXPECT_DOUBLE_EQ(Field->Value(), -3.25);
  }
}

// A normal is not brought to unit length: the zero vector stays zero, which has no direction to
// scale, and 250 stays 250.
TEST(TriangleForms, NormalsAreStoredAsTyped) {
  TSmoothFormBench S;
  for (const char *Name : {"RVLEdit_N0X", "RVLEdit_N0Y", "RVLEdit_N0Z"})
    CommitKeyedField(S.F().findChild<TRVLEdit *>(Name), "0");
  EXPECT_EQ(S.S->N0().X().Value(5), 0.0);
  EXPECT_EQ(S.S->N0().Y().Value(5), 0.0);
  EXPECT_EQ(S.S->N0().Z().Value(5), 0.0);
  CommitKeyedField(S.F().findChild<TRVLEdit *>("RVLEdit_N2X"), "250");
  EXPECT_EQ(S.S->N2().X().Value(5), 250.0);
  // A right click on a normal's label asks for that coordinate's menu.
  auto *Label = S.F().findChild<TRVLParameterLabel *>("RVLParameterLabel_N1Z");
  QTest::mouseClick(Label, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
  // The earlier edits have left their own notices in the log, so only the last entry is compared.
  EXPECT_EQ(S.Host.Log.back(), "menu " + S.S->N1().Z().Interface().Caption());
}

} // namespace
} // namespace RVL
