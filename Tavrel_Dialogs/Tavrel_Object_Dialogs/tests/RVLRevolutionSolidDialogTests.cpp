// The profile editor of lathes and surfaces of revolution in the views: drags limited by the axis
// and, on a surface of revolution, by the neighbours' heights; insertion by a view click and
// deletion with undo and redo; the minimum point count by class and spline type; and the form with
// its settings and typed coordinates.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLatheDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLLatheDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLRevolutionSolidDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLRevolutionSolidDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSorDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSorDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

using TRevolutionXY = std::pair<double, double>;

// Gives a solid exactly the profile. A surface of revolution keeps its heights apart from the
// current neighbours on every change, so the points are set over several passes, alternately
// upward and downward, until every one stands where it is asked to.
void SetRevolutionProfile(PRevolutionSolid &Solid, const std::vector<TRevolutionXY> &Points) {
  // The loop neither reports nor repairs a profile that could not be reached, so tests that depend
  // on an exact start compare afterwards with ExpectRevolutionProfile. The points are passed with
  // their target order already valid: for a surface of revolution the heights must ascend by at
  // least the gap of 0.001.
  const int N = static_cast<int>(Points.size());
  // Each filler point is appended at a height of 1000 plus the current count, so that successive
  // fillers ascend and do not crowd each other before their real coordinates arrive.
  while (Solid.Count() < N)
    Solid.AddPoint(PRevolutionSolid::PXYPoint(1, 1000 + Solid.Count()));
  while (Solid.Count() > N)
    Solid.RemovePoint(Solid.Count() - 1);
  // N + 1 passes run, for up to N steps of a point being freed by its neighbour. Take heights 0,
  // 1, 2 that should become 5, 6, 7: the upward pass stops point 0 at 0.999 and point 1 at 1.999
  // but brings point 2 to 7; the downward pass then places 7, 6 and 5 in turn.
  for (int Pass = 0; Pass <= N; ++Pass)
    for (int K = 0; K < N; ++K) {
      const int I = Pass % 2 == 0 ? K : N - 1 - K;
      Solid.SetPoint(I, PRevolutionSolid::PXYPoint(Points[I].first, Points[I].second));
    }
}

void ExpectRevolutionProfile(const PRevolutionSolid &Solid,
                             const std::vector<TRevolutionXY> &Expected) {
  // This assertion guards the indexing of Expected below. It leaves only this helper, so the
  // calling test goes on after a wrong count.
  ASSERT_EQ(Solid.Count(), static_cast<int>(Expected.size()));
  for (int I = 0; I < Solid.Count(); ++I) {
    SCOPED_TRACE("point " + std::to_string(I));
    EXPECT_NEAR(Solid.Point(I).X(), Expected[I].first, 1e-6);
    EXPECT_NEAR(Solid.Point(I).Y(), Expected[I].second, 1e-6);
  }
}

// Runs a call that must fail one of the program's checks, and recognises the check by the message
// of the exception. Text is the condition as written in the source, so renaming a variable in that
// condition breaks the tests that name it.
void ExpectRevolutionCheck(const std::function<void()> &Call, const std::string &Text,
                           const std::string &Unit) {
  try {
    Call();
    ADD_FAILURE() << "no check failed, expected " << Text;
  } catch (const std::exception &Error) {
    const std::string What = Error.what();
    // The quotes around the condition demand the whole expression, not a part of a longer one.
    // Likewise the full stop after the unit name keeps "RVLRevolutionSolidDialog" from matching
    // "RVLRevolutionSolidDialogForm".
    EXPECT_NE(What.find("'" + Text + "'"), std::string::npos) << What;
    EXPECT_NE(What.find("File: " + Unit + "."), std::string::npos) << What;
  }
}

// The spline control on a lathe or a surface of revolution in a scene, or in a CSG object beside
// a box, with its host.
struct TRevolutionBench {
  // Members are initialised in the order of their declaration, and this constructor relies on it:
  // the scene must exist before it can add objects, Csg before it is passed as the parent of S,
  // and D before Host is attached to it. The casts give both branches of the conditional one
  // common pointer type.
  explicit TRevolutionBench(bool Sor, bool InCsg = false)
      : Csg(InCsg ? Scene.Add<PCSG>("Csg1") : nullptr),
        S(Sor ? static_cast<PRevolutionSolid *>(Scene.Add<PSor>("R1", Csg))
              : static_cast<PRevolutionSolid *>(Scene.Add<PLathe>("R1", Csg))),
        Host(D) {
    // The box gives the CSG a second operand next to the solid.
    if (Csg != nullptr)
      Scene.Add<PBox>("Box1", Csg);
    D.SetEditionTarget(S);
  }

  TShapeScene Scene;
  // Null when the solid stands directly in the scene; the tests that evaluate the CSG ask for it
  // with InCsg.
  PCSG *Csg;
  PRevolutionSolid *S;
  TRVLRevolutionSolidDialog D;
  THost Host;
};

// A 200 x 200 front view: (x, y) lands on the pixel (100 + 10 x, 100 + 10 y).
TRVLViewClickInfo RevolutionFrontView(const QPoint &Click) {
  TRVLViewClickInfo Info;
  // One unit becomes 0.1 of the half width of 100 pixels, hence 10 pixels. The point (2, 1) is
  // therefore drawn at (120, 110).
  Info.Projection.LoadScale(0.1, 0.1, 0.1);
  Info.Viewport.Left = 0;
  Info.Viewport.Top = 200;
  Info.Viewport.Right = 200;
  Info.Viewport.Bottom = 0;
  Info.Point = Click;
  return Info;
}

// Gives the caption and state of the deletion verb as one string, so a single comparison covers
// both. The verb is found by its position 1 in the list, so inserting a verb before it breaks the
// callers.
std::string RevolutionDeleteVerb(TRVLCustomInnerTransformDialog &Dialog) {
  TRVLVerbs Verbs;
  Dialog.GetVerbs(Verbs);
  const TRVLVerb &V = Verbs.Verb(1);
  return V.Caption + (V.Enabled ? " on" : " off");
}

// The common starting profile. Its heights ascend, so both classes can hold it, and its gaps
// differ (1, 1 and 1.5), so the most constrained point of a group can be told from the others.
const std::vector<TRevolutionXY> RevolutionFour = {{1, 0}, {2, 1}, {3, 2}, {1, 3.5}};

// One drag: the selected points, the total displacement asked for, and the whole profile expected
// afterwards, including the points that must not move.
struct TRevolutionDragRow {
  const char *Case;
  bool Sor;
  std::set<int> Selected;
  float DX, DY;
  bool Snapping; // the host's snap adds 0.5 to every coordinate
  std::vector<TRevolutionXY> After;
};

// A drag is cut to the largest displacement that every selected point can make, and the group then
// moves as one. For the sor group {0, 2} raised by 1.2, point 0 has 1 - 0.001 - 0 = 0.999 of room
// and point 2 has 3.5 - 0.001 - 2 = 1.499, so both rise by 0.999. The axis limits x in the same
// way: points at x = 1 and x = 3 moved by -2 both go by -1.
TEST(RevolutionSolidDialog, DragsAreLimitedForTheWholeGroup) {
  // In the snapped sor row the limit comes before the snap: the height is cut to 1.999, the snap
  // lifts it to 2.499, and SetPoint brings it back to 1.999, while x simply becomes 2.5. In the
  // snapped lathe row the axis cuts -4 to -1, so the x values 0 and 1 become 0.5 and 1.5, and the
  // heights 1 and 2 become 1.5 and 2.5.
  const std::vector<TRevolutionDragRow> Rows = {
      {"lathe point onto the axis", false, {1}, -5, 0, false, {{1, 0}, {0, 1}, {3, 2}, {1, 3.5}}},
      {"lathe points at 1 and 3 by -2: both by -1",
       false,
       {0, 2},
       -2,
       0,
       false,
       {{0, 0}, {2, 1}, {2, 2}, {1, 3.5}}},
      {"lathe point up past its neighbour",
       false,
       {1},
       0,
       5,
       false,
       {{1, 0}, {2, 6}, {3, 2}, {1, 3.5}}},
      {"sor point up stops below its neighbour",
       true,
       {1},
       0,
       5,
       false,
       {{1, 0}, {2, 1.999}, {3, 2}, {1, 3.5}}},
      {"sor point down stops above its neighbour",
       true,
       {2},
       0.5,
       -5,
       false,
       {{1, 0}, {2, 1}, {3.5, 1.001}, {1, 3.5}}},
      {"sor top point rises freely", true, {3}, 0, 5, false, {{1, 0}, {2, 1}, {3, 2}, {1, 8.5}}},
      {"sor bottom point sinks freely",
       true,
       {0},
       0,
       -5,
       false,
       {{1, -5}, {2, 1}, {3, 2}, {1, 3.5}}},
      {"sor group: the most constrained point decides",
       true,
       {0, 2},
       0,
       1.2f,
       false,
       {{1, 0.999}, {2, 1}, {3, 2.999}, {1, 3.5}}},
      {"sor group against the axis and a neighbour",
       true,
       {0, 3},
       -3,
       -2,
       false,
       {{0, -1.499}, {2, 1}, {3, 2}, {0, 2.001}}},
      {"snapped past the limit: the kernel keeps the gap",
       true,
       {1},
       0,
       5,
       true,
       {{1, 0}, {2.5, 1.999}, {3, 2}, {1, 3.5}}},
      {"snapped lathe: no limit but the axis",
       false,
       {0, 1},
       -4,
       1,
       true,
       {{0.5, 1.5}, {1.5, 2.5}, {3, 2}, {1, 3.5}}},
  };
  for (const TRevolutionDragRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    // A new bench for each row keeps the selection, the undo list and the snap handler from
    // leaking into the next.
    TRevolutionBench B(Row.Sor);
    SetRevolutionProfile(*B.S, RevolutionFour);
    ExpectRevolutionProfile(*B.S, RevolutionFour);
    std::set<int> Kinds;
    if (Row.Snapping)
      B.D.OnRequestSnapQuantize = [&Kinds](TRVLCustomSnapper::PSnapType Type, double &Value,
                                           double Offset) {
        // The kinds are gathered in a set, so the comparison after the drag also shows that all
        // requests of one drag used the same kind.
        Kinds.insert(static_cast<int>(Type));
        // The handler must write the snapped result back through the reference; the offset is
        // added first, and the extra 0.5 makes the snap visible in the expected profile.
        Value = Value + Offset + 0.5;
      };
    for (int I : Row.Selected)
      B.D.AddToSelection(I);
    B.D.DoOnStartMouseEdition(0);
    // The half-way move shows that displacements are measured from the start and not added up: the
    // top point at 3.5 must end at 3.5 + 5 = 8.5, not at 3.5 + 2.5 + 5 = 11. The third argument,
    // 9, leaves no trace in any expected profile.
    B.D.DoOnMouseEdition(Row.DX / 2, Row.DY / 2, 9, 0);
    B.D.DoOnMouseEdition(Row.DX, Row.DY, 9, 0); // the whole displacement since the start
    B.D.DoOnFinishMouseEdition();
    ExpectRevolutionProfile(*B.S, Row.After);
    if (Row.Snapping) {
      // A single dragged point asks for snap type 5, a group for type 4.
      EXPECT_EQ(Kinds, (std::set<int>{Row.Selected.size() == 1 ? 5 : 4}));
    }
    // Two moves between start and finish still make one undo step.
    EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object R1"}));
    B.Host.Manager.Undo(1);
    ExpectRevolutionProfile(*B.S, RevolutionFour);
    B.Host.Manager.Redo(1);
    // Redo must bring back the limited profile, not the displacement that was asked for.
    ExpectRevolutionProfile(*B.S, Row.After);
  }
}

// Covers the life of the command behind a drag: the start creates it, the finish ends it, and
// neither a second start nor a move outside that span is accepted.
TEST(RevolutionSolidDialog, PressWithoutMoveAndTheDragChecks) {
  TRevolutionBench B(true);
  SetRevolutionProfile(*B.S, RevolutionFour);
  B.D.Select(1);
  B.D.DoOnStartMouseEdition(0);
  // The failed second start leaves the first drag open, so the finish below still has a command to
  // end.
  ExpectRevolutionCheck([&] { B.D.DoOnStartMouseEdition(0); }, "Command == NULL",
                        "RVLRevolutionSolidDialog");
  B.D.DoOnFinishMouseEdition();
  // Nothing was moved, so the finish leaves no undo step.
  EXPECT_TRUE(B.Host.Undos().empty());
  ExpectRevolutionProfile(*B.S, RevolutionFour);
  // A move with a selection but no drag begun fails its check.
  ExpectRevolutionCheck([&] { B.D.DoOnMouseEdition(1, 1, 0, 0); }, "Command != NULL",
                        "RVLRevolutionSolidDialog");
  // Any other object than a revolution solid fails the cast's check.
  TRVLRevolutionSolidDialog Other;
  PBox *Box = B.Scene.Add<PBox>("Box1");
  // Setting a box as the target is accepted; the check fails only once the dialog needs the solid,
  // here for counting its control points.
  Other.SetEditionTarget(Box);
  ExpectRevolutionCheck([&] { Other.GetInnerControlsCount(); }, "MyRevolutionSolid != NULL",
                        "RVLRevolutionSolidDialog");
}

// One selection on a solid of Count points, with Enabled telling whether deleting it leaves enough
// of them.
struct TRevolutionVerbRow {
  const char *Case;
  bool Sor;
  int Count;
  // Used for lathes only; the sor rows carry a linear type that is not applied.
  PLathe::Spline_Type Spline;
  std::set<int> Selected;
  bool Enabled;
};

// Deletion is allowed while the points left are at least the minimum. The rows pin that minimum
// from both sides where they can: a sor of 5 may lose one (4 left) but not two (3 left); a linear
// lathe of 3 may go down to 2 but not to 1; a quadratic one may go from 4 to 3 but not from 3 to
// 2; a cubic one of 4 may lose none.
TEST(RevolutionSolidDialog, DeletionFollowsTheMinimumOfClassAndSpline) {
  const std::vector<TRevolutionVerbRow> Rows = {
      {"sor of 4, one selected", true, 4, PLathe::stLinear, {0}, false},
      {"sor of 5, one selected", true, 5, PLathe::stLinear, {2}, true},
      {"sor of 5, two selected", true, 5, PLathe::stLinear, {0, 4}, false},
      {"linear lathe of 3, one selected", false, 3, PLathe::stLinear, {0}, true},
      {"linear lathe of 3, two selected", false, 3, PLathe::stLinear, {0, 1}, false},
      {"quadratic lathe of 3, one selected", false, 3, PLathe::stQuadratic, {1}, false},
      {"quadratic lathe of 4, one selected", false, 4, PLathe::stQuadratic, {1}, true},
      {"cubic lathe of 4, one selected", false, 4, PLathe::stCubic, {1}, false},
      {"bezier lathe of 5, one selected", false, 5, PLathe::stBezier, {1}, true},
      {"nothing selected", false, 5, PLathe::stLinear, {}, false},
  };
  for (const TRevolutionVerbRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    TRevolutionBench B(Row.Sor);
    std::vector<TRevolutionXY> Points;
    for (int I = 0; I < Row.Count; ++I)
      Points.emplace_back(1 + I, I);
    SetRevolutionProfile(*B.S, Points);
    // Only a lathe has a spline type, and the cast would be invalid on a sor. The type is set
    // after the points, when the lathe already has the count that the type needs.
    if (!Row.Sor)
      static_cast<PLathe *>(B.S)->SetSplineType(Row.Spline);
    for (int I : Row.Selected)
      B.D.AddToSelection(I);
    EXPECT_EQ(RevolutionDeleteVerb(B.D),
              std::string("Delete Selected Points") + (Row.Enabled ? " on" : " off"));
    // Here the verb is off because nothing is selected, not because of the minimum: 5 - 0 points
    // would satisfy the check, so neither of the branches below applies.
    if (Row.Selected.empty())
      continue;
    // The disabled verb is not the only guard. DeleteSelectedPoints called directly checks the
    // count itself, and does so before removing anything, as the unchanged count shows.
    if (!Row.Enabled) {
      ExpectRevolutionCheck(
          [&] { B.D.DeleteSelectedPoints(); },
          "MyRevolutionSolid->Count() - SelectionCount >= MyRevolutionSolid->MinPointCount()",
          "RVLRevolutionSolidDialog");
      EXPECT_EQ(B.S->Count(), Row.Count);
      continue;
    }
    std::string Delete = "Delete Selected Points";
    B.D.ExecuteMenuClick(Delete);
    EXPECT_EQ(B.S->Count(), Row.Count - static_cast<int>(Row.Selected.size()));
    // The deleted indices must leave the selection, since the same numbers may now belong to other
    // points.
    EXPECT_EQ(B.D.GetSelectionCount(), 0);
    B.Host.Manager.Undo(1);
    ExpectRevolutionProfile(*B.S, Points);
    B.Host.Manager.Redo(1);
    EXPECT_EQ(B.S->Count(), Row.Count - static_cast<int>(Row.Selected.size()));
  }
  // A locked solid offers none of the verbs.
  TRevolutionBench Locked(false);
  PLayer Layer;
  Layer.SetLocked(true);
  Locked.S->SetLayer(&Layer);
  TRVLVerbs Verbs;
  Locked.D.GetVerbs(Verbs);
  // Asserted rather than expected, because the verbs are read by index next.
  ASSERT_EQ(Verbs.Count(), 3);
  for (int I = 0; I < 3; ++I)
    EXPECT_FALSE(Verbs.Verb(I).Enabled);
  EXPECT_EQ(Verbs.Verb(2).Caption, "Insert Point");
  EXPECT_TRUE(Verbs.Verb(2).ViewTool);
  // The layer is declared after the bench and so is destroyed first; the solid must let go of it
  // before that.
  Locked.S->SetLayer(nullptr);
}

// A view click adds a point at the place on the profile nearest to the click, between the two ends
// of the segment it hits, provided the click is close enough.
TEST(RevolutionSolidDialog, ClickInsertsOnTheProfileWithUndoAndRedo) {
  for (bool Sor : {false, true}) {
    SCOPED_TRACE(Sor ? "sor" : "lathe");
    TRevolutionBench B(Sor);
    // Segment 1 runs from the pixel (120, 110) to (130, 120).
    SetRevolutionProfile(*B.S, RevolutionFour);
    B.D.Select(3);
    std::string Caption = "Insert Point";
    // The nearest place on the profile is the end of segment 1 at the pixel (130, 120), about 32
    // pixels away, so nothing is inserted and nothing reaches the undo list or the log.
    TRVLViewClickInfo Far = RevolutionFrontView({160, 110});
    B.D.ExecuteViewClick(Caption, Far);
    EXPECT_EQ(B.S->Count(), 4);
    // The click lies 6 pixels right and 5 down from the start of a 45 degree segment. Its foot on
    // the segment is (6 + 5) / 2 = 5.5 pixels along each axis, at (125.5, 115.5), which is the
    // point (2.55, 1.55).
    TRVLViewClickInfo Info = RevolutionFrontView({126, 115});
    B.D.ExecuteViewClick(Caption, Info);
    const std::vector<TRevolutionXY> After = {{1, 0}, {2, 1}, {2.55, 1.55}, {3, 2}, {1, 3.5}};
    ExpectRevolutionProfile(*B.S, After);
    // The selection follows its point.
    EXPECT_EQ(B.D.FInnerObjectIndices, (std::set<int>{4}));
    EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object R1"}));
    // One entry covers both clicks, so the far click announced no change.
    EXPECT_EQ(B.Host.Log, (TLog{"change R1 redraw"}));
    B.Host.Manager.Undo(1);
    ExpectRevolutionProfile(*B.S, RevolutionFour);
    // The index beyond the count is dropped; what is left drags.
    EXPECT_TRUE(B.D.FInnerObjectIndices.empty());
    B.Host.Manager.Redo(1);
    ExpectRevolutionProfile(*B.S, After);
    std::string Other = "Insert Sphere";
    ExpectRevolutionCheck([&] { B.D.ExecuteViewClick(Other, Info); }, "Caption == \"Insert Point\"",
                          "RVLRevolutionSolidDialog");
  }
}

// Undo and redo change the number of points behind the dialog's back, so a selection may name
// points that no longer exist. Such indices must count as not selected in every action that
// follows.
TEST(RevolutionSolidDialog, StaleSelectionAfterUndoneDeletionsNeverFails) {
  TRevolutionBench B(false);
  SetRevolutionProfile(*B.S, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}});
  B.D.Select(4);
  B.D.DeleteSelectedPoints();
  B.Host.Manager.Undo(1);
  B.D.Select(4);
  B.Host.Manager.Redo(1); // point 4 is gone again
  EXPECT_EQ(B.D.GetSelectionCount(), 0);
  B.D.DoOnStartMouseEdition(0);
  // With no valid selection the press begins no drag, so there is no command.
  EXPECT_EQ(B.D.Command, nullptr);
  // With an empty selection the deletion is a no-op and fails no check.
  B.D.DeleteSelectedPoints();
  EXPECT_EQ(B.S->Count(), 4);
}

// Dialogs are created by name through two factories; each name must be known to one of them and
// give the expected caption.
TEST(RevolutionSolidDialog, MainWindowInstancesAreTheSplineDialogs) {
  const std::vector<std::pair<const char *, const char *>> Rows = {
      {"RVLRevolutionSolidDialog_Modeller", "Spline Control"},
      {"RVLLatheDialog_Modeller", "Lathe"},
      {"RVLSorDialog_Modeller", "Sor"},
      {"RVLSphereSweepDialog_Modeller", "Sphere Sweep"},
  };
  for (const auto &[Name, Caption] : Rows) {
    SCOPED_TRACE(Name);
    std::unique_ptr<TRVLCustomObjectDialog> Dialog(NewShapeHandleDialog(Name, nullptr));
    // A null result means that the handle factory does not know the name, so the attribute factory
    // is asked next.
    if (Dialog == nullptr)
      Dialog.reset(NewShapeAttributeDialog(Name, nullptr));
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->Caption.toStdString(), Caption);
  }
  std::unique_ptr<TRVLCustomObjectDialog> Spline(
      NewShapeHandleDialog("RVLRevolutionSolidDialog_Modeller", nullptr));
  // The result is only a view of the object; Spline keeps the ownership.
  auto *D = dynamic_cast<TRVLRevolutionSolidDialog *>(Spline.get());
  ASSERT_NE(D, nullptr);
  EXPECT_EQ(D->GetInnerObjectName(3), "Control Point 3");
  EXPECT_TRUE(D->GetMultiSelect());
}

// The spline control's form on a new solid, with its host.
struct TRevolutionFormBench : TRevolutionBench {
  explicit TRevolutionFormBench(bool Sor, bool InCsg = false) : TRevolutionBench(Sor, InCsg) {
    // The base constructor has already set the target, so the expanded form opens on the solid.
    D.SetExpanded(true);
  }
  TRVLRevolutionSolidDialogForm &F() {
    return *static_cast<TRVLRevolutionSolidDialogForm *>(D.DialogForm());
  }
  TRVLPointTableModel &Table() { return *F().VirtualStringTree_Points->Points(); }
  QVariant Cell(int Row, int Column, int Role = Qt::DisplayRole) {
    return Table().data(Table().index(Row, Column), Role);
  }
  // Enters text as a cell editor would, through the model's edit role. The result of setData is
  // dropped; callers judge by the solid, the log and the undo list.
  void Type(int Row, int Column, const QString &Text) {
    Table().setData(Table().index(Row, Column), Text, Qt::EditRole);
  }
};

// Types into a spin field as a user does. The old text is selected first so that the keys replace
// it, and Return commits the value.
void CommitRevolutionSpin(TRVLSpinEdit *Field, const QString &Text) {
  QLineEdit *Edit = Field->EditPart();
  Edit->selectAll();
  QTest::keyClicks(Edit, Text);
  QTest::keyClick(Edit, Qt::Key_Return);
}

TEST(RevolutionSolidForm, ListShowsTheProfileLive) {
  TRevolutionFormBench B(true);
  SetRevolutionProfile(*B.S, RevolutionFour);
  // The profile was set on the solid itself and not through the dialog, so the form is told to
  // read it again.
  B.D.Reload();
  TRVLRevolutionSolidDialogForm &F = B.F();
  EXPECT_EQ(F.size(), QSize(232, 365));
  EXPECT_EQ(F.CheckBox_Sturm->text(), "Use Sturmian Root Solver");
  ASSERT_EQ(B.Table().rowCount(), 4);
  EXPECT_EQ(B.Table().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "y");
  EXPECT_EQ(B.Cell(3, 0).toString(), "Point 3");
  EXPECT_EQ(B.Cell(3, 2).toString(), "3.5");
  // Colours go by column: red for x, green for y, and the ordinary text colour for the name, which
  // turns orange when the point is selected.
  EXPECT_EQ(B.Cell(1, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(B.Cell(1, 2, Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
  EXPECT_EQ(B.Cell(1, 0, Qt::ForegroundRole).value<QColor>(),
            F.palette().color(QPalette::WindowText));
  B.D.Select(1);
  EXPECT_EQ(B.Cell(1, 0, Qt::ForegroundRole).value<QColor>(), QColor(255, 128, 0));
  // Only the coordinates can be typed; the name comes from the index.
  EXPECT_FALSE(B.Table().flags(B.Table().index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(B.Table().flags(B.Table().index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_TRUE(B.Cell(0, 0, Qt::DecorationRole).isNull());
}

// One text typed into a cell. Expected is the coordinate of that column afterwards, and Step tells
// whether the entry counts as a change.
struct TRevolutionTypedRow {
  const char *Text;
  int Column;
  double Expected;
  bool Step;
};

// Text is read with a decimal comma or as an expression, so "2*3" gives 6, and unreadable text
// leaves the value alone. A difference of 0.0004 is no change, one of 0.001 is. Values are cut to
// 10000000 either way, and x also to 0 at the axis. A lathe is used because its heights are not
// limited by the neighbours.
TEST(RevolutionSolidForm, TypedCoordinatesAndExactUndo) {
  // Point 1 starts at (2, 1) on a lathe.
  const std::vector<TRevolutionTypedRow> Rows = {
      {"1,5", 1, 1.5, true},        {"2*3", 2, 6, true},       {"abc", 1, 2, false},
      {"2.0004", 1, 2, false},      {"2.001", 1, 2.001, true}, {"1e9", 2, 10000000, true},
      {"-1e9", 2, -10000000, true}, {"-4", 1, 0, true},
  };
  for (const TRevolutionTypedRow &Row : Rows) {
    SCOPED_TRACE(Row.Text);
    TRevolutionFormBench B(false);
    SetRevolutionProfile(*B.S, RevolutionFour);
    B.D.Reload();
    B.Type(1, Row.Column, QString::fromLatin1(Row.Text));
    const PRevolutionSolid::PXYPoint P = B.S->Point(1);
    EXPECT_EQ(Row.Column == 1 ? P.X() : P.Y(), Row.Expected);
    EXPECT_EQ(B.Host.Undos().size(), Row.Step ? 1u : 0u);
    if (Row.Step) {
      EXPECT_EQ(B.Host.Log, (TLog{"change R1 redraw"}));
    } else {
      // An entry that changes nothing must not announce a change either.
      EXPECT_TRUE(B.Host.Log.empty());
    }
  }
  // Undo gives back the point exactly as the kernel held it, in double precision.
  TRevolutionFormBench B(false);
  // These values need more digits than a float or the text of a cell can carry, so the exact
  // comparison after the undo fails if the old point was kept in either form. Y is compared too,
  // although only x was typed.
  const double X = 1.2345678901234, Y = 0.1000000000007;
  B.S->SetPoint(2, PRevolutionSolid::PXYPoint(X, Y));
  B.Type(2, 1, "5");
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.S->Point(2).X(), X);
  EXPECT_EQ(B.S->Point(2).Y(), Y);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(B.S->Point(2).X(), 5.0);
  // A sor keeps the typed height 0.001 from the neighbour, and the list shows it.
  TRevolutionFormBench Sor(true);
  SetRevolutionProfile(*Sor.S, RevolutionFour);
  Sor.D.Reload();
  // The neighbour above stands at 2, so 9 ends at 2 - 0.001. The cell must show what the solid
  // kept, not what was typed.
  Sor.Type(1, 2, "9");
  EXPECT_EQ(Sor.Cell(1, 2).toString(), "1.999");
}

// One setting changed through the form. Read takes the value from the solid, not from the field,
// and Redraw tells whether the change alters the preview.
struct TRevolutionSettingRow {
  const char *Case;
  std::function<void(TRVLRevolutionSolidDialogForm &)> Change;
  std::function<int(const PRevolutionSolid &)> Read;
  int Before, After;
  bool Redraw;
};

TEST(RevolutionSolidForm, SturmSlicesAndDivisionsAreUndoable) {
  // The slices are kept between 8 and 32: 90 becomes 32 and 3 becomes 8. The Sturm setting leaves
  // the preview as it is, so it alone expects no redraw.
  const std::vector<TRevolutionSettingRow> Rows = {
      {"Sturm", [](TRVLRevolutionSolidDialogForm &F) { F.CheckBox_Sturm->click(); },
       [](const PRevolutionSolid &S) { return int(S.Sturm()); }, 0, 1, false},
      {"slices",
       [](TRVLRevolutionSolidDialogForm &F) { CommitRevolutionSpin(F.RVLSpinEdit_Slices, "20"); },
       [](const PRevolutionSolid &S) { return S.Slices(); }, 10, 20, true},
      {"slices above the kernel's range",
       [](TRVLRevolutionSolidDialogForm &F) { CommitRevolutionSpin(F.RVLSpinEdit_Slices, "90"); },
       [](const PRevolutionSolid &S) { return S.Slices(); }, 10, 32, true},
      {"slices below the kernel's range",
       [](TRVLRevolutionSolidDialogForm &F) { CommitRevolutionSpin(F.RVLSpinEdit_Slices, "3"); },
       [](const PRevolutionSolid &S) { return S.Slices(); }, 10, 8, true},
      {"divisions",
       [](TRVLRevolutionSolidDialogForm &F) { CommitRevolutionSpin(F.RVLSpinEdit_Divisions, "7"); },
       [](const PRevolutionSolid &S) { return S.Divisions(); }, 4, 7, true},
  };
  for (bool Sor : {false, true})
    for (const TRevolutionSettingRow &Row : Rows) {
      SCOPED_TRACE(std::string(Sor ? "sor " : "lathe ") + Row.Case);
      // Within a CSG, the object whose preview changed is evaluated anew.
      TRevolutionFormBench B(Sor, true);
      PCSG *Csg = B.Csg;
      PProgressReporter Reporter;
      // The CSG must be evaluated first; otherwise it could not be seen whether the change made it
      // out of date.
      Csg->Evaluate(Reporter, 0);
      ASSERT_TRUE(Csg->Evaluated());
      EXPECT_EQ(Row.Read(*B.S), Row.Before);
      Row.Change(B.F());
      EXPECT_EQ(Row.Read(*B.S), Row.After);
      EXPECT_EQ(Csg->Evaluated(), !Row.Redraw);
      // After a limited entry the field must fall back to the solid's value, for example 32 after
      // typing 90.
      EXPECT_EQ(B.F().RVLSpinEdit_Slices->GetValue(), B.S->Slices());
      EXPECT_EQ(B.Host.Log, (TLog{Row.Redraw ? "change R1 redraw" : "change R1 quiet"}));
      EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object R1"}));
      // Evaluated again so that the undo below has a current result to invalidate; without this
      // the check after it would hold for the redraw rows even if the undo did nothing to the CSG.
      Csg->Evaluate(Reporter, 0);
      B.Host.Log.clear();
      B.Host.Manager.Undo(1);
      EXPECT_EQ(Row.Read(*B.S), Row.Before);
      EXPECT_EQ(Csg->Evaluated(), !Row.Redraw);
      EXPECT_EQ(B.Host.Log, (TLog{Row.Redraw ? "change R1 redraw" : "change R1 quiet"}));
      B.Host.Manager.Redo(1);
      EXPECT_EQ(Row.Read(*B.S), Row.After);
      // The form shows what the solid holds again, without a command of its own.
      EXPECT_EQ(B.F().CheckBox_Sturm->isChecked(), B.S->Sturm());
      EXPECT_EQ(B.F().RVLSpinEdit_Divisions->GetValue(), B.S->Divisions());
      // If refreshing the fields were taken for user input, a second step would appear here.
      EXPECT_EQ(B.Host.Undos().size(), 1u);
    }
}

// A user's choice of an item in a combo box.
void ChooseRevolutionItem(TRVLComboBox *Combo, int Index) {
  // Qt sends activated only for a choice made by the user, not for a change of index from code, so
  // the signal is sent by hand.
  Combo->setCurrentIndex(Index);
  emit Combo->activated(Index);
}

TEST(LatheForm, InterpolationRefusesWhatThePointsCannotCarry) {
  TShapeScene Scene;
  auto *Lathe = Scene.Add<PLathe>("L1");
  TRVLLatheDialog D;
  THost Host(D);
  D.SetEditionTarget(Lathe);
  D.SetExpanded(true);
  auto &F = *static_cast<TRVLLatheDialogForm *>(D.DialogForm());
  EXPECT_EQ(F.size(), QSize(232, 54));
  EXPECT_EQ(F.RVLComboBox_Interpolation->HintWidth(), 120);
  // The items allowed match the minimum counts of the spline types: two points carry the linear
  // type only, three the quadratic as well, four all of them.
  const std::vector<std::pair<int, std::vector<bool>>> Rows = {
      {2, {true, false, false, false}},
      {3, {true, true, false, false}},
      {4, {true, true, true, true}},
  };
  for (const auto &[Count, Enabled] : Rows) {
    SCOPED_TRACE(Count);
    // All points may coincide, since a lathe does not keep its heights apart and only their number
    // matters here.
    SetRevolutionProfile(*Lathe, std::vector<TRevolutionXY>(Count, TRevolutionXY(1, 1)));
    std::vector<bool> Items;
    for (int I = 0; I < 4; ++I)
      Items.push_back(F.RVLComboBox_Interpolation->IsItemEnabled(I));
    EXPECT_EQ(Items, Enabled);
  }
  // A refused choice falls back and makes no command.
  SetRevolutionProfile(*Lathe, std::vector<TRevolutionXY>(3, TRevolutionXY(1, 1)));
  // Item 2 is the cubic type, which needs four points; the lathe has three.
  ChooseRevolutionItem(F.RVLComboBox_Interpolation, 2);
  EXPECT_EQ(Lathe->SplineType(), PLathe::stLinear);
  EXPECT_TRUE(Host.Undos().empty());
  // An allowed one is one undo step, undone and redone with a redraw.
  ChooseRevolutionItem(F.RVLComboBox_Interpolation, 1);
  EXPECT_EQ(Lathe->SplineType(), PLathe::stQuadratic);
  EXPECT_EQ(Host.Undos(), (std::vector<std::string>{"Edit Lathe"}));
  EXPECT_EQ(Host.Log, (TLog{"change L1 redraw"}));
  Host.Manager.Undo(1);
  EXPECT_EQ(Lathe->SplineType(), PLathe::stLinear);
  EXPECT_EQ(F.RVLComboBox_Interpolation->ItemIndex(), 0);
  Host.Manager.Redo(1);
  EXPECT_EQ(Lathe->SplineType(), PLathe::stQuadratic);
  EXPECT_EQ(F.RVLComboBox_Interpolation->ItemIndex(), 1);
  // The log has been growing since the first choice, so only its last entry belongs to the redo.
  EXPECT_EQ(Host.Log.back(), "change L1 redraw");
  EXPECT_EQ(Host.Undos().size(), 1u);
  // A cubic lathe of four points loses none in the spline control until its type goes down.
  SetRevolutionProfile(*Lathe, std::vector<TRevolutionXY>(4, TRevolutionXY(1, 1)));
  ChooseRevolutionItem(F.RVLComboBox_Interpolation, 2);
  TRVLRevolutionSolidDialog Spline;
  Spline.SetEditionTarget(Lathe);
  Spline.Select(0);
  // A cubic lathe needs all of its four points. Once the type is quadratic, 4 - 1 = 3 are enough
  // and the verb comes on, with no reload of the second dialog in between.
  EXPECT_EQ(RevolutionDeleteVerb(Spline), "Delete Selected Points off");
  ChooseRevolutionItem(F.RVLComboBox_Interpolation, 1);
  EXPECT_EQ(RevolutionDeleteVerb(Spline), "Delete Selected Points on");
  // Without a lathe every item is refused; a form handed another solid stays empty.
  TRVLLatheDialogForm Empty(&D);
  EXPECT_FALSE(Empty.RVLComboBox_Interpolation->IsItemEnabled(0));
  // A surface of revolution is not refused with a failed check here; the form merely holds no
  // lathe.
  Empty.Edit(Scene.Add<PSor>("S1"));
  EXPECT_EQ(Empty.Lathe(), nullptr);
  EXPECT_FALSE(Empty.RVLComboBox_Interpolation->IsItemEnabled(0));
}

TEST(SorForm, OpenIsOneStepEachClick) {
  TShapeScene Scene;
  auto *Sor = Scene.Add<PSor>("S1");
  TRVLSorDialog D;
  THost Host(D);
  // A form never given an object ignores clicks.
  TRVLSorDialogForm Loose(&D);
  // The click comes before any object is set, so the form has nothing to change and must leave the
  // undo list empty.
  Loose.CheckBox_Open->click();
  EXPECT_TRUE(Host.Undos().empty());
  D.SetEditionTarget(Sor);
  D.SetExpanded(true);
  auto &F = *static_cast<TRVLSorDialogForm *>(D.DialogForm());
  EXPECT_FALSE(F.CheckBox_Open->isChecked());
  // Two clicks return the surface to its first state, yet they stay two separate steps and are not
  // merged or cancelled out.
  F.CheckBox_Open->click();
  F.CheckBox_Open->click();
  EXPECT_FALSE(Sor->Open());
  EXPECT_EQ(Host.Undos(), (std::vector<std::string>{"Edit Sor", "Edit Sor"}));
  EXPECT_EQ(Host.Log, (TLog{"change S1 redraw", "change S1 redraw"}));
  // The first undo takes back the second click, so the surface is open again and the box must
  // follow it.
  Host.Manager.Undo(1);
  EXPECT_TRUE(Sor->Open());
  EXPECT_TRUE(F.CheckBox_Open->isChecked());
  Host.Manager.Undo(1);
  EXPECT_FALSE(Sor->Open());
  Host.Manager.Redo(1);
  EXPECT_TRUE(Sor->Open());
  // Loading makes no command.
  EXPECT_EQ(Host.Undos().size(), 1u);
  // Anything else than a surface of revolution fails the form's check.
  ExpectRevolutionCheck([&] { F.Edit(Scene.Add<PLathe>("L1")); }, "FSor != NULL",
                        "RVLSorDialogForm");
}

} // namespace
} // namespace RVL
