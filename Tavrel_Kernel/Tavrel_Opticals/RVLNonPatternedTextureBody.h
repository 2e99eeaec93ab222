#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"

#include <vector>

namespace RVL {

class PAbstractParser;
class PModelColor;
class PNonPatternedTexture;
class PPatternTransform;

// The body of a non-patterned texture: a plain body (pigment, normal, finish) or a layered one
// (non-patterned textures laid over each other).
class TAVREL3D_KERNEL_API PNonPatternedTextureBody : public PTextureBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // Through the target's non-patterned texture body pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

    // Hands the body to the parser operation of its kind, with Parent, which must be the texture
    // that holds it (checks "Parent != NULL" and "Owner().Parent() == Parent"); the parser's
    // answer is passed back.
    virtual POpticalAttribute *InvokeParser(PNonPatternedTexture *Parent,
                                            PAbstractParser &Parser) = 0;
    // Fills the colour with which a model wearing the texture is drawn; whether there is one.
    virtual bool GetColor(PModelColor &Color) = 0;

    PNonPatternedTextureBody &OwnerBody() const;
  };

  PNonPatternedTextureBody();
  PNonPatternedTextureBody(const PNonPatternedTextureBody &rhs);
  ~PNonPatternedTextureBody() noexcept(false) override;

  PInterface &Interface() override = 0;
  // The body written as (part of) a layer: Inherited holds the transforms of the enclosing
  // layered textures, which every plain block writes after its own.
  virtual void DoExportPov(PPovStream &S, std::vector<PPatternTransform *> &Inherited) const = 0;
};

} // namespace RVL
