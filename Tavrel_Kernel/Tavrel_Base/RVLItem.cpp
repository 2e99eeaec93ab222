#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <unordered_set>

namespace RVL {

PPersistent::~PPersistent() noexcept(false) {}

// ---------------------------------------------------------------------------------------------
// PItem::PInterface

PItem::PInterface::~PInterface() {}

PObject *PItem::PInterface::Object() { return nullptr; }

POptical *PItem::PInterface::Optical() { return nullptr; }

void PItem::PInterface::LoadScriptReport(PScriptSanityCheckReport &, bool) {}

void PItem::PInterface::LoadFileDependencyReport(PFileDependencyReport &) {}

bool PItem::PInterface::HasObserversRecord() const { return false; }

bool PItem::PInterface::IsObserversRecordEmpty() const { return true; }

void PItem::PInterface::LoadObserversRecord(std::set<PItem *> &) const {}

// ---------------------------------------------------------------------------------------------
// PItemRecord

PItemRecord::~PItemRecord() {
  if ((FWord & ManyBit) != 0)
    delete Many();
}

std::size_t PItemRecord::Size() const {
  if (FWord == 0)
    return 0;
  return (FWord & ManyBit) == 0 ? 1 : Many()->size();
}

std::size_t PItemRecord::Count(const PItem *Item) const {
  if ((FWord & ManyBit) == 0)
    return FWord != 0 && reinterpret_cast<const PItem *>(FWord) == Item ? 1 : 0;
  return Many()->count(const_cast<PItem *>(Item));
}

PItem *PItemRecord::First() const {
  RVL_CHECK_TEXT(FWord != 0, "!Empty()");
  return (FWord & ManyBit) == 0 ? reinterpret_cast<PItem *>(FWord) : *Many()->begin();
}

void PItemRecord::Insert(PItem *Item) {
  RVL_CHECK_TEXT(Item != nullptr && (reinterpret_cast<std::uintptr_t>(Item) & ManyBit) == 0,
                 "Item != NULL");
  if (FWord == 0) {
    FWord = reinterpret_cast<std::uintptr_t>(Item);
    return;
  }
  if ((FWord & ManyBit) == 0) {
    auto All = std::make_unique<std::multiset<PItem *>>();
    All->insert(reinterpret_cast<PItem *>(FWord));
    All->insert(Item);
    FWord = reinterpret_cast<std::uintptr_t>(All.release()) | ManyBit;
    return;
  }
  Many()->insert(Item);
}

void PItemRecord::EraseOne(PItem *Item) {
  RVL_CHECK_TEXT(Count(Item) != 0, "Count(Item) != 0");
  if ((FWord & ManyBit) == 0) {
    FWord = 0;
    return;
  }
  std::multiset<PItem *> *All = Many();
  All->erase(All->find(Item));
  // Back to the entry held in place once one is left.
  if (All->size() == 1) {
    FWord = reinterpret_cast<std::uintptr_t>(*All->begin());
    delete All;
  }
}

// ---------------------------------------------------------------------------------------------
// PItem

PItem::PItem() {}

PItem::PItem(const PItem &rhs) : PPersistent(rhs) {}

PItem &PItem::operator=(const PItem &rhs) {
  PPersistent::operator=(rhs);
  return *this;
}

PItem::~PItem() noexcept(false) { RVL_CHECK_TEXT(FSubjects.Empty(), "FSubjects == NULL"); }

void PItem::Save(PFiler &) const {}

void PItem::Load(PFiler &) {}

void PItem::DoRemoveSubject(PItem *) {}

void PItem::PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                 std::list<PItem *> &SortedList) {
  RVL_CHECK_TEXT(ItemsInList.find(this) == ItemsInList.end(),
                 "ItemsInList.find( this ) == ItemsInList.end()");
  PushSubjectsInSortedDependencyList(ItemsInList, SortedList);
}

void PItem::PushSubjectsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                               std::list<PItem *> &SortedList) {
  // A subject held twice is skipped the second time: its first visit placed it.
  FSubjects.ForEach([&ItemsInList, &SortedList](PItem *Subject) {
    if (ItemsInList.find(Subject) == ItemsInList.end())
      Subject->PushNamedItemsInSortedDependencyList(ItemsInList, SortedList);
  });
}

bool PItem::RefersTo(PItem *Item) const {
  std::vector<const PItem *> Pending{this};
  // What was put on the list: a subject that many reach is expanded once.
  std::unordered_set<const PItem *> Listed{this};
  std::vector<PItem *> Referred;
  std::vector<PItem *> Carriers;
  auto List = [&Pending, &Listed](const PItem *Next) {
    if (Listed.insert(Next).second)
      Pending.push_back(Next);
  };
  while (!Pending.empty()) {
    const PItem *Current = Pending.back();
    Pending.pop_back();
    if (Current->FSubjects.Count(Item) != 0)
      return true;
    Current->FSubjects.ForEach(List, true);
    Referred.clear();
    Carriers.clear();
    Current->PushReferringParts(Referred, Carriers);
    for (PItem *Part : Referred) {
      if (Part == Item)
        return true;
      List(Part);
    }
    for (PItem *Part : Carriers)
      List(Part);
  }
  return false;
}

bool PItem::OkToReferTo(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return rhs->IsParentCollection();
}

bool PItem::OkToReferTo(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return true;
}

void PItem::LoadDependencyRecord(std::set<PItem *> &Dependencies) const {
  std::vector<const PItem *> Pending{this};
  std::vector<PItem *> Parts;
  while (!Pending.empty()) {
    const PItem *Item = Pending.back();
    Pending.pop_back();
    // The set doubles as the visited mark, so a subject reached twice is expanded once.
    Item->FSubjects.ForEach(
        [&Dependencies, &Pending](PItem *Subject) {
          if (Dependencies.insert(Subject).second)
            Pending.push_back(Subject);
        },
        true);
    // A part that is a subject too has been expanded as one.
    Parts.clear();
    Item->PushDependencyParts(Parts);
    for (PItem *Part : Parts)
      if (Dependencies.find(Part) == Dependencies.end())
        Pending.push_back(Part);
  }
}

void PItem::PushDependencyParts(std::vector<PItem *> &) const {}

void PItem::PushReferringParts(std::vector<PItem *> &, std::vector<PItem *> &) const {}

void PItem::Notification(PItem *, PNotification) {}

bool PItem::MustBeExported(int) const { return false; }

void PItem::ExportPov(PPovStream &) const {}

bool PItem::AddSubjectEntry(PItem *Subject) {
  FSubjects.Insert(Subject);
  return FSubjects.Count(Subject) == 1;
}

bool PItem::EraseSubjectEntry(PItem *Subject) {
  FSubjects.EraseOne(Subject);
  return FSubjects.Count(Subject) == 0;
}

void PItem::RegisterSubject(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (!OkToReferTo(rhs))
    RVL_THROW("bad model subject - Dependency violation");
  if (AddSubjectEntry(rhs)) {
    try {
      rhs->RegisterObserver(this);
    } catch (...) {
      // The reference did not enter the graph: leave the record as it was.
      EraseSubjectEntry(rhs);
      throw;
    }
  }
}

void PItem::RegisterSubject(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (!OkToReferTo(rhs))
    RVL_THROW("bad optical subject - Dependency violation");
  if (AddSubjectEntry(rhs)) {
    try {
      rhs->RegisterObserver(this);
    } catch (...) {
      EraseSubjectEntry(rhs);
      throw;
    }
  }
}

void PItem::UnregisterSubject(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs!=NULL");
  RVL_CHECK_TEXT(!FSubjects.Empty(), "FSubjects != NULL");
  RVL_CHECK_TEXT(FSubjects.Count(rhs) != 0, "It != FSubjects->end()");
  if (EraseSubjectEntry(rhs)) {
    rhs->UnregisterObserver(this);
  }
}

void PItem::UnregisterSubject(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(!FSubjects.Empty(), "FSubjects != NULL");
  RVL_CHECK_TEXT(FSubjects.Count(rhs) != 0, "It != FSubjects->end()");
  if (EraseSubjectEntry(rhs)) {
    rhs->UnregisterObserver(this);
  }
}

void PItem::RemoveSubject(PItem *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(FSubjects.Count(rhs) != 0,
                 "FSubjects != NULL && FSubjects->count( rhs ) != 0");
  DoRemoveSubject(rhs);
  RVL_CHECK_TEXT(FSubjects.Count(rhs) == 0,
                 "FSubjects == NULL || FSubjects->count( rhs ) == 0");
}

void PItem::LoadSubjectsRecord(std::set<PItem *> &Subjects) const {
  FSubjects.ForEach([&Subjects](PItem *Subject) { Subjects.insert(Subject); });
}

// ---------------------------------------------------------------------------------------------
// PSceneItem::PInterface

void PSceneItem::PInterface::GetParameters(std::vector<PParameter *> &) const {}

} // namespace RVL
