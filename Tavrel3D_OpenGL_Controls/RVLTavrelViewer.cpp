/*
 * Runs the four OpenGL views of a viewer: it shares drawing time among them, turns mouse gestures
 * into camera moves, picks and manipulator drags, and tiles the views with movable borders. A
 * press makes its view the working view and may run a pick that sets FEditionSelectedAxis; later
 * moves and the release branch on that axis and on the edition modes. The owner takes part through
 * callbacks that supply the object's matrices, draw for picking and receive edit matrices. Mouse
 * points have y downwards and are flipped wherever OpenGL pixels or the camera's up vector are
 * used. Loaded must have made the views before gestures or layout can work.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_OpenGL_Controls/RVLViewEvents.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using ViewEvents::Guarded;
using ViewEvents::ShiftOf;

using ViewEvents::Pi;

// Checks name this unit whatever the source file's location.
#define RVL_VIEWER_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLTavrelViewer", __LINE__);                                         \
  } while (0)

// The low byte is red, so 12615808 (0xC08080) gives red 128/255 = 0.502, green 0.502 and blue
// 192/255 = 0.753. The top byte is masked away by the shifts and plays no part.
void ColorFloats(TColor Color, std::array<float, 3> &Floats) {
  Floats[0] = static_cast<float>(Color & 0xFF) / 255.0f;
  Floats[1] = static_cast<float>((Color >> 8) & 0xFF) / 255.0f;
  Floats[2] = static_cast<float>((Color >> 16) & 0xFF) / 255.0f;
}

// The angle in degrees between two unit vectors, from their dot product in single precision.
double ViewerAngleBetween(const Vector3D &U, const Vector3D &H) {
  // Rounding can carry the dot product of two unit vectors slightly past 1 or -1, where acos gives
  // NaN. The two early returns catch that and also give exact angles for parallel and opposite
  // vectors.
  const float K = static_cast<float>(U * H);
  if (K <= -1.0f)
    return 180.0;
  if (K >= 1.0f)
    return 0.0;
  return std::acos(static_cast<double>(K)) * 180.0 / Pi;
}

// V made perpendicular to the unit vector A.
Vector3D Perpendicular(const Vector3D &V, const Vector3D &A) { return V - (V * A) * A; }

// The hidden parts of rings and silhouette stippled, then the visible parts solid.
template <typename Draw> void TwoPasses(const Draw &DrawPass) {
  // With GL_GREATER a fragment passes where something nearer is already in the depth buffer, so
  // the first call draws the hidden parts. Depth writes are off meanwhile, or the hidden lines
  // would replace the nearer depth. DrawPass runs twice and must therefore give the same geometry
  // each time; the depth test is left at GL_LESS with writes on.
  glLineStipple(1, 0xAAAA);
  glEnable(GL_LINE_STIPPLE);
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  DrawPass();
  glDisable(GL_LINE_STIPPLE);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  DrawPass();
}

// The pointer form of dynamic_cast gives null for a source of another class instead of throwing,
// which lets each Assign fall through to the base version. A class derived from T is accepted as
// well.
template <typename T> const T *SameClass(const TRVLViewerPersistent &Source) {
  return dynamic_cast<const T *>(&Source);
}

} // namespace

// --- Assignment ------------------------------------------------------------------------------

TRVLViewerPersistent::~TRVLViewerPersistent() = default;

// The end of the line for an assignment between unlike classes: an override that does not
// recognise its source calls this, and the exception names both classes.
void TRVLViewerPersistent::Assign(const TRVLViewerPersistent &Source) {
  throw Exception(std::string("Cannot assign a ") + Source.ClassName() + " to a " + ClassName() +
                  ".");
}

// Settings alone are copied. The link to the viewer is left as it is, so an axis assigned from
// another viewer's axis still draws through its own viewer.
void TRVLWorldAxis::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLWorldAxis>(Source)) {
    Show = S->Show;
    TipPercent = S->TipPercent;
    AxisSize = S->AxisSize;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLObjectAxis::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLObjectAxis>(Source)) {
    Show = S->Show;
    TipPercent = S->TipPercent;
    AxisViewPortRatio = S->AxisViewPortRatio;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLGrid::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLGrid>(Source)) {
    MajorLinesCount = S->MajorLinesCount;
    MajorLinesSpacing = S->MajorLinesSpacing;
    MinorLines = S->MinorLines;
    Visible = S->Visible;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLBoundingBox::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLBoundingBox>(Source)) {
    Show = S->Show;
    Offset = S->Offset;
    SizePerc = S->SizePerc;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLAxisLabel::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLAxisLabel>(Source)) {
    Show = S->Show;
    Caption = S->Caption;
    Size = S->Size;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

// The setters are used instead of plain copies because each also refills the float array that the
// glColor calls read. Copying the integers alone would leave the old colours on screen.
void TRVLColors::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLColors>(Source)) {
    SetBackgroundColor(S->BackgroundColor);
    SetMinorLinesColor(S->MinorLinesColor);
    SetMajorLinesColor(S->MajorLinesColor);
    SetPolygonOverlayColor(S->PolygonOverlayColor);
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLCameraCursors::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLCameraCursors>(Source)) {
    ZoomDynamicCursor = S->ZoomDynamicCursor;
    ZoomWindowCursor = S->ZoomWindowCursor;
    ZoomTargetCursor = S->ZoomTargetCursor;
    TranslateCursor = S->TranslateCursor;
    OrbitCursor = S->OrbitCursor;
    RotateCursor = S->RotateCursor;
    RollCursor = S->RollCursor;
    DollyCursor = S->DollyCursor;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLEditionCursors::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLEditionCursors>(Source)) {
    TranslateCursor = S->TranslateCursor;
    RotateCursor = S->RotateCursor;
    ScaleCursor = S->ScaleCursor;
    SelectCursor = S->SelectCursor;
    ScaleAxisCursor = S->ScaleAxisCursor;
    IkCursor = S->IkCursor;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLSizeCursors::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLSizeCursors>(Source)) {
    SizeNSCursor = S->SizeNSCursor;
    SizeWECursor = S->SizeWECursor;
    SizeAllCursor = S->SizeAllCursor;
    SizeNESWCursor = S->SizeNESWCursor;
    SizeNWSECursor = S->SizeNWSECursor;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

// Each group of cursors copies itself through its own Assign, so a cursor added to a group has to
// be added in that group's Assign and needs nothing here.
void TRVLCursors::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLCursors>(Source)) {
    CameraCursors.Assign(S->CameraCursors);
    EditionCursors.Assign(S->EditionCursors);
    SizeCursors.Assign(S->SizeCursors);
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

void TRVLTrackBall::Assign(const TRVLViewerPersistent &Source) {
  if (const auto *S = SameClass<TRVLTrackBall>(Source)) {
    Silouete = S->Silouete;
    BallRadius = S->BallRadius;
    SiloueteRadius = S->SiloueteRadius;
    DrawBackInColors = S->DrawBackInColors;
    ShowAxis = S->ShowAxis;
    return;
  }
  TRVLViewerPersistent::Assign(Source);
}

// --- Setters ---------------------------------------------------------------------------------

void TRVLWorldAxis::SetTipPercent(float Value) { TipPercent = std::fabs(Value); }
void TRVLWorldAxis::SetAxisSize(float Value) { AxisSize = std::fabs(Value); }

// The sign is dropped and the size capped: -0.1 becomes 0.1 and 0.5 becomes 0.25. As fmin returns
// the other operand when one is NaN, NaN ends up as 0.25.
void TRVLObjectAxis::SetTipPercent(float Value) { TipPercent = std::fmin(std::fabs(Value), 0.25f); }
void TRVLObjectAxis::SetAxisViewPortRatio(float Value) {
  AxisViewPortRatio = std::fmin(std::fabs(Value), 1.0f);
}

void TRVLBoundingBox::SetOffset(float Value) { Offset = Value < 0 ? 0.0f : Value; }

void TRVLAxisLabel::SetSize(int Value) { Size = Value < 0 ? -Value : Value; }

// The comparison is written negated so that NaN, which fails every comparison, takes the lower
// limit 0.1 instead of passing through. SetSiloueteRadius and SetZoomFactor use the same form.
void TRVLTrackBall::SetBallRadius(float Value) {
  BallRadius = !(Value >= 0.1f) ? 0.1f : Value > 1.0f ? 1.0f : Value;
}

void TRVLTrackBall::SetSiloueteRadius(float Value) {
  SiloueteRadius = !(Value >= 0.1f) ? 0.1f : Value > 1.0f ? 1.0f : Value;
}

// Going through the setters fills the four float arrays too, so the glColor methods have valid
// data from the start.
TRVLColors::TRVLColors() {
  SetBackgroundColor(clBlack);
  SetMinorLinesColor(9868950);
  SetMajorLinesColor(9211020);
  SetPolygonOverlayColor(clYellow);
}

void TRVLColors::SetBackgroundColor(TColor Color) {
  BackgroundColor = Color;
  ColorFloats(Color, FBackground);
}

void TRVLColors::SetMinorLinesColor(TColor Color) {
  MinorLinesColor = Color;
  ColorFloats(Color, FMinorLines);
}

void TRVLColors::SetMajorLinesColor(TColor Color) {
  MajorLinesColor = Color;
  ColorFloats(Color, FMajorLines);
}

void TRVLColors::SetPolygonOverlayColor(TColor Color) {
  PolygonOverlayColor = Color;
  ColorFloats(Color, FPolygonOverlay);
}

void TRVLColors::glBackgroundColor() const { glColor3fv(FBackground.data()); }
void TRVLColors::glMinorLinesColor() const { glColor3fv(FMinorLines.data()); }
void TRVLColors::glMajorLinesColor() const { glColor3fv(FMajorLines.data()); }
void TRVLColors::glPolygonOverlayColor() const { glColor3fv(FPolygonOverlay.data()); }

// --- Drawing of the decorations --------------------------------------------------------------
//
// The decorations give their colour with their vertices (glColor between glBegin and glEnd), as
// lit shapes and the frame of a view do, never as the colour of a whole primitive: Mesa derives a
// fragment program of its own for a colour that is not given per vertex, and its software
// renderer compiles each program anew for each depth and blending state and in each view's
// context, some tens of milliseconds apiece on a user's first start. Their points have three
// coordinates each for the same reason: the vertex layout picks the compiled vertex stage.

// The three lines come before the three tips. Drawn axis by axis, a line after a lit tip (whose
// vertices carry normals) took a vertex stage of its own in Mesa's software renderer, some 50 ms
// to compile in each view's context on a user's first start. Each part has the matrix and colour
// its axis had when drawn whole, and the picture is the same.
void TRVLWorldAxis::Render() {
  if (!Show)
    return;
  const GLfloat Colours[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  for (const unsigned Part : {TRVLTavrelViewer::AxisLine, TRVLTavrelViewer::AxisTipPart}) {
    glPushMatrix();
    for (int Axis = 0; Axis < 3; ++Axis) {
      // The turns add up within one part. Axis 0 is drawn along z; 90 degrees about y takes z to x
      // for axis 1; for axis 2 the first turn undoes that and -90 degrees about x takes z to y.
      // The loop order therefore cannot change without changing the angles. The push and pop
      // around the loop let the tips start from the same matrix as the lines.
      if (Axis == 1) {
        glRotatef(90, 0, 1, 0);
      } else if (Axis == 2) {
        glRotatef(-90, 0, 1, 0);
        glRotatef(-90, 1, 0, 0);
      }
      glColor3fv(Colours[Axis]);
      FViewer->RenderAxis(AxisSize, TipPercent, atCone, false, Part);
    }
    glPopMatrix();
  }
}

void TRVLObjectAxis::Render(TRVLTavrelView * /*View*/, AxisTip Tip, Vector3D *Axes) {
  if (!Show)
    return;
  // Cube and sphere tips are shrunk by the square root of one half: a TipPercent of 0.09 becomes
  // about 0.064 for them and stays 0.09 for a cone.
  float F = TipPercent;
  if (Tip == atCube || Tip == atSphere)
    F *= 0.7071067811865476f;
  const int Selected = FViewer->GetEditionSelectedAxis();
  for (int N = 0; N < 3; ++N) {
    // Handle 5 stands for all three axes at once, so it turns them all yellow; handles 1 to 3
    // highlight one.
    if (Selected == N + 1 || Selected == 5)
      glColor3f(1, 1, 0);
    else
      glColor3f(N == 0 ? 1.0f : 0.0f, N == 1 ? 1.0f : 0.0f, N == 2 ? 1.0f : 0.0f);
    // A is a reference, so the caller's array is normalized in place and holds unit vectors after
    // this call.
    Vector3D &A = Axes[N];
    A.Normalize();
    const Vector3D Z(0, 0, 1);
    const double Angle = ViewerAngleBetween(Z, A);
    // RenderAxis draws along z, so z is turned onto A about the vector perpendicular to both. When
    // A lies along z that vector vanishes and x takes its place: the angle is then 0, which
    // changes nothing, or 180, which flips z to -z.
    Vector3D R = Z ^ A;
    if (R.Length() > 0.00001)
      R.Normalize();
    else
      R = Vector3D(1, 0, 0);
    // The selection name N is what SelectAxis reads back from a pick and turns into handle N + 1,
    // so the two must change together.
    glPushName(static_cast<GLuint>(N));
    glPushMatrix();
    glRotatef(static_cast<float>(Angle), static_cast<float>(R[0]), static_cast<float>(R[1]),
              static_cast<float>(R[2]));
    FViewer->RenderAxis(AxisViewPortRatio, F, Tip, true);
    glPopMatrix();
    glPopName();
  }
}

void TRVLGrid::Render(TRVLGridPlane Plane) { Render(Plane, FViewer->Colors); }

void TRVLGrid::Render(TRVLGridPlane Plane, const TRVLColors &Colors) {
  if (!Visible || Plane == gpNone)
    return;
  // The grid has no normals, so lighting would spoil its colours. With depth writes off its lines
  // cannot hide what is drawn after it. Both states are put back at the end, lighting as it was
  // found.
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  const int N = MajorLinesCount;
  const float S = MajorLinesSpacing;
  const int M = MinorLines;
  // N lines leave N - 1 gaps, which centres the grid on the origin. With 11 lines at spacing 10,
  // Half is 50 and the lines run from -50 to 50; 9 minor lines in a gap give a Step of 10 / 10 =
  // 1. J counts from 1 to M, so no minor line falls on a major one.
  const float Half = S * static_cast<float>(N - 1) * 0.5f;
  const float Start = -Half;
  const float Step = S / static_cast<float>(M + 1);
  // The lines are computed in the xy plane, and a quarter turn lays them into xz or yz. The matrix
  // is pushed for these two planes and not for gpXY, which is why the pop near the end tests the
  // plane.
  if (Plane == gpXZ) {
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
  } else if (Plane == gpYZ) {
    glPushMatrix();
    glRotatef(90, 0, 1, 0);
  }
  glLineWidth(1);
  glBegin(GL_LINES);
  Colors.glMinorLinesColor();
  for (int Pass = 0; Pass < 2; ++Pass)
    for (int I = 0; I < N - 1; ++I)
      for (int J = 1; J <= M; ++J) {
        const float P = Start + static_cast<float>(I) * S + static_cast<float>(J) * Step;
        if (Pass == 0) {
          glVertex3f(Start, P, 0);
          glVertex3f(Half, P, 0);
        } else {
          glVertex3f(P, Start, 0);
          glVertex3f(P, Half, 0);
        }
      }
  glEnd();
  // OpenGL does not accept a change of line width between glBegin and glEnd, so minor and major
  // lines need separate blocks. The major ones come second and so lie over the minor ones where
  // they cross.
  glLineWidth(2);
  glBegin(GL_LINES);
  Colors.glMajorLinesColor();
  for (int K = 0; K < N; ++K) {
    const float P = Start + static_cast<float>(K) * S;
    glVertex3f(Start, P, 0);
    glVertex3f(Half, P, 0);
  }
  for (int K = 0; K < N; ++K) {
    const float P = Start + static_cast<float>(K) * S;
    glVertex3f(P, Start, 0);
    glVertex3f(P, Half, 0);
  }
  glEnd();
  glLineWidth(1);
  if (Plane != gpXY)
    glPopMatrix();
  glDepthMask(GL_TRUE);
  if (Lighting)
    glEnable(GL_LIGHTING);
}

// --- Trackball -------------------------------------------------------------------------------

Vector3D TRVLTrackBall::ScreenToSphereEquatorialPlane(TRVLTavrelView *View, const QPoint &Offset,
                                                      float Depth) {
  // Turns a pixel offset from the ball's centre, y upwards, into a world vector in the plane that
  // faces the camera. S is half the shorter side in pixels and E the same length in world units.
  // In an orthographic view of 400 by 300 with radius 2, an offset of (75, 0) gives 75 * 2 / 150 =
  // 1 unit along the camera's right.
  const float Aspect = View->GetAspectRatio();
  const double S = Aspect >= 1.0f ? View->height() * 0.5 : View->width() * 0.5;
  double E = 0.0;
  TRVLProjection &Projection = View->Projection();
  if (Projection.ProjectionMode() == pmOrthogonal) {
    E = Projection.Radius();
  } else {
    RVL_VIEWER_CHECK(Projection.ProjectionMode() == pmPerspective,
                     "Sender->Projection.ProjectionMode == pmPerspective");
    // Pi / 360 halves the field of view and converts it to radians in one step. The result is half
    // the visible height at Depth; in a view taller than wide the aspect turns it into half the
    // width, to match S.
    E = std::tan(Projection.Fovy() * Pi / 360.0) * Depth;
    if (Aspect < 1.0f)
      E *= Aspect;
  }
  TRVLCamera &Camera = View->Camera();
  return (Offset.x() * Camera.GetRight() + Offset.y() * Camera.GetUp()) * (E / S);
}

void TRVLTrackBall::Lift(Vector3D &V, float L, const Vector3D &Sight) const {
  // V lies in the plane through the ball's centre at distance L from it; moving it along the sight
  // by the root of R * R - L * L puts it on the sphere. With R = 5 and L = 3 the step is 4. A free
  // drag takes the point nearer the eye. For axes 1 to 3 the point closer to the ring's plane is
  // taken, which may be on the far side. That branch needs L no larger than FRadius, which both
  // callers see to.
  const int Axis = FViewer->GetEditionSelectedAxis();
  if (Axis >= 1 && Axis <= 3) {
    const double H = std::sqrt(static_cast<double>(FRadius) * FRadius - static_cast<double>(L) * L);
    const Vector3D P1 = V - H * Sight;
    const Vector3D P2 = V + H * Sight;
    V = std::fabs(P2 * FConstrainedAxis) >= std::fabs(P1 * FConstrainedAxis) ? P1 : P2;
  } else {
    V -= std::sqrt(std::fabs(static_cast<double>(FRadius) * FRadius - static_cast<double>(L) * L)) *
         Sight;
  }
}

void TRVLTrackBall::Init(TRVLTavrelView *View, const QPoint &Point, Matrix4D &Object) {
  // The last column of the object matrix is its origin, used as the pivot. P becomes projection
  // times viewing transform, so Q is the pivot in clip space.
  const Vector4D G(Object[0][3], Object[1][3], Object[2][3], Object[3][3]);
  Matrix4D P;
  View->Projection().LoadProjectionMatrix(P, View->GetAspectRatio());
  View->Camera().LoadCameraMatrix(P);
  const Vector4D Q = P * G;
  // A pivot whose clip z exceeds its w lies outside the near and far planes and gives no usable
  // ball. It is still marked initialized, since PrepareTrackBall checks for that;
  // ManipulatorDragStep then looks at Enabled and ignores the drag.
  if (std::fabs(Q[2]) > std::fabs(Q[3])) {
    FEnabled = false;
    FInitialized = true;
    return;
  }
  FCenter = View->ViewPort().ClipSpaceToWindow(Q);
  TRVLCamera &Camera = View->Camera();
  const Vector3D Sight = Camera.GetSight();
  const Vector3D Pivot(G[0], G[1], G[2]);
  // The depth is measured along the sight, not as the straight distance to the eye, because the
  // visible extent grows with the former. It is kept so that later moves use the scale of the
  // press.
  FDepth = static_cast<float>((Pivot - Camera.FPosition) * Sight);

  double Fraction = 0.0;
  switch (FViewer->GetEditionSelectedAxis()) {
  case 1:
  case 2:
  case 3:
    Fraction = BallRadius;
    break;
  case 0:
  case 4:
  case 5:
    Fraction = SiloueteRadius;
    break;
  default:
    RVL_VIEWER_CHECK(false, "false && \"not here\"");
  }
  TRVLProjection &Projection = View->Projection();
  // The ball's radius in world units is a fraction of half the visible extent at the pivot. With
  // an orthographic radius of 2 and a BallRadius of 0.5 it is 1.
  if (Projection.ProjectionMode() == pmOrthogonal) {
    FRadius = static_cast<float>(Fraction * Projection.Radius());
  } else {
    double E = std::tan(Projection.Fovy() * Pi / 360.0) * FDepth;
    if (View->GetAspectRatio() < 1.0f)
      E *= View->GetAspectRatio();
    FRadius = static_cast<float>(Fraction * E);
  }
  // Handles 0 and 5 have no constrained axis and leave the vector at zero, which must not be
  // normalized. The check stops an object whose axis has collapsed before the division by its
  // length.
  if (FViewer->GetConstrainedAxis(View, FConstrainedAxis)) {
    RVL_VIEWER_CHECK(FConstrainedAxis.SqrLength() > 0.000001,
                     "FConstrainedAxis.SqrLength() > 0.000001");
    FConstrainedAxis.Normalize();
  }
  // Window y grows downwards while the camera's up vector points up, so the vertical difference is
  // taken the other way round. GetTransformMatrix does the same.
  const QPoint D(Point.x() - FCenter.x(), FCenter.y() - Point.y());
  FStartVector = ScreenToSphereEquatorialPlane(View, D, FDepth);
  float L = static_cast<float>(FStartVector.Length());
  // With no handle picked, a press more than 5 percent outside the ball starts no rotation. For a
  // radius of 1, a press at 1.04 is pulled back to the rim below, while one at 1.06 disables the
  // ball.
  if (FViewer->GetEditionSelectedAxis() == 0 && FRadius * 1.05f < L) {
    FEnabled = false;
    FInitialized = true;
    return;
  }
  // A press outside the ball is moved to its rim and L set to the radius, which makes the root in
  // Lift zero instead of that of a negative number.
  if (FRadius < L) {
    FStartVector.Normalize();
    FStartVector *= FRadius;
    L = FRadius;
  }
  Lift(FStartVector, L, Sight);
  FEnabled = true;
  FInitialized = true;
}

void TRVLTrackBall::GetTransformMatrix(TRVLTavrelView *View, const QPoint &Point,
                                       Matrix4D &Result) {
  RVL_VIEWER_CHECK(FInitialized == true, "FInitialized == true");
  RVL_VIEWER_CHECK(FEnabled == true, "FEnabled == true");
  const QPoint D(Point.x() - FCenter.x(), FCenter.y() - Point.y());
  FCurrentVector = ScreenToSphereEquatorialPlane(View, D, FDepth);
  const float L = static_cast<float>(FCurrentVector.Length());
  const Vector3D Sight = View->Camera().GetSight();
  // Beyond the rim the vector is shortened to the radius and gets no height, so a drag far outside
  // the ball still turns the object by the direction of the pointer.
  if (L > FRadius)
    FCurrentVector *= FRadius / L;
  else
    Lift(FCurrentVector, L, Sight);
  // FStartVector stays as Init set it for the whole drag, so the rotation is the full turn since
  // the press and not a step since the last move.
  Vector3D A = FStartVector;
  A.Normalize();
  Vector3D B = FCurrentVector;
  B.Normalize();
  // For handles 1 to 4 both vectors are flattened into the plane perpendicular to the constrained
  // axis, which leaves a turn about that axis alone. For a free turn a vector pointing away from
  // the eye is mirrored to the near half, so both ends lie on the side the user sees.
  const int Axis = FViewer->GetEditionSelectedAxis();
  if (Axis != 0 && Axis != 5) {
    A = Perpendicular(A, FConstrainedAxis);
    A.Normalize();
    B = Perpendicular(B, FConstrainedAxis);
    B.Normalize();
  } else {
    if (A * Sight > 0)
      A -= 2 * (A * Sight) * Sight;
    if (B * Sight > 0)
      B -= 2 * (B * Sight) * Sight;
  }
  // The cross product is the axis that carries A to B and the dot product the cosine of the angle:
  // from x to y gives 90 degrees about z. K is clamped because acos of a value just past 1 would
  // be NaN.
  const Vector3D RotationAxis = A ^ B;
  double K = A * B;
  K = K < -1.0 ? -1.0 : K > 1.0 ? 1.0 : K;
  const double Angle = std::acos(K) * 180.0 / Pi;
  Result.LoadIdentity();
  Result.PreMultiplyRotation(Angle, RotationAxis[0], RotationAxis[1], RotationAxis[2]);
}

void TRVLTrackBall::Render(TRVLTavrelView *View, Vector3D *Axes) {
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  const Vector3D S = View->Camera().GetSight();
  // A clip plane keeps the points where its equation is not negative, here the half of the ball
  // that faces the eye. Its last term is 0, so it passes through the origin of the current matrix;
  // the caller must have moved that to the ball's centre first.
  const GLdouble Front[4] = {-S[0], -S[1], -S[2], 0};
  glClipPlane(GL_CLIP_PLANE0, Front);
  glEnable(GL_CLIP_PLANE0);
  RenderArcs(Axes, 1, true);
  glDisable(GL_CLIP_PLANE0);
  const GLdouble Back[4] = {S[0], S[1], S[2], 0};
  glClipPlane(GL_CLIP_PLANE0, Back);
  glEnable(GL_CLIP_PLANE0);
  // The far half is drawn at half brightness, and in grey unless DrawBackInColors is set.
  RenderArcs(Axes, 0.5f, false);
  glDisable(GL_CLIP_PLANE0);
  if (Lighting)
    glEnable(GL_LIGHTING);
}

void TRVLTrackBall::RenderArcs(Vector3D *Axes, float Intensity, bool Coloured) {
  const float I = Intensity < 0 ? 0.0f : Intensity > 1 ? 1.0f : Intensity;
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  const int Selected = FViewer->GetEditionSelectedAxis();
  // The ring of axis n lies in the plane of the other two, made orthonormal in a fixed order.
  Vector3D U[3];
  Vector3D V[3];
  {
    // The three blocks work on copies, so the caller's axes stay as they are even when a sheared
    // object has them at odd angles. Each block starts with the axis its ring turns about and
    // strips that direction from the other two, which keeps the ring exactly perpendicular to its
    // own axis.
    Vector3D X = Axes[0], Y = Axes[1], Z = Axes[2];
    X.Normalize();
    Y = Perpendicular(Y, X);
    Y.Normalize();
    Z = Perpendicular(Perpendicular(Z, Y), X);
    Z.Normalize();
    U[0] = Z * BallRadius;
    V[0] = Y * BallRadius;
  }
  {
    Vector3D X = Axes[0], Y = Axes[1], Z = Axes[2];
    Y.Normalize();
    X = Perpendicular(X, Y);
    X.Normalize();
    Z = Perpendicular(Perpendicular(Z, X), Y);
    Z.Normalize();
    U[1] = Z * BallRadius;
    V[1] = X * BallRadius;
  }
  {
    Vector3D X = Axes[0], Y = Axes[1], Z = Axes[2];
    Z.Normalize();
    Y = Perpendicular(Y, Z);
    Y.Normalize();
    X = Perpendicular(Perpendicular(X, Y), Z);
    X.Normalize();
    U[2] = X * BallRadius;
    V[2] = Y * BallRadius;
  }
  TwoPasses([&] {
    for (int N = 0; N < 3; ++N) {
      if (Coloured || DrawBackInColors) {
        if (Selected == N + 1 || Selected == 5)
          glColor3f(I, I, 0);
        else
          glColor3f(N == 0 ? I : 0.0f, N == 1 ? I : 0.0f, N == 2 ? I : 0.0f);
      } else {
        glColor3f(I, I, I);
      }
      // Names may not be pushed between glBegin and glEnd, so each ring is a loop of its own.
      // SelectAxis turns ring name N into handle N + 1.
      glPushName(static_cast<GLuint>(N));
      glBegin(GL_LINE_LOOP);
      // Sixty points 6 degrees apart make the full circle; GL_LINE_LOOP joins the last to the
      // first.
      for (int J = 0; J < 60; ++J) {
        const double A = J * 6.0 * Pi / 180.0;
        const Vector3D P = U[N] * std::sin(A) + V[N] * std::cos(A);
        glVertex3dv(P);
      }
      glEnd();
      glPopName();
    }
  });
  if (Lighting)
    glEnable(GL_LIGHTING);
}

void TRVLTrackBall::RenderSilouete(TRVLTavrelView *View) {
  if (!Silouete)
    return;
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  if (FViewer->GetEditionSelectedAxis() == 4)
    glColor3f(1, 1, 0);
  else
    glColor3f(1, 1, 1);
  // The circle is built from the camera's right and up vectors and so faces along the sight. The
  // points are computed once because TwoPasses draws them twice.
  const Vector3D R = View->Camera().GetRight();
  const Vector3D U = View->Camera().GetUp();
  Vector3D Points[60];
  for (int J = 0; J < 60; ++J) {
    const double A = J * 6.0 * Pi / 180.0;
    Points[J] = (R * std::sin(A) + U * std::cos(A)) * SiloueteRadius;
  }
  TwoPasses([&] {
    glPushName(3);
    glBegin(GL_LINE_LOOP);
    for (const Vector3D &P : Points)
      glVertex3dv(P);
    glEnd();
    glPopName();
    // The disc inside the circle is drawn for picking alone and does not show in an ordinary
    // paint. Its name 4 becomes handle 5, the free rotation, while the circle's name 3 becomes
    // handle 4, the turn about the view axis.
    if (View->FSelectionMode) {
      glPushName(4);
      glBegin(GL_TRIANGLE_FAN);
      glVertex3d(0, 0, 0);
      for (const Vector3D &P : Points)
        glVertex3dv(P);
      glEnd();
      glPopName();
    }
  });
  if (Lighting)
    glEnable(GL_LIGHTING);
}

// --- Manipulator drawing ---------------------------------------------------------------------

void TRVLTavrelViewer::RenderAxis(float Length, float TipPercent, AxisTip Tip, bool DrawHidden,
                                  unsigned Parts) {
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  if (DrawHidden) {
    glLineStipple(1, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
  }
  const int Passes = DrawHidden ? 2 : 1;
  // The line runs half a tip's size into the tip, so no gap shows between them. For a length of 2
  // and a TipPercent of 0.05 it ends at 2 + 2 * 0.05 * 0.5 = 2.05.
  const float L = Tip != atNone ? Length + Length * TipPercent * 0.5f : Length;
  // The caller's colour, given with the vertices.
  GLfloat Colour[4] = {1, 1, 1, 1};
  glGetFloatv(GL_CURRENT_COLOR, Colour);
  for (int Pass = 0; Pass < Passes; ++Pass) {
    if ((Parts & AxisLine) != 0) {
      glBegin(GL_LINES);
      glColor3fv(Colour);
      glVertex3f(0, 0, 0);
      glVertex3f(0, 0, L);
      glEnd();
    }
    // After the stippled pass over the hidden part, the state changes to that of the visible part.
    // With a single pass none of this state was touched, so nothing is put back.
    if (Pass == 0 && Passes == 2) {
      glDisable(GL_LINE_STIPPLE);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
    }
  }
  if (Tip != atNone && (Parts & AxisTipPart) != 0) {
    glEnable(GL_LIGHTING);
    if (DrawHidden) {
      glPolygonStipple(FPolygonPattern.data());
      glEnable(GL_POLYGON_STIPPLE);
      glDepthFunc(GL_GREATER);
      glDepthMask(GL_FALSE);
    }
    // The tip is placed with a translation and its inverse instead of a matrix push, so the
    // caller's matrix is the same again after each pass, up to rounding. RenderAxisTip undoes its
    // own translation in the same way.
    for (int Pass = 0; Pass < Passes; ++Pass) {
      glTranslatef(0, 0, Length);
      RenderAxisTip(Tip, Length * TipPercent);
      glTranslatef(0, 0, -Length);
      if (Pass == 0) {
        glDisable(GL_POLYGON_STIPPLE);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
      }
    }
  } else if (Lighting) {
    glEnable(GL_LIGHTING);
  }
  // The tip branch leaves lighting on, and the branch before this one restores it for a line drawn
  // alone. Here it is turned off again if it was off on entry, so the caller's lighting survives
  // on every path.
  if (!Lighting)
    glDisable(GL_LIGHTING);
}

void TRVLTavrelViewer::RenderAxisTip(AxisTip Tip, float Size) {
  switch (Tip) {
  case atNone:
    return;
  case atCone:
  case atSphere: {
    GLUquadric *Quadric = gluNewQuadric();
    gluQuadricDrawStyle(Quadric, GLU_FILL);
    gluQuadricNormals(Quadric, GLU_SMOOTH);
    gluQuadricOrientation(Quadric, GLU_OUTSIDE);
    if (Tip == atCone) {
      // The cone tapers from a base radius of 0.618 times Size to a point over a height of twice
      // Size: for a Size of 0.1, from 0.062 over 0.2. Its base sits at the current origin, the end
      // of the axis length.
      gluCylinder(Quadric, Size * 0.6180339887, 0, 2 * Size, 10, 2);
    } else {
      glTranslatef(0, 0, Size / 2);
      gluSphere(Quadric, Size, 10, 10);
      glTranslatef(0, 0, -Size / 2);
    }
    gluDeleteQuadric(Quadric);
    return;
  }
  case atCube: {
    // H is half the cube's edge. Each face has one normal, and its four corners run
    // counter-clockwise seen from outside, which is OpenGL's default for a front face; a new or
    // reordered corner has to keep that.
    const float H = Size * 0.70710678f;
    glTranslatef(0, 0, Size / 2);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-H, -H, H), glVertex3f(H, -H, H), glVertex3f(H, H, H), glVertex3f(-H, H, H);
    glNormal3f(0, 0, -1);
    glVertex3f(-H, -H, -H), glVertex3f(-H, H, -H), glVertex3f(H, H, -H), glVertex3f(H, -H, -H);
    glNormal3f(0, 1, 0);
    glVertex3f(-H, H, -H), glVertex3f(-H, H, H), glVertex3f(H, H, H), glVertex3f(H, H, -H);
    glNormal3f(0, -1, 0);
    glVertex3f(-H, -H, -H), glVertex3f(H, -H, -H), glVertex3f(H, -H, H), glVertex3f(-H, -H, H);
    glNormal3f(1, 0, 0);
    glVertex3f(H, -H, -H), glVertex3f(H, H, -H), glVertex3f(H, H, H), glVertex3f(H, -H, H);
    glNormal3f(-1, 0, 0);
    glVertex3f(-H, -H, -H), glVertex3f(-H, -H, H), glVertex3f(-H, H, H), glVertex3f(-H, H, -H);
    glEnd();
    glTranslatef(0, 0, -Size / 2);
    return;
  }
  }
  RVL_VIEWER_CHECK(Tip == atNone, "Tip == atNone");
}

void TRVLTavrelViewer::GetObjectAxis(Vector3D *Axes) {
  Matrix4D M;
  // Both handlers are called without a view here and in GetScalingAxis, so an owner's handler has
  // to accept a null one. The last argument asks for the object's own matrix, which is then
  // combined with the parent's.
  if (OnGetModelViewMatrix)
    OnGetModelViewMatrix(nullptr, M, true);
  Matrix4D P;
  if (OnGetParentModelViewMatrix)
    OnGetParentModelViewMatrix(nullptr, P);
  Matrix3D Normalized;
  NormalizeScalingParameters(Matrix3D(M), Normalized);
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J)
      M[I][J] = Normalized[I][J];
  const Matrix4D A = P * M;
  // The columns of the product are the images of x, y and z, so Axes[0] is the object's x axis
  // seen from the world. They are not made unit length here.
  for (int I = 0; I < 3; ++I)
    Axes[I] = Vector3D(A[0][I], A[1][I], A[2][I]);
}

void TRVLTavrelViewer::GetScalingAxis(Vector3D *Axes) {
  Matrix4D P;
  if (OnGetParentModelViewMatrix)
    OnGetParentModelViewMatrix(nullptr, P);
  Matrix4D M;
  if (OnGetModelViewMatrix)
    OnGetModelViewMatrix(nullptr, M, true);
  Matrix3D U(1.0);
  Matrix3D V(1.0);
  Vector3D W;
  // The decomposition splits the matrix into two orthogonal factors and the scale factors W.
  // Multiplying the orthogonal ones without W leaves the rotation free of the scaling. A mirrored
  // object gives a determinant of -1, and negating all three axes makes it a proper rotation
  // again.
  SingularValueDecomposition(Matrix3D(M), V, U, W, 50);
  Matrix3D VT = V;
  VT.Transpose();
  Matrix3D Q = U * VT;
  if (Q.Det() < 0)
    Q *= -1.0;
  Matrix4D R(Q);
  // The owner may turn the scaling axes away from the object's. The angles are applied in the
  // order z, y, x, and as rotations do not commute, another order would give other axes.
  if (OnGetScalingAxisRotationAngles) {
    Vector3D Angles;
    OnGetScalingAxisRotationAngles(this, Angles);
    R.PostMultiplyRotationZ(Angles[2]);
    R.PostMultiplyRotationY(Angles[1]);
    R.PostMultiplyRotationX(Angles[0]);
  }
  P[0][3] = P[1][3] = P[2][3] = 0.0;
  R = P * R;
  for (int I = 0; I < 3; ++I)
    Axes[I] = Vector3D(R[0][I], R[1][I], R[2][I]);
}

bool TRVLTavrelViewer::GetConstrainedAxis(TRVLTavrelView *View, Vector3D &Axis) {
  Axis = Vector3D(0, 0, 0);
  switch (FEditionSelectedAxis) {
  // The turn about the view axis depends on the camera, so it cannot be given without a view. The
  // vector points from the scene towards the eye.
  case 4:
    if (View == nullptr)
      return false;
    Axis = -View->Camera().GetSight();
    return true;
  case 0:
  case 5:
    return false;
  case 1:
  case 2:
  case 3: {
    Vector3D Axes[3];
    if (FObjectEditionMode == 3 || FObjectEditionMode == 4)
      GetScalingAxis(Axes);
    else
      GetObjectAxis(Axes);
    // Handles 1 to 3 map to indices 0 to 2. The vector has whatever length the object's matrix
    // gives it; TRVLTrackBall::Init normalizes it before use.
    Axis = Axes[FEditionSelectedAxis - 1];
    return true;
  }
  default:
    RVL_VIEWER_CHECK(false, "false && \"not here\"");
  }
  return false;
}

// --- Viewer ----------------------------------------------------------------------------------

namespace {

// Relies on the numbers of the enumeration: vemNone must stay outside 1 to 10, or a press would be
// taken for a camera move and no object could be picked.
bool IsCameraTool(TViewEditionMode Mode) { return Mode >= 1 && Mode <= 10; }

bool IsTrackBallManipulator(TObjectEditionMode Mode) {
  return Mode == oemRotate || Mode == oemScaleAxis;
}

// x * 0.5 rounded with halves upwards.
int Half(int X) { return static_cast<int>(X * 0.5 + 0.5); }

TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }

// The rectangle with corners A and B, whichever way the mouse was dragged.
TRect Spanned(const QPoint &A, const QPoint &B) {
  return Rect(std::min(A.x(), B.x()), std::min(A.y(), B.y()), std::max(A.x(), B.x()),
              std::max(A.y(), B.y()));
}

// Points on the edge are left out, so on a border shared by two views a point belongs to neither.
bool StrictlyInside(const TRect &R, const QPoint &P) {
  return R.Left < P.x() && P.x() < R.Right && R.Top < P.y() && P.y() < R.Bottom;
}

void ClearTranslation(Matrix4D &M) { M[0][3] = M[1][3] = M[2][3] = 0.0; }

Matrix4D Translation(const Vector3D &V) {
  Matrix4D T;
  T.LoadTranslate(V[0], V[1], V[2]);
  return T;
}

const QCursor &EditionCursor(const TRVLEditionCursors &Cursors, TObjectEditionMode Mode) {
  switch (Mode) {
  case oemSelect:
    return Cursors.SelectCursor;
  case oemTranslate:
    return Cursors.TranslateCursor;
  case oemIk:
    return Cursors.IkCursor;
  case oemScale:
    return Cursors.ScaleCursor;
  case oemScaleAxis:
    return Cursors.ScaleAxisCursor;
  case oemRotate:
    return Cursors.RotateCursor;
  }
  return Cursors.SelectCursor;
}

// The camera position, label and grid plane of the four views.
struct PViewDefaults {
  Vector3D Position;
  const char *Label;
  TRVLGridPlane Plane;
};
// The order is that of FView1 to FView4. Index 3 is also the view that Loaded and
// ResetViewsCamerasAndProjections give a perspective projection, so the entries cannot be swapped
// on their own.
const PViewDefaults ViewDefaults[4] = {{Vector3D(0, 0, 200), "Left", gpXY},
                                       {Vector3D(0, 200, 0), "Top", gpXZ},
                                       {Vector3D(-200, 0, 0), "Front", gpYZ},
                                       {Vector3D(10, 10, 10), "Perspective", gpXZ}};

} // namespace

TRVLTavrelViewer::TRVLTavrelViewer(QWidget *Owner)
    : QWidget(Owner), FTrackBall(*this), WorldAxis(this), ObjectAxis(this), BoundingBox(this),
      Grid(this) {
  // Floating-point text anywhere in the program uses "." as its decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  // A polygon stipple is 32 rows of 4 bytes. Changing the byte after every 4 shifts the dots by
  // one pixel from row to row, which makes a fine checkerboard instead of stripes.
  for (std::size_t I = 0; I < FPolygonPattern.size(); ++I)
    FPolygonPattern[I] = (I % 8) < 4 ? 0xAA : 0x55;
  SetViewsCursor(Cursors.EditionCursors.SelectCursor);
  resize(700, 500);
  setMinimumSize(120, 120);
  setMouseTracking(true);
  FLaidOutSize = size();
  // A zero timer fires once the window has taken its pending events: the next drawing starts a
  // new turn.
  FDrawingTurnEnd.setSingleShot(true);
  FDrawingTurnEnd.setInterval(0);
  QObject::connect(&FDrawingTurnEnd, &QTimer::timeout, this, [this] { FDrawingTurnOpen = false; });
}

std::chrono::steady_clock::time_point TRVLTavrelViewer::DrawingDeadline() {
  // The first drawing of a turn opens it with nothing used and starts the timer that closes it.
  // Later drawings get what is left of the budget: of 12 ms with 5 used, 7 remain. Once it is used
  // up the deadline is now, never earlier. Call DrawingDone after the drawing, or its time is not
  // charged.
  if (!FDrawingTurnOpen) {
    FDrawingTurnOpen = true;
    FDrawingTurnUsed = {};
    FDrawingTurnEnd.start();
  }
  FDrawingStarted = std::chrono::steady_clock::now();
  const std::chrono::steady_clock::duration Budget = FSliceBudget;
  return FDrawingStarted +
         std::max(Budget - FDrawingTurnUsed, std::chrono::steady_clock::duration{});
}

void TRVLTavrelViewer::DrawingDone() {
  // The time is charged to the turn that is open now; when the timer has closed the turn
  // meanwhile, the drawing costs nothing.
  if (FDrawingTurnOpen)
    FDrawingTurnUsed += std::chrono::steady_clock::now() - FDrawingStarted;
}

bool TRVLTavrelViewer::MaySlice(TRVLTavrelView *View) {
  // Views that no longer draw (closed, hidden, or their pass ended in a paint) give up their
  // place: a hidden view draws on when it is shown again, and queues anew then.
  while (!FSlicesWaiting.empty() &&
         (FSlicesWaiting.front().isNull() || !FSlicesWaiting.front()->DrawingPending() ||
          !FSlicesWaiting.front()->isVisible()))
    FSlicesWaiting.pop_front();
  const bool Spent = FDrawingTurnOpen && FDrawingTurnUsed >= FSliceBudget;
  const bool First = FSlicesWaiting.empty() || FSlicesWaiting.front() == View;
  // A view may draw when the turn has time left and no other view waits before it. It then loses
  // its place and has to queue again for its next slice. If A and B wait, B is refused until A has
  // had its slice, and A comes after B next time, so a heavy view cannot starve the others.
  if (!Spent && First) {
    if (!FSlicesWaiting.empty())
      FSlicesWaiting.pop_front();
    return true;
  }
  // A refused view is queued once, however often it asks, and keeps its place until it is served
  // or no longer draws.
  if (std::find(FSlicesWaiting.begin(), FSlicesWaiting.end(), View) == FSlicesWaiting.end())
    FSlicesWaiting.emplace_back(View);
  return false;
}

TRVLTavrelViewer::~TRVLTavrelViewer() {
  // The views go first, while the decorations and events they use still exist.
  for (TRVLTavrelView *View : findChildren<TRVLTavrelView *>(Qt::FindDirectChildrenOnly))
    delete View;
}

// Values that have a limiting setter go through it. No view is touched, so this can run before
// Loaded has made them.
void TRVLTavrelViewer::LoadFormValues() {
  Tag = 1;
  Color = 10461087;
  SetZoomFactor(0.1f);
  FTrackBall.Silouete = true;
  FTrackBall.SetBallRadius(0.5f);
  FTrackBall.SetSiloueteRadius(0.6f);
  FTrackBall.DrawBackInColors = true;
  FTrackBall.ShowAxis = true;
  WorldAxis.SetTipPercent(0.05f);
  WorldAxis.SetAxisSize(2.0f);
  ObjectAxis.SetTipPercent(0.09f);
  ObjectAxis.SetAxisViewPortRatio(0.5f);
  AxisLabel.Show = true;
  AxisLabel.SetSize(20);
  BoundingBox.Show = true;
  BoundingBox.SetOffset(0.05f);
  BoundingBox.SizePerc = 0.5f;
  Colors.SetBackgroundColor(10461087);
  Colors.SetMinorLinesColor(9868950);
  Colors.SetMajorLinesColor(9211020);
  Colors.SetPolygonOverlayColor(12615808);
  Grid.MajorLinesCount = 11;
  Grid.MajorLinesSpacing = 10.0f;
  Grid.MinorLines = 9;
  Grid.Visible = true;
}

bool TRVLTavrelViewer::ViewsExist() const {
  return FView1 != nullptr && FView2 != nullptr && FView3 != nullptr && FView4 != nullptr;
}

std::array<TRect, 4> TRVLTavrelViewer::QuadrantRects() const {
  // Half rounds upwards, so all four quadrants are the same size and cover the whole viewer. At a
  // width of 701 each is 351 wide and the right ones end at 702, one pixel beyond the edge.
  const int W = Half(width());
  const int H = Half(height());
  return {Rect(0, 0, W, H), Rect(W, 0, 2 * W, H), Rect(0, H, W, 2 * H), Rect(W, H, 2 * W, 2 * H)};
}

void TRVLTavrelViewer::SetQuadrantLayout() {
  const std::array<TRect, 4> Quadrants = QuadrantRects();
  const std::array<TRVLTavrelView *, 4> All = Views();
  for (std::size_t I = 0; I < All.size(); ++I)
    if (All[I] != nullptr)
      All[I]->SetBounds(Quadrants[I]);
  // The size is noted after each layout because CanResize measures the next resize against it; a
  // stale size here would scale the views by the wrong ratio.
  FLaidOutSize = size();
}

void TRVLTavrelViewer::Loaded() {
  // This may run once: a second call would lose the first four views, so the checks stop it.
  RVL_VIEWER_CHECK(FView1 == nullptr, "FView1==NULL");
  RVL_VIEWER_CHECK(FView2 == nullptr, "FView2==NULL");
  RVL_VIEWER_CHECK(FView3 == nullptr, "FView3==NULL");
  RVL_VIEWER_CHECK(FView4 == nullptr, "FView4==NULL");
  const std::array<TRect, 4> Quadrants = QuadrantRects();
  TRVLTavrelView **Slots[4] = {&FView1, &FView2, &FView3, &FView4};
  for (int I = 0; I < 4; ++I) {
    auto *View = new TRVLTavrelView;
    *Slots[I] = View;
    View->Tag = 1;
    View->SetParent(this);
    View->SetBounds(Quadrants[I]);
    View->Camera().SetPosition(ViewDefaults[I].Position);
    View->Camera().SetLeftHanded(FLeftHanded);
    View->SetLabel(ViewDefaults[I].Label);
    View->FGridPlane = ViewDefaults[I].Plane;
    // A projection starts out orthographic, so the fourth view alone needs a change of mode.
    if (I == 3)
      View->Projection().SetProjectionMode(pmPerspective);
    View->setCursor(FViewsCursor);
    View->show();
  }
  PerspectiveView = FView4;
  FLaidOutSize = size();
}

TRVLTavrelView *TRVLTavrelViewer::GetViews(int Index) const {
  // Before Loaded has run, a valid index gives null, so callers have to test the result. An index
  // outside 0 to 3 throws.
  switch (Index) {
  case 0:
    return FView1;
  case 1:
    return FView2;
  case 2:
    return FView3;
  case 3:
    return FView4;
  default:
    throw ERangeError("Index out of bounds (" + std::to_string(Index) + ")");
  }
}

void TRVLTavrelViewer::CreateView(const std::string & /*Label*/, const TRect & /*Rect*/) {}

void TRVLTavrelViewer::ResetViewsCamerasAndProjections() {
  RVL_VIEWER_CHECK(FView1 != nullptr, "FView1!=NULL");
  RVL_VIEWER_CHECK(FView2 != nullptr, "FView2!=NULL");
  RVL_VIEWER_CHECK(FView3 != nullptr, "FView3!=NULL");
  RVL_VIEWER_CHECK(FView4 != nullptr, "FView4!=NULL");
  const std::array<TRVLTavrelView *, 4> All = Views();
  for (int I = 0; I < 4; ++I) {
    TRVLTavrelView &View = *All[static_cast<std::size_t>(I)];
    // Position, look-at, roll, field of view, radius, projection mode and grid plane go back to
    // their starting values. The sky vector, the near and far planes, the bounds and the label are
    // left alone; ResetViewsBoundariesAndLabels handles the last two.
    View.Camera().SetPosition(ViewDefaults[I].Position);
    View.Camera().SetLookAt(Vector3D(0, 0, 0));
    View.Camera().SetRollAngle(0);
    View.Projection().SetFovy(23.9f);
    View.Projection().SetRadius(2);
    View.FGridPlane = ViewDefaults[I].Plane;
    View.Projection().SetProjectionMode(I == 3 ? pmPerspective : pmOrthogonal);
  }
}

void TRVLTavrelViewer::ResetViewsBoundariesAndLabels() {
  RVL_VIEWER_CHECK(FView1 != nullptr, "FView1!=NULL");
  RVL_VIEWER_CHECK(FView2 != nullptr, "FView2!=NULL");
  RVL_VIEWER_CHECK(FView3 != nullptr, "FView3!=NULL");
  RVL_VIEWER_CHECK(FView4 != nullptr, "FView4!=NULL");
  const std::array<TRect, 4> Quadrants = QuadrantRects();
  const std::array<TRVLTavrelView *, 4> All = Views();
  for (int I = 0; I < 4; ++I) {
    TRVLTavrelView &View = *All[static_cast<std::size_t>(I)];
    // The mark is cleared directly, and the quadrant set next takes the place of the bounds saved
    // when the view was maximized.
    View.FMaximized = false;
    View.SetBounds(Quadrants[static_cast<std::size_t>(I)]);
    View.SetLabel(ViewDefaults[I].Label);
  }
  PerspectiveView = FView4;
  FLaidOutSize = size();
}

void TRVLTavrelViewer::SetZoomFactor(float Value) {
  // Keeps the factor from 0.05 to 0.95, with NaN taken as 0.05. At 0.1, a one pixel move of the
  // dynamic zoom changes the visible size by a tenth.
  FZoomFactor = !(Value >= 0.05f) ? 0.05f : Value > 0.95f ? 0.95f : Value;
}

void TRVLTavrelViewer::SetLeftHanded(bool Value) {
  if (Value == FLeftHanded)
    return;
  FLeftHanded = Value;
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      View->Camera().SetLeftHanded(Value);
}

void TRVLTavrelViewer::SetViewsCursor(const QCursor &Cursor) {
  FViewsCursor = Cursor;
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      View->setCursor(Cursor);
}

void TRVLTavrelViewer::HoldPictures() {
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      View->HoldPicture();
}

void TRVLTavrelViewer::ReleaseHeldPictures() {
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      View->ReleaseHeldPicture();
}

// Marks the scene as changed in all views and asks for a paint in all but Except. That one draws
// the scene anew at its next paint too, but the caller has to bring this paint about. Null excepts
// none.
void TRVLTavrelViewer::InvalidateViews(TRVLTavrelView *Except) {
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child)) {
      if (View != Except)
        View->InvalidateScene();
      else
        View->MarkSceneChanged();
    }
}

void TRVLTavrelViewer::UpdateViews() {
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      View->update();
}

void TRVLTavrelViewer::RepaintViews() {
  // The view the user works in is painted first, so it responds soonest. When it is maximized it
  // covers the others, and their painting is saved.
  if (FWorkingView != nullptr) {
    FWorkingView->RepaintNow();
    if (FWorkingView->Maximized())
      return;
  }
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      if (View != FWorkingView)
        View->RepaintNow();
}

// The custom tool takes precedence over a camera tool, and a camera tool over the object mode. The
// object cursor therefore comes back by itself when the camera mode returns to vemNone.
QCursor TRVLTavrelViewer::ModeCursor() const {
  if (CustomToolEditionMode)
    return CustomToolCursor;
  const TRVLCameraCursors &Camera = Cursors.CameraCursors;
  switch (FViewEditionMode) {
  case vemPan:
    return Camera.TranslateCursor;
  case vemZoomDynamic:
    return Camera.ZoomDynamicCursor;
  case vemRoll:
    return Camera.RollCursor;
  case vemRotate:
    return Camera.RotateCursor;
  case vemOrbit:
    return Camera.OrbitCursor;
  case vemZoomTarget:
    return Camera.ZoomTargetCursor;
  case vemDolly:
    return Camera.DollyCursor;
  case vemNone:
    break;
  }
  return EditionCursor(Cursors.EditionCursors, FObjectEditionMode);
}

// --- Navigation ------------------------------------------------------------------------------

void TRVLTavrelViewer::SetViewEditionMode(TViewEditionMode Mode) {
  // The mode cannot change while a gesture runs, since the moves and the release choose their
  // branch by it. The owner can also refuse through the event by setting Change to false; nothing
  // has been altered by then.
  if (Mode == FViewEditionMode || FInEdition)
    return;
  if (OnChangingViewEditionMode) {
    bool Change = true;
    OnChangingViewEditionMode(this, Mode, Change);
    if (!Change)
      return;
  }
  FPreviousViewEditionMode = FViewEditionMode;
  FViewEditionMode = Mode;
  SetViewsCursor(ModeCursor());
  if (OnChangeViewEditionMode)
    OnChangeViewEditionMode(this);
}

void TRVLTavrelViewer::SetObjectEditionMode(TObjectEditionMode Mode) {
  if (Mode == FObjectEditionMode || FInEdition)
    return;
  if (OnChangingObjectEditionMode) {
    bool Change = true;
    OnChangingObjectEditionMode(this, Mode, Change);
    if (!Change)
      return;
  }
  FObjectEditionMode = Mode;
  SetViewsCursor(EditionCursor(Cursors.EditionCursors, Mode));
  if (OnChangeObjectEditionMode)
    OnChangeObjectEditionMode(this);
}

void TRVLTavrelViewer::SetCustomToolEditionMode(bool On) {
  if (On == CustomToolEditionMode)
    return;
  CustomToolEditionMode = On;
  SetViewsCursor(On ? CustomToolCursor : ModeCursor());
  // RenderControls draws no manipulator while the custom tool is on, so switching it makes the
  // pictures of all views out of date.
  InvalidateViews(nullptr);
}

void TRVLTavrelViewer::MakeWorkingView(TRVLTavrelView *View) {
  if (View != FWorkingView) {
    TRVLTavrelView *Previous = FWorkingView;
    // The new working view is stored before either UpdateStatus call, so the old view and the new
    // one both find the final state when they update.
    FWorkingView = View;
    if (Previous != nullptr)
      Previous->UpdateStatus();
    View->UpdateStatus();
  }
  View->raise();
}

void TRVLTavrelViewer::NotifyMouseDownOnView(TRVLTavrelView *View) {
  if (OnNotifyMouseDown)
    OnNotifyMouseDown(View);
}

void TRVLTavrelViewer::DoOnMouseDownOnLabel(TRVLTavrelView *View, int /*X*/, int /*Y*/) {
  MakeWorkingView(View);
}

void TRVLTavrelViewer::DoOnDblClickOnLabel(TRVLTavrelView *View) {
  if (OnLabelDblClick)
    OnLabelDblClick(View);
}

void TRVLTavrelViewer::DonOnLabelRightButtonUp(TRVLTavrelView *View, int X, int Y) {
  MakeWorkingView(View);
  if (OnLabelRightButtonUp)
    OnLabelRightButtonUp(View, X, Y);
}

void TRVLTavrelViewer::DoOnRightButtonUp(TRVLTavrelView *View, int X, int Y) {
  MakeWorkingView(View);
  if (OnRightButtonUp)
    OnRightButtonUp(View, X, Y);
}

void TRVLTavrelViewer::DoOnBeforeEdition() {
  // While this is set, mode changes and the mouse wheel are ignored. DoOnAfterEdition or
  // EndLostGesture must follow, or the viewer stays locked in the gesture.
  FInEdition = true;
  if (OnBeforeEdition)
    OnBeforeEdition(this);
}

void TRVLTavrelViewer::DoOnAfterEdition() {
  // Cleared before the event, so that a handler may already change the edition mode.
  FInEdition = false;
  if (OnAfterEdition)
    OnAfterEdition(this);
}

void TRVLTavrelViewer::DoOnCameraStartEditing() {
  if (FWorkingView != nullptr && OnCameraStartEditing)
    OnCameraStartEditing(FWorkingView);
}

void TRVLTavrelViewer::DoOnCameraEditing() {
  if (FWorkingView != nullptr && OnCameraEditing)
    OnCameraEditing(FWorkingView);
}

void TRVLTavrelViewer::DoOnCustomToolViewClick() {
  if (FWorkingView != nullptr && OnCustomToolViewClick)
    OnCustomToolViewClick(FWorkingView, FCurrentPoint.x(), FCurrentPoint.y());
}

void TRVLTavrelViewer::PickWithWorkingView(bool ObjectsOnly) {
  // Without an OpenGL context nothing can be picked (nor painted).
  if (FWorkingView->FRC == nullptr)
    return;
  // Both marks must be set before the repaint, as the paint carries out the pick and reads them.
  // The check after it makes sure the paint really ran the pick and cleared the mark.
  FWorkingView->FSelectionMode = true;
  FPickObjectsOnly = ObjectsOnly;
  // The paint runs the pick first, so its result is in place when the gesture goes on.
  FWorkingView->RepaintNow();
  RVL_VIEWER_CHECK(FWorkingView->FSelectionMode == false, "AViewPort->SelectionMode == false");
}

void TRVLTavrelViewer::ProcessMouseDownOnView(TRVLTavrelView *View) {
  DoOnBeforeEdition();
  MakeWorkingView(View);
  if (CustomToolEditionMode)
    return;
  if (IsCameraTool(FViewEditionMode)) {
    DoOnCameraStartEditing();
    if (FViewEditionMode == vemZoomTarget) {
      const float Aspect = FWorkingView->GetAspectRatio();
      // The target starts 40 pixels across on the shorter side and has the view's proportions. In
      // a view of 800 by 400 the aspect is 2, so the half sizes are 40 and 20 and the box is 80 by
      // 40.
      int HW = 20;
      int HH = 20;
      if (Aspect >= 1.0f)
        HW = TruncToInt(Aspect * 20.0);
      else
        HH = TruncToInt(20.0 / Aspect);
      FRubberBand =
          Rect(FDownPoint.x() - HW, FDownPoint.y() - HH, FDownPoint.x() + HW, FDownPoint.y() + HH);
      FWorkingView->FDrawRubberBand = true;
      FWorkingView->update();
    }
    return;
  }
  bool Exists = false;
  // Asked before the pick, since the pick can change the selection. A drag of the manipulator thus
  // starts only for an object that was selected before this press.
  if (OnCheckForObjectSelected)
    OnCheckForObjectSelected(FWorkingView, Exists);
  // MouseSelectObject takes the pick region from the rubber band, so the band has to be set before
  // the pick.
  FRubberBand = Spanned(FDownPoint, FCurrentPoint);
  PickWithWorkingView(false);
  // The ball of an earlier gesture must be dropped first, because PrepareTrackBall insists on one
  // that is not initialized. It also has to follow the pick, since Init chooses the radius by the
  // handle picked.
  FTrackBall.Restaure();
  if (Exists && IsTrackBallManipulator(FObjectEditionMode))
    PrepareTrackBall();
  if (Exists) {
    if (FEditionSelectedAxis != 0 || (EditingInnerControl && FObjectEditionMode == oemSelect) ||
        EditingPathSplineKey)
      DoOnStartEditing();
    InvalidateViews(FWorkingView);
  }
}

void TRVLTavrelViewer::ProcessMouseMoveOnView(TRVLTavrelView *View) {
  if (FPreviousPoint == FCurrentPoint || FWorkingView == nullptr || View != FWorkingView ||
      FMouseButton != 0 || CustomToolEditionMode)
    return;
  if (IsCameraTool(FViewEditionMode)) {
    // Camera modes numbered below vemPan have no step of their own, so a move does nothing for
    // them.
    if (FViewEditionMode < vemPan)
      return;
    CameraToolStep();
    // The zoom target moves just its box during the drag, and CameraToolStep asks for that paint
    // itself. The camera changes at the release, so no editing event is raised here.
    if (FViewEditionMode != vemZoomTarget) {
      FWorkingView->update();
      DoOnCameraEditing();
    }
    return;
  }
  if (FObjectEditionMode <= oemRotate && FEditionStarted) {
    ManipulatorDragStep();
    return;
  }
  // With no manipulator grabbed, the drag spans a selection box. It is kept in FRubberBand, and
  // the release picks what lies in it.
  FRubberBand = Spanned(FDownPoint, FCurrentPoint);
  FWorkingView->FDrawRubberBand = true;
  FWorkingView->update();
}

void TRVLTavrelViewer::ProcessMouseUpOnView(TRVLTavrelView * /*View*/) {
  // Cleared before the pick below, whose repaint would otherwise draw the selection box once more.
  for (TRVLTavrelView *Each : Views())
    if (Each != nullptr)
      Each->FDrawRubberBand = false;
  if (FWorkingView != nullptr) {
    if (CustomToolEditionMode) {
      DoOnCustomToolViewClick();
      SetCustomToolEditionMode(false);
    } else if (IsCameraTool(FViewEditionMode)) {
      DoOnCameraEndEditing();
      SetViewEditionMode(vemNone);
    } else if (FEditionSelectedAxis != 0 ||
               (EditingInnerControl && FObjectEditionMode == oemSelect) || EditingPathSplineKey) {
      DoOnEndEditing();
      EditingPathSplineKey = false;
      EditingInnerControl = false;
    } else {
      // The release picks objects alone. Letting the manipulator take part could grab a handle at
      // the very end of a gesture that was meant to select.
      PickWithWorkingView(true);
      EditingInnerControl = false;
      InvalidateViews(FWorkingView);
    }
  }
  FTrackBall.Restaure();
  FEditionSelectedAxis = 0;
  DoOnAfterEdition();
  // Has to come after DoOnAfterEdition, as SetViewEditionMode ignores calls while an edition runs.
  // A camera tool thus lasts for one gesture.
  SetViewEditionMode(vemNone);
}

void TRVLTavrelViewer::EndLostGesture() {
  for (TRVLTavrelView *Each : Views())
    if (Each != nullptr && Each->FDrawRubberBand) {
      Each->FDrawRubberBand = false;
      Each->update();
    }
  // Noted first, because DoOnAfterEdition clears the mark. Without a gesture under way no
  // after-edition event is raised and the camera mode stays.
  const bool Gesture = FInEdition;
  // The end events pair with the start events the press raised.
  if (Gesture && FWorkingView != nullptr && !CustomToolEditionMode) {
    if (IsCameraTool(FViewEditionMode)) {
      DoOnCameraEndEditing();
    } else if (FEditionStarted) {
      DoOnEndEditing();
      EditingPathSplineKey = false;
    }
  }
  // DoOnEndEditing resets these only when the owner handles its event, and the other paths do not
  // reset them at all. Clearing them here keeps the next gesture from continuing a drag that was
  // lost.
  FEditionStarted = false;
  EditingInnerControl = false;
  FEditionSelectedAxis = 0;
  FTrackBall.Restaure();
  if (Gesture) {
    DoOnAfterEdition();
    SetViewEditionMode(vemNone);
  }
  FInEdition = false;
}

void TRVLTavrelViewer::OnDoRenderRubberBand(TRVLTavrelView *View) {
  if (FResizing) {
    DrawFrame(View, FResizeMarkPoint);
    return;
  }
  if (FViewEditionMode == vemZoomTarget)
    DrawTarget(View);
  const int H = View->height();
  glBegin(GL_LINE_LOOP);
  // The band is stored with y downwards and the drawing has y upwards, so each y is taken from the
  // view's height.
  glVertex2i(FRubberBand.Left, H - FRubberBand.Top);
  glVertex2i(FRubberBand.Left, H - FRubberBand.Bottom);
  glVertex2i(FRubberBand.Right, H - FRubberBand.Bottom);
  glVertex2i(FRubberBand.Right, H - FRubberBand.Top);
  glEnd();
}

void TRVLTavrelViewer::DrawTarget(TRVLTavrelView *View) {
  RVL_VIEWER_CHECK(View != nullptr, "Sender != NULL");
  const int CX = (FRubberBand.Left + FRubberBand.Right) / 2;
  const int CY = View->height() - (FRubberBand.Top + FRubberBand.Bottom) / 2;
  auto Loop = [](int X1, int Y1, int X2, int Y2) {
    glBegin(GL_LINE_LOOP);
    glVertex2i(X1, Y1);
    glVertex2i(X2, Y1);
    glVertex2i(X2, Y2);
    glVertex2i(X1, Y2);
    glEnd();
  };
  // Four small bars around the centre leave its middle free. For a centre of (100, 100) the right
  // bar spans x from 104 to 112 and y from 98 to 102.
  Loop(CX - 2, CY - 12, CX + 2, CY - 4);
  Loop(CX - 2, CY + 4, CX + 2, CY + 12);
  Loop(CX - 12, CY - 2, CX - 4, CY + 2);
  Loop(CX + 4, CY - 2, CX + 12, CY + 2);
}

// --- Camera tools ----------------------------------------------------------------------------

namespace {

// World units a pixel of the view's projection: orthographic over the smaller side, perspective
// at the look-at's distance over the height.
double ToolPixelSize(TRVLTavrelView &View) {
  TRVLProjection &Projection = View.Projection();
  const double W = View.width();
  const double H = View.height();
  // The radius is the half extent along the shorter side, so twice the radius is divided by that
  // side. With a radius of 2 in a view of 800 by 400, a pixel is 4 / 400 = 0.01 units.
  if (Projection.ProjectionMode() == pmOrthogonal)
    return 2.0 * Projection.Radius() / (View.GetAspectRatio() > 1.0f ? H : W);
  RVL_VIEWER_CHECK(Projection.ProjectionMode() == pmPerspective, "false");
  return 2.0 * std::tan(Projection.Fovy() * Pi / 360.0) * View.Camera().GetFocalDistance() / H;
}

} // namespace

void TRVLTavrelViewer::CameraToolStep() {
  TRVLTavrelView &View = *FWorkingView;
  TRVLCamera &Camera = View.Camera();
  TRVLProjection &Projection = View.Projection();
  const double W = View.width();
  const double H = View.height();
  const QPoint Cu = FCurrentPoint;
  const QPoint Pv = FPreviousPoint;
  const QPoint Dn = FDownPoint;
  const Vector3D Up = Camera.GetUp();
  const Vector3D Right = Camera.GetRight();
  const Vector3D Sight = Camera.GetSight();
  const double F = Camera.GetFocalDistance();
  switch (FViewEditionMode) {
  case vemPan: {
    // The camera moves against the pointer, so the scene seems to follow it: at 0.01 units a
    // pixel, 10 pixels to the right move the eye 0.1 to the left. Eye and look-at point get the
    // same shift, which keeps direction and distance.
    const double S = ToolPixelSize(View);
    const Vector3D T = S * (Up * (Cu.y() - Pv.y()) - Right * (Cu.x() - Pv.x()));
    Camera.SetPosition(Camera.FPosition + T);
    Camera.SetLookAt(Camera.FLookAt + T);
    break;
  }
  case vemZoomDynamic: {
    // Moving down enlarges the visible region and moving up shrinks it. With a factor of 0.1, 3
    // pixels down take a radius of 2 to 2.6. The projection's setters keep the result in range.
    const double Factor = (Cu.y() - Pv.y()) * static_cast<double>(FZoomFactor);
    if (Projection.ProjectionMode() == pmPerspective) {
      Projection.SetFovy(static_cast<float>(Projection.Fovy() + Projection.Fovy() * Factor));
    } else {
      RVL_VIEWER_CHECK(Projection.ProjectionMode() == pmOrthogonal, "false");
      Projection.SetRadius(static_cast<float>(Projection.Radius() + Projection.Radius() * Factor));
    }
    break;
  }
  case vemRoll: {
    // A and B are the current and previous points measured from the middle of the view, and the
    // angle between them is the roll. In a view of 200 by 200, a move from (200, 100) to (100,
    // 200) has a cosine of 0 and so 90 degrees; the cross product is -10000, which makes it -90,
    // or 90 again with left-handed axes.
    const double AX = Cu.x() - W / 2, AY = Cu.y() - H / 2;
    const double BX = Pv.x() - W / 2, BY = Pv.y() - H / 2;
    const double N = std::sqrt((AX * AX + AY * AY) * (BX * BX + BY * BY));
    // A point on the centre has no direction, and dividing by N would fail, so such a step is
    // skipped.
    if (N > 0.0001) {
      // Rounding can carry the cosine of a move straight away from the centre beyond 1.
      double K = (AX * BX + AY * BY) / N;
      K = K > 1.0 ? 1.0 : K < -1.0 ? -1.0 : K;
      double Angle = std::acos(K) * 180.0 / Pi;
      if (AX * BY - AY * BX < 0)
        Angle = -Angle;
      if (FLeftHanded)
        Angle = -Angle;
      Camera.Roll(static_cast<float>(Angle));
    }
    break;
  }
  case vemRotate: {
    // The look-at point is shifted against the pointer and then brought back to its old distance
    // F, so the eye stays put and just the direction of view turns. Without that, the focal
    // distance would grow with each step.
    const double S = ToolPixelSize(View);
    const Vector3D Target =
        Camera.FLookAt + Up * ((Cu.y() - Pv.y()) * S) + Right * ((Pv.x() - Cu.x()) * S);
    Vector3D D = Target - Camera.FPosition;
    D.Normalize();
    Camera.SetLookAt(Camera.FPosition + F * D);
    break;
  }
  case vemOrbit: {
    // One pixel moves the eye sideways by the tangent of half a degree at the look-at distance, so
    // 10 pixels turn it by about 5 degrees. The eye is then put back at distance F from the
    // look-at point, which keeps it on the sphere around it.
    const double K = std::tan(0.5 * Pi / 180.0) * F;
    const Vector3D P =
        Camera.FPosition + Up * ((Cu.y() - Pv.y()) * K) + Right * ((Pv.x() - Cu.x()) * K);
    Vector3D D = P - Camera.FLookAt;
    D.Normalize();
    Camera.SetPosition(Camera.FLookAt + F * D);
    break;
  }
  case vemZoomTarget: {
    const double Aspect = View.GetAspectRatio();
    // The box is centred on the press and its shorter dimension is widened to the view's
    // proportions. With an aspect of 2, half sizes of 60 and 20 give a ratio of 3, so the half
    // height becomes 30. A purely horizontal drag divides by zero and gets infinity, which takes
    // the same branch; no movement gives NaN, which takes neither, and the smallest box below
    // applies.
    double HW = std::abs(Dn.x() - Cu.x());
    double HH = std::abs(Dn.y() - Cu.y());
    if (HW / HH > Aspect)
      HH = std::trunc(HW / Aspect);
    else if (HW / HH < Aspect)
      HW = std::trunc(Aspect * HH);
    // The smallest box is the one drawn at the press, so a plain click still zooms in by a fixed
    // amount.
    if (HW <= 20 || HH <= 20) {
      if (Aspect >= 1.0) {
        HH = 20;
        HW = std::trunc(Aspect * 20);
      } else {
        HW = 20;
        HH = std::trunc(20 / Aspect);
      }
    }
    const int IW = TruncToInt(HW);
    const int IH = TruncToInt(HH);
    FRubberBand = Rect(Dn.x() - IW, Dn.y() - IH, Dn.x() + IW, Dn.y() + IH);
    View.FDrawRubberBand = true;
    View.update();
    break;
  }
  case vemDolly: {
    // A drag over the whole height moves the eye by one focal distance: with F = 10 and a height
    // of 400, 40 pixels down bring it 1 unit closer. With Shift the look-at point moves along and
    // the distance stays the same.
    const double D = F * (Cu.y() - Pv.y()) / H;
    Camera.SetPosition(Camera.FPosition + D * Sight);
    if (FShiftState & ssShift)
      Camera.SetLookAt(Camera.FLookAt + D * Sight);
    break;
  }
  case vemNone:
    break;
  }
}

void TRVLTavrelViewer::DoOnCameraEndEditing() {
  RVL_VIEWER_CHECK(FWorkingView != nullptr, "FWorkingView != NULL");
  const TRect &Box = FRubberBand;
  if (FViewEditionMode == vemZoomTarget && Box.Left != Box.Right && Box.Top != Box.Bottom) {
    TRVLTavrelView &View = *FWorkingView;
    TRVLCamera &Camera = View.Camera();
    TRVLProjection &Projection = View.Projection();
    const double W = View.width();
    const double H = View.height();
    const double CX = (Box.Left + Box.Right) * 0.5;
    const double CY = (Box.Top + Box.Bottom) * 0.5;
    // Measured before the projection changes, since the box was drawn at the old scale. T moves
    // the middle of the box to the middle of the view.
    const double S = ToolPixelSize(View);
    const Vector3D T = S * (Camera.GetRight() * (CX - W / 2) - Camera.GetUp() * (CY - H / 2));
    Camera.SetPosition(Camera.FPosition + T);
    Camera.SetLookAt(Camera.FLookAt + T);
    if (Projection.ProjectionMode() == pmOrthogonal) {
      // The box has the view's proportions, so the ratio of the widths serves for both directions:
      // a box 200 wide in a view of 800 takes a radius of 2 to 0.5.
      Projection.SetRadius(static_cast<float>((Box.Right - Box.Left) * Projection.Radius() / W));
    } else {
      // (H / 2) / Half is the eye's distance from the screen in pixels, and the new angle is what
      // half the box spans from there. For 90 degrees, a height of 400 and a box of 200, the
      // distance is 200 and the new angle 2 * atan(100 / 200), about 53 degrees.
      const double Half = std::tan(Projection.Fovy() * Pi / 360.0);
      const double Fovy = 2.0 * std::atan(((Box.Bottom - Box.Top) / 2.0) / ((H / 2) / Half));
      Projection.SetFovy(static_cast<float>(Fovy * 180.0 / Pi));
    }
    View.update();
  }
  if (OnCameraEndEditing)
    OnCameraEndEditing(FWorkingView);
}

void TRVLTavrelViewer::MouseWheelNotification(TShiftState /*Shift*/, int WheelDelta,
                                              const QPoint &MousePos) {
  const QPoint P = mapFromGlobal(MousePos);
  if (FInEdition)
    return;
  TRVLTavrelView *View = nullptr;
  bool AnyMaximized = false;
  // A maximized view covers the others, whose bounds may still contain the pointer, so it alone
  // can receive the wheel. The search stops there even when the pointer is not inside it.
  for (TRVLTavrelView *Each : Views())
    if (Each != nullptr && Each->Maximized()) {
      AnyMaximized = true;
      if (StrictlyInside(Each->BoundsRect(), P))
        View = Each;
      break;
    }
  if (!AnyMaximized)
    for (TRVLTavrelView *Each : Views())
      if (Each != nullptr && StrictlyInside(Each->BoundsRect(), P)) {
        View = Each;
        break;
      }
  if (View == nullptr)
    return;
  // A gesture lasts half a second from its first notch.
  const auto Now = std::chrono::steady_clock::now();
  // The time is stored when a gesture begins and not at each notch, so steady turning raises the
  // start event again after each half second. Moving to another view begins a new gesture at once.
  if (View != FLastWheelView || Now - FLastWheelTime > std::chrono::milliseconds(500)) {
    FLastWheelView = View;
    FLastWheelTime = Now;
    if (OnStartMouseWheelZoom)
      OnStartMouseWheelZoom(View);
  }
  // Fine wheels and touchpads send fractions of a notch.
  const double Notches = WheelDelta / 120.0;
  TRVLProjection &Projection = View->Projection();
  TRVLCamera &Camera = View->Camera();
  if (Projection.ProjectionMode() == pmOrthogonal) {
    // One notch forward with a factor of 0.1 takes a fifth off the radius: 2 becomes 1.6. A
    // negative delta enlarges it in the same way.
    const double Z = Notches * 2.0 * FZoomFactor;
    Projection.SetRadius(static_cast<float>(Projection.Radius() - Projection.Radius() * Z));
  } else {
    RVL_VIEWER_CHECK(Projection.ProjectionMode() == pmPerspective, "false");
    const Vector3D Sight = Camera.GetSight();
    // Each notch covers a fifth of the distance to the look-at point, so from 10 units the eye
    // moves 2, then 1.6. The steps get smaller as it comes near; with Shift the look-at point
    // moves too and the steps stay equal.
    const double D = Camera.GetFocalDistance() * Notches * 0.2;
    Camera.SetPosition(Camera.FPosition + D * Sight);
    if (FShiftState & ssShift)
      Camera.SetLookAt(Camera.FLookAt + D * Sight);
  }
  View->update();
  if (OnMouseWheelZoom)
    OnMouseWheelZoom(View);
}

void TRVLTavrelViewer::wheelEvent(QWheelEvent *Event) {
  Event->accept();
  Guarded("TRVLTavrelViewer::MouseWheel", [&] {
    MouseWheelNotification(ShiftOf(Event->modifiers(), Event->buttons()), Event->angleDelta().y(),
                           Event->globalPosition().toPoint());
  });
}

// --- Manipulators ----------------------------------------------------------------------------

void TRVLTavrelViewer::RenderControls(TRVLTavrelView *View) {
  if (View == nullptr || FObjectEditionMode == oemSelect || CustomToolEditionMode ||
      !OnGetModelViewMatrix || !OnCheckForObjectSelected)
    return;
  bool Exists = false;
  OnCheckForObjectSelected(View, Exists);
  if (!Exists)
    return;
  glPushMatrix();
  // Pops the matrix however the method is left, also when one of the owner's handlers throws.
  struct PPop {
    ~PPop() { glPopMatrix(); }
  } Pop;
  FModelViewMatrix.LoadIdentity();
  OnGetModelViewMatrix(View, FModelViewMatrix, false);
  const Vector3D O(FModelViewMatrix[0][3], FModelViewMatrix[1][3], FModelViewMatrix[2][3]);
  TRVLCamera &Camera = View->Camera();
  TRVLProjection &Projection = View->Projection();
  const Vector3D Eye = Camera.FPosition;
  // The half height (half width of a tall view) of the visible region at the object's depth.
  double K = 0.0;
  if (Projection.ProjectionMode() == pmOrthogonal) {
    K = Projection.Radius();
  } else {
    // Scaling by the visible extent at the object's distance gives the manipulator the same size
    // on screen near and far. For 90 degrees at a distance of 10, K is 10, and an axis ratio of
    // 0.5 reaches halfway to the edge.
    K = std::tan(Projection.Fovy() * Pi / 360.0) * (Eye - O).Length();
    if (View->GetAspectRatio() < 1.0f)
      K *= View->GetAspectRatio();
  }

  if (IsTrackBallManipulator(FObjectEditionMode) && FTrackBall.Silouete) {
    glPushMatrix();
    glTranslated(O[0], O[1], O[2]);
    glScaled(K, K, K);
    // In perspective an object off the middle is seen at a slant, and a circle facing along the
    // sight would look like an ellipse. The turn carries the circle's normal from the sight to the
    // line towards the eye. For an object straight ahead the rotation axis vanishes and no turn is
    // needed.
    if (Projection.ProjectionMode() != pmOrthogonal) {
      Vector3D R = Eye - O;
      const Vector3D Sight = Camera.GetSight();
      Vector3D S = Sight ^ R;
      if (S.Length() > 0.001 && R.Length() > 0.001) {
        S.Normalize();
        R.Normalize();
        const double U = R * Sight;
        const double Angle = U < -1 ? 180.0 : U > 1 ? 0.0 : std::acos(U) * 180.0 / Pi;
        glRotated(Angle, S[0], S[1], S[2]);
      }
    }
    FTrackBall.RenderSilouete(View);
    glPopMatrix();
  }

  Matrix4D R;
  OnGetModelViewMatrix(View, R, true);
  Matrix4D S;
  if (OnGetParentModelViewMatrix)
    OnGetParentModelViewMatrix(FWorkingView, S);
  Matrix4D A;
  // Moves follow the parent's axes, rotation the object's own axes without their scaling. What the
  // default sets is replaced for both scaling modes by GetScalingAxis before it is drawn.
  switch (FObjectEditionMode) {
  case oemTranslate:
  case oemIk:
    A = S;
    break;
  case oemRotate: {
    Matrix3D Normalized;
    NormalizeScalingParameters(Matrix3D(R), Normalized);
    for (int I = 0; I < 3; ++I)
      for (int J = 0; J < 3; ++J)
        R[I][J] = Normalized[I][J];
    A = S * R;
    break;
  }
  default:
    A = R;
    break;
  }
  Vector3D Axes[3];
  for (int I = 0; I < 3; ++I)
    Axes[I] = Vector3D(A[0][I], A[1][I], A[2][I]);

  glPushMatrix();
  glTranslated(O[0], O[1], O[2]);
  glScaled(K, K, K);
  switch (FObjectEditionMode) {
  case oemTranslate:
    ObjectAxis.Render(View, atCone, Axes);
    break;
  case oemIk:
    glScaled(0.5, 0.5, 0.5);
    ObjectAxis.Render(View, atSphere, Axes);
    break;
  case oemScale:
  case oemScaleAxis:
    GetScalingAxis(Axes);
    ObjectAxis.Render(View, atCube, Axes);
    break;
  case oemRotate:
    if (FTrackBall.ShowAxis)
      ObjectAxis.Render(View, atSphere, Axes);
    break;
  case oemSelect:
    RVL_VIEWER_CHECK(false, "false");
  }
  glPopMatrix();

  // The pop above has brought back the outer matrix, so the ball is placed anew. This translation
  // needs no push of its own, because the outer pop on leaving removes it.
  if (IsTrackBallManipulator(FObjectEditionMode)) {
    glTranslated(O[0], O[1], O[2]);
    // While the view axis or the free disc is dragged the rings would only be in the way.
    if (View->FSelectionMode || (FEditionSelectedAxis != 4 && FEditionSelectedAxis != 5)) {
      glScaled(K, K, K);
      FTrackBall.Render(View, Axes);
    }
  }
}

// --- Manipulator drags -----------------------------------------------------------------------

double TRVLTavrelViewer::DragPixelSize() {
  TRVLTavrelView &View = *FWorkingView;
  TRVLProjection &Projection = View.Projection();
  const double W = View.width();
  const double H = View.height();
  if (Projection.ProjectionMode() == pmOrthogonal)
    return 2.0 * Projection.Radius() / (View.GetAspectRatio() > 1.0f ? H : W);
  RVL_VIEWER_CHECK(Projection.ProjectionMode() == pmPerspective, "false");
  // Without the object's matrix its distance is not known, so a pixel counts as one unit.
  // Otherwise the scale is that of the object's present depth, not that of the look-at point as in
  // ToolPixelSize, so the object keeps up with the pointer.
  if (!OnGetModelViewMatrix)
    return 1.0;
  Matrix4D M;
  OnGetModelViewMatrix(FWorkingView, M, false);
  const Vector3D O(M[0][3], M[1][3], M[2][3]);
  // The field of view is vertical: a pixel is the visible height over the view's height, also in
  // a view taller than wide.
  return 2.0 * std::tan(Projection.Fovy() * Pi / 360.0) * (O - View.Camera().FPosition).Length() /
         H;
}

Vector3D TRVLTavrelViewer::DragVector() {
  // The vector is the whole movement since the press. A handler that receives it has to apply it
  // to the object's state at the start, not add it up from move to move.
  const double S = DragPixelSize();
  TRVLCamera &Camera = FWorkingView->Camera();
  return S * (Camera.GetRight() * (FCurrentPoint.x() - FDownPoint.x()) -
              Camera.GetUp() * (FCurrentPoint.y() - FDownPoint.y()));
}

void TRVLTavrelViewer::PrepareTrackBall() {
  FModelViewMatrix.LoadIdentity();
  if (OnGetModelViewMatrix)
    OnGetModelViewMatrix(FWorkingView, FModelViewMatrix, false);
  RVL_VIEWER_CHECK(FTrackBall.Initialized() == false, "FTrackBall->Initialized == false");
  FTrackBall.Init(FWorkingView, FDownPoint, FModelViewMatrix);
  RVL_VIEWER_CHECK(FTrackBall.Initialized() == true, "FTrackBall->Initialized == true");
}

void TRVLTavrelViewer::DoOnStartEditing() {
  // The start position is where the object's origin lies in the world, noted for
  // DoOnIkTargetPositioning. The matrix is read after the start event, so changes the owner makes
  // there are included.
  FStartPosition = Vector4D(0, 0, 0, 1);
  if (FWorkingView != nullptr && OnStartEditing)
    OnStartEditing(FWorkingView);
  FModelViewMatrix.LoadIdentity();
  if (OnGetModelViewMatrix) {
    OnGetModelViewMatrix(FWorkingView, FModelViewMatrix, false);
    FStartPosition = FModelViewMatrix * Vector4D(0, 0, 0, 1);
  }
  // From here on moves go to ManipulatorDragStep instead of spanning a selection box.
  FEditionStarted = true;
}

void TRVLTavrelViewer::DoOnEditing() {
  if (FWorkingView == nullptr || !OnEditing)
    return;
  FEditMatrix.LoadIdentity();
  OnEditing(FWorkingView, FEditMatrix);
  FModelViewMatrix.LoadIdentity();
  if (OnGetModelViewMatrix)
    OnGetModelViewMatrix(FWorkingView, FModelViewMatrix, false);
}

void TRVLTavrelViewer::ManipulatorDragStep() {
  const bool Picked = FEditionSelectedAxis != 0;
  switch (FObjectEditionMode) {
  case oemSelect: {
    if (!EditingInnerControl || !OnEditing)
      return;
    // The drag is a world vector. Multiplying by the inverse of the object's matrix, without its
    // translation, puts it into the object's own coordinates: for an object scaled by 2, a drag of
    // (4, 0, 0) arrives as (2, 0, 0) in the last column.
    Matrix4D N = Translation(DragVector());
    if (OnGetModelViewMatrix) {
      FModelViewMatrix.LoadIdentity();
      OnGetModelViewMatrix(FWorkingView, FModelViewMatrix, false);
      ClearTranslation(FModelViewMatrix);
      FModelViewMatrix.Invert();
      N = FModelViewMatrix * N;
    }
    OnEditing(FWorkingView, N);
    return;
  }
  case oemTranslate:
    if (EditingPathSplineKey || Picked)
      DoOnTranslating();
    return;
  case oemIk:
    if (Picked)
      DoOnIkTargetPositioning();
    return;
  case oemScale:
    if (Picked)
      DoOnScaling();
    return;
  case oemRotate:
  case oemScaleAxis: {
    if (!Picked)
      return;
    FModelViewMatrix.LoadIdentity();
    if (OnGetModelViewMatrix)
      OnGetModelViewMatrix(FWorkingView, FModelViewMatrix, false);
    RVL_VIEWER_CHECK(FTrackBall.Initialized() == true, "FTrackBall->Initialized == true");
    // A press whose pivot lay outside the view's depth range cannot rotate.
    if (!FTrackBall.Enabled())
      return;
    FEditMatrix.LoadIdentity();
    if (OnGetParentModelViewMatrix) {
      OnGetParentModelViewMatrix(FWorkingView, FEditMatrix);
      FEditMatrix.Invert();
    }
    FTrackBall.GetTransformMatrix(FWorkingView, FCurrentPoint, FEditMatrix);
    if (OnEditing)
      OnEditing(FWorkingView, FEditMatrix);
    return;
  }
  }
}

void TRVLTavrelViewer::DoOnTranslating() {
  RVL_VIEWER_CHECK(FWorkingView != nullptr, "FWorkingView != NULL");
  if (!OnEditing)
    return;
  Vector3D D = DragVector();
  FModelViewMatrix.LoadIdentity();
  Matrix4D P0;
  // The inverse of the parent's rotation and scaling takes a world drag into the parent's space:
  // under a parent scaled by 2, a drag of 4 becomes 2. The parent's position is cleared first, as
  // it must not shift a mere displacement.
  if (OnGetParentModelViewMatrix) {
    OnGetParentModelViewMatrix(FWorkingView, P0);
    ClearTranslation(P0);
    FModelViewMatrix = P0;
    FModelViewMatrix.Invert();
  }
  switch (FEditionSelectedAxis) {
  case 1:
  case 2:
  case 3: {
    // The drag is projected onto the chosen axis, which is the parent's in the space esParent and
    // the world's otherwise. Along world x, a drag of (3, 4, 0) becomes (3, 0, 0). The axis has to
    // be of unit length or the result would be scaled by it twice.
    Vector4D A(0, 0, 0, 0);
    A[FEditionSelectedAxis - 1] = 1;
    if (FEditionSpace == esParent)
      A = P0 * A;
    Vector3D H(A[0], A[1], A[2]);
    H.Normalize();
    D = (D * H) * H;
    break;
  }
  case 0:
  case 5:
    break;
  default:
    RVL_VIEWER_CHECK(false, "false && \"not here\"");
  }
  Matrix4D M = FModelViewMatrix * Translation(D);
  OnEditing(FWorkingView, M);
}

void TRVLTavrelViewer::DoOnIkTargetPositioning() {
  RVL_VIEWER_CHECK(FWorkingView != nullptr, "FWorkingView != NULL");
  if (!OnEditing)
    return;
  const Vector3D D = DragVector();
  // The target gets an absolute place instead of a displacement: from (1, 0, 0), a drag of (2, 0,
  // 0) gives (3, 0, 0).
  Matrix4D M = Translation(Vector3D(FStartPosition[0], FStartPosition[1], FStartPosition[2]) + D);
  OnEditing(FWorkingView, M);
}

void TRVLTavrelViewer::DoOnScaling() {
  RVL_VIEWER_CHECK(FWorkingView != nullptr, "FWorkingView != NULL");
  if (!OnEditing)
    return;
  const Vector3D D = DragVector();
  Matrix4D R;
  // The matrix handed over has two uses: its upper part is the inverse of the object's rotation
  // and scaling, and its last column holds the amounts of scaling set below.
  if (OnGetModelViewMatrix) {
    OnGetModelViewMatrix(FWorkingView, R, false);
    ClearTranslation(R);
    R.Invert();
  }
  Vector3D V;
  switch (FEditionSelectedAxis) {
  case 1:
  case 2:
  case 3: {
    Vector3D Axes[3];
    GetScalingAxis(Axes);
    Vector3D A = Axes[FEditionSelectedAxis - 1];
    A.Normalize();
    V = Vector3D(0, 0, 0);
    // The part of the drag along the axis is the amount for that one axis; the other two stay 0.
    // Dragging against the axis makes it negative.
    V[FEditionSelectedAxis - 1] = D * A;
    break;
  }
  case 5: {
    const double L = D.Length();
    // For uniform scaling the drag's length gives the amount and its direction the sign: right and
    // up enlarge, left and down shrink. A move of 30 right and 10 up gives 30 + 10 = 40 and
    // enlarges; equal moves right and down cancel and do nothing.
    const int Sign = (FCurrentPoint.x() - FDownPoint.x()) - (FCurrentPoint.y() - FDownPoint.y());
    V = Sign > 0 ? Vector3D(L, L, L) : Sign < 0 ? Vector3D(-L, -L, -L) : Vector3D(0, 0, 0);
    break;
  }
  default:
    RVL_VIEWER_CHECK(false, "false && \"not here\"");
  }
  R[0][3] = V[0];
  R[1][3] = V[1];
  R[2][3] = V[2];
  OnEditing(FWorkingView, R);
}

void TRVLTavrelViewer::DoOnEndEditing() {
  if (FWorkingView == nullptr || !OnEndEditing)
    return;
  OnEndEditing(FWorkingView);
  FEditionStarted = false;
  FEditionSelectedAxis = 0;
  InvalidateViews(nullptr);
}

// --- Picking ---------------------------------------------------------------------------------

void TRVLTavrelViewer::MouseSelectObject(TRVLTavrelView *View) {
  if (View == nullptr || !OnRenderForSelection || !OnProcessHits)
    return;
  if (OnBeforeRenderForSelection)
    OnBeforeRenderForSelection(View);
  // The whole pick is repeated for as long as the owner's OnProcessHits asks for it through Redo,
  // so that handler has to leave Redo false in the end.
  while (DoOnMouseSelectObject(View)) {
  }
}

namespace {

// Puts back what a pick changed of the OpenGL state, also when the owner's drawing fails in the
// middle of it: render mode, the matrix stacks as they were, the model-view matrix current.
class PPickState {
public:
  PPickState() {
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &FProjectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &FModelViewDepth);
  }
  PPickState(const PPickState &) = delete;
  PPickState &operator=(const PPickState &) = delete;
  ~PPickState() {
    GLint Mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &Mode);
    if (Mode != GL_RENDER)
      glRenderMode(GL_RENDER);
    // The projection stack comes first so that the model-view matrix is the current one at the
    // end. Surplus entries are popped and nothing is pushed, so after a pick that ended normally
    // this changes nothing.
    Unwind(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, FProjectionDepth);
    Unwind(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, FModelViewDepth);
  }

private:
  static void Unwind(GLenum Stack, GLenum DepthName, GLint Depth) {
    glMatrixMode(Stack);
    GLint Now = Depth;
    glGetIntegerv(DepthName, &Now);
    for (; Now > Depth; --Now)
      glPopMatrix();
  }
  GLint FProjectionDepth = 1;
  GLint FModelViewDepth = 1;
};

} // namespace

bool TRVLTavrelViewer::DoOnMouseSelectObject(TRVLTavrelView *View) {
  // Declared before anything is changed, so its destructor runs after the rest, on the early
  // return and when a handler throws as well.
  const PPickState Restore;
  const GLint Viewport[4] = {0, 0, View->width(), View->height()};
  const GLsizei BufferSize = static_cast<GLsizei>(FSelectBuffer.size());
  // OpenGL wants the buffer before selection mode is entered and refuses a change of it while that
  // mode is on.
  glSelectBuffer(BufferSize, FSelectBuffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  // The pick region is multiplied in before the projection, so it narrows the finished clip space
  // to the box and just what falls there is recorded.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  const TRect &Box = FRubberBand;
  const int CX = TruncToInt((Box.Left + Box.Right) * 0.5);
  const int CY = TruncToInt((Box.Top + Box.Bottom) * 0.5);
  // The region is at least 10 pixels in each direction, so a click need not hit a thin line
  // exactly. A box from 100 to 104 has its centre at 102 and picks from 97 to 107.
  const int W = std::max(std::abs(Box.Right - Box.Left), 10);
  const int H = std::max(std::abs(Box.Bottom - Box.Top), 10);
  gluPickMatrix(CX, View->height() - CY, W, H, const_cast<GLint *>(Viewport));
  View->Projection().LoadProjectionMatrix(View->GetAspectRatio());
  glMatrixMode(GL_MODELVIEW);

  // The manipulator is tested first and on its own, so a handle can be grabbed even when an object
  // lies in front of it. If one was hit, the objects are not tested and the selection stays.
  if (FObjectEditionMode >= oemTranslate && FObjectEditionMode <= oemRotate && !FPickObjectsOnly) {
    glPushMatrix();
    RenderControls(View);
    glPopMatrix();
    glFlush();
    const GLint Hits = glRenderMode(GL_RENDER);
    SelectAxis(FSelectBuffer.data(), Hits);
    if (FEditionSelectedAxis != 0) {
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      return false;
    }
    // Leaving selection mode ended the first set of records, so the buffer, the mode and the names
    // are set up again for the objects.
    glSelectBuffer(BufferSize, FSelectBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
  }

  OnRenderForSelection(View);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glFlush();
  const GLint HitCount = glRenderMode(GL_RENDER);
  bool Redo = false;
  OnProcessHits(View, FSelectBuffer.data(), HitCount, FShiftState, Redo);
  return Redo;
}

void TRVLTavrelViewer::SelectAxis(const std::uint32_t *Buffer, int HitCount) {
  std::set<std::uint32_t> Names;
  const std::size_t Size = FSelectBuffer.size();
  // A hit record holds the number of names, the nearest and farthest depth, then the names; the
  // step of 3 skips the head. A record with the single name 2 selects handle 3. Both loops stop at
  // the buffer's end, and a negative count, OpenGL's sign of an overflow, reads nothing and so
  // selects no handle.
  std::size_t At = 0;
  for (int Hit = 0; Hit < HitCount && At < Size; ++Hit) {
    const std::uint32_t Count = Buffer[At];
    At += 3;
    for (std::uint32_t N = 0; N < Count && At < Size; ++N)
      Names.insert(Buffer[At++]);
  }
  const bool TrackBall = IsTrackBallManipulator(FObjectEditionMode);
  auto Handle = [](std::uint32_t Name) -> std::uint8_t {
    return Name <= 3 ? static_cast<std::uint8_t>(Name + 1) : 5;
  };
  if (Names.empty()) {
    FEditionSelectedAxis = 0;
  } else if (Names.size() == 1) {
    const std::uint32_t Name = *Names.begin();
    if (Name == 4)
      RVL_VIEWER_CHECK(TrackBall, "FObjectEditionMode == oemRotate || "
                                  "FObjectEditionMode == oemScaleAxis");
    else if (Name > 4)
      RVL_VIEWER_CHECK(false, "false && \"not here\"");
    FEditionSelectedAxis = Handle(Name);
  } else if (Names.size() == 2) {
    if (TrackBall) {
      // The disc fills the inside of the ball, so it is hit along with a ring. The ring then wins:
      // names 2 and 4 give handle 3. Two lines without the disc are ambiguous and give the free
      // rotation.
      if (Names.count(4) != 0) {
        const std::uint32_t Other = *Names.begin() == 4 ? *Names.rbegin() : *Names.begin();
        FEditionSelectedAxis = Handle(Other);
      } else {
        FEditionSelectedAxis = 5;
      }
    }
  } else {
    // Three or more names come from the middle, where the axes meet, and select all directions
    // together.
    FEditionSelectedAxis = 5;
  }
  // The target of this mode is not tied to an axis, so a hit on one of its axes grabs it as a
  // whole.
  if (FObjectEditionMode == oemIk && FEditionSelectedAxis != 0)
    FEditionSelectedAxis = 5;
}

// --- Layout ----------------------------------------------------------------------------------

void TRVLTavrelViewer::SetWorkspace(const TRect &Rect1, const TRect &Rect2, const TRect &Rect3,
                                    const TRect &Rect4, int MaximizedIndex) {
  if (!ViewsExist())
    return;
  (void)Rect4;
  const std::array<TRVLTavrelView *, 4> All = Views();
  const int CW = width();
  const int CH = height();
  // The size of the stored layout is read from the first row's widths and the first column's
  // heights. A zero extent makes the scales infinite or NaN, which the tests below sort out before
  // any number is cast to int.
  const float W = static_cast<float>(Rect1.Width() + Rect2.Width());
  const float H = static_cast<float>(Rect1.Height() + Rect3.Height());
  const float SX = static_cast<float>(CW) / W;
  const float SY = static_cast<float>(CH) / H;
  bool Valid = false;
  std::array<TRect, 4> Rects{};
  // A stored layout without extent (or one that scales beyond the pixel range) has no tiling to
  // give: the quadrants replace it.
  const double Limit = 1e9;
  auto Fits = [&](int Value, float Scale) {
    const double Scaled = static_cast<double>(Value) * Scale;
    return std::isfinite(Scaled) && std::fabs(Scaled) < Limit;
  };
  if (W != 0 && H != 0 && std::isfinite(SX) && std::isfinite(SY) && Fits(Rect1.Right, SX) &&
      Fits(Rect3.Right, SX) && Fits(Rect1.Bottom, SY) && Fits(Rect2.Bottom, SY)) {
    // Neighbours share these edges, and the outer edges are the viewer's own, so truncation leaves
    // no gap. For a stored width of 300 + 300 in a viewer of 900, the scale is 1.5 and the first
    // border lies at 450.
    const int R1 = static_cast<int>(Rect1.Right * SX);
    const int B1 = static_cast<int>(Rect1.Bottom * SY);
    const int B2 = static_cast<int>(Rect2.Bottom * SY);
    const int R3 = static_cast<int>(Rect3.Right * SX);
    Rects = {Rect(0, 0, R1, B1), Rect(R1, 0, CW, B2), Rect(0, B1, R3, CH), Rect(R3, B2, CW, CH)};
    // At least one of the two borders must run straight through. If both were broken, the four
    // rectangles would leave a hole or overlap in the middle. Views smaller than their minimum
    // also make the layout unusable.
    Valid = B1 == B2 || R1 == R3;
    for (std::size_t I = 0; I < 4 && Valid; ++I)
      Valid = Rects[I].Width() >= All[I]->minimumWidth() &&
              Rects[I].Height() >= All[I]->minimumHeight();
  }
  if (!Valid) {
    // Views that are still maximized go back to normal first, so the quadrants become the bounds
    // they are shown with.
    for (TRVLTavrelView *View : All)
      View->SetMaximized(false);
    SetQuadrantLayout();
    return;
  }
  for (std::size_t I = 0; I < 4; ++I)
    if (static_cast<int>(I) != MaximizedIndex)
      All[I]->SetMaximized(false);
  if (MaximizedIndex >= 0 && MaximizedIndex <= 3)
    All[static_cast<std::size_t>(MaximizedIndex)]->SetMaximized(true);
  for (std::size_t I = 0; I < 4; ++I) {
    // Written after the SetMaximized calls, so that the restored rectangle is the one kept. A
    // maximized view just stores it and returns to it later.
    All[I]->FNonMaximizedBoundsRect = Rects[I];
    if (!All[I]->Maximized())
      All[I]->SetBounds(Rects[I]);
  }
  FLaidOutSize = size();
}

bool TRVLTavrelViewer::CanResize(int NewWidth, int NewHeight) {
  if (NewWidth == FLaidOutSize.width() && NewHeight == FLaidOutSize.height())
    return false;
  // The ratios are left for Resize, which has to follow a true result. Growing from 700 to 1050
  // gives 1.5.
  FWidthRatio = static_cast<float>(NewWidth) / static_cast<float>(FLaidOutSize.width());
  FHeightRatio = static_cast<float>(NewHeight) / static_cast<float>(FLaidOutSize.height());
  return true;
}

void TRVLTavrelViewer::Resize() {
  std::vector<TRVLTavrelView *> Children;
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      Children.push_back(View);
  bool TooSmall = false;
  for (TRVLTavrelView *View : Children) {
    int W = 0;
    int H = 0;
    // A maximized view is judged by the size it will return to, not by the one it has now. One
    // view that would fall below its minimum is enough to give up the proportions for all.
    View->GetNonMaximizedLengths(W, H);
    if (TruncToInt(W * FWidthRatio + 0.5) < View->minimumWidth() ||
        TruncToInt(H * FHeightRatio + 0.5) < View->minimumHeight()) {
      TooSmall = true;
      break;
    }
  }
  if (!TooSmall) {
    for (TRVLTavrelView *View : Children)
      View->ScaleBoundsRect(FWidthRatio, FHeightRatio);
  } else {
    // Here the right and bottom quadrants end exactly at the viewer's edge: a width of 701 is
    // split into 351 and 350.
    const int CW = width();
    const int H = height();
    const int HW = Half(CW);
    const int HH = Half(H);
    const std::array<TRect, 4> Quadrants = {Rect(0, 0, HW, HH), Rect(HW, 0, CW, HH),
                                            Rect(0, HH, HW, H), Rect(HW, HH, CW, H)};
    const std::array<TRVLTavrelView *, 4> All = Views();
    for (std::size_t I = 0; I < 4; ++I) {
      TRVLTavrelView *View = All[I];
      if (View == nullptr)
        continue;
      // A maximized view goes on covering the whole viewer, and its quadrant is kept for its
      // return.
      if (View->Maximized()) {
        View->FNonMaximizedBoundsRect = Quadrants[I];
        View->SetBounds(Rect(0, 0, CW, H));
      } else {
        View->SetBounds(Quadrants[I]);
      }
    }
  }
  FLaidOutSize = size();
}

void TRVLTavrelViewer::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // Until Loaded has made the views there is no tiling to keep; the size is only noted. (A hidden
  // viewer hears of its resizes only when it is shown.)
  if (!ViewsExist()) {
    FLaidOutSize = size();
    return;
  }
  if (CanResize(width(), height()))
    Resize();
}

void TRVLTavrelViewer::MouseDown(TMouseButton Button, TShiftState /*Shift*/, int X, int Y) {
  if (Button != mbLeft || !ViewsExist())
    return;
  FResizePoint = QPoint(X, Y);
  const TRect V1 = FView1->BoundsRect(), V2 = FView2->BoundsRect(), V3 = FView3->BoundsRect(),
              V4 = FView4->BoundsRect();
  const int M = 5;
  bool NearVertical = false;
  bool NearHorizontal = false;
  // A border is near within 5 pixels, but the outer edge of the viewer is left out because it
  // cannot be moved.
  if (X > M && width() - X > M)
    for (const TRect &R : {V1, V2, V3, V4})
      NearVertical = NearVertical || std::abs(X - R.Left) < M || std::abs(X - R.Right) < M;
  if (Y > M && height() - Y > M)
    for (const TRect &R : {V1, V2, V3, V4})
      NearHorizontal = NearHorizontal || std::abs(Y - R.Top) < M || std::abs(Y - R.Bottom) < M;
  // When the upper and lower views do not meet at one height, moving the vertical border in one
  // row alone would tear the tiling. Both rows are then taken together, and likewise both columns
  // for the horizontal border. Otherwise just the row or column under the pointer moves, which
  // allows borders to be broken in one direction at a time.
  const bool ColumnsApart = std::abs(V1.Bottom - V4.Top) > M;
  const bool RowsApart = std::abs(V1.Right - V4.Left) > M;
  FResizeTopRow = NearVertical && ((V1.Top - M < Y && Y < V1.Bottom + M) || ColumnsApart);
  FResizeBottomRow = NearVertical && ((V3.Top - M < Y && Y < V3.Bottom + M) || ColumnsApart);
  FResizeLeftColumn = NearHorizontal && ((V1.Left - M < X && X < V1.Right + M) || RowsApart);
  FResizeRightColumn = NearHorizontal && ((V2.Left - M < X && X < V2.Right + M) || RowsApart);
  // At a crossing both kinds of border are near, so each part is kept only if its own edge lies by
  // the pointer. A broken border elsewhere then stays where it is.
  if (NearVertical && NearHorizontal) {
    FResizeTopRow = FResizeTopRow && std::abs(V1.Right - X) < M;
    FResizeBottomRow = FResizeBottomRow && std::abs(V3.Right - X) < M;
    FResizeLeftColumn = FResizeLeftColumn && std::abs(V1.Bottom - Y) < M;
    FResizeRightColumn = FResizeRightColumn && std::abs(V2.Bottom - Y) < M;
  }
  FResizing = FResizeTopRow || FResizeBottomRow || FResizeLeftColumn || FResizeRightColumn;
  if (FResizing)
    InvalidateViewsForResizingMark(QPoint(X, Y));
}

void TRVLTavrelViewer::MouseMove(TShiftState Shift, int X, int Y) {
  if (!ViewsExist())
    return;
  const int M = 5;
  if ((Shift & (ssLeft | ssRight | ssMiddle)) == 0) {
    bool NearVertical = false;
    bool NearHorizontal = false;
    for (TRVLTavrelView *View : Views()) {
      const TRect R = View->BoundsRect();
      if (X > M && width() - X > M)
        NearVertical = NearVertical || std::abs(X - R.Left) < M || std::abs(X - R.Right) < M;
      if (Y > M && height() - Y > M)
        NearHorizontal = NearHorizontal || std::abs(Y - R.Top) < M || std::abs(Y - R.Bottom) < M;
    }
    if (NearVertical && NearHorizontal)
      setCursor(Qt::SizeAllCursor);
    else if (NearVertical)
      setCursor(Qt::SizeHorCursor);
    else if (NearHorizontal)
      setCursor(Qt::SizeVerCursor);
    else
      setCursor(Qt::ArrowCursor);
    return;
  }
  if ((Shift & ssLeft) == 0 || !FResizing)
    return;
  const int S = 10;
  bool Snapped = false;
  // Moves the coordinate onto a target less than 10 pixels away and tells whether it did.
  auto Snap = [&](int &Coordinate, int Target) {
    if (std::abs(Coordinate - Target) < S) {
      Coordinate = Target;
      Snapped = true;
      return true;
    }
    return false;
  };
  // The neighbouring column's border is tried first, so a broken border is easily made straight
  // again; its own old place is tried only if that fails. The other three borders follow the same
  // pattern.
  if (FResizeLeftColumn && !Snap(Y, FView4->BoundsRect().Top))
    Snap(Y, FView3->BoundsRect().Top);
  if (FResizeRightColumn && !Snap(Y, FView3->BoundsRect().Top))
    Snap(Y, FView4->BoundsRect().Top);
  if (FResizeTopRow && !Snap(X, FView4->BoundsRect().Left))
    Snap(X, FView2->BoundsRect().Left);
  if (FResizeBottomRow && !Snap(X, FView2->BoundsRect().Left))
    Snap(X, FView4->BoundsRect().Left);
  const int MinW = FView1->minimumWidth();
  const int MinH = FView1->minimumHeight();
  // Limited after the snapping, so a view keeps its minimum size whatever the target was. With a
  // minimum of 100 and a width of 700, X stays from 100 to 600.
  Y = Y < MinH ? MinH : Y > height() - MinH ? height() - MinH : Y;
  X = X < MinW ? MinW : X > width() - MinW ? width() - MinW : X;
  const QPoint P(X, Y);
  // Small movements do not repaint the four views; a snap does, however short, so that the mark
  // sits exactly on the target.
  if (std::abs(X - FResizePoint.x()) > M || std::abs(Y - FResizePoint.y()) > M ||
      (Snapped && P != FResizePoint)) {
    FResizePoint = P;
    InvalidateViewsForResizingMark(FResizePoint);
  }
}

void TRVLTavrelViewer::MouseUp(TMouseButton Button, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (Button != mbLeft || !FResizing || !ViewsExist())
    return;
  FResizing = false;
  for (TRVLTavrelView *View : Views())
    View->FDrawRubberBand = false;
  if (!FResizeTopRow && !FResizeBottomRow && !FResizeLeftColumn && !FResizeRightColumn)
    return;
  const std::array<TRVLTavrelView *, 4> All = Views();
  std::array<TRect, 4> R{};
  for (std::size_t I = 0; I < 4; ++I)
    R[I] = All[I]->BoundsRect();
  // The point is the last one the mark showed, already snapped and limited. The place of the
  // release is ignored, since it may be neither.
  const int X = FResizePoint.x();
  const int Y = FResizePoint.y();
  // Both sides of a border are set to one value, so the views stay flush.
  if (FResizeLeftColumn)
    R[0].Bottom = R[2].Top = Y;
  if (FResizeRightColumn)
    R[1].Bottom = R[3].Top = Y;
  if (FResizeTopRow)
    R[0].Right = R[1].Left = X;
  if (FResizeBottomRow)
    R[2].Right = R[3].Left = X;
  for (std::size_t I = 0; I < 4; ++I) {
    // A view whose bounds did not change gets no resize, so it is asked to repaint, or the mark
    // would stay on it.
    if (R[I] == All[I]->BoundsRect())
      All[I]->update();
    else
      All[I]->SetBounds(R[I]);
  }
}

void TRVLTavrelViewer::InvalidateViewsForResizingMark(const QPoint &Point) {
  FResizeMarkPoint = Point;
  // The marks are set on all views before the first one is painted, and the point is stored before
  // that, because OnDoRenderRubberBand reads it during these repaints.
  for (TRVLTavrelView *View : Views())
    if (View != nullptr)
      View->FDrawRubberBand = true;
  for (TRVLTavrelView *View : Views())
    if (View != nullptr)
      View->repaint();
}

void TRVLTavrelViewer::DrawFrame(TRVLTavrelView *View, const QPoint &Point) {
  if (!FResizeTopRow && !FResizeBottomRow && !FResizeLeftColumn && !FResizeRightColumn)
    return;
  bool Horizontal = false;
  bool Vertical = false;
  // Each view touches one column border and one row border: FView1 the left column's and the top
  // row's, FView4 the right column's and the bottom row's. It draws its share of the mark for
  // those being moved.
  if (View != nullptr && View == FView1) {
    Horizontal = FResizeLeftColumn;
    Vertical = FResizeTopRow;
  } else if (View != nullptr && View == FView2) {
    Horizontal = FResizeRightColumn;
    Vertical = FResizeTopRow;
  } else if (View != nullptr && View == FView3) {
    Horizontal = FResizeLeftColumn;
    Vertical = FResizeBottomRow;
  } else if (View != nullptr && View == FView4) {
    Horizontal = FResizeRightColumn;
    Vertical = FResizeBottomRow;
  } else {
    RVL_VIEWER_CHECK(false, "false");
  }
  // The point is in the viewer's coordinates and goes through the screen's to reach the view's. It
  // may lie outside this view; the lines then fall outside its window and do not show.
  const QPoint P = View->mapFromGlobal(mapToGlobal(Point));
  const int W = View->width();
  const int H = View->height();
  const int Y = H - P.y();
  glBegin(GL_LINES);
  if (Horizontal) {
    glVertex2i(0, Y);
    glVertex2i(W, Y);
  }
  if (Vertical) {
    glVertex2i(P.x(), 0);
    glVertex2i(P.x(), H);
  }
  glEnd();
}

void TRVLTavrelViewer::mousePressEvent(QMouseEvent *Event) {
  const QPoint P = Event->position().toPoint();
  if (Event->button() == Qt::LeftButton)
    Guarded("TRVLTavrelViewer::MouseDown", [&] {
      MouseDown(mbLeft, ShiftOf(Event->modifiers(), Event->buttons()), P.x(), P.y());
    });
}

void TRVLTavrelViewer::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint P = Event->position().toPoint();
  Guarded("TRVLTavrelViewer::MouseMove",
          [&] { MouseMove(ShiftOf(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TRVLTavrelViewer::mouseReleaseEvent(QMouseEvent *Event) {
  const QPoint P = Event->position().toPoint();
  if (Event->button() == Qt::LeftButton)
    Guarded("TRVLTavrelViewer::MouseUp",
            [&] { MouseUp(mbLeft, ShiftOf(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TRVLTavrelViewer::OnDoAfterRender(TRVLTavrelView * /*View*/) {}

void TRVLTavrelViewer::OnDoAfterPaint(TRVLTavrelView *View) {
  if (OnAfterPaint)
    OnAfterPaint(View);
}

} // namespace RVL
