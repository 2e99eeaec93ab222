// The forms of the prism and polygon point editors, offscreen: the point table (texts, colours,
// glyphs, editing, typed coordinates), the prism's settings and heights with undo and redo, and
// the role of every prism point.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPolygonDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPolygonDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPrismDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPrismDialogForm.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// A dialog expanded on a new shape, with its host; the form exists from the start.
template <class Dialog, class Form, class Shape> struct TPointFormBench {
  // The host wires its undo manager and callbacks to the dialog before the shape becomes its
  // target, so loading the form can already ask for the frame and the lock. Expanding comes last,
  // when there is a shape to show.
  TPointFormBench() : S(Scene.Add<Shape>("P1")), Host(D) {
    D.SetEditionTarget(S);
    D.SetExpanded(true);
  }
  // The cast is unchecked: Form must be the class that Dialog creates for itself, and the dialog
  // must be expanded first.
  Form &F() { return *static_cast<Form *>(D.DialogForm()); }
  TRVLPointTableModel &Table() { return *F().VirtualStringTree_Points->Points(); }
  QVariant Cell(int Row, int Column, int Role = Qt::DisplayRole) {
    return Table().data(Table().index(Row, Column), Role);
  }
  // Hands text to the model under the edit role, without opening a cell editor, so parsing,
  // refusal and the undo step are tested apart from keyboard handling.
  void Type(int Row, int Column, const QString &Text) {
    Table().setData(Table().index(Row, Column), Text, Qt::EditRole);
  }

  // The order of members matters: the scene must exist before S is added to it, and the dialog
  // before the host that wires it. Destruction runs backwards, so the dialog goes before the scene
  // that owns its shape.
  TShapeScene Scene;
  Shape *S;
  Dialog D;
  THost Host;
};

using TPrismForm = TPointFormBench<TRVLPrismDialog, TRVLPrismDialogForm, PPrism>;
using TPolygonForm = TPointFormBench<TRVLPolygonDialog, TRVLPolygonDialogForm, PPolygon>;

// Whether this run stands in a locale that writes a decimal comma.
bool PointFormsExpectComma() {
  // Set by whoever starts the run in such a locale; unset, or any value but "1", means a decimal
  // point is expected.
  const char *Expect = std::getenv("TAVREL_EXPECT_DECIMAL_COMMA");
  return Expect != nullptr && std::string(Expect) == "1";
}

TEST(PointTable, ShowsTheShapeLiveWithColoursAndGlyphs) {
  TPrismForm B;
  TRVLPrismDialogForm &F = B.F();
  ASSERT_EQ(B.Table().rowCount(), 6);
  EXPECT_EQ(B.Table().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "point");
  EXPECT_EQ(B.Table().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "z");
  EXPECT_EQ(B.Cell(1, 0).toString(), "Point 1");
  EXPECT_EQ(B.Cell(1, 1).toString(), "0.5");
  // Texts carry at most three decimals and drop trailing zeros, but a whole number keeps one: 0.5
  // stays "0.5", 1 becomes "1.0".
  EXPECT_EQ(B.Cell(1, 2).toString(), "0.866");
  EXPECT_EQ(B.Cell(0, 1).toString(), "1.0");
  B.S->SetPoint(0, PPrism::PXZPoint(1.23456, -0.5));
  // No Reload stands between the change and this read, so a model that cached its texts would fail
  // here.
  EXPECT_EQ(B.Cell(0, 1).toString(), "1.235"); // read live
  EXPECT_EQ(B.Cell(0, 2).toString(), "-0.5");
  EXPECT_EQ(B.Cell(0, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(B.Cell(0, 2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  // An unselected name cell takes the form's own palette colour, which keeps the expectation
  // independent of the platform's theme.
  EXPECT_EQ(B.Cell(3, 0, Qt::ForegroundRole).value<QColor>(),
            F.palette().color(QPalette::WindowText));
  B.D.Select(3);
  EXPECT_EQ(B.Cell(3, 0, Qt::ForegroundRole).value<QColor>(), QColor(255, 128, 0));
  EXPECT_FALSE(B.Cell(3, 0, Qt::DecorationRole).isNull());
  EXPECT_TRUE(B.Cell(3, 1, Qt::DecorationRole).isNull());
  const QModelIndex Name = B.Table().index(0, 0);
  EXPECT_FALSE(B.Table().flags(Name) & Qt::ItemIsEditable);
  EXPECT_TRUE(B.Table().flags(B.Table().index(5, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(B.Table().flags(B.Table().index(5, 2)) & Qt::ItemIsEditable);
  // A changed count resets the rows and focuses the first cell.
  B.S->AddPoint(PPrism::PXZPoint(2, 2));
  B.D.Reload();
  EXPECT_EQ(B.Table().rowCount(), 7);
  EXPECT_EQ(F.VirtualStringTree_Points->currentIndex(), B.Table().index(0, 0));
  // The "x" column takes half of what the stretching "z" column has more.
  QTreeView &Tree = *F.VirtualStringTree_Points;
  Tree.resize(300, 200);
  // A narrow "x" column in a 300 pixel tree leaves "z" clearly wider, which the next steps depend
  // on.
  Tree.header()->resizeSection(1, 70);
  const int X = Tree.header()->sectionSize(1), Z = Tree.header()->sectionSize(2);
  // The difference must be at least 2 pixels, or the integer half would be 0 and the last check
  // would pass even if the handler did nothing.
  ASSERT_GT(Z, X + 1);
  // The handler is called directly, so the result doesn't hang on when Qt delivers a resize event.
  // With widths of 70 and 170, for example, "x" would grow by 50 to 120.
  F.VirtualStringTree_PointsResize(&Tree);
  EXPECT_EQ(Tree.header()->sectionSize(1), X + (Z - X) / 2);
}

struct TTypedRow {
  const char *Text;
  int Column;
  double Expected; // the coordinate afterwards
  bool Step;       // whether an undo step was made
};

// The rows cover a decimal comma, arithmetic, clamping to 10000000 either way, and refusals that
// leave the value alone: broken text, an empty cell, infinity and 1e400, which overflows a double.
// "1.0004" would show as the "1.0" already there, so it counts as no edit, while "1.001" changes
// the shown text and is stored.
TEST(PointTable, PrismTypedCoordinates) {
  // Point 0 starts at (1, 0); x shows "1.0".
  const std::vector<TTypedRow> Rows = {
      {"1,5", 1, 1.5, true},     {"2*3", 1, 6, true},        {"-0,25", 2, -0.25, true},
      {"xyz", 1, 1, false},      {"1+", 1, 1, false},        {"1.0004", 1, 1, false},
      {"1.001", 1, 1.001, true}, {"1e9", 1, 10000000, true}, {"-1e9", 2, -10000000, true},
      {"1e400", 1, 1, false},    {"inf", 1, 1, false},       {"", 2, 0, false},
  };
  for (const TTypedRow &Row : Rows) {
    SCOPED_TRACE(Row.Text);
    // A fresh bench for each row starts with an empty undo list and log, so the counts below
    // belong to this one edit.
    TPrismForm B;
    B.Type(0, Row.Column, Row.Text);
    const PPrism::PXZPoint P = B.S->Point(0);
    EXPECT_DOUBLE_EQ(Row.Column == 1 ? P.X() : P.Z(), Row.Expected);
    // The coordinate that wasn't typed must keep its starting value: z stays 0 when x is edited, x
    // stays 1 when z is.
    EXPECT_EQ(Row.Column == 1 ? P.Z() : P.X(), Row.Column == 1 ? 0.0 : 1.0);
    EXPECT_EQ(B.Host.Undos().size(), Row.Step ? 1u : 0u);
    EXPECT_EQ(B.Host.Log, Row.Step ? TLog{"change P1 redraw"} : TLog{});
    if (Row.Step) {
      B.Host.Manager.Undo(1);
      EXPECT_EQ(B.S->Point(0).X(), 1.0);
      EXPECT_EQ(B.S->Point(0).Z(), 0.0);
    }
  }
}

// Neither 0.1 nor 0.2 survives a trip through float or through rounded text in general, so the
// exact comparisons demand that a step stores the old point as doubles.
TEST(PointTable, UndoGivesBackExactDoubles) {
  TPrismForm B;
  B.Type(2, 1, "0.1");
  B.Type(2, 1, "0.2");
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.S->Point(2).X(), 0.1);
  EXPECT_EQ(B.S->Point(2).Z(), 0.866);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(B.S->Point(2).X(), 0.2);
  TPolygonForm P;
  // The table has no column for y, so an odd value such as 0.3 shows whether editing z or undoing
  // it disturbs the hidden coordinate.
  P.S->SetPoint(1, Vector3D(1, 0.3, -1));
  P.Type(1, 2, "0.1");
  P.Type(1, 2, "0.7");
  P.Host.Manager.Undo(1);
  EXPECT_EQ(P.S->Point(1)[2], 0.1);
  EXPECT_EQ(P.S->Point(1)[1], 0.3); // y is kept
}

TEST(PointTable, PolygonReadsTextUnchanged) {
  TPolygonForm B;
  ASSERT_EQ(B.Table().rowCount(), 3);
  EXPECT_EQ(B.Cell(2, 0).toString(), "Point 2");
  EXPECT_EQ(B.Cell(2, 2).toString(), "1.0");
  const bool Comma = PointFormsExpectComma();
  EXPECT_EQ(UserWritesDecimalComma(), Comma);
  // "1,5" is a number only where the locale writes a decimal comma.
  B.Type(0, 1, "1,5");
  // Without a decimal comma in the locale the text is refused and x keeps its starting -1; the
  // prism's table accepts the same text anywhere.
  EXPECT_EQ(B.S->Point(0)[0], Comma ? 1.5 : -1.0);
  B.Type(1, 2, "2*3");
  EXPECT_EQ(B.S->Point(1)[2], 6.0);
  B.Type(2, 1, "0.0004"); // shows as 0.0, as x does
  EXPECT_EQ(B.S->Point(2)[0], 0.0);
  // "2*3" makes a step in any locale and "1,5" adds one where the comma is read. "0.0004" makes
  // none, because x is 0 and its shown text would not change.
  EXPECT_EQ(B.Host.Undos().size(), Comma ? 2u : 1u);
}

TEST(PointTable, PrismReadsCommaInEveryLocale) {
  TPrismForm B;
  B.Type(1, 2, "2,25");
  EXPECT_EQ(B.S->Point(1).Z(), 2.25);
}

struct TRoleRow {
  const char *Case;
  PPrism::Spline_Type Spline;
  std::vector<std::pair<double, double>> Points;
  // The expected role of each point, in point order, so it must be as long as Points.
  std::vector<int> Roles;
};

// In these rows a contour's start has role 0, the two points after it 1, the third 2, and a point
// that meets the start again 3. Quadratic and cubic splines give 4 to the point before a start,
// and cubic gives 5 to the point right after a closing one. Meeting the start allows a small
// tolerance: (0.0009, -0.0009) still closes on (0, 0).
TEST(PrismPointRoles, TableOverTheFourSplines) {
  const std::vector<TRoleRow> Rows = {
      {"linear, one closed contour and a new start",
       PPrism::stLinear,
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {2, 2}},
       {0, 1, 1, 3, 0}},
      {"linear, two closed contours",
       PPrism::stLinear,
       {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {5, 5}, {6, 5}, {6, 6}, {5, 5}, {9, 9}},
       {0, 1, 1, 3, 0, 1, 1, 3, 0}},
      {"linear, open",
       PPrism::stLinear,
       {{0, 0}, {1, 0}, {1, 1}, {0.5, 0.0005}, {0.0009, -0.0009}},
       {0, 1, 1, 2, 3}},
      {"quadratic, point 5 equals point 1",
       PPrism::stQuadratic,
       {{9, 9}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {8, 8}},
       {4, 0, 1, 1, 2, 3, 4}},
      {"quadratic, two contours",
       PPrism::stQuadratic,
       {{9, 9}, {0, 0}, {1, 0}, {1, 1}, {0, 0}, {7, 7}, {5, 5}, {6, 5}, {6, 6}, {5, 5}},
       {4, 0, 1, 1, 3, 4, 0, 1, 1, 3}},
      {"cubic, closed",
       PPrism::stCubic,
       {{9, 9}, {0, 0}, {1, 0}, {1, 1}, {0, 0}, {8, 8}, {7, 7}, {5, 5}},
       {4, 0, 1, 1, 3, 5, 4, 0}},
      {"Bezier, point 6 equals point 0",
       PPrism::stBezier,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {0, 0}},
       {0, 1, 1, 2, 1, 1, 3}},
      {"Bezier, two contours",
       PPrism::stBezier,
       {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {5, 5}, {6, 5}, {7, 5}, {5, 5}},
       {0, 1, 1, 3, 0, 1, 1, 3}},
  };
  for (const TRoleRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    TShapeScene Scene;
    PPrism *Prism = Scene.Add<PPrism>("P");
    // A new prism brings points of its own, so the count is first grown or shrunk to the row's
    // before the coordinates are written.
    while (Prism->Count() < static_cast<int>(Row.Points.size()))
      Prism->AddPoint(PPrism::PXZPoint());
    while (Prism->Count() > static_cast<int>(Row.Points.size()))
      Prism->RemovePoint(Prism->Count() - 1);
    for (int I = 0; I < Prism->Count(); ++I)
      Prism->SetPoint(I, PPrism::PXZPoint(Row.Points[I].first, Row.Points[I].second));
    // The type is set once the row's points are in place, because each spline type has its own
    // minimum count.
    Prism->SetSplineType(Row.Spline);
    std::vector<int> Roles;
    for (int I = 0; I < Prism->Count(); ++I)
      Roles.push_back(PrismPointRole(*Prism, I));
    EXPECT_EQ(Roles, Row.Roles);
    try {
      // Count() is one past the last valid index, the smallest one that must be refused.
      PrismPointRole(*Prism, Prism->Count());
      ADD_FAILURE() << "a node beyond the points passed";
    } catch (const std::exception &Error) {
      EXPECT_NE(std::string(Error.what()).find("'c <= (unsigned int) FPrism->Count()'"),
                std::string::npos);
    }
  }
}

TEST(PrismForm, LoadsTheSettingsAndRefusesSplinesWithTooFewPoints) {
  TPrismForm B;
  TRVLPrismDialogForm &F = B.F();
  B.S->SetSturm(true);
  B.S->SetDivisions(7);
  B.S->SetSweepType(PPrism::stConicSweep);
  // Frame 10 lies half-way between the keys at 0 and 20, so the field must show (2.5 + 4.5) / 2 =
  // 3.5, a value that no key holds.
  Animate(B.S->Height2(), {{0, 2.5}, {20, 4.5}});
  B.Host.Frame = 10;
  // The settings above were written straight to the prism, past the dialog, so the form has to be
  // told to read them again.
  B.D.Reload();
  EXPECT_EQ(F.RVLComboBox_Interpolation->ItemIndex(), 0);
  EXPECT_EQ(F.RVLComboBox_Sweep->ItemIndex(), 1);
  EXPECT_TRUE(F.CheckBox_Sturm->isChecked());
  EXPECT_FALSE(F.CheckBox_Open->isChecked());
  EXPECT_EQ(F.RVLSpinEdit_Divisions->GetValue(), 7);
  EXPECT_EQ(F.RVLEdit_Height2->Value(), 3.5);
  EXPECT_EQ(F.RVLEdit_Height1->Value(), 0.0);
  // Five points: cubic (six) is refused, quadratic (five) and Bezier (four) are offered.
  B.S->RemovePoint(5);
  // No Reload follows the removal: the combo box must judge each item by the prism's present count
  // when asked.
  std::vector<bool> Enabled;
  for (int I = 0; I < 4; ++I)
    Enabled.push_back(F.RVLComboBox_Interpolation->IsItemEnabled(I));
  EXPECT_EQ(Enabled, (std::vector<bool>{true, true, false, true}));
  EXPECT_TRUE(F.RVLComboBox_Sweep->IsItemEnabled(0));
  EXPECT_TRUE(F.RVLComboBox_Sweep->IsItemEnabled(1));
}

// A user's choice of an item in a combo box.
void ChoosePrismItem(TRVLComboBox *Combo, int Index) {
  // Setting the index from code does not emit activated, which Qt reserves for a user's choice, so
  // the signal is sent by hand.
  Combo->setCurrentIndex(Index);
  emit Combo->activated(Index);
}

struct TSettingRow {
  const char *Case;
  std::function<void(TRVLPrismDialogForm &)> Change;
  std::function<std::string(const PPrism &)> Read;
  std::string Before, After;
  // Whether the change notice must ask for a redraw; of the settings tested here, Sturm is the one
  // that doesn't.
  bool Redraw;
};

TEST(PrismForm, EverySettingIsOneUndoStep) {
  auto Int = [](int V) { return std::to_string(V); };
  const std::vector<TSettingRow> Rows = {
      {"Sturm", [](TRVLPrismDialogForm &F) { F.CheckBox_Sturm->click(); },
       [](const PPrism &P) { return std::string(P.Sturm() ? "on" : "off"); }, "off", "on", false},
      {"Open", [](TRVLPrismDialogForm &F) { F.CheckBox_Open->click(); },
       [](const PPrism &P) { return std::string(P.Open() ? "on" : "off"); }, "off", "on", true},
      {"divisions",
       [](TRVLPrismDialogForm &F) {
         // Selecting the old text makes the typed digit replace it; otherwise 9 would join the 4
         // already there. Return then commits the field.
         QLineEdit *Field = F.RVLSpinEdit_Divisions->EditPart();
         Field->selectAll();
         QTest::keyClicks(Field, "9");
         QTest::keyClick(Field, Qt::Key_Return);
       },
       [Int](const PPrism &P) { return Int(P.Divisions()); }, "4", "9", true},
      {"sweep", [](TRVLPrismDialogForm &F) { ChoosePrismItem(F.RVLComboBox_Sweep, 1); },
       [Int](const PPrism &P) { return Int(P.SweepType()); }, "0", "1", true},
      {"interpolation",
       [](TRVLPrismDialogForm &F) { ChoosePrismItem(F.RVLComboBox_Interpolation, 2); },
       [Int](const PPrism &P) { return Int(P.SplineType()); }, "0", "2", true},
  };
  for (const TSettingRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    TPrismForm B;
    EXPECT_EQ(Row.Read(*B.S), Row.Before);
    Row.Change(B.F());
    EXPECT_EQ(Row.Read(*B.S), Row.After);
    const std::string Change = Row.Redraw ? "change P1 redraw" : "change P1 quiet";
    // Comparing the whole log also catches a control that reports one choice twice.
    EXPECT_EQ(B.Host.Log, (TLog{Change}));
    EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object P1"}));
    B.Host.Manager.Undo(1);
    EXPECT_EQ(Row.Read(*B.S), Row.Before);
    B.Host.Manager.Redo(1);
    EXPECT_EQ(Row.Read(*B.S), Row.After);
    // The form shows what the prism holds again, without making a command of it.
    EXPECT_EQ(B.Host.Undos().size(), 1u);
  }
  // A refused spline choice falls back and makes no command.
  TPrismForm B;
  // With five points left, the same cubic choice that succeeded above with six must be refused.
  B.S->RemovePoint(5);
  ChoosePrismItem(B.F().RVLComboBox_Interpolation, 2);
  EXPECT_EQ(B.S->SplineType(), PPrism::stLinear);
  EXPECT_TRUE(B.Host.Undos().empty());
}

TEST(PrismForm, HeightsAtTheFrameWithKeys) {
  TPrismForm B;
  TRVLPrismDialogForm &F = B.F();
  // A plain height: value swapped by undo and redo.
  F.RVLEdit_Height1->selectAll();
  QTest::keyClicks(F.RVLEdit_Height1, "0.25");
  QTest::keyClick(F.RVLEdit_Height1, Qt::Key_Return);
  EXPECT_EQ(B.S->Height1().Value(-1), 0.25);
  EXPECT_EQ(B.Host.Log, (TLog{"change P1 redraw"}));
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.S->Height1().Value(-1), 0.0);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(B.S->Height1().Value(-1), 0.25);
  // An animated height without a key at the frame gets one, which undo takes away again.
  PFloatSequence *Sequence = Animate(B.S->Height2(), {{0, 1.0}, {20, 3.0}});
  B.Host.Frame = 5;
  B.D.Reload();
  B.Host.Log.clear();
  // The value between the keys is read before the edit rather than written as a constant, so the
  // undo check holds however the sequence interpolates.
  const double Between = B.S->Height2().Value(5);
  // The label tells an animated height with no key at this frame from a plain one, and turns to
  // tsKey once the edit adds a key.
  EXPECT_EQ(F.RVLParameterLabel_Height2->State(), tsSequence);
  EXPECT_EQ(F.RVLParameterLabel_Height1->State(), tsClear);
  F.RVLEdit_Height2->selectAll();
  QTest::keyClicks(F.RVLEdit_Height2, "7");
  QTest::keyClick(F.RVLEdit_Height2, Qt::Key_Return);
  EXPECT_TRUE(Sequence->HasKey(5));
  EXPECT_EQ(B.S->Height2().Value(5), 7.0);
  EXPECT_EQ(F.RVLParameterLabel_Height2->State(), tsKey);
  // Adding a key sends a second notice besides the change, because the number of keys differs, not
  // just a value.
  EXPECT_EQ(B.Host.Log, (TLog{"change P1 redraw", "key count P1"}));
  B.Host.Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(5));
  EXPECT_EQ(B.S->Height2().Value(5), Between);
  EXPECT_EQ(F.RVLParameterLabel_Height2->State(), tsSequence);
  // No Reload is called after the undo, so the field and label must have been refreshed by the
  // undo itself.
  EXPECT_EQ(F.RVLEdit_Height2->Value(), Between);
  B.Host.Manager.Redo(1);
  EXPECT_TRUE(Sequence->HasKey(5));
  // The labels ask for the parameter's menu on a right-button release only.
  B.Host.Log.clear();
  // Both height labels can share this handler: it is named after Height1 but must look at the
  // label passed in, so the menu asked for below is Height2's.
  F.RVLParameterLabel_Height1MouseUp(F.RVLParameterLabel_Height2, Qt::LeftButton, 1, 1);
  EXPECT_TRUE(B.Host.Log.empty());
  F.RVLParameterLabel_Height1MouseUp(F.RVLParameterLabel_Height2, Qt::RightButton, 1, 1);
  EXPECT_EQ(B.Host.Log, (TLog{"menu " + B.S->Height2().Interface().Caption()}));
}

} // namespace
} // namespace RVL
