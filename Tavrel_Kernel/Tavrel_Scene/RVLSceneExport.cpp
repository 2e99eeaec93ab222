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
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Math/RVLAssertion.h"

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
        FTargets(S.TexturedReferenceTargets) {}
  PSceneExportGuard(const PSceneExportGuard &) = delete;
  PSceneExportGuard &operator=(const PSceneExportGuard &) = delete;
  ~PSceneExportGuard() {
    FStream.Declaring = FDeclaring;
    FStream.NonTexturized = FNonTexturized;
    FStream.AfterItem = FAfterItem;
    FStream.IndentLevel = FIndentLevel;
    FStream.TexturedReferenceTargets = FTargets;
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

// Whether top-level models made before the scene's default texture are written before it: the
// renderer gives the default in force to a shape when the shape's statement is read.
bool DefaultTextureAfterSomeModels(const PScene &Scene, int Frame) {
  const PNonPatternedTexture *Texture = Scene.DefaultTexture();
  if (Texture == nullptr || !Texture->MustBeExported(Frame))
    return false;
  for (int i = 0; i < Scene.ChildCount(); ++i) {
    const PModel *Model = Scene.Children(i);
    if (Model->BeforeDefaultTexture() && Model->IsVisibleInRender())
      return true;
  }
  return false;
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
  S << "#" << kwVersion << " "
    << "3.6;"
    << "\n\n";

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

  // Models made before the default texture take the default the renderer has before the scene
  // gives its own: an empty texture, declared before anything else, keeps a copy of it.
  std::string RendererDefault;
  if (DefaultTextureAfterSomeModels(*this, S.Frame)) {
    RendererDefault = FIdentifiersList.MakeUniqueValidIdentifier("renderer_default_texture", false);
    S.Indent() << "#" << kwDeclare << " " << RendererDefault << " = " << kwTexture << " { }\n\n";
  }
  ExportNeededDeclarations(S);
  S.Declaring = false;

  for (int i = 0; i < FMediaLayers.Count(); ++i)
    S.Indent() << kwMedia << "{ " << FMediaLayers[i]->Name() << " }"
               << "\n";
  if (FMediaLayers.Count() > 0)
    S << "\n";

  if (!RendererDefault.empty()) {
    WriteDefaultTexture(S, RendererDefault);
    for (int i = 0; i < FModels.Count(); ++i)
      if (FModels[i]->IsVisibleInRender() && FModels[i]->BeforeDefaultTexture())
        FModels[i]->ExportPov(S);
    S << "\n";
    WriteDefaultTexture(S, FDefaultTexture->Name());
    for (int i = 0; i < FModels.Count(); ++i)
      if (FModels[i]->IsVisibleInRender() && !FModels[i]->BeforeDefaultTexture())
        FModels[i]->ExportPov(S);
  } else {
    for (int i = 0; i < FModels.Count(); ++i)
      if (FModels[i]->IsVisibleInRender())
        FModels[i]->ExportPov(S);
  }

  if (FRenderCamera != nullptr) {
    S << "\n";
    S.Indent() << kwCamera << "{ " << FRenderCamera->Name() << " }"
               << "\n\n";
  }

  S.AfterItem = true;
  ExportPluginProperty(S);
  // The guard takes the map away from the stream and resets the identifiers' numbering.
}

void PScene::ExportNeededDeclarations(PPovStream &S) const {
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

  for (int i = 0; i < Attributes.Count(); ++i) {
    POpticalAttribute *Attribute = Attributes[i];
    if (Attribute->MustBeExported(Frame))
      Referenced.insert(Attribute);
  }
  auto Classify = [&](PModel *Model) {
    if (!Model->MustBeExported(Frame))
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
    if (!Reference->MustBeExported(Frame))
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
  std::list<PItem *> SortedList;
  if (!Referenced.empty() || !ForcedNonVisible.empty()) {
    std::set<PItem *> Declared(Referenced);
    Declared.insert(ForcedNonVisible.begin(), ForcedNonVisible.end());
    std::set<PItem *> ItemsInList;
    // The walk only reads the scene; it is not const because every item's walk is shared with
    // saving, which may bind what it visits.
    const_cast<PScene *>(this)->PushItemsInSortedDependencyList(ItemsInList, SortedList, &Declared);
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
    for (PItem *Item : SortedList) {
      if (Referenced.count(Item) == 0)
        continue;
      Item->ExportPov(S);
      if (Item == FDefaultTexture)
        WriteDefaultTexture(S, FDefaultTexture->Name());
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
