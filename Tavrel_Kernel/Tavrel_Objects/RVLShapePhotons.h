#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>

namespace RVL {

// A shape's POV-Ray "photons" block: whether the shape is a photon target (with a spacing
// multiplier), whether it reflects, refracts and collects photons, and whether photons pass
// through it. A shape holds at most one and writes it at the end of its block.
class TAVREL3D_KERNEL_API PShapePhotons : public PObjectProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PShapePhotons &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PShapePhotons &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PShapePhotons *Owner() const override;
    void InsertTo(PObject::PInterface &Parent) override;
    // A shape accepts photons only while it has none.
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PShapePhotons &FOwner;
  };

  // Refraction, reflection and collect on; not a target; no pass-through; multiplier 1.
  explicit PShapePhotons(const PObjectPropertyInterfaceInfo &AInfo);
  // The six values; no parent.
  PShapePhotons(const PShapePhotons &rhs);
  PShapePhotons &operator=(const PShapePhotons &) = delete;
  ~PShapePhotons() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Stores the multiplier as read; only the setter clamps.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  bool Refraction() const { return FRefraction; }
  void SetRefraction(bool rhs) { FRefraction = rhs; }
  bool Reflection() const { return FReflection; }
  void SetReflection(bool rhs) { FReflection = rhs; }
  bool Target() const { return FTarget; }
  void SetTarget(bool rhs) { FTarget = rhs; }
  bool Collect() const { return FCollect; }
  void SetCollect(bool rhs) { FCollect = rhs; }
  bool PassThrough() const { return FPassThrough; }
  void SetPassThrough(bool rhs) { FPassThrough = rhs; }
  // 0.001 .. 100; written after "target" unless it is 1 to three decimals.
  float SpacingMultiplier() const { return FSpacingMultiplier; }
  void SetSpacingMultiplier(float rhs);

private:
  bool FRefraction;
  bool FReflection;
  bool FTarget;
  bool FCollect;
  bool FPassThrough;
  float FSpacingMultiplier;
  PInterface FInterface;
};

} // namespace RVL
