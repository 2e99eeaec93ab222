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
// PSortSteps

PSortSteps::PSortSteps(std::set<PItem *> &ItemsInList, std::list<PItem *> &SortedList)
    : FItemsInList(&ItemsInList), FSortedList(&SortedList) {}

PSortSteps::PSortSteps(std::vector<PItem *> &Sorted) : FSorted(&Sorted) {}

PSortSteps::PSortSteps(std::function<void(PItem *)> Placed) : FOnPlaced(std::move(Placed)) {}

std::uint64_t *PSortSteps::PPlacedMarks::Region(std::uintptr_t Number, bool Make) const {
  if (FLast != nullptr && Number == FLastNumber)
    return FLast;
  std::uint64_t *Words = nullptr;
  if (Make) {
    std::unique_ptr<std::uint64_t[]> &Made = FRegions[Number];
    if (Made == nullptr)
      Made = std::make_unique<std::uint64_t[]>(RegionWords);
    Words = Made.get();
  } else {
    const auto Found = FRegions.find(Number);
    if (Found == FRegions.end())
      return nullptr;
    Words = Found->second.get();
  }
  FLastNumber = Number;
  FLast = Words;
  return Words;
}

bool PSortSteps::PPlacedMarks::Contains(const PItem *Item) const {
  const auto Address = reinterpret_cast<std::uintptr_t>(Item);
  const std::uint64_t *Words = Region(Address >> RegionBits, false);
  if (Words == nullptr)
    return false;
  // Items are aligned to a word: each has a bit of its own.
  const std::size_t Bit = (Address & ((std::uintptr_t{1} << RegionBits) - 1)) >> 3;
  return (Words[Bit / 64] >> (Bit % 64) & 1) != 0;
}

void PSortSteps::PPlacedMarks::Insert(const PItem *Item) {
  const auto Address = reinterpret_cast<std::uintptr_t>(Item);
  std::uint64_t *Words = Region(Address >> RegionBits, true);
  const std::size_t Bit = (Address & ((std::uintptr_t{1} << RegionBits) - 1)) >> 3;
  const std::uint64_t Mask = std::uint64_t{1} << (Bit % 64);
  if ((Words[Bit / 64] & Mask) == 0) {
    Words[Bit / 64] |= Mask;
    ++FSize;
  }
}

void PSortSteps::Add(PKind Kind, PItem *Item, const char *File, int Line) {
  FAdded.push_back({Kind, Line, Item, File, Placed()});
}

void PSortSteps::Visit(PItem *Item) { Add(PKind::Visit, Item); }

void PSortSteps::VisitUnlessPlaced(PItem *Item) { Add(PKind::VisitUnlessPlaced, Item); }

void PSortSteps::CheckUnplaced(PItem *Item, const char *File, int Line) {
  // Each class of an item checks it in turn before its own steps: a check right after the same
  // one, or first of the steps of an item just found unplaced, would run with nothing between
  // them and give the answer known.
  if (FAdded.empty() ? Item == FKnownUnplaced
                     : FAdded.back().Kind == PKind::CheckUnplaced && FAdded.back().Item == Item)
    return;
  Add(PKind::CheckUnplaced, Item, File, Line);
}

void PSortSteps::CheckUnplacedIfAnyPlaced(PItem *Item, const char *File, int Line) {
  Add(PKind::CheckIfAnyPlaced, Item, File, Line);
}

void PSortSteps::Place(PItem *Item) { Add(PKind::Place, Item); }

namespace {

// How many steps ahead of the one run the walk fetches an item.
constexpr std::size_t LookAhead = 2;
// How much of the memory after the next item visited is fetched while an item is written: a
// textured shape and its parts take about this much.
constexpr std::size_t FollowingBytes = 2048;
constexpr std::size_t CacheLine = 64;

} // namespace

void PSortSteps::Run() {
  for (;;) {
    // The steps just added go before those left, the first of them next.
    FLeft.insert(FLeft.end(), FAdded.rbegin(), FAdded.rend());
    FAdded.clear();
    if (FLeft.empty())
      return;
    const PStep Step = FLeft.back();
    FLeft.pop_back();
    // A whole scene's walk waits mostly for its items to come from memory, one after another:
    // the item of a step a little further on is asked for now, so that its wait overlaps this
    // one's work. Siblings (a collection's attributes, a model's properties) stand in a row.
    if (FLeft.size() >= LookAhead)
      __builtin_prefetch(FLeft[FLeft.size() - LookAhead].Item);
    switch (Step.Kind) {
    case PKind::VisitUnlessPlaced:
      if (IsPlaced(Step.Item))
        break;
      FKnownUnplaced = Step.Item;
      Step.Item->PushSortSteps(*this);
      FKnownUnplaced = nullptr;
      break;
    case PKind::Visit:
      Step.Item->PushSortSteps(*this);
      break;
    case PKind::CheckIfAnyPlaced:
      // Nothing placed since the item's steps were added: it is still not placed.
      if (Placed() == Step.Placed)
        break;
      [[fallthrough]];
    case PKind::CheckUnplaced:
      if (IsPlaced(Step.Item))
        FailCheck("ItemsInList.find( this ) == ItemsInList.end()", Step.File, Step.Line);
      break;
    case PKind::Place:
      if (FItemsInList != nullptr) {
        FItemsInList->insert(Step.Item);
        FSortedList->push_back(Step.Item);
      } else {
        FPlaced.Insert(Step.Item);
        if (FSorted != nullptr)
          FSorted->push_back(Step.Item);
        else {
          // An import or a load makes an item and then its parts, so these mostly follow it
          // in memory: while this item is written, the memory of the next one visited is
          // fetched, and its walk and its writing find most of it in the cache.
          if (!FLeft.empty()) {
            const char *Next = reinterpret_cast<const char *>(FLeft.back().Item);
            for (std::size_t At = 0; At < FollowingBytes; At += CacheLine)
              __builtin_prefetch(Next + At);
          }
          FOnPlaced(Step.Item);
        }
      }
      break;
    }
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
  PSortSteps Steps(ItemsInList, SortedList);
  Steps.Visit(this);
  Steps.Run();
}

void PItem::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PushSubjectSortSteps(Steps);
}

void PItem::PushSubjectSortSteps(PSortSteps &Steps) {
  // A subject held twice is skipped the second time: its first visit placed it.
  FSubjects.ForEach([&Steps](PItem *Subject) { Steps.VisitUnlessPlaced(Subject); });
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

PExportAnswer PItem::OwnExportAnswer(int, std::vector<const PItem *> &) const {
  return PExportAnswer::No;
}

bool PItem::MustBeExported(int Frame) const {
  PExportAnswers Answers(Frame);
  return MustBeExported(Answers);
}

bool PItem::MustBeExported(PExportAnswers &Answers) const {
  using PState = PExportAnswers::PState;
  auto &Known = Answers.FKnown;
  const auto Found = Known.find(this);
  if (Found != Known.end())
    return Found->second == PState::Yes;
  // A depth-first walk over the items that decide, on a list of its own: each open item keeps
  // the range of Deciders it has still to ask. An item whose deciders all said no is no; once one
  // says yes, so does every item open on the path to it. Every item walked is then known.
  struct POpen {
    const PItem *Item;
    std::size_t Begin;
    std::size_t Next;
  };
  std::vector<POpen> Path;
  std::vector<const PItem *> Deciders;
  // Answers true when Item says yes by itself; otherwise opens it, or knows it as no.
  auto Open = [&](const PItem *Item) {
    const std::size_t Begin = Deciders.size();
    switch (Item->OwnExportAnswer(Answers.Frame, Deciders)) {
    case PExportAnswer::Yes:
      Deciders.resize(Begin);
      Known[Item] = PState::Yes;
      return true;
    case PExportAnswer::No:
      Deciders.resize(Begin);
      Known[Item] = PState::No;
      return false;
    case PExportAnswer::AsAnyOf:
      Known[Item] = PState::Open;
      Path.push_back({Item, Begin, Begin});
      return false;
    }
    RVL_UNREACHABLE();
  };
  auto Yes = [&] {
    for (const POpen &Item : Path)
      Known[Item.Item] = PState::Yes;
    return true;
  };
  if (Open(this))
    return true;
  while (!Path.empty()) {
    POpen &Top = Path.back();
    if (Top.Next == Deciders.size()) {
      Known[Top.Item] = PState::No;
      Deciders.resize(Top.Begin);
      Path.pop_back();
      continue;
    }
    const PItem *Decider = Deciders[Top.Next++];
    // Top may move once Open adds to the path.
    const auto Answer = Known.find(Decider);
    if (Answer != Known.end()) {
      // An open one is on the path: a cycle adds nothing.
      if (Answer->second == PState::Yes)
        return Yes();
      continue;
    }
    if (Open(Decider))
      return Yes();
  }
  return false;
}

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
  RVL_CHECK_TEXT(FSubjects.Count(rhs) != 0, "FSubjects != NULL && FSubjects->count( rhs ) != 0");
  DoRemoveSubject(rhs);
  RVL_CHECK_TEXT(FSubjects.Count(rhs) == 0, "FSubjects == NULL || FSubjects->count( rhs ) == 0");
}

void PItem::LoadSubjectsRecord(std::set<PItem *> &Subjects) const {
  FSubjects.ForEach([&Subjects](PItem *Subject) { Subjects.insert(Subject); });
}

// ---------------------------------------------------------------------------------------------
// PSceneItem::PInterface

void PSceneItem::PInterface::GetParameters(std::vector<PParameter *> &) const {}

} // namespace RVL
