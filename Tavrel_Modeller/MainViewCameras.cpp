// The perspective view through the scene's render camera: the view reads the camera before it
// draws, and every camera tool used there edits the camera as one undoable command. Also the
// camera tool buttons and the main window's wheel.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Commands/RVLEditRenderCameraCommand.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAction>
#include <QToolButton>

#include <cmath>

namespace RVL {

namespace {

// Turns degrees to radians in the field of view formulas below, where Pi / 360 gives the half
// angle in radians and 360 / Pi turns a half angle back into the full angle in degrees.
constexpr double Pi = 3.14159265358979323846;

// A perspective or orthogonal type decides by itself; the preview type is asked only for the
// remaining types. So at most one of this test and PreviewedAsOrthographic holds, and for a
// preview type of neither kind both fail: such a camera gets no projection and has no size written
// back.
bool PreviewedAsPerspective(const PCamera &Camera) {
  return Camera.CameraType() == PCamera::ctPerspective ||
         (Camera.CameraType() != PCamera::ctOrthogonal &&
          Camera.PreviewCameraType() == PCamera::ptPerspective);
}

bool PreviewedAsOrthographic(const PCamera &Camera) {
  return Camera.CameraType() == PCamera::ctOrthogonal ||
         (Camera.CameraType() != PCamera::ctPerspective &&
          Camera.PreviewCameraType() == PCamera::ptOrthogonal);
}

// The camera tools: button, mode, action.
struct TCameraTool {
  const char *Button;
  TViewEditionMode Mode;
  const char *Action;
};

// This table drives the wiring, the click handler and the showing of the chosen tool, so a new
// tool needs a row here. It also needs its mode in TavrelViewerCameraEditing, or in the end
// handler, to have its changes written to the render camera.
const TCameraTool CameraTools[] = {
    {"ToolButton_ZoomDynamic", vemZoomDynamic, "Action_CameraZoomDynamic"},
    {"ToolButton_ZoomTarget", vemZoomTarget, "Action_CameraZoomTarget"},
    {"ToolButton_Pan", vemPan, "Action_CameraPan"},
    {"ToolButton_Dolly", vemDolly, "Action_CameraDolly"},
    {"ToolButton_Roll", vemRoll, "Action_CameraRoll"},
    {"ToolButton_Orbit", vemOrbit, "Action_CameraOrbit"},
    {"ToolButton_CameraRotate", vemRotate, "Action_CameraRotate"},
};

} // namespace

// Scene values flow to the view through the two OnGet handlers, and the view's edits flow back
// through the camera and wheel handlers. A drag is one start, a number of editing calls and one
// end; the wheel has a start, which makes the undo command, and zoom calls that write the camera.
void TForm_Main::WireViewerSceneEditing() {
  TavrelViewer->OnGetRenderCamera = [this](TRVLTavrelView *Sender) {
    TavrelViewerGetRenderCamera(Sender);
  };
  TavrelViewer->OnGetRenderProjection = [this](TRVLTavrelView *Sender, float &AspectRatio) {
    TavrelViewerGetRenderProjection(Sender, AspectRatio);
  };
  TavrelViewer->OnCameraStartEditing = [this](TRVLTavrelView *Sender) {
    TavrelViewerCameraStartEditing(Sender);
  };
  TavrelViewer->OnCameraEditing = [this](TRVLTavrelView *Sender) {
    TavrelViewerCameraEditing(Sender);
  };
  TavrelViewer->OnCameraEndEditing = [this](TRVLTavrelView *Sender) {
    TavrelViewerCameraEndEditing(Sender);
  };
  TavrelViewer->OnStartMouseWheelZoom = [this](TRVLTavrelView *Sender) {
    TavrelViewerStartMouseWheelZoom(Sender);
  };
  TavrelViewer->OnMouseWheelZoom = [this](TRVLTavrelView *Sender) {
    TavrelViewerMouseWheelZoom(Sender);
  };
  TavrelViewer->OnChangeViewEditionMode = [this](TRVLTavrelViewer *Sender) {
    TavrelViewerChangeViewEditionMode(Sender);
  };
  TavrelViewer->OnBeforeRenderForSelection = [this](TRVLTavrelView *Sender) {
    TavrelViewerBeforeRenderForSelection(Sender);
  };
  TavrelViewer->OnRenderForSelection = [this](TRVLTavrelView *Sender) {
    TavrelViewerRenderForSelection(Sender);
  };
  TavrelViewer->OnProcessHits = [this](TRVLTavrelView *Sender, std::uint32_t *HitBuffer,
                                       int HitCount, TShiftState Shift, bool &Redo) {
    TavrelViewerProcessHits(Sender, HitBuffer, HitCount, Shift, Redo);
  };
  TavrelViewer->OnAfterPaint = [this](TRVLTavrelView *Sender) { TavrelViewerAfterPaint(Sender); };
  // The seven camera buttons are grouped check buttons, clickable whenever the viewer is there;
  // their actions, live only while no control has the focus, carry the single-key shortcuts.
  for (const TCameraTool &Tool : CameraTools) {
    QToolButton *Button = ToolButton(Tool.Button);
    QAction *ToolAction = Action(Tool.Action);
    if (Button != nullptr) {
      // Button and action are connected separately below, so the action is taken off the button;
      // both paths end in the same click handler.
      if (ToolAction != nullptr)
        Button->removeAction(ToolAction);
      Button->setCheckable(true);
      Button->setEnabled(true);
      connect(Button, &QToolButton::clicked, this, [this, Button] {
        ToolButton_ZoomDynamicClick(Button);
        // A click on the tool already chosen leaves it chosen.
        ShowCameraToolMode();
      });
    }
    if (ToolAction != nullptr)
      connect(ToolAction, &QAction::triggered, this, [this, Button] {
        // The action passes its button as the sender, because the handler finds the tool by
        // comparing buttons. With a null button no row matches and the mode stays as it is.
        ToolButton_ZoomDynamicClick(Button);
        ShowCameraToolMode();
      });
  }
  if (QAction *Reset = Action("Action_ResetCameraTools"))
    connect(Reset, &QAction::triggered, this,
            [this] { TavrelViewer->SetViewEditionMode(vemNone); });
}

// Copies the render camera into the view's camera, so whatever a tool changed in the view has to
// be written back before the next drawing or it is overwritten here. While FSceneChanging is set
// it returns before the checks, which demand that RenderCamera and the scene's own render camera
// agree.
void TForm_Main::TavrelViewerGetRenderCamera(TRVLTavrelView *Sender) {
  if (FSceneChanging)
    return;
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_MAIN_CHECK(Sender == TavrelViewer->PerspectiveView,
                 "Sender == TavrelViewer->PerspectiveView");
  PScene *Current = Scene();
  if (Current != nullptr && RenderCamera != nullptr) {
    RVL_MAIN_CHECK(RenderCamera == Current->RenderCamera(),
                   "RenderCamera == Scene->RenderCamera()");
    // Position, look-at and roll are read at the current frame, so an animated camera shows its
    // place at that frame; the sky vector takes no frame.
    const int F = Current->Frame();
    PPointTransform &Location = RenderCamera->Transform();
    TRVLCamera &Camera = Sender->Camera();
    Camera.SetPosition(Vector3D(Location.Translation().X()->Value(F),
                                Location.Translation().Y()->Value(F),
                                Location.Translation().Z()->Value(F)));
    Camera.SetLookAt(Vector3D(RenderCamera->LookAt().X().Value(F),
                              RenderCamera->LookAt().Y().Value(F),
                              RenderCamera->LookAt().Z().Value(F)));
    Camera.SetSky(Vector3D(RenderCamera->SkyX(), RenderCamera->SkyY(), RenderCamera->SkyZ()));
    Camera.SetRollAngle(static_cast<float>(RenderCamera->RollAngle().Value(F)));
    return;
  }
  // With no render camera the view keeps its own camera, and only the agreement of both sides
  // about that is checked.
  if (Current != nullptr)
    RVL_MAIN_CHECK(Current->RenderCamera() == nullptr, "Scene->RenderCamera() == NULL");
  else
    RVL_MAIN_CHECK(RenderCamera == nullptr, "RenderCamera == NULL");
}

// Derives the view's vertical measure from the camera's horizontal one. AspectRatio is only read
// here, although it comes by reference, and must not be zero, as both formulas may divide by it.
// WriteBackRenderCamera holds the inverse of both, and the two must be changed together.
void TForm_Main::TavrelViewerGetRenderProjection(TRVLTavrelView *Sender, float &AspectRatio) {
  if (FSceneChanging)
    return;
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_MAIN_CHECK(Sender == TavrelViewer->PerspectiveView,
                 "Sender == TavrelViewer->PerspectiveView");
  PScene *Current = Scene();
  if (Current == nullptr || RenderCamera == nullptr) {
    if (Current != nullptr)
      RVL_MAIN_CHECK(Current->RenderCamera() == nullptr, "Scene->RenderCamera() == NULL");
    else
      RVL_MAIN_CHECK(RenderCamera == nullptr, "RenderCamera == NULL");
    return;
  }
  RVL_MAIN_CHECK(RenderCamera == Current->RenderCamera(), "RenderCamera == Scene->RenderCamera()");
  const int F = Current->Frame();
  TRVLProjection &Projection = Sender->Projection();
  if (PreviewedAsPerspective(*RenderCamera)) {
    Projection.SetProjectionMode(pmPerspective);
    const double Fovx = RenderCamera->Fovx().Value(F);
    // The tangent of half the angle scales with the side of the picture, not the angle itself. A
    // Fovx of 90 at an aspect of 2 gives tan 45 = 1, halved to 0.5, whose arc tangent is 26.57
    // degrees, so Fovy is 53.13.
    Projection.SetFovy(
        static_cast<float>(std::atan(std::tan(Fovx * Pi / 360.0) / AspectRatio) * 360.0 / Pi));
  } else if (PreviewedAsOrthographic(*RenderCamera)) {
    Projection.SetProjectionMode(pmOrthogonal);
    // The radius is half of the shorter side. A horizontal range of 8 gives H = 4; at an aspect of
    // 2 the height is the shorter side and the radius becomes 2, while at 0.5 it stays 4.
    double H = RenderCamera->HorizontalRange().Value(F) * 0.5;
    if (AspectRatio > 1)
      H /= AspectRatio;
    Projection.SetRadius(static_cast<float>(H));
  }
}

// Copies the chosen parts of the view's camera into the render camera at the current frame. Scene
// and RenderCamera must exist. Animated is only ever raised, never cleared, so the caller sets it
// to false first; it tells that a written parameter has a track. A written size counts towards it
// only with TestSize.
void TForm_Main::WriteBackRenderCamera(TRVLTavrelView *View, bool Location, bool LookAt, bool Size,
                                       bool Roll, bool TestSize, bool &Animated) {
  const int F = Scene()->Frame();
  auto Write = [&](PFloatParameter &Parameter, double Value, bool Test) {
    Parameter.SetValue(Value, F);
    if (Test && Parameter.Track() != nullptr)
      Animated = true;
  };
  TRVLCamera &Camera = View->Camera();
  if (Location) {
    PPointTransform::PParameters &Translation = RenderCamera->Transform().Translation();
    Write(*Translation.X(), Camera.FPosition[0], true);
    Write(*Translation.Y(), Camera.FPosition[1], true);
    Write(*Translation.Z(), Camera.FPosition[2], true);
  }
  if (LookAt) {
    Write(RenderCamera->LookAt().X(), Camera.FLookAt[0], true);
    Write(RenderCamera->LookAt().Y(), Camera.FLookAt[1], true);
    Write(RenderCamera->LookAt().Z(), Camera.FLookAt[2], true);
  }
  if (Size) {
    const double V = View->GetAspectRatio();
    if (PreviewedAsPerspective(*RenderCamera)) {
      // Undoes the formula of TavrelViewerGetRenderProjection: a Fovy of 53.13 at an aspect of 2
      // gives 2 * 0.5 = 1 and so a Fovx of 90 again. If the two differed, the view would jump at
      // the next drawing.
      const double Fovy = View->Projection().Fovy();
      Write(RenderCamera->Fovx(), std::atan(V * std::tan(Fovy * Pi / 360.0)) * 360.0 / Pi,
            TestSize);
    } else if (PreviewedAsOrthographic(*RenderCamera)) {
      // The radius of 2 at an aspect of 2 becomes 4, and twice that is the horizontal range of 8
      // it came from.
      double R = View->Projection().Radius();
      if (V > 1)
        R *= V;
      Write(RenderCamera->HorizontalRange(), 2 * R, TestSize);
    }
  }
  if (Roll)
    Write(RenderCamera->RollAngle(), Camera.FRollAngle, true);
}

// Brings the rest of the window in line after the camera has changed: the open dialogs if the
// camera is the selected object, its time line node if a parameter with a track was touched, and
// then the views.
void TForm_Main::RefreshAfterCameraWriteBack(bool Animated) {
  // The null test matters when nothing is selected and there is no render camera, as the two null
  // pointers would compare equal.
  if (SelectionInfo.Object() == RenderCamera && RenderCamera != nullptr) {
    const PObjectInterfaceInfo &Info = RenderCamera->Interface().Info();
    for (int I = 0; I < Info.DialogCount(); ++I)
      if (TRVLCustomDialog *Dialog = Info.Dialogs(I))
        if (Dialog->EditionTarget() != nullptr)
          Dialog->ReloadParameters();
  }
  if (Animated)
    SceneTreeModel->InvalidateNode(FindItemNode(TimeLineObjectsTree(), RenderCamera));
  InvalidateViews();
}

// Opens a drag. Playback is paused, and the flag lets the end handler resume only what was paused
// here. The undo command is made before the first write to the camera and waits in
// CameraEditionCommand; a second start without an end between them fails the check.
void TForm_Main::TavrelViewerCameraStartEditing(TRVLTavrelView *Sender) {
  if (RVLAnimationManager.Playing()) {
    RVLAnimationManager.Pause();
    FPlaybackPausedForEdition = true;
  }
  if (Sender == TavrelViewer->PerspectiveView && RenderCamera != nullptr) {
    RVL_MAIN_CHECK(CameraEditionCommand == nullptr, "CameraEditionCommand == NULL");
    CameraEditionCommand = new TRVLEditRenderCameraCommand(RenderCamera, Scene()->Frame());
    // Stays false if the mouse is pressed and released without an edit, and the end handler then
    // deletes the command instead of leaving an empty undo step.
    FCameraEdited = false;
    FRenderManager->SetFrameOnEdition(Scene()->Frame());
  }
}

// Writes only the parts that the current tool moves: pan and dolly both points, orbit the
// position, rotate the look-at point, dynamic zoom the size, roll the angle. Writing more would
// set values at the current frame for parameters the user did not touch. Zoom to target writes
// nothing here; its result is taken at the end of the drag.
void TForm_Main::TavrelViewerCameraEditing(TRVLTavrelView *Sender) {
  if (Sender == nullptr)
    return;
  if (Sender == TavrelViewer->PerspectiveView && RenderCamera != nullptr) {
    FCameraEdited = true;
    const TViewEditionMode Mode = TavrelViewer->FViewEditionMode;
    bool Animated = false;
    WriteBackRenderCamera(Sender, Mode == vemPan || Mode == vemOrbit || Mode == vemDolly,
                          Mode == vemPan || Mode == vemDolly || Mode == vemRotate,
                          Mode == vemZoomDynamic, Mode == vemRoll, false, Animated);
    RefreshAfterCameraWriteBack(Animated);
    return;
  }
  Sender->update();
}

// Closes a drag: takes over the result of a zoom to target, settles the undo command, and resumes
// playback.
void TForm_Main::TavrelViewerCameraEndEditing(TRVLTavrelView *Sender) {
  if (Sender != nullptr && TavrelViewer->FViewEditionMode == vemZoomTarget) {
    if (Sender == TavrelViewer->PerspectiveView && RenderCamera != nullptr) {
      bool Animated = false;
      if (PreviewedAsPerspective(*RenderCamera) || PreviewedAsOrthographic(*RenderCamera))
        WriteBackRenderCamera(Sender, true, true, true, false, true, Animated);
      RefreshAfterCameraWriteBack(Animated);
    } else {
      Sender->update();
    }
    // Without this the command below would be deleted and the zoom could not be undone. For other
    // views there is no command, and the flag is cleared again below.
    FCameraEdited = true;
  }
  if (CameraEditionCommand != nullptr) {
    TRVLEditRenderCameraCommand *Command = CameraEditionCommand;
    // The member is emptied first, because the next start requires it to be null; the command
    // itself is either handed to the undo manager or deleted here.
    CameraEditionCommand = nullptr;
    Command->OnRestore = [this](TRVLEditRenderCameraCommand *ACommand) {
      EditRenderCameraCommandDone(ACommand);
    };
    if (FCameraEdited)
      UndoRedoManager.PushCommand(Command);
    else
      delete Command;
  }
  FCameraEdited = false;
  if (!RVLAnimationManager.Playing() && FPlaybackPausedForEdition) {
    FPlaybackPausedForEdition = false;
    // Playback stopped during the drag stays stopped.
    if (RVLAnimationManager.Paused())
      RVLAnimationManager.Play();
  }
}

// The wheel has no end handler, so the command is pushed at once, before
// TavrelViewerMouseWheelZoom writes to the camera. OnRestore is set before the push so that the
// command never reaches the undo manager without it.
void TForm_Main::TavrelViewerStartMouseWheelZoom(TRVLTavrelView *Sender) {
  if (Sender == TavrelViewer->PerspectiveView && RenderCamera != nullptr) {
    auto *Command = new TRVLEditRenderCameraCommand(RenderCamera, Scene()->Frame());
    Command->OnRestore = [this](TRVLEditRenderCameraCommand *ACommand) {
      EditRenderCameraCommandDone(ACommand);
    };
    UndoRedoManager.PushCommand(Command);
  }
}

// An orthographic view zooms by its size alone, since moving along the line of sight would not
// change the picture's scale. A perspective view zooms by moving, so position and look-at are
// written and the field of view is kept.
void TForm_Main::TavrelViewerMouseWheelZoom(TRVLTavrelView *Sender) {
  if (Sender == nullptr)
    return;
  if (Sender == TavrelViewer->PerspectiveView && RenderCamera != nullptr) {
    bool Animated = false;
    if (PreviewedAsOrthographic(*RenderCamera))
      WriteBackRenderCamera(Sender, false, false, true, false, true, Animated);
    else if (PreviewedAsPerspective(*RenderCamera))
      WriteBackRenderCamera(Sender, true, true, false, false, true, Animated);
    RefreshAfterCameraWriteBack(Animated);
    return;
  }
  Sender->update();
}

// Runs through the command's OnRestore. The command must belong to the present render camera. It
// passes true because it does not know which parameters were restored, so the time line node is
// refreshed in any case.
void TForm_Main::EditRenderCameraCommandDone(TRVLEditRenderCameraCommand *ACommand) {
  RVL_MAIN_CHECK(ACommand != nullptr, "ACommand != NULL");
  RVL_MAIN_CHECK(ACommand->Camera != nullptr, "ACommand->Camera != NULL");
  RVL_MAIN_CHECK(ACommand->Camera == RenderCamera, "ACommand->Camera == RenderCamera");
  RefreshAfterCameraWriteBack(true);
}

void TForm_Main::TavrelViewerChangeViewEditionMode(TRVLTavrelViewer *) { ShowCameraToolMode(); }

void TForm_Main::ShowCameraToolMode() {
  const TViewEditionMode Mode = TavrelViewer->FViewEditionMode;
  // vemNone counts as a camera mode, so that leaving the tools unchecks them.
  bool Camera = Mode == vemNone;
  for (const TCameraTool &Tool : CameraTools)
    Camera = Camera || Mode == Tool.Mode;
  // Modes of no button leave the buttons as they are.
  if (!Camera)
    return;
  // In Qt setChecked emits neither clicked nor triggered, so showing the mode does not set it
  // again through the click handler.
  for (const TCameraTool &Tool : CameraTools) {
    const bool Down = Mode == Tool.Mode;
    if (QAction *ToolAction = Action(Tool.Action))
      ToolAction->setChecked(Down);
    if (QToolButton *Button = ToolButton(Tool.Button))
      Button->setChecked(Down);
  }
}

// One handler serves all the tools; the sender picks the row. A null or unknown sender changes
// nothing.
void TForm_Main::ToolButton_ZoomDynamicClick(QObject *Sender) {
  for (const TCameraTool &Tool : CameraTools)
    if (Sender != nullptr && Sender == ToolButton(Tool.Button)) {
      TavrelViewer->SetCustomToolEditionMode(false);
      TavrelViewer->SetViewEditionMode(Tool.Mode);
      return;
    }
}

// MousePos is in screen coordinates, which is why the viewer's bounds are mapped to the screen
// first. During a drag in the viewer the wheel is refused and Handled is false; otherwise it goes
// to the viewer or to the window's general wheel handling and counts as handled.
void TForm_Main::FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint &MousePos,
                                bool &Handled) {
  // A viewer that is not shown lies under no mouse.
  const QRect Bounds(TavrelViewer->mapToGlobal(QPoint(0, 0)), TavrelViewer->size());
  if (TavrelViewer->isVisible() && Bounds.contains(MousePos)) {
    if (TavrelViewer->FInEdition) {
      Handled = false;
      return;
    }
    TShiftState State = 0;
    if (Shift & Qt::ShiftModifier)
      State |= ssShift;
    if (Shift & Qt::ControlModifier)
      State |= ssCtrl;
    if (Shift & Qt::AltModifier)
      State |= ssAlt;
    TavrelViewer->MouseWheelNotification(State, WheelDelta, MousePos);
  } else {
    HandleMouseWheel(this, Shift, WheelDelta, MousePos);
  }
  Handled = true;
}

} // namespace RVL
