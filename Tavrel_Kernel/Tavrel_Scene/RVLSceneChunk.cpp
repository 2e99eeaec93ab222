#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace RVL {

namespace {

// The scene's checks name the scene's unit, whichever of its sources holds them.
void SceneCheck(bool Condition, const char *Text, int Line) {
  if (!Condition)
    FailCheck(Text, "RVLScene", Line);
}

// The first file version that stores the render settings, and the last one that stored the
// scene's comment after the scene's settings.
constexpr unsigned int RenderSettingsSinceVersion = 10251;
constexpr unsigned int LateCommentUntilVersion = 10191;
// The only version whose files hold blob components among the scene's named items.
constexpr unsigned int TopLevelBlobComponentsVersion = 10080;

bool IsSceneModelChunkId(const PFiler &filer, std::uint32_t Id) {
  return filer.IsModelChunkId(Id) || Id == idRainbow || Id == idSkySphere || Id == idFog ||
         Id == idCamera;
}

// An object property of the kind stored under Id, made by the registered factory.
template <class T> std::unique_ptr<T> CreateProperty(std::uint32_t Id) {
  std::unique_ptr<PObjectProperty> Created(
      PFactories::Factories().ObjectPropertyFactories().Create(Id));
  T *Property = dynamic_cast<T *>(Created.get());
  RVL_CHECK_TEXT(Property != nullptr, "Property != NULL");
  Created.release();
  return std::unique_ptr<T>(Property);
}

// Deletes what a failed load made that nothing owns: the models that no parent took. A model
// deleted here leaves the scene's indexes and identifiers with it, and its own children go with
// it. A failure while deleting must not hide the failure of the load, so it is swallowed.
void FreeParentlessModels(const std::vector<PModel *> &Created) {
  std::vector<PModel *> Parentless;
  for (PModel *Model : Created)
    if (Model->Parent() == nullptr)
      Parentless.push_back(Model);
  for (PModel *Model : Parentless) {
    try {
      delete Model;
    } catch (...) {
    }
  }
}

} // namespace

void PScene::Save(PFiler &filer) const {
  PObject::Save(filer);
  filer << FLayersManager;
  filer << FName;
  filer << static_cast<int>(FHandness);
  // Readers hold a file to a frame count above its highest key; paths that leave a key past the
  // last frame (plug-ins, kernel calls, pasted or merged tracks) do not hold the scene to it.
  // Every track of the scene is written below, each noting its highest key: only where one of
  // them is past the frame count are the scene's parameters asked, and the count patched.
  const std::uint64_t FrameCountAt = filer.OutputPosition();
  filer << FFrameCount;
  filer << FBackground;
  if (FRadiosity != nullptr)
    filer << *FRadiosity;
  if (FPhotonMap != nullptr)
    filer << *FPhotonMap;
  if (FGlobalSettings != nullptr)
    filer << *FGlobalSettings;
  if (FRenderSettings != nullptr)
    filer << *FRenderSettings;

  // The list of the top-level models' names below is written after every item, when each model
  // is long out of the cache: the walk notes each model's name and marks as it writes the model,
  // while its memory is at hand. The notes follow the models' order; a model the walk places
  // before its turn (another one's dependency) ends them, and the names from there on are read
  // from the models themselves.
  const int Models = ChildCount();
  struct PNotedModel {
    std::string Name;
    const PNonPatternedTexture *MadeUnder;
    bool BeforeDefault;
  };
  std::vector<PNotedModel> Noted;
  Noted.reserve(static_cast<std::size_t>(Models));
  // Whatever an item refers to is stored before it, so that a reader can resolve every
  // reference by name as it goes. A scene of many models has them encoded on a thread beside
  // this one where the filer allows it.
  constexpr int EncodedBesideFrom = 1024;
  PFiler::PItemRun Run(filer, filer.Options().EncodeItemsBeside() && Models >= EncodedBesideFrom);
  const_cast<PScene *>(this)->ForEachInDependencyOrder([&](PItem *Item) {
    Run.Write(*Item);
    if (Noted.size() < static_cast<std::size_t>(Models) &&
        Item == FModels[static_cast<int>(Noted.size())]) {
      const PModel &Model = *FModels[static_cast<int>(Noted.size())];
      Noted.push_back({Model.Name(), Model.MadeUnderDefault(), Model.BeforeDefaultTexture()});
    }
  });
  Run.Finish();

  filer << Attributes;
  filer << MediaCount();
  for (int i = 0; i < MediaCount(); ++i)
    filer << Media(i)->Name();
  filer << (FRenderCamera != nullptr ? FRenderCamera->Name() : std::string());
  filer << (FDefaultTexture != nullptr ? FDefaultTexture->Name() : std::string());
  // The top-level models written before the default texture, last and only when there are any,
  // so that older files (and a scene without them) read and write as before. After them, again
  // only when there are any, the top-level models made under an earlier default texture, each
  // with the name of that texture, and after those the named attributes made before the
  // default texture; each list is written also when it is empty if a later one is written. Last
  // of all, only when it is set, the language version the scene was made under. Both lists of
  // models are gathered as the names are written: a scene of many thousands is walked once.
  std::vector<std::string> BeforeDefault;
  std::vector<std::pair<std::string, std::string>> MadeUnder;
  filer << Models;
  const int NotedCount = static_cast<int>(Noted.size());
  for (const PNotedModel &Model : Noted) {
    filer << Model.Name;
    if (Model.BeforeDefault)
      BeforeDefault.push_back(Model.Name);
    if (Model.MadeUnder != nullptr)
      MadeUnder.emplace_back(Model.Name, Model.MadeUnder->Name());
  }
  // The models not noted were written long before, and each is elsewhere in memory: the one a
  // few places on is asked for while this one is read, so that the waits overlap. What is read
  // here of a model (its name and the two marks) lies in its first two lines of memory: only
  // those are asked for, so that the processor's few outstanding fetches reach further ahead.
  constexpr int Ahead = 16;
  constexpr int Lines = 2;
  for (int i = NotedCount; i < Models; ++i) {
    if (i + Ahead < Models) {
      const char *Next = reinterpret_cast<const char *>(Children(i + Ahead));
      for (int At = 0; At < Lines * 64; At += 64)
        __builtin_prefetch(Next + At);
    }
    const PModel *Model = Children(i);
    filer << Model->Name();
    if (Model->BeforeDefaultTexture())
      BeforeDefault.push_back(Model->Name());
    if (Model->MadeUnderDefault() != nullptr)
      MadeUnder.emplace_back(Model->Name(), Model->MadeUnderDefault()->Name());
  }
  std::vector<std::string> AttributesBeforeDefault;
  Attributes.ForEach([&AttributesBeforeDefault](const POpticalAttribute *Attribute) {
    if (Attribute->BeforeDefaultTexture())
      AttributesBeforeDefault.push_back(Attribute->Name());
  });
  const bool Versioned = FLanguageVersion > 0.0;
  if (!BeforeDefault.empty() || !MadeUnder.empty() || !AttributesBeforeDefault.empty() ||
      Versioned) {
    filer << static_cast<int>(BeforeDefault.size());
    for (const std::string &ModelName : BeforeDefault)
      filer << ModelName;
  }
  if (!MadeUnder.empty() || !AttributesBeforeDefault.empty() || Versioned) {
    filer << static_cast<int>(MadeUnder.size());
    for (const auto &[ModelName, TextureName] : MadeUnder)
      filer << ModelName << TextureName;
  }
  if (!AttributesBeforeDefault.empty() || Versioned) {
    filer << static_cast<int>(AttributesBeforeDefault.size());
    for (const std::string &AttributeName : AttributesBeforeDefault)
      filer << AttributeName;
  }
  if (Versioned)
    filer << FLanguageVersion;

  if (filer.HighestKeyWritten() >= FFrameCount) {
    const int HoldingKeys = FrameCountHoldingKeys();
    if (HoldingKeys != FFrameCount)
      filer.PatchInt(FrameCountAt, HoldingKeys);
  }
}

void PScene::Load(PFiler &filer) {
  PFactories &Factories = PFactories::Factories();
  // Every model this load makes. Until a parent takes it, nothing owns it: a damaged file may
  // leave it so, and then it must be freed here rather than stay in the scene's indexes.
  std::vector<PModel *> Created;

  // Names the new model provisionally, enters it in the scene and reads its chunk; the chunk
  // carries the name it keeps.
  // The levels of models in the tree of each model read, itself included. A model takes its
  // children by the names of models read before it, so their levels are known; a child made by
  // the model itself (a blob's component) holds none.
  std::unordered_map<const PModel *, int> Levels;
  auto CheckNesting = [&](PModel &Model) {
    PObject::PInterface &Tree = Model.Interface();
    int Depth = 1;
    for (int i = 0; i < Tree.ChildCount(); ++i) {
      const auto Found = Levels.find(Tree.Children(i));
      Depth = std::max(Depth, 1 + (Found != Levels.end() ? Found->second : 1));
    }
    if (Depth > MaxNestingDepth)
      throw PNestingTooDeep("RVLScene", __LINE__,
                            "too deeply nested objects (more than " +
                                std::to_string(MaxNestingDepth) + " levels)",
                            Model.Identifier());
    Levels.emplace(&Model, Depth);
  };

  auto ReadModel = [&](std::unique_ptr<PModel> Made) {
    PModel *Model = Made.get();
    Created.push_back(Model);
    Made.release();
    Model->SetName(FIdentifiersList.MakeUniqueValidIdentifier("autonamed", false));
    Model->SetScene(this);
    filer >> *Model;
    CheckNesting(*Model);
    filer.PushModel(Model);
  };

  auto ReadAttribute = [&](std::uint32_t Id) {
    std::unique_ptr<PPersistent> Made(Factories.OpticalFactories().Create(Id));
    auto *Attribute = dynamic_cast<POpticalAttribute *>(Made.get());
    RVL_CHECK_TEXT(Attribute != nullptr, "Attribute != NULL");
    Attribute->SetName(FIdentifiersList.MakeUniqueValidIdentifier("autonamed", false));
    // Adds the attribute to the collection of its kind, which must hold its class.
    auto AddTo = [&](auto &Collection) {
      using Element = std::remove_pointer_t<decltype(Collection[0])>;
      auto *Typed = dynamic_cast<Element *>(Attribute);
      RVL_CHECK_TEXT(Typed != nullptr, "Element != NULL");
      Collection.Add(Typed);
    };
    switch (Id) {
    case idMaterial:
      AddTo(Attributes.Materials);
      break;
    case idPigment:
      AddTo(Attributes.Pigments);
      break;
    case idColorMap:
      AddTo(Attributes.ColorMaps);
      break;
    case idPigmentMap:
      AddTo(Attributes.PigmentMaps);
      break;
    case idFinish:
      AddTo(Attributes.Finishes);
      break;
    case idPatternedTexture:
    case idMaterialMapTexture: {
      auto *Element = dynamic_cast<PCustomPatternedTexture *>(Attribute);
      RVL_CHECK_TEXT(Element != nullptr, "Element != NULL");
      Attributes.Textures.Add(Element);
      break;
    }
    case idNonPatternedTexture: {
      auto *Element = dynamic_cast<PNonPatternedTexture *>(Attribute);
      RVL_CHECK_TEXT(Element != nullptr, "Element != NULL");
      Attributes.Textures.Add(Element);
      break;
    }
    case idInterior:
      AddTo(Attributes.Interiors);
      break;
    case idMedia:
      AddTo(Attributes.Medias);
      break;
    case idDensity:
      AddTo(Attributes.Densities);
      break;
    case idSlopeMap:
      AddTo(Attributes.SlopeMaps);
      break;
    case idNormal:
      AddTo(Attributes.Normals);
      break;
    case idTextureMap:
      AddTo(Attributes.TextureMaps);
      break;
    case idNormalMap:
      AddTo(Attributes.NormalMaps);
      break;
    case idDensityMap:
      AddTo(Attributes.DensityMaps);
      break;
    default:
      RVL_UNREACHABLE();
    }
    // The collection owns it now.
    Made.release();
    filer >> *Attribute;
  };

  auto ReadBody = [&]() {
    FLayersManager.Clear();
    PObject::Load(filer);
    filer >> FLayersManager;
    filer >> FName;
    int Handness = 0;
    filer >> Handness;
    FHandness = Handness > 0 ? shLeftHanded : shRightHanded;
    int FrameCount = 0;
    filer >> FrameCount;
    SetFrameCount(FrameCount);
    filer >> FBackground;

    // The settings, each at most once and in this order. A setter hands the setting it replaces
    // back to its caller, which deletes it.
    auto ReadSetting = [&](auto *&Held, auto Set, std::uint32_t Id) {
      using T = std::remove_reference_t<decltype(*Held)>;
      std::unique_ptr<T> Setting = CreateProperty<T>(Id);
      T *Old = Held;
      (this->*Set)(Setting.get());
      Setting.release();
      delete Old;
      filer >> *Held;
    };
    if (filer.LookAheadNextChunkId() == idRadiosity)
      ReadSetting(FRadiosity, &PScene::SetRadiosity, idRadiosity);
    if (filer.LookAheadNextChunkId() == idPhotonMap)
      ReadSetting(FPhotonMap, &PScene::SetPhotonMap, idPhotonMap);
    if (filer.LookAheadNextChunkId() == idGlobalSettings)
      ReadSetting(FGlobalSettings, &PScene::SetGlobalSettings, idGlobalSettings);
    if (filer.FileVersion() >= RenderSettingsSinceVersion &&
        filer.LookAheadNextChunkId() == idRenderSettings)
      ReadSetting(FRenderSettings, &PScene::SetRenderSettings, idRenderSettings);
    // Older files kept the scene's comment here.
    if (filer.FileVersion() <= LateCommentUntilVersion &&
        filer.LookAheadNextChunkId() == idComment) {
      std::unique_ptr<PComment> NewComment = CreateProperty<PComment>(idComment);
      filer >> *static_cast<PObjectProperty *>(NewComment.get());
      PComment *Old = Comment();
      SetComment(NewComment.get());
      NewComment.release();
      delete Old;
    }

    // The named items, in the dependency order they were saved in.
    for (;;) {
      const std::uint32_t Id = filer.LookAheadNextChunkId();
      if (filer.IsAttributeChunkId(Id)) {
        ReadAttribute(Id);
      } else if (IsSceneModelChunkId(filer, Id)) {
        ReadModel(std::unique_ptr<PModel>(Factories.ModelFactories().Create(Id)));
      } else if (Id == idShapePluginItem) {
        const PShapePluginHeader Header = filer.LookAheadShapePluginHeader();
        PShapePluginFactoryCollection &Plugins = Factories.ShapePluginFactories();
        if (Plugins.IsFactoryInstalled(Header.PluginIdentifier(), Header.Version(),
                                       Header.OldestCompatibleVersion())) {
          ReadModel(std::unique_ptr<PModel>(Plugins.Create(Header.PluginIdentifier())));
        } else {
          // References to the shape resolve to nothing from here on.
          filer.SkipChunk();
          filer.PushMissingShapePluginItem(Header.ObjectName());
        }
      } else if (Id == idSphericalBlobComponent || Id == idCylindricalBlobComponent) {
        // Files of that one version held blob components here too; they are read and dropped.
        SceneCheck(filer.FileVersion() == TopLevelBlobComponentsVersion, "F.FileVersion() == 10080",
                   __LINE__);
        std::unique_ptr<PModel> Component(Factories.ModelFactories().Create(Id));
        Component->SetName(FIdentifiersList.MakeUniqueValidIdentifier("autonamed", false));
        Component->SetScene(this);
        filer >> *Component;
        Component->SetScene(nullptr);
      } else {
        break;
      }
    }

    // The collections' chunk restores the user's order of the attributes read above.
    filer >> Attributes;

    int Count = 0;
    filer >> Count;
    for (int i = 0; i < Count; ++i) {
      std::string MediaName;
      filer >> MediaName;
      PMedia *MyMedia = Attributes.Medias[MediaName];
      SceneCheck(MyMedia != nullptr, "MyMedia != NULL", __LINE__);
      AddMedia(MyMedia);
    }

    std::string CameraName;
    filer >> CameraName;
    if (!CameraName.empty()) {
      SetRenderCamera(FCameras[CameraName]);
      SceneCheck(FRenderCamera != nullptr, "FRenderCamera != NULL", __LINE__);
    }

    std::string TextureName;
    filer >> TextureName;
    if (!TextureName.empty()) {
      SetDefaultTexture(Attributes.Textures.NonPatternedTextures()[TextureName]);
      SceneCheck(DefaultTexture() != nullptr, "DefaultTexture() != NULL", __LINE__);
    }

    filer >> Count;
    for (int i = 0; i < Count; ++i) {
      std::string ModelName;
      filer >> ModelName;
      // Null for a plug-in shape that was skipped: its place is passed over.
      if (PModel *Model = filer.GetModel(ModelName))
        AddChild(Model);
    }

    // The lists stored after the models, each its length and then its names: no longer than
    // what is left of the chunk.
    auto ListLength = [&filer]() {
      int Length = 0;
      filer >> Length;
      SceneCheck(Length >= 0 && static_cast<std::uint64_t>(Length) <= filer.BytesLeftInChunk(),
                 "Count <= BytesLeftInChunk()", __LINE__);
      return Length;
    };
    // Older files end here: every model takes the default texture.
    if (filer.BytesLeftInChunk() > 0) {
      Count = ListLength();
      for (int i = 0; i < Count; ++i) {
        std::string ModelName;
        filer >> ModelName;
        PModel *Model = filer.GetModel(ModelName);
        if (Model != nullptr && Model->Parent() == this)
          Model->SetBeforeDefaultTexture(true);
      }
    }
    // Files without models made under an earlier default end here.
    if (filer.BytesLeftInChunk() > 0) {
      Count = ListLength();
      for (int i = 0; i < Count; ++i) {
        std::string ModelName;
        std::string EarlierName;
        filer >> ModelName >> EarlierName;
        PNonPatternedTexture *Earlier = Attributes.Textures.NonPatternedTextures()[EarlierName];
        if (Earlier == nullptr)
          RVL_THROW_FILER("unknown default texture " + EarlierName + " of model " + ModelName,
                          idScene, idScene, idScene);
        // A plug-in shape that was skipped has no model to take it.
        PModel *Model = filer.GetModel(ModelName);
        if (Model != nullptr && Model->Parent() == this)
          Model->SetMadeUnderDefault(Earlier);
      }
    }
    // Files without attributes made before the default texture end here.
    if (filer.BytesLeftInChunk() > 0) {
      Count = ListLength();
      for (int i = 0; i < Count; ++i) {
        std::string AttributeName;
        filer >> AttributeName;
        POpticalAttribute *Attribute = Attributes[AttributeName];
        if (Attribute == nullptr)
          RVL_THROW_FILER("unknown attribute " + AttributeName + " made before the default texture",
                          idScene, idScene, idScene);
        Attribute->SetBeforeDefaultTexture(true);
      }
    }
    // Files of scenes made in the modeler end here: they keep its own version.
    FLanguageVersion = 0.0;
    if (filer.BytesLeftInChunk() > 0) {
      double Version = 0.0;
      filer >> Version;
      // Beyond what SetLanguageVersion keeps: a larger one in a file is damage.
      if (!(Version >= 0.0 && Version <= MaxLanguageVersion))
        RVL_THROW_FILER("invalid language version " + std::to_string(Version), idScene, idScene,
                        idScene);
      FLanguageVersion = Version;
    }

    // A model that no parent took would stay in the scene's indexes, owned by nothing.
    for (PModel *Model : Created)
      if (Model->Parent() == nullptr)
        RVL_THROW_FILER("model without parent: " + Model->Name(), Model->Identifier(), idScene,
                        idScene);
  };

  try {
    ReadBody();
  } catch (...) {
    FreeParentlessModels(Created);
    throw;
  }
}

} // namespace RVL
