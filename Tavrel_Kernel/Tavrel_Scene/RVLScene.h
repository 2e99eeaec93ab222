#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLEvaluatedChildren.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace RVL {

class PCamera;
class PFileDependencyReport;
class PFog;
class PRainbow;
class PSkySphere;
class PGlobalSettings;
class PProgressReporter;
class PLight;
class PNonPatternedTexture;
class POpticalAttribute;
class PPatch;
class PSpline;
class PPhotonMap;
class PPovStream;
class PRadiosity;
class PRenderSettings;
class PScriptSanityCheckReport;

// The root of everything a user builds: the top-level models of the scene tree, the indexes of
// every model and every named optical, the scene-wide POV-Ray settings, the background, the scene
// media, the default texture, the render camera, the animation frames, the layers and the
// identifiers in use. Every edit, save, load, draw and export of a scene goes through it.
//
// The scene owns its top-level models, its four settings properties, its collections, its
// identifiers list and its layers. The render camera, the media and the default texture are items
// held elsewhere in the scene; it refers to them as its subjects, so that whatever it names is
// declared before the scene's statements use it, and it lets go of them when they go away.
class TAVREL3D_KERNEL_API PScene : public PObject {
public:
  enum Scene_Handness : std::uint8_t { shRightHanded = 0, shLeftHanded = 1 };

  // The root of the program's scene tree: it takes every kind of top-level model and the four
  // settings properties, and can never be moved, deleted or cloned.
  class TAVREL3D_KERNEL_API PInterface : public PObject::PInterface {
  public:
    PInterface(PScene &AOwner, const PObjectInterfaceInfo &AInfo);
    // Copies rhs's class information and takes the new owner.
    PInterface(PScene &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    std::string Caption() const override;
    int ImageIndex() const override;
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Fails the check "false": a scene has no parent.
    void DetachFromParent() override;
    PScene *Scene() override;
    // Every optical, every indexed model (each asked with CheckTexture set), then the radiosity
    // and photon files that are asked for but not named.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // Every optical's and indexed model's files, then the radiosity and photon files read.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;
    // The item's parameters, then the background's red, green and blue channels.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // Renames the scene (PException "invalid identifier: <name>").
    void SetCaption(const std::string &Caption) override;
    // "global settings", "photon map", "radiosity", "render settings"; "rainbow", "sky sphere",
    // "fog", "camera"; then the object's verbs.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    // A settings verb is available while the scene lacks that property; the item verbs always.
    bool GetVerbStatus(const std::string &Verb) const override;
    // Throws PException "a scene cannot be parented".
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;

    // Top-level models of every kind are accepted at any position: the questions clamp Index to
    // 0 .. ChildCount() and answer irOk; the insertions add the model there.
    void InsertLight(int Index, PLight &rhs) override;
    InsertResult CanInsertLight(int Index, PLight &rhs) override;
    void InsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) override;
    InsertResult CanInsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) override;
    void InsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs) override;
    InsertResult CanInsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs) override;
    void InsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &rhs) override;
    InsertResult CanInsertInfiniteParametricSolid(int Index,
                                                  PInfiniteParametricSolid &rhs) override;
    void InsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs) override;
    InsertResult CanInsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs) override;
    void InsertPatch(int Index, PPatch &rhs) override;
    InsertResult CanInsertPatch(int Index, PPatch &rhs) override;
    void InsertLightGroup(int Index, PLightGroup &rhs) override;
    InsertResult CanInsertLightGroup(int Index, PLightGroup &rhs) override;
    void InsertCSG(int Index, PCSG &rhs) override;
    InsertResult CanInsertCSG(int Index, PCSG &rhs) override;
    void InsertFog(int Index, PFog &rhs) override;
    InsertResult CanInsertFog(int Index, PFog &rhs) override;
    void InsertSpline(int Index, PSpline &rhs) override;
    InsertResult CanInsertSpline(int Index, PSpline &rhs) override;
    void InsertCamera(int Index, PCamera &rhs) override;
    InsertResult CanInsertCamera(int Index, PCamera &rhs) override;
    void InsertRainbow(int Index, PRainbow &rhs) override;
    InsertResult CanInsertRainbow(int Index, PRainbow &rhs) override;
    void InsertSkySphere(int Index, PSkySphere &rhs) override;
    InsertResult CanInsertSkySphere(int Index, PSkySphere &rhs) override;
    void InsertCustomReference(int Index, PCustomReference &rhs) override;
    InsertResult CanInsertCustomReference(int Index, PCustomReference &rhs) override;

    // The settings properties: irOccupied while the scene holds another one of the kind;
    // inserting another one throws PException "property overwrite attempt", inserting the one
    // held does nothing.
    void InsertPhotonMap(PPhotonMap &rhs) override;
    Insert_Result CanInsertPhotonMap(PPhotonMap &rhs) override;
    void InsertGlobalSettings(PGlobalSettings &rhs) override;
    Insert_Result CanInsertGlobalSettings(PGlobalSettings &rhs) override;
    void InsertRadiosity(PRadiosity &rhs) override;
    Insert_Result CanInsertRadiosity(PRadiosity &rhs) override;
    void InsertRenderSettings(PRenderSettings &rhs) override;
    Insert_Result CanInsertRenderSettings(PRenderSettings &rhs) override;

    // The global settings, photon map, radiosity and render settings that the scene has, then
    // the object's properties.
    void GetProperties(std::vector<PObjectProperty *> &Properties) const override;
    PModel *Children(int Index) const override;
    int ChildCount() const override;
    // The scene itself.
    PObject *Parent() const override;
    // Fails the check "false".
    void SetScene(PScene *Scene) override;
    // Always drScene: the scene can never be deleted.
    Delete_Result CanDelete(std::set<PItem *> &DependencyRecord, PObject *Root) const override;
    bool CanClone() const override;
    // Throw PException "attempt to clone the scene", "attempt to clone special the scene".
    PObject *Clone() const override;
    PObject *CloneSpecial() const override;

    // The comment block that counts what the scene holds, for the head of its script.
    virtual void ExportSceneInfo(PPovStream &S) const;

  private:
    PScene &FOwner;
  };

  // A new empty scene: no models, media, settings, render camera or default texture; 100
  // frames, frame 0, right-handed, black background, named "scene".
  explicit PScene(const PSceneInterfaceInfo &Info);
  // A scene is never copied: a copy would share nothing of what the scene's items refer to.
  PScene(const PScene &) = delete;
  PScene &operator=(const PScene &) = delete;
  // Deletes the settings properties and the top-level models; lets go of the render camera, the
  // media and the default texture.
  ~PScene() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The scene chunk: its own fields, every named item in dependency order, the attributes
  // collection and the scene's references by name.
  void Save(PFiler &filer) const override;
  // Reads a scene chunk into this scene. Models that the chunk creates but never places in the
  // tree are refused (PFilerException "model without parent: <name>"); when the load fails, the
  // models it created that no parent took are deleted before the exception goes on. A model that
  // would hold more than MaxNestingDepth levels of models, itself included, is refused as it is
  // read (PNestingTooDeep), before any tree deeper than that exists.
  void Load(PFiler &filer) override;

  // The deepest nesting of models that scene files and clipboard contents may hold: a top-level
  // model and 255 levels below it. Saving, exporting, drawing, cloning, evaluating and destroying
  // a model tree recurse once or more per level; under the sanitizers without optimisation the
  // heaviest of them (a CSG evaluation) takes about 1.6 KB of stack a level, the others 200 to 800
  // bytes, so 256 levels use well under half a megabyte of the 8 MB stack, while 10,000 levels
  // already overflow it. The export also grows with the square of the depth (each level indents
  // its children's lines further): about 340 KB of script at 256 levels, 500 MB at 10,000. The
  // importer refuses statements nested deeper than 256 as well, so every scene it builds can be
  // saved and read again.
  static constexpr int MaxNestingDepth = 256;
  // The levels of models in Model's tree, Model included: 1 for a model without children; for
  // the scene, one more than its deepest top-level model's. Walks without recursion, so a tree of
  // any depth is measured.
  static int NestingLevels(const PObject &Model);
  // The level at which a child of Parent stands: 1 under the scene or under nothing, one more than
  // Parent's own level under a model.
  static int ChildLevel(const PObject &Parent);
  // Whether Model's tree, placed under Parent (or moved there), stays within MaxNestingDepth
  // levels, as scene files and clipboard contents must. Every edit that can deepen the tree asks
  // this first and refuses with TooDeeplyNestedText what does not fit; saving refuses so a scene
  // whose NestingLevels pass MaxNestingDepth + 1.
  static bool NestingFits(const PObject &Parent, const PObject &Model);
  static std::string TooDeeplyNestedText();
  static constexpr const char *TooDeeplyNestedCaption = "Too Deeply Nested";
  // The highest frame at which a parameter of Object's tree, Object included, has a key; 0 when
  // none has. Walks without recursion. Parameters is working storage, for a caller that asks
  // of many objects in turn.
  static int HighestKeyedFrame(PObject &Object, std::vector<PParameter *> &Parameters);
  // The same over the whole scene and its named opticals: no frame count of the scene may be at
  // or below it.
  int HighestKeyedFrame();
  // Lets go of a medium, or of the render camera, that goes away.
  void DoRemoveSubject(PItem *Subject) override;
  // The default texture's dependencies, every named optical, the settings' and the top-level
  // models' dependencies; the scene itself is never listed.
  void PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                            std::list<PItem *> &SortedList) override;
  void PushSortSteps(PSortSteps &Steps) override;
  void Notification(PItem *Subject, PNotification Kind) override;
  // Always true.
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override;
  PInterface &Interface() override { return FInterface; }
  // The whole POV-Ray scene file: version, settings, background, the declarations of what is
  // referred to or forced to be declared (in dependency order), media, visible top-level models
  // and the render camera.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveChild(PModel *rhs) override;
  void DoRemoveProperty(PObjectProperty *rhs) override;
  PModel *Children(int Index) const override;
  int ChildCount() const override;
  // True only for the scene itself.
  bool HasAsParent(const PItem *Item) const override;
  // The union of the top-level models' boxes in scene space; Box untouched without models.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  PObject *Parent() const override;
  std::string Name() const override;
  // Draws the models visible in the editor, leaving out those wholly outside the view volume of
  // the current OpenGL matrices (PViewVolume). Every model's selection name is its position in a
  // depth-first walk of the whole tree, hidden and left-out models included.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // The same drawing in parts: draws the top-level models from index First on as Draw does, and
  // stops after the first model that ends with Budget spent. Returns the index of the next
  // model to draw, ChildCount() once all are drawn. Name goes on from where the previous part
  // left it and each part ends with the winding it began with, so that parts drawn under the
  // same matrices, one after another, draw what one Draw draws.
  int DrawModels(const PRenderInfo &Info, int First, const PDrawBudget &Budget, int &Name) const;
  // The same, where a part may also stop inside a group among the models (a CSG object or a
  // light group of many children, PEvaluatedChildren::DrawPart) or inside a blob of many
  // components (PBlob::DrawPart), also one among a group's children: the index returned is then
  // the top-level model's own and Inside says where in it the next part goes on; Inside is empty
  // whenever the next part begins with a model of its own.
  int DrawModels(const PRenderInfo &Info, int First, const PDrawBudget &Budget, int &Name,
                 PDrawPlace &Inside) const;
  // The scene has no transform: both do nothing.
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;

  // The scene media, in export order. The scene refers to each as a subject; it owns none.
  virtual void RemoveMedia(int Index);
  virtual void InsertMedia(int Index, PMedia *rhs);
  virtual void AddMedia(PMedia *rhs);
  int MediaCount() const { return FMediaLayers.Count(); }
  PMedia *Media(int Index) const { return FMediaLayers[Index]; }

  // Writes the two declaration sections of the export; needs the stream's map of textured
  // reference targets (check "S.TexturedReferenceTargets != NULL"). When RendererDefault names a
  // declared copy of the renderer's own default, the earlier default textures that top-level
  // models were made under are declared under it, as they were made, and the scene's #default
  // is given again after each.
  void ExportNeededDeclarations(PPovStream &S, const std::string &RendererDefault = "") const;

  // Frames: Frame and FrameOnEdition stay within 0 .. FrameCount() - 1, FrameCount within
  // 10 .. 10000; setters clamp.
  int Frame() const { return FFrame; }
  void SetFrame(int rhs);
  int FrameOnEdition() const { return FFrameOnEdition; }
  void SetFrameOnEdition(int rhs);
  int FrameCount() const { return FFrameCount; }
  void SetFrameCount(int rhs);
  // The frame count that holds every key: FrameCount(), raised to HighestKeyedFrame() + 1 where
  // a key lies at or past it (no more than the largest frame count). A file is written with it
  // and read back to it, so that a scene whose keys some path left past its last frame saves
  // and opens again, its keys kept.
  int FrameCountHoldingKeys() const;

  Scene_Handness Handness() const { return FHandness; }
  void SetHandness(Scene_Handness rhs);

  // The version of the scene language whose rules the scene was made under, which its export
  // names: 0 for the modeler's own (the export names 3.6), else the version a script ended under
  // (the importer keeps 3.7 and later, whose rules for colours and image files differ).
  // A version past the largest a scene file holds is held at it, one that is negative or no
  // number at all is none (0): a scene saved opens again with the version it was given.
  static constexpr double MaxLanguageVersion = 100.0;
  double LanguageVersion() const { return FLanguageVersion; }
  void SetLanguageVersion(double rhs);

  // Throws PException "invalid identifier: <name>". The scene's own name is not in its
  // identifiers list.
  void SetName(const std::string &rhs);

  // The folder of the scene's file, where the renderer also looks for the outside files that the
  // script names relatively; empty for a scene without file. Never saved.
  const std::string &FileFolder() const { return FFileFolder; }
  void SetFileFolder(const std::string &rhs) { FFileFolder = rhs; }

  // The settings properties. A setter registers the new one and unregisters the old one, which
  // the caller owns from then on; setting the one held does nothing.
  PGlobalSettings *GlobalSettings() const { return FGlobalSettings; }
  void SetGlobalSettings(PGlobalSettings *rhs);
  PPhotonMap *PhotonMap() const { return FPhotonMap; }
  void SetPhotonMap(PPhotonMap *rhs);
  PRadiosity *Radiosity() const { return FRadiosity; }
  void SetRadiosity(PRadiosity *rhs);
  PRenderSettings *RenderSettings() const { return FRenderSettings; }
  void SetRenderSettings(PRenderSettings *rhs);

  // The camera through which the scene is rendered, or null. It must be a camera of the scene
  // (check "rhs == NULL || rhs->Scene() == this"); a camera that leaves the scene or is destroyed
  // stops being it.
  PCamera *RenderCamera() const { return FRenderCamera; }
  void SetRenderCamera(PCamera *rhs);

  // The texture of the script's default texture statement, a non-patterned texture of the
  // scene's texture collection, or null. A texture with a UV mapping is refused with PException
  // "cannot use an uv mapped texture as default texture", and the current one stays.
  PNonPatternedTexture *DefaultTexture() const { return FDefaultTexture; }
  void SetDefaultTexture(PNonPatternedTexture *rhs);

  PLightColorParameter &Background() { return FBackground; }
  const PLightColorParameter &Background() const { return FBackground; }

  // The model of that name: lights first, then light groups, solids, CSG objects, patches,
  // custom references, cameras, splines and fogs; null when none.
  PModel *Model(const std::string &Name) const;
  // The named optical of that name, or null.
  POpticalAttribute *Attribute(const std::string &Name) const;

  // Appends or inserts a top-level model (check "index >= 0 && index <= FModels.Count()"); the
  // scene owns it from then on.
  void AddChild(PModel *rhs);
  void InsertChild(int Index, PModel *rhs);
  // Takes every model of Models, each a top-level model of this scene (check "Model->Parent() ==
  // this", nothing changed when one is not), out of the child list in one pass, as RemoveChild
  // takes one: none is deleted and each keeps its scene. For the importer's drop of tens of
  // thousands of unused declarations, which one by one would move the rest of the list each time.
  void RemoveChildren(const std::vector<PModel *> &Models);
  // The places of the top-level child list searched or moved by removals so far: it grows with
  // the models removed and the list's length, so tests hold it against them.
  std::size_t ChildListSteps() const { return FChildListSteps; }

  // Deletes every model of the scene and then every named optical attribute, in time linear in
  // their number (half a million objects of a runaway import go in seconds, not minutes): the
  // trees given to DeleteWithScene, then the top-level models from the last, each with its tree,
  // each model leaving the scene's indexes and identifiers in constant time. Reporter counts
  // those trees, the top-level models and the attributes and is told after each one; a cancel
  // asked through it is not followed, since a scene half cleared helps no one. The settings, the
  // layers and the name stay.
  void Clear(PProgressReporter &Reporter);
  // Clears as Clear does until Deadline passes, between one top-level model or attribute and
  // the next, or one model of a tree given to DeleteWithScene and the next (at least one goes),
  // and answers whether the scene is empty: a window tears a large scene down in pieces between
  // its events. The scene is whole after each call, only smaller.
  bool ClearUntil(std::chrono::steady_clock::time_point Deadline);
  // Takes over Model, a tree whose models were joined to the scene (named, indexed) but which is
  // not in the scene's tree, as an import leaves the construct it was building when it is
  // cancelled and the scene is to go: the scene deletes it, in Clear and ClearUntil before its
  // top-level models (ClearUntil a model at a time, the leaves first, so that a window tears a
  // union of a million boxes down between its events), else in its destructor, which lets go
  // of nothing one by one. Until then its models keep their names and their places in the
  // indexes. Throws std::bad_alloc, and then Model is still the caller's.
  void DeleteWithScene(PModel *Model);

  PIdentifiersList &IdentifiersList() { return FIdentifiersList; }
  const PIdentifiersList &IdentifiersList() const { return FIdentifiersList; }
  // The indexes of the models of each kind, at any depth of the tree.
  PSolids &Solids() { return FSolids; }
  const PSolids &Solids() const { return FSolids; }
  PModelCollection<PPatch> &Patches() { return FPatches; }
  const PModelCollection<PPatch> &Patches() const { return FPatches; }
  PModelCollection<PLight> &Lights() { return FLights; }
  const PModelCollection<PLight> &Lights() const { return FLights; }
  PModelCollection<PLightGroup> &LightGroups() { return FLightGroups; }
  const PModelCollection<PLightGroup> &LightGroups() const { return FLightGroups; }
  PModelCollection<PCSG> &CSGs() { return FCSGs; }
  const PModelCollection<PCSG> &CSGs() const { return FCSGs; }
  PModelCollection<PCamera> &Cameras() { return FCameras; }
  const PModelCollection<PCamera> &Cameras() const { return FCameras; }
  PModelCollection<PRainbow> &Rainbows() { return FRainbows; }
  const PModelCollection<PRainbow> &Rainbows() const { return FRainbows; }
  PModelCollection<PSkySphere> &SkySpheres() { return FSkySpheres; }
  const PModelCollection<PSkySphere> &SkySpheres() const { return FSkySpheres; }
  PModelCollection<PFog> &Fogs() { return FFogs; }
  const PModelCollection<PFog> &Fogs() const { return FFogs; }
  PModelCollection<PSpline> &Splines() { return FSplines; }
  const PModelCollection<PSpline> &Splines() const { return FSplines; }
  PModelCollection<PCustomReference> &CustomReferences() { return FCustomReferences; }
  const PModelCollection<PCustomReference> &CustomReferences() const { return FCustomReferences; }

  PLayersManager &LayersManager() { return FLayersManager; }
  const PLayersManager &LayersManager() const { return FLayersManager; }

  // The per-kind model indexes register themselves here when they are built, so that a model
  // destroyed in the scene can be unlisted from all of them.
  void RegisterCollection(PCustomModelCollection *Collection);
  void UnregisterCollection(PCustomModelCollection *Collection);
  // Takes a model that is being destroyed out of every index of the scene and its name out of
  // the identifiers list, in constant time. Nothing is done while the scene itself is being
  // destroyed.
  void ForgetModel(const PModel *Model);
  // The work of the scene's indexes so far (the sum of their Steps): it grows with the number of
  // models that entered and left the scene, never with its square.
  std::size_t IndexSteps() const;

private:
  // The scene's walk, the items in the order PushNamedItemsInSortedDependencyList gives them.
  // When Declared is given, the declarations' shortcut: a top-level model that
  // is not Declared and has no children, properties or subjects is passed over. Such a model
  // places nothing but itself, so the declared items keep the order the whole walk gives them.
  std::vector<PItem *> SortedDependencyList(const std::set<PItem *> *Declared);
  // The whole walk's items handed to Each in that order, each as it is placed.
  void ForEachInDependencyOrder(const std::function<void(PItem *)> &Each);
  void PushSceneSortSteps(PSortSteps &Steps, const std::set<PItem *> *Declared);

  Scene_Handness FHandness;
  int FFrame;
  int FFrameOnEdition;
  int FFrameCount;
  PPhotonMap *FPhotonMap;
  PRadiosity *FRadiosity;
  PRenderSettings *FRenderSettings;
  PCamera *FRenderCamera;
  PGlobalSettings *FGlobalSettings;
  std::string FName;
  PModelVector<PModel> FModels;
  std::size_t FChildListSteps = 0;
  PVector<PMedia> FMediaLayers;
  PIdentifiersList FIdentifiersList;
  PLightColorParameter FBackground;
  PNonPatternedTexture *FDefaultTexture;
  PInterface FInterface;
  std::vector<PCustomModelCollection *> FCollections;
  PSolids FSolids;
  PModelCollection<PPatch> FPatches;
  PModelCollection<PLight> FLights;
  PModelCollection<PLightGroup> FLightGroups;
  PModelCollection<PCamera> FCameras;
  PModelCollection<PRainbow> FRainbows;
  PModelCollection<PSkySphere> FSkySpheres;
  PModelCollection<PCSG> FCSGs;
  PModelCollection<PFog> FFogs;
  PModelCollection<PSpline> FSplines;
  PModelCollection<PCustomReference> FCustomReferences;
  bool ClearSome(PProgressReporter *Reporter,
                 const std::chrono::steady_clock::time_point *Deadline);
  // The trees DeleteWithScene took, in the order it took them.
  std::vector<PModel *> FLeftOut;

  bool FTearingDown;
  std::string FFileFolder;
  double FLanguageVersion = 0.0;

public:
  // The scene's fourteen collections of named optical attributes. Declared after the
  // identifiers list, so that the attributes leave it before it goes.
  PAttributesCollection Attributes;

private:
  PLayersManager FLayersManager;
};

} // namespace RVL
