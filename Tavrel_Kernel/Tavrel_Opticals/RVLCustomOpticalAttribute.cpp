/*
 * Gives optical attributes their shared groundwork: a parent, a name and a set of attached
 * properties. Names are reference-counted blocks, so that many attributes can share one text.
 * Renaming an attribute that sits directly in a scene collection also updates the scene's
 * identifiers and the collection's lookup by name. Properties are registered and unregistered
 * here, with a test against circular references, and questions about the scene or allowed children
 * are passed up the parent chain. Before an attribute is destroyed, its properties and its parent
 * link must be gone.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomOpticalAttribute.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLQueuedOnThread.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributeCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace RVL {

PCustomOpticalAttribute::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POptical::PInterface(AInfo) {}

PCustomOpticalAttribute::PInterface::PInterface(const PInterface &rhs)
    : POptical::PInterface(rhs) {}

PCustomOpticalAttribute::PInterface::~PInterface() {}

POptical *PCustomOpticalAttribute::PInterface::Parent() const { return OwnerAttribute().Parent(); }

// Goes through the parent so that the parent can clear its own slot for this attribute. Without a
// parent there is nothing to do.
void PCustomOpticalAttribute::PInterface::DetachFromParent() {
  PCustomOpticalAttribute &Owner = OwnerAttribute();
  if (Owner.Parent() != nullptr)
    Owner.Parent()->RemoveCustomAttribute(&Owner);
}

// Climbs one parent at a time until Item is found or the chain ends. An attribute does not count
// as its own parent.
bool PCustomOpticalAttribute::PInterface::HasAsParent(PItem *Item) {
  POptical *MyParent = OwnerAttribute().Parent();
  if (Item == nullptr || MyParent == nullptr)
    return false;
  if (Item == MyParent)
    return true;
  return MyParent->Interface().HasAsParent(Item);
}

bool PCustomOpticalAttribute::PInterface::CanClone() const { return true; }

// This class has no children, so any index is out of bounds. A derived class that has some must
// override this together with ChildCount, which loops such as the one in LoadFileDependencyReport
// rely on.
POptical *PCustomOpticalAttribute::PInterface::Children(int) const {
  RVL_THROW("index out of bounds");
}

bool PCustomOpticalAttribute::PInterface::IsEvaluationParticipant(POptical *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return rhs->Interface().Parent() == &OwnerAttribute();
}

void PCustomOpticalAttribute::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  for (int i = 0; i < ChildCount(); ++i)
    Children(i)->Interface().LoadFileDependencyReport(Report);
}

namespace {

// The opticals whose parent and observers are still to be told while an unevaluation runs on this
// thread. Each one told tells its own in turn: along a chain of opticals, told one by one, that
// would take stack frames per link.
thread_local std::vector<PCustomOpticalAttribute::PInterface *> *PendingOpticalUnevaluations =
    nullptr;

} // namespace

// The queue pointer belongs to the thread, so unevaluations on different threads do not mix.
void PCustomOpticalAttribute::PInterface::UnevaluateParentAndObservers() {
  RunQueuedOnThread(PendingOpticalUnevaluations, this,
                    [](PInterface &Next) { Next.UnevaluateNeighbours(); });
}

void PCustomOpticalAttribute::PInterface::UnevaluateNeighbours() {
  POptical *MyParent = OwnerAttribute().Parent();
  // The test for the attribute itself keeps one that is its own parent from notifying itself over
  // and over.
  if (MyParent != nullptr && MyParent != &OwnerAttribute())
    MyParent->Interface().Unevaluate();
}

// The cast is unchecked: the Owner() of a derived interface has to return a
// PCustomOpticalAttribute.
PCustomOpticalAttribute &PCustomOpticalAttribute::PInterface::OwnerAttribute() const {
  return *static_cast<PCustomOpticalAttribute *>(Owner());
}

PCustomOpticalAttribute::PSharedName *PCustomOpticalAttribute::MakeName(const std::string &Text) {
  // The count starts at 1 for the caller, who must hand that use on or give it up through Release.
  return new PSharedName{{1}, Text};
}

void PCustomOpticalAttribute::Release(PSharedName *Name) {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last user. The
  // acquire-release order makes the other threads' use of the block finish before it is deleted.
  if (Name->Users.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete Name;
}

PCustomOpticalAttribute::PCustomOpticalAttribute() : FParent(nullptr) {
  // The name every attribute starts with, shared by all of them and never let go.
  static PSharedName *const Unnamed = MakeName("autonamed");
  Unnamed->Users.fetch_add(1, std::memory_order_relaxed);
  FName = Unnamed;
}

// The copy shares the name block but starts without a parent and without properties; the code that
// makes the copy has to attach those.
PCustomOpticalAttribute::PCustomOpticalAttribute(const PCustomOpticalAttribute &rhs)
    : POptical(rhs), FParent(nullptr), FName(rhs.FName) {
  FName->Users.fetch_add(1, std::memory_order_relaxed);
}

PCustomOpticalAttribute::~PCustomOpticalAttribute() noexcept(false) {
  // The name is let go before the checks, so a check that fails does not keep its use count up.
  Release(FName);
  RVL_CHECK_TEXT(FProperties == nullptr, "FProperties == NULL");
  RVL_CHECK_TEXT(FParent == nullptr, "FParent == NULL");
}

void PCustomOpticalAttribute::Save(PFiler &filer) const {
  filer << FName->Text;
  filer.Reporter().IncrementDoneAndNotifyProgress();
}

void PCustomOpticalAttribute::Load(PFiler &filer) {
  std::string StoredName;
  filer >> StoredName;
  // Goes through SetName rather than storing the text directly, so a name that is no valid
  // identifier throws while loading.
  SetName(StoredName);
  filer.Reporter().IncrementDoneAndNotifyProgress();
}

void PCustomOpticalAttribute::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  if (FProperties != nullptr)
    for (POpticalProperty *Property : *FProperties)
      Steps.Visit(Property);
  POptical::PushSortSteps(Steps);
}

void PCustomOpticalAttribute::PushReferringParts(std::vector<PItem *> &Referred,
                                                 std::vector<PItem *> &Carriers) const {
  POptical::PushReferringParts(Referred, Carriers);
  if (FProperties != nullptr)
    Carriers.insert(Carriers.end(), FProperties->begin(), FProperties->end());
}

void PCustomOpticalAttribute::PushDependencyParts(std::vector<PItem *> &Parts) const {
  POptical::PushDependencyParts(Parts);
  if (FProperties != nullptr)
    Parts.insert(Parts.end(), FProperties->begin(), FProperties->end());
}

// A child that holds nothing cannot lead back to this attribute and is accepted at once. For
// others the question climbs the parent chain, where each ancestor of this kind refuses itself as
// a child; at a top without a parent the answer is yes.
bool PCustomOpticalAttribute::OkToHaveAsChild(POptical *AChild) {
  RVL_CHECK_TEXT(AChild != nullptr, "AChild != NULL");
  if (AChild == this)
    return false;
  if (AChild->HoldsNothing())
    return true;
  return FParent == nullptr || FParent->OkToHaveAsChild(AChild);
}

bool PCustomOpticalAttribute::HoldsNothing() const {
  // A null set stands for no properties. This works because UnregisterProperty drops the set when
  // its last property leaves.
  return FProperties == nullptr && POptical::HoldsNothing();
}

PScene *PCustomOpticalAttribute::Scene() const {
  return FParent == nullptr ? nullptr : FParent->Scene();
}

// Refuses a property that already has a parent. Both tests come before the first change, so a
// refused property and this attribute stay as they were.
void PCustomOpticalAttribute::RegisterProperty(POpticalProperty *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->Parent() != nullptr)
    RVL_THROW("registration failed - owned subject");
  // A property that refers to nothing cannot close a cycle: no walk up to the top-level attribute.
  if (!rhs->IsSubjectsRecordEmpty()) {
    POpticalAttribute *TopLevel = GetOpticalAttribute();
    // If the property already refers to the top-level attribute above this one, attaching it would
    // make that attribute depend on itself.
    if (TopLevel != nullptr && rhs->RefersTo(TopLevel))
      RVL_THROW("registration failed - dependency violation");
  }
  rhs->FParent = this;
  if (FProperties == nullptr)
    FProperties = std::make_unique<std::set<POpticalProperty *>>();
  FProperties->insert(rhs);
}

// Does nothing here. A derived class that holds properties must override this and see that the
// property is unregistered, because RemoveProperty checks for that afterwards.
void PCustomOpticalAttribute::DoRemoveProperty(POpticalProperty *) {}

void PCustomOpticalAttribute::SetName(const std::string &NewName) {
  if (NewName == FName->Text)
    return;
  if (!PPovSDL::PovSDL().IsValidIdentifier(NewName))
    RVL_THROW("identifier conflict: " + NewName);
  // Only a named attribute needs its scene, which a walk up the tree finds.
  PScene *MyScene = IsParentCollection() ? Scene() : nullptr;
  PSharedName *const Renamed = MakeName(NewName);
  if (MyScene == nullptr) {
    Release(FName);
    FName = Renamed;
    return;
  }
  PIdentifiersList &Identifiers = MyScene->IdentifiersList();
  // Nothing has changed yet at this point, so a name in use throws with the old name still in
  // place. The new block has no other user and is released first.
  if (Identifiers.IsIdentifierInUse(NewName)) {
    Release(Renamed);
    RVL_THROW("identifier conflict: " + NewName);
  }
  Identifiers.RemoveIdentifier(FName->Text);
  // The text is copied because Release may delete the block that holds it, and the collection
  // still needs the old name to find its member.
  const std::string OldName = FName->Text;
  Release(FName);
  FName = Renamed;
  // The collection finds its members by name.
  if (auto *Member = dynamic_cast<POpticalAttribute *>(this))
    static_cast<PAttributeCollection *>(FParent)->MemberRenamed(*Member, OldName);
  Identifiers.InsertIdentifier(NewName);
}

// Attributes given the same name here share one block from a table instead of each making their
// own. The cases that need checks or scene updates, and an unchanged or invalid name, are left to
// SetName.
void PCustomOpticalAttribute::SetCommonName(const std::string &NewName) {
  // A named attribute's new name is its own: the scene's identifiers take it in.
  if (NewName == FName->Text || IsParentCollection() ||
      !PPovSDL::PovSDL().IsValidIdentifier(NewName)) {
    SetName(NewName);
    return;
  }
  static std::mutex Guard;
  // The table is allocated once and not deleted, so its names stay usable for attributes destroyed
  // late while the program ends.
  static auto *const Kept = new std::unordered_map<std::string, PSharedName *>;
  PSharedName *Common;
  {
    const std::lock_guard<std::mutex> Lock(Guard);
    PSharedName *&Held = (*Kept)[NewName];
    // Held by the table for good: its count never comes back to 0.
    if (Held == nullptr)
      Held = MakeName(NewName);
    Common = Held;
    // The attribute's use is added to the one the table holds: two attributes with this name make
    // a count of 3. The old name is let go only after the lock is released.
    Common->Users.fetch_add(1, std::memory_order_relaxed);
  }
  Release(FName);
  FName = Common;
}

POptical *PCustomOpticalAttribute::RegisteredUnder() const { return FParent; }

bool PCustomOpticalAttribute::IsParentCollection() const {
  return FParent != nullptr && FParent->IsSceneCollection();
}

// Only breaks the link between the two; the property is not deleted and may be registered again
// elsewhere.
void PCustomOpticalAttribute::UnregisterProperty(POpticalProperty *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->Parent() != this)
    RVL_THROW("unregistration failed - not owned subject");
  rhs->FParent = nullptr;
  RVL_CHECK_TEXT(FProperties != nullptr, "FProperties!= NULL");
  RVL_CHECK_TEXT(FProperties->count(rhs) != 0, "FProperties->count( rhs ) != 0");
  FProperties->erase(rhs);
  // An empty set is dropped rather than kept, since HoldsNothing and the destructor take a null
  // pointer to mean no properties.
  if (FProperties->empty())
    FProperties.reset();
}

void PCustomOpticalAttribute::RemoveProperty(POpticalProperty *rhs) {
  RVL_CHECK_TEXT(FProperties != nullptr && FProperties->count(rhs) != 0,
                 "FProperties != NULL && FProperties->count( rhs ) != 0");
  // The derived class does the removal. The check after it also accepts a null set, which is what
  // remains when this was the last property.
  DoRemoveProperty(rhs);
  RVL_CHECK_TEXT(FProperties == nullptr || FProperties->count(rhs) == 0,
                 "FProperties == NULL || FProperties->count( rhs ) == 0");
}

} // namespace RVL
