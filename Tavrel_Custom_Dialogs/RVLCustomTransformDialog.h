#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLTransformDialogSupport.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"

namespace RVL {

// The base of the point, line and solid transform dialogs, to which the main window forwards the
// drags of the views' manipulators. Every drag operation does nothing here and the scaling axis
// is not turned; a concrete dialog records a whole drag as one command between
// DoOnStartMouseEdition and DoOnFinishMouseEdition, and lists in FMouseEditionModes the
// manipulators the host offers for its objects.
class TAVREL3D_CONTROLS_API TRVLCustomTransformDialog : public TRVLCustomObjectDialog,
                                                        public TRVLSnapRequests {
  Q_OBJECT

public:
  explicit TRVLCustomTransformDialog(QObject *Owner = nullptr);
  ~TRVLCustomTransformDialog() override;

  // Overwrites Angles with zeros.
  virtual void GetScalingAxisRotationAngles(Vector3D &Angles, int Frame);
  // The path of the object's animated placement at Frame, the key at SelectedFrame (-1: none)
  // drawn selected; nothing here.
  virtual void DrawPathSpline(int Frame, int SelectedFrame);
  virtual void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                                     int Frame);
  virtual void DoOnFinishMouseEdition();
  virtual void DoOnMouseRotation(const Matrix4D &Matrix);
  virtual void DoOnMouseRotateScaleAxis(const Matrix4D &Matrix);
  virtual void DoOnMouseTranslation(float X, float Y, float Z);
  virtual void DoOnIkTargetPositioning(float X, float Y, float Z, const Vector3D &LineOfSight);
  virtual void DoOnMouseScale(float X, float Y, float Z);

  static void DrawPrettyPoint(float X, float Y, float Z, bool Selected, bool Inverted) {
    RVL::DrawPrettyPoint(X, Y, Z, Selected, Inverted);
  }

  // Empty after construction.
  TMouseEditionModes FMouseEditionModes;
};

// The base of the texture-axis transform dialog: the same drags on the axes of a texture while
// the texture edit mode is on, without inverse kinematics or paths.
class TAVREL3D_CONTROLS_API TRVLCustomTextureAxisTransformDialog : public TRVLCustomObjectDialog,
                                                                   public TRVLSnapRequests {
  Q_OBJECT

public:
  explicit TRVLCustomTextureAxisTransformDialog(QObject *Owner = nullptr);
  ~TRVLCustomTextureAxisTransformDialog() override;

  // Draws, in orange (1, 0.5, 0), the lattice of 75 segments from -2 to 2 along each axis
  // through every integer point (i, j), i and j from -2 to 2, of the other two axes. The frame
  // is not used here.
  virtual void DrawTextureAxis(int Frame);
  virtual void GetScalingAxisRotationAngles(Vector3D &Angles, int Frame);
  virtual void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                                     int Frame);
  virtual void DoOnFinishMouseEdition();
  virtual void DoOnMouseRotation(const Matrix4D &Matrix);
  virtual void DoOnMouseRotateScaleAxis(const Matrix4D &Matrix);
  virtual void DoOnMouseTranslation(float X, float Y, float Z);
  virtual void DoOnMouseScale(float X, float Y, float Z);

  TMouseEditionModes FMouseEditionModes;
};

} // namespace RVL
