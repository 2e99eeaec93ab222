#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

class POpticalAttribute;

// A POV-Ray camera: a top-level model placed by a point transform (its location) and aimed at an
// animatable look_at point, turned by a roll angle about its line of sight, with a sky vector that
// fixes what is up. It is never rendered as an object (always hidden from render); the views
// draw it as a small camera body with its viewing volume, and the script gets a camera block.
//
// The direction frame (sight, up, right) is a cache recomputed for a frame by Update, which every
// reader of it runs first.
class TAVREL3D_KERNEL_API PCamera : public PModel {
public:
  enum Camera_Type : std::uint8_t {
    ctPerspective = 0,
    ctOrthogonal = 1,
    // Values 2 to 6 come only from scene files; the kernel never names them.
    ctCylindrical = 7
  };
  enum Cylindrical_Camera_Type : std::uint8_t {
    ctVertical = 0,
    // Values 1 and 2 are stored and loaded only.
    ctHorizontalFixedViewPoint = 3
  };
  enum Preview_Camera_Type : std::uint8_t { ptPerspective = 0, ptOrthogonal = 1 };

  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    PInterface(PCamera &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PCamera &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PCamera *Owner() const override;
    // Horizontal range, fovx, location x, y, z, look_at x, y, z, roll, focal point x, y, z.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;
    bool IsCamera() const override;
    // A camera is never rendered, so the program offers no visible-in-render switch.
    bool UseVisibleInRenderFlag() const override;

  private:
    PCamera &FOwner;
  };

  explicit PCamera(const PObjectInterfaceInfo &Info);
  // Registers the copy as an observer of the same normal.
  PCamera(const PCamera &rhs);
  ~PCamera() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Checks the three type values; the normal's name needs the camera in a scene whose normals
  // are already loaded.
  void Load(PFiler &filer) override;
  // Drops the normal when it leaves.
  void DoRemoveSubject(PItem *Item) override;
  PInterface &Interface() override { return FInterface; }
  // Declaration, reference or inline block, as for every model.
  void ExportPov(PPovStream &S) const override;
  // The body and the viewing volume, unlit and as lines; nothing in the view that looks through
  // this camera.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;
  PModel *Clone() const override;
  // Checks the name free in Scene first, so a conflict changes nothing.
  void SetScene(PScene *Scene) override;

  virtual const PPointTransform &Transform() const { return FLocation; }
  virtual PPointTransform &Transform() { return FLocation; }

  // The camera block itself.
  void DoExportPov(PPovStream &S) const;

  PConstrainedFloatParameter &Fovx() { return FFovx; }
  const PConstrainedFloatParameter &Fovx() const { return FFovx; }
  PLowerLimitedParameter &HorizontalRange() { return FHorizontalRange; }
  const PLowerLimitedParameter &HorizontalRange() const { return FHorizontalRange; }
  PVectorParameter &LookAt() { return FLookAt; }
  const PVectorParameter &LookAt() const { return FLookAt; }
  PVectorParameter &FocalPoint() { return FFocalPoint; }
  const PVectorParameter &FocalPoint() const { return FFocalPoint; }
  PFloatParameter &RollAngle() { return FRoll; }
  const PFloatParameter &RollAngle() const { return FRoll; }

  // Number setters never fail: they clamp.
  float AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(float rhs);
  int Samples() const { return FSamples; }
  void SetSamples(int rhs);
  float Confidence() const { return FConfidence; }
  void SetConfidence(float rhs);
  float Variance() const { return FVariance; }
  void SetVariance(float rhs);
  float Aperture() const { return FAperture; }
  void SetAperture(float rhs);
  bool UseFocalBlur() const { return FUseFocalBlur; }
  void SetUseFocalBlur(bool rhs) { FUseFocalBlur = rhs; }

  Camera_Type CameraType() const { return FCameraType; }
  // Every type above ctOrthogonal is stored as ctOrthogonal.
  void SetCameraType(Camera_Type rhs);
  Cylindrical_Camera_Type CylindricalCameraType() const { return FCylindricalCameraType; }
  void SetCylindricalCameraType(Cylindrical_Camera_Type rhs);
  Preview_Camera_Type PreviewCameraType() const { return FPreviewCameraType; }
  void SetPreviewCameraType(Preview_Camera_Type rhs);
  // Whether the views show the camera with a perspective projection (else orthographic): the
  // camera's own projection, or the preview type for the types the views cannot show.
  bool IsPreviewPerspective() const;

  // The sky vector never becomes zero: a component set near zero while the other two are near
  // zero becomes +-0.001. Components are held within [-1000, 1000].
  float SkyX() const { return FSkyX; }
  float SkyY() const { return FSkyY; }
  float SkyZ() const { return FSkyZ; }
  void SetSkyX(float rhs);
  void SetSkyY(float rhs);
  void SetSkyZ(float rhs);

  // How far the direction leans off the view's axis, along the view's right and up, in lengths of
  // the direction: an imported camera without look_at whose direction is not square to its right
  // and up, through which the renderer shows an oblique view. Zero for cameras the modeller
  // makes; the lean turns and moves with the camera. Kept finite and within [-1000, 1000].
  float ShiftRight() const { return FShiftRight; }
  float ShiftUp() const { return FShiftUp; }
  void SetShift(float Right, float Up);
  // How far the view's up leans towards its right, in lengths of the part of up square to right:
  // an imported camera without look_at whose up and right are not square, which the renderer
  // shows as a sheared picture. Zero for cameras the modeller makes; kept as the shift is.
  float Shear() const { return FShear; }
  void SetShear(float rhs);

  // The ratio, the shift and the shear as precisely as a script gives them: the renderer reads
  // them as doubles, and a single-precision view moves an edge that falls on a pixel's centre to
  // the next pixel. A precise value counts while the single-precision field above still holds
  // its rounding, so that setting the field to another value leaves it, and putting the field
  // back (an undo, a render that adjusts the ratio for a while) restores it; otherwise, and for
  // cameras that never had one, these answer the field's own value. The setters clamp as the
  // fields' setters do, and set the fields to the rounded values.
  double PreciseAspectRatio() const;
  void SetPreciseAspectRatio(double rhs);
  double PreciseShiftRight() const;
  double PreciseShiftUp() const;
  void SetPreciseShift(double Right, double Up);
  double PreciseShear() const;
  void SetPreciseShear(double rhs);

  // The named normal the camera block names, or null. The camera observes it, and loses it when
  // the normal is deleted.
  POpticalAttribute *Normal() const { return FNormal; }
  void SetNormal(POpticalAttribute *rhs);

  // The direction frame at Frame (Update first).
  Vector3D Up(int Frame) const;
  Vector3D Right(int Frame) const;
  Vector3D Sight(int Frame) const;
  // Recomputes sight, up and right from location, look_at, sky and roll at Frame.
  void Update(int Frame) const;
  // Turn the cached frame in place, angles in degrees.
  void Yaw(double Angle) const;
  void Pitch(double Angle) const;
  void Roll(double Angle) const;

private:
  // The direction, up and right of a camera whose direction leans off its axis or whose up leans
  // towards its right.
  void ExportObliqueView(PPovStream &S, bool Mirrored) const;
  // Whether a precise value differs from its field, so that it is saved and its digits written.
  bool HoldsPreciseView() const;
  // Writes V with the digits ExactNumber writes when the camera holds a precise value, else as
  // the stream writes a vector.
  void ExportViewVector(PPovStream &S, const Vector3D &V) const;
  // The point looked at minus the location, at Frame.
  Vector3D Direction(int Frame) const;
  void SetSkyComponent(float &Component, float Value, float Other1, float Other2);

  POpticalAttribute *FNormal;
  bool FUseFocalBlur;
  float FAspectRatio;
  PConstrainedFloatParameter FFovx;
  PLowerLimitedParameter FHorizontalRange;
  int FSamples;
  float FConfidence;
  float FVariance;
  PVectorParameter FFocalPoint;
  float FAperture;
  Camera_Type FCameraType;
  Cylindrical_Camera_Type FCylindricalCameraType;
  Preview_Camera_Type FPreviewCameraType;
  PPointTransform FLocation;
  mutable Vector3D FUp;
  mutable Vector3D FRight;
  mutable Vector3D FSight;
  PVectorParameter FLookAt;
  PFloatParameter FRoll;
  float FSkyX;
  float FSkyY;
  float FSkyZ;
  float FShiftRight;
  float FShiftUp;
  float FShear;
  double FPreciseAspectRatio;
  double FPreciseShiftRight;
  double FPreciseShiftUp;
  double FPreciseShear;
  PInterface FInterface;
};

} // namespace RVL
