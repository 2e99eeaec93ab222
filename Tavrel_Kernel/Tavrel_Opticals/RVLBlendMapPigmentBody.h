#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentPattern.h"

#include <cstdint>
#include <string>

namespace RVL {

class PColorMap;
class PPigment;
class PPigmentMap;

// A pigment pattern whose value becomes colour through a colour map or a pigment map, never
// both; the maps are owned and registered. With the pigment_pattern kind the body refers to a
// named pigment of the scene, which it depends on but never owns.
class TAVREL3D_KERNEL_API PBlendMapPigmentBody : public PPigmentBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPigmentBody::PInterface {
  public:
    PInterface(PBlendMapPigmentBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PBlendMapPigmentBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBlendMapPigmentBody *Owner() const override;
    // The map's report; without a map, what the pattern kind lacks. The image and density file
    // names are checked with or without a map.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The pattern's image or density file, then what the children need.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    void InsertPigmentMap(int Index, PPigmentMap &rhs) override;
    InsertResult CanInsertPigmentMap(int Index, PPigmentMap &rhs) override;
    // irNotAccepted while the pattern is an average.
    void InsertColorMap(int Index, PColorMap &rhs) override;
    InsertResult CanInsertColorMap(int Index, PColorMap &rhs) override;
    // The map, then the wave modifier.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PPigment *Parent, PAbstractParser &Parser) override;
    // The colour of the map; false without one.
    bool GetColor(PModelColor &Color) override;

  private:
    PBlendMapPigmentBody &FOwner;
  };

  // An agate pattern without map.
  explicit PBlendMapPigmentBody(const POpticalInterfaceInfo &AInfo);
  // Copies the pattern, clones the modifier and the map, and refers to the same pigment.
  PBlendMapPigmentBody(const PBlendMapPigmentBody &rhs);
  ~PBlendMapPigmentBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern, the map, the wave modifier when set, then the referenced pigment's
  // name (empty without one).
  void Save(PFiler &filer) const override;
  // A map that the pattern kind refuses is read and freed. A pigment name that the scene's
  // pigment collection does not hold fails the check "FPigment != NULL".
  void Load(PFiler &filer) override;
  // The referenced pigment going away clears the reference.
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern (or pigment_pattern with the pigment's name), the map, the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PBlendMapPigmentBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

  PPigmentPattern &Pattern() { return FPattern; }
  const PPigmentPattern &Pattern() const { return FPattern; }
  PPigmentMap *PigmentMap() const { return FPigmentMap; }
  // Attaches the map and then drops (unregisters, does not delete) a held colour map.
  void SetPigmentMap(PPigmentMap *rhs);
  PColorMap *ColorMap() const { return FColorMap; }
  // On an average pattern, checks "FColorMap == NULL" and changes nothing. Otherwise attaches
  // the map and then drops (unregisters, does not delete) a held pigment map.
  void SetColorMap(PColorMap *rhs);
  PPigment *Pigment() const { return FPigment; }
  // Refers to the named pigment as a subject; "bad optical subject - Dependency violation" for
  // one that the body may not refer to.
  void SetPigment(PPigment *rhs);

private:
  PWaveModifier *FWaveModifier;
  PPigmentPattern FPattern;
  PPigmentMap *FPigmentMap;
  PColorMap *FColorMap;
  PPigment *FPigment;
  PInterface FInterface;
};

} // namespace RVL
