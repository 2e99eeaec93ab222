#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <vector>

namespace RVL {

// The owner of a model's interface is always that model.
static const PModel &OwnerModel(const PModel::PInterface &Interface) {
  return static_cast<const PModel &>(*Interface.Owner());
}

bool PModel::PInterface::HasObserversRecord() const { return true; }

bool PModel::PInterface::IsObserversRecordEmpty() const {
  return OwnerModel(*this).IsObserversRecordEmpty();
}

void PModel::PInterface::LoadObserversRecord(std::set<PItem *> &Observers) const {
  OwnerModel(*this).LoadObserversRecord(Observers);
}

PModel::PModel() {}

PModel::PModel(const PModel &rhs) : PSceneItem(rhs) {}

PModel &PModel::operator=(const PModel &rhs) {
  PSceneItem::operator=(rhs);
  return *this;
}

PModel::~PModel() noexcept(false) {
  // Each RemoveSubject ends with the observer's last reference gone, which takes the observer
  // out of the record; the record goes with the last one.
  while (FObservers != nullptr)
    (*FObservers->begin())->RemoveSubject(this);
}

bool PModel::HasAsParent(const PItem *Item) const {
  for (const PModel *P = Parent(); P != nullptr; P = P->Parent())
    if (P == Item)
      return true;
  return false;
}

void PModel::RegisterObserver(PItem *AObserver) {
  RVL_CHECK_TEXT(AObserver != nullptr, "AObserver != NULL");
  if (FObservers == nullptr)
    FObservers = std::make_unique<std::set<PItem *>>();
  FObservers->insert(AObserver);
}

void PModel::UnregisterObserver(PItem *AObserver) {
  RVL_CHECK_TEXT(AObserver != nullptr, "AObserver != NULL");
  RVL_CHECK_TEXT(FObservers != nullptr, "FObservers != NULL");
  auto It = FObservers->find(AObserver);
  RVL_CHECK_TEXT(It != FObservers->end(), "It != FObservers->end()");
  FObservers->erase(It);
  if (FObservers->empty())
    FObservers.reset();
}

void PModel::LoadObserversRecord(std::set<PItem *> &Observers) const {
  if (FObservers != nullptr)
    Observers.insert(FObservers->begin(), FObservers->end());
}

void PModel::NotifyObservers(PNotification Kind) {
  if (FObservers == nullptr)
    return;
  // An observer may change the record while it is told.
  const std::vector<PItem *> Observers(FObservers->begin(), FObservers->end());
  for (PItem *Observer : Observers)
    Observer->Notification(this, Kind);
}

bool PModel::IsSelfOrParentIn(const std::set<PItem *> &Dependencies) const {
  for (const PModel *P = this; P != nullptr; P = P->Parent())
    if (Dependencies.count(const_cast<PModel *>(P)) != 0)
      return true;
  return false;
}

bool PModel::OkToReferTo(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs == this || HasAsParent(rhs))
    return false;
  std::set<PItem *> Dependencies;
  rhs->LoadDependencyRecord(Dependencies);
  return !IsSelfOrParentIn(Dependencies);
}

bool PModel::OkToReferTo(POpticalAttribute *rhs) {
  // Only declared attributes can be referred to, whatever the referrer.
  if (!PSceneItem::OkToReferTo(rhs))
    return false;
  std::set<PItem *> Dependencies;
  rhs->LoadDependencyRecord(Dependencies);
  return !IsSelfOrParentIn(Dependencies);
}

void PModel::PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                  std::list<PItem *> &SortedList) {
  RVL_CHECK_TEXT(ItemsInList.find(this) == ItemsInList.end(),
                 "ItemsInList.find( this ) == ItemsInList.end()");
  PSceneItem::PushNamedItemsInSortedDependencyList(ItemsInList, SortedList);
  ItemsInList.insert(this);
  SortedList.push_back(this);
}

} // namespace RVL
