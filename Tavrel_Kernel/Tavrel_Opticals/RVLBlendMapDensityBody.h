#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityPattern.h"

#include <cstdint>
#include <string>

namespace RVL {

class PColorMap;
class PDensityMap;
class PPigment;

// A density that varies by any pattern, blended through a density map or a colour map (never
// both: setting one lets the other go). An average pattern takes no colour map. The pattern is
// part of the body; the maps and the wave modifier are owned and registered with it. A
// pigment_pattern takes its pattern from a named pigment of the scene, which the body refers to
// (and observes) but never owns: copies of the body refer to the same pigment.
class TAVREL3D_KERNEL_API PBlendMapDensityBody : public PDensityBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PDensityBody::PInterface {
  public:
    PInterface(PBlendMapDensityBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PBlendMapDensityBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBlendMapDensityBody *Owner() const override;
    // "color_map" while there is no map and the pattern is not average, "density_map" while
    // there is no map, "wave modifier" while there is none.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // A second, different wave modifier or map: "modifier overwrite attempt".
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    void InsertDensityMap(int Index, PDensityMap &rhs) override;
    InsertResult CanInsertDensityMap(int Index, PDensityMap &rhs) override;
    void InsertColorMap(int Index, PColorMap &rhs) override;
    // irNotAccepted on an average pattern.
    InsertResult CanInsertColorMap(int Index, PColorMap &rhs) override;
    // The map, then the wave modifier, each when present; the pattern and pigment are not
    // children.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PDensity *Parent, PAbstractParser &Parser) override;
    // The map's report, or the error of an average pattern without a density map; then the
    // checks of the pattern kind (pigment, image and density file), which run whether or not
    // there is a map.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The image or density file that the pattern names, then the children's files.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;

  private:
    PBlendMapDensityBody &FOwner;
  };

  // The default pattern and nothing else.
  explicit PBlendMapDensityBody(const POpticalInterfaceInfo &AInfo);
  // Copies the pattern, clones the map and wave modifier, refers to the same pigment.
  PBlendMapDensityBody(const PBlendMapDensityBody &rhs);
  ~PBlendMapDensityBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern chunk, the density map or else the colour map, the wave modifier when
  // set, the pigment's name (empty without one).
  void Save(PFiler &filer) const override;
  // A colour map stored after an average pattern, which the body cannot take, is skipped. A
  // stored pigment name must name a pigment of the scene's collection: check "FPigment != NULL".
  void Load(PFiler &filer) override;
  // The referenced pigment going away: the body lets it go.
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern (or pigment_pattern with the pigment's name), the map, then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PBlendMapDensityBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

  PDensityPattern &Pattern() { return FPattern; }
  const PDensityPattern &Pattern() const { return FPattern; }
  PDensityMap *DensityMap() const { return FDensityMap; }
  // Registers the new map and unregisters the old one, then lets a colour map go; nothing is
  // deleted.
  void SetDensityMap(PDensityMap *rhs);
  PColorMap *ColorMap() const { return FColorMap; }
  // The same, letting a density map go. On an average pattern nothing is stored (check
  // "FColorMap == NULL").
  void SetColorMap(PColorMap *rhs);
  PPigment *Pigment() const { return FPigment; }
  // Refers to the new pigment (PException when it may not: not named, or a cycle), then lets the
  // old one go.
  void SetPigment(PPigment *rhs);

private:
  PWaveModifier *FWaveModifier;
  PDensityPattern FPattern;
  PDensityMap *FDensityMap;
  PColorMap *FColorMap;
  PPigment *FPigment;
  PInterface FInterface;
};

} // namespace RVL
