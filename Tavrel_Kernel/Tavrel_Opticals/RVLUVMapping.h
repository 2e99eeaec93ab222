#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"

#include <cstdint>

namespace RVL {

// The "uv_mapping" switch of a pigment, normal or texture: its presence alone is the setting.
class TAVREL3D_KERNEL_API PUVMapping : public POpticalProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalProperty::PInterface {
  public:
    PInterface(PUVMapping &AOwner, const POpticalPropertyInterfaceInfo &AInfo);
    PInterface(PUVMapping &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PUVMapping *Owner() const override;
    // Through the target's UV-mapping pair; an optical has at most one, so there is no index.
    void InsertTo(POptical::PInterface &Target) override;
    Insert_Result CanInsertTo(POptical::PInterface &Target) override;

  private:
    PUVMapping &FOwner;
  };

  explicit PUVMapping(const POpticalPropertyInterfaceInfo &AInfo);
  PUVMapping(const PUVMapping &rhs);
  ~PUVMapping() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Nothing: the chunk holds only its frame.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PUVMapping *Clone() const override;

private:
  PInterface FInterface;
};

} // namespace RVL
