#pragma once

// What the tests of the scene chunk and of whole scene files share: the factories the program
// registers at start-up (for the classes that exist, and doubles for the kinds that do not yet),
// a plug-in shape, a group that names its children in its chunk, and a scene that holds one item
// of every kind there is.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLCustomShapeTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLRunAs.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace SceneFileTest {

// Registers Factory under Id in Collection unless a factory is there already.
template <class Collection, class Factory>
void RegisterUnlessThere(Collection &Factories, std::uint32_t Id, Factory *Made) {
  try {
    Factories.GetInfo(Id);
    delete Made;
    return;
  } catch (const PException &) {
  }
  Factories.RegisterFactory(Id, Made);
}

// The model factory of a test double whose constructor takes its name.
template <class T> class DoubleFactory : public PModelFactory {
public:
  PModel *Create() const override { return new T("autonamed"); }
  const PObjectInterfaceInfo &Info() const override { return TestDoubles::ModelInfo(); }
};

// A solid double stored under the class id of its kind.
template <class Solid, std::uint32_t Id> class FiledSolid : public Solid {
public:
  using Solid::Solid;
  std::uint32_t Identifier() const override { return Id; }
};

template <class T> class AttributeFactory : public POpticalAttributeFactory {
public:
  PPersistent *Create() const override { return new T(); }
  const POpticalInterfaceInfo &Info() const override { return TestDoubles::OpticalInfo(); }
};

// A plain model stored under Id.
template <std::uint32_t Id> class FiledModel : public TestDoubles::TestModel {
public:
  using TestDoubles::TestModel::TestModel;
  std::uint32_t Identifier() const override { return Id; }
};

// A model of the kind that a group holds.
using FiledMember = FiledModel<0x30200000>;

// A group that owns its children and names them in its chunk after the model part; its load
// takes them by name.
class FiledGroup : public FiledModel<0x30040000> {
public:
  using FiledModel<0x30040000>::FiledModel;
  ~FiledGroup() noexcept(false) override {
    while (ChildCount() > 0) {
      PModel *Child = Children(0);
      RemoveChild(Child);
      delete Child;
    }
  }
  void Save(PFiler &filer) const override {
    PModel::Save(filer);
    filer << ChildCount();
    for (int i = 0; i < ChildCount(); ++i)
      filer << Children(i)->Name();
  }
  void Load(PFiler &filer) override {
    PModel::Load(filer);
    int Count = 0;
    filer >> Count;
    for (int i = 0; i < Count; ++i) {
      std::string ChildName;
      filer >> ChildName;
      if (auto *Child = dynamic_cast<TestDoubles::TestModel *>(filer.GetModel(ChildName)))
        AddChild(Child);
    }
  }
};

// The plug-in record of the test shape plug-in with that identifier.
inline PShapePluginInterfaceInfoInitStruct ShapePluginInit(const std::string &Identifier) {
  PShapePluginInterfaceInfoInitStruct Init;
  Init.PObjectInterfaceInfoInitStruct::Caption = "Tube";
  Init.DefaultName = "Tube";
  Init.Name = Identifier + " name";
  Init.Author = "The author";
  Init.Description = "A shape made by a plug-in";
  Init.PluginIdentifier = Identifier;
  Init.Version = 7;
  Init.OldestCompatibleVersion = 5;
  return Init;
}

inline const PShapePluginInterfaceInfo &ShapePluginInfo(const std::string &Identifier) {
  static std::map<std::string, std::unique_ptr<PShapePluginInterfaceInfo>> Infos;
  auto &Info = Infos[Identifier];
  if (Info == nullptr)
    Info = std::make_unique<PShapePluginInterfaceInfo>(ShapePluginInit(Identifier));
  return *Info;
}

// A shape made by a plug-in: its chunk opens with the plug-in header, then the model part.
class PluginShape : public TestDoubles::TestModel {
public:
  class Interface_ : public TestDoubles::TestModel::Interface_ {
  public:
    Interface_(PluginShape &AOwner, const PShapePluginInterfaceInfo &AInfo)
        : TestDoubles::TestModel::Interface_(AOwner), FInfo(AInfo) {}
    const PObjectInterfaceInfo &Info() const override { return FInfo; }

  private:
    const PShapePluginInterfaceInfo &FInfo;
  };

  PluginShape(const std::string &AName, const PShapePluginInterfaceInfo &AInfo)
      : TestDoubles::TestModel(AName), FInfo(AInfo), FPluginInterface(*this, AInfo) {}

  std::uint32_t Identifier() const override { return idShapePluginItem; }
  PModel::PInterface &Interface() override { return FPluginInterface; }
  void Save(PFiler &filer) const override {
    PShapePluginHeader Header;
    Header.SetPluginIdentifier(FInfo.PluginInfo()->PluginIdentifier());
    Header.SetVersion(FInfo.PluginInfo()->Version());
    Header.SetOldestCompatibleVersion(FInfo.PluginInfo()->OldestCompatibleVersion());
    Header.SetObjectName(Name());
    filer << Header;
    PModel::Save(filer);
  }
  void Load(PFiler &filer) override {
    PShapePluginHeader Header;
    filer >> Header;
    PModel::Load(filer);
  }

private:
  const PShapePluginInterfaceInfo &FInfo;
  Interface_ FPluginInterface;
};

class PluginShapeFactory : public PShapePluginFactory {
public:
  explicit PluginShapeFactory(const std::string &Identifier)
      : PShapePluginFactory(ShapePluginInit(Identifier)) {}
  PModel *Create() const override { return new PluginShape("Tube", Info()); }
};

// The installed shape plug-in of the tests; "test_gone_plugin" is never installed.
constexpr const char *InstalledPlugin = "test_tube_plugin";
constexpr const char *MissingPlugin = "test_gone_plugin";

// The scene factory of the tests, as the program's makes scenes; a test may tell it to make none
// (MakeNothing), as a factory that fails does.
class SwitchableSceneFactory : public PSceneFactory {
public:
  SwitchableSceneFactory() : PSceneFactory(Init()) {}
  PScene *Create() const override { return MakeNothing ? nullptr : PSceneFactory::Create(); }
  static inline bool MakeNothing = false;

private:
  static PSceneInterfaceInfoInitStruct Init() {
    PSceneInterfaceInfoInitStruct Made;
    Made.Attributes = PAttributesInterfaceInfo::StandardInit();
    Made.Object.DefaultName = "Scene";
    Made.Object.Caption = "Scene";
    return Made;
  }
};

// Registers, once per process, what the program registers at start-up for the items the tests
// store: the scene, the models, the settings, the comment, the photons, the tracks, the optical
// doubles and the installed shape plug-in. The kernel's test program calls it before its first
// test (RVLKernelTestEnvironment.cpp); the test programs above the kernel call it in the tests
// that need it.
inline void InstallFactories() {
  static const bool Installed = [] {
    PFactories &Registry = PFactories::Factories();
    try {
      Registry.SceneFactory();
    } catch (const PException &) {
      Registry.RegisterSceneFactory(new SwitchableSceneFactory);
    }
    auto &Models = Registry.ModelFactories();
    auto ModelInit = [](const char *Name) {
      PObjectInterfaceInfoInitStruct Init;
      Init.DefaultName = Name;
      Init.Caption = Name;
      return Init;
    };
    RegisterUnlessThere(Models, idCamera,
                        new PTemplateFactory<PCamera, PModelFactory>(ModelInit("Camera")));
    RegisterUnlessThere(Models, idLight,
                        new PTemplateFactory<PLight, PModelFactory>(ModelInit("Light")));
    RegisterUnlessThere(Models, idFog, new PTemplateFactory<PFog, PModelFactory>(ModelInit("Fog")));
    RegisterUnlessThere(Models, idSphere,
                        new PTemplateFactory<PSphere, PModelFactory>(ModelInit("Sphere")));
    RegisterUnlessThere(Models, idCylinder,
                        new PTemplateFactory<PCylinder, PModelFactory>(ModelInit("Cylinder")));
    RegisterUnlessThere(Models, idTorus,
                        new PTemplateFactory<PTorus, PModelFactory>(ModelInit("Torus")));
    RegisterUnlessThere(Models, idCone,
                        new PTemplateFactory<PCone, PModelFactory>(ModelInit("Cone")));
    RegisterUnlessThere(Models, idBox, new PTemplateFactory<PBox, PModelFactory>(ModelInit("Box")));
    RegisterUnlessThere(Models, idDisc,
                        new PTemplateFactory<PDisc, PModelFactory>(ModelInit("Disc")));
    RegisterUnlessThere(Models, idPlane,
                        new PTemplateFactory<PPlane, PModelFactory>(ModelInit("Plane")));
    RegisterUnlessThere(Models, idPrism,
                        new PTemplateFactory<PPrism, PModelFactory>(ModelInit("Prism")));
    RegisterUnlessThere(Models, idLathe,
                        new PTemplateFactory<PLathe, PModelFactory>(ModelInit("Lathe")));
    RegisterUnlessThere(Models, idSor, new PTemplateFactory<PSor, PModelFactory>(ModelInit("Sor")));
    RegisterUnlessThere(Models, idTriangle,
                        new PTemplateFactory<PTriangle, PModelFactory>(ModelInit("Triangle")));
    RegisterUnlessThere(
        Models, idSmoothTriangle,
        new PTemplateFactory<PSmoothTriangle, PModelFactory>(ModelInit("Smooth_Triangle")));
    RegisterUnlessThere(Models, idPolygon,
                        new PTemplateFactory<PPolygon, PModelFactory>(ModelInit("Polygon")));
    RegisterUnlessThere(Models, idMeshTwo,
                        new PTemplateFactory<PMeshTwo, PModelFactory>(ModelInit("Mesh2")));
    RegisterUnlessThere(
        Models, idSphereSweep,
        new PTemplateFactory<PSphereSweep, PModelFactory>(ModelInit("Sphere_Sweep")));
    RegisterUnlessThere(
        Models, idSuperEllipsoid,
        new PTemplateFactory<PSuperEllipsoid, PModelFactory>(ModelInit("Superellipsoid")));
    RegisterUnlessThere(
        Models, idBicubicBezierPatch,
        new PTemplateFactory<PBicubicBezierPatch, PModelFactory>(ModelInit("Bicubic_Patch")));
    RegisterUnlessThere(
        Models, idHeightField,
        new PTemplateFactory<PHeightField, PModelFactory>(ModelInit("Height_Field")));
    RegisterUnlessThere(Models, idSkySphere,
                        new PTemplateFactory<PSkySphere, PModelFactory>(ModelInit("Sky_Sphere")));
    RegisterUnlessThere(Models, idRainbow,
                        new PTemplateFactory<PRainbow, PModelFactory>(ModelInit("Rainbow")));
    RegisterUnlessThere(Models, idBlob,
                        new PTemplateFactory<PBlob, PModelFactory>(ModelInit("Blob")));
    RegisterUnlessThere(Models, idSphericalBlobComponent,
                        new PTemplateFactory<PSphericalBlobComponent, PModelFactory>(
                            ModelInit("Sphere_Component")));
    RegisterUnlessThere(Models, idText,
                        new PTemplateFactory<PText, PModelFactory>(ModelInit("Text")));
    RegisterUnlessThere(Models, idCylindricalBlobComponent,
                        new PTemplateFactory<PCylindricalBlobComponent, PModelFactory>(
                            ModelInit("Cylinder_Component")));
    RegisterUnlessThere(Models, 0x30040000, new DoubleFactory<FiledGroup>);
    RegisterUnlessThere(Models, 0x30200000, new DoubleFactory<FiledMember>);
    RegisterUnlessThere(Models, idLightGroup,
                        new PTemplateFactory<PLightGroup, PModelFactory>(ModelInit("Light_Group")));
    RegisterUnlessThere(Models, idCSG, new PTemplateFactory<PCSG, PModelFactory>(ModelInit("CSG")));
    RegisterUnlessThere(Models, idReference,
                        new PTemplateFactory<PReference, PModelFactory>(ModelInit("Reference")));
    RegisterUnlessThere(
        Models, idReferenceArray,
        new PTemplateFactory<PReferenceArray, PModelFactory>(ModelInit("Reference_Array")));

    auto &Properties = Registry.ObjectPropertyFactories();
    auto PropertyInit = [](const char *Name) {
      return PObjectPropertyInterfaceInfoInitStruct{1, Name, nullptr};
    };
    RegisterUnlessThere(Properties, idRadiosity,
                        new PTemplateObjectPropertyFactory<PRadiosity>(PropertyInit("radiosity")));
    RegisterUnlessThere(Properties, idPhotonMap,
                        new PTemplateObjectPropertyFactory<PPhotonMap>(PropertyInit("photons")));
    RegisterUnlessThere(
        Properties, idGlobalSettings,
        new PTemplateObjectPropertyFactory<PGlobalSettings>(PropertyInit("global settings")));
    RegisterUnlessThere(
        Properties, idRenderSettings,
        new PTemplateObjectPropertyFactory<PRenderSettings>(PropertyInit("render settings")));
    RegisterUnlessThere(Properties, idComment,
                        new PTemplateObjectPropertyFactory<PComment>(PropertyInit("comment")));
    RegisterUnlessThere(
        Properties, idLightPhotons,
        new PTemplateObjectPropertyFactory<PLightPhotons>(PropertyInit("light photons")));
    RegisterUnlessThere(
        Properties, idShapePhotons,
        new PTemplateObjectPropertyFactory<PShapePhotons>(PropertyInit("shape photons")));
    RegisterUnlessThere(Properties, idIk,
                        new PTemplateObjectPropertyFactory<PIk>(PropertyInit("ik")));

    TestSupport::RegisterOpticalFactories();

    auto &Plugins = Registry.ShapePluginFactories();
    if (!Plugins.IsFactoryInstalled(InstalledPlugin))
      Plugins.RegisterFactory(InstalledPlugin, new PluginShapeFactory(InstalledPlugin));
    return true;
  }();
  (void)Installed;
  AnimationTest::RegisterTrackFactories();
}

// Places Model at the end of the scene's top level.
template <class T> T *AddTopLevel(PScene &Scene, T *Model) {
  Model->SetScene(&Scene);
  Scene.AddChild(Model);
  return Model;
}

template <class T> T *CreateProperty(std::uint32_t Id) {
  return static_cast<T *>(PFactories::Factories().ObjectPropertyFactories().Create(Id));
}

template <class T> T *CreateModel(std::uint32_t Id, const std::string &Name) {
  T *Model = static_cast<T *>(PFactories::Factories().ModelFactories().Create(Id));
  Model->SetName(Name);
  return Model;
}

// Fills the scene with one item of every kind there is: layers, the four settings, a comment, an
// animated background, named opticals of five kinds, scene media in an order of their own, a
// default texture, cameras (one of them the render camera, referring to a normal), an area light
// with photons that looks like a light group placed after it, a fog, solids of three kinds (one on
// a layer of its own), a group with two members, and two shapes of an installed plug-in.
inline void FillScene(PScene &Scene) {
  InstallFactories();
  Scene.SetName("Test_Scene");
  Scene.SetHandness(PScene::shLeftHanded);
  Scene.SetFrameCount(250);
  auto *Extra = new PLayer;
  Extra->SetName("Extra");
  Extra->SetLocked(true);
  Scene.LayersManager().Add(Extra);

  auto *Note = CreateProperty<PComment>(idComment);
  Note->Strings() = {"first line", "second line"};
  Scene.SetComment(Note);
  auto *Radiosity = CreateProperty<PRadiosity>(idRadiosity);
  Radiosity->SetSaveFileName("scene.rad");
  Scene.SetRadiosity(Radiosity);
  auto *Photons = CreateProperty<PPhotonMap>(idPhotonMap);
  Photons->SetLoadFileName("scene.ph");
  Scene.SetPhotonMap(Photons);
  auto *Global = CreateProperty<PGlobalSettings>(idGlobalSettings);
  Global->SetMaxIntersections(77);
  Scene.SetGlobalSettings(Global);
  auto *Render = CreateProperty<PRenderSettings>(idRenderSettings);
  Render->SetWidth(321);
  Scene.SetRenderSettings(Render);

  Scene.Background().Red().SetValue(0.25, -1);
  auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
  Scene.Background().Green().SetTrack(Track);
  Track->SetSequence(new PFloatSequence());
  Scene.Background().Green().SetValue(0.5, 10);
  Scene.Background().Green().SetValue(0.75, 40);

  PAttributesCollection &Attributes = Scene.Attributes;
  auto *Bumps = TestSupport::CreateOptical<PNormal>(idNormal, "Bumps");
  Bumps->SetTurbulence(TestSupport::CreateOptical<PTurbulence>(idTurbulence));
  Bumps->AddPatternModifier(TestSupport::CreateOptical<PWarpRepeat>(idWarpRepeat));
  Attributes.Normals.Add(Bumps);
  auto *Red = TestSupport::CreateOptical<PPigment>(idPigment, "Zeta_Red");
  auto *RedBody = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  RedBody->Color = PColor(1, 0, 0, 0, 0);
  Red->SetPigmentBody(RedBody);
  Red->SetQuickColor(TestSupport::CreateOptical<PQuickColor>(idQuickColor));
  Attributes.Pigments.Add(Red);
  auto *Blue = TestSupport::CreateOptical<PPigment>(idPigment, "Alpha_Blue");
  auto *BlueBody = TestSupport::CreateOptical<PColorListPigmentBody>(idColorListPigmentBody);
  BlueBody->SetWaveModifier(TestSupport::CreateOptical<PWaveModifier>(idWaveModifier));
  Blue->SetPigmentBody(BlueBody);
  Blue->AddPatternModifier(TestSupport::CreateOptical<PPatternTransform>(idPatternTransform));
  Blue->AddPatternModifier(TestSupport::CreateOptical<PWarpBlackHole>(idWarpBlackHole));
  Attributes.Pigments.Add(Blue);
  auto *Mist = TestSupport::CreateOptical<PMedia>(idMedia, "Mist_Media");
  Mist->SetScattering(TestSupport::CreateOptical<PScattering>(idScattering));
  auto *Smoke = TestSupport::CreateOptical<PMedia>(idMedia, "Smoke_Media");
  Attributes.Medias.Add(Mist);
  Attributes.Medias.Add(Smoke);
  auto *Plain =
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain_Texture");
  auto *PlainBody = TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody);
  auto *PlainPigment = TestSupport::CreateOptical<PPigment>(idPigment);
  PlainPigment->SetPigmentBody(
      TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody));
  PlainBody->SetPigment(PlainPigment);
  PlainBody->SetFinish(TestSupport::CreateOptical<PFinish>(idFinish));
  Plain->SetTextureBody(PlainBody);
  Plain->AddPatternTransform(TestSupport::CreateOptical<PPatternTransform>(idPatternTransform));
  Attributes.Textures.Add(Plain);
  Attributes.Textures.Add(
      TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Checks"));
  Scene.AddMedia(Smoke);
  Scene.AddMedia(Mist);
  Scene.SetDefaultTexture(Plain);

  auto *Sun = AddTopLevel(Scene, CreateModel<PLight>(idLight, "Sun"));
  Sun->SetAreaLight(true);
  Sun->SetRowCount(3);
  Sun->SetAreaAxis1(Vector3D(2, 0, 0));
  Sun->SetPhotons(CreateProperty<PLightPhotons>(idLightPhotons));
  auto *Group = AddTopLevel(Scene, new FiledGroup("Group"));
  for (const char *Name : {"Member_A", "Member_B"}) {
    auto *Member = new FiledMember(Name);
    Member->SetScene(&Scene);
    Group->AddChild(Member);
  }
  auto *Crate = AddTopLevel(Scene, CreateModel<PBox>(idBox, "Crate"));
  AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Main_Camera"));
  auto *Bulb = AddTopLevel(Scene, CreateModel<PLightGroup>(idLightGroup, "Bulb"));
  Sun->SetLooksLike(Bulb);
  AddTopLevel(Scene, new PluginShape("Tube_One", ShapePluginInfo(InstalledPlugin)));
  AddTopLevel(Scene, CreateModel<PPlane>(idPlane, "Ground"));
  auto *Side = AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Side_Camera"));
  Side->SetNormal(Bumps);
  Side->SetAspectRatio(2.0f);
  Scene.SetRenderCamera(Side);
  AddTopLevel(Scene, CreateModel<PFog>(idFog, "Mist_Fog"))->SetOctaves(4);
  auto *Goo = AddTopLevel(Scene, CreateModel<PBlob>(idBlob, "Goo"));
  Goo->SetLayer(Extra);
  Crate->SetVisibleInRender(false);
  AddTopLevel(Scene, new PluginShape("Tube_Two", ShapePluginInfo(InstalledPlugin)));
}

// The names of the scene's top-level models, in order.
inline std::vector<std::string> TopLevelNames(const PScene &Scene) {
  std::vector<std::string> Names;
  for (int i = 0; i < Scene.ChildCount(); ++i)
    Names.push_back(Scene.Children(i)->Name());
  return Names;
}

// The bytes of the item's chunk as the filer writes it.
inline std::string Chunk(const PPersistent &Item) { return AnimationTest::SaveChunk(Item); }

// The parts of a scene chunk written by hand, as older writers or damaged files have them. The
// layers and the attributes collection are those of an empty scene.
struct SceneParts {
  int Handness = 0;
  int FrameCount = 100;
  std::function<void(PFiler &)> Items;
  std::vector<std::string> Media;
  std::string Camera;
  std::string Texture;
  std::vector<std::string> TopLevel;
};

inline std::string SceneChunk(const SceneParts &Parts) {
  TestDoubles::TestScene Empty;
  return AnimationTest::MakeChunk(idScene, [&](PFiler &F) {
    F << Empty.LayersManager() << std::string("scene") << Parts.Handness << Parts.FrameCount
      << Empty.Background();
    if (Parts.Items)
      Parts.Items(F);
    F << Empty.Attributes;
    F << static_cast<int>(Parts.Media.size());
    for (const std::string &Name : Parts.Media)
      F << Name;
    F << Parts.Camera << Parts.Texture;
    F << static_cast<int>(Parts.TopLevel.size());
    for (const std::string &Name : Parts.TopLevel)
      F << Name;
  });
}

// The bytes of a whole scene file of the session.
inline std::string FileBytes(const PSession &Session) {
  std::ostringstream Out(std::ios::binary);
  SaveSceneFile(Out, Session, PSceneFileWriteOptions());
  return Out.str();
}

// Writes Bytes into the folder named by TAVREL_SCENE_SEED_DIR, when it is set, as seeds for the
// scene-file fuzzer; Label keeps the names apart.
inline void KeepAsSeed(const std::string &Label, const std::string &Bytes) {
  const char *Folder = std::getenv("TAVREL_SCENE_SEED_DIR");
  if (Folder == nullptr || *Folder == '\0')
    return;
  std::ofstream Out(std::string(Folder) + "/" + Label + ".rvl", std::ios::binary);
  Out << Bytes;
}

// A session read from Bytes; null with the refusal filled in when it is refused.
inline std::unique_ptr<PSession> Read(const std::string &Bytes, PSceneFileRefusal &Refusal,
                                      const PSceneFileReadOptions &Options = {}) {
  std::istringstream In(Bytes, std::ios::binary);
  return OpenSceneFile(In, "scene.rvl", Options, Refusal);
}

// A folder of its own under the system's temporary folder, removed with its files.
class TemporaryFolder {
public:
  TemporaryFolder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "rvlscenefile-XXXXXX").string();
    FPath = ::mkdtemp(&Pattern[0]);
  }
  ~TemporaryFolder() {
    std::error_code Ignored;
    std::filesystem::permissions(FPath + "/locked.rvl", std::filesystem::perms::owner_all, Ignored);
    std::filesystem::remove_all(FPath, Ignored);
  }
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;
  std::string operator/(const std::string &Name) const { return FPath + "/" + Name; }
  // The names in the folder, or in one of its folders, sorted.
  std::vector<std::string> Files(const std::string &Sub = "") const {
    std::vector<std::string> Names;
    for (const auto &Entry : std::filesystem::directory_iterator(FPath + "/" + Sub))
      Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
  }

private:
  std::string FPath;
};

inline std::string FileContents(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// A file's access ACL as text, entry by entry in the system's order, with numeric ids
// ("u::rw-,u:1002:rw-,g::---,m::rw-,o::---"); what went wrong where it cannot be read.
inline std::string AclOf(const std::string &Path) {
  const acl_t Acl = acl_get_file(Path.c_str(), ACL_TYPE_ACCESS);
  if (Acl == nullptr)
    return std::string("no ACL: ") + std::strerror(errno);
  char *Text = acl_to_any_text(Acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
  const std::string Result = Text != nullptr ? Text : "unprintable ACL";
  acl_free(Text);
  acl_free(Acl);
  return Result;
}

// Sets the ACL of the given type written as Text; the system's error number, 0 once set.
inline int PutAcl(const std::string &Path, acl_type_t Type, const char *Text) {
  const acl_t Acl = acl_from_text(Text);
  if (Acl == nullptr)
    return EINVAL;
  const int Error = acl_set_file(Path.c_str(), Type, Acl) == 0 ? 0 : errno;
  acl_free(Acl);
  return Error;
}

// Whether the file at Path reads as a complete scene by the kernel's cheap check.
inline bool ReadsComplete(const std::string &Path) {
  const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Descriptor < 0)
    return false;
  const bool Complete = IsCompleteSceneFile(Descriptor);
  ::close(Descriptor);
  return Complete;
}

} // namespace SceneFileTest
} // namespace RVL
