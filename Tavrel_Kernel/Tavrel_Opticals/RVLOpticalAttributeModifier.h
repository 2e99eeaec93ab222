#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomOpticalAttribute.h"

namespace RVL {

class PModel;

// A part that only exists inside an attribute (bodies, warps, turbulence, pattern transforms,
// reflection and the others). It is never declared: its attribute writes it in place, and it
// follows that attribute's rules for references and export.
class TAVREL3D_KERNEL_API POpticalAttributeModifier : public PCustomOpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public PCustomOpticalAttribute::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // The owner's name.
    std::string Caption() const override;
    int ImageIndex() const override;
    // The parent's, or the empty text and -1 without parent.
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    bool CanDelete() const override;
    POptical *Clone() const override;
  };

  POpticalAttributeModifier();
  POpticalAttributeModifier(const POpticalAttributeModifier &rhs);
  ~POpticalAttributeModifier() noexcept(false) override;

  PInterface &Interface() override = 0;
  // The parent's top-level attribute, or null without parent.
  POpticalAttribute *GetOpticalAttribute() override;
  // Answered by the top-level attribute; true without one.
  bool OkToReferTo(POpticalAttribute *rhs) override;
  bool OkToReferTo(PModel *rhs) override;
  // As the top-level attribute; no without one.
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override;
};

} // namespace RVL
