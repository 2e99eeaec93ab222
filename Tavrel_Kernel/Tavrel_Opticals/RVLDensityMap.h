#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PModelColor;
class PDensity;

// POV-Ray's density_map: densities at positions along the unit interval, between which a
// pattern's value blends. Up to 256 entries, each PDensity owned and registered by the map.
class TAVREL3D_KERNEL_API PDensityMap : public POpticalMap {
public:
  using PDensityMapEntry = POpticalMap::PMapEntry;

  class TAVREL3D_KERNEL_API PInterface : public POpticalMap::PInterface {
  public:
    PInterface(PDensityMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PDensityMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PDensityMap *Owner() const override;
    // Through the target's density map pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The map's InsertDensity at Index.
    void InsertDensity(int Index, PDensity &rhs) override;
    // irForbidden at 256 entries, irNotAllowed when the registration rules refuse rhs, else
    // irOk at Index brought into 0 .. DensityCount().
    InsertResult CanInsertDensity(int Index, PDensity &rhs) override;

  private:
    PDensityMap &FOwner;
  };

  // An empty map.
  explicit PDensityMap(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every entry's density is cloned.
  PDensityMap(const PDensityMap &rhs);
  ~PDensityMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PInterface &Interface() override { return FInterface; }
  PDensityMap *Clone() const override;

  // Takes the entry of rhs out; rhs is detached, not deleted. Check "rhs != NULL"; PException
  // "bad modifier" for a density of no entry.
  virtual void RemoveDensity(PDensity *rhs);
  // Before entry Index, at 0 in front, at the midpoint of its neighbours between them; at the
  // end through AddDensity.
  virtual void InsertDensity(int Index, PDensity *rhs);
  // Appends at position 1.
  virtual void AddDensity(PDensity *rhs);

  int DensityCount() const { return EntryCount(); }
  // Throws PException "index out of bounds" outside 0 .. DensityCount() - 1.
  PDensity *Density(int Index) const;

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
TAVREL3D_KERNEL_API bool DensityMapEntriesCompare(const PDensityMap::PDensityMapEntry &lhs,
                                                  const PDensityMap::PDensityMapEntry &rhs);

} // namespace RVL
