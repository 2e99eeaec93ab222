/*
 * Fills the process-wide factory registry with one factory per optical class, so that an optical
 * can be made from its class id alone. RegisterOpticalFactories walks a fixed list and hands each
 * entry to one of two templates: one for opticals, one for optical properties, which live in a
 * separate collection. Both templates look the id up first and add a factory only when that lookup
 * throws. The registry is the only state shared between calls, so a repeated call finds the ids
 * present and changes nothing.
 */
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstdint>

namespace RVL {
namespace TestSupport {

namespace {

// Registers the factory of T under Id unless one is registered there already.
template <class T, class Base>
void Register(std::uint32_t Id, const char *DefaultName, const char *Caption) {
  PFactoryCollection<POpticalFactory> &Factories = PFactories::Factories().OpticalFactories();
  // The lookup's result is dropped; what counts is whether it throws. A PException is taken to
  // mean that the id is free, and control falls through to the registration below. An exception of
  // another type leaves the function.
  try {
    Factories.GetInfo(Id);
    // The factory already there stays, even if it makes a class other than T. CreateOptical would
    // then notice the mismatch through its dynamic_cast and throw.
    return;
  } catch (const PException &) {
  }
  POpticalInterfaceInfoInitStruct Init;
  Init.DefaultName = DefaultName;
  Init.Caption = Caption;
  // The collection receives a raw pointer, and nothing here deletes it afterwards.
  Factories.RegisterFactory(Id, new PTemplateFactory<T, Base>(Init));
}

// The same for an optical-property class.
template <class T> void RegisterProperty(std::uint32_t Id, const char *Caption) {
  PFactoryCollection<POpticalPropertyFactory> &Factories =
      PFactories::Factories().OpticalPropertyFactories();
  // As in Register, a PException from the lookup is the signal to go on and register.
  try {
    Factories.GetInfo(Id);
    return;
  } catch (const PException &) {
  }
  // Only a caption is set for a property, which is why RegisterProperty takes no default name.
  POpticalPropertyInterfaceInfoInitStruct Init;
  Init.Caption = Caption;
  Factories.RegisterFactory(Id, new PTemplateOpticalPropertyFactory<T>(Init));
}

} // namespace

// Each id is checked on its own, so a call that finds only some classes registered adds just the
// others. CreateOptical runs this before every creation: the first call registers idFinish, for
// example, and a later one returns at its lookup.
void RegisterOpticalFactories() {
  using Attribute = POpticalAttributeFactory;
  using Modifier = POpticalAttributeModifierFactory;
  Register<PFinish, Attribute>(idFinish, "Finish", "Finish");
  Register<PReflection, Modifier>(idReflection, "Reflection", "Reflection");
  Register<PIridescence, Modifier>(idIridescence, "Iridescence", "Iridescence");
  Register<PColorMap, Attribute>(idColorMap, "Color_Map", "Color Map");
  Register<PSlopeMap, Attribute>(idSlopeMap, "Slope_Map", "Slope Map");
  Register<PPigment, Attribute>(idPigment, "Pigment", "Pigment");
  Register<PNormal, Attribute>(idNormal, "Normal", "Normal");
  // Default names need not be unique, since the id is the key: idSolidColorDensityBody uses
  // "Solid_Color" again further down, and four bodies share "Blend_Map".
  Register<PSolidColorPigmentBody, Modifier>(idSolidColorPigmentBody, "Solid_Color", "Solid Color");
  Register<PColorListPigmentBody, Modifier>(idColorListPigmentBody, "Color_List", "Color List");
  Register<PPatternTransform, Modifier>(idPatternTransform, "Transform", "Transform");
  Register<PTurbulence, Modifier>(idTurbulence, "Turbulence", "Turbulence");
  Register<PWaveModifier, Modifier>(idWaveModifier, "Wave_Modifier", "Wave Modifier");
  Register<PWarpBlackHole, Modifier>(idWarpBlackHole, "Warp_Black_Hole", "Warp Black Hole");
  Register<PWarpRepeat, Modifier>(idWarpRepeat, "Warp_Repeat", "Warp Repeat");
  Register<PWarpTurbulence, Modifier>(idWarpTurbulence, "Warp_Turbulence", "Warp Turbulence");
  Register<PWarpMapping, Modifier>(idWarpMapping, "Warp_Mapping", "Warp Mapping");
  Register<PNormalModifier, Modifier>(idNormalModifier, "Normal_Modifier", "Normal Modifier");
  Register<PQuickColor, Modifier>(idQuickColor, "Quick_Color", "Quick Color");
  Register<PNonPatternedTexture, Attribute>(idNonPatternedTexture, "Non_Patterned_Texture",
                                            "Non Patterned Texture");
  Register<PPlainTextureBody, Modifier>(idPlainTextureBody, "Plain_Texture", "Plain Texture");
  Register<PLayeredTextureBody, Modifier>(idLayeredTextureBody, "Layered_Texture",
                                          "Layered Texture");
  Register<PPatternedTexture, Attribute>(idPatternedTexture, "Patterned_Texture",
                                         "Patterned Texture");
  Register<PMaterialMapTexture, Attribute>(idMaterialMapTexture, "Material_Map_Texture",
                                           "Material Map Texture");
  Register<PMaterialMapTextureBody, Modifier>(idMaterialMapTextureBody, "Material_Map",
                                              "Material Map");
  // The default name does not always follow the class name: this list body and the density one are
  // "List_Map", while the pigment and normal ones are "Pigment_List" and "Normal_List".
  Register<PTextureListTextureBody, Modifier>(idTextureListTextureBody, "List_Map", "List Map");
  Register<PBlendMapTextureBody, Modifier>(idBlendMapTextureBody, "Blend_Map", "Blend Map");
  Register<PDensity, Attribute>(idDensity, "Density", "Density");
  Register<PSolidColorDensityBody, Modifier>(idSolidColorDensityBody, "Solid_Color", "Solid Color");
  Register<PDensityListDensityBody, Modifier>(idDensityListDensityBody, "List_Map", "List Map");
  Register<PBlendMapDensityBody, Modifier>(idBlendMapDensityBody, "Blend_Map", "Blend Map");
  Register<PPigmentMap, Attribute>(idPigmentMap, "Pigment_Map", "Pigment Map");
  Register<PNormalMap, Attribute>(idNormalMap, "Normal_Map", "Normal Map");
  Register<PDensityMap, Attribute>(idDensityMap, "Density_Map", "Density Map");
  Register<PTextureMap, Attribute>(idTextureMap, "Texture_Map", "Texture Map");
  Register<PPigmentListPigmentBody, Modifier>(idPigmentListPigmentBody, "Pigment_List",
                                              "Pigment List");
  Register<PBlendMapPigmentBody, Modifier>(idBlendMapPigmentBody, "Blend_Map", "Blend Map");
  Register<PImageMapPigmentBody, Modifier>(idImageMapPigmentBody, "Image_Map", "Image Map");
  Register<PNormalListNormalBody, Modifier>(idNormalListNormalBody, "Normal_List", "Normal List");
  Register<PBlendMapNormalBody, Modifier>(idBlendMapNormalBody, "Blend_Map", "Blend Map");
  Register<PBumpMapNormalBody, Modifier>(idBumpMapNormalBody, "Bump_Map", "Bump Map");
  Register<PScattering, Modifier>(idScattering, "Scattering", "Scattering");
  Register<PMedia, Attribute>(idMedia, "Media", "Media");
  Register<PInterior, Attribute>(idInterior, "Interior", "Interior");
  Register<PInteriorTexture, Modifier>(idInteriorTexture, "Interior_Texture", "Interior Texture");
  Register<PMaterial, Attribute>(idMaterial, "Material", "Material");
  // This goes into the property collection, whereas CreateOptical asks only the optical one, so it
  // does not reach this factory.
  RegisterProperty<PUVMapping>(idUVMapping, "uv_mapping");
}

} // namespace TestSupport
} // namespace RVL
