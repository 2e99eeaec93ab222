/*
 * Answers for parts that live inside an optical attribute by passing questions up the parent
 * chain. Top-level caption and image come from the parent's interface, while reference checks and
 * export go to the attribute that GetOpticalAttribute finds. Each has a fallback for a part
 * without a parent.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

namespace RVL {

POpticalAttributeModifier::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : PCustomOpticalAttribute::PInterface(AInfo) {}

POpticalAttributeModifier::PInterface::PInterface(const PInterface &rhs)
    : PCustomOpticalAttribute::PInterface(rhs) {}

POpticalAttributeModifier::PInterface::~PInterface() {}

std::string POpticalAttributeModifier::PInterface::Caption() const {
  return OwnerAttribute().Name();
}

int POpticalAttributeModifier::PInterface::ImageIndex() const { return Info().ImageIndex; }

std::string POpticalAttributeModifier::PInterface::TopLevelCaption() const {
  POptical *MyParent = OwnerAttribute().Parent();
  return MyParent == nullptr ? std::string() : MyParent->Interface().TopLevelCaption();
}

int POpticalAttributeModifier::PInterface::TopLevelImageIndex() const {
  POptical *MyParent = OwnerAttribute().Parent();
  return MyParent == nullptr ? -1 : MyParent->Interface().TopLevelImageIndex();
}

// Unlike an attribute, this class has no observers record to consult.
bool POpticalAttributeModifier::PInterface::CanDelete() const { return true; }

POptical *POpticalAttributeModifier::PInterface::Clone() const { return OwnerAttribute().Clone(); }

POpticalAttributeModifier::POpticalAttributeModifier() {}

POpticalAttributeModifier::POpticalAttributeModifier(const POpticalAttributeModifier &rhs)
    : PCustomOpticalAttribute(rhs) {}

POpticalAttributeModifier::~POpticalAttributeModifier() noexcept(false) {}

// A free modifier yields null where a free attribute yields itself, so callers here test the
// result first.
POpticalAttribute *POpticalAttributeModifier::GetOpticalAttribute() {
  return Parent() == nullptr ? nullptr : Parent()->GetOpticalAttribute();
}

// A detached modifier accepts any rhs, even null; once attached, the top-level attribute's checks
// apply and rhs must not be null.
bool POpticalAttributeModifier::OkToReferTo(POpticalAttribute *rhs) {
  POpticalAttribute *TopLevel = GetOpticalAttribute();
  return TopLevel == nullptr || TopLevel->OkToReferTo(rhs);
}

bool POpticalAttributeModifier::OkToReferTo(PModel *rhs) {
  POpticalAttribute *TopLevel = GetOpticalAttribute();
  return TopLevel == nullptr || TopLevel->OkToReferTo(rhs);
}

PExportAnswer
POpticalAttributeModifier::OwnExportAnswer(int, std::vector<const PItem *> &Deciders) const {
  POpticalAttribute *TopLevel =
      const_cast<POpticalAttributeModifier *>(this)->GetOpticalAttribute();
  if (TopLevel == nullptr)
    return PExportAnswer::No;
  // With one decider, AsAnyOf comes down to that attribute's own answer. For a modifier in a
  // pigment of a named texture the decider is the texture, which in turn depends on its observers.
  Deciders.push_back(TopLevel);
  return PExportAnswer::AsAnyOf;
}

} // namespace RVL
