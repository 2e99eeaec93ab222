#pragma once

// What the scene-file fuzz targets, benchmarks and tests share, running without the program: the
// factories that reading a scene file needs, and a scene of animated lights and cameras.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace RVL {
namespace Support {

inline PObjectInterfaceInfoInitStruct ObjectInit(int ImageIndex, const std::string &DefaultName,
                                                 const std::string &Caption) {
  PObjectInterfaceInfoInitStruct Init;
  Init.ImageIndex = ImageIndex;
  Init.DefaultName = DefaultName;
  Init.Caption = Caption;
  return Init;
}

template <class T>
void RegisterModel(std::uint32_t Id, const PObjectInterfaceInfoInitStruct &Init) {
  PFactories::Factories().ModelFactories().RegisterFactory(
      Id, new PTemplateFactory<T, PModelFactory>(Init));
}

template <class T, class Base>
void RegisterOptical(std::uint32_t Id, const char *DefaultName, const char *Caption) {
  POpticalInterfaceInfoInitStruct Init;
  Init.DefaultName = DefaultName;
  Init.Caption = Caption;
  PFactories::Factories().OpticalFactories().RegisterFactory(Id,
                                                             new PTemplateFactory<T, Base>(Init));
}

template <class T> void RegisterProperty(std::uint32_t Id, int ImageIndex, const char *Caption) {
  PFactories::Factories().ObjectPropertyFactories().RegisterFactory(
      Id, new PTemplateObjectPropertyFactory<T>(
              PObjectPropertyInterfaceInfoInitStruct{ImageIndex, Caption, nullptr}));
}

// Registers every factory once per process; later calls do nothing. The int and boolean tracks
// are registered too, although the program registers only the float track, so that files that
// hold them reach their code.
inline void RegisterKernelFactories() {
  static const bool Registered = [] {
    PFactories &Registry = PFactories::Factories();
    PSceneInterfaceInfoInitStruct SceneInit;
    SceneInit.Attributes = PAttributesInterfaceInfo::StandardInit();
    SceneInit.Object = ObjectInit(9, "Scene", "Scene");
    Registry.RegisterSceneFactory(new PSceneFactory(SceneInit));

    RegisterModel<PLight>(idLight, ObjectInit(24, "Light_Source", "Light Source"));
    RegisterModel<PCamera>(idCamera, ObjectInit(11, "Camera", "Camera"));
    RegisterModel<PFog>(idFog, ObjectInit(99, "Fog", "Fog"));
    RegisterModel<PSphere>(idSphere, ObjectInit(39, "Sphere", "Sphere"));
    RegisterModel<PCylinder>(idCylinder, ObjectInit(17, "Cylinder", "Cylinder"));
    RegisterModel<PCone>(idCone, ObjectInit(14, "Cone", "Cone"));
    RegisterModel<PTorus>(idTorus, ObjectInit(44, "Torus", "Torus"));
    RegisterModel<PBox>(idBox, ObjectInit(16, "Box", "Box"));
    RegisterModel<PDisc>(idDisc, ObjectInit(19, "Disc", "Disc"));
    RegisterModel<PPlane>(idPlane, ObjectInit(97, "Plane", "Plane"));
    RegisterModel<PCSG>(idCSG, ObjectInit(15, "CSG", "CSG"));
    RegisterModel<PBlob>(idBlob, ObjectInit(8, "Blob", "Blob"));
    RegisterModel<PText>(idText, ObjectInit(43, "Text", "Text"));
    RegisterModel<PSphericalBlobComponent>(idSphericalBlobComponent,
                                           ObjectInit(8, "Sphere_Component", "Sphere Component"));
    RegisterModel<PCylindricalBlobComponent>(
        idCylindricalBlobComponent, ObjectInit(8, "Cylinder_Component", "Cylinder Component"));
    RegisterModel<PLightGroup>(idLightGroup, ObjectInit(25, "Light_Group", "Light Group"));
    RegisterModel<PPrism>(idPrism, ObjectInit(32, "Prism", "Prism"));
    RegisterModel<PLathe>(idLathe, ObjectInit(23, "Lathe", "Lathe"));
    RegisterModel<PSor>(idSor, ObjectInit(38, "Sor", "Sor"));
    RegisterModel<PTriangle>(idTriangle, ObjectInit(45, "Triangle", "Triangle"));
    RegisterModel<PSmoothTriangle>(idSmoothTriangle,
                                   ObjectInit(38, "Smooth_Triangle", "Smooth Triangle"));
    RegisterModel<PPolygon>(idPolygon, ObjectInit(31, "Polygon", "Polygon"));
    RegisterModel<PMeshTwo>(idMeshTwo, ObjectInit(27, "Mesh2", "Mesh2"));
    RegisterModel<PSphereSweep>(idSphereSweep, ObjectInit(40, "Sphere_Sweep", "Sphere Sweep"));
    RegisterModel<PSuperEllipsoid>(idSuperEllipsoid,
                                   ObjectInit(42, "Superellipsoid", "Superellipsoid"));
    RegisterModel<PBicubicBezierPatch>(idBicubicBezierPatch,
                                       ObjectInit(7, "Bicubic_Patch", "Bicubic Patch"));
    RegisterModel<PHeightField>(idHeightField, ObjectInit(22, "Height_Field", "Height Field"));
    RegisterModel<PSkySphere>(idSkySphere, ObjectInit(37, "Sky_Sphere", "Sky Sphere"));
    RegisterModel<PRainbow>(idRainbow, ObjectInit(35, "Rainbow", "Rainbow"));
    RegisterModel<PReference>(idReference, ObjectInit(34, "Reference", "Reference"));
    RegisterModel<PReferenceArray>(idReferenceArray,
                                   ObjectInit(35, "Reference_Array", "Reference Array"));

    RegisterProperty<PComment>(idComment, 13, "comment");
    RegisterProperty<PLightPhotons>(idLightPhotons, 26, "photons");
    RegisterProperty<PShapePhotons>(idShapePhotons, 29, "photons");
    RegisterProperty<PIk>(idIk, 22, "ik");
    RegisterProperty<PGlobalSettings>(idGlobalSettings, 20, "global settings");
    RegisterProperty<PRadiosity>(idRadiosity, 33, "radiosity");
    RegisterProperty<PPhotonMap>(idPhotonMap, 30, "photon_map");
    RegisterProperty<PRenderSettings>(idRenderSettings, 36, "render settings");

    using Attribute = POpticalAttributeFactory;
    using Modifier = POpticalAttributeModifierFactory;
    RegisterOptical<PFinish, Attribute>(idFinish, "Finish", "Finish");
    RegisterOptical<PReflection, Modifier>(idReflection, "Reflection", "Reflection");
    RegisterOptical<PIridescence, Modifier>(idIridescence, "Iridescence", "Iridescence");
    RegisterOptical<PColorMap, Attribute>(idColorMap, "Color_Map", "Color Map");
    RegisterOptical<PSlopeMap, Attribute>(idSlopeMap, "Slope_Map", "Slope Map");
    RegisterOptical<PPigment, Attribute>(idPigment, "Pigment", "Pigment");
    RegisterOptical<PNormal, Attribute>(idNormal, "Normal", "Normal");
    RegisterOptical<PSolidColorPigmentBody, Modifier>(idSolidColorPigmentBody, "Solid_Color",
                                                      "Solid Color");
    RegisterOptical<PColorListPigmentBody, Modifier>(idColorListPigmentBody, "Color_List",
                                                     "Color List");
    RegisterOptical<PPatternTransform, Modifier>(idPatternTransform, "Transform", "Transform");
    RegisterOptical<PTurbulence, Modifier>(idTurbulence, "Turbulence", "Turbulence");
    RegisterOptical<PWaveModifier, Modifier>(idWaveModifier, "Wave_Modifier", "Wave Modifier");
    RegisterOptical<PWarpBlackHole, Modifier>(idWarpBlackHole, "Warp_Black_Hole",
                                              "Warp Black Hole");
    RegisterOptical<PWarpRepeat, Modifier>(idWarpRepeat, "Warp_Repeat", "Warp Repeat");
    RegisterOptical<PWarpTurbulence, Modifier>(idWarpTurbulence, "Warp_Turbulence",
                                               "Warp Turbulence");
    RegisterOptical<PWarpMapping, Modifier>(idWarpMapping, "Warp_Mapping", "Warp Mapping");
    RegisterOptical<PNormalModifier, Modifier>(idNormalModifier, "Normal_Modifier",
                                               "Normal Modifier");
    RegisterOptical<PQuickColor, Modifier>(idQuickColor, "Quick_Color", "Quick Color");
    RegisterOptical<PNonPatternedTexture, Attribute>(idNonPatternedTexture, "Non_Patterned_Texture",
                                                     "Non Patterned Texture");
    RegisterOptical<PPlainTextureBody, Modifier>(idPlainTextureBody, "Plain_Texture",
                                                 "Plain Texture");
    RegisterOptical<PLayeredTextureBody, Modifier>(idLayeredTextureBody, "Layered_Texture",
                                                   "Layered Texture");
    RegisterOptical<PPatternedTexture, Attribute>(idPatternedTexture, "Patterned_Texture",
                                                  "Patterned Texture");
    RegisterOptical<PMaterialMapTexture, Attribute>(idMaterialMapTexture, "Material_Map_Texture",
                                                    "Material Map Texture");
    RegisterOptical<PMaterialMapTextureBody, Modifier>(idMaterialMapTextureBody, "Material_Map",
                                                       "Material Map");
    RegisterOptical<PTextureListTextureBody, Modifier>(idTextureListTextureBody, "List_Map",
                                                       "List Map");
    RegisterOptical<PBlendMapTextureBody, Modifier>(idBlendMapTextureBody, "Blend_Map",
                                                    "Blend Map");
    RegisterOptical<PDensity, Attribute>(idDensity, "Density", "Density");
    RegisterOptical<PSolidColorDensityBody, Modifier>(idSolidColorDensityBody, "Solid_Color",
                                                      "Solid Color");
    RegisterOptical<PDensityListDensityBody, Modifier>(idDensityListDensityBody, "List_Map",
                                                       "List Map");
    RegisterOptical<PBlendMapDensityBody, Modifier>(idBlendMapDensityBody, "Blend_Map",
                                                    "Blend Map");
    RegisterOptical<PPigmentMap, Attribute>(idPigmentMap, "Pigment_Map", "Pigment Map");
    RegisterOptical<PNormalMap, Attribute>(idNormalMap, "Normal_Map", "Normal Map");
    RegisterOptical<PDensityMap, Attribute>(idDensityMap, "Density_Map", "Density Map");
    RegisterOptical<PTextureMap, Attribute>(idTextureMap, "Texture_Map", "Texture Map");
    RegisterOptical<PPigmentListPigmentBody, Modifier>(idPigmentListPigmentBody, "Pigment_List",
                                                       "Pigment List");
    RegisterOptical<PBlendMapPigmentBody, Modifier>(idBlendMapPigmentBody, "Blend_Map",
                                                    "Blend Map");
    RegisterOptical<PImageMapPigmentBody, Modifier>(idImageMapPigmentBody, "Image_Map",
                                                    "Image Map");
    RegisterOptical<PNormalListNormalBody, Modifier>(idNormalListNormalBody, "Normal_List",
                                                     "Normal List");
    RegisterOptical<PBlendMapNormalBody, Modifier>(idBlendMapNormalBody, "Blend_Map", "Blend Map");
    RegisterOptical<PBumpMapNormalBody, Modifier>(idBumpMapNormalBody, "Bump_Map", "Bump Map");
    RegisterOptical<PScattering, Modifier>(idScattering, "Scattering", "Scattering");
    RegisterOptical<PMedia, Attribute>(idMedia, "Media", "Media");
    RegisterOptical<PInterior, Attribute>(idInterior, "Interior", "Interior");
    RegisterOptical<PInteriorTexture, Modifier>(idInteriorTexture, "Interior_Texture",
                                                "Interior Texture");
    RegisterOptical<PMaterial, Attribute>(idMaterial, "Material", "Material");
    POpticalPropertyInterfaceInfoInitStruct UVMapping;
    UVMapping.Caption = "uv_mapping";
    Registry.OpticalPropertyFactories().RegisterFactory(
        idUVMapping, new PTemplateOpticalPropertyFactory<PUVMapping>(UVMapping));

    const PTrackInterfaceInfoInitStruct Track{100, nullptr, nullptr, nullptr};
    auto &Tracks = Registry.TrackFactories();
    Tracks.RegisterFactory(idFloatTrack, new PTemplateTrackFactory<PFloatTrack>(Track));
    Tracks.RegisterFactory(idIntTrack, new PTemplateTrackFactory<PIntTrack>(Track));
    Tracks.RegisterFactory(idBooleanTrack, new PTemplateTrackFactory<PBooleanTrack>(Track));
    return true;
  }();
  (void)Registered;
}

// Animates the parameter with a key at each of the frames, Base + frame at each.
inline void Animate(PFloatParameter &Parameter, double Base,
                    std::initializer_list<int> Frames = {0, 30, 60, 99}) {
  std::unique_ptr<PTrack> Created(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  auto *Track = dynamic_cast<PFloatTrack *>(Created.get());
  Parameter.SetTrack(Track);
  Created.release();
  Track->SetSequence(new PFloatSequence());
  for (int Frame : Frames)
    Parameter.SetValue(Base + Frame, Frame);
}

// Appends Count lights and Count cameras to the scene's top level, alternately, each with three
// animated parameters; the first camera becomes the render camera.
inline void AddAnimatedLightsAndCameras(PScene &Scene, int Count) {
  auto &Models = PFactories::Factories().ModelFactories();
  for (int i = 0; i < Count; ++i) {
    std::unique_ptr<PModel> Created(Models.Create(idLight));
    auto &Light = dynamic_cast<PLight &>(*Created);
    Light.SetName("Light_" + std::to_string(i));
    Animate(Light.Position().X(), i);
    Animate(Light.Position().Y(), -i);
    Animate(Light.FadeDistance(), 10.0);
    Light.Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    Created.release();

    Created.reset(Models.Create(idCamera));
    auto &Camera = dynamic_cast<PCamera &>(*Created);
    Camera.SetName("Camera_" + std::to_string(i));
    Animate(Camera.LookAt().X(), i);
    Animate(Camera.LookAt().Z(), 1.0);
    Animate(Camera.RollAngle(), 0.0);
    Camera.Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    Created.release();
    if (i == 0)
      Scene.SetRenderCamera(&Camera);
  }
}

// Appends to the scene's top level a tree Depth models deep: CSG objects and light groups in
// turn, each holding the next, the innermost a sphere; the names start with Prefix. Returns the
// top-level model.
inline PModel &AddNestedGroups(PScene &Scene, int Depth, const std::string &Prefix = "Level") {
  auto &Models = PFactories::Factories().ModelFactories();
  PObject *Parent = &Scene;
  PModel *Top = nullptr;
  for (int Level = 1; Level <= Depth; ++Level) {
    const std::uint32_t Id = Level == Depth ? idSphere : Level % 2 == 1 ? idCSG : idLightGroup;
    std::unique_ptr<PModel> Created(Models.Create(Id));
    Created->SetName(Prefix + std::to_string(Level));
    PObject::PInterface &Into = Parent->Interface();
    Created->Interface().InsertTo(Into.ChildCount(), Into);
    Parent = Created.release();
    if (Top == nullptr)
      Top = static_cast<PModel *>(Parent);
  }
  return *Top;
}

// The constructs a script chains, each link naming the one before: a reference (object { O }),
// the same in a union or in a light group beside a sphere of its own, and a reference array.
enum class PChainKind { Plain, Union, LightGroup, ReferenceArray };

// Appends to the scene's top level a sphere named Link0, then Links links Link1, Link2, ... of
// Kind, each referring to the one before (in a group, through a reference named Refer1, ...
// beside a sphere Ball1, ... of radius 0.3 at <1,0,0>, <2,0,0>, ..., as the script's
// "sphere { <I,0,0>, 0.3 }" places them), hidden from the render as declarations are, but the
// last. Returns the last.
inline PCustomShape &AddReferenceChainOf(PScene &Scene, PChainKind Kind, int Links) {
  auto &Models = PFactories::Factories().ModelFactories();
  auto Made = [&Models](std::uint32_t Id, const std::string &Name) {
    std::unique_ptr<PModel> Model(Models.Create(Id));
    Model->SetName(Name);
    return Model;
  };
  auto Placed = [&Scene](std::unique_ptr<PModel> Model) {
    Model->SetScene(&Scene);
    PModel *Held = Model.release();
    Scene.AddChild(Held);
    return static_cast<PCustomShape *>(Held);
  };
  PCustomShape *Previous = Placed(Made(idSphere, "Link0"));
  for (int Link = 1; Link <= Links; ++Link) {
    const std::string Number = std::to_string(Link);
    std::unique_ptr<PModel> Next;
    if (Kind == PChainKind::Plain || Kind == PChainKind::ReferenceArray) {
      Next = Made(Kind == PChainKind::Plain ? idReference : idReferenceArray, "Link" + Number);
      static_cast<PCustomReference &>(*Next).SetTarget(Previous);
    } else {
      std::unique_ptr<PModel> Reference = Made(idReference, "Refer" + Number);
      static_cast<PCustomReference &>(*Reference).SetTarget(Previous);
      std::unique_ptr<PModel> Ball = Made(idSphere, "Ball" + Number);
      auto &Sphere = static_cast<PSphere &>(*Ball);
      Sphere.Radius().SetValue(0.3, -1);
      Sphere.Transform().Translation().X()->SetValue(static_cast<double>(Link), -1);
      Reference->SetScene(&Scene);
      Ball->SetScene(&Scene);
      Next = Made(Kind == PChainKind::Union ? idCSG : idLightGroup, "Link" + Number);
      PObject::PInterface &Into = Next->Interface();
      Reference.release()->Interface().InsertTo(0, Into);
      Ball.release()->Interface().InsertTo(1, Into);
    }
    Previous->SetVisibleInRender(false);
    Previous = Placed(std::move(Next));
  }
  return *Previous;
}

template <class T> std::unique_ptr<T> MadeOptical(std::uint32_t Id) {
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  auto *Optical = dynamic_cast<T *>(Made.get());
  if (Optical == nullptr)
    return nullptr;
  Made.release();
  return std::unique_ptr<T>(Optical);
}

inline std::unique_ptr<PPigment> SolidPigment(const PColor &Color) {
  std::unique_ptr<PPigment> Pigment = MadeOptical<PPigment>(idPigment);
  auto Body = MadeOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Body->Color = Color;
  Pigment->SetPigmentBody(Body.release());
  return Pigment;
}

// A pigment that blends a copy of Inner with blue along x, as
// "pigment { gradient x pigment_map { [0 Inner] [1 rgb <0,0,1>] } }" does: three levels of
// opticals (pigment, body, map) above Inner's.
inline std::unique_ptr<PPigment> BlendedPigment(const PPigment &Inner) {
  auto Map = MadeOptical<PPigmentMap>(idPigmentMap);
  std::unique_ptr<PPigment> First(static_cast<PPigment *>(Inner.Clone()));
  Map->AddPigment(First.get());
  Map->SetPosition(0.0f, First.release());
  Map->AddPigment(SolidPigment(PColor(0, 0, 1, 0, 0)).release());
  auto Body = MadeOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
  Body->Pattern().SetPattern(PPigmentPattern::ptGradient);
  Body->SetPigmentMap(Map.release());
  std::unique_ptr<PPigment> Pigment = MadeOptical<PPigment>(idPigment);
  Pigment->SetPigmentBody(Body.release());
  return Pigment;
}

// The scene that the importer made of "#declare P = pigment { rgb <1,0,0> }" followed by Levels
// passes of "#declare P = pigment { gradient x pigment_map { [0 P] [1 rgb <0,0,1>] } }": every
// declaration a named pigment of its own, each holding a copy of the one before, so that the
// scene holds about 1.5 Levels² opticals nested up to 3 Levels + 2 deep. Returns the last one.
inline PPigment &AddDeclaredPigmentChain(PScene &Scene, int Levels) {
  PPigment *Last = nullptr;
  for (int Level = 0; Level <= Levels; ++Level) {
    std::unique_ptr<PPigment> Made =
        Last == nullptr ? SolidPigment(PColor(1, 0, 0, 0, 0)) : BlendedPigment(*Last);
    Made->SetName("P" + std::to_string(Level));
    Scene.Attributes.Pigments.Add(Made.get());
    Last = Made.release();
  }
  return *Last;
}

// A named pigment of pigments, gradient bodies and pigment maps in turn whose saved file nests
// its chunks exactly ChunkDepth levels deep (at least 4): the session's and the scene's chunks
// around the pigment, then a chunk per optical, and below the deepest one what it holds in chunks
// of its own (a body its pattern, a pigment its UV mapping). The deepest optical is a pigment
// without body, with a UV mapping where that makes up the count, or a map without entries.
inline PPigment &AddChunkNestedPigment(PScene &Scene, int ChunkDepth, const std::string &Name) {
  int Depth = ChunkDepth - 2;
  const bool Mapped = Depth % 3 == 2;
  if (Mapped)
    --Depth;
  std::unique_ptr<POptical> Inner;
  for (int Level = Depth; Level >= 1; --Level) {
    switch (Level % 3) {
    case 1: {
      std::unique_ptr<PPigment> Pigment = MadeOptical<PPigment>(idPigment);
      if (Inner != nullptr)
        Pigment->SetPigmentBody(static_cast<PPigmentBody *>(Inner.release()));
      else if (Mapped)
        Pigment->SetUVMapping(dynamic_cast<PUVMapping *>(
            PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping)));
      Inner = std::move(Pigment);
      break;
    }
    case 2: {
      auto Body = MadeOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
      Body->Pattern().SetPattern(PPigmentPattern::ptGradient);
      Body->SetPigmentMap(static_cast<PPigmentMap *>(Inner.release()));
      Inner = std::move(Body);
      break;
    }
    default: {
      auto Map = MadeOptical<PPigmentMap>(idPigmentMap);
      if (Inner != nullptr)
        Map->AddPigment(static_cast<PPigment *>(Inner.release()));
      Inner = std::move(Map);
      break;
    }
    }
  }
  auto *Pigment = static_cast<PPigment *>(Inner.release());
  Pigment->SetName(Name);
  Scene.Attributes.Pigments.Add(Pigment);
  return *Pigment;
}

} // namespace Support
} // namespace RVL
