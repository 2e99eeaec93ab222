// The point editors of prisms and polygons in the views: selection, verbs, insertion by a view
// click, deletion and drags, each with undo and redo, and the selection kept free of stale indexes.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPolygonDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPrismDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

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

void ExpectPointListCheck(const std::function<void()> &Call, const std::string &Text,
                          const std::string &Unit) {
  try {
    Call();
    ADD_FAILURE() << "no check failed, expected " << Text;
  } catch (const std::exception &Error) {
    const std::string What = Error.what();
    EXPECT_NE(What.find("'" + Text + "'"), std::string::npos) << What;
    EXPECT_NE(What.find("File: " + Unit + "."), std::string::npos) << What;
  }
}

using TXZ = std::pair<double, double>;

// Gives a linear prism exactly the points.
void SetPrismPoints(PPrism &Prism, const std::vector<TXZ> &Points) {
  Prism.SetSplineType(PPrism::stLinear);
  const int N = static_cast<int>(Points.size());
  while (Prism.Count() < N)
    Prism.AddPoint(PPrism::PXZPoint());
  while (Prism.Count() > N)
    Prism.RemovePoint(Prism.Count() - 1);
  for (int I = 0; I < N; ++I)
    Prism.SetPoint(I, PPrism::PXZPoint(Points[I].first, Points[I].second));
}

void SetPolygonPoints(PPolygon &Polygon, const std::vector<TXZ> &Points) {
  const int N = static_cast<int>(Points.size());
  while (Polygon.Count() < N)
    Polygon.AddPoint(Vector3D());
  while (Polygon.Count() > N)
    Polygon.RemovePoint(Polygon.Count() - 1);
  for (int I = 0; I < N; ++I)
    Polygon.SetPoint(I, Vector3D(Points[I].first, 0.0, Points[I].second));
}

std::vector<TXZ> PrismPoints(const PPrism &Prism) {
  std::vector<TXZ> Points;
  for (int I = 0; I < Prism.Count(); ++I)
    Points.emplace_back(Prism.Point(I).X(), Prism.Point(I).Z());
  return Points;
}

std::vector<TXZ> PolygonPoints(const PPolygon &Polygon) {
  std::vector<TXZ> Points;
  for (int I = 0; I < Polygon.Count(); ++I)
    Points.emplace_back(Polygon.Point(I)[0], Polygon.Point(I)[2]);
  return Points;
}

// A dialog on a shape in a scene, with its host; no form unless asked for.
template <class Dialog, class Shape> struct TPointBench {
  TPointBench() : S(Scene.Add<Shape>("P1")), Host(D) { D.SetEditionTarget(S); }

  TShapeScene Scene;
  Shape *S;
  Dialog D;
  THost Host;
};

using TPrismBench = TPointBench<TRVLPrismDialog, PPrism>;
using TPolygonBench = TPointBench<TRVLPolygonDialog, PPolygon>;

// A 200 x 200 view: the top view maps (x, z) to the pixel (100 + 10 x, 100 + 10 z), the front
// view (x, y) to (100 + 10 x, 100 + 10 y).
TRVLViewClickInfo PointListView(const QPoint &Click, bool Front = false) {
  TRVLViewClickInfo Info;
  Info.Projection.LoadScale(0.1, 0.1, 0.1);
  if (!Front) {
    Matrix4D Top(0.0);
    Top[0][0] = 1;
    Top[1][2] = 1;
    Top[2][1] = -1;
    Top[3][3] = 1;
    Info.Camera = Top;
  }
  Info.Viewport.Left = 0;
  Info.Viewport.Top = 200;
  Info.Viewport.Right = 200;
  Info.Viewport.Bottom = 0;
  Info.Point = Click;
  return Info;
}

std::vector<std::string> VerbTexts(TRVLCustomInnerTransformDialog &Dialog) {
  TRVLVerbs Verbs;
  Dialog.GetVerbs(Verbs);
  std::vector<std::string> Texts;
  for (int I = 0; I < Verbs.Count(); ++I) {
    const TRVLVerb &V = Verbs.Verb(I);
    Texts.push_back(V.Caption + (V.Enabled ? " on" : " off") + (V.ViewTool ? " view" : "") + " " +
                    std::to_string(V.Cursor) + " " + std::to_string(V.ImageIndex));
  }
  return Texts;
}

TEST(PointListDialogs, MainWindowInstancesAreThePointEditors) {
  std::unique_ptr<TRVLCustomObjectDialog> Prism(
      NewShapeHandleDialog("RVLPrismDialog_Modeller", nullptr));
  std::unique_ptr<TRVLCustomObjectDialog> Polygon(
      NewShapeHandleDialog("RVLPolygonDialog_Modeller", nullptr));
  ASSERT_NE(dynamic_cast<TRVLPrismDialog *>(Prism.get()), nullptr);
  ASSERT_NE(dynamic_cast<TRVLPolygonDialog *>(Polygon.get()), nullptr);
  EXPECT_EQ(Prism->Caption.toStdString(), "Prism");
  EXPECT_EQ(Polygon->Caption.toStdString(), "Polygon");
  auto *P = static_cast<TRVLPrismDialog *>(Prism.get());
  EXPECT_TRUE(P->GetMultiSelect());
  EXPECT_EQ(P->GetInnerObjectName(7), "Control Point 7");
  EXPECT_EQ(static_cast<TRVLPolygonDialog *>(Polygon.get())->GetInnerObjectName(2),
            "Polygon Vertex 2");
  EXPECT_EQ(static_cast<TRVLPolygonDialog *>(Polygon.get())->GetInnerObjectImageIndex(0), -1);
}

TEST(PointListDialogs, ControlPointGlyphIsAddedOnce) {
  TRVLPrismDialog Dialog;
  EXPECT_EQ(Dialog.GetInnerObjectImageIndex(0), -1); // no image list yet
  TRVLImageList List;
  List.Images.append(QIcon());
  Dialog.ImageList = &List;
  EXPECT_EQ(Dialog.GetInnerObjectImageIndex(3), 1);
  EXPECT_EQ(Dialog.GetInnerObjectImageIndex(0), 1);
  ASSERT_EQ(List.Count(), 2);
  const QPixmap Glyph = List.Images[1].pixmap(16, 16);
  EXPECT_EQ(Glyph.size(), QSize(16, 16));
  EXPECT_FALSE(Glyph.toImage().isNull());
}

TEST(PointListDialogs, SelectionSetAndItsChecks) {
  TPrismBench B;
  SetPrismPoints(*B.S, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}});
  TRVLPrismDialog &D = B.D;
  D.Select(2);
  D.ToggleSelection();
  EXPECT_EQ(D.FInnerObjectIndices, (std::set<int>{0, 1, 3, 4}));
  D.RemoveFromSelection(3);
  D.AddToSelection(2);
  EXPECT_EQ(D.FInnerObjectIndices, (std::set<int>{0, 1, 2, 4}));
  EXPECT_EQ(D.GetSelectionCount(), 4);
  EXPECT_TRUE(D.GetSelected(4));
  EXPECT_FALSE(D.GetSelected(3));
  D.Select(1);
  EXPECT_EQ(D.FInnerObjectIndices, (std::set<int>{1}));
  const std::string Unit = "RVLPrismDialog";
  ExpectPointListCheck([&] { D.Select(5); }, "Index > -1 && Index < InnerControlsCount", Unit);
  ExpectPointListCheck([&] { D.AddToSelection(-1); }, "Index > -1 && Index < InnerControlsCount",
                       Unit);
  ExpectPointListCheck([&] { D.GetSelected(5); }, "Index > -1 && Index < InnerControlsCount", Unit);
  ExpectPointListCheck([&] { D.AddToSelection(1); },
                       "FInnerObjectIndices.find( Index ) == FInnerObjectIndices.end()", Unit);
  ExpectPointListCheck([&] { D.Deselect(0); },
                       "FInnerObjectIndices.find( Index ) != FInnerObjectIndices.end()", Unit);
  D.DeselectAll();
  EXPECT_EQ(D.GetSelectionCount(), 0);
  // Another shape than the dialog's kind fails the cast's check.
  TRVLPolygonDialog Other;
  Other.SetEditionTarget(B.S);
  ExpectPointListCheck([&] { Other.GetInnerControlsCount(); }, "MyPolygon != NULL",
                       "RVLPolygonDialog");
  // A new edition target never inherits the selection.
  D.Select(0);
  PPrism *Second = B.Scene.Add<PPrism>("P2");
  D.SetEditionTarget(Second);
  EXPECT_EQ(D.GetSelectionCount(), 0);
}

struct TVerbRow {
  int Count;
  std::set<int> Selected;
  bool Locked;
  bool DeleteEnabled;
};

TEST(PointListDialogs, VerbsEnableByCountMinimumAndLock) {
  const std::vector<TVerbRow> Rows = {
      {3, {0}, false, false},    {3, {}, false, false},    {4, {1}, false, true},
      {4, {1, 2}, false, false}, {5, {0, 4}, false, true}, {4, {1}, true, false},
  };
  for (bool Polygon : {false, true})
    for (const TVerbRow &Row : Rows) {
      SCOPED_TRACE(std::string(Polygon ? "polygon " : "prism ") + std::to_string(Row.Count) +
                   (Row.Locked ? " locked" : ""));
      TPrismBench Prisms;
      TPolygonBench Polygons;
      std::vector<TXZ> Points;
      for (int I = 0; I < Row.Count; ++I)
        Points.emplace_back(I, I * I);
      SetPrismPoints(*Prisms.S, Points);
      SetPolygonPoints(*Polygons.S, Points);
      TRVLCustomInnerTransformDialog &D =
          Polygon ? static_cast<TRVLCustomInnerTransformDialog &>(Polygons.D) : Prisms.D;
      for (int I : Row.Selected)
        D.AddToSelection(I);
      PLayer Layer;
      Layer.SetLocked(Row.Locked);
      (Polygon ? static_cast<PModel *>(Polygons.S) : Prisms.S)->SetLayer(&Layer);
      const std::string On = Row.Locked ? " off" : " on";
      EXPECT_EQ(VerbTexts(D),
                (std::vector<std::string>{"Toggle Selection" + On + " 0 -1",
                                          std::string("Delete Selected Points") +
                                              (Row.DeleteEnabled ? " on" : " off") + " 0 -1",
                                          "Insert Point" + On + " view -3 -1"}));
      (Polygon ? static_cast<PModel *>(Polygons.S) : Prisms.S)->SetLayer(nullptr);
    }
  // The minimum follows the prism's spline type: a Bezier prism needs four points.
  TPrismBench B;
  SetPrismPoints(*B.S, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}});
  B.S->SetSplineType(PPrism::stBezier);
  B.D.Select(0);
  EXPECT_EQ(VerbTexts(B.D)[1], "Delete Selected Points on 0 -1");
  B.D.AddToSelection(1);
  EXPECT_EQ(VerbTexts(B.D)[1], "Delete Selected Points off 0 -1");
}

struct TClickRow {
  const char *Case;
  QPoint Click;
  // The outline afterwards; empty when nothing is inserted.
  std::vector<TXZ> After;
};

const std::vector<TXZ> PointListSquare = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};

TEST(PointListDialogs, ClickInsertsOnTheNearestSegmentWithUndoAndRedo) {
  // The square's corners lie at the pixels (50, 50), (150, 50), (150, 150) and (50, 150).
  const std::vector<TClickRow> Prism = {
      {"on segment 0", {100, 50}, {{-5, -5}, {0, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {"4 pixels beside", {100, 54}, {{-5, -5}, {0, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {"5 pixels beside", {100, 55}, {}},
      {"a quarter along segment 1", {151, 75}, {{-5, -5}, {5, -5}, {5, -2.5}, {5, 5}, {-5, 5}}},
      {"before point 0, within reach", {46, 50}, {{-5, -5}, {-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {"before point 0, out of reach", {44, 50}, {}},
      {"past the last point", {50, 157}, {}},
      {"on point 1", {150, 50}, {{-5, -5}, {5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {"on the closing gap", {50, 100}, {}},
  };
  for (const TClickRow &Row : Prism) {
    SCOPED_TRACE(Row.Case);
    TPrismBench B;
    SetPrismPoints(*B.S, PointListSquare);
    std::string Caption = "Insert Point";
    TRVLViewClickInfo Info = PointListView(Row.Click);
    B.D.ExecuteViewClick(Caption, Info);
    if (Row.After.empty()) {
      EXPECT_EQ(PrismPoints(*B.S), PointListSquare);
      EXPECT_TRUE(B.Host.Undos().empty());
      EXPECT_TRUE(B.Host.Log.empty());
      continue;
    }
    EXPECT_EQ(PrismPoints(*B.S), Row.After);
    EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object P1"}));
    EXPECT_EQ(B.Host.Log, (TLog{"change P1 redraw"}));
    B.Host.Manager.Undo(1);
    EXPECT_EQ(PrismPoints(*B.S), PointListSquare);
    B.Host.Manager.Redo(1);
    EXPECT_EQ(PrismPoints(*B.S), Row.After);
  }
  const std::vector<TClickRow> Polygon = {
      {"on edge 0", {100, 50}, {{-5, -5}, {0, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {"on the closing edge", {50, 100}, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, 0}}},
      {"on vertex 0", {50, 50}, {{-5, -5}, {-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      {"far inside", {100, 100}, {}},
  };
  for (const TClickRow &Row : Polygon) {
    SCOPED_TRACE(std::string("polygon ") + Row.Case);
    TPolygonBench B;
    SetPolygonPoints(*B.S, PointListSquare);
    B.S->SetPoint(0, Vector3D(-5, 0.25, -5));
    std::string Caption = "Insert Point";
    TRVLViewClickInfo Info = PointListView(Row.Click);
    B.D.ExecuteViewClick(Caption, Info);
    if (Row.After.empty()) {
      EXPECT_EQ(B.S->Count(), 4);
      EXPECT_TRUE(B.Host.Undos().empty());
      continue;
    }
    EXPECT_EQ(PolygonPoints(*B.S), Row.After);
    B.Host.Manager.Undo(1);
    EXPECT_EQ(PolygonPoints(*B.S), PointListSquare);
    B.Host.Manager.Redo(1);
    EXPECT_EQ(PolygonPoints(*B.S), Row.After);
  }
  // The new vertex takes y from its edge's ends too: half-way along the closing edge from the
  // vertex at y 0 back to vertex 0 at y 0.25.
  TPolygonBench B;
  SetPolygonPoints(*B.S, PointListSquare);
  B.S->SetPoint(0, Vector3D(-5, 0.25, -5));
  std::string Caption = "Insert Point";
  TRVLViewClickInfo Info = PointListView({50, 100});
  B.D.ExecuteViewClick(Caption, Info);
  EXPECT_FLOAT_EQ(static_cast<float>(B.S->Point(4)[1]), 0.125f);
  std::string Other = "Toggle Selection";
  ExpectPointListCheck([&] { B.D.ExecuteViewClick(Other, Info); }, "Caption == \"Insert Point\"",
                       "RVLPolygonDialog");
}

TEST(PointListDialogs, ClicksMeetTheOutlineWhereItIsDrawn) {
  // Seen from the front, a linear prism's points are drawn at Height1 (here 2, the pixel row
  // 120) and a conic prism's at 1 (the row 110): a click on the drawn outline inserts there.
  for (bool Conic : {false, true}) {
    SCOPED_TRACE(Conic ? "conic" : "linear");
    TPrismBench B;
    SetPrismPoints(*B.S, {{-5, 0}, {5, 0}, {5, 3}});
    B.S->Height1().SetValue(2.0, -1);
    B.S->Height2().SetValue(3.0, -1);
    if (Conic)
      B.S->SetSweepType(PPrism::stConicSweep);
    std::string Caption = "Insert Point";
    TRVLViewClickInfo Info = PointListView({75, Conic ? 110 : 120}, true);
    B.D.ExecuteViewClick(Caption, Info);
    ASSERT_EQ(B.S->Count(), 4);
    EXPECT_EQ(PrismPoints(*B.S)[1], TXZ(-2.5, 0));
    // The height 0 where nothing is drawn takes no click.
    TRVLViewClickInfo Below = PointListView({80, 100}, true);
    B.D.ExecuteViewClick(Caption, Below);
    EXPECT_EQ(B.S->Count(), 4);
  }
}

TEST(PointListDialogs, DeletionIsOneStepWithUndoAndRedo) {
  TPrismBench B;
  const std::vector<TXZ> Six = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
  SetPrismPoints(*B.S, Six);
  B.D.Select(1);
  B.D.AddToSelection(3);
  std::string Delete = "Delete Selected Points";
  B.D.ExecuteMenuClick(Delete);
  EXPECT_EQ(PrismPoints(*B.S), (std::vector<TXZ>{{0, 0}, {2, 0}, {4, 0}, {5, 0}}));
  EXPECT_EQ(B.D.GetSelectionCount(), 0);
  EXPECT_EQ(B.Host.Undos(), (std::vector<std::string>{"Edit Object P1"}));
  B.Host.Manager.Undo(1);
  EXPECT_EQ(PrismPoints(*B.S), Six);
  B.Host.Manager.Redo(1);
  EXPECT_EQ(PrismPoints(*B.S), (std::vector<TXZ>{{0, 0}, {2, 0}, {4, 0}, {5, 0}}));
  B.Host.Manager.Undo(1);
  // The same on a polygon; a deletion past the minimum fails its check.
  TPolygonBench P;
  SetPolygonPoints(*P.S, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  P.D.Select(0);
  P.D.DeleteSelectedPoints();
  EXPECT_EQ(PolygonPoints(*P.S), (std::vector<TXZ>{{1, 0}, {1, 1}, {0, 1}}));
  P.Host.Manager.Undo(1);
  EXPECT_EQ(P.S->Count(), 4);
  P.D.Select(0);
  P.D.AddToSelection(1);
  ExpectPointListCheck([&] { P.D.DeleteSelectedPoints(); },
                       "MyPolygon->Count() - SelectionCount >= 3", "RVLPolygonDialog");
  EXPECT_EQ(P.S->Count(), 4);
  // An empty selection deletes nothing; an unknown caption does nothing.
  P.D.DeselectAll();
  P.D.DeleteSelectedPoints();
  std::string Unknown = "Unknown";
  P.D.ExecuteMenuClick(Unknown);
  EXPECT_EQ(P.S->Count(), 4);
  EXPECT_TRUE(P.Host.Undos().empty());
}

// Records every snap request: the kind and the value and displacement it was given.
struct TSnapLog {
  explicit TSnapLog(TRVLCustomInnerTransformDialog &Dialog) {
    Dialog.OnRequestSnapQuantize = [this](TRVLCustomSnapper::PSnapType Type, double &Value,
                                          double Offset) {
      Kinds.insert(static_cast<int>(Type));
      Value = Value + Offset + 0.5; // a visible snap
    };
  }
  std::set<int> Kinds;
};

TEST(PointListDialogs, DragsSnapByCountAndAreOneUndoStep) {
  for (bool Two : {false, true}) {
    SCOPED_TRACE(Two ? "two points" : "one point");
    TPrismBench B;
    SetPrismPoints(*B.S, {{0, 0}, {1, 0}, {1, 1}});
    TSnapLog Snaps(B.D);
    B.D.Select(1);
    if (Two)
      B.D.AddToSelection(2);
    B.D.DoOnStartMouseEdition(0);
    B.D.DoOnMouseEdition(1, 7, 2, 0);
    B.D.DoOnMouseEdition(2, 7, 3, 0); // the whole displacement since the start
    B.D.DoOnFinishMouseEdition();
    EXPECT_EQ(Snaps.Kinds, (std::set<int>{Two ? 4 : 5}));
    const std::vector<TXZ> Moved = Two ? std::vector<TXZ>{{0, 0}, {3.5, 3.5}, {3.5, 4.5}}
                                       : std::vector<TXZ>{{0, 0}, {3.5, 3.5}, {1, 1}};
    EXPECT_EQ(PrismPoints(*B.S), Moved);
    EXPECT_EQ(B.Host.Undos().size(), 1u);
    B.Host.Manager.Undo(1);
    EXPECT_EQ(PrismPoints(*B.S), (std::vector<TXZ>{{0, 0}, {1, 0}, {1, 1}}));
    B.Host.Manager.Redo(1);
    EXPECT_EQ(PrismPoints(*B.S), Moved);
  }
  // A polygon's dragged vertex lands on y = 0, whatever its y was and whatever DY is.
  TPolygonBench P;
  P.S->SetPoint(2, Vector3D(0, 4, 1));
  P.D.Select(2);
  P.D.DoOnStartMouseEdition(0);
  P.D.DoOnMouseEdition(1, 5, 1, 0);
  P.D.DoOnFinishMouseEdition();
  EXPECT_EQ(P.S->Point(2)[0], 1.0);
  EXPECT_EQ(P.S->Point(2)[1], 0.0);
  EXPECT_EQ(P.S->Point(2)[2], 2.0);
  P.Host.Manager.Undo(1);
  EXPECT_EQ(P.S->Point(2)[1], 4.0);
  // Press and release without a move: no step, nothing moved; a second start while one is open
  // fails its check.
  TPrismBench Still;
  const std::vector<TXZ> Before = PrismPoints(*Still.S);
  Still.D.Select(0);
  Still.D.DoOnStartMouseEdition(0);
  ExpectPointListCheck([&] { Still.D.DoOnStartMouseEdition(0); }, "Command == NULL",
                       "RVLPrismDialog");
  Still.D.DoOnFinishMouseEdition();
  EXPECT_EQ(Still.D.Command, nullptr);
  EXPECT_TRUE(Still.Host.Undos().empty());
  EXPECT_EQ(PrismPoints(*Still.S), Before);
  // A start without a selection builds nothing.
  Still.D.DeselectAll();
  Still.D.DoOnStartMouseEdition(0);
  EXPECT_EQ(Still.D.Command, nullptr);
}

TEST(PointListDialogs, SelectionNeverKeepsStaleIndexes) {
  // A click's insertion renumbers the selection behind the new point.
  TPrismBench B;
  SetPrismPoints(*B.S, PointListSquare);
  B.D.Select(0);
  B.D.AddToSelection(2);
  B.D.AddToSelection(3);
  std::string Caption = "Insert Point";
  TRVLViewClickInfo Info = PointListView({100, 50});
  B.D.ExecuteViewClick(Caption, Info);
  EXPECT_EQ(B.D.FInnerObjectIndices, (std::set<int>{0, 3, 4}));
  // Undo removes the inserted point: the index beyond the count goes, and a drag of what is left
  // works.
  B.Host.Manager.Undo(1);
  EXPECT_EQ(B.D.FInnerObjectIndices, (std::set<int>{0, 3}));
  B.D.DoOnStartMouseEdition(0);
  B.D.DoOnMouseEdition(1, 0, 0, 0);
  B.D.DoOnFinishMouseEdition();
  EXPECT_EQ(PrismPoints(*B.S), (std::vector<TXZ>{{-4, -5}, {5, -5}, {5, 5}, {-4, 5}}));
  // Undo of a deletion's redo: the selection of the removed points is gone before it can fail.
  TPolygonBench P;
  SetPolygonPoints(*P.S, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}});
  P.D.Select(4);
  P.D.DeleteSelectedPoints();
  P.Host.Manager.Undo(1);
  P.D.Select(4);
  P.Host.Manager.Redo(1);
  EXPECT_EQ(P.D.GetSelectionCount(), 0);
  P.D.DeleteSelectedPoints(); // nothing left to delete, no failed check
  EXPECT_EQ(P.S->Count(), 4);
}

} // namespace
} // namespace RVL
