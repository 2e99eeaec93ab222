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
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace RVL {

class TRVLTavrelView;
class TRVLTavrelViewer;

enum AxisTip : std::uint8_t { atNone = 0, atCone = 1, atCube = 2, atSphere = 3 };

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
  Vector3D ScreenToSphereEquatorialPlane(TRVLTavrelView *View, const QPoint &Offset,
                                         float Depth);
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

// The viewer of the OpenGL views. This holds what a view needs of it: the decoration objects,
// the events a view raises, the mouse state the views write and the calls they make.
class TRVLTavrelViewer : public QWidget {
public:
  explicit TRVLTavrelViewer(QWidget *Owner = nullptr);
  ~TRVLTavrelViewer() override;

  using TViewEvent = std::function<void(TRVLTavrelView *Sender)>;
  using TRenderEvent = std::function<void(TRVLTavrelView *Sender, bool RenderingToBitmap)>;
  using TOverlayEvent =
      std::function<void(TRVLTavrelView *Sender, int Left, int Right, int Top, int Bottom)>;
  using TProjectionEvent = std::function<void(TRVLTavrelView *Sender, float &AspectRatio)>;
  using TPointEvent = std::function<void(TRVLTavrelView *Sender, int X, int Y)>;
  using TMatrixEvent =
      std::function<void(TRVLTavrelView *Sender, Matrix4D &M, bool ParentSpace)>;
  using TParentMatrixEvent = std::function<void(TRVLTavrelView *Sender, Matrix4D &M)>;
  using TAnglesEvent = std::function<void(TRVLTavrelViewer *Sender, Vector3D &V)>;

  TRenderEvent OnSetup;
  TRenderEvent OnRender;
  TOverlayEvent OnRenderOverlay;
  TViewEvent OnAfterPaint;
  TViewEvent OnGetRenderCamera;
  TProjectionEvent OnGetRenderProjection;
  TViewEvent OnNotifyMouseDown;
  TViewEvent OnLabelDblClick;
  TPointEvent OnLabelRightButtonUp;
  TPointEvent OnRightButtonUp;
  TMatrixEvent OnGetModelViewMatrix;
  TParentMatrixEvent OnGetParentModelViewMatrix;
  TAnglesEvent OnGetScalingAxisRotationAngles;

  TRVLCursors Cursors;
  TRVLTrackBall FTrackBall;
  TRVLWorldAxis WorldAxis;
  TRVLObjectAxis ObjectAxis;
  TRVLAxisLabel AxisLabel;
  TRVLBoundingBox BoundingBox;
  TRVLColors Colors;
  TRVLGrid Grid;

  TRVLTavrelView *FWorkingView = nullptr;
  TRVLTavrelView *PerspectiveView = nullptr;
  // Manipulator: 0 control points, 1 translate, 2 IK, 3 scale, 4 scaling axes, 5 rotate.
  std::uint8_t FObjectEditionMode = 0;
  // The picked handle: 0 none, 1 x, 2 y, 3 z, 4 the viewing axis, 5 free.
  std::uint8_t FEditionSelectedAxis = 0;
  bool FLeftHanded = false;
  bool FInEdition = false;
  bool FEditionStarted = false;
  bool EditingPathSplineKey = false;
  bool EditingInnerControl = false;
  QCursor FViewsCursor;
  // The mouse state in working-view pixels; FMouseButton 0 left, 1 right, 2 middle, 3 none.
  QPoint FDownPoint;
  QPoint FPreviousPoint;
  QPoint FCurrentPoint;
  int FMouseButton = 3;
  TShiftState FShiftState = 0;
  std::array<std::uint8_t, 128> FPolygonPattern{};
  std::string FOpenGLVendor;
  std::string FOpenGLRenderer;
  std::string FOpenGLVersion;
  std::string FGLUVersion;
  bool FOpenGLInfoRead = false;

  std::uint8_t GetEditionSelectedAxis() const { return FEditionSelectedAxis; }
  const std::uint8_t *PolygonPattern() const { return FPolygonPattern.data(); }
  void SetLeftHanded(bool Value);
  void SetViewsCursor(const QCursor &Cursor);
  void InvalidateViews(TRVLTavrelView *Except);

  // Calls of the views.
  void NotifyMouseDownOnView(TRVLTavrelView *View);
  void DoOnMouseDownOnLabel(TRVLTavrelView *View, int X, int Y);
  void DoOnDblClickOnLabel(TRVLTavrelView *View);
  void DonOnLabelRightButtonUp(TRVLTavrelView *View, int X, int Y);
  void DoOnRightButtonUp(TRVLTavrelView *View, int X, int Y);
  // The camera tools, manipulators, picking and divider drags handle these; until they exist
  // the calls do nothing.
  void ProcessMouseDownOnView(TRVLTavrelView *View);
  void ProcessMouseMoveOnView(TRVLTavrelView *View);
  void ProcessMouseUpOnView(TRVLTavrelView *View);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseSelectObject(TRVLTavrelView *View);
  void OnDoRenderRubberBand(TRVLTavrelView *View);
  void RenderControls(TRVLTavrelView *View);
  void OnDoAfterRender(TRVLTavrelView *View);
  // Raises OnAfterPaint.
  void OnDoAfterPaint(TRVLTavrelView *View);

  // One axis along +z of the current model-view matrix with its tip; with DrawHidden its hidden
  // parts stippled first.
  void RenderAxis(float Length, float TipPercent, AxisTip Tip, bool DrawHidden);
  void RenderAxisTip(AxisTip Tip, float Size);
  // The selected object's axes in world space, without its own scale.
  void GetObjectAxis(Vector3D *Axes);
  // The selected object's scaling axes in world space.
  void GetScalingAxis(Vector3D *Axes);
  // The direction the picked handle constrains a trackball drag to; false when there is none.
  bool GetConstrainedAxis(TRVLTavrelView *View, Vector3D &Axis);
};

} // namespace RVL
