// The main window's side of the viewer's drawing: the OpenGL state of each view, the scene drawn
// through the kernel, the editing aids of the selected object, the frame of the render camera's
// picture, and the answers about the selected object that the manipulators need.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/MainCheck.h"

#include <QListWidget>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace RVL {

namespace {

// The debug list keeps no more lines than this: an error that persists adds lines every frame.
const int MaxOpenGLDebugLines = 1000;

void ClearColorOf(TColor Color) {
  const auto Byte = [Color](int Shift) {
    return static_cast<GLfloat>((static_cast<std::uint32_t>(Color) >> Shift) & 0xFFu) / 255.0f;
  };
  glClearColor(Byte(0), Byte(8), Byte(16), 1.0f);
}

GLint GLInteger(GLenum Name) {
  GLint Value = 0;
  glGetIntegerv(Name, &Value);
  return Value;
}

// The origin of the matrix, as m x (0, 0, 0, 1).
Vector3D OriginOf(const Matrix4D &M) { return Vector3D(M[0][3], M[1][3], M[2][3]); }

// One bone of the inverse-kinematics chain from P (upper end) to Q (lower end): a ball of radius
// a tenth of the length at the upper end, its half meridians joined to a tip at the lower end.
void DrawIkBone(const Vector3D &P, const Vector3D &Q) {
  Vector3D D = Q - P;
  const double L = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  const double R = 0.1 * L;
  glPushMatrix();
  glTranslated(P[0], P[1], P[2]);
  // A bone of length 0 has no direction and one along z needs no turn (its rotation axis would
  // be null): both are drawn along z, a length-0 bone as a point.
  if (L > 0.0) {
    D = D / L;
    const double AxisX = -D[1];
    const double AxisY = D[0];
    const double AxisLength = std::sqrt(AxisX * AxisX + AxisY * AxisY);
    const double Angle = std::acos(std::clamp(static_cast<double>(D[2]), -1.0, 1.0)) * 180.0 / M_PI;
    if (AxisLength > 1e-12)
      glRotated(Angle, AxisX / AxisLength, AxisY / AxisLength, 0.0);
    else if (D[2] < 0.0)
      glRotated(180.0, 1.0, 0.0, 0.0);
  }
  const int N = 6;
  glBegin(GL_LINE_LOOP);
  for (int I = 0; I < N; ++I) {
    glVertex3d(0.0, 0.0, L);
    const double Around = 2.0 * M_PI * I / N;
    for (int J = 0; J <= N; ++J) {
      const double Up = J * M_PI / N;
      glVertex3d(R * std::cos(Up) * std::cos(Around), R * std::cos(Up) * std::sin(Around),
                 R - R * std::sin(Up));
    }
    glVertex3d(0.0, 0.0, L);
  }
  glEnd();
  glBegin(GL_LINE_LOOP);
  for (int K = 0; K <= N; ++K) {
    const double Around = 2.0 * M_PI * K / N;
    glVertex3d(R * std::cos(Around), R * std::sin(Around), R);
  }
  glEnd();
  glPopMatrix();
}

// The view's fill and shading, with depth tested and written, and lighting as asked.
void LoadViewShading(const TRVLTavrelView &View, bool Lighting) {
  glPolygonMode(GL_FRONT_AND_BACK, View.FShadeModel == 2 ? GL_LINE : GL_FILL);
  glShadeModel(View.FShadeModel == 0 ? GL_SMOOTH : GL_FLAT);
  if (Lighting)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

} // namespace

// Darkens the picture where its depth jumps: the outlines of what lies in front of something
// else. Shading alone cannot tell apart faces of one colour that face the light alike (a box's
// top over a plane seen from above, or the box's three faces and the plane from the
// Perspective view's corner, with the light along the line of sight); the outline shows the
// nearer one. Within a flat face the window depth changes evenly from pixel to pixel, also in
// perspective, and from one facet of a curved surface to the next only slightly; across an
// outline one step is far larger than the step beside it.
void TForm_Main::DrawDepthOutlines() {
  GLint Viewport[4];
  glGetIntegerv(GL_VIEWPORT, Viewport);
  const int W = Viewport[2], H = Viewport[3];
  if (W < 3 || H < 3)
    return;
  // Kept from pass to pass: a picture's worth of fresh memory each time cost more in page faults
  // than the pass itself.
  thread_local std::vector<GLfloat> Depth;
  thread_local std::vector<GLubyte> Outline;
  const std::size_t Pixels = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  Depth.resize(Pixels);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(Viewport[0], Viewport[1], W, H, GL_DEPTH_COMPONENT, GL_FLOAT, Depth.data());
  // Steps below this are the depth buffer's own rounding.
  constexpr float Least = 1e-6f;
  auto At = [&](int X, int Y) {
    return Depth[static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) +
                 static_cast<std::size_t>(X)];
  };
  // A jump where the step on one side is more than twice the step on the other, and more than
  // the rounding.
  auto Jumps = [&](float Before, float Here, float After) {
    const float Back = Here - Before, Ahead = After - Here;
    const float Change = std::fabs(Ahead - Back);
    return Change > Least && Change > 2.0f * std::min(std::fabs(Back), std::fabs(Ahead));
  };
  // The alpha of each pixel: black, over about half of the pixel's colour, on an outline.
  Outline.assign(Pixels, 0);
  // The rows that hold outlines: only those are drawn.
  int Lowest = H, Highest = -1;
  for (int Y = 1; Y + 1 < H; ++Y)
    for (int X = 1; X + 1 < W; ++X) {
      const float Here = At(X, Y);
      if (!Jumps(At(X - 1, Y), Here, At(X + 1, Y)) && !Jumps(At(X, Y - 1), Here, At(X, Y + 1)))
        continue;
      Outline[static_cast<std::size_t>(Y) * static_cast<std::size_t>(W) +
              static_cast<std::size_t>(X)] = 128;
      Lowest = std::min(Lowest, Y);
      Highest = Y;
    }
  if (Highest < 0)
    return;
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_PIXEL_MODE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPixelZoom(1.0f, 1.0f);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, W, 0, H, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2i(0, Lowest);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Alpha alone: the colour it comes with is black.
  glDrawPixels(W, Highest - Lowest + 1, GL_ALPHA, GL_UNSIGNED_BYTE,
               Outline.data() + static_cast<std::size_t>(Lowest) * static_cast<std::size_t>(W));
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void TForm_Main::ConnectViewer() {
  TRVLTavrelViewer &Viewer = *TavrelViewer;
  Viewer.OnSetup = [this](TRVLTavrelView *Sender, bool ToBitmap) {
    TavrelViewerSetup(Sender, ToBitmap);
  };
  Viewer.OnRender = [this](TRVLTavrelView *Sender, bool ToBitmap) {
    TavrelViewerRender(Sender, ToBitmap);
  };
  Viewer.OnRenderScene = [this](TRVLTavrelView *Sender, TRVLScenePass &Pass) {
    return TavrelViewerRenderScene(Sender, Pass);
  };
  Viewer.OnGetSceneState = [this](TRVLTavrelView *Sender, std::uintptr_t &Drawn, int &Frame,
                                  std::uintptr_t &Selected) {
    TavrelViewerGetSceneState(Sender, Drawn, Frame, Selected);
  };
  Viewer.OnRenderOverlay = [this](TRVLTavrelView *Sender, int Left, int Right, int Top,
                                  int Bottom) {
    TavrelViewerRenderOverlay(Sender, Left, Right, Top, Bottom);
  };
  Viewer.OnGetModelViewMatrix = [this](TRVLTavrelView *Sender, Matrix4D &M, bool ParentSpace) {
    TavrelViewerGetModelViewMatrix(Sender, M, ParentSpace);
  };
  Viewer.OnGetParentModelViewMatrix = [this](TRVLTavrelView *Sender, Matrix4D &M) {
    TavrelViewerGetParentModelViewMatrix(Sender, M);
  };
  Viewer.OnGetBoundingBoxExtents = [this](TRVLTavrelViewer *Sender, Vector3D &V) {
    TavrelViewerGetBoundingBoxExtents(Sender, V);
  };
  Viewer.OnCheckForObjectSelected = [this](TRVLTavrelView *Sender, bool &Exists) {
    TavrelViewerCheckForObjectSelected(Sender, Exists);
  };
  Viewer.OnStartEditing = [this](TRVLTavrelView *Sender) { TavrelViewerStartEditing(Sender); };
  Viewer.OnEditing = [this](TRVLTavrelView *Sender, Matrix4D &M) {
    TavrelViewerEditing(Sender, M);
  };
  Viewer.OnEndEditing = [this](TRVLTavrelView *Sender) { TavrelViewerEndEditing(Sender); };
  Viewer.OnGetScalingAxisRotationAngles = [this](TRVLTavrelViewer *Sender, Vector3D &V) {
    TavrelViewerGetScalingAxisRotationAngles(Sender, V);
  };
  Viewer.OnRightButtonUp = [this](TRVLTavrelView *Sender, int X, int Y) {
    TavrelViewerRightButtonUp(Sender, X, Y);
  };
  Viewer.OnCustomToolViewClick = [this](TRVLTavrelView *Sender, int X, int Y) {
    TavrelViewerCustomToolViewClick(Sender, X, Y);
  };
  Viewer.OnNotifyMouseDown = [this](TRVLTavrelView *Sender) {
    TavrelViewerNotifyMouseDown(Sender);
  };
}

void TForm_Main::CreateDebugPanel() {
  // Hidden, as its View menu item is: it shows what the developers look at.
  Panel_Debug = new QWidget(this);
  Panel_Debug->setObjectName(QStringLiteral("Panel_Debug"));
  Panel_Debug->hide();
  Message_Label = new QLabel(Panel_Debug);
  Message_Label->setObjectName(QStringLiteral("Message_Label"));
  ListBox_OpenGLDebug = new QListWidget(Panel_Debug);
  ListBox_OpenGLDebug->setObjectName(QStringLiteral("ListBox_OpenGLDebug"));
}

void TForm_Main::AddOpenGLDebugLine(const QString &Line) {
  ListBox_OpenGLDebug->addItem(Line);
  while (ListBox_OpenGLDebug->count() > MaxOpenGLDebugLines)
    delete ListBox_OpenGLDebug->takeItem(0);
}

void TForm_Main::SuspendViews(TViewsSuspensionKind Kind) {
  // The views keep their pictures, unscaled through a resize of the window, and read nothing of
  // the scene (another thread's meanwhile, or being replaced); the release asks each view for
  // one paint.
  if (FViewsClosing) {
    // The window did not close after all: the operation's suspension takes the closing one's
    // place.
    FViewsClosing = false;
    --FViewsSuspended;
  }
  if (FViewsSuspended == 0)
    FViewsSuspensionChanges = false;
  if (Kind == TViewsSuspensionKind::ChangesScene)
    FViewsSuspensionChanges = true;
  if (FViewsSuspended++ == 0 && TavrelViewer != nullptr)
    TavrelViewer->HoldPictures();
}

void TForm_Main::ResumeViews() {
  RVL_CHECK_TEXT(FViewsSuspended > 0, "FViewsSuspended > 0");
  if (--FViewsSuspended == 0 && TavrelViewer != nullptr) {
    // What changed meanwhile is drawn anew, not taken from a picture the views kept; after
    // operations that only read the scene, each view shows the picture it has (or goes on with
    // the one it was drawing), and paints again only if it showed the held one meanwhile.
    TavrelViewer->ReleaseHeldPictures();
    if (FViewsSuspensionChanges)
      TavrelViewer->InvalidateViews(nullptr);
    FViewsSuspensionChanges = false;
  }
}

void TForm_Main::SetSceneLoading(bool Value) {
  if (Value == FSceneLoading)
    return;
  FSceneLoading = Value;
  if (Value)
    SuspendViews();
  else
    ResumeViews();
}

void TForm_Main::InvalidateViews() {
  if (!RVLAnimationManager.Playing())
    TavrelViewer->InvalidateViews(nullptr);
}

void TForm_Main::TavrelViewerSetup(TRVLTavrelView *, bool RenderingToBitmap) {
  PSharedTessellation::SetVerticesPerFlush(
      TGLControl::VerticesPerFlush(TavrelViewer->FOpenGLRenderer));
  if (!RenderingToBitmap) {
    TRVLModelerOpenGLOptions &OpenGL = *FOptionsManager.ModelerOptions()->OpenGLOptions();
    OpenGL.SetVendor(TavrelViewer->FOpenGLVendor);
    OpenGL.SetRenderer(TavrelViewer->FOpenGLRenderer);
    OpenGL.SetGLVersion(TavrelViewer->FOpenGLVersion);
    OpenGL.SetGLUVersion(TavrelViewer->FGLUVersion);
  }
  ClearColorOf(TavrelViewer->Colors.BackgroundColor);
  LoadViewState();
  PSharedTessellation::SettleClientArrays();
}

void TForm_Main::LoadViewState() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  GLubyte Stipple[128];
  for (int Row = 0; Row < 32; ++Row)
    std::fill(Stipple + 4 * Row, Stipple + 4 * Row + 4, Row % 2 == 0 ? 0xAA : 0x55);
  glPolygonStipple(Stipple);
  const GLfloat Ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat Diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
  const GLfloat Specular[] = {0.3f, 0.3f, 0.3f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, Ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, Diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, Specular);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Diffuse);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
}

// The drawing state of a view's scene: its shading, the winding of the viewer's handedness,
// the scene's frame and, in the Perspective view, the render camera it looks through.
void TForm_Main::LoadViewRenderInfo(PRenderInfo &Info, TRVLTavrelView *Sender,
                                    int ModelViewDepth) const {
  const bool Wireframe = Sender->FShadeModel == 2;
  Info.SetDepth(ModelViewDepth);
  Info.MaxDepth = GLInteger(GL_MAX_MODELVIEW_STACK_DEPTH);
  Info.SetPolygonWinding(TavrelViewer->FLeftHanded ? Winding_Clockwise : Winding_CounterClockwise);
  Info.SetDrawInModelColor(true);
  Info.Filled = !Wireframe;
  Info.Lighting = !Wireframe;
  Info.Smooth = Sender->FShadeModel == 0;
  Info.CullBackFaces = false;
  Info.Frame = Scene()->Frame();
  Info.ViewCamera = Sender == TavrelViewer->PerspectiveView ? RenderCamera : nullptr;
}

void TForm_Main::TavrelViewerGetSceneState(TRVLTavrelView *, std::uintptr_t &Drawn, int &Frame,
                                           std::uintptr_t &Selected) {
  // A scene being replaced draws nothing.
  PScene *Current = FSceneChanging ? nullptr : Scene();
  Drawn = reinterpret_cast<std::uintptr_t>(Current);
  Frame = Current != nullptr ? Current->Frame() : 0;
  Selected = Current != nullptr ? reinterpret_cast<std::uintptr_t>(SelectionInfo.Object()) : 0;
}

bool TForm_Main::TavrelViewerRenderScene(TRVLTavrelView *Sender, TRVLScenePass &Pass,
                                         bool Outline) {
  const GLint ModelViewDepth = GLInteger(GL_MODELVIEW_STACK_DEPTH);
  if (Pass.Next == 0 && Pass.Inside.empty() && !Pass.Overlay) {
    ClearColorOf(TavrelViewer->Colors.BackgroundColor);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (FSceneChanging || Scene() == nullptr)
    return true;
  PScene *Drawn = Scene();
  PRenderInfo Info;
  LoadViewRenderInfo(Info, Sender, ModelViewDepth);
  const PDrawBudget Budget(Pass.Deadline, [&Pass] { return Pass.Spent(); });
  const int Models = Drawn->ChildCount();
  // Picking draws no picture.
  const bool Picture = GLInteger(GL_RENDER_MODE) == GL_RENDER;

  // Pass.Next runs over the models; then, over the scene's picture (Pass.Overlay), it stands at
  // their count while their depth outlines are due, one beyond while the selection's outline is
  // drawn (Inside its place) and two beyond once it is. The part that ends the models draws the
  // rest as far as it can, so that a small scene with its selection is drawn within one paint.
  // The outlines go over the kept picture too: drawn onto a picture that has them already, they
  // would darken it twice.
  if (!Pass.Overlay) {
    if (Pass.Next < Models) {
      LoadViewShading(*Sender, Sender->FShadeModel != 2);
      // Each part of the pass ends with the winding it began with, whatever a mirroring transform
      // flipped; a part may stop inside a large group and the next one goes on there.
      Pass.Next = Drawn->DrawModels(Info, Pass.Next, Budget, Pass.Name, Pass.Inside);
      glDisable(GL_LIGHTING);
      if (Info.Depth() != GLInteger(GL_MODELVIEW_STACK_DEPTH))
        AddOpenGLDebugLine(QStringLiteral("auxiliar modelview stack Not Restaured"));
      if (Pass.Next < Models)
        return false;
    }
    Pass.Overlay = true;
    Pass.Next = Models;
    if (Pass.OnSceneDrawn && Picture)
      Pass.OnSceneDrawn();
  } else if (Pass.Next < Models) {
    // Begun over the view's kept picture of the scene.
    Pass.Next = Models;
    Pass.Inside.clear();
  }
  if (Pass.Next == Models) {
    glDisable(GL_LIGHTING);
    // A scene without models leaves the cleared depth alone, which has no outline: its pass (every
    // paint of a new document's four views) reads and scans no picture for one.
    if (Info.Filled && Picture && Models > 0)
      DrawDepthOutlines();
    Pass.Next = Models + 1;
  }
  PObject *Selected = SelectionInfo.Object();
  if (!Outline || !Picture || Selected == nullptr || Selected == Drawn || Pass.Next > Models + 1)
    return true;
  // The selected object's outline, over the models and tested against their depth: a group's
  // children or a blob's components in parts as the models are, anything else whole.
  Info.SetDrawInModelColor(false);
  Info.Lighting = false;
  Info.Filled = false;
  glPolygonOffset(-0.2f, -1.0f);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  TavrelViewer->Colors.glPolygonOverlayColor();
  const PPolygonWinding Winding = Info.Winding();
  Info.PushMatrix();
  // No selection names: the outline is never picked.
  int Name = -1;
  bool Done = true;
  const auto *Model = dynamic_cast<const PModel *>(Selected);
  PEvaluatedChildren::Draw_Mode Mode = PEvaluatedChildren::dmMesh;
  const PEvaluatedChildren *Group =
      Model != nullptr ? PEvaluatedChildren::OfModel(*Model, Mode) : nullptr;
  const PBlob *Blob = Model != nullptr && Group == nullptr ? PBlob::OfModel(*Model) : nullptr;
  if (Group != nullptr) {
    Done = Group->DrawPart(Info, Drawn, Name, Mode, Budget, Pass.Inside);
  } else if (Blob != nullptr) {
    Done = Blob->DrawPart(Info, Drawn, Name, Budget, Pass.Inside);
  } else {
    Pass.Inside.clear();
    Selected->Draw(Info, Drawn, Name);
  }
  Info.PopMatrix();
  if (Info.Winding() != Winding)
    Info.InvertWinding();
  glDisable(GL_POLYGON_OFFSET_LINE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  Pass.Next = Done ? Models + 2 : Models + 1;
  return Done;
}

void TForm_Main::TavrelViewerRender(TRVLTavrelView *Sender, bool RenderingToBitmap) {
  // The grid, axes and captions drawn next find their programs in Mesa's cache once the drawing
  // aside has put them there; drawn while it still compiles them, each would be compiled twice,
  // here on the window's thread too.
  if (FFirstPictureAside != nullptr)
    FFirstPictureAside->Wait();
  const GLint ModelViewDepth = GLInteger(GL_MODELVIEW_STACK_DEPTH);
  const GLint ProjectionDepth = GLInteger(GL_PROJECTION_STACK_DEPTH);
  if (RenderingToBitmap) {
    // A bitmap takes the scene pass whole and nothing over it.
    TRVLScenePass Pass;
    Pass.Deadline = std::chrono::steady_clock::time_point::max();
    TavrelViewerRenderScene(Sender, Pass, false);
  }
  if (FSceneChanging || Scene() == nullptr)
    return;
  PRenderInfo Info;
  LoadViewRenderInfo(Info, Sender, ModelViewDepth);
  // The state the scene pass leaves, also when this paint shows a picture drawn before.
  LoadViewShading(*Sender, false);

  PObject *Selected = SelectionInfo.Object();
  glShadeModel(GL_SMOOTH);

  if (!RenderingToBitmap) {
    const bool Hidden =
        Selected != nullptr && Selected == RenderCamera && Sender == TavrelViewer->PerspectiveView;
    glLineStipple(1, 0xAAAA);
    if (FTextureAxisMode) {
      glDepthFunc(GL_GREATER);
      glDepthMask(GL_FALSE);
      glEnable(GL_LINE_STIPPLE);
      DrawSelectedTextureAxis(Info);
      glDisable(GL_LINE_STIPPLE);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      DrawSelectedTextureAxis(Info);
    } else {
      switch (TavrelViewer->FObjectEditionMode) {
      case oemTranslate:
        if (!Hidden) {
          glEnable(GL_LINE_STIPPLE);
          DrawSelectedPathSpline(Info);
        }
        break;
      case oemSelect:
        if (!Hidden) {
          glEnable(GL_LINE_STIPPLE);
          glDisable(GL_DEPTH_TEST);
          DrawSelectedInnerControls(Info);
          glEnable(GL_DEPTH_TEST);
        }
        break;
      case oemIk:
        if (TavrelViewer->FEditionStarted || TavrelViewer->GetEditionSelectedAxis() != 0)
          glColor3f(1, 1, 0);
        else
          glColor3f(1, 1, 1);
        glDisable(GL_LINE_STIPPLE);
        Info.PushMatrix();
        DrawIkChain(Info);
        Info.PopMatrix();
        glEnable(GL_LINE_STIPPLE);
        glDisable(GL_DEPTH_TEST);
        Info.PushMatrix();
        DrawIkChain(Info);
        Info.PopMatrix();
        glEnable(GL_DEPTH_TEST);
        break;
      default:
        break;
      }
    }
    glDisable(GL_LINE_STIPPLE);
  }

  const GLenum Error = glGetError();
  if (Error != GL_NO_ERROR)
    AddOpenGLDebugLine(QString::fromLatin1(reinterpret_cast<const char *>(gluErrorString(Error))));
  const GLint ModelViewDepthAfter = GLInteger(GL_MODELVIEW_STACK_DEPTH);
  if (Info.Depth() != ModelViewDepthAfter)
    AddOpenGLDebugLine(QStringLiteral("auxiliar modelview stack Not Restaured"));
  if (ModelViewDepth != ModelViewDepthAfter)
    AddOpenGLDebugLine(QStringLiteral("Modelview Stack Not Restaured"));
  if (ProjectionDepth != GLInteger(GL_PROJECTION_STACK_DEPTH))
    AddOpenGLDebugLine(QStringLiteral("Projection Stack Not Restaured"));
}

void TForm_Main::TavrelViewerRenderOverlay(TRVLTavrelView *Sender, int Left, int Right, int Top,
                                           int Bottom) {
  if (FSceneChanging || RenderCamera == nullptr || Sender != TavrelViewer->PerspectiveView)
    return;
  const double A = RenderCamera->AspectRatio();
  const double V = Sender->GetAspectRatio();
  const double W = Right - Left;
  const double H = Bottom - Top;
  glLineStipple(2, 0xAAAA);
  glEnable(GL_LINE_STIPPLE);
  glBegin(GL_LINES);
  // With the vertices, as the decorations give their colours.
  glColor3f(0, 0, 0);
  if (A < V) {
    const int M = TruncToInt((W - A * H) * 0.5);
    glVertex3i(Left + M, Bottom, 0);
    glVertex3i(Left + M, Top, 0);
    glVertex3i(Right - M, Bottom, 0);
    glVertex3i(Right - M, Top, 0);
  } else {
    const int M = TruncToInt((H - W / A) * 0.5);
    glVertex3i(Left, Bottom - M, 0);
    glVertex3i(Right, Bottom - M, 0);
    glVertex3i(Left, Top + M, 0);
    glVertex3i(Right, Top + M, 0);
  }
  glEnd();
  glDisable(GL_LINE_STIPPLE);
}

void TForm_Main::TavrelViewerGetModelViewMatrix(TRVLTavrelView *, Matrix4D &M, bool ParentSpace) {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr || Object == Scene())
    return;
  const int Frame = Scene()->Frame();
  if (!FTextureAxisMode) {
    Object->LoadModelViewMatrix(ParentSpace ? Object : Scene(), M, Frame);
    return;
  }
  PObject::PInterface &Interface = Object->Interface();
  switch (Interface.AttributeSpace()) {
  case 1: {
    if (!ParentSpace)
      Object->LoadModelViewMatrix(Scene(), M, Frame);
    PSolidTransform *Transform = Interface.TextureAxisTransform();
    RVL_MAIN_CHECK(Transform != nullptr, "Transform != NULL");
    Transform->LoadMatrix(M, Frame);
    break;
  }
  case 2: {
    PSolidTransform *Transform = Interface.TextureAxisTransform();
    RVL_MAIN_CHECK(Transform != nullptr, "Transform != NULL");
    Transform->LoadMatrix(M, Frame);
    break;
  }
  default:
    RVL_MAIN_CHECK(false, "false");
  }
}

void TForm_Main::TavrelViewerGetParentModelViewMatrix(TRVLTavrelView *, Matrix4D &M) {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr || Object == Scene() || Object->Interface().Parent() == nullptr)
    return;
  const int Frame = Scene()->Frame();
  if (!FTextureAxisMode) {
    Object->Parent()->LoadModelViewMatrix(Scene(), M, Frame);
    return;
  }
  switch (Object->Interface().AttributeSpace()) {
  case 1:
    Object->LoadModelViewMatrix(Scene(), M, Frame);
    break;
  case 2:
    break;
  default:
    RVL_MAIN_CHECK(false, "false");
  }
}

void TForm_Main::TavrelViewerGetBoundingBoxExtents(TRVLTavrelViewer *, Vector3D &V) {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr || Object == Scene())
    return;
  Object->GetUntransformedBoundingBox(FBoundingBox, -1);
  V = FBoundingBox.Extents();
}

void TForm_Main::TavrelViewerCheckForObjectSelected(TRVLTavrelView *Sender, bool &Exists) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr) {
    Exists = false;
    return;
  }
  if (TavrelViewer->FObjectEditionMode == oemIk) {
    Exists = false;
    for (PObject *Up = Object->Parent(); Up != nullptr; Up = Up->Parent())
      if (Up->Ik() != nullptr && !Up->Interface().Locked()) {
        Exists = true;
        break;
      }
    return;
  }
  if (Object->Interface().Locked()) {
    Exists = false;
    return;
  }
  if (FTextureAxisMode) {
    Exists = Object->Interface().AttributeSpace() != 0;
    return;
  }
  Exists =
      Object != Scene() && !(Object == RenderCamera && Sender == TavrelViewer->PerspectiveView);
}

void TForm_Main::DrawSelectedTextureAxis(const PRenderInfo &Info) {
  TRVLCustomTextureAxisTransformDialog *Dialog = SelectedTextureAxisDialog();
  if (Dialog == nullptr)
    return;
  Info.PushMatrix();
  Dialog->DrawTextureAxis(Scene()->Frame());
  Info.PopMatrix();
}

void TForm_Main::DrawSelectedPathSpline(const PRenderInfo &Info) {
  if (SelectionInfo.Object() == Scene())
    return;
  TRVLCustomTransformDialog *Dialog = SelectedTransformDialog();
  if (Dialog == nullptr)
    return;
  Info.PushMatrix();
  Dialog->DrawPathSpline(Scene()->Frame(), SelectionInfo.PathKeyFrame());
  Info.PopMatrix();
}

void TForm_Main::DrawSelectedInnerControls(const PRenderInfo &Info) {
  if (SelectionInfo.Object() == Scene())
    return;
  TRVLCustomInnerTransformDialog *Dialog = SelectedInnerTransformDialog();
  if (Dialog == nullptr)
    return;
  Info.PushMatrix();
  Dialog->DrawInnerObjectControls(Scene()->Frame());
  Info.PopMatrix();
}

void TForm_Main::DrawIkChain(const PRenderInfo &) {
  PObject *Lower = SelectionInfo.Object();
  if (Lower == nullptr)
    return;
  const int Frame = Scene()->Frame();
  for (PObject *Upper = Lower->Parent(); Upper != nullptr; Upper = Upper->Parent()) {
    if (Upper->Ik() == nullptr)
      continue;
    Matrix4D M;
    Upper->LoadModelViewMatrix(nullptr, M, Frame);
    const Vector3D P = OriginOf(M);
    Lower->LoadModelViewMatrix(Upper, M, Frame);
    const Vector3D Q = OriginOf(M);
    DrawIkBone(P, Q);
    Lower = Upper;
  }
}

} // namespace RVL
