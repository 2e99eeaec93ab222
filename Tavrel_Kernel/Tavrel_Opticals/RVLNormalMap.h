#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PModelColor;
class PNormal;

// POV-Ray's normal_map: normals at positions along the unit interval, between which a
// pattern's value blends. Up to 256 entries, each PNormal owned and registered by the map.
class TAVREL3D_KERNEL_API PNormalMap : public POpticalMap {
public:
  using PNormalMapEntry = POpticalMap::PMapEntry;

  class TAVREL3D_KERNEL_API PInterface : public POpticalMap::PInterface {
  public:
    PInterface(PNormalMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PNormalMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PNormalMap *Owner() const override;
    // Through the target's normal map pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The map's InsertNormal at Index.
    void InsertNormal(int Index, PNormal &rhs) override;
    // irForbidden at 256 entries, irNotAllowed when the registration rules refuse rhs, else
    // irOk at Index brought into 0 .. NormalCount().
    InsertResult CanInsertNormal(int Index, PNormal &rhs) override;

  private:
    PNormalMap &FOwner;
  };

  // An empty map.
  explicit PNormalMap(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every entry's normal is cloned.
  PNormalMap(const PNormalMap &rhs);
  ~PNormalMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PInterface &Interface() override { return FInterface; }
  PNormalMap *Clone() const override;

  // Takes the entry of rhs out; rhs is detached, not deleted. Check "rhs != NULL"; PException
  // "bad modifier" for a normal of no entry.
  virtual void RemoveNormal(PNormal *rhs);
  // Before entry Index, at 0 in front, at the midpoint of its neighbours between them; at the
  // end through AddNormal.
  virtual void InsertNormal(int Index, PNormal *rhs);
  // Appends at position 1.
  virtual void AddNormal(PNormal *rhs);

  int NormalCount() const { return EntryCount(); }
  // Throws PException "index out of bounds" outside 0 .. NormalCount() - 1.
  PNormal *Normal(int Index) const;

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
TAVREL3D_KERNEL_API bool NormalMapEntriesCompare(const PNormalMap::PNormalMapEntry &lhs,
                                                 const PNormalMap::PNormalMapEntry &rhs);

} // namespace RVL
