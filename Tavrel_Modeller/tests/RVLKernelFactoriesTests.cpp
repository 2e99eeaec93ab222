/*
 * Checks the registry behind PFactories::Factories() against fixed expectations: how many
 * factories it holds, that an item's id leads back to the item's own class, and which image,
 * caption and dialogs its records carry. Each test calls Shell() before it reads the registry,
 * because the expected dialogs are those of the main window, the material editor and the time line
 * window. Dialogs are compared in two ways: by object name, through DialogNames and NameOf, where
 * the kind and order matter, and by pointer where the record must hold the very dialog that a
 * window owns.
 */
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace RVL {
namespace {

using TestSupport::Shell;

// Keeps the order of the record, so comparing the result with an expected list also checks the
// order of the dialogs. A record without dialogs gives an empty list.
std::vector<std::string> DialogNames(const PInterfaceInfo &Info) {
  std::vector<std::string> Names;
  for (int I = 0; I < Info.DialogCount(); ++I)
    Names.push_back(Info.Dialogs(I)->objectName().toStdString());
  return Names;
}

// Null becomes the word "none", so a dialog that should be absent is compared, and printed on
// failure, like any other name.
std::string NameOf(const QObject *Object) {
  return Object == nullptr ? std::string("none") : Object->objectName().toStdString();
}

// Every factory of a collection is registered under the id that its items answer: the id makes
// an item of the same class again.
template <class T> void ExpectEveryIdCreatesItsClass(const PFactoryCollection<T> &Collection) {
  // These pointers are only borrowed from the collection; what is owned and freed here are the
  // items that the factories create.
  std::vector<PFactory *> Factories;
  Collection.LoadFactories(Factories);
  for (PFactory *Factory : Factories) {
    std::unique_ptr<PPersistent> Item(Factory->Create());
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // collections are still checked.
    ASSERT_NE(nullptr, Item);
    const std::uint32_t Id = Item->Identifier();
    // The trace prints the id in decimal: 0x30000000 shows as 805306368.
    SCOPED_TRACE(Id);
    // The first item came straight from its factory, this one from the collection's lookup by id.
    // If two factories answered the same id, the lookup could serve only one of them, and the
    // other would fail the class check below.
    std::unique_ptr<PPersistent> Again(Collection.Create(Id));
    ASSERT_NE(nullptr, Again);
    const PPersistent &Made = *Item;
    const PPersistent &MadeAgain = *Again;
    // Applied to a reference to a polymorphic class, typeid gives the class of the object itself,
    // not PPersistent.
    EXPECT_EQ(typeid(Made), typeid(MadeAgain));
    EXPECT_EQ(Id, Again->Identifier());
  }
}

TEST(KernelFactories, EveryCollectionHoldsItsCountAndEveryIdCreatesItsClass) {
  Shell();
  const PFactories &Registry = PFactories::Factories();
  std::vector<PFactory *> All;
  Registry.LoadFactories(All);
  // The counts are exact, so adding or removing a factory means changing the number here. The
  // models, object properties and opticals also have their own counts below (31 + 8 + 45 = 84);
  // the optical properties and tracks are checked by id only.
  EXPECT_EQ(87u, All.size());
  std::vector<PModelFactory *> Models;
  Registry.ModelFactories().LoadFactories(Models);
  EXPECT_EQ(31u, Models.size());
  std::vector<PObjectPropertyFactory *> Properties;
  Registry.ObjectPropertyFactories().LoadFactories(Properties);
  EXPECT_EQ(8u, Properties.size());
  std::vector<POpticalFactory *> Opticals;
  Registry.OpticalFactories().LoadFactories(Opticals);
  EXPECT_EQ(45u, Opticals.size());
  ExpectEveryIdCreatesItsClass(Registry.ModelFactories());
  ExpectEveryIdCreatesItsClass(Registry.ObjectPropertyFactories());
  ExpectEveryIdCreatesItsClass(Registry.OpticalFactories());
  ExpectEveryIdCreatesItsClass(Registry.OpticalPropertyFactories());
  ExpectEveryIdCreatesItsClass(Registry.TrackFactories());
}

// One expected model record. Dialogs lists the object names in the order of the record; a null
// Transform, Inner or TextureAxis means that the model has no dialog in that role.
struct TModelRow {
  std::uint32_t Id;
  int Image;
  const char *Name;
  const char *Caption;
  std::vector<std::string> Dialogs;
  const char *Transform;
  const char *Inner;
  const char *TextureAxis;
};

TEST(KernelFactories, ModelsCarryImageNameCaptionAndDialogsInOrder) {
  Shell();
  const std::string Color = "RVLModelColorDialog_Modeller";
  const std::string Solid = "RVLSolidTransformDialog_Modeller";
  const std::string ShapeD = "RVLShapeDialog_Modeller";
  const std::string Axis = "RVLTextureAxisTransformDialog_Modeller";
  const std::string Modifier = "RVLShapeModifierDialog_Modeller";
  // Nine of the 31 models. Seven share the solid transform, shape, texture axis and modifier
  // dialogs around their own; Camera and Rainbow have none of these four.
  const TModelRow Rows[] = {
      {0x30000000,
       39,
       "Sphere",
       "Sphere",
       {Color, Solid, "RVLSphereDialog_Modeller", ShapeD, Axis, Modifier},
       "RVLSolidTransformDialog_Modeller",
       "RVLSphereDialog_Modeller",
       "RVLTextureAxisTransformDialog_Modeller"},
      {0x30370000,
       21,
       "HeightField",
       "Height Field",
       {Color, Solid, "RVLHeightFieldDialog_Modeller", ShapeD, Axis, Modifier},
       "RVLSolidTransformDialog_Modeller",
       "RVLHeightFieldDialog_Modeller",
       "RVLTextureAxisTransformDialog_Modeller"},
      {0x30250000,
       16,
       "Box",
       "Box",
       {Color, Solid, "RVLBoxDialog_Modeller", ShapeD, Axis, Modifier},
       "RVLSolidTransformDialog_Modeller",
       "RVLBoxDialog_Modeller",
       "RVLTextureAxisTransformDialog_Modeller"},
      {0x30390000,
       11,
       "Camera",
       "Camera",
       {Color, "RVLPointTransformDialog_Modeller", "RVLCameraDialog_Modeller",
        "RVLCameraNormalDialog_Modeller"},
       "RVLPointTransformDialog_Modeller",
       "RVLCameraDialog_Modeller",
       nullptr},
      {0x30270000,
       10,
       "Blob",
       "Blob",
       {Color, Solid, "RVLBlobDialog_Modeller", ShapeD, Axis, Modifier},
       "RVLSolidTransformDialog_Modeller",
       nullptr,
       "RVLTextureAxisTransformDialog_Modeller"},
      {0x30450000,
       28,
       "Mesh2",
       "Mesh2",
       {Color, "RVLMeshDialog_Modeller", Solid, "RVLMeshTwoDialog_Modeller", ShapeD, Axis,
        Modifier},
       "RVLSolidTransformDialog_Modeller",
       nullptr,
       "RVLTextureAxisTransformDialog_Modeller"},
      {0x30300000,
       12,
       "Rainbow",
       "Rainbow",
       {Color, "RVLRainbowDialog_Modeller", "RVLRainbowColorMapDialog_Modeller"},
       nullptr,
       "RVLRainbowDialog_Modeller",
       nullptr},
      {0x30470000,
       7,
       "Object_Array",
       "Object Array",
       {Color, Solid, "RVLReferenceArrayDialog_Modeller", "RVLReferenceArrayOffsetsDialog_Modeller",
        ShapeD, Axis, Modifier},
       "RVLSolidTransformDialog_Modeller",
       nullptr,
       "RVLTextureAxisTransformDialog_Modeller"},
      {0x30460000,
       35,
       "Reference",
       "Reference Object",
       {Color, Solid, "RVLCustomReferenceDialog_Modeller", ShapeD, Axis, Modifier},
       "RVLSolidTransformDialog_Modeller",
       nullptr,
       "RVLTextureAxisTransformDialog_Modeller"},
  };
  for (const TModelRow &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    const PObjectInterfaceInfo &Info = PFactories::Factories().ModelFactories().GetInfo(Row.Id);
    EXPECT_EQ(Row.Image, Info.ImageIndex);
    EXPECT_EQ(Row.Name, Info.DefaultName);
    EXPECT_EQ(Row.Caption, Info.Caption);
    // Order counts: Mesh2 has its mesh dialog before the solid transform, so the same names in the
    // usual order would fail.
    EXPECT_EQ(Row.Dialogs, DialogNames(Info));
    // A null in the row turns into the same "none" that NameOf returns for a null dialog. Rainbow,
    // for example, expects "none" here but a named dialog as its inner transform.
    EXPECT_EQ(Row.Transform ? Row.Transform : "none", NameOf(Info.TransformDialog()));
    EXPECT_EQ(Row.Inner ? Row.Inner : "none", NameOf(Info.InnerTransformDialog()));
    EXPECT_EQ(Row.TextureAxis ? Row.TextureAxis : "none",
              NameOf(Info.TextureAxisTransformDialog()));
  }
  // The shared dialogs are one object each, the main window's.
  const PObjectInterfaceInfo &Sphere = PFactories::Factories().ModelFactories().GetInfo(0x30000000);
  const PObjectInterfaceInfo &Box = PFactories::Factories().ModelFactories().GetInfo(0x30250000);
  // Names alone would not tell one shared dialog from two with equal names, so pointers are
  // compared. Index 0 is the color dialog in both rows, and index 2 is the sphere's own.
  EXPECT_EQ(Sphere.Dialogs(0), Box.Dialogs(0));
  EXPECT_EQ(Form_Main->ObjectDialog("RVLSphereDialog_Modeller"), Sphere.Dialogs(2));
}

TEST(KernelFactories, TheSceneShowsItsSixDialogsAndTheCollectionsTheirs) {
  Shell();
  const PSceneFactory *Factory = PFactories::Factories().SceneFactory();
  const PObjectInterfaceInfo &Info = Factory->Info();
  EXPECT_EQ(9, Info.ImageIndex);
  EXPECT_EQ("Scene", Info.Caption);
  EXPECT_EQ((std::vector<std::string>{
                "RVLSceneFrameCountDialog_Modeller", "RVLSceneHandnessDialog_Modeller",
                "RVLRenderCameraDialog_Modeller", "RVLBackgroundDialog_Modeller",
                "RVLDefaultTextureDialog_Modeller", "RVLSceneMediaDialog_Modeller"}),
            DialogNames(Info));
  const PSceneInterfaceInfo &Scene = Factory->SceneInfo();
  // Pointers to the records inside the scene's info, each paired with the default name it must
  // carry.
  const std::pair<const POpticalInterfaceInfo *, const char *> Collections[] = {
      {&Scene.AttributesInfo, "Attributes"},
      {&Scene.ColorMapsInfo, "Color Maps"},
      {&Scene.PigmentsInfo, "Pigments"},
      {&Scene.FinishesInfo, "Finishes"},
      {&Scene.TexturesInfo, "Textures"},
      {&Scene.InteriorsInfo, "Interiors"},
      {&Scene.MediasInfo, "Medias"},
      {&Scene.DensitiesInfo, "Densities"},
      {&Scene.MaterialsInfo, "Materials"},
      {&Scene.SlopeMapsInfo, "Slope Maps"},
      {&Scene.NormalsInfo, "Normals"},
      {&Scene.NormalMapsInfo, "Normal Maps"},
      {&Scene.PigmentMapsInfo, "Pigment Maps"},
      {&Scene.DensityMapsInfo, "Density Maps"},
      {&Scene.TextureMapsInfo, "Texture Maps"},
  };
  for (const auto &Collection : Collections) {
    SCOPED_TRACE(Collection.second);
    EXPECT_EQ(Collection.second, Collection.first->DefaultName);
    // Two of the fifteen collections show the previewable dialog; for the others the expected list
    // is empty, so a stray dialog fails too.
    const bool Previewable = std::string(Collection.second) == "Textures" ||
                             std::string(Collection.second) == "Materials";
    EXPECT_EQ(Previewable ? std::vector<std::string>{"RVLPreviewableCollectionDialog"}
                          : std::vector<std::string>{},
              DialogNames(*Collection.first));
  }
  // The scene of the session is made by this factory.
  EXPECT_EQ("Scene", Form_Main->Scene()->Interface().Caption().substr(0, 5));
}

TEST(KernelFactories, PropertiesOpticalsAndTracksCarryTheirRecords) {
  Shell();
  const PFactories &Registry = PFactories::Factories();
  const PObjectPropertyInterfaceInfo &LightPhotons =
      Registry.ObjectPropertyFactories().GetInfo(0x30160000);
  const PObjectPropertyInterfaceInfo &ShapePhotons =
      Registry.ObjectPropertyFactories().GetInfo(0x30400000);
  // Two property classes share this caption, one for lights and one for shapes, so only the id
  // tells them apart.
  EXPECT_EQ("photons", LightPhotons.Caption);
  EXPECT_EQ("photons", ShapePhotons.Caption);
  EXPECT_EQ(26, LightPhotons.ImageIndex);
  EXPECT_EQ("RVLLightPhotonsDialog_Modeller", NameOf(LightPhotons.PopupDialog()));
  // The help number is read from the main window's dialog, found by name, not through the property
  // record.
  EXPECT_EQ(400, Form_Main->PopupDialog("RVLLightPhotonsDialog_Modeller")->HelpContext);
  EXPECT_EQ(12000, Form_Main->PopupDialog("RVLPhotonMapDialog_Modeller")->HelpContext);
  const POpticalPropertyInterfaceInfo &UV = Registry.OpticalPropertyFactories().GetInfo(0x70450000);
  EXPECT_EQ("uv_mapping", UV.Caption);
  EXPECT_EQ(83, UV.ImageIndex);
  // A property may have no popup at all, so code that takes PopupDialog() from a record must
  // expect null.
  EXPECT_EQ(nullptr, UV.PopupDialog());
  const POpticalInterfaceInfo &Turbulence = Registry.OpticalFactories().GetInfo(0x70080000);
  EXPECT_EQ(60, Turbulence.ImageIndex);
  EXPECT_EQ("Classical Turbulence", Turbulence.Caption);
  EXPECT_EQ(std::vector<std::string>{"RVLTurbulenceDialog"}, DialogNames(Turbulence));
  EXPECT_EQ(Form_MaterialEditor->Dialog("RVLTurbulenceDialog"), Turbulence.Dialogs(0));
  const POpticalInterfaceInfo &Pigment = Registry.OpticalFactories().GetInfo(0x70020000);
  // An optical may likewise have no dialogs, which makes Dialogs(0) valid only after a look at
  // DialogCount().
  EXPECT_EQ(0, Pigment.DialogCount());
  const PTrackInterfaceInfo &Track = Registry.TrackFactories().GetInfo(0xB0000000);
  EXPECT_EQ(100, Track.ImageIndex());
  // A track record names three separate dialogs: for the track, for one key and for several keys.
  // Each must be the time line window's own object, so a copy with the same name would fail.
  EXPECT_EQ(Form_ObjectsTimeLine->RVLFloatTrackDialog_TimeLine, Track.Dialog());
  EXPECT_EQ(Form_ObjectsTimeLine->RVLFloatKeyDialog_TimeLine, Track.KeyDialog());
  EXPECT_EQ(Form_ObjectsTimeLine->RVLFloatKeysDialog_TimeLine, Track.KeysDialog());
}

} // namespace
} // namespace RVL
