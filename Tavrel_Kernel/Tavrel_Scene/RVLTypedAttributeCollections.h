#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTypedAttributeCollection.h"

namespace RVL {

// The scene's collections of named attributes, one per kind but textures.
//
// Debt: a collection whose element class does not exist yet holds its elements as
// POpticalAttribute; so do the finishes, colour maps and slope maps for now, as the tests of the
// collections fill them with doubles (the pigments and normals hold their own class already).
// The typed collection's interface answers each existing kind's pair, Insert<Kind> with
// InsertElement and CanInsert<Kind> with CanInsertElement.

// The scene's named colour maps.
class TAVREL3D_KERNEL_API PColorMapCollection
    : public PTypedAttributeCollection<POpticalAttribute, idColorMapCollection> {
public:
  PColorMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PColorMapCollection(PScene &AScene, const PColorMapCollection &rhs);
  ~PColorMapCollection() noexcept(false) override;
};

// The scene's named density maps.
class TAVREL3D_KERNEL_API PDensityMapCollection
    : public PTypedAttributeCollection<POpticalAttribute, idDensityMapCollection> {
public:
  PDensityMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PDensityMapCollection(PScene &AScene, const PDensityMapCollection &rhs);
  ~PDensityMapCollection() noexcept(false) override;
};

// The scene's named finishes.
class TAVREL3D_KERNEL_API PFinishCollection
    : public PTypedAttributeCollection<POpticalAttribute, idFinishCollection> {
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
    : public PTypedAttributeCollection<POpticalAttribute, idNormalMapCollection> {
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
    : public PTypedAttributeCollection<POpticalAttribute, idPigmentMapCollection> {
public:
  PPigmentMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PPigmentMapCollection(PScene &AScene, const PPigmentMapCollection &rhs);
  ~PPigmentMapCollection() noexcept(false) override;
};

// The scene's named slope maps.
class TAVREL3D_KERNEL_API PSlopeMapCollection
    : public PTypedAttributeCollection<POpticalAttribute, idSlopeMapCollection> {
public:
  PSlopeMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PSlopeMapCollection(PScene &AScene, const PSlopeMapCollection &rhs);
  ~PSlopeMapCollection() noexcept(false) override;
};

// The scene's named texture maps.
class TAVREL3D_KERNEL_API PTextureMapCollection
    : public PTypedAttributeCollection<POpticalAttribute, idTextureMapCollection> {
public:
  PTextureMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PTextureMapCollection(PScene &AScene, const PTextureMapCollection &rhs);
  ~PTextureMapCollection() noexcept(false) override;
};

// The scene's named densities.
class TAVREL3D_KERNEL_API PDensityCollection
    : public PTypedAttributeCollection<POpticalAttribute, idDensityCollection> {
public:
  PDensityCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PDensityCollection(PScene &AScene, const PDensityCollection &rhs);
  ~PDensityCollection() noexcept(false) override;
};

// The scene's named interiors.
class TAVREL3D_KERNEL_API PInteriorCollection
    : public PTypedAttributeCollection<POpticalAttribute, idInteriorCollection> {
public:
  PInteriorCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PInteriorCollection(PScene &AScene, const PInteriorCollection &rhs);
  ~PInteriorCollection() noexcept(false) override;
};

// The scene's named materials.
class TAVREL3D_KERNEL_API PMaterialCollection
    : public PTypedAttributeCollection<POpticalAttribute, idMaterialCollection> {
public:
  PMaterialCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PMaterialCollection(PScene &AScene, const PMaterialCollection &rhs);
  ~PMaterialCollection() noexcept(false) override;
};

// The scene's named media.
class TAVREL3D_KERNEL_API PMediaCollection
    : public PTypedAttributeCollection<POpticalAttribute, idMediaCollection> {
public:
  PMediaCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PMediaCollection(PScene &AScene, const PMediaCollection &rhs);
  ~PMediaCollection() noexcept(false) override;
};

} // namespace RVL
