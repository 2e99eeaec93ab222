#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>

namespace RVL {

// How one of the modeller's four views looked when the scene was saved: its camera, projection,
// grid, shading, world axes and window placement, so that a reopened scene can show its views as
// they were. The window rectangle and the maximized flag start at 0 and false; the modeller sets
// them before every save.
class TAVREL3D_KERNEL_API PViewPort : public PPersistent {
public:
  enum Projection_Mode : std::uint8_t { pmPerspective = 0, pmOrthogonal = 1 };
  // gpDefault is the view's own default grid.
  enum Grid_Plane : std::uint8_t { gpNone = 0, gpXY = 1, gpYZ = 2, gpZX = 3, gpDefault = 4 };
  enum Shade_Model : std::uint8_t { smSmooth = 1, smFlat = 2, smWireframe = 3 };

  // The world axes are never drawn shorter or longer than this.
  static constexpr float MinWorldAxesSize = 0.001f;
  static constexpr float MaxWorldAxesSize = 1000000.0f;

  PViewPort();
  // Copies every field, caption, rectangle and maximized flag included.
  PViewPort(const PViewPort &rhs);
  PViewPort &operator=(const PViewPort &rhs);
  ~PViewPort() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Reads the layout of the filer's file version: the sky from 10121, the shading from 10070, the
  // world axes from 10090; the grid only when the chunk goes on after the maximized flag. A stored
  // projection other than 0 or 1 fails the check "false"; an unknown grid reads as gpDefault and
  // an unknown shading as smSmooth.
  void Load(PFiler &filer) override;

  Projection_Mode ProjectionMode() const { return FProjectionMode; }
  // Fails a check for a value outside the enumeration.
  void SetProjectionMode(Projection_Mode rhs);
  Grid_Plane GridPlane() const { return FGridPlane; }
  // Fails a check for a value outside the enumeration.
  void SetGridPlane(Grid_Plane rhs);
  Shade_Model ShadeModel() const { return FShadeModel; }
  // Fails a check for a value outside the enumeration.
  void SetShadeModel(Shade_Model rhs);

  double LookAtX() const { return FLookAtX; }
  void SetLookAtX(double rhs) { FLookAtX = rhs; }
  double LookAtY() const { return FLookAtY; }
  void SetLookAtY(double rhs) { FLookAtY = rhs; }
  double LookAtZ() const { return FLookAtZ; }
  void SetLookAtZ(double rhs) { FLookAtZ = rhs; }
  double EyeX() const { return FEyeX; }
  void SetEyeX(double rhs) { FEyeX = rhs; }
  double EyeY() const { return FEyeY; }
  void SetEyeY(double rhs) { FEyeY = rhs; }
  double EyeZ() const { return FEyeZ; }
  void SetEyeZ(double rhs) { FEyeZ = rhs; }
  double SkyX() const { return FSkyX; }
  void SetSkyX(double rhs) { FSkyX = rhs; }
  double SkyY() const { return FSkyY; }
  void SetSkyY(double rhs) { FSkyY = rhs; }
  double SkyZ() const { return FSkyZ; }
  void SetSkyZ(double rhs) { FSkyZ = rhs; }
  double RollAngle() const { return FRollAngle; }
  void SetRollAngle(double rhs) { FRollAngle = rhs; }
  double FovY() const { return FFovY; }
  void SetFovY(double rhs) { FFovY = rhs; }
  double Radius() const { return FRadius; }
  void SetRadius(double rhs) { FRadius = rhs; }

  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &rhs) { FCaption = rhs; }
  int Left() const { return FLeft; }
  void SetLeft(int rhs) { FLeft = rhs; }
  int Right() const { return FRight; }
  void SetRight(int rhs) { FRight = rhs; }
  int Top() const { return FTop; }
  void SetTop(int rhs) { FTop = rhs; }
  int Bottom() const { return FBottom; }
  void SetBottom(int rhs) { FBottom = rhs; }
  bool Maximized() const { return FMaximized; }
  void SetMaximized(bool rhs) { FMaximized = rhs; }
  bool HideWorldAxes() const { return FHideWorldAxes; }
  void SetHideWorldAxes(bool rhs) { FHideWorldAxes = rhs; }
  float WorldAxesSize() const { return FWorldAxesSize; }
  // Never refuses: below MinWorldAxesSize (or not a number) gives MinWorldAxesSize, above
  // MaxWorldAxesSize gives MaxWorldAxesSize.
  void SetWorldAxesSize(float rhs);

private:
  Projection_Mode FProjectionMode;
  Grid_Plane FGridPlane;
  Shade_Model FShadeModel;
  double FLookAtX, FLookAtY, FLookAtZ;
  double FEyeX, FEyeY, FEyeZ;
  double FSkyX, FSkyY, FSkyZ;
  double FRollAngle;
  double FFovY;
  double FRadius;
  std::string FCaption;
  int FLeft, FRight, FTop, FBottom;
  bool FMaximized;
  bool FHideWorldAxes;
  float FWorldAxesSize;
};

} // namespace RVL
