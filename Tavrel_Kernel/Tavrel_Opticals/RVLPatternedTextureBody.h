#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"

namespace RVL {

class PAbstractParser;
class PModelColor;
class PPatternedTexture;

// The body of a patterned texture: a texture list laid out by a brick, checker or hexagon pattern,
// or a pattern with a texture map. Only a patterned texture takes it.
class TAVREL3D_KERNEL_API PPatternedTextureBody : public PTextureBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // Hands the body to the parser operation of its kind, with Parent, which must be the texture
    // that holds it (checks "Parent != NULL" and "Owner().Parent() == Parent"); the parser's
    // answer is passed back.
    virtual POpticalAttribute *InvokeParser(PPatternedTexture *Parent, PAbstractParser &Parser) = 0;
    // Fills the colour with which a model wearing the texture is drawn; whether there is one.
    virtual bool GetColor(PModelColor &Color) = 0;
  };

  PPatternedTextureBody();
  PPatternedTextureBody(const PPatternedTextureBody &rhs);
  ~PPatternedTextureBody() noexcept(false) override;

  PInterface &Interface() override = 0;
};

} // namespace RVL
