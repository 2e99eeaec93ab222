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

void POpticalAttribute::PInterface::UnevaluateParentAndObservers() {
  std::set<PItem *> Observers;
  OwnerOpticalAttribute().LoadObserversRecord(Observers);
  for (PItem *Observer : Observers)
    if (Observer->Interface().Optical() != nullptr)
      static_cast<POptical::PInterface &>(Observer->Interface()).Unevaluate();
  PCustomOpticalAttribute::PInterface::UnevaluateParentAndObservers();
}

POpticalAttribute &POpticalAttribute::PInterface::OwnerOpticalAttribute() const {
  return static_cast<POpticalAttribute &>(OwnerAttribute());
}

POpticalAttribute::POpticalAttribute() {}

POpticalAttribute::POpticalAttribute(const POpticalAttribute &rhs)
    : PCustomOpticalAttribute(rhs), FBeforeDefaultTexture(rhs.FBeforeDefaultTexture) {}

POpticalAttribute::~POpticalAttribute() noexcept(false) {
  // Each RemoveSubject ends with the observer's last reference gone, which takes the observer
  // out of the record; the record goes with the last one.
  while (FObservers != nullptr)
    (*FObservers->begin())->RemoveSubject(this);
}

POpticalAttribute *POpticalAttribute::GetOpticalAttribute() {
  if (Parent() == nullptr || IsParentCollection())
    return this;
  return Parent()->GetOpticalAttribute();
}

void POpticalAttribute::RegisterObserver(PItem *AObserver) {
  if (AObserver == nullptr)
    return;
  if (FObservers == nullptr)
    FObservers = std::make_unique<std::set<PItem *>>();
  FObservers->insert(AObserver);
}

void POpticalAttribute::UnregisterObserver(PItem *AObserver) {
  RVL_CHECK_TEXT(AObserver != nullptr, "AObserver != NULL");
  RVL_CHECK_TEXT(FObservers != nullptr, "FObservers != NULL");
  auto It = FObservers->find(AObserver);
  RVL_CHECK_TEXT(It != FObservers->end(), "It != FObservers->end()");
  FObservers->erase(It);
  if (FObservers->empty())
    FObservers.reset();
}

int POpticalAttribute::ObserversCount() const {
  return FObservers == nullptr ? 0 : static_cast<int>(FObservers->size());
}

void POpticalAttribute::LoadObserversRecord(std::set<PItem *> &Observers) const {
  if (FObservers != nullptr)
    Observers.insert(FObservers->begin(), FObservers->end());
}

bool POpticalAttribute::IsReferencedBy(PItem *Item) {
  if (Item == nullptr)
    return false;
  return Item == this || Item->RefersTo(this);
}

void POpticalAttribute::NotifyObservers(PNotification Kind) {
  if (FObservers == nullptr)
    return;
  // An observer may change the record while it is told.
  const std::vector<PItem *> Observers(FObservers->begin(), FObservers->end());
  for (PItem *Observer : Observers)
    Observer->Notification(this, Kind);
}

bool POpticalAttribute::OkToReferTo(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs == GetOpticalAttribute())
    return false;
  if (!PCustomOpticalAttribute::OkToReferTo(rhs))
    return false;
  return !rhs->RefersTo(this);
}

bool POpticalAttribute::OkToReferTo(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return !rhs->RefersTo(this);
}

void POpticalAttribute::PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                             std::list<PItem *> &SortedList) {
  RVL_CHECK_TEXT(ItemsInList.find(this) == ItemsInList.end(),
                 "ItemsInList.find( this ) == ItemsInList.end()");
  PCustomOpticalAttribute::PushNamedItemsInSortedDependencyList(ItemsInList, SortedList);
  if (IsParentCollection()) {
    ItemsInList.insert(this);
    SortedList.push_back(this);
  }
}

bool POpticalAttribute::MustBeExported(int Frame) const {
  if (!IsParentCollection() || FObservers == nullptr)
    return false;
  for (const PItem *Observer : *FObservers)
    if (Observer->MustBeExported(Frame))
      return true;
  return false;
}

void POpticalAttribute::ExportPov(PPovStream &S) const {
  if (S.Declaring && IsParentCollection())
    S.Indent() << "#declare " << Name() << " =\n";
  DoExportPov(S);
  S << "\n";
}

void POpticalAttribute::DoExportPov(PPovStream &) const {}

} // namespace RVL
