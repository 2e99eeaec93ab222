// The sphere sweep's editor: spheres inserted by a view click with their radius interpolated,
// centre-only drags, deletion above the kernel's minimum, and the form's sphere list and settings,
// each with undo and redo.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereSweepDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereSweepDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

using TSweepSphere = std::array<float, 4>; // x, y, z, radius

// Gives a linear sweep exactly the spheres (radii unclamped, as the four-value constructor keeps).
void SetSweepSpheres(PSphereSweep &Sweep, const std::vector<TSweepSphere> &Spheres) {
  // Linear comes first because it accepts as few as two spheres, while the other splines need more
  // and would limit the removals below. A caller that wants another spline sets it afterwards.
  Sweep.SetSplineType(PSphereSweep::stLinear);
  const int N = static_cast<int>(Spheres.size());
  // At most one of the two loops does any work. The placeholder spheres added here are all
  // overwritten below, so their values do not matter.
  while (Sweep.Count() < N)
    Sweep.AddSphere(PSphereSweep::PControlSphere());
  while (Sweep.Count() > N)
    Sweep.RemoveSphere(Sweep.Count() - 1);
  for (int I = 0; I < N; ++I) {
    const TSweepSphere &S = Spheres[static_cast<std::size_t>(I)];
    Sweep.SetSphere(I, PSphereSweep::PControlSphere(S[0], S[1], S[2], S[3]));
  }
}

// The spheres are copied out as plain numbers, so a list taken before an edit stays as it was and
// can be compared after it and after undo.
std::vector<TSweepSphere> SweepSpheres(const PSphereSweep &Sweep) {
  std::vector<TSweepSphere> Spheres;
  for (int I = 0; I < Sweep.Count(); ++I) {
    const PSphereSweep::PControlSphere S = Sweep.Sphere(I);
    Spheres.push_back({S.X(), S.Y(), S.Z(), S.Radius()});
  }
  return Spheres;
}

// The sweep editor on a sweep in a scene, or in a CSG object beside a box, with its host and,
// when asked for, its form.
struct TSweepBench {
  // With InCsg false, Csg is null and the sweep goes into the scene without a CSG parent. The
  // members are built in the order declared, so Scene comes before the shapes, and D before the
  // Host that refers to it.
  explicit TSweepBench(bool WithForm = false, bool InCsg = false)
      : Csg(InCsg ? Scene.Add<PCSG>("Csg1") : nullptr), S(Scene.Add<PSphereSweep>("W1", Csg)),
        Host(D) {
    if (Csg != nullptr)
      Scene.Add<PBox>("Box1", Csg);
    D.SetEditionTarget(S);
    // Only a bench made with WithForm expands its dialog; F(), Table(), Cell() and Type() are for
    // such a bench.
    if (WithForm)
      D.SetExpanded(true);
  }
  TRVLSphereSweepDialogForm &F() {
    return *static_cast<TRVLSphereSweepDialogForm *>(D.DialogForm());
  }
  TRVLPointTableModel &Table() { return *F().VirtualStringTree_Spheres->Points(); }
  QVariant Cell(int Row, int Column, int Role = Qt::DisplayRole) {
    return Table().data(Table().index(Row, Column), Role);
  }
  void Type(int Row, int Column, const QString &Text) {
    // The text goes in through the model's edit role, the way a cell editor delivers it, without
    // opening an editor.
    Table().setData(Table().index(Row, Column), Text, Qt::EditRole);
  }

  TShapeScene Scene;
  PCSG *Csg;
  PSphereSweep *S;
  TRVLSphereSweepDialog D;
  THost Host;
};

// A 200 x 200 front view: (x, y) lands on the pixel (100 + 10 x, 100 + 10 y).
TRVLViewClickInfo SweepFrontView(const QPoint &Click) {
  TRVLViewClickInfo Info;
  // A scale of 0.1 maps x = 1 to 0.1 of the half width of 100 pixels, that is 10 pixels right of
  // the centre at 100. Top is larger than Bottom so that a growing y moves down the screen. Depth
  // does not shift the pixel.
  Info.Projection.LoadScale(0.1, 0.1, 0.1);
  Info.Viewport.Left = 0;
  Info.Viewport.Top = 200;
  Info.Viewport.Right = 200;
  Info.Viewport.Bottom = 0;
  Info.Point = Click;
  return Info;
}

struct TSweepClickRow {
  const char *Case;
  QPoint Click;
  std::vector<TSweepSphere> After; // empty: nothing inserted
};

TEST(SphereSweepDialog, ClickInsertsAnInterpolatedSphere) {
  const std::vector<TSweepSphere> Two = {{0, 0, 0, 1}, {2, 0, 0, 3}, {2, 4, 1, 0.5f}};
  // Half way from radius 1 to radius 3 gives 2. The second segment runs from pixel (120, 100) to
  // (120, 140), so a click at y = 110 is a quarter along: centre (2, 1, 0.25), radius 3 + 0.25 *
  // (0.5 - 3) = 2.375. A click on sphere 0 inserts a copy of it. Three pixels beside a segment
  // still counts, five do not, and neither does a point 10 pixels past the end.
  const std::vector<TSweepClickRow> Rows = {
      {"half way", {110, 100}, {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {2, 4, 1, 0.5f}}},
      {"on the centre of sphere 0",
       {100, 100},
       {{0, 0, 0, 1}, {0, 0, 0, 1}, {2, 0, 0, 3}, {2, 4, 1, 0.5f}}},
      {"a quarter up the second segment, 3 pixels beside",
       {123, 110},
       {{0, 0, 0, 1}, {2, 0, 0, 3}, {2, 1, 0.25f, 2.375f}, {2, 4, 1, 0.5f}}},
      {"5 pixels beside", {110, 105}, {}},
      {"past the last sphere", {120, 150}, {}},
  };
  for (const TSweepClickRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    TSweepBench B;
    SetSweepSpheres(*B.S, Two);
    std::string Caption = "Insert Sphere";
    TRVLViewClickInfo Info = SweepFrontView(Row.Click);
    B.D.ExecuteViewClick(Caption, Info);
    if (Row.After.empty()) {
      // A click that hits no segment must leave both the spheres and the undo list untouched.
      EXPECT_EQ(SweepSpheres(*B.S), Two);
      EXPECT_TRUE(B.Host.Undos().empty());
      continue;
    }
    EXPECT_EQ(SweepSpheres(*B.S), Row.After);
    EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object W1"}));
    EXPECT_EQ(B.Host.Log, (TLog{"change W1 redraw"}));
    B.Host.Manager.Undo(1);
    EXPECT_EQ(SweepSpheres(*B.S), Two);
    B.Host.Manager.Redo(1);
    EXPECT_EQ(SweepSpheres(*B.S), Row.After);
  }
  // The radius goes through the sphere's floor.
  TSweepBench B;
  // Between two radii of 0.0001 the interpolated one is also 0.0001, and the inserted sphere
  // raises it to 0.001.
  SetSweepSpheres(*B.S, {{0, 0, 0, 0.0001f}, {2, 0, 0, 0.0001f}});
  std::string Caption = "Insert Sphere";
  TRVLViewClickInfo Info = SweepFrontView({110, 100});
  B.D.ExecuteViewClick(Caption, Info);
  ASSERT_EQ(B.S->Count(), 3);
  EXPECT_EQ(B.S->Sphere(1).Radius(), 0.001f);
  std::string Other = "Insert Point";
  // The editor knows one view click command by its caption; any other caption is refused with an
  // exception.
  EXPECT_THROW(B.D.ExecuteViewClick(Other, Info), std::exception);
}

TEST(SphereSweepDialog, DragsMoveCentresOnlyInOneStep) {
  for (bool Two : {false, true}) {
    SCOPED_TRACE(Two ? "two spheres" : "one sphere");
    TSweepBench B;
    const std::vector<TSweepSphere> Start = {{0, 0, 0, 1}, {1, 1, 1, 2}, {2, 0, 0, 3}};
    SetSweepSpheres(*B.S, Start);
    std::set<int> Kinds;
    B.D.OnRequestSnapQuantize = [&Kinds](TRVLCustomSnapper::PSnapType Type, double &Value,
                                         double Offset) {
      Kinds.insert(static_cast<int>(Type));
      Value = Value + Offset;
    };
    B.D.Select(1);
    if (Two)
      B.D.AddToSelection(2);
    B.D.DoOnStartMouseEdition(0);
    // Each movement is measured from the start of the drag and replaces the one before. Sphere 1
    // goes from (1, 1, 1) by (0.5, -1, 2) to (1.5, 0, 3); had the two movements been added up, it
    // would stand at (2.5, 1, 4).
    B.D.DoOnMouseEdition(1, 1, 1, 0);
    B.D.DoOnMouseEdition(0.5f, -1, 2, 0);
    B.D.DoOnFinishMouseEdition();
    EXPECT_EQ(Kinds, (std::set<int>{Two ? 4 : 5}));
    const std::vector<TSweepSphere> Moved =
        Two ? std::vector<TSweepSphere>{{0, 0, 0, 1}, {1.5f, 0, 3, 2}, {2.5f, -1, 2, 3}}
            : std::vector<TSweepSphere>{{0, 0, 0, 1}, {1.5f, 0, 3, 2}, {2, 0, 0, 3}};
    EXPECT_EQ(SweepSpheres(*B.S), Moved);
    // Two mouse movements make one undo step, recorded for the drag as a whole.
    EXPECT_EQ(B.Host.Undos().size(), 1u);
    B.Host.Manager.Undo(1);
    EXPECT_EQ(SweepSpheres(*B.S), Start);
    B.Host.Manager.Redo(1);
    EXPECT_EQ(SweepSpheres(*B.S), Moved);
  }
  TSweepBench Still;
  const std::vector<TSweepSphere> Before = SweepSpheres(*Still.S);
  Still.D.Select(0);
  // A drag that starts and finishes without a movement between records no step.
  Still.D.DoOnStartMouseEdition(0);
  Still.D.DoOnFinishMouseEdition();
  EXPECT_TRUE(Still.Host.Undos().empty());
  EXPECT_EQ(SweepSpheres(*Still.S), Before);
}

std::string SweepDeleteVerb(TRVLSphereSweepDialog &Dialog) {
  TRVLVerbs Verbs;
  Dialog.GetVerbs(Verbs);
  // The delete command is the second of the three verbs. Its caption and its state are joined into
  // one string, so a single comparison checks both.
  const TRVLVerb &V = Verbs.Verb(1);
  return V.Caption + (V.Enabled ? " on" : " off");
}

struct TSweepVerbRow {
  const char *Case;
  int Count;
  PSphereSweep::Spline_Type Spline;
  std::set<int> Selected;
  bool Enabled;
};

TEST(SphereSweepDialog, DeletionKeepsTheKernelsMinimum) {
  // Linear sweeps keep at least two spheres and cubic ones at least four: 3 - 1 = 2 is allowed but
  // 3 - 2 = 1 is not, and 5 - 1 = 4 is allowed but 5 - 2 = 3 is not. With nothing selected the
  // verb is off as well.
  const std::vector<TSweepVerbRow> Rows = {
      {"new sweep, one selected", 2, PSphereSweep::stLinear, {0}, false},
      {"new sweep, none selected", 2, PSphereSweep::stLinear, {}, false},
      {"three linear, one selected", 3, PSphereSweep::stLinear, {1}, true},
      {"three linear, two selected", 3, PSphereSweep::stLinear, {0, 1}, false},
      {"five cubic, one selected", 5, PSphereSweep::stCubic, {4}, true},
      {"five cubic, two selected", 5, PSphereSweep::stCubic, {0, 4}, false},
      {"five B-spline, one selected", 5, PSphereSweep::stB, {2}, true},
  };
  for (const TSweepVerbRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    TSweepBench B;
    std::vector<TSweepSphere> Spheres;
    for (int I = 0; I < Row.Count; ++I)
      Spheres.push_back({float(I), 0, 0, 0.5f});
    SetSweepSpheres(*B.S, Spheres);
    // The spline is set after the spheres, because SetSweepSpheres leaves the sweep linear.
    B.S->SetSplineType(Row.Spline);
    for (int I : Row.Selected)
      B.D.AddToSelection(I);
    EXPECT_EQ(SweepDeleteVerb(B.D),
              std::string("Delete Selected Spheres") + (Row.Enabled ? " on" : " off"));
    // Calling the deletion directly must fail too, so the minimum does not rest on the disabled
    // menu entry alone. The row with nothing selected is left out of this check.
    if (!Row.Enabled && !Row.Selected.empty()) {
      EXPECT_THROW(B.D.DeleteSelectedSpheres(), std::exception);
    }
    EXPECT_EQ(B.S->Count(), Row.Count);
  }
  // Deleting spheres 1 and 3 of six is one step; undo brings both back with their radii.
  TSweepBench B;
  const std::vector<TSweepSphere> Six = {{0, 0, 0, 1},    {1, 0, 0, 2}, {2, 0, 0, 3},
                                         {3, 0, 0, 4.5f}, {4, 0, 0, 5}, {5, 0, 0, 6}};
  SetSweepSpheres(*B.S, Six);
  B.D.Select(1);
  B.D.AddToSelection(3);
  std::string Delete = "Delete Selected Spheres";
  B.D.ExecuteMenuClick(Delete);
  const std::vector<TSweepSphere> Four = {{0, 0, 0, 1}, {2, 0, 0, 3}, {4, 0, 0, 5}, {5, 0, 0, 6}};
  // Both indices refer to the list before the deletion. Removing sphere 1 moves the old sphere 3
  // to index 2, so a plain removal in rising order would take the sphere at x = 4 instead.
  EXPECT_EQ(SweepSpheres(*B.S), Four);
  EXPECT_EQ(B.D.GetSelectionCount(), 0);
  B.Host.Manager.Undo(1);
  EXPECT_EQ(SweepSpheres(*B.S), Six);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(SweepSpheres(*B.S), Four);
  // A stale index left by an undone insertion is dropped before a drag can fail on it.
  B.D.Select(3);
  std::string Insert = "Insert Sphere";
  TRVLViewClickInfo Info = SweepFrontView({105, 100});
  B.D.ExecuteViewClick(Insert, Info);
  // The new sphere enters at index 1 and pushes the selected sphere from 3 to 4. After the undo
  // only four spheres are left, index 4 no longer exists, and the selection must be empty.
  EXPECT_EQ(B.D.FInnerObjectIndices, (std::set<int>{4}));
  B.Host.Manager.Undo(1);
  EXPECT_TRUE(B.D.FInnerObjectIndices.empty());
  // A locked sweep offers none of the verbs.
  PLayer Layer;
  Layer.SetLocked(true);
  B.S->SetLayer(&Layer);
  TRVLVerbs Verbs;
  B.D.GetVerbs(Verbs);
  ASSERT_EQ(Verbs.Count(), 3);
  EXPECT_EQ(Verbs.Verb(2).Caption, "Insert Sphere");
  for (int I = 0; I < 3; ++I)
    EXPECT_FALSE(Verbs.Verb(I).Enabled);
  // Layer is declared after the bench and is destroyed before it, so the sweep has to let go of it
  // first.
  B.S->SetLayer(nullptr);
  EXPECT_EQ(B.D.GetInnerObjectName(2), "Control Sphere 2");
}

TEST(SphereSweepForm, ListShowsEverySphereLive) {
  TSweepBench B(true);
  TRVLSphereSweepDialogForm &F = B.F();
  EXPECT_EQ(F.size(), QSize(232, 377));
  ASSERT_EQ(B.Table().rowCount(), 2);
  EXPECT_EQ(B.Table().columnCount(), 4);
  EXPECT_EQ(B.Table().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "radius");
  EXPECT_EQ(B.Cell(0, 1).toString(), "-1.0");
  EXPECT_EQ(B.Cell(1, 3).toString(), "0.5");
  // The sphere is changed in the sweep itself and nothing is reloaded: the table reads the sweep
  // whenever it is asked. The cell rounds 1.23456 to three decimals.
  B.S->SetSphere(1, PSphereSweep::PControlSphere(1.23456f, 0, 0, 2));
  EXPECT_EQ(B.Cell(1, 0).toString(), "1.235");
  const std::vector<QColor> Colours = {Qt::red, QColor(0, 128, 0), Qt::blue,
                                       F.palette().color(QPalette::WindowText)};
  for (int Column = 0; Column < 4; ++Column) {
    EXPECT_EQ(B.Cell(0, Column, Qt::ForegroundRole).value<QColor>(), Colours[Column]);
    EXPECT_TRUE(B.Table().flags(B.Table().index(0, Column)) & Qt::ItemIsEditable);
  }
  // Three columns keep one width, the radius column takes what remains.
  QTreeView &Tree = *F.VirtualStringTree_Spheres;
  Tree.resize(300, 200);
  // The resize handler is called directly, so the column widths are set without waiting for a
  // resize event. The last column may differ from the others by the few pixels that do not divide
  // by four.
  F.VirtualStringTree_SpheresResize(&Tree);
  const int W = Tree.header()->sectionSize(0);
  EXPECT_EQ(Tree.header()->sectionSize(1), W);
  EXPECT_EQ(Tree.header()->sectionSize(2), W);
  EXPECT_NEAR(Tree.header()->sectionSize(3), W, 4);
}

// Step tells whether the text must make an undo step. Without one, Expected is the value that the
// cell had before.
struct TSweepTypedRow {
  const char *Text;
  int Column;
  float Expected;
  bool Step;
};

TEST(SphereSweepForm, TypedValues) {
  // Sphere 0 starts at (1, 0, 0) with radius 1.
  const std::vector<TSweepTypedRow> Rows = {
      {"0,25", 3, 0.25f, true}, {"0", 3, 0.001f, true},     {"2*3", 0, 6, true},
      {"abc", 0, 1, false},     {"1.0004", 0, 1, false},    {"1.001", 0, 1.001f, true},
      {"-2", 1, -2, true},      {"1e9", 2, 10000000, true},
  };
  for (const TSweepTypedRow &Row : Rows) {
    SCOPED_TRACE(Row.Text);
    TSweepBench B(true);
    SetSweepSpheres(*B.S, {{1, 0, 0, 1}, {2, 0, 0, 1}});
    B.D.Reload();
    B.Type(0, Row.Column, QString::fromLatin1(Row.Text));
    const TSweepSphere S = SweepSpheres(*B.S)[0];
    EXPECT_EQ(S[static_cast<std::size_t>(Row.Column)], Row.Expected);
    EXPECT_EQ(B.Host.Undos().size(), Row.Step ? 1u : 0u);
    if (!Row.Step)
      continue;
    EXPECT_EQ(B.Host.Log, (TLog{"change W1 redraw"}));
    B.Host.Manager.Undo(1);
    EXPECT_EQ(SweepSpheres(*B.S)[0], (TSweepSphere{1, 0, 0, 1}));
    B.Host.Manager.Redo(1);
    EXPECT_EQ(SweepSpheres(*B.S)[0][static_cast<std::size_t>(Row.Column)], Row.Expected);
  }
}

TEST(SphereSweepForm, SettingsRedrawAndReevaluateByTheirRules) {
  TSweepBench B(true, true);
  TRVLSphereSweepDialogForm &F = B.F();
  PProgressReporter Reporter;
  // Two spheres: only "Linear" is offered.
  std::vector<bool> Items;
  for (int I = 0; I < 3; ++I)
    Items.push_back(F.RVLComboBox_Interpolation->IsItemEnabled(I));
  EXPECT_EQ(Items, (std::vector<bool>{true, false, false}));
  // Divisions: the preview changes, the views redraw.
  B.Csg->Evaluate(Reporter, 0);
  QLineEdit *Divisions = F.RVLSpinEdit_Divisions->EditPart();
  Divisions->selectAll();
  QTest::keyClicks(Divisions, "9");
  QTest::keyClick(Divisions, Qt::Key_Return);
  EXPECT_EQ(B.S->Divisions(), 9);
  EXPECT_FALSE(B.Csg->Evaluated());
  EXPECT_EQ(B.Host.Log, (TLog{"change W1 redraw"}));
  // Tolerance: neither, also on undo; the kernel's range shows in the field.
  B.Csg->Evaluate(Reporter, 0);
  B.Host.Log.clear();
  F.RVLEdit_Tolerance->selectAll();
  QTest::keyClicks(F.RVLEdit_Tolerance, "5");
  QTest::keyClick(F.RVLEdit_Tolerance, Qt::Key_Return);
  EXPECT_EQ(B.S->Tolerance(), 1.0);
  EXPECT_EQ(F.RVLEdit_Tolerance->text(), "1.0");
  // The typed 5 is limited to 1.0. Unlike the divisions, the tolerance leaves the CSG object
  // evaluated and asks for no redraw, in both directions.
  EXPECT_TRUE(B.Csg->Evaluated());
  EXPECT_EQ(B.Host.Log, (TLog{"change W1 quiet"}));
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.S->Tolerance(), 0.000001);
  EXPECT_EQ(F.RVLEdit_Tolerance->text(), "0.000001");
  EXPECT_TRUE(B.Csg->Evaluated());
  EXPECT_EQ(B.Host.Log, (TLog{"change W1 quiet", "change W1 quiet"}));
  // This second undo reaches the divisions: they return to 4, and the CSG object is out of date
  // again.
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.S->Divisions(), 4);
  EXPECT_FALSE(B.Csg->Evaluated());
  EXPECT_EQ(F.RVLSpinEdit_Divisions->GetValue(), 4);
  // Four spheres allow every spline; a choice is one step, undone and redone.
  SetSweepSpheres(*B.S, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}});
  // The spheres were set past the form, so it must be reloaded before the combo box offers the
  // splines that four spheres allow.
  B.D.Reload();
  EXPECT_TRUE(F.RVLComboBox_Interpolation->IsItemEnabled(2));
  F.RVLComboBox_Interpolation->setCurrentIndex(2);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand.
  emit F.RVLComboBox_Interpolation->activated(2);
  EXPECT_EQ(B.S->SplineType(), PSphereSweep::stB);
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.S->SplineType(), PSphereSweep::stLinear);
  EXPECT_EQ(F.RVLComboBox_Interpolation->ItemIndex(), 0);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(B.S->SplineType(), PSphereSweep::stB);
  // A cubic sweep of five can lose one sphere, not two.
  B.S->AddSphere(PSphereSweep::PControlSphere(4, 0, 0, 1));
  // The spline is stB after the redo. Five spheres less one leaves four, which is enough; less two
  // leaves three, and the verb goes off.
  B.D.Select(0);
  EXPECT_EQ(SweepDeleteVerb(B.D), "Delete Selected Spheres on");
  B.D.AddToSelection(1);
  EXPECT_EQ(SweepDeleteVerb(B.D), "Delete Selected Spheres off");
}

} // namespace
} // namespace RVL
