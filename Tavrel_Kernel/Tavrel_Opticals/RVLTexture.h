#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

namespace RVL {

class PAbstractParser;
class PModelColor;
class PPatternTransform;
class PTextureBody;
class PUVMapping;

// POV-Ray's "texture { ... }" block, the root of every texture kind. A texture holds at most one
// body, which says what it is made of, and keeps the rendered preview of itself in its thumbnail,
// which is saved with it.
class TAVREL3D_KERNEL_API PTexture : public POpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    PThumbnail *Thumbnail() override;
    // Whether the thumbnail holds an image.
    bool Evaluated() const override;
    // Drops the thumbnail, then the preview of every optical that shows this texture.
    void Unevaluate() override;
    // The body's report, when there is a body.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

    // Hands the body to the parser operation of its kind; the parser's answer is passed back.
    virtual POpticalAttribute *InvokeParserOnTextureBody(PAbstractParser &Parser) = 0;
    // Fills the colour with which a model wearing the texture is drawn; whether there is one.
    virtual bool GetColor(PModelColor &Color) = 0;

    PTexture &OwnerTexture() const;
  };

  PTexture();
  // Copies the attribute part and the thumbnail.
  PTexture(const PTexture &rhs);
  ~PTexture() noexcept(false) override;

  // The attribute part, then the thumbnail chunk.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override = 0;

  virtual PUVMapping *UVMapping() const = 0;
  virtual void SetUVMapping(PUVMapping *rhs) = 0;
  virtual void AddPatternTransform(PPatternTransform *rhs) = 0;
  // What stands between the braces of the texture block.
  virtual void ExportPovTextureBody(PPovStream &S) const = 0;
  virtual PTextureBody *TextureBody() const = 0;

  PThumbnail &Thumbnail() { return FThumbnail; }
  const PThumbnail &Thumbnail() const { return FThumbnail; }

private:
  PThumbnail FThumbnail;
};

} // namespace RVL
