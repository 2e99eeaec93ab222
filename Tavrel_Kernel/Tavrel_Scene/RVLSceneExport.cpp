#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSkySphere.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSpline.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <charconv>
#include <list>
#include <map>
#include <set>
#include <string>

namespace RVL {

namespace {

const char *const SectionSeparator =
    "// ****************************************************************************";

// The export states that the scene's export changes, and the identifiers' numbering, put back on
// every way out of it. An item whose export throws must not leave the stream declaring, nor
// pointing at the scene's map of textured reference targets once that map is gone, nor the next
// export numbering its generated identifiers differently.
class PSceneExportGuard {
public:
  PSceneExportGuard(PPovStream &S, const PIdentifiersList &Identifiers)
      : FStream(S), FIdentifiers(Identifiers), FDeclaring(S.Declaring),
        FNonTexturized(S.NonTexturized), FAfterItem(S.AfterItem), FIndentLevel(S.IndentLevel),
        FTargets(S.TexturedReferenceTargets), FPigmentStart(S.DefaultPigmentStart),
        FNormalStart(S.DefaultNormalStart) {}
  PSceneExportGuard(const PSceneExportGuard &) = delete;
  PSceneExportGuard &operator=(const PSceneExportGuard &) = delete;
  ~PSceneExportGuard() {
    FStream.Declaring = FDeclaring;
    FStream.NonTexturized = FNonTexturized;
    FStream.AfterItem = FAfterItem;
    FStream.IndentLevel = FIndentLevel;
    FStream.TexturedReferenceTargets = FTargets;
    FStream.DefaultPigmentStart = FPigmentStart;
    FStream.DefaultNormalStart = FNormalStart;
    FIdentifiers.ResetPostFixesCache();
  }

private:
  PPovStream &FStream;
  const PIdentifiersList &FIdentifiers;
  bool FDeclaring;
  bool FNonTexturized;
  bool FAfterItem;
  int FIndentLevel;
  std::map<const PModel *, std::string> *FTargets;
  std::string FPigmentStart;
  std::string FNormalStart;
};

void WriteSectionBanner(PPovStream &S, const char *Title) {
  S << SectionSeparator << "\n" << Title << "\n" << SectionSeparator << "\n\n";
}

void WriteDefaultTexture(PPovStream &S, const std::string &Texture) {
  S.Indent() << "#" << kwDefault << "{ " << kwTexture << "{ " << Texture << " "
             << "}"
             << " "
             << "}"
             << "\n\n";
}

// The scene's default texture when its #default is written (after its declaration), else null:
// the default in force where the models begin.
const PNonPatternedTexture *WrittenSceneDefault(const PScene &Scene, int Frame) {
  const PNonPatternedTexture *SceneDefault = Scene.DefaultTexture();
  return SceneDefault != nullptr && SceneDefault->MustBeExported(Frame) ? SceneDefault : nullptr;
}

// The default texture a top-level model takes in the export: null for the renderer's own (the
// model was made before any default, or the scene's default is not written), else the scene's
// default or the earlier one the model was made under.
const PNonPatternedTexture *DefaultTextureOf(const PScene &Scene, const PModel &Model, int Frame) {
  if (Model.BeforeDefaultTexture())
    return nullptr;
  const PNonPatternedTexture *Earlier = Model.MadeUnderDefault();
  if (Earlier != nullptr && Earlier != Scene.DefaultTexture() && Earlier->MustBeExported(Frame))
    return Earlier;
  return WrittenSceneDefault(Scene, Frame);
}

// Whether some visible top-level model takes another default than the one in force where the
// models begin: the export then writes the #defaults among the models, and declares a copy of
// the renderer's own default first.
bool ModelsSwitchDefaults(const PScene &Scene, int Frame) {
  const PNonPatternedTexture *InForce = WrittenSceneDefault(Scene, Frame);
  for (int i = 0; i < Scene.ChildCount(); ++i) {
    const PModel *Model = Scene.Children(i);
    if (Model->IsVisibleInRender() && DefaultTextureOf(Scene, *Model, Frame) != InForce)
      return true;
  }
  return false;
}

// The earlier default textures that visible top-level models take, other than the scene's own.
std::set<const PItem *> EarlierDefaultTextures(const PScene &Scene, int Frame) {
  std::set<const PItem *> Earlier;
  for (int i = 0; i < Scene.ChildCount(); ++i) {
    const PModel *Model = Scene.Children(i);
    if (!Model->IsVisibleInRender())
      continue;
    const PNonPatternedTexture *Texture = DefaultTextureOf(Scene, *Model, Frame);
    if (Texture != nullptr && Texture != Scene.DefaultTexture())
      Earlier.insert(Texture);
  }
  return Earlier;
}

// Whether Item is a named attribute made before the default texture, other than the scene's
// default itself: written under the renderer's own default.
bool AttributeMadeBeforeDefault(const PScene &Scene, const PItem *Item) {
  const auto *Attribute = dynamic_cast<const POpticalAttribute *>(Item);
  return Attribute != nullptr && Attribute->BeforeDefaultTexture() &&
         Item != Scene.DefaultTexture();
}

// Whether the scene writes its default texture and some named attribute made before it.
bool AttributesPrecedeTheDefault(const PScene &Scene, int Frame) {
  if (WrittenSceneDefault(Scene, Frame) == nullptr)
    return false;
  for (int i = 0; i < Scene.Attributes.Count(); ++i) {
    const POpticalAttribute *Attribute = Scene.Attributes[i];
    if (AttributeMadeBeforeDefault(Scene, Attribute) && Attribute->MustBeExported(Frame))
      return true;
  }
  return false;
}

// Whether a pattern's transformations, warps or turbulence are there: a pigment or normal that
// starts from it takes them too.
template <class Pattern> bool PatternMoved(const Pattern *Held) {
  return Held != nullptr && (Held->PatternModifierCount() > 0 || Held->Turbulence() != nullptr);
}

// Whether some default texture the export writes (the scene's, or an earlier one that models
// take) has a moved, warped or turbulent pigment (PigmentMoved) or normal (NormalMoved).
void WrittenDefaultsMovePatterns(const PScene &Scene, int Frame, bool &PigmentMoved,
                                 bool &NormalMoved) {
  PigmentMoved = NormalMoved = false;
  std::set<const PItem *> Defaults = EarlierDefaultTextures(Scene, Frame);
  if (const PNonPatternedTexture *SceneDefault = WrittenSceneDefault(Scene, Frame))
    Defaults.insert(SceneDefault);
  for (const PItem *Item : Defaults) {
    const auto *Body = dynamic_cast<const PPlainTextureBody *>(
        static_cast<const PNonPatternedTexture *>(Item)->TextureBody());
    if (Body == nullptr)
      continue;
    PigmentMoved = PigmentMoved || PatternMoved(Body->Pigment());
    NormalMoved = NormalMoved || PatternMoved(Body->Normal());
  }
}

} // namespace

void PScene::ExportPov(PPovStream &S) const {
  std::map<const PModel *, std::string> Targets;
  PSceneExportGuard Guard(S, FIdentifiersList);
  S.NonTexturized = false;
  S.TexturedReferenceTargets = &Targets;

  if (PComment *SceneComment = Comment()) {
    SceneComment->ExportPov(S);
    S << "\n";
  }
  S << "#" << kwVersion << " ";
  if (FLanguageVersion > 0.0) {
    // As the script named it: the shortest text that reads back as the same number.
    char Text[32];
    const std::to_chars_result Written = std::to_chars(Text, Text + sizeof Text, FLanguageVersion);
    S << std::string(Text, Written.ptr) << ";";
  } else {
    S << "3.6;";
  }
  S << "\n\n";

  S.AfterItem = false;
  ExportPluginProperty(S);

  if (FGlobalSettings != nullptr) {
    FGlobalSettings->ExportPov(this, S);
    S << "\n";
  } else if (FRadiosity != nullptr || FPhotonMap != nullptr) {
    S.Indent() << kwGlobalSettings << " "
               << "{"
               << "\n";
    ++S.IndentLevel;
    if (FRadiosity != nullptr)
      FRadiosity->ExportPov(S);
    if (FPhotonMap != nullptr)
      FPhotonMap->ExportPov(S);
    --S.IndentLevel;
    S.Indent() << "}"
               << "\n\n";
  }

  S.Indent() << kwBackground << " { " << kwColor << " ";
  FBackground.ExportPov(S);
  S << " }"
    << "\n\n";

  // Models made under another default than the scene's take the one the renderer had when
  // each was made: the renderer's own (an empty texture, declared before anything else, keeps a
  // copy of it) or an earlier default of the script; attributes made before the default take the
  // renderer's own.
  std::string RendererDefault;
  if (ModelsSwitchDefaults(*this, S.Frame) || AttributesPrecedeTheDefault(*this, S.Frame)) {
    RendererDefault = FIdentifiersList.MakeUniqueValidIdentifier("renderer_default_texture", false);
    S.Indent() << "#" << kwDeclare << " " << RendererDefault << " = " << kwTexture << " { }\n\n";
  }
  // Under a default whose pigment or normal is moved, every pigment or normal block starts from
  // a copy of the renderer's own, declared before any default: what the block holds already
  // includes what it took from the default where it was made.
  bool PigmentMoved = false;
  bool NormalMoved = false;
  WrittenDefaultsMovePatterns(*this, S.Frame, PigmentMoved, NormalMoved);
  if (PigmentMoved) {
    const std::string Start =
        FIdentifiersList.MakeUniqueValidIdentifier("renderer_default_pigment", false);
    S.Indent() << "#" << kwDeclare << " " << Start << " = " << kwPigment << " { }\n\n";
    S.DefaultPigmentStart = Start;
  }
  if (NormalMoved) {
    const std::string Start =
        FIdentifiersList.MakeUniqueValidIdentifier("renderer_default_normal", false);
    S.Indent() << "#" << kwDeclare << " " << Start << " = " << kwNormal << " { }\n\n";
    S.DefaultNormalStart = Start;
  }
  ExportNeededDeclarations(S, RendererDefault);
  S.Declaring = false;

  for (int i = 0; i < FMediaLayers.Count(); ++i)
    S.Indent() << kwMedia << "{ " << FMediaLayers[i]->Name() << " }"
               << "\n";
  if (FMediaLayers.Count() > 0)
    S << "\n";

  // The models in their order, each after the #default it takes whenever that is not the one
  // in force; the declarations leave the scene's own in force.
  const PNonPatternedTexture *InForce = WrittenSceneDefault(*this, S.Frame);
  for (int i = 0; i < FModels.Count(); ++i) {
    if (!FModels[i]->IsVisibleInRender())
      continue;
    const PNonPatternedTexture *Wanted = DefaultTextureOf(*this, *FModels[i], S.Frame);
    if (!RendererDefault.empty() && Wanted != InForce) {
      WriteDefaultTexture(S, Wanted != nullptr ? Wanted->Name() : RendererDefault);
      InForce = Wanted;
    }
    FModels[i]->ExportPov(S);
  }
  // What follows the scene's script takes the scene's default, as it follows the original's.
  if (const PNonPatternedTexture *SceneDefault = WrittenSceneDefault(*this, S.Frame);
      InForce != SceneDefault)
    WriteDefaultTexture(S, SceneDefault != nullptr ? SceneDefault->Name() : RendererDefault);

  if (FRenderCamera != nullptr) {
    S << "\n";
    S.Indent() << kwCamera << "{ " << FRenderCamera->Name() << " }"
               << "\n\n";
  }

  S.AfterItem = true;
  ExportPluginProperty(S);
  // The guard takes the map away from the stream and resets the identifiers' numbering.
}

void PScene::ExportNeededDeclarations(PPovStream &S, const std::string &RendererDefault) const {
  if (S.TexturedReferenceTargets == nullptr)
    FailCheck("S.TexturedReferenceTargets != NULL", "RVLScene", __LINE__);

  const int Frame = S.Frame;
  std::set<PItem *> Referenced;
  std::set<PItem *> ForcedNonVisible;
  // Shapes that a reference with a texture of its own uses while they carry one as well; they
  // are declared a second time without texture.
  std::set<const PModel *> UntexturedTargets;
  // The exported custom references that are declared themselves: asked once the others are.
  std::set<PItem *> ExportedReferences;
  // Every item is asked, and along a chain of references each link's answer is its observer's.
  PExportAnswers Answers(Frame);

  Attributes.ForEach([&Referenced, &Answers](POpticalAttribute *Attribute) {
    if (Attribute->MustBeExported(Answers))
      Referenced.insert(Attribute);
  });
  auto Classify = [&](PModel *Model) {
    if (!Model->MustBeExported(Answers))
      return;
    if (Model->ForceDeclaration() && Model->IsVisibleInRender())
      Referenced.insert(Model);
    else if (!Model->IsObserversRecordEmpty())
      Referenced.insert(Model);
    else if (Model->ForceDeclaration())
      ForcedNonVisible.insert(Model);
    else if (Model->ForceExport() && !Model->IsVisibleInRender())
      ForcedNonVisible.insert(Model);
  };
  for (int i = 0; i < FSolids.Count(); ++i)
    Classify(FSolids[i]);
  for (int i = 0; i < FCSGs.Count(); ++i)
    Classify(FCSGs[i]);
  for (int i = 0; i < FLightGroups.Count(); ++i)
    Classify(FLightGroups[i]);
  for (int i = 0; i < FLights.Count(); ++i)
    Classify(FLights[i]);
  for (int i = 0; i < FSplines.Count(); ++i)
    Classify(FSplines[i]);
  for (int i = 0; i < FPatches.Count(); ++i)
    Classify(FPatches[i]);
  for (int i = 0; i < FCustomReferences.Count(); ++i) {
    PCustomReference *Reference = FCustomReferences[i];
    if (!Reference->MustBeExported(Answers))
      continue;
    if (Reference->IsObserversRecordEmpty() &&
        !(Reference->ForceDeclaration() && Reference->IsVisibleInRender()))
      Reference->PushTargetForUntexturizedDeclaration(UntexturedTargets);
    else
      ExportedReferences.insert(Reference);
    Classify(Reference);
  }
  for (int i = 0; i < FCameras.Count(); ++i)
    Classify(FCameras[i]);
  for (int i = 0; i < FRainbows.Count(); ++i)
    Classify(FRainbows[i]);
  for (int i = 0; i < FFogs.Count(); ++i)
    Classify(FFogs[i]);
  for (int i = 0; i < FSkySpheres.Count(); ++i)
    Classify(FSkySpheres[i]);

  // The declarations follow the dependency order, which only they need: a scene that declares
  // nothing is not walked, and plain top-level models that are not declared are passed over.
  std::vector<PItem *> SortedList;
  if (!Referenced.empty() || !ForcedNonVisible.empty()) {
    std::set<PItem *> Declared(Referenced);
    Declared.insert(ForcedNonVisible.begin(), ForcedNonVisible.end());
    // The walk only reads the scene; it is not const because every item's walk is shared with
    // saving, which may bind what it visits.
    SortedList = const_cast<PScene *>(this)->SortedDependencyList(&Declared);
  }

  if (!Referenced.empty()) {
    for (PItem *Item : ExportedReferences)
      if (Referenced.count(Item) != 0)
        static_cast<PCustomReference *>(Item)->PushTargetForUntexturizedDeclaration(
            UntexturedTargets);
    for (const PModel *Target : UntexturedTargets)
      (*S.TexturedReferenceTargets)[Target] =
          FIdentifiersList.MakeUniqueValidIdentifier(Target->Name(), true);
    WriteSectionBanner(S, "// referenced scene items and forced visible scene items declaration "
                          "begin");
    S.Declaring = true;
    // An earlier default was made under the renderer's own default, not under the scene's, and
    // so was an attribute made before the default.
    std::set<const PItem *> Earlier;
    if (!RendererDefault.empty())
      Earlier = EarlierDefaultTextures(*this, Frame);
    bool SceneDefaultWritten = false;
    for (PItem *Item : SortedList) {
      if (Referenced.count(Item) == 0)
        continue;
      const bool Restore = SceneDefaultWritten && !RendererDefault.empty() &&
                           (Earlier.count(Item) != 0 || AttributeMadeBeforeDefault(*this, Item));
      if (Restore)
        WriteDefaultTexture(S, RendererDefault);
      Item->ExportPov(S);
      if (Item == FDefaultTexture || Restore) {
        WriteDefaultTexture(S, FDefaultTexture->Name());
        SceneDefaultWritten = true;
      }
    }
    S << "\n";
    WriteSectionBanner(S, "// referenced scene items and forced visible scene items declaration "
                          "end");
  }

  if (!ForcedNonVisible.empty()) {
    WriteSectionBanner(S, "// forced non-visible scene items declaration begin");
    S.Declaring = true;
    for (PItem *Item : SortedList)
      if (ForcedNonVisible.count(Item) != 0)
        Item->ExportPov(S);
    S << "\n";
    WriteSectionBanner(S, "// forced non-visible scene items declaration end");
  }
}

void PScene::PInterface::ExportSceneInfo(PPovStream &S) const {
  S << SectionSeparator << "\n";
  S << "// ";
  S.Indent() << "Scene contains:"
             << "\n";

  unsigned int Lights = 0;
  unsigned int Objects = 0;
  CountSceneElements(Lights, Objects, S.Frame);
  auto Visible = [](const auto &Collection) {
    unsigned int Count = 0;
    for (int i = 0; i < Collection.Count(); ++i)
      if (Collection[i]->VisibleInRender())
        ++Count;
    return Count;
  };
  const unsigned int Rainbows = Visible(FOwner.Rainbows());
  const unsigned int SkySpheres = Visible(FOwner.SkySpheres());
  const unsigned int Fogs = Visible(FOwner.Fogs());

  bool Counted = false;
  auto WriteCount = [&](unsigned int Count, const char *One, const char *Many) {
    if (Count == 0)
      return;
    S << "// ";
    S.Indent() << Count << (Count == 1 ? One : Many) << "\n";
    Counted = true;
  };
  WriteCount(Lights, " light source", " light sources");
  WriteCount(Objects, " object", " objects");
  WriteCount(Rainbows, " rainbow", " rainbows");
  WriteCount(SkySpheres, " sky sphere", " sky spheres");
  WriteCount(Fogs, " fog layer", " fog layers");
  if (!Counted) {
    S << "// ";
    S.Indent() << "0 objects"
               << "\n";
  }
  S << "// "
    << "\n";
  S << SectionSeparator << "\n\n";
}

} // namespace RVL
