#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"

#include <string>

namespace RVL {

class PCustomOpticalAttribute;
class PModel;

// An item attached to a custom optical attribute that is not itself an optical (the UV mapping).
// Its parent sets and clears the link when it registers and unregisters it.
class TAVREL3D_KERNEL_API POpticalProperty : public PProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PItem::PInterface {
  public:
    explicit PInterface(const POpticalPropertyInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    const POpticalPropertyInterfaceInfo &Info() const override;
    std::string Caption() const override;
    int ImageIndex() const override;
    // The parent's, or the empty text and -1 without parent.
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Takes the property out of its parent (RemoveProperty); nothing without parent.
    void DetachFromParent() override;
    Item_Kind ItemKind() const override;
    PScene *Scene() override;
    // The second half of the double dispatch is the parent's operation for the property's kind.
    virtual void InsertTo(POptical::PInterface &Parent) = 0;
    virtual Insert_Result CanInsertTo(POptical::PInterface &Parent) = 0;

    POpticalProperty &OwnerProperty() const;

  private:
    const POpticalPropertyInterfaceInfo *FInfo;
  };

  POpticalProperty();
  // A copy has no parent.
  POpticalProperty(const POpticalProperty &rhs);
  POpticalProperty &operator=(const POpticalProperty &) = delete;
  ~POpticalProperty() noexcept(false) override;

  // Answered by the parent; true without parent.
  bool OkToReferTo(POpticalAttribute *rhs) override;
  bool OkToReferTo(PModel *rhs) override;
  // Only with a parent that must be exported.
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override;
  virtual POpticalProperty *Clone() const = 0;

  PCustomOpticalAttribute *Parent() const { return FParent; }

private:
  friend class PCustomOpticalAttribute;

  PCustomOpticalAttribute *FParent;
};

} // namespace RVL
