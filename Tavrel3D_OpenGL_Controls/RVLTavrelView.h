#pragma once

// One OpenGL view of the viewer with its viewport, projection and camera, and the caption box
// drawn in its top-left corner. The viewport, projection and camera are plain classes that build
// their matrices in OpenGL or in software; the view fills the control's drawing hooks and hands
// every mouse action to its viewer.

#include "Tavrel3D_OpenGL_Controls/GLControl.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QOpenGLFramebufferObject;
class QWindow;

namespace RVL {

class TRVLTavrelView;
class TRVLTavrelViewer;
class TRVLColors;
class TRVLGrid;
class TRVLWorldAxis;

// A colour: red in the lowest byte, green and blue above. Values with the top bit set name a
// system colour, resolved through the application's palette.
using TColor = std::int32_t;
const TColor clBlack = 0x000000;
const TColor clYellow = 0x00FFFF;
const TColor clActiveCaption = static_cast<TColor>(0x80000002u);
const TColor clInactiveCaption = static_cast<TColor>(0x80000003u);
const TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
const TColor clInactiveCaptionText = static_cast<TColor>(0x80000013u);

// The RGB value of a colour, system colours resolved (red in the lowest byte).
TColor ColorToRGB(TColor Color);

// A rectangle whose right and bottom edges lie just outside it.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect &R) const {
    return Left == R.Left && Top == R.Top && Right == R.Right && Bottom == R.Bottom;
  }
};

// Keys and buttons held during a mouse action.
enum TShiftStateFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6
};
using TShiftState = unsigned;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum TRVLProjectionMode : std::uint8_t { pmPerspective = 0, pmOrthogonal = 1 };
enum TRVLGridPlane : std::uint8_t { gpNone = 0, gpXY = 1, gpYZ = 2, gpXZ = 3 };

// A floating pixel value as an integer: truncated towards zero, clamped to the int range, NaN 0.
int TruncToInt(double Value);

// The window viewport of a view and the mapping of clip coordinates to its pixels.
class TRVLViewPort {
public:
  explicit TRVLViewPort(TRVLTavrelView &View) : FView(View) {}

  float GetAspectRatio() const;
  void SetChanged(bool Value) { FChanged = Value; }
  bool Changed() const { return FChanged; }
  // glViewport over the whole view; clears the changed mark.
  void LoadViewPort();
  // The window pixel (y downwards) of a clip-space point. A point whose pixel lies beyond the
  // int range (a w of 0, say) is clamped into it; NaN gives 0.
  QPoint ClipSpaceToWindow(const Vector4D &V) const;

  bool FChanged = true;

private:
  TRVLTavrelView &FView;
};

// A perspective or orthographic projection. The setters keep the values in range: field of view
// 1 to 179 degrees, near plane 0.1 to 1, far plane 100 to 1000000, radius (the orthographic half
// extent along the window's shorter side) 0.001 to 1000000000.
class TRVLProjection {
public:
  explicit TRVLProjection(TRVLTavrelView &View) : FView(View) {}

  TRVLProjectionMode ProjectionMode() const { return FProjectionMode; }
  void SetProjectionMode(TRVLProjectionMode Mode) { FProjectionMode = Mode; }
  float Fovy() const { return FFovy; }
  float Near() const { return FNear; }
  float Far() const { return FFar; }
  float Radius() const { return FRadius; }
  void SetNear(float Value);
  void SetFar(float Value);
  void SetFovy(float Value);
  void SetRadius(float Value);

  // Multiplies the current OpenGL matrix by the projection for a surface of that aspect ratio
  // (width / height).
  void LoadProjectionMatrix(float Aspect) const;
  // M = M x P, the same projection built in software.
  void LoadProjectionMatrix(Matrix4D &M, float Aspect) const;

  TRVLTavrelView &View() const { return FView; }

private:
  TRVLTavrelView &FView;
  TRVLProjectionMode FProjectionMode = pmOrthogonal;
  float FFovy = 23.9f;
  float FNear = 0.1f;
  float FFar = 1000.0f;
  float FRadius = 2.0f;
};

// The eye of a view: position, look-at point, sky vector, roll angle and handedness, from which
// Update derives an orthonormal up, right and sight frame. Getters of the frame bring it up to
// date first.
class TRVLCamera {
public:
  explicit TRVLCamera(TRVLTavrelView &View) : FView(View) {}

  void SetPosition(const Vector3D &V);
  void SetLookAt(const Vector3D &V);
  // A vector whose squared length is 0.00001 or less is ignored; any other is stored normalized.
  void SetSky(const Vector3D &V);
  void SetRollAngle(float Angle);
  void SetLeftHanded(bool Value);
  bool LeftHanded() const { return FLeftHanded; }
  bool Changed() const { return FChanged; }

  Vector3D GetUp();
  Vector3D GetRight();
  Vector3D GetSight();
  float GetFocalDistance();
  // Recomputes the frame from the sight towards the look-at point, the sky and the roll. An eye
  // on its look-at point keeps the previous viewing direction.
  void Update();
  // Multiplies the current OpenGL matrix by the viewing transform (gluLookAt).
  void LoadCameraMatrix();
  // M = M x R x T, the same viewing transform in software.
  void LoadCameraMatrix(Matrix4D &M);
  void Roll(float Angle);
  void Yaw(float Angle);
  void Pitch(float Angle);

  TRVLTavrelView &View() const { return FView; }

  bool FChanged = false;
  Vector3D FUp{0, 1, 0};
  Vector3D FRight{0, 0, 1};
  Vector3D FSight{1, 0, 0};
  Vector3D FPosition{-10, 0, 0};
  Vector3D FLookAt{0, 0, 0};
  Vector3D FSky{0, 1, 0};
  float FRollAngle = 0.0f;
  bool FLeftHanded = false;

private:
  void UpdateIfChanged() {
    if (FChanged)
      Update();
  }

  TRVLTavrelView &FView;
};

// The caption box of a view: a filled box with a black border and the caption in the control's
// bitmap font, FLeft and FTop pixels from the window's top-left corner.
class TRVLOpenGLLabel {
public:
  TRVLOpenGLLabel() = default;

  // Stores the text and forgets the measured size.
  void SetCaption(const std::string &Caption);
  const std::string &Caption() const { return FCaption; }
  // Makes the colour current, system colours resolved.
  static void GLColor(TColor Color);
  // Draws the box in the control's pixel projection and measures it.
  void Print();

  TGLControl *FControl = nullptr;
  std::string FCaption = "Label";
  TColor FColor = clInactiveCaption;
  TColor FTextColor = clInactiveCaptionText;
  int FWidth = -1;
  int FHeight = -1;
  int FTop = 0;
  int FLeft = 0;
};

// How far a view's scene pass has come: the owner draws from model Next on until Spent says the
// part is over and keeps Next and the selection-name counter Name for the next part. A pass
// begins with both 0.
struct TRVLScenePass {
  int Next = 0;
  // Where the drawing of the model at Next goes on when a part stopped inside it (the kernel's
  // PDrawPlace: for each group, its next child and its children's first name, then a blob's next
  // component and first name when it stopped in one); empty otherwise.
  std::vector<std::array<int, 2>> Inside;
  int Name = 0;
  // The scene itself is drawn and what goes over it (the selected object's outline) is being
  // drawn: the owner sets it, and calls OnSceneDrawn, once the scene's own picture is complete. A
  // pass begun with it set draws only what goes over the scene, onto a kept picture of it.
  bool Overlay = false;
  std::function<void()> OnSceneDrawn;
  // When the part must be over, the renderer's drawing of it included; the largest time point
  // draws the pass in one part.
  std::chrono::steady_clock::time_point Deadline{};

  // Begins a part that must be over by Deadline.
  void BeginPart(std::chrono::steady_clock::time_point Deadline);
  // Asked between two members of a part: whether it should stop before the next. A renderer may
  // draw (fill) what it was handed long after the call that handed it returned, as a software
  // renderer does: every Step members the part waits until the renderer has drawn them and
  // measures what a member costs, and Step becomes the members the renderer can draw in half of
  // what is left. The part stops once the next member would not fit, or less than an eighth of
  // its time is left (each wait keeps the renderer from drawing while it is handed more).
  bool Spent();
  // Waits until the renderer of the current context has drawn all it was handed. The view ends
  // each part with it.
  static void WaitForRenderer();

  int Step = 1;
  // The members handed since the last wait, and when that was.
  int Handed = 0;
  std::chrono::steady_clock::time_point Waited{};
  // When the part began.
  std::chrono::steady_clock::time_point Begun{};
  // What a member cost, its drawing by the renderer included, at the last wait of the pass; 0
  // before the first.
  std::chrono::steady_clock::duration PerMember{};

private:
  // The members that take half of what is left until Deadline, at least one.
  int StepFor(std::chrono::steady_clock::time_point Now) const;
};

// One view of the viewer. It can only be parented by a TRVLTavrelViewer, draws through the
// viewer's events and decorations and hands its mouse input to the viewer.
class TRVLTavrelView : public TGLControl {
public:
  explicit TRVLTavrelView(QWidget *Owner = nullptr);
  ~TRVLTavrelView() override;

  // Parents the view by a viewer (or none) and marks it for set-up. Throws Exception "this
  // component must be parented by a TRVLTavrelViewer." for any other parent.
  void SetParent(QWidget *AParent);
  TRVLTavrelViewer *Viewer() const { return FViewer; }

  // The caption without surrounding blanks.
  std::string GetLabel() const;
  // A text of blanks only leaves the caption unchanged.
  void SetLabel(const std::string &Text);
  TRVLOpenGLLabel &Label() { return *FLabel; }
  void SetWorldAxesSize(float Value);
  float WorldAxesSize() const { return FWorldAxesSize; }
  void GetNonMaximizedLengths(int &Width, int &Height) const;
  TRect GetNonMaximizedBoundsRect() const;
  TRect BoundsRect() const;
  void SetBounds(const TRect &R);
  // Scales the bounds (and, while maximized, the saved bounds) by the factors, rounding each edge
  // to the nearest pixel; edges beyond the int range are clamped.
  void ScaleBoundsRect(float WidthFactor, float HeightFactor);
  bool Maximized() const { return FMaximized; }
  void SetMaximized(bool B);
  void Reset();
  // Paints the view at once through the hooks of an ordinary paint (a pick asked for is run
  // before this returns); the screen shows the frame at the window's next composition.
  void RepaintNow();
  void UpdateStatus();
  // The point lies off the 4-pixel border.
  bool PointOnClientArea(int X, int Y) const;
  float GetAspectRatio() const;

  TRVLViewPort &ViewPort() { return FViewPort; }
  TRVLProjection &Projection() { return FProjection; }
  TRVLCamera &Camera() { return FCamera; }

  // Draws aside (DrawAside), while the window is made, one primitive of each kind of a view's
  // first picture that its decorations draw, in the state the view draws it in, after Setup has
  // set what the viewer's set-up sets (OnSetup): the frame and the caption's box and text.
  // Mesa's software renderer compiles a program for each kind in each context unless its shader
  // cache holds it; so compiled on another processor, they are found there by the views'
  // contexts when the window is first painted.
  static std::unique_ptr<PAside> DrawFirstPictureAside(std::function<void()> Setup);
  // Draws Grid and Axis (copies made now, the grid in the lines' colours of Colors) beside
  // Aside's drawings through their own drawings, in a view's state after Setup and in a view's
  // order, the grid first. Mesa keys the vertex stage of the axis's lines by what the context
  // did with the grid's: a view's context finds the grid's stage in the cache, so the axis is
  // drawn in a second context, after the grid alone in the first has put that stage there.
  static void DrawGridAndWorldAxisAside(PAside &Aside, std::function<void()> Setup,
                                        const TRVLGrid &Grid, const TRVLWorldAxis &Axis,
                                        const TRVLColors &Colors);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  void OnDoSetup() override;
  void OnDoRender() override;
  void OnDoRenderRubberBand() override;
  void OnDoRenderControlLayer() override;
  void OnDoAfterRender() override;
  void OnDoAfterPaint() override;
  void OnDoRenderToBitmap(int Width, int Height) override;
  void OnDoRenderForSelection();
  void PrepareToRender();
  void RenderDecorations();

  // The scene picture is out of date (InvalidateScene, a resize) or is being drawn in slices;
  // false once the view has shown the complete picture of its current state.
  bool DrawingPending() const { return FSceneOutOfDate || FDrawingScene; }
  // The scene passes the view has begun, each pass started again after a change counted anew.
  int ScenePassCount() const { return FScenePassCount; }
  // The passes the view has begun over its kept picture of the scene, which draw only what goes
  // over it (the selection changed, the scene did not) or the models appended since.
  int OverlayPassCount() const { return FOverlayPassCount; }
  // The paints the view has made, whatever each showed.
  int PaintCount() const { return FPaintCount; }
  // The scene changed: a pass under way starts again and a kept picture is drawn anew at the
  // next paint, which InvalidateScene asks for (MarkSceneChanged leaves that to its caller).
  void InvalidateScene();
  void MarkSceneChanged();
  // How often the scene was marked changed: a caller notes it before an edit to tell
  // SceneAppended what came since.
  std::uint64_t SceneGeneration() const { return FSceneGeneration; }
  // The scene changed since Generation only by models appended after its first Models ones,
  // drawn over them: a picture of the scene the view kept then is drawn on from them, and what
  // goes over the scene drawn anew, instead of the whole scene.
  void SceneAppended(std::uint64_t Generation, int Models);
  // Keeps the picture the view shows now (decorations included): until ReleaseHeldPicture, every
  // paint shows it, at its own size from the view's top left corner with the background beyond
  // it, and draws nothing else, so that nothing of the scene is read; a view that never painted
  // shows its background. For the time the scene is another thread's or is being replaced. The
  // release asks for a paint only when one showed the held picture meanwhile: a view that
  // painted nothing still shows its own picture.
  void HoldPicture();
  void ReleaseHeldPicture();
  bool PictureHeld() const { return FPictureHeld; }

  TRVLTavrelViewer *FViewer = nullptr;
  TRVLOpenGLLabel *FLabel = nullptr;
  int Tag = 0;
  bool FNeedsSetup = false;
  bool FMaximized = false;
  bool FSelectionMode = false;
  bool FHideWorldAxes = false;
  float FWorldAxesSize = 2.0f;
  bool FLabelPressed = false;
  TRect FNonMaximizedBoundsRect;
  TRVLGridPlane FGridPlane = gpXY;
  // 0 smooth shaded, 1 flat shaded, 2 wireframe.
  std::uint8_t FShadeModel = 0;
  bool FDraggingBorder = false;
  TRVLViewPort FViewPort;
  TRVLProjection FProjection;
  TRVLCamera FCamera;

protected:
  // A gesture whose release will never come (the window lost the focus or was blocked by a
  // modal window, or the mouse grab ended) is ended by the viewer.
  bool event(QEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  // The wheel zooms this view through the viewer.
  void wheelEvent(QWheelEvent *Event) override;

  void initializeGL() override;
  // A held picture, or the view's own paint.
  void paintGL() override;
  // Notes the exposures of the view's window (see FWindowExposed).
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // What a scene picture shows: when a paint finds it unchanged, a pass under way goes on and a
  // complete picture drawn in slices is shown again instead of being drawn anew.
  struct TScenePictureKey {
    std::array<double, 16> Projection{};
    std::array<double, 16> ModelView{};
    std::array<int, 4> Viewport{};
    QSize Size;
    std::uint8_t ShadeModel = 0;
    bool LeftHanded = false;
    TColor Background = 0;
    std::uintptr_t Scene = 0;
    int Frame = 0;
    std::uintptr_t Selected = 0;
    std::uint64_t Generation = 0;
    bool operator==(const TScenePictureKey &K) const;
    // The same scene under the same view, whatever the selected object.
    bool SameSceneAs(const TScenePictureKey &K) const;
  };
  TScenePictureKey CurrentPictureKey() const;
  // The scene pass of a paint through the viewer's OnRenderScene: drawn at once when it fits in
  // a slice, otherwise begun off screen and gone on with in slices between the window's events
  // while the paint shows the last complete picture.
  void DrawScene();
  void ShowLastPicture();
  void DrawNextSlice();
  // Keeps the scene's own picture, drawn into the frame buffer From, which stays bound.
  void KeepScenePicture(unsigned From, const TScenePictureKey &Key);
  // Makes Buffer a colour and depth frame buffer of that size, with the window's context current.
  static void SizeFrameBuffer(std::unique_ptr<QOpenGLFramebufferObject> &Buffer, const QSize &Size);
  void BindWindowFrameBuffer();
  void ReleasePictures();
  QSize FrameBufferSize() const;

  void Resize();
  bool InLabel(int X, int Y) const;
  // The view's point in its viewer's client coordinates.
  QPoint ToViewer(const QPoint &P) const;

  // The last complete picture (colour and depth) and the one being drawn.
  std::unique_ptr<QOpenGLFramebufferObject> FPicture;
  std::unique_ptr<QOpenGLFramebufferObject> FDrawing;
  // The picture of the scene alone, before what the pass draws over it, and what it shows: a
  // change of the selection alone draws the new selection over it instead of the scene anew.
  std::unique_ptr<QOpenGLFramebufferObject> FScenePicture;
  bool FHasScenePicture = false;
  TScenePictureKey FScenePictureKey;
  // The models before this one are all FScenePicture shows of the scene, the others appended
  // since; -1 when it shows the whole scene.
  int FScenePictureModels = -1;
  // The whole picture shown when HoldPicture was called (none when the view had not painted).
  std::unique_ptr<QOpenGLFramebufferObject> FHeldPicture;
  bool FPictureHeld = false;
  // A paint since HoldPicture showed the held picture (or the background) instead of the view's.
  bool FShowedHeldPicture = false;
  // The view has painted in its window since its context was made.
  bool FPainted = false;
  // FPicture holds the last complete picture; when it was drawn in slices (kept) it is shown
  // again, not drawn anew, while FPictureKey holds.
  bool FHasPicture = false;
  bool FPictureKept = false;
  // The next paint may show FPicture again though it was drawn within a paint (RepaintNow).
  bool FReusePictureOnce = false;
  // The window system asked the window to be painted again (it was mapped, uncovered or its
  // frame changed): the paints this brings may show FPicture again, as nothing in the scene
  // changed for them. Cleared once the events of the exposure are handled.
  bool FWindowExposed = false;
  QPointer<QWindow> FExposedWindow;
  TScenePictureKey FPictureKey;
  bool FDrawingScene = false;
  TScenePictureKey FDrawingKey;
  TRVLScenePass FPass;
  QTimer FSliceTimer;
  QMetaObject::Connection FContextEnd;
  bool FSceneOutOfDate = true;
  std::uint64_t FSceneGeneration = 0;
  int FScenePassCount = 0;
  int FOverlayPassCount = 0;
  int FPaintCount = 0;
};

} // namespace RVL
