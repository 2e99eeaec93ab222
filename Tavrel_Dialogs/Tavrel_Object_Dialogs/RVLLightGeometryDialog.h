#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

class PLight;

// The "Light Source Geometry" roll-up of a light, which is the light's inner-transform dialog,
// and its ten handles in the views, under pick names 0-9: four on the edge of the radius cone
// (0-3, at azimuths 0°, 90°, 180°, 270°), four on the falloff cone (4-7, at 45° + 90°i), the
// point_at point (8, on spot and cylindrical lights and parallel ones) and the location (9).
// Cone handles lie on the sphere around the location through the point_at point (radius at
// least 1) and are hidden on a locked light. A drag is one undo step; a click changes nothing.
class TRVLLightGeometryDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  // The drag of the location or the point_at point.
  class TRVLPointAt_Location_Command : public TRVLPointTransformDialog::TRVLVectorCommand {
  public:
    TRVLPointAt_Location_Command(PLight &ALight, PVectorParameter &AParameter);
    ~TRVLPointAt_Location_Command() override;

    PLight *Light;
  };

  explicit TRVLLightGeometryDialog(QObject *Owner = nullptr);
  ~TRVLLightGeometryDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  void DrawInnerObjectControls(int Frame) override;

  // The change of a cone's half-angle, in degrees, that takes the handle at Azimuth (radians) on
  // the cone of half-angle Angle (degrees) along the displacement (MX, MY, MZ) of the light's
  // space: the handle moved by the parts of the displacement along its radial direction and the
  // cone's axis lies at a new angle from the axis. Motion across its radial plane does not count.
  double GetRadiusIncrement(float Angle, float Azimuth, float MX, float MY, float MZ, int Frame);

  // Where handle Index is, in the light's space, at Frame.
  Vector3D HandlePosition(PModel &Shape, int Index, int Frame) override;

protected:
  PModel *CheckedShape() override;
  int HandleCount() override { return 10; }
  std::string HandleCaption(int) override { return std::string(); }
  void DrawOutline(PModel &, int) override {}
  bool DragNeedsSelection() override { return true; }
  TFloatCommand *NewDragCommand(int Handle) override;
  PFloatParameter &DragParameter(TFloatCommand &ACommand) override;
  double DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY, float DZ) override;
  TRVLCustomUndoRedoManager::TRVLCommand *StartDrag(int Handle, int Frame) override;
  void MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX, float DY,
                float DZ) override;
};

namespace Rvllightgeometrydialog {
void Register();
} // namespace Rvllightgeometrydialog

} // namespace RVL
