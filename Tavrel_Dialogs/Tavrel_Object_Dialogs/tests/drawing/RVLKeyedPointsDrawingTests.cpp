// What the patch and triangle editors draw in the views: the patch's net of grid neighbours
// (drawn whether or not the patch is locked), the points with their indexes as picking names, and
// no points on a locked shape.

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBicubicBezierPatchDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTriangleDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/tests/RVLObjectDialogsTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;
using Testing::POffscreenContext;

using TKeyedMilli = std::tuple<long, long, long>;

// Back from the window of a 64 x 64 view over glOrtho(-4, 4, -4, 4, -4, 4).
TKeyedMilli KeyedFromWindow(const std::array<GLfloat, 3> &V) {
  // The inverse of SetUpKeyedView at 8 pixels a unit: window y 44 gives 44 / 8 - 4 = 1.5, stored
  // as 1500. Depth is negated because it grows as Z falls.
  return {std::lround((V[0] / 8.0 - 4) * 1000), std::lround((V[1] / 8.0 - 4) * 1000),
          std::lround(-(V[2] - 0.5) * 8 * 1000)};
}

// Reads the value at 0, the same number the drawing calls are given, so expected and drawn
// positions belong together.
TKeyedMilli KeyedMilliOf(const PVectorParameter &P) {
  return {std::lround(P.X().Value(0) * 1000), std::lround(P.Y().Value(0) * 1000),
          std::lround(P.Z().Value(0) * 1000)};
}

// Run before the passes of every round, as KeyedFromWindow is only valid for this viewport,
// projection and identity modelview matrix.
void SetUpKeyedView() {
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-4, 4, -4, 4, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The expected points come from the shapes themselves, so the test does not depend on their
// default coordinates as long as these lie within the view's -4 to 4.
TEST(KeyedPointsDrawing, NetPointsNamesAndLocks) {
  POffscreenContext Context(64, 64);
  TShapeScene Scene;
  auto *Patch = Scene.Add<PBicubicBezierPatch>("Patch1");
  auto *Triangle = Scene.Add<PTriangle>("Triangle1");
  // A raised corner, so that the net is not flat.
  Patch->Points(15)->Y().SetValue(1.5, -1);
  TRVLBicubicBezierPatchDialog PatchDialog;
  TRVLTriangleDialog TriangleDialog;
  PatchDialog.SetEditionTarget(Patch);
  TriangleDialog.SetEditionTarget(Triangle);
  // The pointers are borrowed: dialogs and shapes are declared before the rows and outlive them.
  struct TRow {
    const char *Case;
    TRVLCustomInnerTransformDialog *Dialog;
    PModel *Shape;
    std::set<std::pair<TKeyedMilli, TKeyedMilli>> Net;
    std::set<TKeyedMilli> Points;
  };
  std::set<std::pair<TKeyedMilli, TKeyedMilli>> Net;
  // Each entry is a pair of control point indexes. Ordering the ends lets the set drop edges
  // listed twice: a 4 x 4 grid has 4 x 3 edges along each direction, 24 in all.
  for (const auto &[A, B] : BicubicBezierPatchNetSegments()) {
    const TKeyedMilli From = KeyedMilliOf(*Patch->Points(A)), To = KeyedMilliOf(*Patch->Points(B));
    Net.insert(From < To ? std::pair{From, To} : std::pair{To, From});
  }
  std::set<TKeyedMilli> PatchPoints, Corners;
  for (int I = 0; I < 16; ++I)
    PatchPoints.insert(KeyedMilliOf(*Patch->Points(I)));
  for (const PVectorParameter *P : {&Triangle->V0(), &Triangle->V1(), &Triangle->V2()})
    Corners.insert(KeyedMilliOf(*P));
  const std::vector<TRow> Rows = {
      {"patch", &PatchDialog, Patch, Net, PatchPoints},
      {"triangle", &TriangleDialog, Triangle, {}, Corners},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Case);
    const int Count = Row.Dialog->GetInnerControlsCount();
    for (const bool Locked : {false, true}) {
      SCOPED_TRACE(Locked ? "locked" : "unlocked");
      PLayer Layer;
      Layer.SetLocked(Locked);
      Row.Shape->SetLayer(&Layer);
      SetUpKeyedView();
      // Lines counts each segment drawn while Segments keeps only the distinct ones, so repeated
      // drawing and wrong places are checked apart.
      int Lines = 0;
      std::set<std::pair<TKeyedMilli, TKeyedMilli>> Segments;
      std::set<TKeyedMilli> Points;
      for (const auto &Primitive :
           POffscreenContext::Feedback([&] { Row.Dialog->DrawInnerObjectControls(0); })) {
        if (Primitive.Token == GL_POINT_TOKEN) {
          // Points drawn over each other at one place count once.
          Points.insert(KeyedFromWindow(Primitive.Vertices[0]));
        } else if (Primitive.Token == GL_LINE_TOKEN || Primitive.Token == GL_LINE_RESET_TOKEN) {
          ++Lines;
          const TKeyedMilli A = KeyedFromWindow(Primitive.Vertices[0]),
                            B = KeyedFromWindow(Primitive.Vertices[1]);
          Segments.insert(A < B ? std::pair{A, B} : std::pair{B, A});
        }
      }
      // The net: 30 segments drawn, 24 of them distinct; none for the triangle.
      EXPECT_EQ(Lines, Row.Net.empty() ? 0 : 30);
      // Compared in both lock states: locking takes away the points but not the net.
      EXPECT_EQ(Segments, Row.Net);
      std::vector<GLuint> Names;
      for (const auto &Hit :
           POffscreenContext::Select([&] { Row.Dialog->DrawInnerObjectControls(0); }))
        Names.insert(Names.end(), Hit.Names.begin(), Hit.Names.end());
      if (Locked) {
        EXPECT_TRUE(Points.empty());
        EXPECT_TRUE(Names.empty());
      } else {
        EXPECT_EQ(Points, Row.Points);
        std::vector<GLuint> Expected;
        for (int I = 0; I < Count; ++I)
          Expected.push_back(static_cast<GLuint>(I));
        // Compared as a list, so each index must turn up exactly once and in ascending order: 0 to
        // 15 for the patch if it has a handle per control point.
        EXPECT_EQ(Names, Expected);
      }
      // The layer is local to this round and must be taken off before it is destroyed.
      Row.Shape->SetLayer(nullptr);
    }
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // The dialogs let go of their shapes while the scene still holds them.
  PatchDialog.SetEditionTarget(nullptr);
  TriangleDialog.SetEditionTarget(nullptr);
}

} // namespace
} // namespace RVL
