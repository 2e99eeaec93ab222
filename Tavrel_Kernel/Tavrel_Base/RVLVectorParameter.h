#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>

namespace RVL {

class PPovStream;

// A point or direction of three float parameters x, y and z, each animatable on its own. The
// vector has no track or interface object of its own: its owners list the three components among
// their parameters. The vector may correct a component's value with the knowledge of the others
// (see PNonZeroVectorParameter).
class TAVREL3D_KERNEL_API PVectorParameter : public PPersistent {
public:
  // A component: a float parameter whose validation is finished by its vector.
  class TAVREL3D_KERNEL_API PCustomParameter : public PFloatParameter {
  public:
    PCustomParameter(PVectorParameter &owner, PCaption caption, double value, Parameter_Kind kind);
    PCustomParameter(PVectorParameter &owner, const PCustomParameter &other);
    ~PCustomParameter() noexcept(false) override;

    // The float parameter's clamp, then the vector's Validate with this component as sender.
    double Validate(double value, int frame) const override;

  private:
    PVectorParameter &FOwner;
  };

  using Parameter_Kind = PParameter::Parameter_Kind;

  // The components are captioned caption + ".x", ".y" and ".z"; the initial values pass only the
  // float parameter's clamp.
  PVectorParameter(PCaption caption, double x, double y, double z, Parameter_Kind kind);
  // Copies the components deeply, tracks included.
  PVectorParameter(const PVectorParameter &rhs);
  PVectorParameter &operator=(const PVectorParameter &) = delete;
  ~PVectorParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The three components' chunks, x, y, z; nothing else.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // The final say on a component's value; `sender` is the component being validated. Keeps the
  // value here.
  virtual double Validate(double value, int frame, const PFloatParameter *sender) const;

  PFloatParameter &X() { return FX; }
  const PFloatParameter &X() const { return FX; }
  PFloatParameter &Y() { return FY; }
  const PFloatParameter &Y() const { return FY; }
  PFloatParameter &Z() { return FZ; }
  const PFloatParameter &Z() const { return FZ; }

  // "< x, y, z >" with the components' values at the stream's frame; the owner writes any
  // keyword before it.
  void ExportPov(PPovStream &stream) const;

private:
  PCustomParameter FX;
  PCustomParameter FY;
  PCustomParameter FZ;
};

} // namespace RVL
