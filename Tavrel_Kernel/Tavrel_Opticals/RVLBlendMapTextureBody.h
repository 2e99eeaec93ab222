#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexturePattern.h"

#include <cstdint>
#include <string>

namespace RVL {

class PPigment;
class PTextureMap;
class PWaveModifier;

// Textures blended by any pattern through a texture map. The pattern is part of the body; the
// map and the wave modifier are owned and registered with it. A pigment_pattern takes its
// pattern from a named pigment of the scene, which the body refers to (and observes) but never
// owns: copies of the body refer to the same pigment.
class TAVREL3D_KERNEL_API PBlendMapTextureBody : public PPatternedTextureBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatternedTextureBody::PInterface {
  public:
    PInterface(PBlendMapTextureBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PBlendMapTextureBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBlendMapTextureBody *Owner() const override;
    // Through the target's patterned texture body pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The map's colour; false without a map.
    bool GetColor(PModelColor &Color) override;
    // The map, then the wave modifier, each when present; the pattern and pigment are not
    // children.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // A second map or wave modifier: "attempt to overwrite attribute modifier".
    void InsertTextureMap(int Index, PTextureMap &rhs) override;
    InsertResult CanInsertTextureMap(int Index, PTextureMap &rhs) override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    POpticalAttribute *InvokeParser(PPatternedTexture *Parent, PAbstractParser &Parser) override;
    // The map's report, or the error of a missing map; then the checks of the pattern kind
    // (pigment, image and density file), which run whether or not there is a map.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The image or density file that the pattern names, then the children's files.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;

  private:
    PBlendMapTextureBody &FOwner;
  };

  // The default pattern and nothing else.
  explicit PBlendMapTextureBody(const POpticalInterfaceInfo &AInfo);
  // Copies the pattern, clones the map and wave modifier, refers to the same pigment.
  PBlendMapTextureBody(const PBlendMapTextureBody &rhs);
  ~PBlendMapTextureBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern chunk, the map and wave modifier when set, the pigment's name (empty
  // without one).
  void Save(PFiler &filer) const override;
  // A stored pigment name must name a pigment of the scene's collection: check
  // "FPigment != NULL".
  void Load(PFiler &filer) override;
  // The referenced pigment going away: the body lets it go.
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern (or pigment_pattern with the pigment's name), the map with its textures written
  // as plain texture blocks, then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PBlendMapTextureBody *Clone() const override;

  PTexturePattern &Pattern() { return FPattern; }
  const PTexturePattern &Pattern() const { return FPattern; }
  PTextureMap *TextureMap() const { return FTextureMap; }
  // Registers the new map and unregisters the old one, which is not deleted.
  void SetTextureMap(PTextureMap *rhs);
  PWaveModifier *WaveModifier() const { return FWaveModifier; }
  // The same rule.
  void SetWaveModifier(PWaveModifier *rhs);
  PPigment *Pigment() const { return FPigment; }
  // Refers to the new pigment (PException when it may not: not named, or a cycle), then lets the
  // old one go.
  void SetPigment(PPigment *rhs);

private:
  PWaveModifier *FWaveModifier;
  PTexturePattern FPattern;
  PTextureMap *FTextureMap;
  PPigment *FPigment;
  PInterface FInterface;
};

} // namespace RVL
