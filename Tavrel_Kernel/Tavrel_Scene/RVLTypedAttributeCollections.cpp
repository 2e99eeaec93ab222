/*
 * Supplies the run-time part of each typed collection: a constant with its unit name, creation
 * verb and element class id, and the constructors that tie that constant to the class. A
 * collection made from a scene and an interface info names its constant here; one made from
 * another collection takes over the reference the other holds. The behaviour itself is in the
 * PTypedAttributeCollection template, so the constructors add nothing but the choice of kind.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLTypedAttributeCollections.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

namespace {

// The values fill Unit, Verb and ElementId by position. Unit and Verb are both strings, so
// swapping them would compile and make the unit name the verb. These constants have static
// storage, as the collections keep references to them.
const PAttributeCollectionKind ColorMapKind{"RVLColorMapCollection", "new color map", idColorMap};
// This verb begins with the whole of DensityKind's verb, which does no harm because GetVerbStatus
// compares complete strings.
const PAttributeCollectionKind DensityMapKind{"RVLDensityMapCollection", "new density map",
                                              idDensityMap};
// Moving a finish collection under another optical throws a PException that carries this unit
// name.
const PAttributeCollectionKind FinishKind{"RVLFinishCollection", "new finish", idFinish};
const PAttributeCollectionKind NormalKind{"RVLNormalCollection", "new normal", idNormal};
const PAttributeCollectionKind NormalMapKind{"RVLNormalMapCollection", "new normal map",
                                             idNormalMap};
// From this entry LoadVerbs pairs "new pigment" with idPigment, the id of the element to create.
const PAttributeCollectionKind PigmentKind{"RVLPigmentCollection", "new pigment", idPigment};
const PAttributeCollectionKind PigmentMapKind{"RVLPigmentMapCollection", "new pigment map",
                                              idPigmentMap};
const PAttributeCollectionKind SlopeMapKind{"RVLSlopeMapCollection", "new slope map", idSlopeMap};
const PAttributeCollectionKind TextureMapKind{"RVLTextureMapCollection", "new texture map",
                                              idTextureMap};
const PAttributeCollectionKind DensityKind{"RVLDensityCollection", "new density", idDensity};
const PAttributeCollectionKind InteriorKind{"RVLInteriorCollection", "new interior", idInterior};
const PAttributeCollectionKind MaterialKind{"RVLMaterialCollection", "new material", idMaterial};
const PAttributeCollectionKind MediaKind{"RVLMediaCollection", "new media", idMedia};

} // namespace

// The kind is not checked against the element class: the compiler would accept any of the
// constants here.
PColorMapCollection::PColorMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, ColorMapKind) {}

// No kind is passed: the template's constructor takes it from rhs, so both collections refer to
// ColorMapKind. If rhs holds 3 colour maps, the new collection still starts with none.
PColorMapCollection::PColorMapCollection(PScene &AScene, const PColorMapCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

// The destructor is the one virtual member this class declares itself, so under the Itanium C++
// ABI its definition here also places the class's vtable in this object file.
PColorMapCollection::~PColorMapCollection() noexcept(false) {}

PDensityMapCollection::PDensityMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, DensityMapKind) {}

PDensityMapCollection::PDensityMapCollection(PScene &AScene, const PDensityMapCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PDensityMapCollection::~PDensityMapCollection() noexcept(false) {}

PFinishCollection::PFinishCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, FinishKind) {}

PFinishCollection::PFinishCollection(PScene &AScene, const PFinishCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PFinishCollection::~PFinishCollection() noexcept(false) {}

// With NormalMapKind here the collection would still accept a PNormal through InsertNormal, but
// its verb would offer a normal map and carry idNormalMap.
PNormalCollection::PNormalCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, NormalKind) {}

PNormalCollection::PNormalCollection(PScene &AScene, const PNormalCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PNormalCollection::~PNormalCollection() noexcept(false) {}

PNormalMapCollection::PNormalMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, NormalMapKind) {}

PNormalMapCollection::PNormalMapCollection(PScene &AScene, const PNormalMapCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PNormalMapCollection::~PNormalMapCollection() noexcept(false) {}

PPigmentCollection::PPigmentCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, PigmentKind) {}

// AScene may differ from the scene of rhs: names are later checked against the identifiers of
// AScene, not those of the source.
PPigmentCollection::PPigmentCollection(PScene &AScene, const PPigmentCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PPigmentCollection::~PPigmentCollection() noexcept(false) {}

PPigmentMapCollection::PPigmentMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, PigmentMapKind) {}

PPigmentMapCollection::PPigmentMapCollection(PScene &AScene, const PPigmentMapCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PPigmentMapCollection::~PPigmentMapCollection() noexcept(false) {}

PSlopeMapCollection::PSlopeMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, SlopeMapKind) {}

PSlopeMapCollection::PSlopeMapCollection(PScene &AScene, const PSlopeMapCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PSlopeMapCollection::~PSlopeMapCollection() noexcept(false) {}

// Stores the maps only; textures themselves belong to PTextureCollection, which has its own
// interface and is not built on this template.
PTextureMapCollection::PTextureMapCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, TextureMapKind) {}

PTextureMapCollection::PTextureMapCollection(PScene &AScene, const PTextureMapCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PTextureMapCollection::~PTextureMapCollection() noexcept(false) {}

// Takes PDensity elements; a PDensityMap offered to it goes to the base interface, as the template
// compares the exact class.
PDensityCollection::PDensityCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, DensityKind) {}

PDensityCollection::PDensityCollection(PScene &AScene, const PDensityCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PDensityCollection::~PDensityCollection() noexcept(false) {}

PInteriorCollection::PInteriorCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, InteriorKind) {}

PInteriorCollection::PInteriorCollection(PScene &AScene, const PInteriorCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PInteriorCollection::~PInteriorCollection() noexcept(false) {}

PMaterialCollection::PMaterialCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, MaterialKind) {}

PMaterialCollection::PMaterialCollection(PScene &AScene, const PMaterialCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

PMaterialCollection::~PMaterialCollection() noexcept(false) {}

PMediaCollection::PMediaCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PTypedAttributeCollection(AScene, AInfo, MediaKind) {}

// The interface state comes from rhs, but its owner is the new collection, so later inserts go
// into this one.
PMediaCollection::PMediaCollection(PScene &AScene, const PMediaCollection &rhs)
    : PTypedAttributeCollection(AScene, rhs) {}

// The body is empty because the teardown is left to the base classes; noexcept(false) has to match
// the declaration in the header.
PMediaCollection::~PMediaCollection() noexcept(false) {}

} // namespace RVL
