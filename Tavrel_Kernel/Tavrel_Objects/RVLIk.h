#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>

namespace RVL {

class Matrix4D;
class PLineTransform;

// The property that makes a group (a CSG object or a light group) a link of an inverse-kinematics
// chain. Per rotation axis of the group's own transform it holds whether the axis takes no part
// (locked), whether its rotation is kept within [Min, Max] degrees (constrained) and a damping
// factor in [0, 1]. The group sets the target transform, the one whose rotation the solver
// turns, when it takes the property and clears it when it lets it go. Writes no script.
class TAVREL3D_KERNEL_API PIk : public PObjectProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PIk &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PIk &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PIk *Owner() const override;
    // The object's InsertIk and CanInsertIk: groups take one, every other object refuses.
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PIk &FOwner;
  };

  // Limits -360 .. 360, nothing constrained or locked, no damping, no target transform.
  explicit PIk(const PObjectPropertyInterfaceInfo &AInfo);
  // The fifteen settings; no parent and no target transform.
  PIk(const PIk &rhs);
  PIk &operator=(const PIk &) = delete;
  ~PIk() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Maxima, minima, constrained flags, dampings, locked flags, X, Y, Z each.
  void Save(PFiler &filer) const override;
  // Files before version 10090 hold no settings. A stored maximum below its minimum is raised.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  PObjectProperty *Clone() const override;

  PLineTransform *TargetTransform() const { return FTargetTransform; }
  void SetTargetTransform(PLineTransform *rhs) { FTargetTransform = rhs; }

  // Each of these fails the check "FTargetTransform != NULL" without a target transform.
  // M <- M * Rz * Ry * Rx of the target's rotation at Frame.
  virtual void LoadRotationMatrix(Matrix4D &M, int Frame) const;
  // M <- M * R about that one axis, by the target's rotation value at Frame.
  virtual void LoadXRotationMatrix(Matrix4D &M, int Frame) const;
  virtual void LoadYRotationMatrix(Matrix4D &M, int Frame) const;
  virtual void LoadZRotationMatrix(Matrix4D &M, int Frame) const;
  // M <- M * T of the target's translation at Frame.
  virtual void LoadTranslationMatrix(Matrix4D &M, int Frame) const;
  // Adds the increments (degrees) to the target's rotation at Frame, X, then Y, then Z: a
  // locked axis is left alone, a constrained one is clamped to its limits. On an animated
  // parameter this sets or adds the key at Frame.
  virtual void AddRotationIncrements(float DX, float DY, float DZ, int Frame);

  // A maximum below the minimum becomes the minimum, a minimum above the maximum the maximum;
  // damping is clamped to [0, 1].
  double MaxX() const { return FMaxX; }
  double MaxY() const { return FMaxY; }
  double MaxZ() const { return FMaxZ; }
  void SetMaxX(double rhs) { FMaxX = rhs > FMinX ? rhs : FMinX; }
  void SetMaxY(double rhs) { FMaxY = rhs > FMinY ? rhs : FMinY; }
  void SetMaxZ(double rhs) { FMaxZ = rhs > FMinZ ? rhs : FMinZ; }
  double MinX() const { return FMinX; }
  double MinY() const { return FMinY; }
  double MinZ() const { return FMinZ; }
  void SetMinX(double rhs) { FMinX = rhs < FMaxX ? rhs : FMaxX; }
  void SetMinY(double rhs) { FMinY = rhs < FMaxY ? rhs : FMaxY; }
  void SetMinZ(double rhs) { FMinZ = rhs < FMaxZ ? rhs : FMaxZ; }
  bool ConstrainedX() const { return FConstrainedX; }
  bool ConstrainedY() const { return FConstrainedY; }
  bool ConstrainedZ() const { return FConstrainedZ; }
  void SetConstrainedX(bool rhs) { FConstrainedX = rhs; }
  void SetConstrainedY(bool rhs) { FConstrainedY = rhs; }
  void SetConstrainedZ(bool rhs) { FConstrainedZ = rhs; }
  bool LockedX() const { return FLockedX; }
  bool LockedY() const { return FLockedY; }
  bool LockedZ() const { return FLockedZ; }
  void SetLockedX(bool rhs) { FLockedX = rhs; }
  void SetLockedY(bool rhs) { FLockedY = rhs; }
  void SetLockedZ(bool rhs) { FLockedZ = rhs; }
  double DampingX() const { return FDampingX; }
  double DampingY() const { return FDampingY; }
  double DampingZ() const { return FDampingZ; }
  void SetDampingX(double rhs) { FDampingX = ClampDamping(rhs); }
  void SetDampingY(double rhs) { FDampingY = ClampDamping(rhs); }
  void SetDampingZ(double rhs) { FDampingZ = ClampDamping(rhs); }

private:
  static double ClampDamping(double rhs) { return rhs < 0.0 ? 0.0 : rhs > 1.0 ? 1.0 : rhs; }
  void CheckTarget() const;

  double FMaxX, FMaxY, FMaxZ;
  double FMinX, FMinY, FMinZ;
  bool FConstrainedX, FConstrainedY, FConstrainedZ;
  bool FLockedX, FLockedY, FLockedZ;
  double FDampingX, FDampingY, FDampingZ;
  PLineTransform *FTargetTransform;
  PInterface FInterface;
};

// What the two groups that carry the property share.
namespace IkSupport {
// The groups' SetIk: registers rhs with Group (which may throw, nothing changed), unregisters
// Held, stores rhs, clears the old property's target transform and gives the new one Target.
TAVREL3D_KERNEL_API void SetIk(PObject &Group, PIk *&Held, PIk *rhs, PLineTransform &Target);
// Writes the property as a chunk of its own when there is one.
TAVREL3D_KERNEL_API void SaveIk(PFiler &filer, const PIk *Held);
// Reads the property when the next chunk is one: made by the object-property factories, it
// replaces (and deletes) the one the group held.
TAVREL3D_KERNEL_API void LoadIk(PFiler &filer, PObject &Group, PIk *&Held, PLineTransform &Target);
} // namespace IkSupport

} // namespace RVL
