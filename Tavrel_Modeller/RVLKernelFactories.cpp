/*
 * Fills the process-wide factory registries with one factory per scene, model, property, optical
 * and track class, each built from an init struct that holds its image index, its names and the
 * dialogs that edit it. RegisterKernelFactories runs the Create functions in turn; these are
 * mostly tables of calls to small templates, which show a splash line, find the dialogs by name,
 * fill the struct and register a new factory under an id. Model and object-property dialogs come
 * from the main window, optical ones from the material editor and track ones from the time-line
 * window, so these windows must exist first.
 */
#include "Tavrel_Modeller/RVLKernelFactories.h"

#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace RVL {

namespace {

// Names of the main window's dialogs that several model classes share. They are looked up as
// strings at run time, so a misspelt or renamed dialog still compiles and shows up only as a
// PException when the factories are registered.
const char *const ModelColor = "RVLModelColorDialog_Modeller";
const char *const SolidTransform = "RVLSolidTransformDialog_Modeller";
const char *const ShapeDialog = "RVLShapeDialog_Modeller";
const char *const TextureAxis = "RVLTextureAxisTransformDialog_Modeller";
const char *const ShapeModifier = "RVLShapeModifierDialog_Modeller";

// A null splash is accepted, so the Create functions, which use their splash only through this
// call, can run without one. Text is taken as Latin-1: a character outside that set in a literal
// would be displayed wrongly.
void Detail(TForm_Splash *Splash, const char *Text) {
  if (Splash != nullptr)
    SetSplashDetail(Splash, QString::fromLatin1(Text));
}

// Turns a dialog name into the main window's dialog and throws if there is none, so a wrong name
// stops registration here instead of leaving an empty entry in a factory.
TRVLCustomDialog *MainDialog(const char *Name) {
  // Null means that the class has no such dialog and is passed on as null. Model relies on this
  // for its three transform dialogs: the camera, for instance, gives null for its texture-axis
  // dialog.
  if (Name == nullptr)
    return nullptr;
  TRVLCustomDialog *Dialog = Form_Main->ObjectDialog(Name);
  if (Dialog == nullptr)
    throw PException("RVLKernelFactories", __LINE__,
                     std::string("the main window has no dialog ") + Name);
  return Dialog;
}

// The counterpart of MainDialog for object properties, searching the main window's popup dialogs
// instead. Null is not a way to say "no dialog" here: a name must be given, as each Property call
// does.
TRVLCustomPopupDialog *MainPopupDialog(const char *Name) {
  TRVLCustomPopupDialog *Dialog = Form_Main->PopupDialog(Name);
  if (Dialog == nullptr)
    throw PException("RVLKernelFactories", __LINE__,
                     std::string("the main window has no popup dialog ") + Name);
  return Dialog;
}

// Searches the material editor, whose dialog names carry no _Modeller suffix, unlike those of the
// main window. Name must not be null; Optical tests for that before it calls.
TRVLCustomDialog *EditorDialog(const char *Name) {
  TRVLCustomDialog *Dialog = Form_MaterialEditor->Dialog(Name);
  if (Dialog == nullptr)
    throw PException("RVLKernelFactories", __LINE__,
                     std::string("the material editor has no dialog ") + Name);
  return Dialog;
}

// One model class: its dialogs in display order and its three transform dialogs.
template <class T>
void Model(TForm_Splash *Splash, const char *SplashText, std::uint32_t Id, int Image,
           const char *Name, const char *Caption, std::initializer_list<const char *> Dialogs,
           const char *Transform, const char *Inner, const char *TextureAxisDialog) {
  // The text is shown before any dialog is looked up, so if a lookup throws, the last line set on
  // the splash is that of the class being registered.
  Detail(Splash, SplashText);
  PObjectInterfaceInfoInitStruct Init;
  Init.ImageIndex = Image;
  Init.DefaultName = Name;
  Init.Caption = Caption;
  // Each dialog goes into the next free slot, which relies on the struct starting with a
  // DialogCount of zero. The index is not checked, so Dialogs must have room for the longest list
  // passed: seven entries, as for PMeshTwo, PLathe, PSor and PReferenceArray.
  for (const char *Dialog : Dialogs)
    Init.Dialogs[Init.DialogCount++] = MainDialog(Dialog);
  // These three are kept apart from the display list, though a dialog is usually in both: for
  // PSphere the solid-transform dialog is the list's second entry and also TransformDialog. Each
  // may be null.
  Init.TransformDialog = MainDialog(Transform);
  Init.InnerTransformDialog = MainDialog(Inner);
  Init.TextureAxisTransformDialog = MainDialog(TextureAxisDialog);
  // The factory is created last, once every lookup has succeeded, so a missing dialog leaves
  // nothing half registered for this class. Id must be new to this registry, because a class
  // registered already raises an exception.
  PFactories::Factories().ModelFactories().RegisterFactory(
      Id, new PTemplateFactory<T, PModelFactory>(Init));
}

// A shape with the standard set of six dialogs around its own, and the standard transforms (its
// own dialog edits the inner points unless Inner is false).
template <class T>
void Shape(TForm_Splash *Splash, const char *SplashText, std::uint32_t Id, int Image,
           const char *Name, const char *Caption, const char *Own, bool Inner = true) {
  // For PSphere this gives the list model color, solid transform, RVLSphereDialog_Modeller, shape,
  // texture axis, shape modifier, with the sphere dialog also as inner transform. PBlob and
  // PReference pass false for Inner and so get a null inner transform. A class that needs a second
  // dialog of its own, or another order, has to call Model directly.
  Model<T>(Splash, SplashText, Id, Image, Name, Caption,
           {ModelColor, SolidTransform, Own, ShapeDialog, TextureAxis, ShapeModifier},
           SolidTransform, Inner ? Own : nullptr, TextureAxis);
}

// Registers a property of an object rather than an object. It has a caption but no default name,
// and one popup dialog in place of a list of dialogs. The registry is separate from that of the
// models, although some ids of both begin with 0x30.
template <class T>
void Property(TForm_Splash *Splash, const char *SplashText, std::uint32_t Id, int Image,
              const char *Caption, const char *Dialog) {
  Detail(Splash, SplashText);
  PObjectPropertyInterfaceInfoInitStruct Init;
  Init.ImageIndex = Image;
  Init.Caption = Caption;
  Init.PopupDialog = MainPopupDialog(Dialog);
  PFactories::Factories().ObjectPropertyFactories().RegisterFactory(
      Id, new PTemplateObjectPropertyFactory<T>(Init));
}

// Shared body of Attribute and Modifier, which differ only in the Base they pass as the factory's
// base class. Both end up in the same registry, so an id must be unique across the two groups
// together.
template <class T, class Base>
void Optical(TForm_Splash *Splash, const char *SplashText, std::uint32_t Id, int Image,
             const char *Name, const char *Caption, const char *Dialog) {
  Detail(Splash, SplashText);
  POpticalInterfaceInfoInitStruct Init;
  Init.ImageIndex = Image;
  Init.DefaultName = Name;
  Init.Caption = Caption;
  // EditorDialog does not accept null, so the test has to be made here. Without a dialog, as for
  // PPigment or PMaterial, DialogCount stays at its initial value and the list is left empty.
  if (Dialog != nullptr)
    Init.Dialogs[Init.DialogCount++] = EditorDialog(Dialog);
  PFactories::Factories().OpticalFactories().RegisterFactory(Id,
                                                             new PTemplateFactory<T, Base>(Init));
}

// For optical classes whose factory derives from POpticalAttributeFactory. Choosing between this
// and Modifier decides the factory's type, not merely its label, so a class must not be moved from
// one to the other just to group the calls.
template <class T>
void Attribute(TForm_Splash *Splash, const char *SplashText, std::uint32_t Id, int Image,
               const char *Name, const char *Caption, const char *Dialog) {
  Optical<T, POpticalAttributeFactory>(Splash, SplashText, Id, Image, Name, Caption, Dialog);
}

// For optical classes whose factory derives from POpticalAttributeModifierFactory, such as the
// pigment, normal, density and texture bodies, the warps and PFinish's companions PReflection and
// PIridescence.
template <class T>
void Modifier(TForm_Splash *Splash, const char *SplashText, std::uint32_t Id, int Image,
              const char *Name, const char *Caption, const char *Dialog) {
  Optical<T, POpticalAttributeModifierFactory>(Splash, SplashText, Id, Image, Name, Caption,
                                               Dialog);
}

// A collection of the scene: only its name, and the previewable-collection dialog for some.
POpticalInterfaceInfoInitStruct Collection(const char *Name, bool Previewable) {
  // Nothing is registered here: the filled struct is returned and becomes part of the scene's own
  // init struct. Name serves as both default name and caption, so the two cannot differ for a
  // collection.
  POpticalInterfaceInfoInitStruct Init;
  Init.ImageIndex = -1;
  Init.DefaultName = Name;
  Init.Caption = Name;
  if (Previewable)
    Init.Dialogs[Init.DialogCount++] = EditorDialog("RVLPreviewableCollectionDialog");
  return Init;
}

} // namespace

// Splash is read at once and must not be null here, although the Create functions would accept a
// null one.
void RegisterKernelFactories(TForm_Splash *Splash) {
  if (!Splash->FactoriesPending)
    return;
  // Cleared before the work starts, so that a call made while registration is under way returns at
  // once instead of registering the same ids twice. For the same reason a call after an exception
  // does not try again.
  Splash->FactoriesPending = false;
  ShowSplashDetail(Splash, true);
  // The scene's line is set here because CreateSceneFactory takes no splash; the other Create
  // functions set their own lines.
  Detail(Splash, "Initiating Scene Factory");
  CreateSceneFactory();
  CreateModelFactories(Splash);
  CreateObjectPropertyFactories(Splash);
  CreateOpticalPropertyFactories(Splash);
  CreateOpticalFactories(Splash);
  CreateTrackFactories(Splash);
  ShowSplashDetail(Splash, false);
}

// Builds one nested struct: the attribute collections first, then the scene as an object. There is
// no id, because the registry is given the scene factory through a call of its own rather than
// through a keyed registry.
void CreateSceneFactory() {
  PSceneInterfaceInfoInitStruct Init;
  // A reference into Init, as Scene is further down, so the assignments fill Init itself. Making
  // either a copy would leave the factory with empty settings.
  PAttributesInterfaceInfoInitStruct &Attributes = Init.Attributes;
  Attributes.Attributes = Collection("Attributes", false);
  Attributes.ColorMaps = Collection("Color Maps", false);
  Attributes.Pigments = Collection("Pigments", false);
  Attributes.Finishes = Collection("Finishes", false);
  // Textures and Materials are the two collections that pass true and so get the material editor's
  // previewable-collection dialog; the others have no dialog at all.
  Attributes.Textures = Collection("Textures", true);
  Attributes.Interiors = Collection("Interiors", false);
  Attributes.Medias = Collection("Medias", false);
  Attributes.Densities = Collection("Densities", false);
  Attributes.Materials = Collection("Materials", true);
  Attributes.SlopeMaps = Collection("Slope Maps", false);
  Attributes.Normals = Collection("Normals", false);
  Attributes.NormalMaps = Collection("Normal Maps", false);
  Attributes.PigmentMaps = Collection("Pigment Maps", false);
  Attributes.DensityMaps = Collection("Density Maps", false);
  Attributes.TextureMaps = Collection("Texture Maps", false);
  // The scene is described with the same struct as a model, but its transform dialogs are not set.
  // Its six dialogs are looked up through MainDialog, so a missing one throws before the factory
  // is made.
  PObjectInterfaceInfoInitStruct &Scene = Init.Object;
  Scene.ImageIndex = 9;
  Scene.DefaultName = "Scene";
  Scene.Caption = "Scene";
  for (const char *Dialog : {"RVLSceneFrameCountDialog_Modeller", "RVLSceneHandnessDialog_Modeller",
                             "RVLRenderCameraDialog_Modeller", "RVLBackgroundDialog_Modeller",
                             "RVLDefaultTextureDialog_Modeller", "RVLSceneMediaDialog_Modeller"})
    Scene.Dialogs[Scene.DialogCount++] = MainDialog(Dialog);
  // Init must be complete by now, since the factory is constructed from it in this statement.
  PFactories::Factories().RegisterSceneFactory(new PSceneFactory(Init));
}

// One call per model class, with an id that must be unique among them. Shape covers the classes
// with the standard six dialogs; the others spell out their lists through Model. In a Model call,
// the three arguments after the braces are the transform, inner transform and texture-axis
// dialogs, in that order.
void CreateModelFactories(TForm_Splash *S) {
  // The camera is moved with the point-transform dialog instead of the solid-transform one, and
  // its own dialog is the inner transform. It takes no texture, shape or shape-modifier dialog,
  // which rules out Shape.
  Model<PCamera>(S, "Initiating Camera Factory", 0x30390000, 11, "Camera", "Camera",
                 {ModelColor, "RVLPointTransformDialog_Modeller", "RVLCameraDialog_Modeller",
                  "RVLCameraNormalDialog_Modeller"},
                 "RVLPointTransformDialog_Modeller", "RVLCameraDialog_Modeller", nullptr);
  Shape<PSphere>(S, "Initiating Sphere Factory", 0x30000000, 39, "Sphere", "Sphere",
                 "RVLSphereDialog_Modeller");
  Shape<PHeightField>(S, "Initiating Height Field Factory", 0x30370000, 21, "HeightField",
                      "Height Field", "RVLHeightFieldDialog_Modeller");
  Shape<PText>(S, "Initiating Text Factory", 0x30380000, 43, "Text", "Text",
               "RVLTextDialog_Modeller");
  Shape<PCylinder>(S, "Initiating Cylinder Factory", 0x30010000, 17, "Cylinder", "Cylinder",
                   "RVLCylinderDialog_Modeller");
  Shape<PCone>(S, "Initiating Cone Factory", 0x30030000, 14, "Cone", "Cone",
               "RVLConeDialog_Modeller");
  Shape<PTorus>(S, "Initiating Torus Factory", 0x30020000, 44, "Torus", "Torus",
                "RVLTorusDialog_Modeller");
  Shape<PSuperEllipsoid>(S, "Initiating Superellipsoid Factory", 0x30260000, 42, "SuperEllipsoid",
                         "Superellipsoid", "RVLSuperEllipsoidDialog_Modeller");
  Shape<PBox>(S, "Initiating Box Factory", 0x30250000, 16, "Box", "Box", "RVLBoxDialog_Modeller");
  Shape<PSphereSweep>(S, "Initiating Sphere Sweep Factory", 0x30100000, 40, "SphereSweep",
                      "Sphere Sweep", "RVLSphereSweepDialog_Modeller");
  Shape<PDisc>(S, "Initiating Disc Factory", 0x30060000, 19, "Disc", "Disc",
               "RVLDiscDialog_Modeller");
  Shape<PTriangle>(S, "Initiating Triangle Factory", 0x30420000, 45, "Triangle", "Triangle",
                   "RVLTriangleDialog_Modeller");
  Shape<PSmoothTriangle>(S, "Initiating Smooth Triangle Factory", 0x30430000, 37, "SmoothTriangle",
                         "Smooth Triangle", "RVLSmoothTriangleDialog_Modeller");
  Shape<PPolygon>(S, "Initiating Polygon Factory", 0x30440000, 31, "Polygon", "Polygon",
                  "RVLPolygonDialog_Modeller");
  Shape<PBicubicBezierPatch>(S, "Initiating Bicubic Patch Factory", 0x30360000, 8, "Bicubic_Patch",
                             "Bicubic Bezier Patch", "RVLBicubicBezierPatchDialog_Modeller");
  Shape<PBlob>(S, "Initiating Blob Factory", 0x30270000, 10, "Blob", "Blob",
               "RVLBlobDialog_Modeller", false);
  // The two blob components share RVLBlobComponentDialog_Modeller and add one dialog each, which
  // is also their inner transform. They leave out the shape and shape-modifier dialogs that Shape
  // would add.
  Model<PSphericalBlobComponent>(
      S, "Initiating Spherical Blob Component Factory", 0x30280000, 41, "spherical_component",
      "Spherical Blob Component",
      {ModelColor, SolidTransform, "RVLSphericalBlobComponentDialog_Modeller",
       "RVLBlobComponentDialog_Modeller", TextureAxis},
      SolidTransform, "RVLSphericalBlobComponentDialog_Modeller", TextureAxis);
  Model<PCylindricalBlobComponent>(
      S, "Initiating Cylindrical Blob Component Factory", 0x30290000, 18, "Cylindrical_component",
      "Cylindrical Blob Component",
      {ModelColor, SolidTransform, "RVLCylindricalBlobComponentDialog_Modeller",
       "RVLBlobComponentDialog_Modeller", TextureAxis},
      SolidTransform, "RVLCylindricalBlobComponentDialog_Modeller", TextureAxis);
  Shape<PPlane>(S, "Initiating Plane Factory", 0x30050000, 97, "Plane", "Plane",
                "RVLPlaneDialog_Modeller");
  // The list has the mesh dialog ahead of the solid transform and a second mesh dialog after it.
  // As the list's order is the display order, sorting it to match the other classes would change
  // what the user sees.
  Model<PMeshTwo>(S, "Initiating Mesh2 Factory", 0x30450000, 28, "Mesh2", "Mesh2",
                  {ModelColor, "RVLMeshDialog_Modeller", SolidTransform,
                   "RVLMeshTwoDialog_Modeller", ShapeDialog, TextureAxis, ShapeModifier},
                  SolidTransform, nullptr, TextureAxis);
  Model<PLight>(
      S, "Initiating Light Factory", 0x30070000, 24, "Light_Source", "Light Source",
      {ModelColor, SolidTransform, "RVLLightDialog_Modeller", "RVLLightGeometryDialog_Modeller"},
      SolidTransform, "RVLLightGeometryDialog_Modeller", nullptr);
  Model<PLightGroup>(S, "Initiating Light Group Factory", 0x30150000, 25, "Light_Group",
                     "Light Group", {ModelColor, SolidTransform, "RVLLightGroupDialog_Modeller"},
                     SolidTransform, nullptr, nullptr);
  Model<PCSG>(S, "Initiating CSG Factory", 0x30210000, 15, "CSG", "CSG",
              {ModelColor, SolidTransform, ShapeDialog, TextureAxis, ShapeModifier,
               "RVLCSGDialog_Modeller"},
              SolidTransform, nullptr, TextureAxis);
  Model<PSkySphere>(S, "Initiating Sky Sphere Factory", 0x30320000, 98, "SkySphere", "Sky Sphere",
                    {ModelColor, SolidTransform, "RVLSkySphereDialog_Modeller", TextureAxis},
                    SolidTransform, nullptr, TextureAxis);
  // The one model class here without a transform dialog: the null goes through MainDialog
  // unchanged. Its own dialog still serves as the inner transform.
  Model<PRainbow>(S, "Initiating Rainbow Factory", 0x30300000, 12, "Rainbow", "Rainbow",
                  {ModelColor, "RVLRainbowDialog_Modeller", "RVLRainbowColorMapDialog_Modeller"},
                  nullptr, "RVLRainbowDialog_Modeller", nullptr);
  Shape<PPrism>(S, "Initiating Prism Factory", 0x30350000, 32, "Prism", "Prism",
                "RVLPrismDialog_Modeller");
  // Lathe and Sor each have a dialog of their own but share RVLRevolutionSolidDialog_Modeller, and
  // it is this shared one that acts as the inner transform.
  Model<PLathe>(S, "Initiating Lathe Factory", 0x30330000, 23, "Lathe", "Lathe",
                {ModelColor, SolidTransform, "RVLLatheDialog_Modeller",
                 "RVLRevolutionSolidDialog_Modeller", ShapeDialog, TextureAxis, ShapeModifier},
                SolidTransform, "RVLRevolutionSolidDialog_Modeller", TextureAxis);
  Model<PSor>(S, "Initiating Sor Factory", 0x30340000, 38, "Sor", "Sor",
              {ModelColor, SolidTransform, "RVLSorDialog_Modeller",
               "RVLRevolutionSolidDialog_Modeller", ShapeDialog, TextureAxis, ShapeModifier},
              SolidTransform, "RVLRevolutionSolidDialog_Modeller", TextureAxis);
  Model<PFog>(S, "Initiating Fog Factory", 0x30310000, 99, "Fog", "Fog",
              {ModelColor, SolidTransform, "RVLFogColorDialog_Modeller", "RVLFogDialog_Modeller"},
              SolidTransform, nullptr, nullptr);
  Shape<PReference>(S, "Initiating References Factory", 0x30460000, 35, "Reference",
                    "Reference Object", "RVLCustomReferenceDialog_Modeller", false);
  Model<PReferenceArray>(
      S, "Initiating Object Array Factory", 0x30470000, 7, "Object_Array", "Object Array",
      {ModelColor, SolidTransform, "RVLReferenceArrayDialog_Modeller",
       "RVLReferenceArrayOffsetsDialog_Modeller", ShapeDialog, TextureAxis, ShapeModifier},
      SolidTransform, nullptr, TextureAxis);
}

// Ids starting with 0xD0 and 0x30 are mixed here. The 0x30 ones differ from every id used for the
// models, so a new property should avoid those values too.
void CreateObjectPropertyFactories(TForm_Splash *S) {
  Property<PPhotonMap>(S, "Initiating Photon Map Factory", 0xD0020000, 30, "photon_map",
                       "RVLPhotonMapDialog_Modeller");
  Property<PRadiosity>(S, "Initiating Radiosity Factory", 0xD0010000, 33, "radiosity",
                       "RVLRadiosityDialog_Modeller");
  Property<PGlobalSettings>(S, "Initiating Global Settings Factory", 0xD0000000, 20,
                            "global settings", "RVLGlobalSettingsDialog_Modeller");
  // Light photons and shape photons have the same caption, "photons", and are told apart by id,
  // class and dialog. The caption therefore cannot serve as a key.
  Property<PLightPhotons>(S, "Initiating Light Photons Factory", 0x30160000, 26, "photons",
                          "RVLLightPhotonsDialog_Modeller");
  Property<PShapePhotons>(S, "Initiating Object Photons Factory", 0x30400000, 29, "photons",
                          "RVLShapePhotonsDialog_Modeller");
  Property<PIk>(S, "Initiating Ik Factory", 0x30410000, 22, "ik", "RVLIkDialog_Modeller");
  Property<PComment>(S, "Initiating Comment Factory", 0x30490000, 13, "comment",
                     "RVLCommentDialog_Modeller");
  Property<PRenderSettings>(S, "Initiating Render Settings Factory", 0xD0030000, 36,
                            "render settings", "RVLRenderSettingsDialog_Modeller");
}

// Registers a single class in a registry of its own, with an image and a caption but no default
// name or dialog. Its id, 0x70450000, is not used by any optical factory below, although they
// share the 0x70 prefix.
void CreateOpticalPropertyFactories(TForm_Splash *S) {
  Detail(S, "Initiating uv-mapping Factory");
  POpticalPropertyInterfaceInfoInitStruct Init;
  Init.ImageIndex = 83;
  Init.Caption = "uv_mapping";
  PFactories::Factories().OpticalPropertyFactories().RegisterFactory(
      0x70450000, new PTemplateOpticalPropertyFactory<PUVMapping>(Init));
}

// Attribute and Modifier calls are interleaved, and their ids follow no ascending order, so check
// the whole list before choosing an id for a new class. A null last argument means that the class
// has no dialog of its own.
void CreateOpticalFactories(TForm_Splash *S) {
  Attribute<PColorMap>(S, "Initiating Color Map Factory", 0x70030000, 48, "Color_Map", "Color Map",
                       "RVLColorMapDialog");
  Attribute<PDensityMap>(S, "Initiating Density Map Factory", 0x70320000, 85, "Density_Map",
                         "Density Map", "RVLDensityMapDialog");
  Attribute<PTextureMap>(S, "Initiating Texture Map Factory", 0x70290000, 78, "Texture_Map",
                         "Texture Map", "RVLTextureMapDialog");
  Attribute<PNormalMap>(S, "Initiating Normal Map Factory", 0x70310000, 92, "Normal_Map",
                        "Normal Map", "RVLNormalMapDialog");
  Attribute<PPigmentMap>(S, "Initiating Pigment Map Factory", 0x70090000, 77, "Pigment_Map",
                         "Pigment Map", "RVLPigmentMapDialog");
  Attribute<PNormal>(S, "Initiating Normal Factory", 0x70270000, 91, "Normal", "Normal", nullptr);
  Modifier<PBlendMapNormalBody>(S, "Initiating Blend Map Normal Factory", 0x70340000, 65,
                                "Blend_Map_Normal_Body", "Blend Map Normal Body",
                                "RVLBlendMapNormalBodyDialog");
  Modifier<PBumpMapNormalBody>(S, "Initiating Bump Map Normal Factory", 0x70480000, 68,
                               "Bump_Map_Normal_Body", "Bump Map Normal Body",
                               "RVLBumpMapNormalBodyDialog");
  Modifier<PNormalListNormalBody>(S, "Initiating List Map Normal Body Factory", 0x70360000, 66,
                                  "List_Map_Normal_Body", "List Map Normal Body",
                                  "RVLNormalListNormalBodyDialog");
  Attribute<PSlopeMap>(S, "Initiating SlopeMap Factory", 0x70260000, 73, "Slope_Map", "Slope Map",
                       "RVLSlopeMapDialog");
  Attribute<PPigment>(S, "Initiating Pigment Factory", 0x70020000, 51, "Pigment", "Pigment",
                      nullptr);
  Attribute<PFinish>(S, "Initiating Finish Factory", 0x70120000, 52, "Finish", "Finish",
                     "RVLFinishDialog");
  Attribute<PMaterial>(S, "Initiating Material Factory", 0x70000000, 55, "Material", "Material",
                       nullptr);
  Attribute<PDensity>(S, "Initiating Density Factory", 0x70250000, 84, "Density", "Density",
                      nullptr);
  Modifier<PInteriorTexture>(S, "Initiating Interior Texture Factory", 0x70440000, 87,
                             "Interior_Texture", "Interior Texture", nullptr);
  Modifier<PBlendMapDensityBody>(S, "Initiating Blend Map Density Body Factory", 0x70400000, 80,
                                 "Blend_Map_Density_Body", "Blend Map Density Body",
                                 "RVLBlendMapDensityBodyDialog");
  Modifier<PDensityListDensityBody>(S, "Initiating List Map Density Body Factory", 0x70390000, 81,
                                    "List_Map_Density_Body", "List Map Density Body",
                                    "RVLDensityListDensityBodyDialog");
  Modifier<PSolidColorDensityBody>(S, "Initiating Solid Color Density Body Factory", 0x70680000, 82,
                                   "Solid_Color_Density_Body", "Solid Color Density Body",
                                   "RVLSolidColorDensityBodyDialog");
  Attribute<PMedia>(S, "Initiating Media Factory", 0x70240000, 90, "Media", "Media",
                    "RVLMediaDialog");
  Modifier<PScattering>(S, "Initiating Scattering Factory", 0x70160000, 95, "Scattering",
                        "Scattering", "RVLScatteringDialog");
  Attribute<PInterior>(S, "Initiating Interior Factory", 0x70230000, 86, "Interior", "Interior",
                       "RVLInteriorDialog");
  // The three texture classes have no dialog themselves; the texture bodies registered after them
  // are separate modifier classes, some with dialogs.
  Attribute<PPatternedTexture>(S, "Initiating PatternedTexture Factory", 0x70210000, 76,
                               "Patterned_Texture", "Patterned Texture", nullptr);
  Attribute<PNonPatternedTexture>(S, "Initiating Non-PatternedTexture Factory", 0x70220000, 75,
                                  "Non_Patterned_Texture", "Non-Patterned Texture", nullptr);
  Attribute<PMaterialMapTexture>(S, "Initiating Material Map Factory", 0x70510000, 74,
                                 "Material_Map_Texture", "Material Map Texture", nullptr);
  Modifier<PPlainTextureBody>(S, "Initiating Plain Texture Body Factory", 0x70010000, 79,
                              "Plain_Texture_Body", "Plain Texture Body", nullptr);
  Modifier<PLayeredTextureBody>(S, "Initiating Layered Texture Body Factory", 0x70180000, 89,
                                "Layered_Texture_Body", "Layered Texture Body", nullptr);
  Modifier<PBlendMapTextureBody>(S, "Initiating Blend Map Texture Factory", 0x70200000, 69,
                                 "Blend_Map_Texture_Body", "Blend Map Texture Body",
                                 "RVLBlendMapTextureBodyDialog");
  Modifier<PMaterialMapTextureBody>(S, "Initiating Material Map Texture Body Factory", 0x70500000,
                                    71, "Material_Map_Texture_Body", "Material Map Texture Body",
                                    "RVLMaterialMapTextureBodyDialog");
  Modifier<PTextureListTextureBody>(S, "Initiating List Map Texture Body Factory", 0x70190000, 70,
                                    "List_Map_Texture_Body", "List Map Texture Body",
                                    "RVLTextureListTextureBodyDialog");
  Modifier<PReflection>(S, "Initiating Reflection Factory", 0x70110000, 94, "Reflection",
                        "Reflection", "RVLReflectionDialog");
  Modifier<PIridescence>(S, "Initiating Iridescence Factory", 0x70100000, 88, "Iridescence",
                         "Iridescence", "RVLIridescenceDialog");
  Modifier<PQuickColor>(S, "Initiating Quick Color Factory", 0x70150000, 96, "Quick_Color",
                        "Quick Color", "RVLQuickColorDialog");
  Modifier<PSolidColorPigmentBody>(S, "Initiating Solid Color Pigment Factory", 0x70130000, 63,
                                   "Solid_Color_Pigment_Body", "Solid Color Pigment Body",
                                   "RVLSolidColorPigmentBodyDialog");
  Modifier<PColorListPigmentBody>(S, "Initiating Color List Pigment Factory", 0x70370000, 61,
                                  "Color_List_Pigment_Body", "Color List Pigment Body",
                                  "RVLColorListPigmentBodyDialog");
  Modifier<PPigmentListPigmentBody>(S, "Initiating Pigment List Pigment Factory", 0x70380000, 62,
                                    "Pigment_List_Pigment_Body", "Pigment List Pigment Body",
                                    "RVLPigmentListPigmentBodyDialog");
  Modifier<PBlendMapPigmentBody>(S, "Initiating Blend Map Pigment Factory", 0x70350000, 64,
                                 "Blend_Map_Pigment_Body", "Blend Map Pigment Body",
                                 "RVLBlendMapPigmentBodyDialog");
  Modifier<PImageMapPigmentBody>(S, "Initiating Image Map Pigment Factory", 0x70490000, 67,
                                 "Image_Map_Pigment", "Image Map Pigment Body",
                                 "RVLImageMapPigmentBodyDialog");
  // The caption says "Classical Turbulence" while the default name is just "Turbulence", which
  // keeps it distinct in captions from the warp turbulence registered next.
  Modifier<PTurbulence>(S, "Initiating Turbulence Factory", 0x70080000, 60, "Turbulence",
                        "Classical Turbulence", "RVLTurbulenceDialog");
  Modifier<PWarpTurbulence>(S, "Initiating Warp Turbulence Factory", 0x70060000, 56,
                            "Warp_Turbulence", "Warp Turbulence", "RVLWarpTurbulenceDialog");
  Modifier<PWarpBlackHole>(S, "Initiating Warp Black Hole Factory", 0x70050000, 59,
                           "Warp_Black_Hole", "Warp Black Hole", "RVLWarpBlackHoleDialog");
  Modifier<PWarpMapping>(S, "Initiating Warp Mapping Factory", 0x70070000, 58, "Warp_Mapping",
                         "Warp Mapping", "RVLWarpMappingDialog");
  Modifier<PWarpRepeat>(S, "Initiating Warp Repeat Factory", 0x70040000, 57, "Warp_Repeat",
                        "Warp Repeat", "RVLWarpRepeatDialog");
  Modifier<PPatternTransform>(S, "Initiating Transform Factory", 0x70170000, 93, "Transform",
                              "Transform", "RVLPatternTransformDialog");
  Modifier<PWaveModifier>(S, "Initiating Wave Modifier Factory", 0x70280000, 46, "Wave_Modifier",
                          "Wave Modifier", "RVLWaveModifierDialog");
  Modifier<PNormalModifier>(S, "Initiating Normal Modifier Factory", 0x70470000, 72,
                            "Normal_Modifier", "Normal Modifier", "RVLNormalModifierDialog");
}

// The dialogs are taken directly from members of the time-line window, not looked up by name: a
// renamed member fails to compile, and no check for a missing dialog is made here.
// Form_ObjectsTimeLine must already point to the window.
void CreateTrackFactories(TForm_Splash *S) {
  Detail(S, "Initiating Tracks Factory");
  PTrackInterfaceInfoInitStruct Init;
  Init.ImageIndex = 100;
  // A track has three separate dialog slots, for the track, for one key and for several keys, in
  // place of the list with a count that models use.
  Init.TrackDialog = Form_ObjectsTimeLine->RVLFloatTrackDialog_TimeLine;
  Init.KeyDialog = Form_ObjectsTimeLine->RVLFloatKeyDialog_TimeLine;
  Init.KeysDialog = Form_ObjectsTimeLine->RVLFloatKeysDialog_TimeLine;
  PFactories::Factories().TrackFactories().RegisterFactory(
      0xB0000000, new PTemplateTrackFactory<PFloatTrack>(Init));
}

} // namespace RVL
