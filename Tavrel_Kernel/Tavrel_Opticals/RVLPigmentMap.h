#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PModelColor;
class PPigment;

// POV-Ray's pigment_map: pigments at positions along the unit interval, between which a
// pattern's value blends. Up to 256 entries, each PPigment owned and registered by the map.
class TAVREL3D_KERNEL_API PPigmentMap : public POpticalMap {
public:
  using PPigmentMapEntry = POpticalMap::PMapEntry;

  class TAVREL3D_KERNEL_API PInterface : public POpticalMap::PInterface {
  public:
    PInterface(PPigmentMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPigmentMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPigmentMap *Owner() const override;
    // Through the target's pigment map pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The map's InsertPigment at Index.
    void InsertPigment(int Index, PPigment &rhs) override;
    // irForbidden at 256 entries, irNotAllowed when the registration rules refuse rhs, else
    // irOk at Index brought into 0 .. PigmentCount().
    InsertResult CanInsertPigment(int Index, PPigment &rhs) override;
    // The model colour of the first entry whose pigment has one; false for an empty map.
    bool GetColor(PModelColor &Color);

  private:
    PPigmentMap &FOwner;
  };

  // An empty map.
  explicit PPigmentMap(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every entry's pigment is cloned.
  PPigmentMap(const PPigmentMap &rhs);
  ~PPigmentMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PInterface &Interface() override { return FInterface; }
  PPigmentMap *Clone() const override;

  // Takes the entry of rhs out; rhs is detached, not deleted. Check "rhs != NULL"; PException
  // "bad modifier" for a pigment of no entry.
  virtual void RemovePigment(PPigment *rhs);
  // Before entry Index, at 0 in front, at the midpoint of its neighbours between them; at the
  // end through AddPigment.
  virtual void InsertPigment(int Index, PPigment *rhs);
  // Appends at position 1.
  virtual void AddPigment(PPigment *rhs);

  int PigmentCount() const { return EntryCount(); }
  // Throws PException "index out of bounds" outside 0 .. PigmentCount() - 1.
  PPigment *Pigment(int Index) const;

  bool AcceptsEntryId(std::uint32_t Id) const override;
  std::string EmptyMapMessage() const override;
  void LoadEntryVerbs(std::vector<PVerb> &Verbs) const override;
  bool IsEntryVerb(const std::string &Verb) const override;

protected:
  void AddEntryOptical(POpticalAttribute *rhs) override;
  POpticalAttribute *CreateEntryOptical(std::uint32_t Id) const override;
  Key_Word MapKeyWord() const override;
  void ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const override;

private:
  PInterface FInterface;
};

// The order of Sort() and Sorted(): the smaller position first.
TAVREL3D_KERNEL_API bool PigmentMapEntriesCompare(const PPigmentMap::PPigmentMapEntry &lhs,
                                                  const PPigmentMap::PPigmentMapEntry &rhs);

} // namespace RVL
