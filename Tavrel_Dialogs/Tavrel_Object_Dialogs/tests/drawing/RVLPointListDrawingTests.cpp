// What the point editors draw in the views: the prism's outline for both sweeps with its points at
// the drawn height, the polygon's closed outline, the point indexes as picking names, the selected
// points in orange, and no points on a locked shape.

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPolygonDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPrismDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLRevolutionSolidDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSphereSweepDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/tests/RVLObjectDialogsTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;
using Testing::POffscreenContext;

using TPointMilli = std::tuple<long, long, long>;
using TPointSegment = std::pair<TPointMilli, TPointMilli>;

TPointMilli PointMilli(double X, double Y, double Z) {
  return {std::lround(X * 1000), std::lround(Y * 1000), std::lround(Z * 1000)};
}

// Back from the window of a 64 x 64 view over glOrtho(-4, 4, -4, 4, -4, 4).
TPointMilli PointFromWindow(const std::array<GLfloat, 3> &V) {
  // Valid only under SetUpPointView, where 8 pixels make a unit. Window x 48 gives 48 / 8 - 4 = 2,
  // and depth 0.5 gives Z = 0.
  return PointMilli(V[0] / 8.0 - 4, V[1] / 8.0 - 4, -(V[2] - 0.5) * 8);
}

// Ends are ordered, so the direction in which a line was drawn does not matter.
TPointSegment PointSegment(TPointMilli A, TPointMilli B) {
  return A < B ? TPointSegment{A, B} : TPointSegment{B, A};
}

// The segments of a strip through (x, y, z) = (P.x * S, Y, P.z * S) for the points.
void PointStrip(std::set<TPointSegment> &Into, const std::vector<std::pair<double, double>> &XZ,
                double S, double Y) {
  // S scales X and Z only, while Y is taken as given. Nothing joins the last point to the first,
  // so a closed outline has to repeat its first point.
  for (std::size_t I = 1; I < XZ.size(); ++I)
    Into.insert(PointSegment(PointMilli(XZ[I - 1].first * S, Y, XZ[I - 1].second * S),
                             PointMilli(XZ[I].first * S, Y, XZ[I].second * S)));
}

// NewDialog returns a new dialog that the caller must own. Outline is expected in both lock
// states, Points only when unlocked.
struct TPointDrawingRow {
  const char *Case;
  std::function<PModel *(TShapeScene &)> NewShape;
  std::function<TRVLCustomInnerTransformDialog *()> NewDialog;
  std::set<TPointSegment> Outline;
  std::set<TPointMilli> Points;
};

// Shared by all shapes but the polygon. It is an open list, so no segment from (-1, 0) back to (1,
// 0) is expected.
const std::vector<std::pair<double, double>> PointDrawingTriangle = {{1, 0}, {0, 1}, {-1, 0}};

PPrism *PointDrawingPrism(TShapeScene &Scene, bool Conic) {
  PPrism *Prism = Scene.Add<PPrism>("Prism1");
  // Points are taken from the end, so the lower indexes stay put. The three left over are then
  // overwritten, which needs a new prism to have at least three.
  while (Prism->Count() > 3)
    Prism->RemovePoint(Prism->Count() - 1);
  for (int I = 0; I < 3; ++I)
    Prism->SetPoint(
        I, PPrism::PXZPoint(PointDrawingTriangle[I].first, PointDrawingTriangle[I].second));
  Prism->Height1().SetValue(0.5, -1);
  // The upper height differs by sweep, 2 or 1.5, to match the outlines that PointDrawingRows
  // expects.
  Prism->Height2().SetValue(Conic ? 2.0 : 1.5, -1);
  if (Conic)
    Prism->SetSweepType(PPrism::stConicSweep);
  return Prism;
}

// A lathe whose profile is the triangle's points read as (x, y).
PLathe *PointDrawingLathe(TShapeScene &Scene) {
  PLathe *Lathe = Scene.Add<PLathe>("Lathe1");
  while (Lathe->Count() > 3)
    Lathe->RemovePoint(Lathe->Count() - 1);
  // X is moved by 1 so that the profile has no negative X: the points become (2, 0), (1, 1) and
  // (0, 0).
  for (int I = 0; I < 3; ++I)
    Lathe->SetPoint(I, PRevolutionSolid::PXYPoint(PointDrawingTriangle[I].first + 1,
                                                  PointDrawingTriangle[I].second));
  return Lathe;
}

PSphereSweep *PointDrawingSweep(TShapeScene &Scene) {
  PSphereSweep *Sweep = Scene.Add<PSphereSweep>("Sweep1");
  // One sphere is added to make three, so this relies on a new sweep starting with two. The test
  // expects exactly the names 0, 1 and 2.
  Sweep->AddSphere(PSphereSweep::PControlSphere());
  for (int I = 0; I < 3; ++I)
    Sweep->SetSphere(
        I, PSphereSweep::PControlSphere(static_cast<float>(PointDrawingTriangle[I].first), 0.5f,
                                        static_cast<float>(PointDrawingTriangle[I].second), 3.0f));
  return Sweep;
}

std::vector<TPointDrawingRow> PointDrawingRows() {
  // The lower and upper outlines have two segments each and three uprights join them, seven in
  // all.
  std::set<TPointSegment> Linear;
  PointStrip(Linear, PointDrawingTriangle, 1, 0.5);
  PointStrip(Linear, PointDrawingTriangle, 1, 1.5);
  for (const auto &[X, Z] : PointDrawingTriangle)
    Linear.insert(PointSegment(PointMilli(X, 0.5, Z), PointMilli(X, 1.5, Z)));
  // A conic section at height Y is scaled by Y: half size at 0.5, double at 2. The extra outline
  // at height 1 has the points at their own size, which is where the handles are expected.
  std::set<TPointSegment> Conic;
  PointStrip(Conic, PointDrawingTriangle, 0.5, 0.5);
  PointStrip(Conic, PointDrawingTriangle, 2, 2);
  PointStrip(Conic, PointDrawingTriangle, 1, 1);
  // The edges start at the apex in the origin and run to the upper outline: the point (1, 0) ends
  // at (2, 2, 0).
  for (const auto &[X, Z] : PointDrawingTriangle)
    Conic.insert(PointSegment(PointMilli(0, 0, 0), PointMilli(2 * X, 2, 2 * Z)));
  std::set<TPointSegment> Closed;
  // The first point is repeated to close the outline, which makes three segments. The row sets no
  // points, so these are the ones a new polygon starts with.
  PointStrip(Closed, {{-1, -1}, {1, -1}, {0, 1}, {-1, -1}}, 1, 0);
  // The profile lies in the XY plane, open.
  std::set<TPointSegment> Profile = {PointSegment(PointMilli(2, 0, 0), PointMilli(1, 1, 0)),
                                     PointSegment(PointMilli(1, 1, 0), PointMilli(0, 0, 0))};
  // The centres only, however large the radii.
  std::set<TPointSegment> Centres;
  // The height 0.5 is the Y given to every sphere. Their radius of 3 must leave no trace in the
  // outline.
  PointStrip(Centres, PointDrawingTriangle, 1, 0.5);
  return {
      {"linear prism",
       [](TShapeScene &S) -> PModel * { return PointDrawingPrism(S, false); },
       [] { return new TRVLPrismDialog; },
       Linear,
       {PointMilli(1, 0.5, 0), PointMilli(0, 0.5, 1), PointMilli(-1, 0.5, 0)}},
      {"conic prism",
       [](TShapeScene &S) -> PModel * { return PointDrawingPrism(S, true); },
       [] { return new TRVLPrismDialog; },
       Conic,
       {PointMilli(1, 1, 0), PointMilli(0, 1, 1), PointMilli(-1, 1, 0)}},
      {"polygon",
       [](TShapeScene &S) -> PModel * { return S.Add<PPolygon>("Polygon1"); },
       [] { return new TRVLPolygonDialog; },
       Closed,
       {PointMilli(-1, 0, -1), PointMilli(1, 0, -1), PointMilli(0, 0, 1)}},
      {"lathe profile",
       [](TShapeScene &S) -> PModel * { return PointDrawingLathe(S); },
       [] { return new TRVLRevolutionSolidDialog; },
       Profile,
       {PointMilli(2, 0, 0), PointMilli(1, 1, 0), PointMilli(0, 0, 0)}},
      {"sphere sweep",
       [](TShapeScene &S) -> PModel * { return PointDrawingSweep(S); },
       [] { return new TRVLSphereSweepDialog; },
       Centres,
       {PointMilli(1, 0.5, 0), PointMilli(0, 0.5, 1), PointMilli(-1, 0.5, 0)}},
  };
}

// The largest coordinate expected is 2, well inside the -4 to 4 that GL would otherwise clip.
void SetUpPointView() {
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-4, 4, -4, 4, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TEST(PointListDrawing, OutlinesPointsNamesAndLocks) {
  // The context must exist before the first GL call and is shared by all rows. Scene and dialog
  // are made anew for each row, so selection and layer do not carry over.
  POffscreenContext Context(64, 64);
  for (const TPointDrawingRow &Row : PointDrawingRows()) {
    SCOPED_TRACE(Row.Case);
    TShapeScene Scene;
    PModel *Model = Row.NewShape(Scene);
    // Takes ownership of the new dialog. As it is declared after the scene, it is destroyed before
    // the shape it edits.
    std::unique_ptr<TRVLCustomInnerTransformDialog> Dialog(Row.NewDialog());
    Dialog->SetEditionTarget(Model);
    for (const bool Locked : {false, true}) {
      SCOPED_TRACE(Locked ? "locked" : "unlocked");
      PLayer Layer;
      Layer.SetLocked(Locked);
      Model->SetLayer(&Layer);
      SetUpPointView();
      std::set<TPointSegment> Outline;
      std::vector<TPointMilli> Points;
      for (const auto &Primitive : POffscreenContext::Feedback([&] {
             glPushMatrix();
             Dialog->DrawInnerObjectControls(0);
             glPopMatrix();
           })) {
        // A strip's first segment comes with the reset token and the rest with the plain line
        // token, so testing for only one of them would lose edges.
        if (Primitive.Token == GL_POINT_TOKEN)
          Points.push_back(PointFromWindow(Primitive.Vertices[0]));
        else if (Primitive.Token == GL_LINE_TOKEN || Primitive.Token == GL_LINE_RESET_TOKEN)
          Outline.insert(PointSegment(PointFromWindow(Primitive.Vertices[0]),
                                      PointFromWindow(Primitive.Vertices[1])));
      }
      // Holds for both rounds, since a lock hides the points but not the outline.
      EXPECT_EQ(Outline, Row.Outline);
      std::vector<GLuint> Names;
      for (const auto &Hit : POffscreenContext::Select([&] {
             glPushMatrix();
             Dialog->DrawInnerObjectControls(0);
             glPopMatrix();
           }))
        Names.insert(Names.end(), Hit.Names.begin(), Hit.Names.end());
      if (Locked) {
        EXPECT_TRUE(Points.empty());
        EXPECT_TRUE(Names.empty());
      } else {
        EXPECT_EQ(Points.size(), 6u); // a white point with a black one over it, each
        // The set folds each white and black pair into one place, so six points must leave three.
        EXPECT_EQ(std::set<TPointMilli>(Points.begin(), Points.end()), Row.Points);
        // The list form also checks the order, and that both points of a pair fall into one hit.
        EXPECT_EQ(Names, (std::vector<GLuint>{0, 1, 2}));
      }
      // Takes the shape off the local layer before that is destroyed. The selection drawing below
      // then runs without a layer.
      Model->SetLayer(nullptr);
    }
    // Two selected points are one orange point each.
    Dialog->Select(0);
    // Points 0 and 2 are selected, leaving point 1 as the only one drawn in white and black.
    Dialog->AddToSelection(2);
    SetUpPointView();
    int Drawn = 0;
    for (const auto &Primitive :
         POffscreenContext::Feedback([&] { Dialog->DrawInnerObjectControls(0); }))
      Drawn += Primitive.Token == GL_POINT_TOKEN;
    // Two selected points at one each and one unselected at two: 2 + 2 = 4.
    EXPECT_EQ(Drawn, 4);
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
    // The dialog drops the shape before the scene of this row goes away.
    Dialog->SetEditionTarget(nullptr);
  }
}

} // namespace
} // namespace RVL
