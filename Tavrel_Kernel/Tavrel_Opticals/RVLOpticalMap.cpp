/*
 * Keeps a list of positioned opticals and carries it through editing, filing, script export and
 * sanity reports. Positions are compared as whole thousandths, so ordering never depends on float
 * rounding. An optical is registered with the map before it gets an entry and unregistered before
 * the entry goes; the destructor deletes what is still listed, while removal hands the optical
 * back alive. The nested interface holds a reference to its map and answers the editors from the
 * map's entries, falling back on the base interface for the rest.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalMap.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

bool MapEntriesCompare(const POpticalMap::PMapEntry &lhs, const POpticalMap::PMapEntry &rhs) {
  return lhs.Thousandths() < rhs.Thousandths();
}

POpticalMap::PMapEntry::PMapEntry() : FPosition(0), FOptical(nullptr) {}

POpticalMap::PMapEntry::PMapEntry(float APosition, POpticalAttribute *AOptical)
    : FPosition(PositionToThousandths(APosition)), FOptical(AOptical) {}

// Multiplied in double and narrowed last; 333 gives about 0.333, which SetPosition rounds back to
// 333, so copying or filing a position does not make it drift.
float POpticalMap::PMapEntry::Position() const { return static_cast<float>(FPosition * 0.001); }

void POpticalMap::PMapEntry::SetPosition(float rhs) { FPosition = PositionToThousandths(rhs); }

POpticalMap::PInterface::PInterface(POpticalMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FMap(AOwner) {}

// Takes the new owner instead of rhs.FMap; otherwise the interface of a copied map would edit the
// source map.
POpticalMap::PInterface::PInterface(POpticalMap &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FMap(AOwner) {}

POpticalMap::PInterface::~PInterface() {}

POpticalMap *POpticalMap::PInterface::Owner() const { return &FMap; }

void POpticalMap::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                               bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  for (int i = 0; i < FMap.EntryCount(); ++i)
    FMap.EntryOptical(i)->Interface().LoadScriptReport(Report, CheckTexture);
  if (FMap.EntryCount() == 0) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FMap.GetOpticalAttribute();
    Entry.Item = &FMap;
    Entry.Message = FMap.EmptyMapMessage();
    Entry.IsError = true;
    Report.Add(Entry);
  }
}

void POpticalMap::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  // Entry verbs are added ahead of the base's, and lookups by name take the first match.
  FMap.LoadEntryVerbs(Verbs.CustomAttributeVerbs);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

bool POpticalMap::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (FMap.IsEntryVerb(Verb))
    return FMap.EntryCount() < MaxEntries;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

POptical *POpticalMap::PInterface::Children(int Index) const {
  if (Index >= 0 && Index < FMap.EntryCount())
    return FMap.EntryOptical(Index);
  // The base numbers its children from 0, so the index is shifted past the entries: with 3
  // entries, index 3 becomes 0.
  return POpticalAttribute::PInterface::Children(Index - FMap.EntryCount());
}

int POpticalMap::PInterface::ChildCount() const { return FMap.EntryCount(); }

int POpticalMap::PInterface::CompareChild(POptical *lhs, POptical *rhs) {
  // Called for its own handling of the pair only; its result is dropped and the order comes from
  // the entries.
  POpticalAttribute::PInterface::CompareChild(lhs, rhs);
  if (lhs == rhs)
    return 0;
  // Whichever child is met first decides. If just one of the two has an entry, that one counts as
  // first; if neither has, the check below fails.
  for (const PMapEntry &Entry : FMap.FEntries) {
    if (Entry.Optical() == lhs)
      return -1;
    if (Entry.Optical() == rhs)
      return 1;
  }
  RVL_CHECK_TEXT(false, "false");
  return 0;
}

bool POpticalMap::PInterface::IsChildMapEntry(POptical *AChild) {
  return FMap.IndexOfOptical(AChild) >= 0;
}

float POpticalMap::PInterface::GetEntryPosition(POptical *AChild) {
  const int Index = FMap.IndexOfOptical(AChild);
  RVL_CHECK_TEXT(Index >= 0, "false");
  return FMap.GetPositionOfEntry(Index);
}

void POpticalMap::PInterface::SetEntryPosition(float APosition, POptical *AChild) {
  // A value that is not a number fails this comparison too, so it is refused here although
  // SetPosition would turn it into 0.
  RVL_CHECK_TEXT(APosition >= 0 && APosition <= 1, "APosition >=0 && APosition <= 1");
  const int Index = FMap.IndexOfOptical(AChild);
  RVL_CHECK_TEXT(Index >= 0, "false");
  FMap.FEntries[static_cast<std::size_t>(Index)].SetPosition(APosition);
}

void POpticalMap::PInterface::InsertEntry(int Index, POpticalAttribute &rhs) {
  FMap.InsertEntry(Index, &rhs);
}

InsertResult POpticalMap::PInterface::CanInsertEntry(int Index, POpticalAttribute &rhs) {
  if (FMap.EntryCount() >= MaxEntries)
    return InsertResult(irForbidden, -1);
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // The map's InsertEntry checks its index instead of clamping it, so the index is brought into
  // range here: with 3 entries, 7 becomes 3 and -1 becomes 0.
  return InsertResult(irOk, std::max(0, std::min(Index, FMap.EntryCount())));
}

POpticalMap::POpticalMap() {}

POpticalMap::POpticalMap(const POpticalMap &rhs) : POpticalAttribute(rhs) {
  for (const PMapEntry &Entry : rhs.FEntries) {
    auto *Copy = static_cast<POpticalAttribute *>(Entry.Optical()->Clone());
    // Holds the clone until it has been registered, so that a throw from the registration does not
    // leak it.
    std::unique_ptr<POpticalAttribute> Guard(Copy);
    RegisterCustomAttribute(Copy);
    FEntries.emplace_back(Entry.Position(), Guard.release());
  }
}

POpticalMap::~POpticalMap() noexcept(false) {
  // Walks the entries directly, because removing them one by one through RemoveEntry would erase
  // from the vector during the loop. Each optical is unregistered while it still exists, then
  // deleted.
  for (const PMapEntry &Entry : FEntries) {
    UnregisterCustomAttribute(Entry.Optical());
    delete Entry.Optical();
  }
  FEntries.clear();
}

void POpticalMap::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << EntryCount();
  for (const PMapEntry &Entry : FEntries)
    filer << Entry.Position() << *Entry.Optical();
}

void POpticalMap::Load(PFiler &filer) {
  // Reads in the order in which Save writes. A count of zero or less adds no entries.
  POpticalAttribute::Load(filer);
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    float Position = 0.0f;
    filer >> Position;
    // Only looks at the id; the chunk itself stays in the stream for the optical to read below.
    const std::uint32_t Id = filer.LookAheadNextChunkId();
    // What a damaged file holds here must not become an entry.
    if (!AcceptsEntryId(Id))
      RVL_THROW_FILER("map entry of another kind", Id, Id, Id);
    if (EntryCount() >= MaxEntries)
      RVL_THROW_FILER("too many map entries", Id, Id, Id);
    std::unique_ptr<POpticalAttribute> Made(CreateEntryOptical(Id));
    // Made keeps ownership until the map has taken the optical; after that the map's destructor
    // deletes it, even if reading its contents throws.
    AddEntryOptical(Made.get());
    POpticalAttribute *Optical = Made.release();
    // The add puts the entry at the map's end without knowing the stored position, so it is set
    // afterwards. Entries keep their file order, sorted or not.
    SetPosition(Position, Optical);
    filer >> *Optical;
  }
}

void POpticalMap::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  const int Index = IndexOfOptical(rhs);
  if (Index < 0) {
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
    return;
  }
  // The optical is not deleted, so whoever asked for the removal has to take care of it.
  UnregisterCustomAttribute(rhs);
  FEntries.erase(FEntries.begin() + Index);
}

void POpticalMap::DoExportPov(PPovStream &S) const {
  S.Indent() << MapKeyWord() << " {\n";
  ++S.IndentLevel;
  for (const PMapEntry &Entry : FEntries)
    ExportEntry(S, Entry);
  // The base writes its own part after the last entry, still inside the map's braces.
  POpticalAttribute::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void POpticalMap::ExportEntry(PPovStream &S, const PMapEntry &Entry) const {
  S.Indent() << "[" << Entry.Position() << ",\n";
  ++S.IndentLevel;
  ExportEntryBody(S, *Entry.Optical());
  --S.IndentLevel;
  S.Indent() << "]\n";
}

POpticalAttribute *POpticalMap::EntryOptical(int Index) const {
  if (Index < 0 || Index >= EntryCount())
    RVL_THROW("index out of bounds");
  return FEntries[static_cast<std::size_t>(Index)].Optical();
}

float POpticalMap::GetPositionOfEntry(int Index) const {
  RVL_CHECK_TEXT(Index >= 0 && Index < EntryCount(), "index >=0 && index < (int) FEntries.size()");
  return FEntries[static_cast<std::size_t>(Index)].Position();
}

float POpticalMap::GetPosition(POpticalAttribute *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return FEntries[static_cast<std::size_t>(FindEntry(rhs))].Position();
}

void POpticalMap::SetPosition(float APosition, POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  FEntries[static_cast<std::size_t>(FindEntry(rhs))].SetPosition(APosition);
}

// Equal neighbours count as unsorted: 0, 500, 500 gives false, and still does after Sort(), which
// does not move equal positions apart. Maps of no or one entry are sorted.
bool POpticalMap::Sorted() const {
  for (std::size_t i = 1; i < FEntries.size(); ++i)
    if (!(FEntries[i - 1].Thousandths() < FEntries[i].Thousandths()))
      return false;
  return true;
}

void POpticalMap::Sort() {
  if (!FEntries.empty())
    std::stable_sort(FEntries.begin(), FEntries.end(), MapEntriesCompare);
}

void POpticalMap::AddEntry(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(FEntries.size() < MaxEntries, "FEntries.size() < 256");
  // Comes first so that a registration that throws leaves the entry list unchanged.
  RegisterCustomAttribute(rhs);
  // Two appends in a row both stand at 1000 thousandths until one is moved.
  FEntries.emplace_back(1.0f, rhs);
}

void POpticalMap::InsertEntry(int Index, POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(FEntries.size() < MaxEntries, "FEntries.size() < 256");
  RVL_CHECK_TEXT(Index >= 0 && Index <= EntryCount(), "index >=0 && index <= (int)FEntries.size()");
  // An empty map skips this branch, so its first entry inserted at index 0 gets position 0 and not
  // the end position.
  if (Index != 0 && Index == EntryCount()) {
    AddEntryOptical(rhs);
    return;
  }
  float Position = 0.0f;
  if (Index > 0) {
    const float p1 = FEntries[static_cast<std::size_t>(Index - 1)].Position();
    const float p2 = FEntries[static_cast<std::size_t>(Index)].Position();
    // Between 0.2 and 0.5 the new entry gets 0.35. Between 0.200 and 0.201 no thousandth is free,
    // so rounding makes it equal to one neighbour.
    Position = static_cast<float>((p1 + p2) * 0.5);
  }
  RegisterCustomAttribute(rhs);
  FEntries.insert(FEntries.begin() + Index, PMapEntry(Position, rhs));
}

void POpticalMap::RemoveEntry(POpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // Looked up before anything changes, so an optical without an entry throws while the map is
  // still intact.
  const int Index = FindEntry(rhs);
  UnregisterCustomAttribute(rhs);
  FEntries.erase(FEntries.begin() + Index);
}

int POpticalMap::IndexOfOptical(const POptical *rhs) const {
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].Optical() == rhs)
      return static_cast<int>(i);
  return -1;
}

int POpticalMap::FindEntry(const POpticalAttribute *rhs) const {
  const int Index = IndexOfOptical(rhs);
  if (Index < 0)
    RVL_THROW("bad modifier");
  return Index;
}

} // namespace RVL
