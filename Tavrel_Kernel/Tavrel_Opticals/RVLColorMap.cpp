/*
 * Stores colours at positions from 0 to 1 and answers which colour lies at a given position. An
 * entry keeps its position twice: as whole thousandths, which decide sorting and searching, and as
 * the clamped float given, which goes to the exported text and to an extra section of the file.
 * The list sorts lazily: changes clear a flag, and the colour lookup sorts when it finds the flag
 * cleared. Saving, loading and exporting work in stored order.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <algorithm>

namespace RVL {

// The first test is written as a negation because comparisons with a NaN are false, which sends it
// to 0 as well. Clamping comes before the cast, so the cast sees 0.5 to 1000.5 and cutting off the
// fraction rounds to nearest: 0.9996 gives 1000.1 and so 1000.
int PositionToThousandths(float Position) {
  double Value = Position;
  if (!(Value >= 0.0))
    Value = 0.0;
  else if (Value > 1.0)
    Value = 1.0;
  return static_cast<int>(Value * 1000.0 + 0.5);
}

// Sort and the binary search in GetColor both use this order and have to go on sharing it, or the
// search would run over a list sorted by another rule.
bool ColorMapEntriesCompare(const PColorMap::PColorMapEntry &lhs,
                            const PColorMap::PColorMapEntry &rhs) {
  return lhs.Thousandths() < rhs.Thousandths();
}

namespace {

// The position given, clamped into 0..1 as its thousandths are (not a number gives 0).
float ClampedPosition(float Position) {
  if (!(Position >= 0.0f))
    return 0.0f;
  return Position > 1.0f ? 1.0f : Position;
}

} // namespace

PColorMap::PColorMapEntry::PColorMapEntry() : FPosition(0), FExact(0.0f), Color(0.0f) {}

PColorMap::PColorMapEntry::PColorMapEntry(float APosition, const PColor &AColor)
    : FPosition(PositionToThousandths(APosition)), FExact(ClampedPosition(APosition)),
      Color(AColor) {}

float PColorMap::PColorMapEntry::Position() const { return FPosition * 0.001f; }

// Both forms are set from the same value, since ExactPosition ignores a float that does not round
// to the stored thousandths.
void PColorMap::PColorMapEntry::SetPosition(float rhs) {
  FPosition = PositionToThousandths(rhs);
  FExact = ClampedPosition(rhs);
}

// With 0.2346 the thousandths are 235 and the float differs from 0.235, so 0.2346 is returned.
// With 0.235 the float equals 235 / 1000 and Position() is returned instead, so that tiny
// differences between that quotient and 235 * 0.001f do not make Save write its extra section.
float PColorMap::PColorMapEntry::ExactPosition() const {
  const bool Counts = PositionToThousandths(FExact) == FPosition &&
                      FExact != static_cast<float>(FPosition / 1000.0);
  return Counts ? FExact : Position();
}

void PColorMap::PColorMapEntry::ExportPov(PPovStream &S) const {
  S.Indent() << "[" << ExactPosition() << " ";
  Color.ExportPov(S, false);
  S << "]";
}

PColorMap::PColorMapEntries::PColorMapEntries() : FSorted(true) {}

// Returns a copy: a changed entry has to be put back with SetColorMapEntry.
PColorMap::PColorMapEntry PColorMap::PColorMapEntries::Entry(int Index) const {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  return FEntries[static_cast<std::size_t>(Index)];
}

void PColorMap::PColorMapEntries::SetColorMapEntry(int Index, const PColorMapEntry &rhs) {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  FEntries[static_cast<std::size_t>(Index)] = rhs;
  FSorted = false;
}

void PColorMap::PColorMapEntries::Add(const PColorMapEntry &rhs) {
  FEntries.push_back(rhs);
  FSorted = false;
}

void PColorMap::PColorMapEntries::Insert(int Index, const PColorMapEntry &rhs) {
  // Index == Count() is allowed here and appends.
  if (Index < 0 || Index > Count())
    RVL_THROW("index out of bounds");
  FEntries.insert(FEntries.begin() + Index, rhs);
  FSorted = false;
}

void PColorMap::PColorMapEntries::Remove(int Index) {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  // Taking an entry out of an ascending list leaves it ascending, so the flag stays valid.
  FEntries.erase(FEntries.begin() + Index);
}

void PColorMap::PColorMapEntries::Sort() {
  std::stable_sort(FEntries.begin(), FEntries.end(), ColorMapEntriesCompare);
  FSorted = true;
}

// Not const, because it may sort the list, after which an index can mean another entry.
void PColorMap::PColorMapEntries::GetColor(float Position, PColor &Result) {
  if (!FSorted)
    Sort();
  if (FEntries.empty()) {
    for (int i = 0; i < 5; ++i)
      Result.SetComponent(i, 0.0f);
    return;
  }
  PColorMapEntry Probe;
  Probe.SetPosition(Position);
  // Finds the first entry at or after the position. With several entries at 500 thousandths, a
  // search for 500 finds the first of them, while one for 501 has the last of them as its lower
  // neighbour, which gives a hard colour edge.
  const auto High =
      std::lower_bound(FEntries.begin(), FEntries.end(), Probe, ColorMapEntriesCompare);
  if (High == FEntries.begin()) {
    Result = High->Color;
    return;
  }
  if (High == FEntries.end()) {
    Result = FEntries.back().Color;
    return;
  }
  const PColorMapEntry &Low = *(High - 1);
  // Low lies below the searched thousandths and High does not, so the divisor is not zero. With
  // entries at 0.2 and 0.6, position 0.3 gives t = 0.1 / 0.4 = 0.25: three quarters of the lower
  // colour and one quarter of the upper.
  const float t = (Position - Low.Position()) / (High->Position() - Low.Position());
  for (int i = 0; i < 5; ++i)
    Result.SetComponent(i, Low.Color.Component(i) * (1.0f - t) + High->Color.Component(i) * t);
}

void PColorMap::PColorMapEntries::ExportPov(PPovStream &S) const {
  for (const PColorMapEntry &Entry : FEntries) {
    Entry.ExportPov(S);
    S << "\n";
  }
}

PColorMap::PInterface::PInterface(PColorMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

PColorMap::PInterface::PInterface(PColorMap &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PColorMap::PInterface::~PInterface() {}

PItem *PColorMap::PInterface::Owner() const { return &FOwner; }

void PColorMap::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertColorMap(Index, FOwner);
}

InsertResult PColorMap::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertColorMap(Index, FOwner);
}

bool PColorMap::PInterface::GetColor(PModelColor &Color) {
  PColor Found(0.0f);
  // As a side effect, this lookup can sort the owner's entries.
  FOwner.Entries.GetColor(0.0f, Found);
  Color = Found;
  return true;
}

PColorMap::PColorMap(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

PColorMap::PColorMap(const PColorMap &rhs)
    : POpticalAttribute(rhs), FInterface(*this, rhs.FInterface), Entries(rhs.Entries) {}

PColorMap::~PColorMap() noexcept(false) {}

std::uint32_t PColorMap::Identifier() const { return idColorMap; }

void PColorMap::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << Entries.Count();
  bool Exact = false;
  for (int i = 0; i < Entries.Count(); ++i) {
    const PColorMapEntry Entry = Entries.Entry(i);
    filer << Entry.Position() << Entry.Color;
    Exact = Exact || Entry.ExactPosition() != Entry.Position();
  }
  // Ending here leaves nothing after the colours, which Load recognises by the bytes left in the
  // chunk.
  if (!Exact)
    return;
  filer << Entries.Count();
  for (int i = 0; i < Entries.Count(); ++i)
    filer << Entries.Entry(i).ExactPosition();
}

void PColorMap::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    float Position = 0.0f;
    filer >> Position;
    PColorMapEntry Entry;
    Entry.SetPosition(Position);
    filer >> Entry.Color;
    Entries.Add(Entry);
  }
  // The exact positions, when the file has them for these entries: each counts only where it
  // rounds to the thousandths read.
  if (filer.BytesLeftInChunk() < 4)
    return;
  int ExactCount = 0;
  filer >> ExactCount;
  // Each exact position takes four bytes. The product is formed in 64 bits so that a large count
  // cannot wrap around and pass the test.
  if (ExactCount != Count || static_cast<std::uint64_t>(Count) * 4 > filer.BytesLeftInChunk())
    RVL_THROW_FILER("exact position count out of range", static_cast<std::uint32_t>(ExactCount),
                    static_cast<std::uint32_t>(Count), Identifier());
  // Load appends, so the entries just read start behind those already held: with 2 held and 3
  // read, First is 5 - 3 = 2.
  const int First = Entries.Count() - Count;
  for (int i = 0; i < Count; ++i) {
    float Exact = 0.0f;
    filer >> Exact;
    PColorMapEntry Entry = Entries.Entry(First + i);
    // For an entry read as 235 thousandths, 0.2346 is taken over, while 0.2 rounds to 200 and is
    // ignored.
    if (PositionToThousandths(Exact) == Entry.Thousandths())
      Entry.SetPosition(Exact);
    Entries.SetColorMapEntry(First + i, Entry);
  }
}

PColorMap::PInterface &PColorMap::Interface() { return FInterface; }

PColorMap *PColorMap::Clone() const { return new PColorMap(*this); }

void PColorMap::DoExportPov(PPovStream &S) const {
  S.Indent() << kwColorMap << " {\n";
  ++S.IndentLevel;
  Entries.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

} // namespace RVL
