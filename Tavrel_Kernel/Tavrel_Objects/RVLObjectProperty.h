#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

#include <string>

namespace RVL {

// What the program fills for each class of object properties.
struct TAVREL3D_KERNEL_API PObjectPropertyInterfaceInfoInitStruct {
  int ImageIndex = -1;
  // For example "photons", "ik", "comment", "global settings".
  std::string Caption;
  TRVLCustomPopupDialog *PopupDialog = nullptr;
};

// The per-class record of a class of object properties: its glyph, its caption and the popup
// dialog that edits its properties.
class TAVREL3D_KERNEL_API PObjectPropertyInterfaceInfo : public PInterfaceInfo {
public:
  explicit PObjectPropertyInterfaceInfo(const PObjectPropertyInterfaceInfoInitStruct &Init);
  PObjectPropertyInterfaceInfo(const PObjectPropertyInterfaceInfo &rhs);
  PObjectPropertyInterfaceInfo &operator=(const PObjectPropertyInterfaceInfo &) = delete;
  ~PObjectPropertyInterfaceInfo() override;

  TRVLCustomPopupDialog *PopupDialog() const override;

private:
  TRVLCustomPopupDialog *FPopupDialog;

public:
  int ImageIndex;
  std::string Caption;
};

// The base of the items attached to one object without being children in the tree: the
// comment, photons, inverse kinematics, the scene's settings and the plug-in properties. The
// parent is set and cleared only by the object's RegisterProperty and UnregisterProperty.
class TAVREL3D_KERNEL_API PObjectProperty : public PProperty {
  friend class PObject; // keeps the parent in step with its registration

public:
  // The root of the property interfaces. A property's InsertTo and CanInsertTo call the parent
  // interface's operation for the property's kind with the owner.
  class TAVREL3D_KERNEL_API PInterface : public PItem::PInterface {
  public:
    explicit PInterface(const PObjectPropertyInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    const PObjectPropertyInterfaceInfo &Info() const override;
    std::string Caption() const override;
    int ImageIndex() const override;
    // The parent object's; "" and -1 without a parent.
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Detaches the owner from its object; the caller owns it then.
    void DetachFromParent() override;
    Item_Kind ItemKind() const override;
    // The parent object's scene; null without a parent.
    PScene *Scene() override;
    virtual void InsertTo(PObject::PInterface &Parent) = 0;
    virtual Insert_Result CanInsertTo(PObject::PInterface &Parent) = 0;

  protected:
    PObjectProperty &OwnerProperty() const;

  private:
    const PObjectPropertyInterfaceInfo &FInfo;
  };

  PObjectProperty();
  // A copy has no parent.
  PObjectProperty(const PObjectProperty &rhs);
  PObjectProperty &operator=(const PObjectProperty &) = delete;
  ~PObjectProperty() noexcept(false) override;

  // A property refers to items on behalf of its object: the parent's answer; true without one.
  bool OkToReferTo(POpticalAttribute *rhs) override;
  bool OkToReferTo(PModel *rhs) override;
  // Exported exactly when the parent is.
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override;
  PInterface &Interface() override = 0;

  // A new copy without parent.
  virtual PObjectProperty *Clone() const = 0;
  virtual PObject *Parent() const;

private:
  PObject *FParent;
};

} // namespace RVL
