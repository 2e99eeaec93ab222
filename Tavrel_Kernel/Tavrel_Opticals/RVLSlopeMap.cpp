/*
 * Keeps a list of position, height and slope entries and evaluates the cubic curve that runs
 * through them. Positions are held as whole thousandths, so sorting, searching and the test for
 * coincident entries compare integers exactly. Changes to the list only clear a sorted flag; the
 * next height or slope query sorts the list and then looks up the two entries around the requested
 * position. Saving and exporting leave the list alone and write it in its current order, whether
 * sorted or not.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSlopeMap.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <algorithm>

namespace RVL {

namespace {

float ClampToThree(float Value) {
  // Written as a negated >= so that not a number, which fails the comparison, lands on -3 instead
  // of passing through.
  if (!(Value >= -3.0f))
    return -3.0f;
  return Value > 3.0f ? 3.0f : Value;
}

} // namespace

bool SlopeMapEntriesCompare(const PSlopeMap::PSlopeMapEntry &lhs,
                            const PSlopeMap::PSlopeMapEntry &rhs) {
  // A strict < on integers gives the ordering that both std::stable_sort and std::lower_bound
  // require. Both must use this same function, or the search would run on a list ordered by
  // another rule.
  return lhs.Thousandths() < rhs.Thousandths();
}

PSlopeMap::PSlopeMapEntry::PSlopeMapEntry() : FPosition(0), FHeight(0.0f), FSlope(0.0f) {}

PSlopeMap::PSlopeMapEntry::PSlopeMapEntry(float APosition, float AHeight, float ASlope)
    : FPosition(PositionToThousandths(APosition)), FHeight(AHeight), FSlope(ASlope) {}

// Stored 333 reads back as about 0.333. The single-precision product is not exact, so compare
// Thousandths() when equality matters.
float PSlopeMap::PSlopeMapEntry::Position() const { return FPosition * 0.001f; }

void PSlopeMap::PSlopeMapEntry::SetPosition(float rhs) { FPosition = PositionToThousandths(rhs); }

void PSlopeMap::PSlopeMapEntry::SetHeight(float rhs) { FHeight = ClampToThree(rhs); }

void PSlopeMap::PSlopeMapEntry::SetSlope(float rhs) { FSlope = ClampToThree(rhs); }

void PSlopeMap::PSlopeMapEntry::ExportPov(PPovStream &S) const {
  S.Indent() << "[ " << Position() << " < " << FHeight << ", " << FSlope << " > ]\n";
}

PSlopeMap::PSlopeMapEntries::PSlopeMapEntries() : FSorted(true) {}

// Returns a copy, so changing the result does not touch the list; write it back with
// SetSlopeMapEntry.
PSlopeMap::PSlopeMapEntry PSlopeMap::PSlopeMapEntries::Entry(int Index) const {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  return FEntries[static_cast<std::size_t>(Index)];
}

void PSlopeMap::PSlopeMapEntries::SetSlopeMapEntry(int Index, const PSlopeMapEntry &rhs) {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  FEntries[static_cast<std::size_t>(Index)] = rhs;
  // The flag is cleared without checking whether the new entry still fits the order, which costs
  // at most one needless sort later.
  FSorted = false;
}

void PSlopeMap::PSlopeMapEntries::Add(const PSlopeMapEntry &rhs) {
  FEntries.push_back(rhs);
  FSorted = false;
}

void PSlopeMap::PSlopeMapEntries::Insert(int Index, const PSlopeMapEntry &rhs) {
  // Index may equal Count(), which appends; the other index checks stop one short of that.
  if (Index < 0 || Index > Count())
    RVL_THROW("index out of bounds");
  FEntries.insert(FEntries.begin() + Index, rhs);
  FSorted = false;
}

void PSlopeMap::PSlopeMapEntries::Remove(int Index) {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  // Taking an entry out of an ascending list leaves it ascending, so FSorted needs no change.
  FEntries.erase(FEntries.begin() + Index);
}

void PSlopeMap::PSlopeMapEntries::Sort() {
  // The stable sort keeps the stored order of entries at one position, which decides which of them
  // bounds the segment on either side of a jump in the curve.
  std::stable_sort(FEntries.begin(), FEntries.end(), SlopeMapEntriesCompare);
  FSorted = true;
}

// Needs an ascending list of two or more entries; GetHeight and GetSlope see to both before
// calling. L and R point into FEntries and are valid only until the list next changes.
void PSlopeMap::PSlopeMapEntries::FindSegment(float Position, const PSlopeMapEntry *&L,
                                              const PSlopeMapEntry *&R) {
  PSlopeMapEntry Probe;
  // The probe is clamped and rounded like the entries, so 0.5004 is looked up as 500, while the
  // callers go on computing with the unrounded Position.
  Probe.SetPosition(Position);
  auto Found = std::lower_bound(FEntries.begin(), FEntries.end(), Probe, SlopeMapEntriesCompare);
  // lower_bound yields the first entry not below the probe, which becomes R. With entries at 0,
  // 500 and 1000, position 0.5 finds 500 and gives the segment 0 to 500. A hit on the first entry
  // has no left neighbour and moves one on; a miss past the last moves one back, so both Found - 1
  // and Found exist.
  if (Found == FEntries.begin())
    ++Found;
  else if (Found == FEntries.end())
    --Found;
  L = &*(Found - 1);
  R = &*Found;
}

float PSlopeMap::PSlopeMapEntries::GetHeight(float Position) {
  // A query can therefore reorder the list, and indexes taken before it may afterwards name other
  // entries.
  if (!FSorted)
    Sort();
  if (FEntries.empty())
    return 0.0f;
  if (FEntries.size() == 1) {
    const PSlopeMapEntry &E = FEntries.front();
    return E.Height() + E.Slope() * (Position - E.Position());
  }
  const PSlopeMapEntry *L = nullptr;
  const PSlopeMapEntry *R = nullptr;
  FindSegment(Position, L, R);
  const float d = R->Position() - L->Position();
  const float hL = L->Height();
  const float hR = R->Height();
  // Entries on one thousandth; the difference of two neighbouring positions in single precision
  // is often a little below 0.001, so the stored thousandths tell, not d.
  if (R->Thousandths() == L->Thousandths())
    return (hL + hR) * 0.5f;
  // Entry slopes are per unit of position, but the cubic runs over t from 0 to 1 across the
  // segment, so they are scaled by its width d.
  const float sL = L->Slope() * d;
  const float sR = R->Slope() * d;
  // Beyond the first or last entry t falls below 0 or above 1, and the end segment's cubic is
  // simply continued.
  const float t = (Position - L->Position()) / d;
  // At t = 0 this gives hL and at t = 1 it gives hR. With heights 0 and 1, both slopes 0 and t =
  // 0.5, it is 3 * 0.25 - 2 * 0.125 = 0.5.
  return hL + sL * t + (3 * hR - sR - 3 * hL - 2 * sL) * t * t +
         (sL + sR - 2 * hR + 2 * hL) * t * t * t;
}

float PSlopeMap::PSlopeMapEntries::GetSlope(float Position) {
  if (!FSorted)
    Sort();
  if (FEntries.empty())
    return 0.0f;
  if (FEntries.size() == 1)
    return FEntries.front().Slope();
  const PSlopeMapEntry *L = nullptr;
  const PSlopeMapEntry *R = nullptr;
  FindSegment(Position, L, R);
  const float d = R->Position() - L->Position();
  const float sL = L->Slope() * d;
  const float sR = R->Slope() * d;
  // Two entries at one position: the mean of the two scaled slopes, which is 0 as d is.
  if (R->Thousandths() == L->Thousandths())
    return (sL + sR) * 0.5f;
  const float hL = L->Height();
  const float hR = R->Height();
  const float t = (Position - L->Position()) / d;
  // The bracket is the derivative of GetHeight's cubic with respect to t; dividing by d turns it
  // into a slope per unit of position. For heights 0 and 1 at positions 0 and 1 with flat ends, t
  // = 0.5 gives 3 - 1.5 = 1.5. A change to either polynomial must be carried over to the other.
  return (sL + 2 * (3 * hR - sR - 3 * hL - 2 * sL) * t + 3 * (sL + sR - 2 * hR + 2 * hL) * t * t) /
         d;
}

void PSlopeMap::PSlopeMapEntries::ExportPov(PPovStream &S) const {
  for (const PSlopeMapEntry &Entry : FEntries)
    Entry.ExportPov(S);
}

PSlopeMap::PInterface::PInterface(PSlopeMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

PSlopeMap::PInterface::PInterface(PSlopeMap &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PSlopeMap::PInterface::~PInterface() {}

PItem *PSlopeMap::PInterface::Owner() const { return &FOwner; }

void PSlopeMap::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertSlopeMap(Index, FOwner);
}

InsertResult PSlopeMap::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertSlopeMap(Index, FOwner);
}

PSlopeMap::PSlopeMap(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

// The entries and their sorted flag are copied by value, while the interface is bound to the new
// map instead of to rhs.
PSlopeMap::PSlopeMap(const PSlopeMap &rhs)
    : POpticalAttribute(rhs), FInterface(*this, rhs.FInterface), Entries(rhs.Entries) {}

PSlopeMap::~PSlopeMap() noexcept(false) {}

std::uint32_t PSlopeMap::Identifier() const { return idSlopeMap; }

void PSlopeMap::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  // The count goes first because Load uses it to know how many triples follow.
  filer << Entries.Count();
  for (int i = 0; i < Entries.Count(); ++i) {
    const PSlopeMapEntry Entry = Entries.Entry(i);
    filer << Entry.Position() << Entry.Height() << Entry.Slope();
  }
}

void PSlopeMap::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    float Position = 0.0f, Height = 0.0f, Slope = 0.0f;
    filer >> Position >> Height >> Slope;
    PSlopeMapEntry Entry;
    // Rounding to the nearest thousandth undoes the small error of the saved float, so an entry at
    // 333 comes back as 333.
    Entry.SetPosition(Position);
    Entry.SetHeight(Height);
    Entry.SetSlope(Slope);
    Entries.Add(Entry);
  }
}

PSlopeMap::PInterface &PSlopeMap::Interface() { return FInterface; }

PSlopeMap *PSlopeMap::Clone() const { return new PSlopeMap(*this); }

void PSlopeMap::DoExportPov(PPovStream &S) const {
  S.Indent() << kwSlopeMap << " {\n";
  ++S.IndentLevel;
  // The entries are written as stored; nothing on this path calls Sort, which a const method could
  // not do.
  Entries.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

} // namespace RVL
