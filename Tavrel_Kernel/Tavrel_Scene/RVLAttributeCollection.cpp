/*
 * Answers the tree's questions from the collection itself: the interface keeps no child list, but
 * takes children and count from the operator[] and Count() that derived collections supply, and
 * the parent from the scene's Attributes member. The state held here is the scene reference and
 * the evaluated flag. New members pass through RegisterOpticalAttribute, which asks the scene
 * about the name before it links anything.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributeCollection.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PAttributeCollection::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POptical::PInterface(AInfo), FEvaluated(false) {}

PAttributeCollection::PInterface::PInterface(const PInterface &rhs)
    : POptical::PInterface(rhs), FEvaluated(rhs.FEvaluated) {}

PAttributeCollection::PInterface::~PInterface() {}

std::string PAttributeCollection::PInterface::Caption() const { return Info().DefaultName; }

int PAttributeCollection::PInterface::ImageIndex() const { return Info().ImageIndex; }

std::string PAttributeCollection::PInterface::TopLevelCaption() const { return Caption(); }

int PAttributeCollection::PInterface::TopLevelImageIndex() const { return ImageIndex(); }

void PAttributeCollection::PInterface::DetachFromParent() { RVL_CHECK_TEXT(false, "false"); }

bool PAttributeCollection::PInterface::Evaluated() const { return FEvaluated; }

// The flag falls first, so Evaluated() is already false while the base class does its part.
void PAttributeCollection::PInterface::Unevaluate() {
  FEvaluated = false;
  POptical::PInterface::Unevaluate();
}

// Only the immediate parent is compared, so an optical nested deeper, inside a member, gives
// false.
bool PAttributeCollection::PInterface::IsEvaluationParticipant(POptical *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return rhs->Interface().Parent() == &OwnerCollection();
}

POptical *PAttributeCollection::PInterface::Children(int Index) const {
  return OwnerCollection()[Index];
}

int PAttributeCollection::PInterface::ChildCount() const { return OwnerCollection().Count(); }

POptical *PAttributeCollection::PInterface::Parent() const {
  return &OwnerCollection().Scene()->Attributes;
}

bool PAttributeCollection::PInterface::CanDelete() const { return false; }

bool PAttributeCollection::PInterface::CanClone() const { return false; }

POptical *PAttributeCollection::PInterface::Clone() const {
  RVL_THROW("attempt to clone an attribute collection");
}

void PAttributeCollection::PInterface::SetEvaluated(bool rhs) { FEvaluated = rhs; }

// The cast is unchecked: it relies on Owner() of each concrete interface returning the collection
// that holds it.
PAttributeCollection &PAttributeCollection::PInterface::OwnerCollection() const {
  return *static_cast<PAttributeCollection *>(Owner());
}

PAttributeCollection::PAttributeCollection(PScene &AScene) : FScene(AScene) {}

PAttributeCollection::~PAttributeCollection() noexcept(false) {}

std::uint32_t PAttributeCollection::Identifier() const { return 0; }

PScene *PAttributeCollection::Scene() const { return &FScene; }

bool PAttributeCollection::IsSceneCollection() const {
  return FScene.Attributes.IsCollection(this);
}

void PAttributeCollection::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  for (int i = 0; i < Count(); ++i)
    Steps.VisitUnlessPlaced((*this)[i]);
  // PSceneItem's version is called by name to step past POptical's, whose walk goes by address.
  PSceneItem::PushSortSteps(Steps);
}

POpticalAttribute *PAttributeCollection::GetOpticalAttribute() { return nullptr; }

void PAttributeCollection::RegisterOpticalAttribute(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // Reads the name, so the null check must come first. If the list holds "Red", another "Red" is
  // refused whichever collection is asked, and RegisterCustomAttribute is not reached.
  if (FScene.IdentifiersList().IsIdentifierInUse(rhs->Name()))
    RVL_THROW("registration failed - identifier conflict");
  RegisterCustomAttribute(rhs);
}

} // namespace RVL
