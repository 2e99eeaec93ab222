/*
 * Narrows the general optical map to entries that are normals. The typed methods, such as
 * InsertNormal and RemoveNormal, pass on to the entry methods of POpticalMap, which keeps the
 * entries. In return, the overrides at the end supply what is particular to normals: the accepted
 * id, the verb, the keyword, and how an entry is created and written.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalMap.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"

namespace RVL {

namespace {

// Shared by LoadEntryVerbs and IsEntryVerb, so the verb offered is also the one recognised.
const char *const NormalMapEntryVerb = "normal";

} // namespace

bool NormalMapEntriesCompare(const PNormalMap::PNormalMapEntry &lhs,
                             const PNormalMap::PNormalMapEntry &rhs) {
  return MapEntriesCompare(lhs, rhs);
}

PNormalMap::PInterface::PInterface(PNormalMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalMap::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PNormalMap::PInterface::PInterface(PNormalMap &AOwner, const PInterface &rhs)
    : POpticalMap::PInterface(AOwner, rhs), FOwner(AOwner) {}

PNormalMap::PInterface::~PInterface() {}

PNormalMap *PNormalMap::PInterface::Owner() const { return &FOwner; }

void PNormalMap::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertNormalMap(Index, FOwner);
}

InsertResult PNormalMap::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertNormalMap(Index, FOwner);
}

void PNormalMap::PInterface::InsertNormal(int Index, PNormal &rhs) {
  FOwner.InsertNormal(Index, &rhs);
}

InsertResult PNormalMap::PInterface::CanInsertNormal(int Index, PNormal &rhs) {
  return CanInsertEntry(Index, rhs);
}

PNormalMap::PNormalMap(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

// The base copies the entries; the interface is built with this map as its owner, so it does not
// refer to rhs.
PNormalMap::PNormalMap(const PNormalMap &rhs)
    : POpticalMap(rhs), FInterface(*this, rhs.FInterface) {}

PNormalMap::~PNormalMap() noexcept(false) {}

std::uint32_t PNormalMap::Identifier() const { return idNormalMap; }

PNormalMap *PNormalMap::Clone() const { return new PNormalMap(*this); }

void PNormalMap::RemoveNormal(PNormal *rhs) { RemoveEntry(rhs); }

void PNormalMap::InsertNormal(int Index, PNormal *rhs) { InsertEntry(Index, rhs); }

void PNormalMap::AddNormal(PNormal *rhs) { AddEntry(rhs); }

// The cast relies on every entry being a PNormal; an entry of another type must not get in.
PNormal *PNormalMap::Normal(int Index) const { return static_cast<PNormal *>(EntryOptical(Index)); }

bool PNormalMap::AcceptsEntryId(std::uint32_t Id) const { return Id == idNormal; }

std::string PNormalMap::EmptyMapMessage() const {
  return "Normal Map must have at least one entry";
}

void PNormalMap::LoadEntryVerbs(std::vector<PVerb> &Verbs) const {
  Verbs.emplace_back(NormalMapEntryVerb, idNormal);
}

bool PNormalMap::IsEntryVerb(const std::string &Verb) const { return Verb == NormalMapEntryVerb; }

void PNormalMap::AddEntryOptical(POpticalAttribute *rhs) { AddNormal(static_cast<PNormal *>(rhs)); }

// The new normal leaves its unique_ptr here, so the caller must take ownership of the raw pointer.
POpticalAttribute *PNormalMap::CreateEntryOptical(std::uint32_t Id) const {
  return CreateOpticalChild<PNormal>(Id).release();
}

Key_Word PNormalMap::MapKeyWord() const { return kwNormalMap; }

// Optical must be a PNormal, as the cast is not checked at run time.
void PNormalMap::ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const {
  static_cast<const PNormal &>(Optical).ExportPovNormalBody(S);
}

} // namespace RVL
