#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifierList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PAbstractParser;
class PModelColor;
class PPigmentBody;
class PQuickColor;
class PTurbulence;
class PUVMapping;

// POV-Ray's "pigment { ... }" block: the colour of a surface at every point. A frame that holds
// at most one body, which says how the colour is made, plus the pattern modifiers, turbulence,
// UV mapping and quick colour that apply to the whole block. Every part is owned and registered
// with the pigment; a setter never deletes the part it replaces.
class TAVREL3D_KERNEL_API PPigment : public POpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PPigment &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPigment &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPigment *Owner() const override;
    // The body's report, or the warning "no pigment given" without a body.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // The quick colour never takes part in the rendered result.
    bool IsEvaluationParticipant(POptical *rhs) const override;
    // Through the target's pigment pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    void InsertPigmentBody(int Index, PPigmentBody &rhs) override;
    InsertResult CanInsertPigmentBody(int Index, PPigmentBody &rhs) override;
    void InsertQuickColor(int Index, PQuickColor &rhs) override;
    InsertResult CanInsertQuickColor(int Index, PQuickColor &rhs) override;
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
    void InsertUVMapping(PUVMapping &rhs) override;
    Insert_Result CanInsertUVMapping(PUVMapping &rhs) override;
    // The base's properties, then the UV mapping.
    void GetProperties(std::vector<POpticalProperty *> &Properties) const override;
    // The body, the turbulence, the pattern modifiers in order, then the quick colour.
    POptical *Children(int Index) const override;
    int ChildCount() const override;

    // The common answer of the transform and warp pairs: irOk at Index brought into the range
    // of the modifiers' positions.
    InsertResult CanInsertPatternModifier(int Index, PPatternModifier &rhs);
    // Inserts at the position that CanInsertPatternModifier answers for Index.
    void InsertPatternModifier(int Index, PPatternModifier &rhs);
    // The quick colour's colour, else the body's display colour; false without either.
    bool GetColor(PModelColor &Color);
    // Hands the body to the parser (checks "Owner().PigmentBody() != NULL").
    POpticalAttribute *InvokeParserOnPigmentBody(PAbstractParser &Parser);

  private:
    // The number of children that stand before the pattern modifiers.
    int ModifiersOffset() const;

    PPigment &FOwner;
  };

  // An empty pigment.
  explicit PPigment(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every part is cloned; nothing is shared with rhs.
  PPigment(const PPigment &rhs);
  ~PPigment() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the UV mapping and the body when set, the modifier count and the modifiers, then
  // the turbulence and the quick colour when set.
  void Save(PFiler &filer) const override;
  // Each part is attached before it is read. A stored modifier count that differs from the
  // modifier chunks found fails the check "FModifiers.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  void DoRemoveProperty(POpticalProperty *rhs) override;
  PPigment *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  // Takes a held modifier out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternModifier(PPatternModifier *rhs);
  // Checks "index >= 0 && index <= FModifiers.Count()".
  virtual void InsertPatternModifier(int Index, PPatternModifier *rhs);
  virtual void AddPatternModifier(PPatternModifier *rhs);
  // The inside of the block: UV mapping, body, modifiers, turbulence, quick colour.
  virtual void ExportPovPigmentBody(PPovStream &S) const;

  PPigmentBody *PigmentBody() const { return FPigmentBody; }
  void SetPigmentBody(PPigmentBody *rhs);
  PTurbulence *Turbulence() const { return FTurbulence; }
  void SetTurbulence(PTurbulence *rhs);
  PQuickColor *QuickColor() const { return FQuickColor; }
  void SetQuickColor(PQuickColor *rhs);
  PUVMapping *UVMapping() const { return FUVMapping; }
  void SetUVMapping(PUVMapping *rhs);
  int PatternModifierCount() const { return FModifiers.Count(); }
  // "index out of bounds" outside 0 .. PatternModifierCount() - 1.
  PPatternModifier *PatternModifier(int Index) const { return FModifiers.Items(Index); }

private:
  PTurbulence *FTurbulence;
  PPigmentBody *FPigmentBody;
  PQuickColor *FQuickColor;
  PUVMapping *FUVMapping;
  PPatternModifierList FModifiers;
  PInterface FInterface;
};

} // namespace RVL
