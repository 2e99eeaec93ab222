#pragma once

#include <cstdint>

// The class ids of every persistent class: the chunk id of its items in scene files and the key of
// its factory. The top byte names the category, the second byte numbers the classes of a category
// as two decimal digits (0x09 is followed by 0x10), the low 16 bits are zero except for the shape
// plug-in header and the model colour. Files exchange with the system only when every id matches
// exactly, so these values never change.

namespace RVL {

// Version record, texture collection, session (0x00, 0x10).
constexpr std::uint32_t idTextureCollection = 0x00000000;
constexpr std::uint32_t idVersionInfo = 0x00010000;
constexpr std::uint32_t idSession = 0x10000000;
constexpr std::uint32_t idViewPort = 0x10010000;

// Objects: models, the scene, object properties, transforms (0x30).
constexpr std::uint32_t idSphere = 0x30000000;
constexpr std::uint32_t idNurbsSphere = 0x30000000; // shares the sphere's id
constexpr std::uint32_t idCylinder = 0x30010000;
constexpr std::uint32_t idTorus = 0x30020000;
constexpr std::uint32_t idCone = 0x30030000;
// A model id of older files that no class answers; still classed as a model chunk id.
constexpr std::uint32_t idUnusedModel04 = 0x30040000;
constexpr std::uint32_t idPlane = 0x30050000;
constexpr std::uint32_t idDisc = 0x30060000;
constexpr std::uint32_t idLight = 0x30070000;
constexpr std::uint32_t idSphereSweep = 0x30100000;
constexpr std::uint32_t idScene = 0x30110000;
constexpr std::uint32_t idLightGroup = 0x30150000;
constexpr std::uint32_t idLightPhotons = 0x30160000;
constexpr std::uint32_t idPointTransform = 0x30170000;
constexpr std::uint32_t idLineTransform = 0x30180000;
constexpr std::uint32_t idSolidTransform = 0x30190000;
// A model id of older files that no class answers; still classed as a model chunk id.
constexpr std::uint32_t idUnusedModel20 = 0x30200000;
constexpr std::uint32_t idCSG = 0x30210000;
constexpr std::uint32_t idBox = 0x30250000;
constexpr std::uint32_t idSuperEllipsoid = 0x30260000;
constexpr std::uint32_t idBlob = 0x30270000;
constexpr std::uint32_t idSphericalBlobComponent = 0x30280000;
constexpr std::uint32_t idCylindricalBlobComponent = 0x30290000;
constexpr std::uint32_t idRainbow = 0x30300000;
constexpr std::uint32_t idFog = 0x30310000;
constexpr std::uint32_t idSkySphere = 0x30320000;
constexpr std::uint32_t idLathe = 0x30330000;
constexpr std::uint32_t idSor = 0x30340000;
constexpr std::uint32_t idPrism = 0x30350000;
constexpr std::uint32_t idBicubicBezierPatch = 0x30360000;
constexpr std::uint32_t idHeightField = 0x30370000;
constexpr std::uint32_t idText = 0x30380000;
constexpr std::uint32_t idCamera = 0x30390000;
constexpr std::uint32_t idShapePhotons = 0x30400000;
constexpr std::uint32_t idIk = 0x30410000;
constexpr std::uint32_t idTriangle = 0x30420000;
constexpr std::uint32_t idSmoothTriangle = 0x30430000;
constexpr std::uint32_t idPolygon = 0x30440000;
constexpr std::uint32_t idMeshTwo = 0x30450000;
constexpr std::uint32_t idReference = 0x30460000;
constexpr std::uint32_t idReferenceArray = 0x30470000;
constexpr std::uint32_t idOrbitTransform = 0x30480000;
constexpr std::uint32_t idComment = 0x30490000;

// Plug-in records and plug-in items (0x50). The two item ids are also the plug-in types that a
// plug-in record names.
constexpr std::uint32_t idPluginInfo = 0x50000000;
constexpr std::uint32_t idShapePluginHeader = 0x50000001;
constexpr std::uint32_t idShapePluginItem = 0x50100000;
constexpr std::uint32_t idObjectPropertyPluginHeader = 0x50200000;
constexpr std::uint32_t idObjectPropertyPluginItem = 0x50300000;

// Opticals, optical collections and layers (0x70).
constexpr std::uint32_t idMaterial = 0x70000000;
constexpr std::uint32_t idPlainTextureBody = 0x70010000;
constexpr std::uint32_t idPigment = 0x70020000;
constexpr std::uint32_t idColorMap = 0x70030000;
constexpr std::uint32_t idWarpRepeat = 0x70040000;
constexpr std::uint32_t idWarpBlackHole = 0x70050000;
constexpr std::uint32_t idWarpTurbulence = 0x70060000;
constexpr std::uint32_t idWarpMapping = 0x70070000;
constexpr std::uint32_t idTurbulence = 0x70080000;
constexpr std::uint32_t idPigmentMap = 0x70090000;
constexpr std::uint32_t idIridescence = 0x70100000;
constexpr std::uint32_t idReflection = 0x70110000;
constexpr std::uint32_t idFinish = 0x70120000;
constexpr std::uint32_t idSolidColorPigmentBody = 0x70130000;
constexpr std::uint32_t idQuickColor = 0x70150000;
constexpr std::uint32_t idScattering = 0x70160000;
constexpr std::uint32_t idPatternTransform = 0x70170000;
constexpr std::uint32_t idLayeredTextureBody = 0x70180000;
constexpr std::uint32_t idTextureListTextureBody = 0x70190000;
constexpr std::uint32_t idBlendMapTextureBody = 0x70200000;
constexpr std::uint32_t idPatternedTexture = 0x70210000;
constexpr std::uint32_t idNonPatternedTexture = 0x70220000;
constexpr std::uint32_t idInterior = 0x70230000;
constexpr std::uint32_t idMedia = 0x70240000;
constexpr std::uint32_t idDensity = 0x70250000;
constexpr std::uint32_t idSlopeMap = 0x70260000;
constexpr std::uint32_t idNormal = 0x70270000;
constexpr std::uint32_t idWaveModifier = 0x70280000;
constexpr std::uint32_t idTextureMap = 0x70290000;
constexpr std::uint32_t idNormalMap = 0x70310000;
constexpr std::uint32_t idDensityMap = 0x70320000;
constexpr std::uint32_t idTexturePattern = 0x70330000;
constexpr std::uint32_t idBlendMapNormalBody = 0x70340000;
constexpr std::uint32_t idBlendMapPigmentBody = 0x70350000;
constexpr std::uint32_t idNormalListNormalBody = 0x70360000;
constexpr std::uint32_t idColorListPigmentBody = 0x70370000;
constexpr std::uint32_t idPigmentListPigmentBody = 0x70380000;
constexpr std::uint32_t idDensityListDensityBody = 0x70390000;
constexpr std::uint32_t idBlendMapDensityBody = 0x70400000;
constexpr std::uint32_t idPigmentPattern = 0x70410000;
constexpr std::uint32_t idNormalPattern = 0x70420000;
constexpr std::uint32_t idDensityPattern = 0x70430000;
constexpr std::uint32_t idInteriorTexture = 0x70440000;
constexpr std::uint32_t idUVMapping = 0x70450000;
constexpr std::uint32_t idNormalModifier = 0x70470000;
constexpr std::uint32_t idBumpMapNormalBody = 0x70480000;
constexpr std::uint32_t idImageMapPigmentBody = 0x70490000;
constexpr std::uint32_t idMaterialMapTextureBody = 0x70500000;
constexpr std::uint32_t idMaterialMapTexture = 0x70510000;
constexpr std::uint32_t idNormalMapCollection = 0x70520000;
constexpr std::uint32_t idPigmentMapCollection = 0x70530000;
constexpr std::uint32_t idTextureMapCollection = 0x70540000;
constexpr std::uint32_t idDensityMapCollection = 0x70550000;
constexpr std::uint32_t idColorMapCollection = 0x70560000;
constexpr std::uint32_t idFinishCollection = 0x70570000;
constexpr std::uint32_t idMaterialCollection = 0x70580000;
constexpr std::uint32_t idInteriorCollection = 0x70590000;
constexpr std::uint32_t idMediaCollection = 0x70600000;
constexpr std::uint32_t idDensityCollection = 0x70610000;
constexpr std::uint32_t idPigmentCollection = 0x70620000;
constexpr std::uint32_t idSlopeMapCollection = 0x70630000;
constexpr std::uint32_t idNormalCollection = 0x70640000;
constexpr std::uint32_t idAttributesCollection = 0x70670000;
constexpr std::uint32_t idSolidColorDensityBody = 0x70680000;
constexpr std::uint32_t idLayer = 0x70680000; // shares the solid-colour density body's id
constexpr std::uint32_t idLayersManager = 0x70690000;

// Tracks and sequences (0xB0), thumbnails (0xC0), scene settings (0xD0).
constexpr std::uint32_t idFloatTrack = 0xB0000000;
constexpr std::uint32_t idIntTrack = 0xB0010000;
constexpr std::uint32_t idBooleanTrack = 0xB0020000;
constexpr std::uint32_t idFloatSequence = 0xB0030000;
constexpr std::uint32_t idIntSequence = 0xB0040000;
constexpr std::uint32_t idBooleanSequence = 0xB0050000;
constexpr std::uint32_t idThumbnail = 0xC0000000;
constexpr std::uint32_t idGlobalSettings = 0xD0000000;
constexpr std::uint32_t idRadiosity = 0xD0010000;
constexpr std::uint32_t idPhotonMap = 0xD0020000;
constexpr std::uint32_t idRenderSettings = 0xD0030000;

// Parameters and colours (0xE0). Derived parameters that keep their base's Identifier() (the
// non-zero vector parameter, the constrained and lower-limited float parameters, the custom
// parameters of the vector parameter, cone, disc and solid transform) write these ids too.
constexpr std::uint32_t idColor = 0xE0040000;
constexpr std::uint32_t idModelColor = 0xE0045000;
constexpr std::uint32_t idLightColorParameter = 0xE0050000;
constexpr std::uint32_t idVectorParameter = 0xE0070000;
constexpr std::uint32_t idColorParameter = 0xE0080000;
constexpr std::uint32_t idFloatParameter = 0xE0150000;
constexpr std::uint32_t idBooleanParameter = 0xE0160000;
constexpr std::uint32_t idIntParameter = 0xE0170000;

// Older files stored two classes under another class's id. A model colour was written with the
// colour's id by versions before 10141; a blend-map density body with the blend-map normal body's
// id by versions before 10181.
constexpr std::uint32_t ModelColorStoredAsColorBeforeVersion = 10141;
constexpr std::uint32_t BlendMapDensityStoredAsNormalBeforeVersion = 10181;

// Whether a chunk with id `chunkId` of a file of version `fileVersion` may be read into an item
// whose class id is `itemId`: equal ids, or one of the two substitutions of older files.
constexpr bool AcceptsChunkId(std::uint32_t itemId, std::uint32_t chunkId,
                              std::uint32_t fileVersion) {
  if (chunkId == itemId)
    return true;
  if (itemId == idModelColor && chunkId == idColor)
    return fileVersion < ModelColorStoredAsColorBeforeVersion;
  if (itemId == idBlendMapDensityBody && chunkId == idBlendMapNormalBody)
    return fileVersion < BlendMapDensityStoredAsNormalBeforeVersion;
  return false;
}

} // namespace RVL
