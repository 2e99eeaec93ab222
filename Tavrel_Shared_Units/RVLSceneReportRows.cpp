/*
 * Turns a kernel report into parallel columns in which one index is one row: texts, images, item,
 * target and disabled flag. FInspection decides which pair of text columns is in use, problems and
 * warnings or file names and types. Build starts from empty columns and AddNew appends to them;
 * both pass each entry through AddEntry, which filters it and then calls AddRow. Targets that left
 * the scene are remembered by address in FRemovedItems, and their rows are disabled but stay in
 * place, so row numbers held by a caller remain valid until the next Build.
 */
#include "Tavrel_Shared_Units/RVLSceneReportRows.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

// The remembered addresses go together with the rows: an item created later may be given the
// address of a freed one and would otherwise count as removed.
void TRVLSceneReportRows::Clear() {
  FOwnerNames.clear();
  FItemNames.clear();
  FOwnerImageIndex.clear();
  FItemImageIndex.clear();
  FFileNames.clear();
  FFileTypes.clear();
  FProblems.clear();
  FWarnings.clear();
  FItems.clear();
  FOpticalTargets.clear();
  FObjectTargets.clear();
  FRemovedItems.clear();
  FDisabled.clear();
}

// Fills the columns common to both kinds; AddEntry has already pushed the two that differ. The
// owner is the object unless that is the item itself, then the optical under the same condition.
// With neither, the owner text is empty and its image is -1.
void TRVLSceneReportRows::AddRow(PItem *Item, PObject *Object, POptical *Optical) {
  PItem::PInterface &Interface = Item->Interface();
  FItems.push_back(Item);
  FItemNames.push_back(Interface.Caption());
  FItemImageIndex.push_back(Interface.ImageIndex());
  PItem *OwnerItem = nullptr;
  if (Object != nullptr && static_cast<PItem *>(Object) != Item)
    OwnerItem = Object;
  else if (Optical != nullptr && static_cast<PItem *>(Optical) != Item)
    OwnerItem = Optical;
  FOwnerNames.push_back(OwnerItem != nullptr ? OwnerItem->Interface().Caption() : std::string());
  FOwnerImageIndex.push_back(OwnerItem != nullptr ? OwnerItem->Interface().ImageIndex() : -1);
  // A row gets one target, and the object wins when the entry has both. The other column receives
  // null, which is how later code tells object rows from optical rows.
  if (Object != nullptr) {
    FOpticalTargets.push_back(nullptr);
    FObjectTargets.push_back(Object);
  } else {
    RVL_CHECK_TEXT(Optical != nullptr, "false");
    // An item that is not the entry's optical but has an optical of its own leads to that one; in
    // the remaining cases the entry's optical is the target.
    POptical *Own = Interface.Optical();
    FOpticalTargets.push_back(static_cast<PItem *>(Optical) != Item && Own != nullptr ? Own
                                                                                      : Optical);
    FObjectTargets.push_back(nullptr);
  }
  FDisabled.push_back(false);
}

// The pair of columns checked follows FInspection, so building from a report of the other kind
// fails here as soon as it has added a row.
void TRVLSceneReportRows::CheckSizes() const {
  const std::size_t N = FOwnerNames.size();
  RVL_CHECK_TEXT(N == FItemNames.size(), "FOwnerNames.size() == FItemNames.size()");
  RVL_CHECK_TEXT(N == FOwnerImageIndex.size(), "FOwnerNames.size() == FOwnerImageIndex.size()");
  RVL_CHECK_TEXT(N == FItemImageIndex.size(), "FOwnerNames.size() == FItemImageIndex.size()");
  if (FInspection) {
    RVL_CHECK_TEXT(N == FProblems.size(), "FOwnerNames.size() == FProblems.size()");
    RVL_CHECK_TEXT(N == FWarnings.size(), "FOwnerNames.size() == FWarnings.size()");
  } else {
    RVL_CHECK_TEXT(N == FFileNames.size(), "FOwnerNames.size() == FFileNames.size()");
    RVL_CHECK_TEXT(N == FFileTypes.size(), "FOwnerNames.size() == FFileTypes.size()");
  }
  RVL_CHECK_TEXT(N == FItems.size(), "FOwnerNames.size() == FItems.size()");
  RVL_CHECK_TEXT(N == FOpticalTargets.size(), "FOwnerNames.size() == FOpticalTargets.size()");
  RVL_CHECK_TEXT(N == FObjectTargets.size(), "FOwnerNames.size() == FObjectTargets.size()");
}

// A filtered entry must return before the first push, or the columns would fall out of step. The
// result tells AddNewRows whether there is a last row to compare.
bool TRVLSceneReportRows::AddEntry(const PFileDependencyReportEntry &Entry) {
  RVL_CHECK_TEXT(Entry.Item != nullptr, "MyEntry.Item != NULL");
  if (FShowOnlyExported && !Entry.Item->MustBeExported(-1))
    return false;
  FFileNames.push_back(Entry.FileName);
  FFileTypes.push_back(Entry.FileKind);
  AddRow(Entry.Item, Entry.Model, Entry.Attribute);
  return true;
}

bool TRVLSceneReportRows::AddEntry(const PScriptSanityCheckReportEntry &Entry) {
  RVL_CHECK_TEXT(Entry.Item != nullptr, "MyEntry.Item != NULL");
  if (FShowErrorsOnly && !Entry.IsError)
    return false;
  if (FShowOnlyExported && !Entry.Item->MustBeExported(-1))
    return false;
  FProblems.push_back(Entry.Message);
  // Stored as the opposite of IsError, so errors are 0 and warnings 1, the order Compare relies
  // on.
  FWarnings.push_back(!Entry.IsError);
  AddRow(Entry.Item, Entry.Model, Entry.Attribute);
  return true;
}

template <typename TReport> void TRVLSceneReportRows::BuildRows(const TReport &Report) {
  Clear();
  for (const auto &Entry : Report)
    AddEntry(Entry);
  CheckSizes();
}

void TRVLSceneReportRows::Build(const PFileDependencyReport &Report) { BuildRows(Report); }

void TRVLSceneReportRows::Build(const PScriptSanityCheckReport &Report) { BuildRows(Report); }

// Tells whether the row just appended repeats one of the first First rows. Each old row can answer
// for one entry only: if a problem is shown once and the fresh report holds it twice, the first
// copy matches and the second stays as a new row. Disabled rows and rows with a removed target are
// passed over. Items and targets are compared by address, so a changed caption alone does not make
// a row new. At least one row must exist, since the last index is RowCount() - 1.
bool TRVLSceneReportRows::LastRowShown(std::size_t First, std::vector<bool> &Matched) const {
  const std::size_t Last = RowCount() - 1;
  for (std::size_t Row = 0; Row < First; ++Row) {
    if (Matched[Row] || RowDisabled(Row) || Removed(Row) || FItems[Row] != FItems[Last] ||
        FObjectTargets[Row] != FObjectTargets[Last] ||
        FOpticalTargets[Row] != FOpticalTargets[Last])
      continue;
    const bool Same =
        FInspection ? FProblems[Row] == FProblems[Last] && FWarnings[Row] == FWarnings[Last]
                    : FFileNames[Row] == FFileNames[Last] && FFileTypes[Row] == FFileTypes[Last];
    if (Same) {
      Matched[Row] = true;
      return true;
    }
  }
  return false;
}

// Undoes one AddEntry, so it has to pop each column that AddEntry and AddRow push; a column added
// there needs its pop here too.
void TRVLSceneReportRows::RemoveLastRow() {
  FOwnerNames.pop_back();
  FItemNames.pop_back();
  FOwnerImageIndex.pop_back();
  FItemImageIndex.pop_back();
  if (FInspection) {
    FProblems.pop_back();
    FWarnings.pop_back();
  } else {
    FFileNames.pop_back();
    FFileTypes.pop_back();
  }
  FItems.pop_back();
  FOpticalTargets.pop_back();
  FObjectTargets.pop_back();
  FDisabled.pop_back();
}

template <typename TReport> std::size_t TRVLSceneReportRows::AddNewRows(const TReport &Report) {
  // Taken before anything is appended, so entries are compared with the old rows and not with each
  // other. With 3 rows shown and a report of those 3 and one more, three rows are added and popped
  // again, the fourth stays at index 3 and the result is 1.
  const std::size_t First = RowCount();
  std::vector<bool> Matched(First, false);
  for (const auto &Entry : Report)
    if (AddEntry(Entry) && LastRowShown(First, Matched))
      RemoveLastRow();
  CheckSizes();
  return RowCount() - First;
}

std::size_t TRVLSceneReportRows::AddNew(const PFileDependencyReport &Report) {
  return AddNewRows(Report);
}

std::size_t TRVLSceneReportRows::AddNew(const PScriptSanityCheckReport &Report) {
  return AddNewRows(Report);
}

std::string TRVLSceneReportRows::Text(std::size_t Row, int Column) const {
  RVL_CHECK_TEXT(Row < FItemNames.size(), "Node->Index < FItemNames.size()");
  switch (Column) {
  case 0:
    return FItemNames[Row];
  case 1:
    return FOwnerNames[Row];
  case 2:
    if (FInspection)
      return FWarnings[Row] ? "warning" : "error";
    return FFileNames[Row];
  case 3:
    return FInspection ? FProblems[Row] : FFileTypes[Row];
  default:
    return std::string();
  }
}

int TRVLSceneReportRows::ImageIndex(std::size_t Row, int Column) const {
  RVL_CHECK_TEXT(Row < FItemNames.size(), "Node->Index < FItemNames.size()");
  if (Column == 0)
    return FItemImageIndex[Row];
  if (Column == 1)
    return FOwnerImageIndex[Row];
  return -1;
}

// Returns -1, 0 or 1 for ascending order; equal texts give 0, with no further column to break the
// tie.
int TRVLSceneReportRows::Compare(std::size_t Row1, std::size_t Row2, int Column) const {
  RVL_CHECK_TEXT(Row1 < FItemNames.size(), "*i1 < FItemNames.size()");
  RVL_CHECK_TEXT(Row2 < FItemNames.size(), "*i2 < FItemNames.size()");
  // An error against a warning gives 0 - 1 = -1, so errors come first when ascending.
  if (Column == 2 && FInspection)
    return static_cast<int>(FWarnings[Row1]) - static_cast<int>(FWarnings[Row2]);
  const std::vector<std::string> *Texts = nullptr;
  switch (Column) {
  case 0:
    Texts = &FItemNames;
    break;
  case 1:
    Texts = &FOwnerNames;
    break;
  case 2:
    Texts = &FFileNames;
    break;
  case 3:
    Texts = FInspection ? &FProblems : &FFileTypes;
    break;
  default:
    return 0;
  }
  // Byte-wise, a proper prefix first: std::string compares unsigned characters.
  const int Order = (*Texts)[Row1].compare((*Texts)[Row2]);
  return Order < 0 ? -1 : (Order > 0 ? 1 : 0);
}

std::string TRVLSceneReportRows::Caption() const {
  if (FInspection) {
    const std::size_t N = RowCount();
    if (N == 0)
      return "Scene Inspection (no problems found)";
    return "Scene Inspection (" + std::to_string(N) + (N == 1 ? " problem" : " problems") +
           " found)";
  }
  // Counts distinct names, not rows: rows for a.png, a.png and b.png give "2 external files". The
  // inspection caption above counts rows, and in both kinds filtered entries are left out.
  const std::size_t N = std::set<std::string>(FFileNames.begin(), FFileNames.end()).size();
  if (RowCount() == 0)
    return "Scene Needs no external file";
  return "Scene Needs " + std::to_string(N) + " external" + (N == 1 ? " file" : " files");
}

// Insertions and lookups in FRemovedItems both go through Key, so an address is always taken from
// the same pointer type; converted from a base class pointer, it could differ.
const void *TRVLSceneReportRows::Key(PObject *Object) { return Object; }

const void *TRVLSceneReportRows::Key(POptical *Optical) { return Optical; }

// Looks only at the address and never follows the pointer, so it also works for a target that has
// been freed.
bool TRVLSceneReportRows::Removed(std::size_t Row) const {
  if (FObjectTargets[Row] != nullptr)
    return FRemovedItems.count(Key(FObjectTargets[Row])) != 0;
  return FOpticalTargets[Row] != nullptr && FRemovedItems.count(Key(FOpticalTargets[Row])) != 0;
}

// With OnLoadSceneItems set, the answer comes from the sets in Items and the target is not
// touched. Without it the target itself is asked for its scene and must therefore still exist. A
// row with no target is never gone.
bool TRVLSceneReportRows::Gone(std::size_t Row, const TSceneItems &Items) const {
  if (PObject *Object = FObjectTargets[Row]) {
    if (OnLoadSceneItems)
      return Items.Objects.count(Object) == 0;
    return Object->Interface().Scene() == nullptr;
  }
  if (POptical *Optical = FOpticalTargets[Row]) {
    if (OnLoadSceneItems)
      return Items.Opticals.count(Optical) == 0;
    return Optical->Scene() == nullptr;
  }
  return false;
}

// Returns only rows newly found removed, judged against one reading of the scene taken before the
// loops. If rows 0 and 2 share an object that left, row 0 is returned and disabled, while row 2 is
// skipped because Removed already holds for it.
std::vector<std::size_t> TRVLSceneReportRows::CollectRemovedRows() {
  TSceneItems Items;
  if (OnLoadSceneItems)
    OnLoadSceneItems(Items);
  std::vector<std::size_t> Marked;
  // Objects first, then opticals; each target's first row is the one disabled, later rows of it
  // are skipped because the target is then known removed.
  for (int Pass = 0; Pass < 2; ++Pass)
    for (std::size_t Row = 0; Row < RowCount(); ++Row) {
      const bool IsObject = FObjectTargets[Row] != nullptr;
      if (IsObject != (Pass == 0) || Removed(Row) || !Gone(Row, Items))
        continue;
      FRemovedItems.insert(IsObject ? Key(FObjectTargets[Row]) : Key(FOpticalTargets[Row]));
      FDisabled[Row] = true;
      Marked.push_back(Row);
    }
  // The two passes can find rows out of order, such as object row 4 before optical row 1; callers
  // get 1, 4.
  std::sort(Marked.begin(), Marked.end());
  return Marked;
}

bool TRVLSceneReportRows::TargetRemoved(std::size_t Row) {
  RVL_CHECK_TEXT(Row < RowCount(), "Node->Index < FItemNames.size()");
  // Asked first, because a target already known removed needs no new reading of the scene and must
  // not reach Gone, which may follow its pointer.
  if (Removed(Row))
    return true;
  TSceneItems Items;
  if (OnLoadSceneItems)
    OnLoadSceneItems(Items);
  if (!Gone(Row, Items))
    return false;
  // Recording the target makes Removed true for its other rows as well, while only the row asked
  // about is disabled.
  FRemovedItems.insert(FObjectTargets[Row] != nullptr ? Key(FObjectTargets[Row])
                                                      : Key(FOpticalTargets[Row]));
  FDisabled[Row] = true;
  return true;
}

} // namespace RVL
