#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <algorithm>

namespace RVL {

int PositionToThousandths(float Position) {
  double Value = Position;
  if (!(Value >= 0.0))
    Value = 0.0;
  else if (Value > 1.0)
    Value = 1.0;
  return static_cast<int>(Value * 1000.0 + 0.5);
}

bool ColorMapEntriesCompare(const PColorMap::PColorMapEntry &lhs,
                            const PColorMap::PColorMapEntry &rhs) {
  return lhs.Thousandths() < rhs.Thousandths();
}

PColorMap::PColorMapEntry::PColorMapEntry() : FPosition(0), Color(0.0f) {}

PColorMap::PColorMapEntry::PColorMapEntry(float APosition, const PColor &AColor)
    : FPosition(PositionToThousandths(APosition)), Color(AColor) {}

float PColorMap::PColorMapEntry::Position() const { return FPosition * 0.001f; }

void PColorMap::PColorMapEntry::SetPosition(float rhs) { FPosition = PositionToThousandths(rhs); }

void PColorMap::PColorMapEntry::ExportPov(PPovStream &S) const {
  S.Indent() << "[" << Position() << " ";
  Color.ExportPov(S, false);
  S << "]";
}

PColorMap::PColorMapEntries::PColorMapEntries() : FSorted(true) {}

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
  if (Index < 0 || Index > Count())
    RVL_THROW("index out of bounds");
  FEntries.insert(FEntries.begin() + Index, rhs);
  FSorted = false;
}

void PColorMap::PColorMapEntries::Remove(int Index) {
  if (Index < 0 || Index >= Count())
    RVL_THROW("index out of bounds");
  FEntries.erase(FEntries.begin() + Index);
}

void PColorMap::PColorMapEntries::Sort() {
  std::stable_sort(FEntries.begin(), FEntries.end(), ColorMapEntriesCompare);
  FSorted = true;
}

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
  for (int i = 0; i < Entries.Count(); ++i) {
    const PColorMapEntry Entry = Entries.Entry(i);
    filer << Entry.Position() << Entry.Color;
  }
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
