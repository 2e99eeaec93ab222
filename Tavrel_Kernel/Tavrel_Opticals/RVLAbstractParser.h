#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

namespace RVL {

class POpticalAttribute;
class PPigment;
class PSolidColorPigmentBody;
class PColorListPigmentBody;
class PPigmentListPigmentBody;
class PBlendMapPigmentBody;
class PImageMapPigmentBody;
class PNormal;
class PNormalListNormalBody;
class PBlendMapNormalBody;
class PBumpMapNormalBody;
class PNonPatternedTexture;
class PPlainTextureBody;
class PLayeredTextureBody;
class PPatternedTexture;
class PTextureListTextureBody;
class PBlendMapTextureBody;
class PMaterialMapTexture;
class PMaterialMapTextureBody;
class PDensity;
class PDensityListDensityBody;
class PBlendMapDensityBody;
class PSolidColorDensityBody;

// The importer's side of body parsing. While it reads a pigment, normal, density or texture block
// whose attribute already holds a body, the importer asks the attribute's interface to hand the
// body over; the body's interface then calls the one operation below that belongs to its kind,
// with the attribute that holds it and itself, so that parsing goes on with the right body. The
// importer fills the body through the kernel's setters and answers the attribute it was given;
// the kernel passes that answer back without using it.
class TAVREL3D_KERNEL_API PAbstractParser {
public:
  virtual ~PAbstractParser();

  virtual POpticalAttribute *ParseSolidColorPigmentBody(PPigment *Parent,
                                                        PSolidColorPigmentBody *Body) = 0;
  virtual POpticalAttribute *ParseColorListPigmentBody(PPigment *Parent,
                                                       PColorListPigmentBody *Body) = 0;
  virtual POpticalAttribute *ParsePigmentListPigmentBody(PPigment *Parent,
                                                         PPigmentListPigmentBody *Body) = 0;
  virtual POpticalAttribute *ParseBlendMapPigmentBody(PPigment *Parent,
                                                      PBlendMapPigmentBody *Body) = 0;
  virtual POpticalAttribute *ParseImageMapPigmentBody(PPigment *Parent,
                                                      PImageMapPigmentBody *Body) = 0;
  virtual POpticalAttribute *ParseNormalListNormalBody(PNormal *Parent,
                                                       PNormalListNormalBody *Body) = 0;
  virtual POpticalAttribute *ParseBlendMapNormalBody(PNormal *Parent,
                                                     PBlendMapNormalBody *Body) = 0;
  virtual POpticalAttribute *ParseBumpMapNormalBody(PNormal *Parent, PBumpMapNormalBody *Body) = 0;
  virtual POpticalAttribute *ParsePlainTextureBody(PNonPatternedTexture *Parent,
                                                   PPlainTextureBody *Body) = 0;
  virtual POpticalAttribute *ParseLayeredTextureBody(PNonPatternedTexture *Parent,
                                                     PLayeredTextureBody *Body) = 0;
  virtual POpticalAttribute *ParseTextureListTextureBody(PPatternedTexture *Parent,
                                                         PTextureListTextureBody *Body) = 0;
  virtual POpticalAttribute *ParseBlendMapTextureBody(PPatternedTexture *Parent,
                                                      PBlendMapTextureBody *Body) = 0;
  virtual POpticalAttribute *ParseMaterialMapTextureBody(PMaterialMapTexture *Parent,
                                                         PMaterialMapTextureBody *Body) = 0;
  virtual POpticalAttribute *ParseDensityListDensityBody(PDensity *Parent,
                                                         PDensityListDensityBody *Body) = 0;
  virtual POpticalAttribute *ParseBlendMapDensityBody(PDensity *Parent,
                                                      PBlendMapDensityBody *Body) = 0;
  virtual POpticalAttribute *ParseSolidColorDensityBody(PDensity *Parent,
                                                        PSolidColorDensityBody *Body) = 0;
};

} // namespace RVL
