// The views' label menu of the main window: maximize and restore, the shade model, framing the
// scene or the selected object, and the viewport settings; changes of the render camera's view
// go to the render camera as one undoable edit.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Commands/RVLEditRenderCameraCommand.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/Form_ViewPortSettings.h"
#include "Tavrel_Modeller/MainCheck.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <memory>

namespace RVL {

namespace {

// The menu's items: name, caption, hint; a null name is a separator.
struct TLabelMenuRow {
  const char *Name;
  const char *Caption;
  const char *Hint;
};

// The order here is the order in the menu. The names serve as keys: the wiring and the popup look
// the items up by them, and the framing handler tells its two items apart by them, so a renamed
// item must be renamed there too.
const TLabelMenuRow LabelMenuRows[] = {
    {"MenuItem_ViewsLabelMenu_Maximize", "Maximize", "Maximize the View Port"},
    {"MenuItem_ViewsLabelMenu_Restore", "Restore", "Restore View Port Dimensions"},
    {nullptr, nullptr, nullptr},
    {"MenuItem_ViewsLabelMenu_SmoothShaded", "Smooth Shaded", "Show Object Models Smooth Shaded"},
    {"MenuItem_ViewsLabelMenu_FlatShaded", "Flat Shaded", "Show Object Models Flat Shaded"},
    {"MenuItem_ViewsLabelMenu_Wireframe", "Wireframe", "Show Object Models as Wireframes"},
    {nullptr, nullptr, nullptr},
    {"MenuItem_ViewsLabelMenu_FrameScene", "Frame Scene", ""},
    {"MenuItem_ViewsLabelMenu_FrameSelected", "Frame Selected ", ""},
    {nullptr, nullptr, nullptr},
    {"MenuItem_ViewsLabelMenu_Camera", "Properties...", "Edit View Port Properties"},
};

const double LabelMenuPi = 3.14159265358979323846;

Vector3D LabelMenuScaled(const Vector3D &V, double S) {
  return Vector3D(V[0] * S, V[1] * S, V[2] * S);
}

double LabelMenuDot(const Vector3D &A, const Vector3D &B) {
  return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

Vector3D LabelMenuSum(const Vector3D &A, const Vector3D &B) {
  return Vector3D(A[0] + B[0], A[1] + B[1], A[2] + B[2]);
}

Vector3D LabelMenuDifference(const Vector3D &A, const Vector3D &B) {
  return Vector3D(A[0] - B[0], A[1] - B[1], A[2] - B[2]);
}

} // namespace

// The items are made before the wiring, because On finds them as children of the menu by object
// name. Each handler is given its own item as the sender.
void TForm_Main::CreateViewLabelMenu() {
  PopupMenu_ViewsLabelMenu = new QMenu(this);
  PopupMenu_ViewsLabelMenu->setObjectName(QStringLiteral("PopupMenu_ViewsLabelMenu"));
  for (const TLabelMenuRow &Row : LabelMenuRows) {
    if (Row.Name == nullptr) {
      PopupMenu_ViewsLabelMenu->addSeparator();
      continue;
    }
    QAction *Item = PopupMenu_ViewsLabelMenu->addAction(QString::fromLatin1(Row.Caption));
    Item->setObjectName(QString::fromLatin1(Row.Name));
    Item->setStatusTip(QString::fromLatin1(Row.Hint));
  }
  auto On = [this](const char *Name, void (TForm_Main::*Handler)(QObject *)) {
    QAction *Item = PopupMenu_ViewsLabelMenu->findChild<QAction *>(QString::fromLatin1(Name));
    // An exception must not leave a slot into Qt's event loop, so a handler's failure ends here as
    // text in the message label.
    connect(Item, &QAction::triggered, this, [this, Item, Handler] {
      try {
        (this->*Handler)(Item);
      } catch (const std::exception &Error) {
        Message_Label->setText(QString::fromStdString(Error.what()));
      }
    });
    return Item;
  };
  // Both items call the same handler, which flips the state; the popup shows only the one that
  // fits the view.
  On("MenuItem_ViewsLabelMenu_Maximize", &TForm_Main::MenuItem_ViewsLabelMenu_MaximizeClick);
  On("MenuItem_ViewsLabelMenu_Restore", &TForm_Main::MenuItem_ViewsLabelMenu_MaximizeClick);
  for (const char *Name :
       {"MenuItem_ViewsLabelMenu_SmoothShaded", "MenuItem_ViewsLabelMenu_FlatShaded",
        "MenuItem_ViewsLabelMenu_Wireframe"})
    PopupMenu_ViewsLabelMenu->findChild<QAction *>(QString::fromLatin1(Name))->setCheckable(true);
  On("MenuItem_ViewsLabelMenu_SmoothShaded",
     &TForm_Main::MenuItem_ViewsLabelMenu_SmoothShadedClick);
  On("MenuItem_ViewsLabelMenu_FlatShaded", &TForm_Main::MenuItem_ViewsLabelMenu_FlatShadedClick);
  On("MenuItem_ViewsLabelMenu_Wireframe", &TForm_Main::MenuItem_ViewsLabelMenu_WireframeClick);
  On("MenuItem_ViewsLabelMenu_FrameScene", &TForm_Main::MenuItem_ViewsLabelMenu_FrameSelectedClick);
  On("MenuItem_ViewsLabelMenu_FrameSelected",
     &TForm_Main::MenuItem_ViewsLabelMenu_FrameSelectedClick);
  On("MenuItem_ViewsLabelMenu_Camera", &TForm_Main::MenuItem_ViewsLabelMenu_CameraClick);
  TavrelViewer->OnLabelRightButtonUp = [this](TRVLTavrelView *Sender, int X, int Y) {
    TavrelViewerLabelRightButtonUp(Sender, X, Y);
  };
  TavrelViewer->OnLabelDblClick = [this](TRVLTavrelView *Sender) {
    TavrelViewerLabelDblClick(Sender);
  };
}

// Sets the items from the clicked view each time before the menu opens, which also corrects the
// check marks that Qt flips by itself when a checkable item is chosen. The handlers take their
// view from WorkingView(), so that has to be the view whose label was clicked. No menu opens
// during a drag.
void TForm_Main::TavrelViewerLabelRightButtonUp(TRVLTavrelView *Sender, int X, int Y) {
  if (TavrelViewer->FInEdition || Sender == nullptr)
    return;
  auto Item = [this](const char *Name) {
    return PopupMenu_ViewsLabelMenu->findChild<QAction *>(QString::fromLatin1(Name));
  };
  Item("MenuItem_ViewsLabelMenu_Maximize")->setVisible(!Sender->Maximized());
  Item("MenuItem_ViewsLabelMenu_Restore")->setVisible(Sender->Maximized());
  // The numbers 0 smooth, 1 flat and 2 wireframe are the same ones that the three click handlers
  // pass to SetViewShadeModel.
  Item("MenuItem_ViewsLabelMenu_SmoothShaded")->setChecked(Sender->FShadeModel == 0);
  Item("MenuItem_ViewsLabelMenu_FlatShaded")->setChecked(Sender->FShadeModel == 1);
  Item("MenuItem_ViewsLabelMenu_Wireframe")->setChecked(Sender->FShadeModel == 2);
  PopupMenu_ViewsLabelMenu->popup(Sender->mapToGlobal(QPoint(X, Y)));
}

void TForm_Main::TavrelViewerLabelDblClick(TRVLTavrelView *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  Sender->SetMaximized(!Sender->Maximized());
}

void TForm_Main::MenuItem_ViewsLabelMenu_MaximizeClick(QObject *) {
  TRVLTavrelView *View = TavrelViewer->WorkingView();
  RVL_MAIN_CHECK(View != nullptr, "TavrelViewer->WorkingView != NULL");
  View->SetMaximized(!View->Maximized());
}

// The shade model belongs to the view and not to the render camera, so no undo command is made.
// Choosing the current model again returns without a redraw.
void TForm_Main::SetViewShadeModel(int Model) {
  TRVLTavrelView *View = TavrelViewer->WorkingView();
  RVL_MAIN_CHECK(View != nullptr, "TavrelViewer->WorkingView != NULL");
  if (View->FShadeModel == Model)
    return;
  View->FShadeModel = static_cast<std::uint8_t>(Model);
  View->update();
}

void TForm_Main::MenuItem_ViewsLabelMenu_SmoothShadedClick(QObject *) { SetViewShadeModel(0); }

void TForm_Main::MenuItem_ViewsLabelMenu_FlatShadedClick(QObject *) { SetViewShadeModel(1); }

void TForm_Main::MenuItem_ViewsLabelMenu_WireframeClick(QObject *) { SetViewShadeModel(2); }

// Nothing is taken from the dialog unless it ends with OK. The values go into the view first and
// from there into the render camera, because WriteBackRenderCamera reads the view's camera.
void TForm_Main::MenuItem_ViewsLabelMenu_CameraClick(QObject *) {
  TRVLTavrelView *View = TavrelViewer->WorkingView();
  if (View == nullptr)
    return;
  auto Dialog = std::make_unique<TForm_ViewPortSettings>(this);
  Dialog->Edit(View);
  if (Dialog->exec() == mrOk) {
    // The index of the radio button is cast straight to the enumeration, so the buttons must stand
    // in the order of its values; the range check catches a group with nothing chosen, if that
    // gives a negative index.
    const int Grid = TForm_ViewPortSettings::ItemIndex(Dialog->RadioGroup_Grid);
    RVL_MAIN_CHECK(Grid >= 0 && Grid <= 3, "false");
    View->FGridPlane = static_cast<TRVLGridPlane>(Grid);
    const int Shade = TForm_ViewPortSettings::ItemIndex(Dialog->RadioGroup_ModelAppearence);
    RVL_MAIN_CHECK(Shade >= 0 && Shade <= 2, "false");
    View->FShadeModel = static_cast<std::uint8_t>(Shade);
    auto Read = [](TRVLEdit *X, TRVLEdit *Y, TRVLEdit *Z) {
      return Vector3D(X->Value(), Y->Value(), Z->Value());
    };
    View->Camera().SetPosition(
        Read(Dialog->RVLEdit_PositionX, Dialog->RVLEdit_PositionY, Dialog->RVLEdit_PositionZ));
    View->Camera().SetLookAt(
        Read(Dialog->RVLEdit_LookAtX, Dialog->RVLEdit_LookAtY, Dialog->RVLEdit_LookAtZ));
    View->Camera().SetRollAngle(static_cast<float>(Dialog->RVLSpinEdit_RollAngle->GetValue()));
    const Vector3D Sky = Read(Dialog->RVLEdit_SkyX, Dialog->RVLEdit_SkyY, Dialog->RVLEdit_SkyZ);
    View->Camera().SetSky(Sky);
    const int Projection = TForm_ViewPortSettings::ItemIndex(Dialog->RadioGroup_Projection);
    if (Projection == 0)
      View->Projection().SetProjectionMode(pmOrthogonal);
    else if (Projection == 1)
      View->Projection().SetProjectionMode(pmPerspective);
    else
      RVL_MAIN_CHECK(false, "false");
    View->SetLabel(Dialog->Edit_Caption->text().toStdString());
    View->FHideWorldAxes = Dialog->CheckBox_HideWorldAxes->isChecked();
    View->SetWorldAxesSize(static_cast<float>(Dialog->RVLEdit_WorldAxesSize->Value()));
    // Only the perspective view is tied to the render camera; for other views the work is done.
    // Without a change in the dialog no undo step is made.
    if (View == TavrelViewer->PerspectiveView && RenderCamera != nullptr && Dialog->Modified) {
      const int F = Scene()->Frame();
      auto *Command = new TRVLEditRenderCameraCommand(RenderCamera, F);
      Command->OnRestore = [this](TRVLEditRenderCameraCommand *ACommand) {
        EditRenderCameraCommandDone(ACommand);
      };
      // Pushed before the first write to the render camera, so that all the changes below fall
      // under this one command.
      UndoRedoManager.PushCommand(Command);
      bool Animated = false;
      // No size is written, as none is read from the dialog above; the camera type can therefore
      // be set after this call, though the size written would depend on it.
      WriteBackRenderCamera(View, true, true, false, false, false, Animated);
      RenderCamera->RollAngle().SetValue(View->Camera().FRollAngle, F);
      // The largest component first, so that the camera never holds a sky of zeros on the way.
      int Largest = 0;
      // From a sky of (0, 1, 0) to (0, 0, 1), writing in the order X, Y, Z would pass through (0,
      // 0, 0). Here Z is largest and goes first, giving (0, 1, 1) and then (0, 0, 1). The loop
      // below writes it once more, which changes nothing.
      for (int I = 1; I < 3; ++I)
        if (std::fabs(Sky[I]) > std::fabs(Sky[Largest]))
          Largest = I;
      void (PCamera::*SetSky[3])(float) = {&PCamera::SetSkyX, &PCamera::SetSkyY, &PCamera::SetSkyZ};
      (RenderCamera->*SetSky[Largest])(static_cast<float>(Sky[Largest]));
      for (int I = 0; I < 3; ++I)
        (RenderCamera->*SetSky[I])(static_cast<float>(Sky[I]));
      // The dialog knows two projections, so a render camera of another type becomes orthogonal or
      // perspective here.
      RenderCamera->SetCameraType(Projection == 0 ? PCamera::ctOrthogonal : PCamera::ctPerspective);
      RefreshAfterCameraWriteBack(Animated);
    }
  }
  InvalidateViews();
}

// Frames the whole scene or the selected object, told apart by the sender's object name; another
// name fails the check. The view's camera is first shifted sideways to face the middle of the box,
// then sized or moved along its line of sight, and the result is written to the render camera if
// the view shows it.
void TForm_Main::MenuItem_ViewsLabelMenu_FrameSelectedClick(QObject *Sender) {
  TRVLTavrelView *View = TavrelViewer->WorkingView();
  RVL_MAIN_CHECK(View != nullptr, "TavrelViewer->WorkingView != NULL");
  const int F = Scene()->Frame();
  const QString Name = Sender != nullptr ? Sender->objectName() : QString();
  const bool FrameScene = Name == QStringLiteral("MenuItem_ViewsLabelMenu_FrameScene");
  PBoundingBox Box;
  if (Name == QStringLiteral("MenuItem_ViewsLabelMenu_FrameSelected")) {
    PObject *Object = SelectionInfo.Object();
    if (Object == nullptr)
      return;
    // The object's box comes without its transformation, so the matrix for this frame is applied
    // to place it in the scene before it is measured.
    Object->GetUntransformedBoundingBox(Box, F);
    Matrix4D M;
    Object->LoadModelViewMatrix(Scene(), M, F);
    Box.Transform(M);
  } else {
    RVL_MAIN_CHECK(FrameScene, "false");
    Scene()->GetUntransformedBoundingBox(Box, F);
  }
  // A box that holds nothing has no size to frame. Leaving before the command is pushed keeps an
  // empty step out of the undo list.
  if (!Box.Initialized())
    return;
  const bool RenderCameraView = View == TavrelViewer->PerspectiveView && RenderCamera != nullptr;
  if (RenderCameraView) {
    auto *Command = new TRVLEditRenderCameraCommand(RenderCamera, F);
    Command->OnRestore = [this](TRVLEditRenderCameraCommand *ACommand) {
      EditRenderCameraCommandDone(ACommand);
    };
    UndoRedoManager.PushCommand(Command);
  }
  const Vector3D Extents = Box.Extents();
  // The largest extent stands for the whole box, so the result does not depend on the viewing
  // direction. Extents of 2, 4 and 1 give S = 4, and the factor 1.1 * 0.5 used below makes this a
  // half size of 2.2, with a margin of a tenth.
  const double S = std::max({std::fabs(Extents[0]), std::fabs(Extents[1]), std::fabs(Extents[2])});
  const Vector3D K = Box.Center();
  TRVLCamera &Camera = View->Camera();
  TRVLProjection &Projection = View->Projection();
  // Moves position and look-at sideways so that K lies on the line of sight.
  auto Centre = [&Camera, &K] {
    // Takes the parts of D along Up and Right and leaves out the part along the sight. With the
    // camera at the origin looking along Z and K = (3, 2, 10), Shift is (3, 2, 0), and K then lies
    // straight ahead at 10. Both points get the same shift, so direction and look-at distance
    // stay.
    const Vector3D P = Camera.FPosition;
    const Vector3D Up = Camera.GetUp();
    const Vector3D Right = Camera.GetRight();
    const Vector3D D = LabelMenuDifference(K, P);
    const Vector3D Shift = LabelMenuSum(LabelMenuScaled(Up, LabelMenuDot(D, Up)),
                                        LabelMenuScaled(Right, LabelMenuDot(D, Right)));
    Camera.SetPosition(LabelMenuSum(P, Shift));
    Camera.SetLookAt(LabelMenuSum(Camera.FLookAt, Shift));
  };
  auto Length = [](const Vector3D &V) { return std::sqrt(LabelMenuDot(V, V)); };
  bool Animated = false;
  if (Projection.ProjectionMode() == pmOrthogonal) {
    // The radius is half of the view's shorter side, so no correction for the aspect is needed,
    // unlike in the perspective branch.
    Projection.SetRadius(static_cast<float>(S * 1.1 * 0.5));
    Centre();
    // Distance does not change the size of an orthogonal picture, so the camera moves only if the
    // box's middle is nearer than the near plane. With Near = 1 and the middle 0.4 ahead, D is
    // -0.6 and the camera backs off by 0.6.
    const double D = Length(LabelMenuDifference(K, Camera.FPosition)) - Projection.Near();
    if (D < 0)
      Camera.SetPosition(LabelMenuSum(Camera.FPosition, LabelMenuScaled(Camera.GetSight(), D)));
    if (RenderCameraView) {
      // The perspective view previews the render camera as its kind says: the size written
      // is the one of that kind.
      WriteBackRenderCamera(View, true, true, true, false, false, Animated);
      RefreshAfterCameraWriteBack(Animated);
    } else {
      View->update();
    }
  } else {
    // R is the radius of a sphere that has to fit the view. Fovy is the vertical angle, so in a
    // view narrower than high the width is the limit and R is enlarged: 2.2 at an aspect of 0.5
    // becomes 4.4.
    double R = S * 1.1 * 0.5;
    const double Aspect = View->GetAspectRatio();
    if (Aspect < 1)
      R /= Aspect;
    Centre();
    // The distance at which the edges of the view touch the sphere: for R = 4.4 and a Fovy of 60,
    // 4.4 / sin 30 = 8.8.
    double Distance = R / std::sin(Projection.Fovy() * LabelMenuPi / 360.0);
    // Keeps the near side of the sphere from being cut off. With Near = 5 the 8.8 leaves only 4.4
    // in front of it, so the distance becomes 9.4.
    if (Distance - R < Projection.Near())
      Distance = R + Projection.Near();
    // Needs Centre() to have run, since only then does the distance to K lie along the sight. A
    // positive M moves forward: from 20 away to 8.8 it is 11.2; a negative one moves back. The
    // look-at point moves along, which keeps it ahead of the camera.
    const double M = Length(LabelMenuDifference(K, Camera.FPosition)) - Distance;
    const Vector3D Move = LabelMenuScaled(Camera.GetSight(), M);
    Camera.SetPosition(LabelMenuSum(Camera.FPosition, Move));
    Camera.SetLookAt(LabelMenuSum(Camera.FLookAt, Move));
    if (RenderCameraView) {
      WriteBackRenderCamera(View, true, true, true, false, false, Animated);
      RefreshAfterCameraWriteBack(Animated);
    } else {
      View->update();
    }
  }
  if (FrameScene && SelectionInfo.Object() != nullptr && SelectionInfo.Object() == RenderCamera)
    ReloadObjectDialogs();
}

} // namespace RVL
