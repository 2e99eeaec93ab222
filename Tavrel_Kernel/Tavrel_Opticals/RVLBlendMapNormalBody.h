#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalPattern.h"

#include <cstdint>
#include <string>

namespace RVL {

class PNormalMap;
class PPigment;
class PSlopeMap;

// A normal pattern whose value becomes bumps plainly, through a normal map or through a slope
// map, never both maps; the maps are owned and registered. With the pigment_pattern kind the
// body refers to a named pigment of the scene, which it depends on but never owns.
class TAVREL3D_KERNEL_API PBlendMapNormalBody : public PNormalBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PNormalBody::PInterface {
  public:
    PInterface(PBlendMapNormalBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PBlendMapNormalBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBlendMapNormalBody *Owner() const override;
    // The map's report; without a map, what the pattern kind lacks. The image and density file
    // names are checked with or without a map.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The pattern's image or density file, then what the children need.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertNormalMap(int Index, PNormalMap &rhs) override;
    InsertResult CanInsertNormalMap(int Index, PNormalMap &rhs) override;
    // irNotAccepted while the pattern is an average.
    void InsertSlopeMap(int Index, PSlopeMap &rhs) override;
    InsertResult CanInsertSlopeMap(int Index, PSlopeMap &rhs) override;
    void InsertNormalModifier(int Index, PNormalModifier &rhs) override;
    InsertResult CanInsertNormalModifier(int Index, PNormalModifier &rhs) override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The map, the normal modifier, the wave modifier.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PNormal *Parent, PAbstractParser &Parser) override;

  private:
    PBlendMapNormalBody &FOwner;
  };

  // An agate pattern without map.
  explicit PBlendMapNormalBody(const POpticalInterfaceInfo &AInfo);
  // Copies the pattern, clones the modifiers and the map, and refers to the same pigment.
  PBlendMapNormalBody(const PBlendMapNormalBody &rhs);
  ~PBlendMapNormalBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern, the map, the normal and wave modifiers when set, then the referenced
  // pigment's name (empty without one).
  void Save(PFiler &filer) const override;
  // A map that the pattern kind refuses is read and freed. A pigment name that the scene's
  // pigment collection does not hold fails the check "FPigment != NULL".
  void Load(PFiler &filer) override;
  // The referenced pigment going away clears the reference.
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern (or pigment_pattern with the pigment's name and the bump depth), the map, the
  // modifiers.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PBlendMapNormalBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  PNormalModifier *NormalModifier() const override { return FNormalModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;
  void SetNormalModifier(PNormalModifier *rhs) override;

  PNormalPattern &Pattern() { return FPattern; }
  const PNormalPattern &Pattern() const { return FPattern; }
  PNormalMap *NormalMap() const { return FNormalMap; }
  // Attaches the map and then drops (unregisters, does not delete) a held slope map.
  void SetNormalMap(PNormalMap *rhs);
  PSlopeMap *SlopeMap() const { return FSlopeMap; }
  // On an average pattern, checks "FSlopeMap == NULL" and changes nothing. Otherwise attaches
  // the map and then drops (unregisters, does not delete) a held normal map.
  void SetSlopeMap(PSlopeMap *rhs);
  PPigment *Pigment() const { return FPigment; }
  // Refers to the named pigment as a subject; "bad optical subject - Dependency violation" for
  // one that the body may not refer to.
  void SetPigment(PPigment *rhs);

private:
  PWaveModifier *FWaveModifier;
  PNormalModifier *FNormalModifier;
  PNormalPattern FPattern;
  PNormalMap *FNormalMap;
  PSlopeMap *FSlopeMap;
  PPigment *FPigment;
  PInterface FInterface;
};

} // namespace RVL
