/*
 * Fits the generic optical map to pigments. The base class does the work on the entries, and the
 * overrides here tell it which class id to accept, which verb to offer, and how to make, add and
 * write an entry. The typed calls pass on to the base's entry calls, and an insertion through the
 * interface ends in the same map methods. Entries come back as a general optical type and are cast
 * to PPigment unchecked, so no other kind may get in.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"

namespace RVL {

namespace {

const char *const PigmentMapEntryVerb = "pigment";

} // namespace

bool PigmentMapEntriesCompare(const PPigmentMap::PPigmentMapEntry &lhs,
                              const PPigmentMap::PPigmentMapEntry &rhs) {
  return MapEntriesCompare(lhs, rhs);
}

PPigmentMap::PInterface::PInterface(PPigmentMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalMap::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PPigmentMap::PInterface::PInterface(PPigmentMap &AOwner, const PInterface &rhs)
    : POpticalMap::PInterface(AOwner, rhs), FOwner(AOwner) {}

PPigmentMap::PInterface::~PInterface() {}

PPigmentMap *PPigmentMap::PInterface::Owner() const { return &FOwner; }

void PPigmentMap::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertPigmentMap(Index, FOwner);
}

InsertResult PPigmentMap::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertPigmentMap(Index, FOwner);
}

void PPigmentMap::PInterface::InsertPigment(int Index, PPigment &rhs) {
  FOwner.InsertPigment(Index, &rhs);
}

InsertResult PPigmentMap::PInterface::CanInsertPigment(int Index, PPigment &rhs) {
  return CanInsertEntry(Index, rhs);
}

// Asks the pigments in entry order and stops at the first that answers true, so later entries have
// no say in the colour.
bool PPigmentMap::PInterface::GetColor(PModelColor &Color) {
  for (int i = 0; i < FOwner.PigmentCount(); ++i)
    if (FOwner.Pigment(i)->Interface().GetColor(Color))
      return true;
  return false;
}

PPigmentMap::PPigmentMap(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

// The interface is built with this map as its owner; one still tied to rhs would send insertions
// into the source map.
PPigmentMap::PPigmentMap(const PPigmentMap &rhs)
    : POpticalMap(rhs), FInterface(*this, rhs.FInterface) {}

PPigmentMap::~PPigmentMap() noexcept(false) {}

std::uint32_t PPigmentMap::Identifier() const { return idPigmentMap; }

PPigmentMap *PPigmentMap::Clone() const { return new PPigmentMap(*this); }

void PPigmentMap::RemovePigment(PPigment *rhs) { RemoveEntry(rhs); }

void PPigmentMap::InsertPigment(int Index, PPigment *rhs) { InsertEntry(Index, rhs); }

void PPigmentMap::AddPigment(PPigment *rhs) { AddEntry(rhs); }

PPigment *PPigmentMap::Pigment(int Index) const {
  return static_cast<PPigment *>(EntryOptical(Index));
}

bool PPigmentMap::AcceptsEntryId(std::uint32_t Id) const { return Id == idPigment; }

std::string PPigmentMap::EmptyMapMessage() const {
  return "Pigment Map must have at least one entry";
}

void PPigmentMap::LoadEntryVerbs(std::vector<PVerb> &Verbs) const {
  Verbs.emplace_back(PigmentMapEntryVerb, idPigment);
}

bool PPigmentMap::IsEntryVerb(const std::string &Verb) const { return Verb == PigmentMapEntryVerb; }

void PPigmentMap::AddEntryOptical(POpticalAttribute *rhs) {
  AddPigment(static_cast<PPigment *>(rhs));
}

// The smart pointer gives up the new pigment, so the caller must hand it to the map or delete it.
POpticalAttribute *PPigmentMap::CreateEntryOptical(std::uint32_t Id) const {
  return CreateOpticalChild<PPigment>(Id).release();
}

Key_Word PPigmentMap::MapKeyWord() const { return kwPigmentMap; }

// An entry of a pigment_map in POV-Ray takes the contents of a pigment without the keyword and
// braces, so only the body is written.
void PPigmentMap::ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const {
  static_cast<const PPigment &>(Optical).ExportPovPigmentBody(S);
}

} // namespace RVL
