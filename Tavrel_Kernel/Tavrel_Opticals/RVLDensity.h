#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifierList.h"

#include <cstdint>
#include <string>

namespace RVL {

class PAbstractParser;
class PDensityBody;
class PTurbulence;

// POV-Ray's "density { ... }" block: how the particles of a media are spread. A frame that holds
// at most one body, which says how the density varies, plus the classical turbulence and the
// pattern modifiers of the whole block. Every part is owned and registered with the density; a
// setter never deletes the part it replaces.
class TAVREL3D_KERNEL_API PDensity : public POpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PDensity &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PDensity &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PDensity *Owner() const override;
    // The body's report, or the warning "no density given" without a body.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // Through the target's density pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    void InsertDensityBody(int Index, PDensityBody &rhs) override;
    InsertResult CanInsertDensityBody(int Index, PDensityBody &rhs) override;
    void InsertWarpTurbulence(int Index, PWarpTurbulence &rhs) override;
    InsertResult CanInsertWarpTurbulence(int Index, PWarpTurbulence &rhs) override;
    void InsertWarpRepeat(int Index, PWarpRepeat &rhs) override;
    InsertResult CanInsertWarpRepeat(int Index, PWarpRepeat &rhs) override;
    void InsertWarpMapping(int Index, PWarpMapping &rhs) override;
    InsertResult CanInsertWarpMapping(int Index, PWarpMapping &rhs) override;
    void InsertWarpBlackHole(int Index, PWarpBlackHole &rhs) override;
    InsertResult CanInsertWarpBlackHole(int Index, PWarpBlackHole &rhs) override;
    void InsertTurbulence(int Index, PTurbulence &rhs) override;
    InsertResult CanInsertTurbulence(int Index, PTurbulence &rhs) override;
    void InsertPatternTransform(int Index, PPatternTransform &rhs) override;
    InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs) override;
    // The body, the turbulence, then the pattern modifiers in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;

    // The common answer of the transform and warp pairs: irOk at Index brought into the range
    // of the modifiers' positions.
    InsertResult CanInsertPatternModifier(int Index, PPatternModifier &rhs);
    // Inserts at the position that CanInsertPatternModifier answers for Index.
    void InsertPatternModifier(int Index, PPatternModifier &rhs);
    // Hands the body to the parser (checks "Owner().DensityBody() != NULL").
    POpticalAttribute *InvokeParserOnDensityBody(PAbstractParser &Parser);

  private:
    // The number of children that stand before the pattern modifiers.
    int ModifiersOffset() const;

    PDensity &FOwner;
  };

  // An empty density.
  explicit PDensity(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every part is cloned; nothing is shared with rhs.
  PDensity(const PDensity &rhs);
  ~PDensity() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the body when set, the modifier count and the modifiers, then the turbulence when
  // set.
  void Save(PFiler &filer) const override;
  // Each part is attached before it is read. Files older than 10181 stored the blend-map body
  // under the id that the blend-map normal body has now. A stored modifier count that differs
  // from the modifier chunks found fails the check "FModifiers.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PDensity *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  // Takes a held modifier out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternModifier(PPatternModifier *rhs);
  // Checks "index >= 0 && index <= FModifiers.Count()".
  virtual void InsertPatternModifier(int Index, PPatternModifier *rhs);
  virtual void AddPatternModifier(PPatternModifier *rhs);
  // The inside of the block: body, turbulence, modifiers.
  virtual void ExportPovDensityBody(PPovStream &S) const;

  PDensityBody *DensityBody() const { return FDensityBody; }
  void SetDensityBody(PDensityBody *rhs);
  PTurbulence *Turbulence() const { return FTurbulence; }
  void SetTurbulence(PTurbulence *rhs);
  int PatternModifierCount() const { return FModifiers.Count(); }
  // "index out of bounds" outside 0 .. PatternModifierCount() - 1.
  PPatternModifier *PatternModifier(int Index) const { return FModifiers.Items(Index); }

private:
  PTurbulence *FTurbulence;
  PDensityBody *FDensityBody;
  PPatternModifierList FModifiers;
  PInterface FInterface;
};

} // namespace RVL
