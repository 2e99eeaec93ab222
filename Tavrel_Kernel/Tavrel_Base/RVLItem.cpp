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
// PItem

PItem::PItem() {}

PItem::PItem(const PItem &rhs) : PPersistent(rhs) {}

PItem &PItem::operator=(const PItem &rhs) {
  PPersistent::operator=(rhs);
  return *this;
}

PItem::~PItem() noexcept(false) { RVL_CHECK_TEXT(FSubjects == nullptr, "FSubjects == NULL"); }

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
  if (FSubjects == nullptr)
    return;
  // A subject held twice is skipped the second time: its first visit placed it.
  for (PItem *Subject : *FSubjects)
    if (ItemsInList.find(Subject) == ItemsInList.end())
      Subject->PushNamedItemsInSortedDependencyList(ItemsInList, SortedList);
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
    if (const auto &Subjects = Current->FSubjects; Subjects != nullptr) {
      if (Subjects->count(Item) != 0)
        return true;
      for (auto It = Subjects->begin(); It != Subjects->end(); It = Subjects->upper_bound(*It))
        List(*It);
    }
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
    if (const auto &Subjects = Item->FSubjects; Subjects != nullptr)
      for (auto It = Subjects->begin(); It != Subjects->end(); It = Subjects->upper_bound(*It))
        if (Dependencies.insert(*It).second)
          Pending.push_back(*It);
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
  if (FSubjects == nullptr)
    FSubjects = std::make_unique<std::multiset<PItem *>>();
  FSubjects->insert(Subject);
  return FSubjects->count(Subject) == 1;
}

bool PItem::EraseSubjectEntry(PItem *Subject) {
  FSubjects->erase(FSubjects->find(Subject));
  return FSubjects->count(Subject) == 0;
}

void PItem::DropSubjectsRecordIfEmpty() {
  if (FSubjects != nullptr && FSubjects->empty())
    FSubjects.reset();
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
      DropSubjectsRecordIfEmpty();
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
      DropSubjectsRecordIfEmpty();
      throw;
    }
  }
}

void PItem::UnregisterSubject(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs!=NULL");
  RVL_CHECK_TEXT(FSubjects != nullptr, "FSubjects != NULL");
  RVL_CHECK_TEXT(FSubjects->find(rhs) != FSubjects->end(), "It != FSubjects->end()");
  if (EraseSubjectEntry(rhs)) {
    rhs->UnregisterObserver(this);
    DropSubjectsRecordIfEmpty();
  }
}

void PItem::UnregisterSubject(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(FSubjects != nullptr, "FSubjects != NULL");
  RVL_CHECK_TEXT(FSubjects->find(rhs) != FSubjects->end(), "It != FSubjects->end()");
  if (EraseSubjectEntry(rhs)) {
    rhs->UnregisterObserver(this);
    DropSubjectsRecordIfEmpty();
  }
}

void PItem::RemoveSubject(PItem *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(FSubjects != nullptr && FSubjects->count(rhs) != 0,
                 "FSubjects != NULL && FSubjects->count( rhs ) != 0");
  DoRemoveSubject(rhs);
  RVL_CHECK_TEXT(FSubjects == nullptr || FSubjects->count(rhs) == 0,
                 "FSubjects == NULL || FSubjects->count( rhs ) == 0");
}

void PItem::LoadSubjectsRecord(std::set<PItem *> &Subjects) const {
  if (FSubjects != nullptr)
    Subjects.insert(FSubjects->begin(), FSubjects->end());
}

// ---------------------------------------------------------------------------------------------
// PSceneItem::PInterface

void PSceneItem::PInterface::GetParameters(std::vector<PParameter *> &) const {}

} // namespace RVL
