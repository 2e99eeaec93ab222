#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace RVL {
namespace {

const double Pi = 3.14159265358979323846;

// Checks name this unit whatever the source file's location.
#define RVL_VIEWER_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLTavrelViewer", __LINE__);                                         \
  } while (0)

void ColorFloats(TColor Color, std::array<float, 3> &Floats) {
  Floats[0] = static_cast<float>(Color & 0xFF) / 255.0f;
  Floats[1] = static_cast<float>((Color >> 8) & 0xFF) / 255.0f;
  Floats[2] = static_cast<float>((Color >> 16) & 0xFF) / 255.0f;
}

// The angle in degrees between two unit vectors, from their dot product in single precision.
double AngleBetween(const Vector3D &U, const Vector3D &H) {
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

template <typename T> const T *SameClass(const TRVLViewerPersistent &Source) {
  return dynamic_cast<const T *>(&Source);
}

} // namespace

// --- Assignment ------------------------------------------------------------------------------

TRVLViewerPersistent::~TRVLViewerPersistent() = default;

void TRVLViewerPersistent::Assign(const TRVLViewerPersistent &Source) {
  throw Exception(std::string("Cannot assign a ") + Source.ClassName() + " to a " + ClassName() +
                  ".");
}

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

void TRVLObjectAxis::SetTipPercent(float Value) { TipPercent = std::fmin(std::fabs(Value), 0.25f); }
void TRVLObjectAxis::SetAxisViewPortRatio(float Value) {
  AxisViewPortRatio = std::fmin(std::fabs(Value), 1.0f);
}

void TRVLBoundingBox::SetOffset(float Value) { Offset = Value < 0 ? 0.0f : Value; }

void TRVLAxisLabel::SetSize(int Value) { Size = Value < 0 ? -Value : Value; }

void TRVLTrackBall::SetBallRadius(float Value) {
  BallRadius = !(Value >= 0.1f) ? 0.1f : Value > 1.0f ? 1.0f : Value;
}

void TRVLTrackBall::SetSiloueteRadius(float Value) {
  SiloueteRadius = !(Value >= 0.1f) ? 0.1f : Value > 1.0f ? 1.0f : Value;
}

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

void TRVLWorldAxis::Render() {
  if (!Show)
    return;
  glPushMatrix();
  glColor3f(0, 0, 1);
  FViewer->RenderAxis(AxisSize, TipPercent, atCone, false);
  glRotatef(90, 0, 1, 0);
  glColor3f(1, 0, 0);
  FViewer->RenderAxis(AxisSize, TipPercent, atCone, false);
  glRotatef(-90, 0, 1, 0);
  glRotatef(-90, 1, 0, 0);
  glColor3f(0, 1, 0);
  FViewer->RenderAxis(AxisSize, TipPercent, atCone, false);
  glPopMatrix();
}

void TRVLObjectAxis::Render(TRVLTavrelView * /*View*/, AxisTip Tip, Vector3D *Axes) {
  if (!Show)
    return;
  float F = TipPercent;
  if (Tip == atCube || Tip == atSphere)
    F *= 0.7071067811865476f;
  const int Selected = FViewer->GetEditionSelectedAxis();
  for (int N = 0; N < 3; ++N) {
    if (Selected == N + 1 || Selected == 5)
      glColor3f(1, 1, 0);
    else
      glColor3f(N == 0 ? 1.0f : 0.0f, N == 1 ? 1.0f : 0.0f, N == 2 ? 1.0f : 0.0f);
    Vector3D &A = Axes[N];
    A.Normalize();
    const Vector3D Z(0, 0, 1);
    const double Angle = AngleBetween(Z, A);
    Vector3D R = Z ^ A;
    if (R.Length() > 0.00001)
      R.Normalize();
    else
      R = Vector3D(1, 0, 0);
    glPushName(static_cast<GLuint>(N));
    glPushMatrix();
    glRotatef(static_cast<float>(Angle), static_cast<float>(R[0]), static_cast<float>(R[1]),
              static_cast<float>(R[2]));
    FViewer->RenderAxis(AxisViewPortRatio, F, Tip, true);
    glPopMatrix();
    glPopName();
  }
}

void TRVLGrid::Render(TRVLGridPlane Plane) {
  if (!Visible || Plane == gpNone)
    return;
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  const int N = MajorLinesCount;
  const float S = MajorLinesSpacing;
  const int M = MinorLines;
  const float Half = S * static_cast<float>(N - 1) * 0.5f;
  const float Start = -Half;
  const float Step = S / static_cast<float>(M + 1);
  if (Plane == gpXZ) {
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
  } else if (Plane == gpYZ) {
    glPushMatrix();
    glRotatef(90, 0, 1, 0);
  }
  glLineWidth(1);
  FViewer->Colors.glMinorLinesColor();
  glBegin(GL_LINES);
  for (int Pass = 0; Pass < 2; ++Pass)
    for (int I = 0; I < N - 1; ++I)
      for (int J = 1; J <= M; ++J) {
        const float P = Start + static_cast<float>(I) * S + static_cast<float>(J) * Step;
        if (Pass == 0) {
          glVertex2f(Start, P);
          glVertex2f(Half, P);
        } else {
          glVertex2f(P, Start);
          glVertex2f(P, Half);
        }
      }
  glEnd();
  glLineWidth(2);
  FViewer->Colors.glMajorLinesColor();
  glBegin(GL_LINES);
  for (int K = 0; K < N; ++K) {
    const float P = Start + static_cast<float>(K) * S;
    glVertex2f(Start, P);
    glVertex2f(Half, P);
  }
  for (int K = 0; K < N; ++K) {
    const float P = Start + static_cast<float>(K) * S;
    glVertex2f(P, Start);
    glVertex2f(P, Half);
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
  const float Aspect = View->GetAspectRatio();
  const double S = Aspect >= 1.0f ? View->height() * 0.5 : View->width() * 0.5;
  double E = 0.0;
  TRVLProjection &Projection = View->Projection();
  if (Projection.ProjectionMode() == pmOrthogonal) {
    E = Projection.Radius();
  } else {
    RVL_VIEWER_CHECK(Projection.ProjectionMode() == pmPerspective,
                     "Sender->Projection.ProjectionMode == pmPerspective");
    E = std::tan(Projection.Fovy() * Pi / 360.0) * Depth;
    if (Aspect < 1.0f)
      E *= Aspect;
  }
  TRVLCamera &Camera = View->Camera();
  return (Offset.x() * Camera.GetRight() + Offset.y() * Camera.GetUp()) * (E / S);
}

void TRVLTrackBall::Lift(Vector3D &V, float L, const Vector3D &Sight) const {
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
  const Vector4D G(Object[0][3], Object[1][3], Object[2][3], Object[3][3]);
  Matrix4D P;
  View->Projection().LoadProjectionMatrix(P, View->GetAspectRatio());
  View->Camera().LoadCameraMatrix(P);
  const Vector4D Q = P * G;
  if (std::fabs(Q[2]) > std::fabs(Q[3])) {
    FEnabled = false;
    FInitialized = true;
    return;
  }
  FCenter = View->ViewPort().ClipSpaceToWindow(Q);
  TRVLCamera &Camera = View->Camera();
  const Vector3D Sight = Camera.GetSight();
  const Vector3D Pivot(G[0], G[1], G[2]);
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
  if (Projection.ProjectionMode() == pmOrthogonal) {
    FRadius = static_cast<float>(Fraction * Projection.Radius());
  } else {
    double E = std::tan(Projection.Fovy() * Pi / 360.0) * FDepth;
    if (View->GetAspectRatio() < 1.0f)
      E *= View->GetAspectRatio();
    FRadius = static_cast<float>(Fraction * E);
  }
  if (FViewer->GetConstrainedAxis(View, FConstrainedAxis)) {
    RVL_VIEWER_CHECK(FConstrainedAxis.SqrLength() > 0.000001,
                     "FConstrainedAxis.SqrLength() > 0.000001");
    FConstrainedAxis.Normalize();
  }
  const QPoint D(Point.x() - FCenter.x(), FCenter.y() - Point.y());
  FStartVector = ScreenToSphereEquatorialPlane(View, D, FDepth);
  float L = static_cast<float>(FStartVector.Length());
  if (FViewer->GetEditionSelectedAxis() == 0 && FRadius * 1.05f < L) {
    FEnabled = false;
    FInitialized = true;
    return;
  }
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
  if (L > FRadius)
    FCurrentVector *= FRadius / L;
  else
    Lift(FCurrentVector, L, Sight);
  Vector3D A = FStartVector;
  A.Normalize();
  Vector3D B = FCurrentVector;
  B.Normalize();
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
  const GLdouble Front[4] = {-S[0], -S[1], -S[2], 0};
  glClipPlane(GL_CLIP_PLANE0, Front);
  glEnable(GL_CLIP_PLANE0);
  RenderArcs(Axes, 1, true);
  glDisable(GL_CLIP_PLANE0);
  const GLdouble Back[4] = {S[0], S[1], S[2], 0};
  glClipPlane(GL_CLIP_PLANE0, Back);
  glEnable(GL_CLIP_PLANE0);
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
      glPushName(static_cast<GLuint>(N));
      glBegin(GL_LINE_LOOP);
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

// --- Viewer ----------------------------------------------------------------------------------

TRVLTavrelViewer::TRVLTavrelViewer(QWidget *Owner)
    : QWidget(Owner), FTrackBall(*this), WorldAxis(this), ObjectAxis(this), BoundingBox(this),
      Grid(this) {
  for (std::size_t I = 0; I < FPolygonPattern.size(); ++I)
    FPolygonPattern[I] = (I % 8) < 4 ? 0xAA : 0x55;
  SetViewsCursor(Cursors.EditionCursors.SelectCursor);
  resize(700, 500);
  setMinimumSize(120, 120);
}

TRVLTavrelViewer::~TRVLTavrelViewer() {
  // The views go first, while the decorations and events they use still exist.
  for (TRVLTavrelView *View : findChildren<TRVLTavrelView *>(Qt::FindDirectChildrenOnly))
    delete View;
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

void TRVLTavrelViewer::InvalidateViews(TRVLTavrelView *Except) {
  for (QObject *Child : children())
    if (auto *View = dynamic_cast<TRVLTavrelView *>(Child))
      if (View != Except)
        View->update();
}

void TRVLTavrelViewer::NotifyMouseDownOnView(TRVLTavrelView *View) {
  if (OnNotifyMouseDown)
    OnNotifyMouseDown(View);
}

void TRVLTavrelViewer::DoOnMouseDownOnLabel(TRVLTavrelView *View, int /*X*/, int /*Y*/) {
  TRVLTavrelView *Previous = FWorkingView;
  FWorkingView = View;
  if (Previous != nullptr && Previous != View)
    Previous->UpdateStatus();
  View->UpdateStatus();
  View->raise();
}

void TRVLTavrelViewer::DoOnDblClickOnLabel(TRVLTavrelView *View) {
  if (OnLabelDblClick)
    OnLabelDblClick(View);
}

void TRVLTavrelViewer::DonOnLabelRightButtonUp(TRVLTavrelView *View, int X, int Y) {
  DoOnMouseDownOnLabel(View, X, Y);
  if (OnLabelRightButtonUp)
    OnLabelRightButtonUp(View, X, Y);
}

void TRVLTavrelViewer::DoOnRightButtonUp(TRVLTavrelView *View, int X, int Y) {
  DoOnMouseDownOnLabel(View, X, Y);
  if (OnRightButtonUp)
    OnRightButtonUp(View, X, Y);
}

void TRVLTavrelViewer::ProcessMouseDownOnView(TRVLTavrelView * /*View*/) {}
void TRVLTavrelViewer::ProcessMouseMoveOnView(TRVLTavrelView * /*View*/) {}
void TRVLTavrelViewer::ProcessMouseUpOnView(TRVLTavrelView * /*View*/) {}
void TRVLTavrelViewer::MouseDown(TMouseButton, TShiftState, int, int) {}
void TRVLTavrelViewer::MouseMove(TShiftState, int, int) {}
void TRVLTavrelViewer::MouseUp(TMouseButton, TShiftState, int, int) {}
void TRVLTavrelViewer::MouseSelectObject(TRVLTavrelView * /*View*/) {}
void TRVLTavrelViewer::OnDoRenderRubberBand(TRVLTavrelView * /*View*/) {}
void TRVLTavrelViewer::RenderControls(TRVLTavrelView * /*View*/) {}
void TRVLTavrelViewer::OnDoAfterRender(TRVLTavrelView * /*View*/) {}

void TRVLTavrelViewer::OnDoAfterPaint(TRVLTavrelView *View) {
  if (OnAfterPaint)
    OnAfterPaint(View);
}

void TRVLTavrelViewer::RenderAxis(float Length, float TipPercent, AxisTip Tip, bool DrawHidden) {
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  if (DrawHidden) {
    glLineStipple(1, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
  }
  const int Passes = DrawHidden ? 2 : 1;
  const float L = Tip != atNone ? Length + Length * TipPercent * 0.5f : Length;
  for (int Pass = 0; Pass < Passes; ++Pass) {
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, L);
    glEnd();
    if (Pass == 0 && Passes == 2) {
      glDisable(GL_LINE_STIPPLE);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
    }
  }
  if (Tip != atNone) {
    glEnable(GL_LIGHTING);
    if (DrawHidden) {
      glPolygonStipple(FPolygonPattern.data());
      glEnable(GL_POLYGON_STIPPLE);
      glDepthFunc(GL_GREATER);
      glDepthMask(GL_FALSE);
    }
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
  SingularValueDecomposition(Matrix3D(M), V, U, W, 50);
  Matrix3D VT = V;
  VT.Transpose();
  Matrix3D Q = U * VT;
  if (Q.Det() < 0)
    Q *= -1.0;
  Matrix4D R(Q);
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
    Axis = Axes[FEditionSelectedAxis - 1];
    return true;
  }
  default:
    RVL_VIEWER_CHECK(false, "false && \"not here\"");
  }
  return false;
}

} // namespace RVL
