#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

namespace RVL {

PObjectPropertyInterfaceInfo::PObjectPropertyInterfaceInfo(
    const PObjectPropertyInterfaceInfoInitStruct &Init)
    : FPopupDialog(Init.PopupDialog), ImageIndex(Init.ImageIndex), Caption(Init.Caption) {}

PObjectPropertyInterfaceInfo::PObjectPropertyInterfaceInfo(const PObjectPropertyInterfaceInfo &rhs)
    : PInterfaceInfo(rhs), FPopupDialog(rhs.FPopupDialog), ImageIndex(rhs.ImageIndex),
      Caption(rhs.Caption) {}

PObjectPropertyInterfaceInfo::~PObjectPropertyInterfaceInfo() {}

TRVLCustomPopupDialog *PObjectPropertyInterfaceInfo::PopupDialog() const { return FPopupDialog; }

PObjectProperty::PInterface::PInterface(const PObjectPropertyInterfaceInfo &AInfo) : FInfo(AInfo) {}

PObjectProperty::PInterface::PInterface(const PInterface &rhs)
    : PItem::PInterface(rhs), FInfo(rhs.FInfo) {}

PObjectProperty::PInterface::~PInterface() {}

PObjectProperty &PObjectProperty::PInterface::OwnerProperty() const {
  return static_cast<PObjectProperty &>(*Owner());
}

const PObjectPropertyInterfaceInfo &PObjectProperty::PInterface::Info() const { return FInfo; }

std::string PObjectProperty::PInterface::Caption() const { return FInfo.Caption; }

int PObjectProperty::PInterface::ImageIndex() const { return FInfo.ImageIndex; }

std::string PObjectProperty::PInterface::TopLevelCaption() const {
  PObject *Parent = OwnerProperty().Parent();
  return Parent == nullptr ? std::string() : Parent->Interface().TopLevelCaption();
}

int PObjectProperty::PInterface::TopLevelImageIndex() const {
  PObject *Parent = OwnerProperty().Parent();
  return Parent == nullptr ? -1 : Parent->Interface().TopLevelImageIndex();
}

void PObjectProperty::PInterface::DetachFromParent() {
  PObjectProperty &Property = OwnerProperty();
  if (PObject *Parent = Property.Parent())
    Parent->RemoveProperty(&Property);
}

Item_Kind PObjectProperty::PInterface::ItemKind() const { return itObject; }

PScene *PObjectProperty::PInterface::Scene() {
  PObject *Parent = OwnerProperty().Parent();
  return Parent == nullptr ? nullptr : Parent->Interface().Scene();
}

PObjectProperty::PObjectProperty() : FParent(nullptr) {}

PObjectProperty::PObjectProperty(const PObjectProperty &rhs) : PProperty(rhs), FParent(nullptr) {}

PObjectProperty::~PObjectProperty() noexcept(false) {}

bool PObjectProperty::OkToReferTo(POpticalAttribute *rhs) {
  return FParent == nullptr || FParent->OkToReferTo(rhs);
}

bool PObjectProperty::OkToReferTo(PModel *rhs) {
  return FParent == nullptr || FParent->OkToReferTo(rhs);
}

PExportAnswer PObjectProperty::OwnExportAnswer(int, std::vector<const PItem *> &Deciders) const {
  if (FParent == nullptr)
    return PExportAnswer::No;
  Deciders.push_back(FParent);
  return PExportAnswer::AsAnyOf;
}

PObject *PObjectProperty::Parent() const { return FParent; }

} // namespace RVL
