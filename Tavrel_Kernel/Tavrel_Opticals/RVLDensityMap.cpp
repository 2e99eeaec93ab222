/*
 * Narrows the generic optical map to entries that are whole densities. The base class handles the
 * entries as POpticalAttribute; the typed methods here forward to it, and the overrides at the end
 * give it the accepted id, the verb, the keyword, the creation and the export of an entry. The
 * static casts back to PDensity are unchecked and hold only while every entry is a density.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityMap.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"

namespace RVL {

namespace {

// Shared by LoadEntryVerbs and IsEntryVerb, so that the verb offered is also the one recognised.
const char *const EntryVerb = "density";

} // namespace

bool DensityMapEntriesCompare(const PDensityMap::PDensityMapEntry &lhs,
                              const PDensityMap::PDensityMapEntry &rhs) {
  return MapEntriesCompare(lhs, rhs);
}

PDensityMap::PInterface::PInterface(PDensityMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalMap::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PDensityMap::PInterface::PInterface(PDensityMap &AOwner, const PInterface &rhs)
    : POpticalMap::PInterface(AOwner, rhs), FOwner(AOwner) {}

PDensityMap::PInterface::~PInterface() {}

PDensityMap *PDensityMap::PInterface::Owner() const { return &FOwner; }

void PDensityMap::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertDensityMap(Index, FOwner);
}

InsertResult PDensityMap::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertDensityMap(Index, FOwner);
}

void PDensityMap::PInterface::InsertDensity(int Index, PDensity &rhs) {
  FOwner.InsertDensity(Index, &rhs);
}

InsertResult PDensityMap::PInterface::CanInsertDensity(int Index, PDensity &rhs) {
  return CanInsertEntry(Index, rhs);
}

PDensityMap::PDensityMap(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

PDensityMap::PDensityMap(const PDensityMap &rhs)
    : POpticalMap(rhs), FInterface(*this, rhs.FInterface) {}

PDensityMap::~PDensityMap() noexcept(false) {}

std::uint32_t PDensityMap::Identifier() const { return idDensityMap; }

PDensityMap *PDensityMap::Clone() const { return new PDensityMap(*this); }

void PDensityMap::RemoveDensity(PDensity *rhs) { RemoveEntry(rhs); }

void PDensityMap::InsertDensity(int Index, PDensity *rhs) { InsertEntry(Index, rhs); }

void PDensityMap::AddDensity(PDensity *rhs) { AddEntry(rhs); }

PDensity *PDensityMap::Density(int Index) const {
  return static_cast<PDensity *>(EntryOptical(Index));
}

bool PDensityMap::AcceptsEntryId(std::uint32_t Id) const { return Id == idDensity; }

std::string PDensityMap::EmptyMapMessage() const {
  return "Density Map must have at least one entry";
}

void PDensityMap::LoadEntryVerbs(std::vector<PVerb> &Verbs) const {
  Verbs.emplace_back(EntryVerb, idDensity);
}

bool PDensityMap::IsEntryVerb(const std::string &Verb) const { return Verb == EntryVerb; }

void PDensityMap::AddEntryOptical(POpticalAttribute *rhs) {
  AddDensity(static_cast<PDensity *>(rhs));
}

// release() gives up the only owning pointer, so the caller must take over the new density.
POpticalAttribute *PDensityMap::CreateEntryOptical(std::uint32_t Id) const {
  return CreateOpticalChild<PDensity>(Id).release();
}

Key_Word PDensityMap::MapKeyWord() const { return kwDensityMap; }

// An entry of a POV-Ray density_map stands in brackets after its value, with no density block
// around it, so only the inside of the density is written.
void PDensityMap::ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const {
  static_cast<const PDensity &>(Optical).ExportPovDensityBody(S);
}

} // namespace RVL
