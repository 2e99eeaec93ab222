/*
 * Keeps a record of the items that refer to an optical attribute and uses it to decide on
 * deletion, export and who hears of a change. Items enter and leave through RegisterObserver and
 * UnregisterObserver, and the nested interface reads the same record through its owner. Sitting
 * directly in a collection is the other deciding state: it governs reference checks, sorting and
 * the declaration line.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <vector>

namespace RVL {

POpticalAttribute::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : PCustomOpticalAttribute::PInterface(AInfo) {}

POpticalAttribute::PInterface::PInterface(const PInterface &rhs)
    : PCustomOpticalAttribute::PInterface(rhs) {}

POpticalAttribute::PInterface::~PInterface() {}

std::string POpticalAttribute::PInterface::Caption() const { return OwnerAttribute().Name(); }

int POpticalAttribute::PInterface::ImageIndex() const { return Info().ImageIndex; }

// Stops at this attribute even when it is nested. A modifier inside a pigment that belongs to a
// texture therefore gets the pigment's caption, whereas GetOpticalAttribute would climb on to the
// texture.
std::string POpticalAttribute::PInterface::TopLevelCaption() const { return Caption(); }

int POpticalAttribute::PInterface::TopLevelImageIndex() const { return ImageIndex(); }

bool POpticalAttribute::PInterface::CanDelete() const {
  return OwnerOpticalAttribute().IsObserversRecordEmpty();
}

POptical *POpticalAttribute::PInterface::Clone() const { return OwnerAttribute().Clone(); }

bool POpticalAttribute::PInterface::HasObserversRecord() const { return true; }

bool POpticalAttribute::PInterface::IsObserversRecordEmpty() const {
  return OwnerOpticalAttribute().IsObserversRecordEmpty();
}

void POpticalAttribute::PInterface::LoadObserversRecord(std::set<PItem *> &Observers) const {
  OwnerOpticalAttribute().LoadObserversRecord(Observers);
}

void POpticalAttribute::PInterface::UnevaluateNeighbours() {
  if (!OwnerOpticalAttribute().IsObserversRecordEmpty()) {
    std::set<PItem *> Observers;
    OwnerOpticalAttribute().LoadObserversRecord(Observers);
    // Observers can be items that are not opticals; the Optical() test passes over those and is
    // what justifies the unchecked cast.
    for (PItem *Observer : Observers)
      if (Observer->Interface().Optical() != nullptr)
        static_cast<POptical::PInterface &>(Observer->Interface()).Unevaluate();
  }
  PCustomOpticalAttribute::PInterface::UnevaluateNeighbours();
}

// The cast is unchecked, so this interface must only ever be owned by a POpticalAttribute.
POpticalAttribute &POpticalAttribute::PInterface::OwnerOpticalAttribute() const {
  return static_cast<POpticalAttribute &>(OwnerAttribute());
}

POpticalAttribute::POpticalAttribute() {}

// FObservers is left out on purpose: the recorded items refer to rhs, and the copy's destructor
// would otherwise ask them to drop a subject they never held.
POpticalAttribute::POpticalAttribute(const POpticalAttribute &rhs)
    : PCustomOpticalAttribute(rhs), FBeforeDefaultTexture(rhs.FBeforeDefaultTexture) {}

// First() is read afresh on each pass because RemoveSubject changes the record. The loop ends only
// if every call leads to UnregisterObserver.
POpticalAttribute::~POpticalAttribute() noexcept(false) {
  // Each RemoveSubject ends with the observer's last reference gone, which takes the observer
  // out of the record; the record goes with the last one.
  while (!FObservers.Empty())
    FObservers.First()->RemoveSubject(this);
}

// For a pigment inside a texture that sits in a collection, the pigment asks its parent and the
// texture returns itself.
POpticalAttribute *POpticalAttribute::GetOpticalAttribute() {
  if (Parent() == nullptr || IsParentCollection())
    return this;
  return Parent()->GetOpticalAttribute();
}

void POpticalAttribute::RegisterObserver(PItem *AObserver) {
  if (AObserver == nullptr)
    return;
  // Registering twice still leaves one entry, so a single UnregisterObserver removes it. An item
  // with two references to this attribute must unregister only when the second one goes.
  if (FObservers.Count(AObserver) == 0)
    FObservers.Insert(AObserver);
}

void POpticalAttribute::UnregisterObserver(PItem *AObserver) {
  RVL_CHECK_TEXT(AObserver != nullptr, "AObserver != NULL");
  RVL_CHECK_TEXT(!FObservers.Empty(), "FObservers != NULL");
  RVL_CHECK_TEXT(FObservers.Count(AObserver) != 0, "It != FObservers->end()");
  FObservers.EraseOne(AObserver);
}

int POpticalAttribute::ObserversCount() const { return static_cast<int>(FObservers.Size()); }

void POpticalAttribute::LoadObserversRecord(std::set<PItem *> &Observers) const {
  FObservers.ForEach([&Observers](PItem *Observer) { Observers.insert(Observer); });
}

bool POpticalAttribute::IsReferencedBy(PItem *Item) {
  if (Item == nullptr)
    return false;
  return Item == this || Item->RefersTo(this);
}

void POpticalAttribute::NotifyObservers(PNotification Kind) {
  // An observer may change the record while it is told.
  std::vector<PItem *> Observers;
  FObservers.ForEach([&Observers](PItem *Observer) { Observers.push_back(Observer); });
  // An observer registered during this loop is not told this time.
  for (PItem *Observer : Observers)
    Observer->Notification(this, Kind);
}

bool POpticalAttribute::OkToReferTo(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // Compares with the top-level attribute, not just this one: a pigment nested in texture T may
  // not refer to T, since T would then contain a reference to itself.
  if (rhs == GetOpticalAttribute())
    return false;
  if (!PCustomOpticalAttribute::OkToReferTo(rhs))
    return false;
  // If rhs already refers to this attribute, accepting it would close a loop and leave no valid
  // order of declarations.
  return !rhs->RefersTo(this);
}

bool POpticalAttribute::OkToReferTo(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return !rhs->RefersTo(this);
}

void POpticalAttribute::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PCustomOpticalAttribute::PushSortSteps(Steps);
  if (IsParentCollection())
    Steps.Place(this);
}

PExportAnswer POpticalAttribute::OwnExportAnswer(int, std::vector<const PItem *> &Deciders) const {
  if (!IsParentCollection())
    return PExportAnswer::No;
  // Without observers nothing is added to Deciders.
  FObservers.ForEach([&Deciders](PItem *Observer) { Deciders.push_back(Observer); }, true);
  return PExportAnswer::AsAnyOf;
}

void POpticalAttribute::ExportPov(PPovStream &S) const {
  if (S.Declaring && IsParentCollection())
    S.Indent() << "#declare " << Name() << " =\n";
  DoExportPov(S);
  S << "\n";
}

void POpticalAttribute::DoExportPov(PPovStream &) const {}

} // namespace RVL
