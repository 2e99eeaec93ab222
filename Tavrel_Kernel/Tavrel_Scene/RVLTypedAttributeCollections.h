#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLInterior.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMedia.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSlopeMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTypedAttributeCollection.h"

namespace RVL {

// The scene's collections of named attributes, one per kind but textures.
//
// Each holds its own element class; the typed collection's interface answers the kind's pair,
// Insert<Kind> with InsertElement and CanInsert<Kind> with CanInsertElement.

// The scene's named colour maps.
class TAVREL3D_KERNEL_API PColorMapCollection
    : public PTypedAttributeCollection<PColorMap, idColorMapCollection> {
public:
  PColorMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PColorMapCollection(PScene &AScene, const PColorMapCollection &rhs);
  ~PColorMapCollection() noexcept(false) override;
};

// The scene's named density maps.
class TAVREL3D_KERNEL_API PDensityMapCollection
    : public PTypedAttributeCollection<PDensityMap, idDensityMapCollection> {
public:
  PDensityMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PDensityMapCollection(PScene &AScene, const PDensityMapCollection &rhs);
  ~PDensityMapCollection() noexcept(false) override;
};

// The scene's named finishes.
class TAVREL3D_KERNEL_API PFinishCollection
    : public PTypedAttributeCollection<PFinish, idFinishCollection> {
public:
  PFinishCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PFinishCollection(PScene &AScene, const PFinishCollection &rhs);
  ~PFinishCollection() noexcept(false) override;
};

// The scene's named normals.
class TAVREL3D_KERNEL_API PNormalCollection
    : public PTypedAttributeCollection<PNormal, idNormalCollection> {
public:
  PNormalCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PNormalCollection(PScene &AScene, const PNormalCollection &rhs);
  ~PNormalCollection() noexcept(false) override;
};

// The scene's named normal maps.
class TAVREL3D_KERNEL_API PNormalMapCollection
    : public PTypedAttributeCollection<PNormalMap, idNormalMapCollection> {
public:
  PNormalMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PNormalMapCollection(PScene &AScene, const PNormalMapCollection &rhs);
  ~PNormalMapCollection() noexcept(false) override;
};

// The scene's named pigments.
class TAVREL3D_KERNEL_API PPigmentCollection
    : public PTypedAttributeCollection<PPigment, idPigmentCollection> {
public:
  PPigmentCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PPigmentCollection(PScene &AScene, const PPigmentCollection &rhs);
  ~PPigmentCollection() noexcept(false) override;
};

// The scene's named pigment maps.
class TAVREL3D_KERNEL_API PPigmentMapCollection
    : public PTypedAttributeCollection<PPigmentMap, idPigmentMapCollection> {
public:
  PPigmentMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PPigmentMapCollection(PScene &AScene, const PPigmentMapCollection &rhs);
  ~PPigmentMapCollection() noexcept(false) override;
};

// The scene's named slope maps.
class TAVREL3D_KERNEL_API PSlopeMapCollection
    : public PTypedAttributeCollection<PSlopeMap, idSlopeMapCollection> {
public:
  PSlopeMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PSlopeMapCollection(PScene &AScene, const PSlopeMapCollection &rhs);
  ~PSlopeMapCollection() noexcept(false) override;
};

// The scene's named texture maps.
class TAVREL3D_KERNEL_API PTextureMapCollection
    : public PTypedAttributeCollection<PTextureMap, idTextureMapCollection> {
public:
  PTextureMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PTextureMapCollection(PScene &AScene, const PTextureMapCollection &rhs);
  ~PTextureMapCollection() noexcept(false) override;
};

// The scene's named densities.
class TAVREL3D_KERNEL_API PDensityCollection
    : public PTypedAttributeCollection<PDensity, idDensityCollection> {
public:
  PDensityCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PDensityCollection(PScene &AScene, const PDensityCollection &rhs);
  ~PDensityCollection() noexcept(false) override;
};

// The scene's named interiors.
class TAVREL3D_KERNEL_API PInteriorCollection
    : public PTypedAttributeCollection<PInterior, idInteriorCollection> {
public:
  PInteriorCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PInteriorCollection(PScene &AScene, const PInteriorCollection &rhs);
  ~PInteriorCollection() noexcept(false) override;
};

// The scene's named materials.
class TAVREL3D_KERNEL_API PMaterialCollection
    : public PTypedAttributeCollection<PMaterial, idMaterialCollection> {
public:
  PMaterialCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PMaterialCollection(PScene &AScene, const PMaterialCollection &rhs);
  ~PMaterialCollection() noexcept(false) override;
};

// The scene's named media.
class TAVREL3D_KERNEL_API PMediaCollection
    : public PTypedAttributeCollection<PMedia, idMediaCollection> {
public:
  PMediaCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PMediaCollection(PScene &AScene, const PMediaCollection &rhs);
  ~PMediaCollection() noexcept(false) override;
};

} // namespace RVL
