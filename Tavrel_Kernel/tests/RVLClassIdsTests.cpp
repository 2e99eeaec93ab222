/*
 * Guards the numeric class ids stored in files and the rule for accepting one id in place of
 * another. The first test splits each listed id into a category byte, a number byte and a low
 * half, checks each part, and then groups names by value to find ids used twice. The second test
 * runs AcceptsChunkId over a table of id pairs and file versions, with cases on both sides of each
 * version limit. The id table is written by hand, so an id is checked only if it has a row here.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

// Every id follows the layout that other readers of the files rely on; a typo in one value would
// make files unreadable elsewhere.
TEST(RVLClassIdsTests, EveryIdFollowsTheLayout) {
  // Each row keeps the name beside the value, because the value alone could not tell which classes
  // collide. The name also labels failures. A new id needs its own row, or neither the layout
  // check nor the duplicate check sees it.
  const std::vector<std::pair<const char *, std::uint32_t>> ids = {
      {"idTextureCollection", idTextureCollection},
      {"idVersionInfo", idVersionInfo},
      {"idSession", idSession},
      {"idViewPort", idViewPort},
      {"idSphere", idSphere},
      {"idNurbsSphere", idNurbsSphere},
      {"idCylinder", idCylinder},
      {"idTorus", idTorus},
      {"idCone", idCone},
      {"idUnusedModel04", idUnusedModel04},
      {"idPlane", idPlane},
      {"idDisc", idDisc},
      {"idLight", idLight},
      {"idSphereSweep", idSphereSweep},
      {"idScene", idScene},
      {"idLightGroup", idLightGroup},
      {"idLightPhotons", idLightPhotons},
      {"idPointTransform", idPointTransform},
      {"idLineTransform", idLineTransform},
      {"idSolidTransform", idSolidTransform},
      {"idUnusedModel20", idUnusedModel20},
      {"idCSG", idCSG},
      {"idBox", idBox},
      {"idSuperEllipsoid", idSuperEllipsoid},
      {"idBlob", idBlob},
      {"idSphericalBlobComponent", idSphericalBlobComponent},
      {"idCylindricalBlobComponent", idCylindricalBlobComponent},
      {"idRainbow", idRainbow},
      {"idFog", idFog},
      {"idSkySphere", idSkySphere},
      {"idLathe", idLathe},
      {"idSor", idSor},
      {"idPrism", idPrism},
      {"idBicubicBezierPatch", idBicubicBezierPatch},
      {"idHeightField", idHeightField},
      {"idText", idText},
      {"idCamera", idCamera},
      {"idShapePhotons", idShapePhotons},
      {"idIk", idIk},
      {"idTriangle", idTriangle},
      {"idSmoothTriangle", idSmoothTriangle},
      {"idPolygon", idPolygon},
      {"idMeshTwo", idMeshTwo},
      {"idReference", idReference},
      {"idReferenceArray", idReferenceArray},
      {"idOrbitTransform", idOrbitTransform},
      {"idComment", idComment},
      {"idPluginInfo", idPluginInfo},
      {"idShapePluginHeader", idShapePluginHeader},
      {"idShapePluginItem", idShapePluginItem},
      {"idObjectPropertyPluginHeader", idObjectPropertyPluginHeader},
      {"idObjectPropertyPluginItem", idObjectPropertyPluginItem},
      {"idMaterial", idMaterial},
      {"idPlainTextureBody", idPlainTextureBody},
      {"idPigment", idPigment},
      {"idColorMap", idColorMap},
      {"idWarpRepeat", idWarpRepeat},
      {"idWarpBlackHole", idWarpBlackHole},
      {"idWarpTurbulence", idWarpTurbulence},
      {"idWarpMapping", idWarpMapping},
      {"idTurbulence", idTurbulence},
      {"idPigmentMap", idPigmentMap},
      {"idIridescence", idIridescence},
      {"idReflection", idReflection},
      {"idFinish", idFinish},
      {"idSolidColorPigmentBody", idSolidColorPigmentBody},
      {"idQuickColor", idQuickColor},
      {"idScattering", idScattering},
      {"idPatternTransform", idPatternTransform},
      {"idLayeredTextureBody", idLayeredTextureBody},
      {"idTextureListTextureBody", idTextureListTextureBody},
      {"idBlendMapTextureBody", idBlendMapTextureBody},
      {"idPatternedTexture", idPatternedTexture},
      {"idNonPatternedTexture", idNonPatternedTexture},
      {"idInterior", idInterior},
      {"idMedia", idMedia},
      {"idDensity", idDensity},
      {"idSlopeMap", idSlopeMap},
      {"idNormal", idNormal},
      {"idWaveModifier", idWaveModifier},
      {"idTextureMap", idTextureMap},
      {"idNormalMap", idNormalMap},
      {"idDensityMap", idDensityMap},
      {"idTexturePattern", idTexturePattern},
      {"idBlendMapNormalBody", idBlendMapNormalBody},
      {"idBlendMapPigmentBody", idBlendMapPigmentBody},
      {"idNormalListNormalBody", idNormalListNormalBody},
      {"idColorListPigmentBody", idColorListPigmentBody},
      {"idPigmentListPigmentBody", idPigmentListPigmentBody},
      {"idDensityListDensityBody", idDensityListDensityBody},
      {"idBlendMapDensityBody", idBlendMapDensityBody},
      {"idPigmentPattern", idPigmentPattern},
      {"idNormalPattern", idNormalPattern},
      {"idDensityPattern", idDensityPattern},
      {"idInteriorTexture", idInteriorTexture},
      {"idUVMapping", idUVMapping},
      {"idNormalModifier", idNormalModifier},
      {"idBumpMapNormalBody", idBumpMapNormalBody},
      {"idImageMapPigmentBody", idImageMapPigmentBody},
      {"idMaterialMapTextureBody", idMaterialMapTextureBody},
      {"idMaterialMapTexture", idMaterialMapTexture},
      {"idNormalMapCollection", idNormalMapCollection},
      {"idPigmentMapCollection", idPigmentMapCollection},
      {"idTextureMapCollection", idTextureMapCollection},
      {"idDensityMapCollection", idDensityMapCollection},
      {"idColorMapCollection", idColorMapCollection},
      {"idFinishCollection", idFinishCollection},
      {"idMaterialCollection", idMaterialCollection},
      {"idInteriorCollection", idInteriorCollection},
      {"idMediaCollection", idMediaCollection},
      {"idDensityCollection", idDensityCollection},
      {"idPigmentCollection", idPigmentCollection},
      {"idSlopeMapCollection", idSlopeMapCollection},
      {"idNormalCollection", idNormalCollection},
      {"idAttributesCollection", idAttributesCollection},
      {"idSolidColorDensityBody", idSolidColorDensityBody},
      {"idLayer", idLayer},
      {"idLayersManager", idLayersManager},
      {"idFloatTrack", idFloatTrack},
      {"idIntTrack", idIntTrack},
      {"idBooleanTrack", idBooleanTrack},
      {"idFloatSequence", idFloatSequence},
      {"idIntSequence", idIntSequence},
      {"idBooleanSequence", idBooleanSequence},
      {"idThumbnail", idThumbnail},
      {"idGlobalSettings", idGlobalSettings},
      {"idRadiosity", idRadiosity},
      {"idPhotonMap", idPhotonMap},
      {"idRenderSettings", idRenderSettings},
      {"idColor", idColor},
      {"idModelColor", idModelColor},
      {"idLightColorParameter", idLightColorParameter},
      {"idVectorParameter", idVectorParameter},
      {"idColorParameter", idColorParameter},
      {"idFloatParameter", idFloatParameter},
      {"idBooleanParameter", idBooleanParameter},
      {"idIntParameter", idIntParameter}};
  // The permitted values of the top byte. An id in a new category fails until its byte is added
  // here.
  const std::set<std::uint32_t> categories = {0x00, 0x10, 0x30, 0x50, 0x70, 0xB0, 0xC0, 0xD0, 0xE0};
  // Inverts the table, from value to the names that use it, so that shared ids show up as sets
  // with more than one name.
  std::map<std::uint32_t, std::set<std::string>> byValue;
  for (const auto &id : ids) {
    SCOPED_TRACE(id.first);
    // Shifting by 24 leaves only the top byte: 0x70260000 gives 0x70, which is in the set.
    EXPECT_EQ(categories.count(id.second >> 24), 1u);
    // The second byte from the top: 0x70260000 gives 0x26.
    const std::uint32_t number = (id.second >> 16) & 0xFF;
    // Both hex digits of the number must be decimal digits, so it reads the same as a two-digit
    // decimal. 0x26 splits into 2 and 6 and passes, while 0x1A would fail on its low digit,
    // although it is a small number.
    EXPECT_LE(number >> 4, 9u);
    EXPECT_LE(number & 0xF, 9u);
    // The low half is zero except for two ids, each with its own fixed value. Another exception
    // has to be added to this chain, or its id fails the comparison below.
    const std::uint32_t expectedLow = id.second == idShapePluginHeader ? 0x0001u
                                      : id.second == idModelColor      ? 0x5000u
                                                                       : 0u;
    EXPECT_EQ(id.second & 0xFFFF, expectedLow);
    // Runs for each row, even after a failed expectation above, so the duplicate check still sees
    // the whole table.
    byValue[id.second].insert(id.first);
  }
  // Only the two pairs of unrelated classes share an id.
  for (const auto &value : byValue) {
    if (value.second.size() > 1) {
      // Compares whole sets, so a third name joining either pair fails too, as does any new pair.
      // The value is printed in hex to match the way ids are written.
      EXPECT_TRUE((value.second == std::set<std::string>{"idSphere", "idNurbsSphere"}) ||
                  (value.second == std::set<std::string>{"idSolidColorDensityBody", "idLayer"}))
          << std::hex << value.first;
    }
  }
  // Each shared pair makes the map one smaller than the table, so two pairs give a difference of
  // 2. This also catches what the loop cannot: a pair that no longer shares its id lowers the
  // difference to 1, and a row listed twice raises it to 3, because a set drops the repeated name.
  EXPECT_EQ(ids.size() - byValue.size(), 2u);
}

// Pins down three properties of the substitution rule: it depends on the version, it works in one
// direction only, and it covers only particular pairs of ids.
TEST(RVLClassIdsTests, OlderFilesMaySubstituteTwoIds) {
  // The version limits are inclusive: idColor stands in for idModelColor at 10140 but not at
  // 10141, and the density body accepts the normal body at 10180 but not at 10181. Swapping item
  // and chunk is refused even at version 0, and so is the unrelated sphere and cylinder pair. The
  // first row shows that an id matching itself needs no old version, since 10480 lies above both
  // limits.
  const struct {
    std::uint32_t Item, Chunk, Version;
    bool Accepted;
  } cases[] = {
      {idModelColor, idModelColor, 10480, true},
      {idModelColor, idColor, 0, true},
      {idModelColor, idColor, 10140, true},
      {idModelColor, idColor, 10141, false},
      {idBlendMapDensityBody, idBlendMapNormalBody, 10180, true},
      {idBlendMapDensityBody, idBlendMapNormalBody, 10181, false},
      {idColor, idModelColor, 0, false},
      {idBlendMapNormalBody, idBlendMapDensityBody, 0, false},
      {idSphere, idCylinder, 0, false},
  };
  for (const auto &c : cases) {
    // Ids are shown in hex and the version in decimal. Without std::dec the version would be
    // printed in hex as well, because the stream keeps its base.
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.Item << " " << c.Chunk << std::dec << " " << c.Version);
    EXPECT_EQ(AcceptsChunkId(c.Item, c.Chunk, c.Version), c.Accepted);
  }
}

} // namespace
} // namespace RVL
