#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLNonZeroVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include <cstdint>
#include <vector>

namespace RVL {

class PColorMap;

// The POV-Ray rainbow: a scene-level atmospheric effect of a direction, an angle, a width, a
// distance, a jitter, an up vector, an arc and a falloff angle, coloured by one of the scene's
// named colour maps, which it observes while it refers to it. It draws nothing and has no
// transform; its outputs are its chunk and its rainbow block.
class TAVREL3D_KERNEL_API PRainbow : public PModel {
public:
  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    PInterface(PRainbow &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PRainbow &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PRainbow *Owner() const override;
    // angle, width, distance, jitter, arc_angle, falloff_angle, direction x, y, z, up x, y, z.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // Null: a rainbow has no transform.
    PTransform *Transform() override;

  private:
    PRainbow &FOwner;
  };

  explicit PRainbow(const PObjectInterfaceInfo &Info);
  // Shares rhs's colour map.
  PRainbow(const PRainbow &rhs);
  ~PRainbow() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The eight parameters, then the colour map's name (empty without one).
  void Save(PFiler &filer) const override;
  // A map name the scene does not hold leaves the rainbow without a map.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PModel *Clone() const override;
  void SetScene(PScene *Scene) override;

  PNonZeroVectorParameter &Direction() { return FDirection; }
  const PNonZeroVectorParameter &Direction() const { return FDirection; }
  PNonZeroVectorParameter &Up() { return FUp; }
  const PNonZeroVectorParameter &Up() const { return FUp; }
  PFloatParameter &Angle() { return FAngle; }
  const PFloatParameter &Angle() const { return FAngle; }
  PFloatParameter &Width() { return FWidth; }
  const PFloatParameter &Width() const { return FWidth; }
  PFloatParameter &Distance() { return FDistance; }
  const PFloatParameter &Distance() const { return FDistance; }
  PFloatParameter &Jitter() { return FJitter; }
  const PFloatParameter &Jitter() const { return FJitter; }
  PConstrainedFloatParameter &ArcAngle() { return FArcAngle; }
  const PConstrainedFloatParameter &ArcAngle() const { return FArcAngle; }
  PConstrainedFloatParameter &FalloffAngle() { return FFalloffAngle; }
  const PConstrainedFloatParameter &FalloffAngle() const { return FFalloffAngle; }

  PColorMap *ColorMap() const { return FColorMap; }
  // Observes Map instead of the current one.
  void SetColorMap(PColorMap *Map);

  // The rainbow block itself.
  void DoExportPov(PPovStream &S) const;

protected:
  // Lets go of the colour map when it goes away.
  void DoRemoveSubject(PItem *Subject) override;

private:
  PColorMap *FColorMap;
  PNonZeroVectorParameter FDirection;
  PNonZeroVectorParameter FUp;
  PFloatParameter FAngle;
  PFloatParameter FWidth;
  PFloatParameter FDistance;
  PFloatParameter FJitter;
  PConstrainedFloatParameter FArcAngle;
  PConstrainedFloatParameter FFalloffAngle;
  PInterface FInterface;
};

} // namespace RVL
