#pragma once

// The viewer that holds the OpenGL views, with its decoration objects (world and object axes,
// colours, grid, bounding-box and gizmo settings, cursor sets) and the rotation trackball. The
// viewer knows nothing of the scene: it asks and reports through its events.

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace RVL {

class TRVLTavrelView;
class TRVLColors;
class TRVLTavrelViewer;

enum AxisTip : std::uint8_t { atNone = 0, atCone = 1, atCube = 2, atSphere = 3 };

// The camera tool of a left drag; every value from 1 to 10 counts as a camera tool.
enum TViewEditionMode : std::uint8_t {
  vemNone = 0,
  vemPan = 4,
  vemZoomDynamic = 5,
  vemRoll = 6,
  vemRotate = 7,
  vemOrbit = 8,
  vemZoomTarget = 9,
  vemDolly = 10
};

// The manipulator drawn on the selected object.
enum TObjectEditionMode : std::uint8_t {
  oemSelect = 0,
  oemTranslate = 1,
  oemIk = 2,
  oemScale = 3,
  oemScaleAxis = 4,
  oemRotate = 5
};

// The space of constrained translations.
enum TEditionSpace : std::uint8_t { esWorld = 0, esParent = 1 };

using TRVLEuclideanVector = Vector3D;
using TRVLAffineMatrix = Matrix4D;

// The failure of an index outside its range.
class ERangeError : public Exception {
public:
  explicit ERangeError(const std::string &Message) : Exception(Message) {}
};

// The base of the decoration objects: Assign copies the settings of another object of the same
// class; any other source fails with Exception "Cannot assign a <source> to a <target>.".
class TRVLViewerPersistent {
public:
  virtual ~TRVLViewerPersistent();
  virtual void Assign(const TRVLViewerPersistent &Source);
  virtual const char *ClassName() const = 0;
};

// The world axes drawn in every view.
class TRVLWorldAxis : public TRVLViewerPersistent {
public:
  explicit TRVLWorldAxis(TRVLTavrelViewer *Viewer) : FViewer(Viewer) {}
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLWorldAxis"; }
  void Render();
  // Both setters store the absolute value.
  void SetTipPercent(float Value);
  void SetAxisSize(float Value);

  TRVLTavrelViewer *FViewer;
  bool Show = true;
  float TipPercent = 0.1f;
  float AxisSize = 2.0f;
};

// The axes drawn through the edited object.
class TRVLObjectAxis : public TRVLViewerPersistent {
public:
  explicit TRVLObjectAxis(TRVLTavrelViewer *Viewer) : FViewer(Viewer) {}
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLObjectAxis"; }
  // Draws the three axes given as Axes[0..2] (each normalized in place).
  void Render(TRVLTavrelView *View, AxisTip Tip, Vector3D *Axes);
  // Absolute value, at most 0.25.
  void SetTipPercent(float Value);
  // Absolute value, at most 1.
  void SetAxisViewPortRatio(float Value);

  TRVLTavrelViewer *FViewer;
  bool Show = true;
  float TipPercent = 0.1f;
  float AxisViewPortRatio = 0.25f;
};

// The grid of a view's plane: MajorLinesCount major lines each way, MajorLinesSpacing apart,
// and MinorLines lines inside every cell.
class TRVLGrid : public TRVLViewerPersistent {
public:
  explicit TRVLGrid(TRVLTavrelViewer *Viewer) : FViewer(Viewer) {}
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLGrid"; }
  // Nothing when not Visible or for gpNone.
  void Render(TRVLGridPlane Plane);
  // The same in the lines' colours of Colors instead of the viewer's.
  void Render(TRVLGridPlane Plane, const TRVLColors &Colors);

  TRVLTavrelViewer *FViewer;
  int MajorLinesCount = 11;
  float MajorLinesSpacing = 10.0f;
  int MinorLines = 9;
  bool Visible = true;
};

// Settings of the bounding-box decoration.
class TRVLBoundingBox : public TRVLViewerPersistent {
public:
  explicit TRVLBoundingBox(TRVLTavrelViewer *Viewer) : FViewer(Viewer) {}
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLBoundingBox"; }
  // A negative value stores 0.
  void SetOffset(float Value);

  TRVLTavrelViewer *FViewer;
  Vector3D FExtents;
  bool Show = true;
  float Offset = 0.05f;
  float SizePerc = 0.5f;
};

// Settings of the orientation gizmo.
class TRVLAxisLabel : public TRVLViewerPersistent {
public:
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLAxisLabel"; }
  // Stores the absolute value.
  void SetSize(int Value);

  bool Show = true;
  bool Caption = false;
  int Size = 20;
};

// The four colours of the viewer, each kept as a TColor and as OpenGL floats. System colours
// are not resolved: the floats come from the value's bytes.
class TRVLColors : public TRVLViewerPersistent {
public:
  TRVLColors();
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLColors"; }
  void SetBackgroundColor(TColor Color);
  void SetMinorLinesColor(TColor Color);
  void SetMajorLinesColor(TColor Color);
  void SetPolygonOverlayColor(TColor Color);
  void glBackgroundColor() const;
  void glMinorLinesColor() const;
  void glMajorLinesColor() const;
  void glPolygonOverlayColor() const;

  std::array<float, 3> FBackground{};
  std::array<float, 3> FMinorLines{};
  std::array<float, 3> FMajorLines{};
  std::array<float, 3> FPolygonOverlay{};
  TColor BackgroundColor = clBlack;
  TColor MinorLinesColor = 9868950;
  TColor MajorLinesColor = 9211020;
  TColor PolygonOverlayColor = clYellow;
};

class TRVLCameraCursors : public TRVLViewerPersistent {
public:
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLCameraCursors"; }
  QCursor ZoomDynamicCursor, ZoomWindowCursor, ZoomTargetCursor, TranslateCursor, RotateCursor,
      OrbitCursor, RollCursor, DollyCursor;
};

class TRVLEditionCursors : public TRVLViewerPersistent {
public:
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLEditionCursors"; }
  QCursor TranslateCursor, IkCursor, RotateCursor, ScaleCursor, SelectCursor, ScaleAxisCursor;
};

class TRVLSizeCursors : public TRVLViewerPersistent {
public:
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLSizeCursors"; }
  QCursor SizeWECursor{Qt::SizeHorCursor};
  QCursor SizeNSCursor{Qt::SizeVerCursor};
  QCursor SizeAllCursor{Qt::CrossCursor};
  QCursor SizeNESWCursor{Qt::SizeBDiagCursor};
  QCursor SizeNWSECursor{Qt::SizeFDiagCursor};
};

// The three cursor sets; the setters copy into the owned sets.
class TRVLCursors : public TRVLViewerPersistent {
public:
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLCursors"; }
  void SetCameraCursors(const TRVLCameraCursors &Value) { CameraCursors.Assign(Value); }
  void SetEditionCursors(const TRVLEditionCursors &Value) { EditionCursors.Assign(Value); }
  void SetSizeCursors(const TRVLSizeCursors &Value) { SizeCursors.Assign(Value); }

  TRVLCameraCursors CameraCursors;
  TRVLEditionCursors EditionCursors;
  TRVLSizeCursors SizeCursors;
};

// The rotation trackball: rings for the object's axes and a silhouette circle around the pivot.
// A drag maps the mouse onto a sphere around the pivot and yields the rotation from the pressed
// sphere point to the current one, free or about the constrained axis.
class TRVLTrackBall : public TRVLViewerPersistent {
public:
  explicit TRVLTrackBall(TRVLTavrelViewer &Viewer) : FViewer(&Viewer) {}
  void Assign(const TRVLViewerPersistent &Source) override;
  const char *ClassName() const override { return "TRVLTrackBall"; }

  // Starts a drag at the press point (client pixels) for the object whose model matrix is
  // given; its last column is the pivot. A pivot outside the view's depth range, or a press
  // outside the ball with no handle selected, leaves the drag disabled.
  void Init(TRVLTavrelView *View, const QPoint &Point, Matrix4D &Object);
  // The whole rotation from the press to the point, without translation. Checks
  // "FInitialized == true" and "FEnabled == true".
  void GetTransformMatrix(TRVLTavrelView *View, const QPoint &Point, Matrix4D &Result);
  void Restaure() {
    FInitialized = false;
    FEnabled = false;
  }
  // The world vector in the plane through the pivot facing the viewer for a pixel offset from
  // the ball's centre (x right, y up).
  Vector3D ScreenToSphereEquatorialPlane(TRVLTavrelView *View, const QPoint &Offset, float Depth);
  void Render(TRVLTavrelView *View, Vector3D *Axes);
  void RenderArcs(Vector3D *Axes, float Intensity, bool Coloured);
  void RenderSilouete(TRVLTavrelView *View);
  // Both keep 0.1 to 1.
  void SetBallRadius(float Value);
  void SetSiloueteRadius(float Value);
  bool Initialized() const { return FInitialized; }
  bool Enabled() const { return FEnabled; }

  QPoint FCenter;
  Vector3D FStartVector;
  Vector3D FCurrentVector;
  Vector3D FConstrainedAxis;
  float FRadius = 0.0f;
  float FDepth = 0.0f;
  bool FInitialized = false;
  bool FEnabled = false;
  TRVLTavrelViewer *FViewer;
  bool Silouete = true;
  bool DrawBackInColors = false;
  bool ShowAxis = false;
  float BallRadius = 0.25f;
  float SiloueteRadius = 0.3f;

private:
  // The sphere point over a point of the equatorial plane (inside the ball).
  void Lift(Vector3D &V, float L, const Vector3D &Sight) const;
};

// The control that shows the scene in four OpenGL views (left, top, front and perspective). It
// owns the views and the decoration objects, lays the views out and lets the dividers between
// them be dragged, turns left drags on the views into camera moves, manipulator drags and picks,
// and reports everything through its events. It knows nothing of the scene: what it needs of the
// selected object it asks through events too. Every event may be empty; an argument passed by
// reference is preset before the call, so a silent handler leaves a defined answer.
class TRVLTavrelViewer : public QWidget {
public:
  explicit TRVLTavrelViewer(QWidget *Owner = nullptr);
  ~TRVLTavrelViewer() override;

  using TViewEvent = std::function<void(TRVLTavrelView *Sender)>;
  using TViewerEvent = std::function<void(TRVLTavrelViewer *Sender)>;
  using TRenderEvent = std::function<void(TRVLTavrelView *Sender, bool RenderingToBitmap)>;
  using TOverlayEvent =
      std::function<void(TRVLTavrelView *Sender, int Left, int Right, int Top, int Bottom)>;
  using TProjectionEvent = std::function<void(TRVLTavrelView *Sender, float &AspectRatio)>;
  using TPointEvent = std::function<void(TRVLTavrelView *Sender, int X, int Y)>;
  using TExistsEvent = std::function<void(TRVLTavrelView *Sender, bool &Exists)>;
  using TExtentsEvent = std::function<void(TRVLTavrelViewer *Sender, TRVLEuclideanVector &V)>;
  using TMatrixEvent =
      std::function<void(TRVLTavrelView *Sender, TRVLAffineMatrix &M, bool ParentSpace)>;
  using TParentMatrixEvent = std::function<void(TRVLTavrelView *Sender, TRVLAffineMatrix &M)>;
  using TAnglesEvent = std::function<void(TRVLTavrelViewer *Sender, TRVLEuclideanVector &V)>;
  using TChangingViewModeEvent =
      std::function<void(TRVLTavrelViewer *Sender, TViewEditionMode NewEditionMode, bool &Change)>;
  using TChangingObjectModeEvent = std::function<void(
      TRVLTavrelViewer *Sender, TObjectEditionMode NewEditionMode, bool &Change)>;
  using TEditingEvent = std::function<void(TRVLTavrelView *Sender, TRVLAffineMatrix &M)>;
  using TProcessHitsEvent = std::function<void(TRVLTavrelView *Sender, std::uint32_t *HitBuffer,
                                               int HitCount, TShiftState Shift, bool &Redo)>;

  // Draws a part of the view's scene pass (Pass.Next 0 with nothing Inside, not Overlay: clearing
  // first) until Pass.Deadline and returns true once the pass is complete. The pass is the part of
  // the picture that depends on the scene alone, under the view's matrices: the view may draw it in
  // slices into a picture of its own and show the last complete one meanwhile. Once the scene
  // itself is drawn, before what goes over it, the owner sets Pass.Overlay and calls
  // Pass.OnSceneDrawn. A pass the view begins over its kept picture of the scene begins with
  // Overlay set (it draws what goes over the scene alone) or at a later Next (it draws on from
  // that model over the models before it).
  using TScenePassEvent = std::function<bool(TRVLTavrelView *Sender, TRVLScenePass &Pass)>;
  // What the scene pass draws beyond the view's own state: the scene, its frame and the object
  // whose outline it draws.
  using TSceneStateEvent = std::function<void(TRVLTavrelView *Sender, std::uintptr_t &Scene,
                                              int &Frame, std::uintptr_t &Selected)>;

  TRenderEvent OnSetup;
  // The whole picture when rendering to a bitmap, or when OnRenderScene is empty; on the screen
  // with OnRenderScene set, what is drawn over the scene pass at each paint, in a drawing state it
  // sets itself: the scene pass shown may have been drawn at another paint.
  TRenderEvent OnRender;
  TScenePassEvent OnRenderScene;
  TSceneStateEvent OnGetSceneState;
  TOverlayEvent OnRenderOverlay;
  TViewEvent OnAfterPaint;
  TViewEvent OnGetRenderCamera;
  TProjectionEvent OnGetRenderProjection;
  TExistsEvent OnCheckForObjectSelected;
  TExtentsEvent OnGetBoundingBoxExtents;
  TMatrixEvent OnGetModelViewMatrix;
  TParentMatrixEvent OnGetParentModelViewMatrix;
  TAnglesEvent OnGetScalingAxisRotationAngles;
  TChangingViewModeEvent OnChangingViewEditionMode;
  TViewerEvent OnChangeViewEditionMode;
  TChangingObjectModeEvent OnChangingObjectEditionMode;
  TViewerEvent OnChangeObjectEditionMode;
  TViewerEvent OnBeforeEdition;
  TViewerEvent OnAfterEdition;
  TViewEvent OnNotifyMouseDown;
  TViewEvent OnStartEditing;
  TEditingEvent OnEditing;
  TViewEvent OnEndEditing;
  TPointEvent OnCustomToolViewClick;
  TViewEvent OnCameraStartEditing;
  TViewEvent OnCameraEditing;
  TViewEvent OnCameraEndEditing;
  TViewEvent OnStartMouseWheelZoom;
  TViewEvent OnMouseWheelZoom;
  TPointEvent OnRightButtonUp;
  TPointEvent OnLabelRightButtonUp;
  TViewEvent OnLabelDblClick;
  TViewEvent OnBeforeRenderForSelection;
  TViewEvent OnRenderForSelection;
  TProcessHitsEvent OnProcessHits;

  // The owned decoration objects; the setters copy into them.
  TRVLCursors Cursors;
  TRVLTrackBall FTrackBall;
  TRVLWorldAxis WorldAxis;
  TRVLObjectAxis ObjectAxis;
  TRVLAxisLabel AxisLabel;
  TRVLBoundingBox BoundingBox;
  TRVLColors Colors;
  TRVLGrid Grid;

  TRVLTrackBall &TrackBall() { return FTrackBall; }
  void SetCursors(const TRVLCursors &Value) { Cursors.Assign(Value); }
  void SetTrackBall(const TRVLTrackBall &Value) { FTrackBall.Assign(Value); }
  void SetWorldAxis(const TRVLWorldAxis &Value) { WorldAxis.Assign(Value); }
  void SetObjectAxis(const TRVLObjectAxis &Value) { ObjectAxis.Assign(Value); }
  void SetAxisLabel(const TRVLAxisLabel &Value) { AxisLabel.Assign(Value); }
  void SetBoundingBox(const TRVLBoundingBox &Value) { BoundingBox.Assign(Value); }
  void SetColors(const TRVLColors &Value) { Colors.Assign(Value); }
  void SetGrid(const TRVLGrid &Value) { Grid.Assign(Value); }

  // The values the main window's form gives the viewer: tag, colour, zoom factor and the
  // decorations' settings. The host calls it once, before Loaded.
  void LoadFormValues();

  // Views: top left "Left", top right "Top", bottom left "Front", bottom right "Perspective".
  TRVLTavrelView *FView1 = nullptr;
  TRVLTavrelView *FView2 = nullptr;
  TRVLTavrelView *FView3 = nullptr;
  TRVLTavrelView *FView4 = nullptr;
  // The view that took the last press on its client area or label.
  TRVLTavrelView *FWorkingView = nullptr;
  TRVLTavrelView *PerspectiveView = nullptr;
  TRVLTavrelView *WorkingView() const { return FWorkingView; }

  int Tag = 0;
  TColor Color = 0;
  TViewEditionMode FViewEditionMode = vemNone;
  TViewEditionMode FPreviousViewEditionMode = vemNone;
  TObjectEditionMode FObjectEditionMode = oemSelect;
  TEditionSpace FEditionSpace = esParent;
  // The picked handle: 0 none, 1 x, 2 y, 3 z, 4 the viewing axis, 5 free.
  std::uint8_t FEditionSelectedAxis = 0;
  bool FLeftHanded = false;
  float FZoomFactor = 0.05f;
  // How long the views together draw of their scene passes in one turn of the window's events:
  // the paints of all four views and the slices that go on drawing between events share it.
  std::chrono::milliseconds FSliceBudget{35};
  // When a drawing that starts now must stop: once the turn's drawings so far and it have used
  // the budget. The first drawing of a turn opens it with the whole budget; the turn ends once
  // the window's events have come round again. DrawingDone counts the drawing's time.
  std::chrono::steady_clock::time_point DrawingDeadline();
  void DrawingDone();
  // Whether View may draw a slice now: the turn's budget is not spent, and the views that were
  // turned away before it have had theirs (they take turns, so that none waits for the others'
  // whole passes). A view turned away is remembered and asks again later.
  bool MaySlice(TRVLTavrelView *View);
  // A mouse gesture on a view is under way: the edition modes and the wheel are refused.
  bool FInEdition = false;
  bool FEditionStarted = false;
  bool CustomToolEditionMode = false;
  QCursor CustomToolCursor;
  bool EditingPathSplineKey = false;
  bool EditingInnerControl = false;
  QCursor FViewsCursor;
  // The mouse state in working-view pixels; FMouseButton 0 left, 1 right, 2 middle, 3 none.
  QPoint FDownPoint;
  QPoint FPreviousPoint;
  QPoint FCurrentPoint;
  int FMouseButton = 3;
  TShiftState FShiftState = 0;
  // The selection or zoom box in working-view pixels, y downwards.
  TRect FRubberBand;
  Matrix4D FModelViewMatrix;
  Matrix4D FEditMatrix;
  Vector4D FStartPosition{0, 0, 0, 1};
  std::array<std::uint8_t, 128> FPolygonPattern{};
  std::array<std::uint32_t, 4096> FSelectBuffer{};
  bool FPickObjectsOnly = false;
  // The wheel gesture: the view and the time it started.
  TRVLTavrelView *FLastWheelView = nullptr;
  std::chrono::steady_clock::time_point FLastWheelTime{};
  // Layout: the ratios of the last resize, the divider drag and its mark.
  float FWidthRatio = 0.5f;
  float FHeightRatio = 0.5f;
  bool FResizing = false;
  bool FResizeLeftColumn = false;
  bool FResizeRightColumn = false;
  bool FResizeTopRow = false;
  bool FResizeBottomRow = false;
  QPoint FResizePoint;
  QPoint FResizeMarkPoint;
  std::string FOpenGLVendor;
  std::string FOpenGLRenderer;
  std::string FOpenGLVersion;
  std::string FGLUVersion;
  bool FOpenGLInfoRead = false;

  // Creates the four views with their cameras, labels and grid planes in the quadrant layout.
  // Checks "FView1==NULL" .. "FView4==NULL".
  void Loaded();
  // FView1 .. FView4 for 0 .. 3; any other index throws ERangeError "Index out of bounds (i)".
  TRVLTavrelView *GetViews(int Index) const;
  // Does nothing: the views are made only by Loaded.
  void CreateView(const std::string &Label, const TRect &Rect);
  // Checks "FView1!=NULL" .. "FView4!=NULL".
  void ResetViewsCamerasAndProjections();
  void ResetViewsBoundariesAndLabels();
  // Stores the value clamped to 0.05 .. 0.95 (NaN gives 0.05).
  void SetZoomFactor(float Value);
  float ZoomFactor() const { return FZoomFactor; }
  void SetEditionSpace(TEditionSpace Value) { FEditionSpace = Value; }
  std::uint8_t GetEditionSelectedAxis() const { return FEditionSelectedAxis; }
  const std::uint8_t *PolygonPattern() const { return FPolygonPattern.data(); }
  void SetLeftHanded(bool Value);
  void SetViewsCursor(const QCursor &Cursor);
  // Marks every view's scene picture out of date and invalidates every view but Except (none:
  // all), which its caller repaints.
  void InvalidateViews(TRVLTavrelView *Except);
  // Asks every view for a paint, its scene unchanged: for a change of the selected object alone,
  // which each view draws over the picture of the scene it keeps.
  void UpdateViews();
  // Each view keeps showing its present picture, scaled to its size through resizes, and reads
  // nothing of the scene until the pictures are released (TRVLTavrelView::HoldPicture).
  void HoldPictures();
  void ReleaseHeldPictures();
  // Repaints the working view at once and, unless it is maximized, the other views.
  void RepaintViews();
  // The cursor of the current tool and manipulator.
  QCursor ModeCursor() const;

  // Navigation. Both edition modes are refused while a gesture is under way.
  void SetViewEditionMode(TViewEditionMode Mode);
  void SetObjectEditionMode(TObjectEditionMode Mode);
  void SetCustomToolEditionMode(bool On);
  // Wheel zoom over the view under MousePos (screen pixels); WheelDelta is 120 a notch, smaller
  // steps of fine wheels zoom in proportion.
  void MouseWheelNotification(TShiftState Shift, int WheelDelta, const QPoint &MousePos);

  // Calls of the views.
  void NotifyMouseDownOnView(TRVLTavrelView *View);
  void DoOnMouseDownOnLabel(TRVLTavrelView *View, int X, int Y);
  void DoOnDblClickOnLabel(TRVLTavrelView *View);
  void DonOnLabelRightButtonUp(TRVLTavrelView *View, int X, int Y);
  void DoOnRightButtonUp(TRVLTavrelView *View, int X, int Y);
  void ProcessMouseDownOnView(TRVLTavrelView *View);
  void ProcessMouseMoveOnView(TRVLTavrelView *View);
  void ProcessMouseUpOnView(TRVLTavrelView *View);
  // Ends a gesture whose release never arrived (a modal window took the mouse, the window lost
  // the focus) the way a release ends it, without a pick or a click.
  void EndLostGesture();
  void MouseSelectObject(TRVLTavrelView *View);
  void OnDoRenderRubberBand(TRVLTavrelView *View);
  void DrawTarget(TRVLTavrelView *View);
  void RenderControls(TRVLTavrelView *View);
  void OnDoAfterRender(TRVLTavrelView *View);
  // Raises OnAfterPaint.
  void OnDoAfterPaint(TRVLTavrelView *View);

  void DoOnBeforeEdition();
  void DoOnAfterEdition();
  void DoOnCameraStartEditing();
  void DoOnCameraEditing();
  // Finishes a zoom to a window, then raises OnCameraEndEditing. Checks "FWorkingView != NULL".
  void DoOnCameraEndEditing();
  void DoOnCustomToolViewClick();

  // Manipulator drags: every matrix handed to OnEditing holds the whole change since the press.
  void DoOnStartEditing();
  void DoOnEditing();
  void DoOnTranslating();
  void DoOnIkTargetPositioning();
  void DoOnScaling();
  void DoOnEndEditing();

  // Picking.
  bool DoOnMouseSelectObject(TRVLTavrelView *View);
  void SelectAxis(const std::uint32_t *Buffer, int HitCount);

  // Layout.
  void SetWorkspace(const TRect &Rect1, const TRect &Rect2, const TRect &Rect3, const TRect &Rect4,
                    int MaximizedIndex);
  // False for the present size; otherwise records the ratios of the new size to the laid-out one.
  bool CanResize(int NewWidth, int NewHeight);
  void Resize();
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void InvalidateViewsForResizingMark(const QPoint &Point);
  // Checks "false" for a view not among the four.
  void DrawFrame(TRVLTavrelView *View, const QPoint &Point);

  // The parts of an axis RenderAxis draws (bits of Parts): its line and its tip.
  static constexpr unsigned AxisLine = 1u << 0;
  static constexpr unsigned AxisTipPart = 1u << 1;
  // One axis along +z of the current model-view matrix with its tip (those of Parts; the line is
  // as long as with its tip in either case); with DrawHidden its hidden parts stippled first.
  void RenderAxis(float Length, float TipPercent, AxisTip Tip, bool DrawHidden,
                  unsigned Parts = AxisLine | AxisTipPart);
  void RenderAxisTip(AxisTip Tip, float Size);
  // The selected object's axes in world space, without its own scale.
  void GetObjectAxis(Vector3D *Axes);
  // The selected object's scaling axes in world space.
  void GetScalingAxis(Vector3D *Axes);
  // The direction the picked handle constrains a trackball drag to; false when there is none.
  bool GetConstrainedAxis(TRVLTavrelView *View, Vector3D &Axis);

private:
  bool FDrawingTurnOpen = false;
  std::chrono::steady_clock::duration FDrawingTurnUsed{};
  std::chrono::steady_clock::time_point FDrawingStarted;
  QTimer FDrawingTurnEnd;
  std::deque<QPointer<TRVLTavrelView>> FSlicesWaiting;

protected:
  void resizeEvent(QResizeEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;

private:
  std::array<TRVLTavrelView *, 4> Views() const { return {FView1, FView2, FView3, FView4}; }
  bool ViewsExist() const;
  void MakeWorkingView(TRVLTavrelView *View);
  // The four quadrant rectangles of the present client area.
  std::array<TRect, 4> QuadrantRects() const;
  void SetQuadrantLayout();
  // The picking repaint of the working view at a press (handles and objects) or a release
  // (objects only).
  void PickWithWorkingView(bool ObjectsOnly);
  void CameraToolStep();
  void ManipulatorDragStep();
  void PrepareTrackBall();
  // World units a pixel for the working view at the selected object's depth.
  double DragPixelSize();
  // The whole mouse motion since the press in the plane of the view.
  Vector3D DragVector();
  // The size of the present client area the views were last laid out for.
  QSize FLaidOutSize;
};

} // namespace RVL
