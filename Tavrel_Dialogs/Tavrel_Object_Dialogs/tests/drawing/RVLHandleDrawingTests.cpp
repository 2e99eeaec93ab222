// What the handle dialogs draw in the views: the orange outline, one point per handle at its
// place, the handle indexes as picking names, and no handles on a locked shape. Read back with
// the kernel tests' feedback and selection readers in an off-screen Mesa context.

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/tests/RVLObjectDialogsTestSupport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;
using Testing::POffscreenContext;

// A point in the shape's own coordinates, in thousandths, so that sets compare exactly.
using TMilliPoint = std::tuple<long, long, long>;
using TSegment = std::pair<TMilliPoint, TMilliPoint>;

// Rounding to the nearest thousandth absorbs the float error of the trip through window
// coordinates, so 1.4999 and 1.5 both become 1500. Truncation would split them.
TMilliPoint Milli(double X, double Y, double Z) {
  return {std::lround(X * 1000), std::lround(Y * 1000), std::lround(Z * 1000)};
}

// Back from the window of a 64 x 64 view over glOrtho(-4, 4, -4, 4, -4, 4).
TMilliPoint FromWindow(const std::array<GLfloat, 3> &V) {
  // Eight units over 64 pixels make 8 pixels a unit, so window x 44 gives 44 / 8 - 4 = 1.5. Depth
  // runs against Z: depth 0.25 gives Z = 2. This holds only while SetUpView's projection and
  // identity modelview matrix are in force.
  return Milli(V[0] / 8.0 - 4, V[1] / 8.0 - 4, -(V[2] - 0.5) * 8);
}

// The smaller end goes first, so a line drawn from either end gives the same segment.
TSegment Segment(TMilliPoint A, TMilliPoint B) { return A < B ? TSegment{A, B} : TSegment{B, A}; }

// Expected results for one dialog. They are sets, so drawing order and repeated edges do not
// count. Outline must match in both lock states, Handles only on an unlocked shape.
struct TDrawingRow {
  const char *Dialog;
  std::function<PModel *(TShapeScene &)> NewShape;
  std::set<TSegment> Outline;
  std::set<TMilliPoint> Handles;
};

// The returned function holds its own copy of Set, because the rows are static and call it long
// after this function has returned.
template <class T> std::function<PModel *(TShapeScene &)> Shape(std::function<void(T &)> Set) {
  return [Set](TShapeScene &Scene) -> PModel * {
    T *Made = Scene.Add<T>("Shape1");
    Set(*Made);
    return Made;
  };
}

// A component needs a blob to belong to, so the blob is added first and handed to the component's
// Add.
template <class T> std::function<PModel *(TShapeScene &)> Component(std::function<void(T &)> Set) {
  return [Set](TShapeScene &Scene) -> PModel * {
    T *Made = Scene.Add<T>("Shape1", Scene.Add<PBlob>("Blob1"));
    Set(*Made);
    return Made;
  };
}

// Segments from the origin to each point.
std::set<TSegment> Spokes(std::vector<TMilliPoint> Ends) {
  // A point at the origin would give a zero-length segment here, as nothing filters it out. Strip
  // does skip such pairs.
  std::set<TSegment> Result;
  for (const TMilliPoint &End : Ends)
    Result.insert(Segment(Milli(0, 0, 0), End));
  return Result;
}

// The segments of a strip through the points.
std::set<TSegment> Strip(std::vector<TMilliPoint> Points) {
  std::set<TSegment> Result;
  // Starting at 1 pairs each point with the one before it, so fewer than two points give an empty
  // set. The strip is left open: a caller closes it by repeating the first point.
  for (std::size_t I = 1; I < Points.size(); ++I)
    if (Points[I - 1] != Points[I])
      Result.insert(Segment(Points[I - 1], Points[I]));
  return Result;
}

// The twelve edges of a box of 1 x W x 1: a closed loop of four at Y = 0, another at Y = W, and
// four uprights between them. W must not be 0, or the two loops would fall together.
std::set<TSegment> HeightFieldCage(double W) {
  std::set<TSegment> Result;
  for (double Y : {0.0, W}) {
    const auto Loop =
        Strip({Milli(0, Y, 0), Milli(0, Y, 1), Milli(1, Y, 1), Milli(1, Y, 0), Milli(0, Y, 0)});
    Result.insert(Loop.begin(), Loop.end());
  }
  for (const auto &[X, Z] : std::vector<std::pair<int, int>>{{1, 1}, {0, 1}, {1, 0}, {0, 0}})
    Result.insert(Segment(Milli(X, 0, Z), Milli(X, W, Z)));
  return Result;
}

// The expected coordinates are written out by hand from the values set on each shape, not read
// back from it, so a wrong formula in a dialog shows up as a difference. The table is built on the
// first call and then kept.
const std::vector<TDrawingRow> &DrawingRows() {
  static const std::vector<TDrawingRow> Rows = {
      {"RVLBoxDialog_Modeller",
       Shape<PBox>([](PBox &B) {
         // The lengths are full sizes and the box is centred on the origin, so the handles sit at
         // half of each: 2, 3 and 4 give 1, 1.5 and 2.
         B.LengthX().SetValue(2, -1);
         B.LengthY().SetValue(3, -1);
         B.LengthZ().SetValue(4, -1);
       }),
       Spokes({Milli(1, 0, 0), Milli(0, 1.5, 0), Milli(0, 0, 2)}),
       {Milli(1, 0, 0), Milli(0, 1.5, 0), Milli(0, 0, 2)}},
      {"RVLConeDialog_Modeller",
       Shape<PCone>([](PCone &C) {
         // Height 2 puts the ends at Y = 1 and Y = -1. The strip leaves the axis at the top,
         // follows the slant from radius 0.5 to 1.5 and returns to the axis at the bottom.
         C.TopRadius().SetValue(0.5, -1);
         C.BaseRadius().SetValue(1.5, -1);
         C.Height().SetValue(2, -1);
       }),
       Strip({Milli(0, 1, 0), Milli(0.5, 1, 0), Milli(1.5, -1, 0), Milli(0, -1, 0)}),
       {Milli(0.5, 1, 0), Milli(0, 1, 0), Milli(1.5, -1, 0)}},
      {"RVLCylinderDialog_Modeller",
       Shape<PCylinder>([](PCylinder &C) {
         // Half the height of 3 equals the radius, so the strip runs round three sides of a
         // square. The fourth side, on the Y axis, is not drawn.
         C.Radius().SetValue(1.5, -1);
         C.Height().SetValue(3, -1);
       }),
       Strip({Milli(0, 0, 0), Milli(1.5, 0, 0), Milli(1.5, 1.5, 0), Milli(0, 1.5, 0)}),
       {Milli(1.5, 0, 0), Milli(0, 1.5, 0)}},
      {"RVLCylindricalBlobComponentDialog_Modeller",
       Component<PCylindricalBlobComponent>([](PCylindricalBlobComponent &C) {
         C.Radius().SetValue(0.5, -1);
         C.Height().SetValue(1, -1);
       }),
       Strip({Milli(0, 0, 0), Milli(0.5, 0, 0), Milli(0.5, 0.5, 0), Milli(0, 0.5, 0)}),
       {Milli(0.5, 0, 0), Milli(0, 0.5, 0)}},
      {"RVLDiscDialog_Modeller",
       Shape<PDisc>([](PDisc &D) {
         // The strip stops at the hole's edge on its way out, which makes two segments along X, 0
         // to 0.5 and 0.5 to 2, not one.
         D.Radius().SetValue(2, -1);
         D.HoleRadius().SetValue(0.5, -1);
       }),
       Strip({Milli(0, 0, 0), Milli(0.5, 0, 0), Milli(2, 0, 0)}),
       {Milli(2, 0, 0), Milli(0.5, 0, 0)}},
      {"RVLHeightFieldDialog_Modeller",
       Shape<PHeightField>([](PHeightField &F) { F.WaterLevel().SetValue(0.5, -1); }),
       HeightFieldCage(0.5),
       {Milli(1, 0.5, 1), Milli(0, 0.5, 1), Milli(1, 0.5, 0), Milli(0, 0.5, 0)}},
      {"RVLPlaneDialog_Modeller",
       Shape<PPlane>([](PPlane &P) {
         // Extents are measured from the centre, so the handles sit at the full values, unlike the
         // box's halved lengths.
         P.SetXExtents(2);
         P.SetZExtents(3);
       }),
       Spokes({Milli(2, 0, 0), Milli(0, 0, 3)}),
       {Milli(2, 0, 0), Milli(0, 0, 3)}},
      {"RVLSphereDialog_Modeller",
       Shape<PSphere>([](PSphere &S) { S.Radius().SetValue(2, -1); }),
       Spokes({Milli(2, 0, 0)}),
       {Milli(2, 0, 0)}},
      {"RVLSphericalBlobComponentDialog_Modeller",
       Component<PSphericalBlobComponent>(
           [](PSphericalBlobComponent &S) { S.Radius().SetValue(1.5, -1); }),
       Spokes({Milli(1.5, 0, 0)}),
       {Milli(1.5, 0, 0)}},
      {"RVLSuperEllipsoidDialog_Modeller",
       Shape<PSuperEllipsoid>([](PSuperEllipsoid &S) {
         S.NorthSouthExponent().SetValue(2, -1);
         S.EastWestExponent().SetValue(1, -1);
       }),
       [] {
         // The cosine of 45 degrees. Each handle is the 45 degree point of its curve, with the
         // cosine raised to the exponent: the east-west exponent 1 leaves 0.7071, the north-south
         // exponent 2 gives 0.5.
         const double B = 0.7071067811865476;
         std::set<TSegment> Result = Strip({Milli(B, 0, 0), Milli(B, 0, B), Milli(0, 0, B)});
         const auto North = Strip({Milli(0.5, 0, 0), Milli(0.5, 0.5, 0), Milli(0, 0.5, 0)});
         Result.insert(North.begin(), North.end());
         return Result;
       }(),
       {Milli(0.5, 0.5, 0), Milli(0.7071067811865476, 0, 0.7071067811865476)}},
      {"RVLTextDialog_Modeller",
       Shape<PText>([](PText &T) {
         // Both font and string are needed: without glyphs the dialog draws no handle, as the next
         // test shows.
         T.SetFont("timrom.ttf");
         T.SetText("Hi");
         T.Extrude().SetValue(1.5, -1);
       }),
       Spokes({Milli(0, 0, 1.5)}),
       {Milli(0, 0, 1.5)}},
      {"RVLTorusDialog_Modeller",
       Shape<PTorus>([](PTorus &T) {
         // The minor handle lies on the outer edge of the tube, at 1.5 + 0.5 = 2.
         T.MajorRadius().SetValue(1.5, -1);
         T.MinorRadius().SetValue(0.5, -1);
       }),
       Strip({Milli(0, 0, 0), Milli(1.5, 0, 0), Milli(2, 0, 0)}),
       {Milli(1.5, 0, 0), Milli(2, 0, 0)}},
  };
  return Rows;
}

// The cube of -4 to 4 must hold every expected point, since GL clips what lies outside and
// feedback would lose it. The largest coordinate in the rows is the plane's 3. The modelview
// matrix is left current and at identity, so that window positions lead straight back to shape
// coordinates.
void SetUpView() {
  glViewport(0, 0, 64, 64);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-4, 4, -4, 4, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TEST(HandleDrawing, OutlinesHandlesAndPickingNamesOfEveryDialog) {
  // Declared first, so the context exists before any GL call and outlasts the scenes and dialogs
  // of all rows.
  POffscreenContext Context(64, 64);
  for (const TDrawingRow &Row : DrawingRows()) {
    SCOPED_TRACE(Row.Dialog);
    // Declared before the dialog, so the dialog is destroyed first, while its shape still exists.
    TShapeScene Scene;
    PModel *Model = Row.NewShape(Scene);
    std::unique_ptr<TRVLCustomObjectDialog> Made(NewShapeHandleDialog(Row.Dialog, nullptr));
    // Made stays the owner. The cast only gives access to the drawing and selection methods of the
    // inner transform dialog.
    auto *Dialog = dynamic_cast<TRVLCustomInnerTransformDialog *>(Made.get());
    Dialog->SetEditionTarget(Model);
    const int Count = Dialog->GetInnerControlsCount();
    for (const bool Locked : {false, true}) {
      SCOPED_TRACE(Locked ? "locked" : "unlocked");
      PLayer Layer;
      Layer.SetLocked(Locked);
      Model->SetLayer(&Layer);
      SetUpView();
      // The push and pop keep changes that the drawing makes to the modelview matrix out of the
      // next pass.
      const auto Primitives = POffscreenContext::Feedback([&] {
        glPushMatrix();
        Dialog->DrawInnerObjectControls(0);
        glPopMatrix();
      });
      std::set<TSegment> Outline;
      std::vector<TMilliPoint> Points;
      for (const auto &Primitive : Primitives) {
        // A point has one vertex, a line two. GL reports the first segment of a strip with the
        // reset token and the others with the plain one, so both must be collected.
        if (Primitive.Token == GL_POINT_TOKEN)
          Points.push_back(FromWindow(Primitive.Vertices[0]));
        else if (Primitive.Token == GL_LINE_TOKEN || Primitive.Token == GL_LINE_RESET_TOKEN)
          Outline.insert(
              Segment(FromWindow(Primitive.Vertices[0]), FromWindow(Primitive.Vertices[1])));
      }
      EXPECT_EQ(Outline, Row.Outline);
      // Read before the selection pass draws again. On a locked shape no handle follows the
      // outline, so the current colour is still the outline's.
      const auto Colour = POffscreenContext::CurrentColor();
      if (Locked) {
        // The outline stays; nothing can be picked.
        EXPECT_TRUE(Points.empty());
        EXPECT_EQ(Colour, (std::array<GLfloat, 4>{1, 0.5f, 0, 1}));
      } else {
        // An unselected handle is a white point with a black one over it.
        EXPECT_EQ(Points.size(), 2u * Count);
        // The count above checks the pairs, the set checks the places: three box handles give six
        // points at three places.
        EXPECT_EQ(std::set<TMilliPoint>(Points.begin(), Points.end()), Row.Handles);
      }
      std::vector<GLuint> Names;
      // Names are joined in hit order and compared as a list, so a missing, repeated or misplaced
      // index fails. Hits without a name, such as the outline's, add nothing.
      for (const auto &Hit : POffscreenContext::Select([&] {
             glPushMatrix();
             Dialog->DrawInnerObjectControls(0);
             glPopMatrix();
           }))
        Names.insert(Names.end(), Hit.Names.begin(), Hit.Names.end());
      std::vector<GLuint> Expected;
      for (int I = 0; I < Count && !Locked; ++I)
        Expected.push_back(static_cast<GLuint>(I));
      EXPECT_EQ(Names, Expected);
      // Layer ends with this round, so the shape must let go of it first.
      Model->SetLayer(nullptr);
    }
    // A selected handle is one orange point.
    Dialog->Select(Count - 1);
    SetUpView();
    int PointsDrawn = 0;
    for (const auto &Primitive :
         POffscreenContext::Feedback([&] { Dialog->DrawInnerObjectControls(0); }))
      PointsDrawn += Primitive.Token == GL_POINT_TOKEN;
    // The selected handle draws one point and the others two: with two handles, 2 * 2 - 1 = 3.
    EXPECT_EQ(PointsDrawn, 2 * Count - 1);
    // GL keeps an error until it is read, so one check here covers all passes of the row.
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST(HandleDrawing, ATextWithoutGlyphsShowsNoHandleAndLosesItsSelection) {
  POffscreenContext Context(64, 64);
  TShapeScene Scene;
  auto *Text = Scene.Add<PText>("Text1");
  Text->SetFont("timrom.ttf");
  std::unique_ptr<TRVLCustomObjectDialog> Made(
      NewShapeHandleDialog("RVLTextDialog_Modeller", nullptr));
  auto *Dialog = dynamic_cast<TRVLCustomInnerTransformDialog *>(Made.get());
  Dialog->SetEditionTarget(Text);
  // Selected once, before the first drawing, and no string has been set, so it is the first
  // drawing that has to drop the selection.
  Dialog->Select(0);
  for (const char *Font : {"timrom.ttf", "TIMROM.TTF", "missing.ttf"}) {
    SCOPED_TRACE(Font);
    Text->SetFont(Font);
    SetUpView();
    EXPECT_TRUE(POffscreenContext::Feedback([&] { Dialog->DrawInnerObjectControls(0); }).empty());
    EXPECT_EQ(Dialog->GetSelectionCount(), 0);
  }
  // With a string the glyphs are built and the handle is back, unselected.
  Text->SetFont("timrom.ttf");
  Text->SetText("Hi");
  SetUpView();
  // One outline segment plus the white and black points. A handle still selected would give only
  // two primitives.
  EXPECT_EQ(POffscreenContext::Feedback([&] { Dialog->DrawInnerObjectControls(0); }).size(), 3u);
}

TEST(HandleDrawing, AShapeOfAnotherClassOrWithoutASceneIsAProgrammingError) {
  POffscreenContext Context(64, 64);
  TShapeScene Scene;
  std::unique_ptr<TRVLCustomObjectDialog> Made(
      NewShapeHandleDialog("RVLTorusDialog_Modeller", nullptr));
  auto *Dialog = dynamic_cast<TRVLCustomInnerTransformDialog *>(Made.get());
  // The target is accepted whatever its class. The mismatch is only noticed on drawing, which is
  // why this call stands outside the try block.
  Dialog->SetEditionTarget(Scene.Add<PBox>("Box1"));
  try {
    Dialog->DrawInnerObjectControls(0);
    ADD_FAILURE();
  } catch (const std::exception &Error) {
    // The message quotes the failed condition, which tells this error from any other exception.
    EXPECT_NE(std::string(Error.what()).find("'MyTorus != NULL'"), std::string::npos);
  }
  // A torus in no scene passes the class check and so reaches the scene check.
  PTorus Loose(ShapeInfo());
  Dialog->SetEditionTarget(&Loose);
  try {
    Dialog->DrawInnerObjectControls(0);
    ADD_FAILURE();
  } catch (const std::exception &Error) {
    EXPECT_NE(std::string(Error.what()).find("'MyScene != NULL'"), std::string::npos);
  }
  // Loose was declared after the dialog and is destroyed before it, so the dialog must drop its
  // pointer here.
  Dialog->SetEditionTarget(nullptr);
}

} // namespace
} // namespace RVL
