#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_OpenGL_Controls/RVLViewEvents.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPalette>
#include <QWheelEvent>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace RVL {
namespace {

using ViewEvents::Guarded;
using ViewEvents::ShiftOf;

using ViewEvents::Pi;

float Clamp(float Value, float Low, float High) {
  if (!(Value >= Low))
    return Low;
  return Value > High ? High : Value;
}

// The angle in degrees between two unit vectors, from their dot product in single precision.
double ViewAngleBetween(const Vector3D &U, const Vector3D &H) {
  const float K = static_cast<float>(U * H);
  if (K < -1.0f)
    return 180.0;
  if (K > 1.0f)
    return 0.0;
  return std::acos(static_cast<double>(K)) * 180.0 / Pi;
}

// Turns First and Second about the unit vector Axis by the angle between From and the part of
// Target across Axis. The angle's sign follows which side of Side that part lies on: it is negated
// when the part leans towards Side (NegateTowardsSide), or otherwise when it does not. A Target
// (nearly) along Axis gives no direction and turns nothing. All is measured before anything turns,
// so From and Side may be First or Second.
void TurnTowards(const Vector3D &Target, const Vector3D &Axis, const Vector3D &From,
                 const Vector3D &Side, bool NegateTowardsSide, Vector3D &First, Vector3D &Second) {
  Vector3D H = Target - (Target * Axis) * Axis;
  if (!(H.SqrLength() > 0.000001))
    return;
  H.Normalize();
  double A = ViewAngleBetween(From, H);
  const bool TowardsSide = H * Side > 0;
  if (NegateTowardsSide ? TowardsSide : !TowardsSide)
    A = -A;
  First.Rotate(A, Axis);
  Second.Rotate(A, Axis);
}

std::string Trimmed(const std::string &Text) {
  std::size_t Begin = 0;
  std::size_t End = Text.size();
  while (Begin < End && static_cast<unsigned char>(Text[Begin]) <= ' ')
    ++Begin;
  while (End > Begin && static_cast<unsigned char>(Text[End - 1]) <= ' ')
    --End;
  return Text.substr(Begin, End - Begin);
}

// The pixel projection of decorations, caption and rubber band: origin at the bottom-left
// corner, y upwards.
void LoadPixelProjection(int Width, int Height) {
  glOrtho(-0.1, Width + 0.1, -0.1, Height + 0.1, -40, 40);
}

// Draws a layer over the picture in the pixel projection, unlit and outside the depth buffer, as
// decorations, caption and rubber band are; the matrices and lighting are restored afterwards.
template <typename Draw> void InPixelLayer(int Width, int Height, const Draw &DrawLayer) {
  const bool Lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  LoadPixelProjection(Width, Height);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  DrawLayer();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (Lighting)
    glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// Copies a whole picture, colour, depth and stencil, from one frame buffer onto the whole of
// another (stretched when their sizes differ), and leaves the target bound for drawing. The
// stencil goes too although nothing reads it: a copy of whole buffers of one size and format is
// a plain memory copy in a software renderer, while depth without its stencil is drawn by a
// shader that the renderer first compiles, some 200 ms on the first picture of a process. A
// picture only shown, with nothing drawn over it (Depth false), copies its colour alone: stretched,
// each buffer takes a shader of its own, and the depth's would be compiled for nothing.
void CopyPicture(GLuint From, const QSize &FromSize, GLuint To, const QSize &ToSize,
                 bool Depth = true) {
  QOpenGLExtraFunctions *Functions = QOpenGLContext::currentContext()->extraFunctions();
  Functions->glBindFramebuffer(GL_READ_FRAMEBUFFER, From);
  Functions->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, To);
  const bool Whole = Depth || FromSize == ToSize;
  Functions->glBlitFramebuffer(
      0, 0, FromSize.width(), FromSize.height(), 0, 0, ToSize.width(), ToSize.height(),
      Whole ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
            : GL_COLOR_BUFFER_BIT,
      GL_NEAREST);
  Functions->glBindFramebuffer(GL_FRAMEBUFFER, To);
}

bool ButtonOf(const QMouseEvent *Event, TMouseButton &Button) {
  switch (Event->button()) {
  case Qt::LeftButton:
    Button = mbLeft;
    return true;
  case Qt::RightButton:
    Button = mbRight;
    return true;
  case Qt::MiddleButton:
    Button = mbMiddle;
    return true;
  default:
    return false;
  }
}

} // namespace

TColor ColorToRGB(TColor Color) {
  if (Color >= 0)
    return Color & 0xFFFFFF;
  const QPalette Palette = QGuiApplication::palette();
  QColor Resolved;
  switch (static_cast<std::uint32_t>(Color)) {
  case 0x80000002u: // active caption
    Resolved = Palette.color(QPalette::Active, QPalette::Highlight);
    break;
  case 0x80000003u: // inactive caption
    Resolved = Palette.color(QPalette::Inactive, QPalette::Button);
    break;
  case 0x8000000Eu: // highlighted text
    Resolved = Palette.color(QPalette::Active, QPalette::HighlightedText);
    break;
  case 0x80000013u: // inactive caption text
    Resolved = Palette.color(QPalette::Inactive, QPalette::ButtonText);
    break;
  default:
    Resolved = Palette.color(QPalette::Active, QPalette::Window);
    break;
  }
  return static_cast<TColor>(Resolved.red() | (Resolved.green() << 8) | (Resolved.blue() << 16));
}

int TruncToInt(double Value) {
  if (std::isnan(Value))
    return 0;
  if (Value >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (Value <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(Value);
}

// --- Viewport --------------------------------------------------------------------------------

float TRVLViewPort::GetAspectRatio() const { return FView.GetAspectRatio(); }

void TRVLViewPort::LoadViewPort() {
  // The view's frame buffer has device pixels: on a scaled screen (120 dpi is 1.25) a viewport
  // of the widget's own size would fill only part of it. Everything drawn in pixels is given in
  // the widget's units and scales with it.
  const qreal Ratio = FView.devicePixelRatioF();
  glViewport(0, 0, qRound(FView.width() * Ratio), qRound(FView.height() * Ratio));
  FChanged = false;
}

QPoint TRVLViewPort::ClipSpaceToWindow(const Vector4D &V) const {
  const double W = FView.width();
  const double H = FView.height();
  const double X = (V[0] / V[3] + 1.0) * W * 0.5;
  const double Y = (1.0 - V[1] / V[3]) * H * 0.5;
  return QPoint(TruncToInt(X), TruncToInt(Y));
}

// --- Projection ------------------------------------------------------------------------------

void TRVLProjection::SetNear(float Value) { FNear = Clamp(Value, 0.1f, 1.0f); }
void TRVLProjection::SetFar(float Value) { FFar = Clamp(Value, 100.0f, 1000000.0f); }
void TRVLProjection::SetFovy(float Value) { FFovy = Clamp(Value, 1.0f, 179.0f); }
void TRVLProjection::SetRadius(float Value) { FRadius = Clamp(Value, 0.001f, 1000000000.0f); }

void TRVLProjection::LoadProjectionMatrix(float Aspect) const {
  if (FProjectionMode == pmPerspective) {
    gluPerspective(FFovy, Aspect, FNear, FFar);
    return;
  }
  if (Aspect >= 1.0f) {
    const float W = Aspect * FRadius;
    glOrtho(-W, W, -FRadius, FRadius, 0, FFar);
  } else {
    const float H = FRadius / Aspect;
    glOrtho(-FRadius, FRadius, -H, H, 0, FFar);
  }
}

void TRVLProjection::LoadProjectionMatrix(Matrix4D &M, float Aspect) const {
  Matrix4D P(0.0);
  if (FProjectionMode == pmOrthogonal) {
    float W;
    float HH;
    if (Aspect >= 1.0f) {
      W = Aspect * FRadius;
      HH = FRadius;
    } else {
      W = FRadius;
      HH = FRadius / Aspect;
    }
    const double Left = -W, Right = W, Bottom = -HH, Top = HH, N = 0.0, F = FFar;
    P[0][0] = 2.0 / (Right - Left);
    P[0][3] = -(Right + Left) / (Right - Left);
    P[1][1] = 2.0 / (Top - Bottom);
    P[1][3] = -(Top + Bottom) / (Top - Bottom);
    P[2][2] = -2.0 / (F - N);
    P[2][3] = -(F + N) / (F - N);
    P[3][3] = 1.0;
  } else {
    const double Top = static_cast<float>(std::tan(FFovy * Pi / 360.0) * FNear);
    const double Bottom = -Top;
    const double Right = static_cast<float>(Top * Aspect);
    const double Left = -Right;
    const double N = FNear, F = FFar;
    P[0][0] = 2.0 * N / (Right - Left);
    P[0][2] = (Right + Left) / (Right - Left);
    P[1][1] = 2.0 * N / (Top - Bottom);
    P[1][2] = (Top + Bottom) / (Top - Bottom);
    P[2][2] = -(F + N) / (F - N);
    P[2][3] = -2.0 * F * N / (F - N);
    P[3][2] = -1.0;
    P[3][3] = 0.0;
  }
  M *= P;
}

// --- Camera ----------------------------------------------------------------------------------

void TRVLCamera::SetPosition(const Vector3D &V) {
  FPosition = V;
  FChanged = true;
}

void TRVLCamera::SetLookAt(const Vector3D &V) {
  FLookAt = V;
  FChanged = true;
}

void TRVLCamera::SetSky(const Vector3D &V) {
  if (V.SqrLength() > 0.00001) {
    FSky = V;
    FSky.Normalize();
    FChanged = true;
  }
}

void TRVLCamera::SetRollAngle(float Angle) {
  FRollAngle = Angle;
  FChanged = true;
}

void TRVLCamera::SetLeftHanded(bool Value) {
  if (Value != FLeftHanded) {
    FLeftHanded = Value;
    FChanged = true;
  }
}

Vector3D TRVLCamera::GetUp() {
  UpdateIfChanged();
  return FUp;
}

Vector3D TRVLCamera::GetRight() {
  UpdateIfChanged();
  return FRight;
}

Vector3D TRVLCamera::GetSight() {
  UpdateIfChanged();
  return FSight;
}

float TRVLCamera::GetFocalDistance() {
  UpdateIfChanged();
  return static_cast<float>((FLookAt - FPosition).Length());
}

void TRVLCamera::Update() {
  Vector3D D = FSight;
  const Vector3D T = FLookAt - FPosition;
  if (T.SqrLength() > 0.000001) {
    D = T;
    D.Normalize();
  }
  FUp = Vector3D(0, 1, 0);
  FRight = Vector3D(0, 0, 1);
  FSight = Vector3D(1, 0, 0);

  // Roll, then pitch, towards the sky; then turn and tilt towards the viewing direction.
  TurnTowards(FSky, FSight, FUp, FRight, false, FUp, FRight);
  TurnTowards(FSky, FRight, FUp, FSight, true, FSight, FUp);
  TurnTowards(D, FUp, FSight, FRight, true, FSight, FRight);
  TurnTowards(D, FRight, FSight, FUp, false, FUp, FSight);
  FUp.Rotate(FRollAngle, FSight);
  FRight.Rotate(FRollAngle, FSight);
  if (FLeftHanded)
    FRight = -FRight;
  FChanged = false;
}

void TRVLCamera::LoadCameraMatrix() {
  UpdateIfChanged();
  if (!FLeftHanded) {
    const Vector3D Centre = FPosition + FSight;
    gluLookAt(FPosition[0], FPosition[1], FPosition[2], Centre[0], Centre[1], Centre[2], FUp[0],
              FUp[1], FUp[2]);
  } else {
    const Vector3D Eye = -FPosition;
    const Vector3D Centre = -FPosition - FSight;
    const Vector3D Up = -FUp;
    gluLookAt(Eye[0], Eye[1], Eye[2], Centre[0], Centre[1], Centre[2], Up[0], Up[1], Up[2]);
  }
}

void TRVLCamera::LoadCameraMatrix(Matrix4D &M) {
  UpdateIfChanged();
  Matrix4D R(0.0);
  for (int J = 0; J < 3; ++J) {
    R[0][J] = FRight[J];
    R[1][J] = FUp[J];
    R[2][J] = -FSight[J];
  }
  R[3][3] = 1.0;
  Matrix4D T;
  T[0][3] = -FPosition[0];
  T[1][3] = -FPosition[1];
  T[2][3] = -FPosition[2];
  M *= R;
  M *= T;
}

void TRVLCamera::Roll(float Angle) {
  FRollAngle += Angle;
  FChanged = true;
}

void TRVLCamera::Yaw(float Angle) {
  UpdateIfChanged();
  Vector3D T = FLookAt - FPosition;
  T.Rotate(Angle, FUp);
  FLookAt = FPosition + T;
  FChanged = true;
}

void TRVLCamera::Pitch(float Angle) {
  UpdateIfChanged();
  FSight.Rotate(Angle, FRight);
  FSight.Normalize();
  Vector3D T = FLookAt - FPosition;
  T.Rotate(Angle, FRight);
  FLookAt = FPosition + T;
  FChanged = true;
}

// --- Caption box -----------------------------------------------------------------------------

void TRVLOpenGLLabel::SetCaption(const std::string &Caption) {
  FCaption = Caption;
  FWidth = -1;
  FHeight = -1;
}

void TRVLOpenGLLabel::GLColor(TColor Color) {
  const TColor RGB = ColorToRGB(Color);
  glColor3f(static_cast<float>(RGB & 0xFF) / 255.0f, static_cast<float>((RGB >> 8) & 0xFF) / 255.0f,
            static_cast<float>((RGB >> 16) & 0xFF) / 255.0f);
}

void TRVLOpenGLLabel::Print() {
  SetCaption(Trimmed(FCaption));
  if (FControl == nullptr || FCaption.empty())
    return;
  int W = 0;
  int H = 0;
  FControl->TextExtent(FCaption, W, H);
  FWidth = W + 8;
  FHeight = H + 8;
  const int X = FLeft;
  const int Y = FControl->height() - FTop - FHeight;
  // The colours go with the vertices, as the decorations' do (TRVLTavrelViewer): the box shares
  // their compiled fragment program.
  auto Quad = [&](const std::function<void()> &Colour) {
    glBegin(GL_QUADS);
    Colour();
    glVertex3i(X, Y, 0);
    glVertex3i(X, Y + FHeight, 0);
    glVertex3i(X + FWidth, Y + FHeight, 0);
    glVertex3i(X + FWidth, Y, 0);
    glEnd();
  };
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  Quad([this] { GLColor(FColor); });
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  Quad([] { glColor3f(0, 0, 0); });
  GLColor(FTextColor);
  glRasterPos2i(X + 4, Y + 6);
  FControl->Print(FCaption);
}

// --- Scene pass ----------------------------------------------------------------------------

void TRVLScenePass::BeginPart(std::chrono::steady_clock::time_point PartDeadline) {
  Deadline = PartDeadline;
  Handed = 0;
  Waited = std::chrono::steady_clock::now();
  Begun = Waited;
  // What the last part measured sizes the first members of this one; a pass's first part
  // measures after its first member.
  Step = PerMember.count() > 0 ? StepFor(Waited) : 1;
}

int TRVLScenePass::StepFor(std::chrono::steady_clock::time_point Now) const {
  if (Now >= Deadline || PerMember.count() <= 0)
    return 1;
  const auto Members = (Deadline - Now) / 2 / PerMember;
  return static_cast<int>(std::clamp<decltype(Members)>(Members, 1, INT_MAX / 4));
}

bool TRVLScenePass::Spent() {
  using Clock = std::chrono::steady_clock;
  if (Deadline == Clock::time_point::max())
    return false;
  if (Clock::now() >= Deadline)
    return true;
  if (++Handed < Step)
    return false;
  WaitForRenderer();
  const Clock::time_point Now = Clock::now();
  PerMember = std::max<Clock::duration>((Now - Waited) / Handed, Clock::duration(1));
  Waited = Now;
  Handed = 0;
  if (Now + PerMember >= Deadline || (Deadline - Now) * 8 < Deadline - Begun)
    return true;
  // Members of another kind may come next: the step grows by four at most between two waits.
  Step = std::min(StepFor(Now), Step * 4);
  return false;
}

void TRVLScenePass::WaitForRenderer() {
  // glFinish, not a fence: Mesa's software renderer signals a fence while its rasterizer threads
  // still fill what was handed before it.
  if (QOpenGLContext::currentContext() != nullptr)
    glFinish();
}

// --- View ------------------------------------------------------------------------------------

TRVLTavrelView::TRVLTavrelView(QWidget *Owner)
    : TGLControl(Owner), FViewPort(*this), FProjection(*this), FCamera(*this) {
  FLabel = new TRVLOpenGLLabel;
  FLabel->FControl = this;
  FLabel->FTop = 4;
  FLabel->FLeft = 4;
  FLabel->FColor = clInactiveCaption;
  FLabel->FTextColor = clInactiveCaptionText;
  resize(150, 150);
  setMinimumSize(50, 50);
  setMaximumSize(2000, 2000);
  setMouseTracking(true);
  FSliceTimer.setSingleShot(true);
  FSliceTimer.setInterval(0);
  QObject::connect(&FSliceTimer, &QTimer::timeout, this, [this] { DrawNextSlice(); });
}

TRVLTavrelView::~TRVLTavrelView() {
  // The window's context goes after this part of the view: it must not call back into it.
  QObject::disconnect(FContextEnd);
  ReleasePictures();
  delete FLabel;
}

void TRVLTavrelView::initializeGL() {
  TGLControl::initializeGL();
  // A new top-level window takes a new context: the pictures of the old one go with it.
  // The window that shows the view, for its exposures; a view moved to another window gets a
  // new context, and comes here again.
  QWindow *Shown = window()->windowHandle();
  if (Shown != FExposedWindow) {
    if (FExposedWindow)
      FExposedWindow->removeEventFilter(this);
    FExposedWindow = Shown;
    if (Shown != nullptr)
      Shown->installEventFilter(this);
  }
  QObject::disconnect(FContextEnd);
  FContextEnd = QObject::connect(
      context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleasePictures(); },
      Qt::DirectConnection);
}

bool TRVLTavrelView::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == FExposedWindow && Event->type() == QEvent::Expose && !FWindowExposed) {
    FWindowExposed = true;
    QMetaObject::invokeMethod(
        this, [this] { FWindowExposed = false; }, Qt::QueuedConnection);
  }
  return TGLControl::eventFilter(Watched, Event);
}

void TRVLTavrelView::ReleasePictures() {
  FSliceTimer.stop();
  FDrawingScene = false;
  FHasPicture = false;
  FPictureKept = false;
  FHasScenePicture = false;
  FPainted = false;
  if (!FPicture && !FDrawing && !FHeldPicture && !FScenePicture)
    return;
  makeCurrent();
  FPicture.reset();
  FDrawing.reset();
  FScenePicture.reset();
  FHeldPicture.reset();
  doneCurrent();
}

void TRVLTavrelView::HoldPicture() {
  if (FPictureHeld)
    return;
  FPictureHeld = true;
  FShowedHeldPicture = false;
  FSliceTimer.stop();
  if (!isValid() || !FPainted)
    return;
  makeCurrent();
  // The window's frame buffer keeps the last frame until the next paint or resize.
  const QSize Size = FrameBufferSize();
  SizeFrameBuffer(FHeldPicture, Size);
  CopyPicture(defaultFramebufferObject(), Size, FHeldPicture->handle(), Size);
  BindWindowFrameBuffer();
  doneCurrent();
}

void TRVLTavrelView::ReleaseHeldPicture() {
  if (!FPictureHeld)
    return;
  FPictureHeld = false;
  if (FHeldPicture) {
    makeCurrent();
    FHeldPicture.reset();
    doneCurrent();
  }
  // A pass begun before is taken up again at the next paint.
  if (FDrawingScene)
    FSliceTimer.start();
  // A view whose paints meanwhile showed the held picture (a resize, say) shows its
  // own again; one that did not paint still shows it, and a paint would only copy it anew.
  if (std::exchange(FShowedHeldPicture, false))
    update();
}

void TRVLTavrelView::paintGL() {
  ++FPaintCount;
  if (!FPictureHeld) {
    TGLControl::paintGL();
    FPainted = true;
    return;
  }
  // Nothing of the scene, the viewer's state or the decorations is read meanwhile.
  FShowedHeldPicture = true;
  const QSize Size = FrameBufferSize();
  if (FHeldPicture && FHeldPicture->size() == Size) {
    CopyPicture(FHeldPicture->handle(), Size, defaultFramebufferObject(), Size, false);
    return;
  }
  // The clear colour is the last scene pass's, the background.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!FHeldPicture)
    return;
  // A resize shows the held picture unscaled from the top left corner: a copy of equal sizes is
  // a plain memory copy in a software renderer, while a stretched one takes a shader that Mesa's
  // software renderer compiles on each first use and never finds in its cache (some 65 ms in each
  // view whose size File > Open's layout of the views changes by a pixel).
  const QSize Held = FHeldPicture->size();
  const int Width = std::min(Held.width(), Size.width());
  const int Height = std::min(Held.height(), Size.height());
  QOpenGLExtraFunctions *Functions = QOpenGLContext::currentContext()->extraFunctions();
  Functions->glBindFramebuffer(GL_READ_FRAMEBUFFER, FHeldPicture->handle());
  Functions->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
  Functions->glBlitFramebuffer(0, Held.height() - Height, Width, Held.height(), 0,
                               Size.height() - Height, Width, Size.height(), GL_COLOR_BUFFER_BIT,
                               GL_NEAREST);
  Functions->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void TRVLTavrelView::MarkSceneChanged() {
  ++FSceneGeneration;
  FSceneOutOfDate = true;
}

void TRVLTavrelView::SceneAppended(std::uint64_t Generation, int Models) {
  if (!FHasScenePicture || FScenePictureKey.Generation != Generation || Models < 0)
    return;
  FScenePictureKey.Generation = FSceneGeneration;
  FScenePictureModels = FScenePictureModels < 0 ? Models : std::min(FScenePictureModels, Models);
}

void TRVLTavrelView::InvalidateScene() {
  MarkSceneChanged();
  update();
}

QSize TRVLTavrelView::FrameBufferSize() const { return size() * devicePixelRatio(); }

bool TRVLTavrelView::TScenePictureKey::operator==(const TScenePictureKey &K) const {
  return Projection == K.Projection && ModelView == K.ModelView && Viewport == K.Viewport &&
         Size == K.Size && ShadeModel == K.ShadeModel && LeftHanded == K.LeftHanded &&
         Background == K.Background && Scene == K.Scene && Frame == K.Frame &&
         Selected == K.Selected && Generation == K.Generation;
}

bool TRVLTavrelView::TScenePictureKey::SameSceneAs(const TScenePictureKey &K) const {
  TScenePictureKey Other = K;
  Other.Selected = Selected;
  return *this == Other;
}

TRVLTavrelView::TScenePictureKey TRVLTavrelView::CurrentPictureKey() const {
  TScenePictureKey Key;
  glGetDoublev(GL_PROJECTION_MATRIX, Key.Projection.data());
  glGetDoublev(GL_MODELVIEW_MATRIX, Key.ModelView.data());
  glGetIntegerv(GL_VIEWPORT, Key.Viewport.data());
  Key.Size = FrameBufferSize();
  Key.ShadeModel = FShadeModel;
  Key.LeftHanded = FViewer->FLeftHanded;
  Key.Background = FViewer->Colors.BackgroundColor;
  if (FViewer->OnGetSceneState)
    FViewer->OnGetSceneState(const_cast<TRVLTavrelView *>(this), Key.Scene, Key.Frame,
                             Key.Selected);
  Key.Generation = FSceneGeneration;
  return Key;
}

void TRVLTavrelView::SizeFrameBuffer(std::unique_ptr<QOpenGLFramebufferObject> &Buffer,
                                     const QSize &Size) {
  if (Buffer && Buffer->size() == Size)
    return;
  QOpenGLFramebufferObjectFormat Format;
  Format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
  Buffer = std::make_unique<QOpenGLFramebufferObject>(Size, Format);
}

void TRVLTavrelView::DrawScene() {
  if (context() == nullptr || QOpenGLContext::currentContext() != context()) {
    // Drawn in a context other than the window's (a caller's own off-screen one): no pictures
    // of the window's to keep or show, the pass is drawn whole.
    ++FScenePassCount;
    TRVLScenePass Whole;
    Whole.Deadline = std::chrono::steady_clock::time_point::max();
    FViewer->OnRenderScene(this, Whole);
    return;
  }
  const TScenePictureKey Key = CurrentPictureKey();
  const QSize Size = FrameBufferSize();
  // A selection changed while the scene itself is still being drawn: the selection is drawn
  // over the scene once it is, and the pass goes on.
  if (FDrawingScene && !FPass.Overlay && Key.SameSceneAs(FDrawingKey))
    FDrawingKey = Key;
  if (FDrawingScene && Key == FDrawingKey) {
    // A paint in the middle of the pass: the last complete picture, and the slices go on (they
    // stop while the view is hidden).
    ShowLastPicture();
    if (!FSliceTimer.isActive())
      FSliceTimer.start();
    return;
  }
  const bool ReusePicture = FReusePictureOnce || FWindowExposed;
  FReusePictureOnce = false;
  if (!FDrawingScene && FHasPicture && (FPictureKept || ReusePicture) && Key == FPictureKey) {
    CopyPicture(FPicture->handle(), FPicture->size(), defaultFramebufferObject(), Size);
    FSceneOutOfDate = false;
    return;
  }
  FSliceTimer.stop();
  FDrawingScene = false;
  FPictureKept = false;
  FPass = TRVLScenePass{};
  const bool OverScene = FHasScenePicture && Key.SameSceneAs(FScenePictureKey);
  if (OverScene) {
    // Only the selection changed, or models were appended: they are drawn over the picture of
    // the scene, which is not drawn anew (a large group's would hold the views for as long as
    // the group takes to draw).
    ++FOverlayPassCount;
    CopyPicture(FScenePicture->handle(), FScenePicture->size(), defaultFramebufferObject(), Size);
    if (FScenePictureModels < 0)
      FPass.Overlay = true;
    else
      FPass.Next = FScenePictureModels;
  } else {
    ++FScenePassCount;
  }
  // Kept anew once the models appended are drawn.
  if (!FPass.Overlay)
    FHasScenePicture = false;
  FPass.BeginPart(FViewer->DrawingDeadline());
  FPass.OnSceneDrawn = [this, Key, OverScene] {
    // A scene that took a small part of the paint to draw is drawn anew sooner than its picture
    // is copied at each paint (every one of a drag).
    if (OverScene ||
        (std::chrono::steady_clock::now() - FPass.Begun) * 8 >= FPass.Deadline - FPass.Begun)
      KeepScenePicture(defaultFramebufferObject(), Key);
  };
  const bool Drawn = FViewer->OnRenderScene(this, FPass);
  // A part that leaves the pass to slices ends once the renderer has drawn it, as they do. A
  // whole pass is not waited for: what was handed since its last wait was sized to fit, and a
  // small scene's paint (every one during a drag) takes no wait at all.
  if (!Drawn)
    TRVLScenePass::WaitForRenderer();
  FViewer->DrawingDone();
  if (Drawn) {
    // Drawn within the paint, as a small scene always is, and kept as the picture to show should
    // a later pass need slices.
    FSceneOutOfDate = false;
    SizeFrameBuffer(FPicture, Size);
    CopyPicture(defaultFramebufferObject(), Size, FPicture->handle(), Size);
    FHasPicture = true;
    FPictureKey = Key;
    FDrawing.reset();
    // A scene drawn anew at each paint keeps no picture of itself (nor its memory, after File >
    // New).
    if (!FHasScenePicture)
      FScenePicture.reset();
    BindWindowFrameBuffer();
    return;
  }
  // Too long for a paint: the part drawn goes on off screen, and the paint shows the last
  // complete picture meanwhile.
  SizeFrameBuffer(FDrawing, Size);
  CopyPicture(defaultFramebufferObject(), Size, FDrawing->handle(), Size);
  BindWindowFrameBuffer();
  FDrawingKey = Key;
  FDrawingScene = true;
  ShowLastPicture();
  FSliceTimer.start();
}

void TRVLTavrelView::KeepScenePicture(unsigned From, const TScenePictureKey &Key) {
  // The size the pass draws at, which a resize since it began has not changed yet.
  const QSize &Size = Key.Size;
  SizeFrameBuffer(FScenePicture, Size);
  CopyPicture(From, Size, FScenePicture->handle(), Size);
  QOpenGLContext::currentContext()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, From);
  FScenePictureKey = Key;
  FScenePictureModels = -1;
  FHasScenePicture = true;
}

void TRVLTavrelView::BindWindowFrameBuffer() {
  QOpenGLContext::currentContext()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                                        defaultFramebufferObject());
}

void TRVLTavrelView::ShowLastPicture() {
  if (FPicture && FHasPicture) {
    CopyPicture(FPicture->handle(), FPicture->size(), defaultFramebufferObject(),
                FrameBufferSize());
  } else {
    BindWindowFrameBuffer();
    // None yet: the empty background, the clear colour being the scene pass's.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void TRVLTavrelView::DrawNextSlice() {
  if (!FDrawingScene || FViewer == nullptr || !FViewer->OnRenderScene || FRC == nullptr ||
      FDC == nullptr || !FDrawing)
    return;
  // A hidden view draws on when it is shown again.
  if (!isVisible())
    return;
  // The other views' drawing has had this turn, or it is another view's turn: again once the
  // window's events have come round.
  if (!FViewer->MaySlice(this)) {
    FSliceTimer.start();
    return;
  }
  bool Done = false;
  makeCurrent();
  try {
    ActivateRenderingContext(FDC, FRC);
    std::exception_ptr Failure;
    try {
      FDrawing->bind();
      const std::array<int, 4> &Viewport = FDrawingKey.Viewport;
      glViewport(Viewport[0], Viewport[1], Viewport[2], Viewport[3]);
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixd(FDrawingKey.Projection.data());
      glMatrixMode(GL_MODELVIEW);
      glLoadMatrixd(FDrawingKey.ModelView.data());
      glFrontFace(FDrawingKey.LeftHanded ? GL_CW : GL_CCW);
      FPass.BeginPart(FViewer->DrawingDeadline());
      FPass.OnSceneDrawn = [this] { KeepScenePicture(FDrawing->handle(), FDrawingKey); };
      Done = FViewer->OnRenderScene(this, FPass);
      // The slice ends once the renderer has drawn it: none of its filling is left for the
      // window's next events to wait for. A software renderer also takes a block of memory for
      // each batch of drawing it is handed and keeps every block it ever took for the life of
      // the context: slices queued faster than it fills left a large group's memory with the
      // program for good, also after File > New.
      TRVLScenePass::WaitForRenderer();
      FViewer->DrawingDone();
      if (Done) {
        // The picture drawn is the one to show; the one it replaces is freed, as a view whose
        // scenes all fit in a paint needs no second picture.
        std::swap(FPicture, FDrawing);
        FDrawing.reset();
        if (!FHasScenePicture)
          FScenePicture.reset();
      }
    } catch (...) {
      Failure = std::current_exception();
    }
    BindWindowFrameBuffer();
    DeactivateRenderingContext();
    if (Failure)
      std::rethrow_exception(Failure);
  } catch (const std::exception &Error) {
    std::fprintf(stderr, "TRVLTavrelView::DrawNextSlice: %s\n", Error.what());
    FDrawingScene = false;
    doneCurrent();
    return;
  }
  doneCurrent();
  if (!Done) {
    FSliceTimer.start();
    return;
  }
  FHasPicture = true;
  FPictureKept = true;
  FPictureKey = FDrawingKey;
  FDrawingScene = false;
  update();
}

void TRVLTavrelView::SetParent(QWidget *AParent) {
  TRVLTavrelViewer *Viewer = nullptr;
  if (AParent != nullptr) {
    Viewer = dynamic_cast<TRVLTavrelViewer *>(AParent);
    if (Viewer == nullptr)
      throw Exception("this component must be parented by a TRVLTavrelViewer.");
  }
  if (Viewer != FViewer) {
    setParent(AParent);
    FViewer = Viewer;
    Reset();
  }
}

std::string TRVLTavrelView::GetLabel() const { return Trimmed(FLabel->Caption()); }

void TRVLTavrelView::SetLabel(const std::string &Text) {
  const std::string Result = Trimmed(Text);
  if (!Result.empty())
    FLabel->SetCaption(Result);
}

void TRVLTavrelView::SetWorldAxesSize(float Value) {
  FWorldAxesSize = Clamp(Value, 0.001f, 1000000.0f);
}

void TRVLTavrelView::GetNonMaximizedLengths(int &Width, int &Height) const {
  if (FMaximized) {
    Width = FNonMaximizedBoundsRect.Width();
    Height = FNonMaximizedBoundsRect.Height();
  } else {
    Width = width();
    Height = height();
  }
}

TRect TRVLTavrelView::BoundsRect() const {
  const QRect G = geometry();
  return TRect{G.left(), G.top(), G.left() + G.width(), G.top() + G.height()};
}

void TRVLTavrelView::SetBounds(const TRect &R) {
  setGeometry(R.Left, R.Top, R.Width(), R.Height());
}

TRect TRVLTavrelView::GetNonMaximizedBoundsRect() const {
  return FMaximized ? FNonMaximizedBoundsRect : BoundsRect();
}

void TRVLTavrelView::ScaleBoundsRect(float WidthFactor, float HeightFactor) {
  auto Scale = [](int Value, float Factor) {
    return TruncToInt(static_cast<double>(Value) * Factor + 0.5);
  };
  auto ScaleRect = [&](const TRect &R) {
    return TRect{Scale(R.Left, WidthFactor), Scale(R.Top, HeightFactor),
                 Scale(R.Right, WidthFactor), Scale(R.Bottom, HeightFactor)};
  };
  SetBounds(ScaleRect(BoundsRect()));
  if (FMaximized)
    FNonMaximizedBoundsRect = ScaleRect(FNonMaximizedBoundsRect);
}

void TRVLTavrelView::SetMaximized(bool B) {
  if (B == FMaximized || FViewer == nullptr)
    return;
  if (!B) {
    SetBounds(FNonMaximizedBoundsRect);
    FMaximized = false;
    FViewer->InvalidateViews(nullptr);
    return;
  }
  for (QObject *Child : FViewer->children()) {
    auto *Other = dynamic_cast<TRVLTavrelView *>(Child);
    if (Other != nullptr && Other != this && Other->FMaximized)
      Other->SetMaximized(false);
  }
  FNonMaximizedBoundsRect = BoundsRect();
  FMaximized = true;
  raise();
  const QRect Client = FViewer->rect();
  SetBounds(TRect{Client.left(), Client.top(), Client.left() + Client.width(),
                  Client.top() + Client.height()});
}

void TRVLTavrelView::Reset() {
  FNeedsSetup = true;
  update();
}

void TRVLTavrelView::RepaintNow() {
  // QOpenGLWidget::repaint only schedules its frame; rendering for a grab runs paintGL now. The
  // paint that then brings the frame to the screen shows the scene just drawn, unless something
  // changed in between.
  if (FRC != nullptr) {
    grabFramebuffer();
    FReusePictureOnce = true;
  }
  update();
}

void TRVLTavrelView::UpdateStatus() {
  if (FViewer != nullptr && FViewer->FWorkingView == this) {
    FLabel->FColor = clActiveCaption;
    FLabel->FTextColor = clHighlightText;
  } else {
    FLabel->FColor = clInactiveCaption;
    FLabel->FTextColor = clInactiveCaptionText;
  }
  update();
}

bool TRVLTavrelView::PointOnClientArea(int X, int Y) const {
  return 4 < X && X < width() - 4 && 4 < Y && Y < height() - 4;
}

float TRVLTavrelView::GetAspectRatio() const {
  return static_cast<float>(width()) / static_cast<float>(height());
}

void TRVLTavrelView::showEvent(QShowEvent *Event) {
  TGLControl::showEvent(Event);
  // A pass left unfinished while the view was hidden draws on: no paint may come to start it.
  if (FDrawingScene && !FSliceTimer.isActive())
    FSliceTimer.start();
}

void TRVLTavrelView::resizeEvent(QResizeEvent *Event) {
  TGLControl::resizeEvent(Event);
  Resize();
}

void TRVLTavrelView::Resize() {
  FViewPort.SetChanged(true);
  FSceneOutOfDate = true;
  update();
}

bool TRVLTavrelView::InLabel(int X, int Y) const {
  return FLabel->FLeft <= X && X < FLabel->FLeft + FLabel->FWidth && FLabel->FTop <= Y &&
         Y < FLabel->FTop + FLabel->FHeight;
}

QPoint TRVLTavrelView::ToViewer(const QPoint &P) const { return mapTo(FViewer, P); }

void TRVLTavrelView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FDraggingBorder = false;
  if (FViewer == nullptr)
    return;
  if (InLabel(X, Y)) {
    FLabelPressed = true;
    FViewer->NotifyMouseDownOnView(this);
    FViewer->DoOnMouseDownOnLabel(this, X, Y);
    if (Button == mbLeft)
      FViewer->DoOnDblClickOnLabel(this);
    return;
  }
  if (FViewer->FInEdition)
    return;
  FViewer->FDownPoint = FViewer->FPreviousPoint = FViewer->FCurrentPoint = QPoint(X, Y);
  FViewer->FShiftState = Shift;
  FViewer->FMouseButton = Button == mbLeft ? 0 : Button == mbRight ? 1 : 2;
  if (PointOnClientArea(X, Y)) {
    FViewer->NotifyMouseDownOnView(this);
    if (Button == mbLeft)
      FViewer->ProcessMouseDownOnView(this);
    return;
  }
  if (Button == mbLeft) {
    const QPoint P = ToViewer(FViewer->FCurrentPoint);
    FViewer->MouseDown(Button, Shift, P.x(), P.y());
    FDraggingBorder = true;
  }
}

void TRVLTavrelView::MouseMove(TShiftState Shift, int X, int Y) {
  if (FViewer == nullptr)
    return;
  if ((Shift & (ssLeft | ssRight | ssMiddle)) == 0 && FViewer->FMouseButton != 3) {
    // The release never arrived: the gesture ends as a release would end it, so that a drag's
    // command and the paused playback are finished too.
    FViewer->FMouseButton = 3;
    FDraggingBorder = false;
    FViewer->EndLostGesture();
  }
  FViewer->FPreviousPoint = FViewer->FCurrentPoint;
  FViewer->FCurrentPoint = QPoint(X, Y);
  FViewer->FShiftState = Shift;
  if ((Shift & ssLeft) != 0 && FDraggingBorder) {
    const QPoint P = ToViewer(FViewer->FCurrentPoint);
    FViewer->MouseMove(Shift, P.x(), P.y());
    return;
  }
  if (FViewer->FMouseButton == 0 || FViewer->FMouseButton == 2) {
    FViewer->ProcessMouseMoveOnView(this);
  } else if (FViewer->FMouseButton == 3) {
    if (PointOnClientArea(X, Y)) {
      setCursor(FViewer->FViewsCursor);
    } else {
      const QPoint P = ToViewer(FViewer->FCurrentPoint);
      FViewer->MouseMove(Shift, P.x(), P.y());
      setCursor(FViewer->cursor());
    }
  }
}

void TRVLTavrelView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FViewer != nullptr && FLabelPressed && InLabel(X, Y)) {
    FLabelPressed = false;
    if (Button == mbRight)
      FViewer->DonOnLabelRightButtonUp(this, X, Y);
    return;
  }
  FLabelPressed = false;
  FDrawRubberBand = false;
  if (FViewer == nullptr)
    return;
  FViewer->FPreviousPoint = FViewer->FCurrentPoint;
  FViewer->FCurrentPoint = QPoint(X, Y);
  FViewer->FShiftState = Shift;
  if (Button == mbLeft) {
    if (FDraggingBorder) {
      FDraggingBorder = false;
      const QPoint P = ToViewer(FViewer->FCurrentPoint);
      FViewer->MouseUp(Button, Shift, P.x(), P.y());
      FViewer->FMouseButton = 3;
      setCursor(FViewer->FViewsCursor);
      return;
    }
    if (FViewer->FMouseButton != 3)
      FViewer->ProcessMouseUpOnView(this);
    FViewer->FMouseButton = 3;
    return;
  }
  if (Button == mbRight && PointOnClientArea(X, Y)) {
    FViewer->DoOnRightButtonUp(this, X, Y);
    if (FViewer->FMouseButton == 1)
      FViewer->FMouseButton = 3;
  }
}

void TRVLTavrelView::mousePressEvent(QMouseEvent *Event) {
  TMouseButton Button;
  if (!ButtonOf(Event, Button))
    return;
  const QPoint P = Event->position().toPoint();
  Guarded("TRVLTavrelView::MouseDown",
          [&] { MouseDown(Button, ShiftOf(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TRVLTavrelView::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint P = Event->position().toPoint();
  Guarded("TRVLTavrelView::MouseMove",
          [&] { MouseMove(ShiftOf(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TRVLTavrelView::mouseReleaseEvent(QMouseEvent *Event) {
  TMouseButton Button;
  if (!ButtonOf(Event, Button))
    return;
  const QPoint P = Event->position().toPoint();
  Guarded("TRVLTavrelView::MouseUp",
          [&] { MouseUp(Button, ShiftOf(Event->modifiers(), Event->buttons()), P.x(), P.y()); });
}

void TRVLTavrelView::wheelEvent(QWheelEvent *Event) {
  if (FViewer == nullptr) {
    Event->ignore();
    return;
  }
  Event->accept();
  TShiftState Shift = 0;
  if (Event->modifiers() & Qt::ShiftModifier)
    Shift |= ssShift;
  if (Event->modifiers() & Qt::AltModifier)
    Shift |= ssAlt;
  if (Event->modifiers() & Qt::ControlModifier)
    Shift |= ssCtrl;
  Guarded("TRVLTavrelView::MouseWheel", [&] {
    FViewer->MouseWheelNotification(Shift, Event->angleDelta().y(),
                                    Event->globalPosition().toPoint());
  });
}

bool TRVLTavrelView::event(QEvent *Event) {
  switch (Event->type()) {
  case QEvent::ActivationChange:
  case QEvent::WindowDeactivate:
  case QEvent::WindowBlocked:
  case QEvent::FocusOut:
  case QEvent::UngrabMouse:
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
      break;
    if (FViewer != nullptr && FViewer->FMouseButton != 3) {
      FViewer->FMouseButton = 3;
      FDraggingBorder = false;
      FLabelPressed = false;
      Guarded("TRVLTavrelView::EndLostGesture", [&] { FViewer->EndLostGesture(); });
    }
    break;
  default:
    break;
  }
  return TGLControl::event(Event);
}

void TRVLTavrelView::OnDoSetup() {
  if (!FNeedsSetup)
    return;
  if (FViewer != nullptr && !FViewer->FOpenGLInfoRead) {
    auto Text = [](const GLubyte *S) {
      return S ? std::string(reinterpret_cast<const char *>(S)) : std::string();
    };
    FViewer->FOpenGLVendor = Text(glGetString(GL_VENDOR));
    FViewer->FOpenGLRenderer = Text(glGetString(GL_RENDERER));
    FViewer->FOpenGLVersion = Text(glGetString(GL_VERSION));
    FViewer->FGLUVersion = Text(gluGetString(GLU_VERSION));
    FViewer->FOpenGLInfoRead = true;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (FViewer != nullptr) {
    if (FViewer->OnSetup)
      FViewer->OnSetup(this, false);
    FNeedsSetup = false;
  }
}

void TRVLTavrelView::PrepareToRender() {
  if (FViewer != nullptr && FViewer->PerspectiveView == this) {
    if (FViewer->OnGetRenderCamera)
      FViewer->OnGetRenderCamera(this);
    float Aspect = GetAspectRatio();
    if (FViewer->OnGetRenderProjection)
      FViewer->OnGetRenderProjection(this, Aspect);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  FProjection.LoadProjectionMatrix(GetAspectRatio());
  glMatrixMode(GL_MODELVIEW);
  if (FViewPort.Changed())
    FViewPort.LoadViewPort();
  glLoadIdentity();
  FCamera.LoadCameraMatrix();
  if (FViewer != nullptr && FViewer->FLeftHanded) {
    glScalef(-1, -1, -1);
    glFrontFace(GL_CW);
  } else {
    glFrontFace(GL_CCW);
  }
}

void TRVLTavrelView::OnDoRender() {
  // A pick is asked for this one paint, whatever becomes of it: a paint that fails must not leave
  // every later paint picking. The mode stays set during the pass, which draws the pick-only
  // handles by it.
  struct PSelectionEnd {
    bool &Mode;
    ~PSelectionEnd() { Mode = false; }
  } SelectionEnd{FSelectionMode};
  // A set-up due since the view was parented anew runs before the frame's matrices are loaded:
  // it loads identities and lets the owner set its state (the clear colour among it), which
  // would otherwise spoil this frame.
  if (FViewer != nullptr && FNeedsSetup)
    OnDoSetup();
  PrepareToRender();
  if (FViewer == nullptr)
    return;
  if (FSelectionMode)
    OnDoRenderForSelection();
  if (FViewer->OnRenderScene)
    DrawScene();
  else
    FSceneOutOfDate = false;
  if (FViewer->OnRender)
    FViewer->OnRender(this, false);
  FViewer->Grid.Render(FGridPlane);
  if (!FHideWorldAxes) {
    FViewer->WorldAxis.SetAxisSize(FWorldAxesSize);
    FViewer->WorldAxis.Render();
  }
  FViewer->RenderControls(this);
  RenderDecorations();
}

void TRVLTavrelView::OnDoRenderForSelection() {
  if (FViewer != nullptr)
    FViewer->MouseSelectObject(this);
}

void TRVLTavrelView::RenderDecorations() {
  const int W = width();
  const int H = height();
  InPixelLayer(W, H, [&] {
    if (FViewer->AxisLabel.Show) {
      glPushMatrix();
      Vector3D E = FCamera.FPosition;
      Vector3D U = FCamera.GetUp();
      Vector3D R = FCamera.GetRight();
      Vector3D S = FCamera.GetSight();
      if (FCamera.LeftHanded()) {
        E = -E;
        U = -U;
        R = -R;
        S = -S;
      }
      const Vector3D C = E + S;
      gluLookAt(E[0], E[1], E[2], C[0], C[1], C[2], U[0], U[1], U[2]);
      glTranslated(E[0], E[1], E[2]);
      glTranslated(30 * U[0], 30 * U[1], 30 * U[2]);
      glTranslated(30 * R[0], 30 * R[1], 30 * R[2]);
      if (FViewer->FLeftHanded) {
        glScalef(-1, -1, -1);
        glFrontFace(GL_CW);
      } else {
        glFrontFace(GL_CCW);
      }
      glBegin(GL_LINES);
      glColor3f(0, 0, 1);
      glVertex3i(0, 0, 0);
      glVertex3i(0, 0, 20);
      glColor3f(0, 1, 0);
      glVertex3i(0, 0, 0);
      glVertex3i(0, 20, 0);
      glColor3f(1, 0, 0);
      glVertex3i(0, 0, 0);
      glVertex3i(20, 0, 0);
      glEnd();
      glPopMatrix();
    }

    if (FViewer->OnRenderOverlay)
      FViewer->OnRenderOverlay(this, 0, W, 0, H);

    glBegin(GL_LINES);
    glColor3f(0.75f, 0.75f, 0.75f);
    glVertex3i(0, 0, 40);
    glVertex3i(W, 0, 40);
    glVertex3i(W, 0, 40);
    glVertex3i(W, H, 40);
    glVertex3i(W, H, 40);
    glVertex3i(0, H, 40);
    glVertex3i(0, H, 40);
    glVertex3i(0, 0, 40);
    glColor3f(1, 1, 1);
    glVertex3i(1, 1, 40);
    glVertex3i(W - 1, 1, 40);
    glVertex3i(W - 1, 1, 40);
    glVertex3i(W - 1, H - 1, 40);
    glColor3f(0.5f, 0.5f, 0.5f);
    glVertex3i(W - 1, H - 1, 40);
    glVertex3i(1, H - 1, 40);
    glVertex3i(1, H - 1, 40);
    glVertex3i(1, 1, 40);
    glColor3f(0, 0, 0);
    glVertex3i(2, 2, 40);
    glVertex3i(W - 2, 2, 40);
    glVertex3i(W - 2, 2, 40);
    glVertex3i(W - 2, H - 2, 40);
    glVertex3i(W - 2, H - 2, 40);
    glVertex3i(2, H - 2, 40);
    glVertex3i(2, H - 2, 40);
    glVertex3i(2, 2, 40);
    glEnd();
  });
}

namespace {

// The side of the pictures drawn aside.
constexpr int AsideSide = 64;

// Draw in a view's state: what Setup sets (the viewer's set-up), the picture cleared, then a
// projection and a view.
std::function<void()> InViewState(std::function<void()> Setup, std::function<void()> Draw,
                                  bool Perspective = false) {
  return [Setup = std::move(Setup), Draw = std::move(Draw), Perspective] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (Setup)
      Setup();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (Perspective)
      gluPerspective(45, 1, 0.1, 1000);
    else
      glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (Perspective)
      gluLookAt(10, 8, 6, 0, 0, 0, 0, 1, 0);
    Draw();
  };
}

} // namespace

// The parts go in a view's order, each after a flush, as each follows a change of state in a
// view: the frame (RenderDecorations), then the caption in the control layer.
std::unique_ptr<TGLControl::PAside>
TRVLTavrelView::DrawFirstPictureAside(std::function<void()> Setup) {
  // Views draw through Mesa on a window system only.
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    return std::make_unique<PAside>();
  // The frame takes the lines' vertex stage, which the grid and the world axis drawn beside wait
  // for (DrawGridAndWorldAxisAside). The mark is ready also when the drawing never runs or fails
  // before it: its promise then goes unkept.
  auto FrameDrawn = std::make_shared<std::promise<void>>();
  std::shared_future<void> Frame = FrameDrawn->get_future().share();
  const auto Picture = [FrameDrawn] {
    const int Side = AsideSide;
    // The frame and the axis label (RenderDecorations).
    InPixelLayer(Side, Side, [] {
      glBegin(GL_LINES);
      glColor3f(0.75f, 0.75f, 0.75f);
      glVertex3i(0, 0, 40);
      glVertex3i(Side, 0, 40);
      glEnd();
    });
    glFinish();
    FrameDrawn->set_value();
    // The caption's box, filled and outlined (TRVLOpenGLLabel::Print), in the control layer.
    glDisable(GL_DEPTH_TEST);
    InPixelLayer(Side, Side, [] {
      const auto Quad = [] {
        glBegin(GL_QUADS);
        glColor3f(1, 1, 1);
        glVertex3i(4, 4, 0);
        glVertex3i(4, 20, 0);
        glVertex3i(40, 20, 0);
        glVertex3i(40, 4, 0);
        glEnd();
      };
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      Quad();
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      Quad();
      // The caption's text: glyphs of a font as the view's (a display list of one glBitmap per
      // character, TGLControl::BuildFont) called at the raster position, which Mesa draws
      // through programs of their own.
      // The raster position read and set back, as TGLControl::TextExtent does for each caption.
      GLfloat Start[4] = {0, 0, 0, 1};
      glGetFloatv(GL_CURRENT_RASTER_POSITION, Start);
      glRasterPos4fv(Start);
      glColor3f(0, 0, 0);
      glRasterPos2i(8, 10);
      // As many lists as the view's font holds.
      constexpr GLuint Characters = 96;
      const GLuint Font = glGenLists(Characters);
      // Glyphs as wide and as high as a power of two or not, each way: Mesa draws each of the
      // four kinds through a program of its own.
      const GLubyte Glyph[9] = {0xfc, 0x84, 0x84, 0x84, 0xfc, 0x84, 0x84, 0x84, 0xfc};
      for (GLuint Character = 0; Character < Characters; ++Character) {
        const GLsizei Width = Character % 2 == 0 ? 8 : 6, Height = Character % 4 < 2 ? 8 : 9;
        glNewList(Font + Character, GL_COMPILE);
        glBitmap(Width, Height, 0, 0, 9, 0, Glyph);
        glEndList();
      }
      // The font's lists start at its first character, a space, as the view's do.
      const GLubyte Text[] = {' ', '!', '"', '#'};
      glPushAttrib(GL_LIST_BIT);
      glListBase(Font - ' ');
      glCallLists(sizeof Text, GL_UNSIGNED_BYTE, Text);
      glPopAttrib();
      glDeleteLists(Font, Characters);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    });
    glFlush();
  };
  std::unique_ptr<PAside> Aside =
      DrawAside(AsideSide, AsideSide, InViewState(std::move(Setup), Picture));
  Aside->SetPart(std::move(Frame));
  return Aside;
}

void TRVLTavrelView::DrawGridAndWorldAxisAside(PAside &Aside, std::function<void()> Setup,
                                               const TRVLGrid &Grid, const TRVLWorldAxis &Axis,
                                               const TRVLColors &Colors) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    return;
  // Copies of their own: the viewer's may change on the window's thread meanwhile.
  struct PDrawn {
    explicit PDrawn(TRVLTavrelViewer *Viewer) : Grid(Viewer), Axis(Viewer) {}
    TRVLGrid Grid;
    TRVLWorldAxis Axis;
    TRVLColors Colors;
  };
  auto Drawn = std::make_shared<PDrawn>(Axis.FViewer);
  Drawn->Grid.Assign(Grid);
  Drawn->Axis.Assign(Axis);
  Drawn->Colors.Assign(Colors);
  const std::function<void()> Both = InViewState(
      Setup,
      [Drawn] {
        Drawn->Grid.Render(gpXY, Drawn->Colors);
        Drawn->Axis.Render();
      },
      true);
  // Mesa keys the stage of the axis's lines by what the context did with the grid's lines' stage:
  // a view's context finds that stage in the cache, and a context that compiled it itself takes
  // another stage for the axis than a view's context does. Beside the first picture, whose frame
  // compiles the lines' stage, the grid and the axis are drawn once the frame is.
  if (const std::shared_future<void> Frame = Aside.Part(); Frame.valid()) {
    Aside.DrawBeside(AsideSide, AsideSide, [Frame, Both] {
      Frame.wait();
      Both();
    });
    return;
  }
  // Beside anything else, the grid alone first, in a context of its own.
  Aside.DrawBeside(AsideSide, AsideSide, [Drawn, Both, Setup] {
    // The grid first in this context: the lines' vertex stage compiled (or found) here.
    InViewState(
        Setup, [Drawn] { Drawn->Grid.Render(gpXY, Drawn->Colors); }, true)();
    glFinish();
    // Then the grid and the axis in a context of their own, as a view's context that finds the
    // lines' stage in the cache draws them.
    QOpenGLContext *const First = QOpenGLContext::currentContext();
    QSurface *const Surface = First->surface();
    {
      QOpenGLContext Second;
      Second.setFormat(First->format());
      if (Second.create() && Second.makeCurrent(Surface)) {
        {
          QOpenGLFramebufferObjectFormat Format;
          Format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
          QOpenGLFramebufferObject Target(QSize(AsideSide, AsideSide), Format);
          if (Target.bind()) {
            glViewport(0, 0, AsideSide, AsideSide);
            Both();
            glFinish();
            Target.release();
          }
        }
        Second.doneCurrent();
      }
    }
    First->makeCurrent(Surface);
  });
}

void TRVLTavrelView::OnDoRenderControlLayer() {
  InPixelLayer(width(), height(), [&] { FLabel->Print(); });
}

void TRVLTavrelView::OnDoRenderRubberBand() {
  if (!FDrawRubberBand || FViewer == nullptr)
    return;
  if (FNeedsSetup)
    OnDoSetup();
  // Drawn twice, the band in XOR leaves the picture as it was.
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_XOR);
  InPixelLayer(width(), height(), [&] {
    glColor3f(1, 1, 1);
    FViewer->OnDoRenderRubberBand(this);
  });
  glDisable(GL_COLOR_LOGIC_OP);
}

void TRVLTavrelView::OnDoAfterRender() {
  if (FViewer != nullptr)
    FViewer->OnDoAfterRender(this);
}

void TRVLTavrelView::OnDoAfterPaint() {
  if (FViewer != nullptr)
    FViewer->OnDoAfterPaint(this);
}

void TRVLTavrelView::OnDoRenderToBitmap(int Width, int Height) {
  if (FViewer == nullptr || !FViewer->OnRender)
    return;
  float Aspect = static_cast<float>(Width) / static_cast<float>(Height);
  if (FViewer->PerspectiveView == this) {
    if (FViewer->OnGetRenderCamera)
      FViewer->OnGetRenderCamera(this);
    if (FViewer->OnGetRenderProjection)
      FViewer->OnGetRenderProjection(this, Aspect);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, Width, Height);
  if (FViewer->OnSetup)
    FViewer->OnSetup(this, true);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  FProjection.LoadProjectionMatrix(Aspect);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  FCamera.LoadCameraMatrix();
  if (FViewer->FLeftHanded) {
    glScalef(-1, -1, -1);
    glFrontFace(GL_CW);
  } else {
    glFrontFace(GL_CCW);
  }
  FViewer->OnRender(this, true);
  FViewPort.SetChanged(true);
}

} // namespace RVL
