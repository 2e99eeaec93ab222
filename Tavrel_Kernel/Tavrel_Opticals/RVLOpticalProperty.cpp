/*
 * Implements items that hang on an optical attribute without being opticals themselves. Most
 * answers about context (scene, top-level caption and image, permitted references, export) are
 * passed on to the parent, with a neutral answer when there is none. The parent link is only read
 * here; PCustomOpticalAttribute, a friend, maintains it.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomOpticalAttribute.h"

namespace RVL {

// Stores just the address of the record, which therefore has to outlive this interface and its
// copies.
POpticalProperty::PInterface::PInterface(const POpticalPropertyInterfaceInfo &AInfo)
    : FInfo(&AInfo) {}

POpticalProperty::PInterface::PInterface(const PInterface &rhs)
    : PItem::PInterface(rhs), FInfo(rhs.FInfo) {}

POpticalProperty::PInterface::~PInterface() {}

const POpticalPropertyInterfaceInfo &POpticalProperty::PInterface::Info() const { return *FInfo; }

std::string POpticalProperty::PInterface::Caption() const { return FInfo->Caption; }

int POpticalProperty::PInterface::ImageIndex() const { return FInfo->ImageIndex; }

std::string POpticalProperty::PInterface::TopLevelCaption() const {
  PCustomOpticalAttribute *MyParent = OwnerProperty().Parent();
  return MyParent == nullptr ? std::string() : MyParent->Interface().TopLevelCaption();
}

int POpticalProperty::PInterface::TopLevelImageIndex() const {
  PCustomOpticalAttribute *MyParent = OwnerProperty().Parent();
  return MyParent == nullptr ? -1 : MyParent->Interface().TopLevelImageIndex();
}

void POpticalProperty::PInterface::DetachFromParent() {
  POpticalProperty &Owner = OwnerProperty();
  // The parent does the removal because it also has to clear its link to the property.
  if (Owner.Parent() != nullptr)
    Owner.Parent()->RemoveProperty(&Owner);
}

Item_Kind POpticalProperty::PInterface::ItemKind() const { return itOptical; }

PScene *POpticalProperty::PInterface::Scene() {
  PCustomOpticalAttribute *MyParent = OwnerProperty().Parent();
  return MyParent == nullptr ? nullptr : MyParent->Scene();
}

// The cast relies on this interface belonging to a POpticalProperty; it is not checked at run
// time.
POpticalProperty &POpticalProperty::PInterface::OwnerProperty() const {
  return *static_cast<POpticalProperty *>(Owner());
}

POpticalProperty::POpticalProperty() : FParent(nullptr) {}

// The parent link is not copied, since the parent of rhs has not registered the new object.
POpticalProperty::POpticalProperty(const POpticalProperty &rhs)
    : PProperty(rhs), FParent(nullptr) {}

POpticalProperty::~POpticalProperty() noexcept(false) {}

bool POpticalProperty::OkToReferTo(POpticalAttribute *rhs) {
  // A property without a parent accepts the reference, so it can be set up before it is attached.
  return FParent == nullptr || FParent->OkToReferTo(rhs);
}

bool POpticalProperty::OkToReferTo(PModel *rhs) {
  return FParent == nullptr || FParent->OkToReferTo(rhs);
}

PExportAnswer POpticalProperty::OwnExportAnswer(int, std::vector<const PItem *> &Deciders) const {
  if (FParent == nullptr)
    return PExportAnswer::No;
  // The decision is left to the parent: it is listed as a decider, and the answer says to follow
  // the listed items.
  Deciders.push_back(FParent);
  return PExportAnswer::AsAnyOf;
}

} // namespace RVL
