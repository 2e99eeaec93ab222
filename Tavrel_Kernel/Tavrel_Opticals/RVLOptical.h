#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RVL {

class PCustomOpticalAttribute;
class POpticalAttribute;
class POpticalAttributeModifier;
class POpticalProperty;
class POpticalVerbs;
class PThumbnail;

// The child kinds that an optical's interface can be asked to take, in the order of its
// insertion operations.
class PPigmentBody;
class PNonPatternedTexture;
class PInteriorTexture;
class PCustomPatternedTexture;
class PPatternedTextureBody;
class PNonPatternedTextureBody;
class PMaterialMapTextureBody;
class PPigment;
class PQuickColor;
class PNormal;
class PTextureMap;
class PDensityMap;
class PPigmentMap;
class PNormalMap;
class PNormalBody;
class PDensityBody;
class PWarpTurbulence;
class PWarpRepeat;
class PWarpMapping;
class PWarpBlackHole;
class PTurbulence;
class PPatternTransform;
class PColorMap;
class PSlopeMap;
class PFinish;
class PIridescence;
class PReflection;
class PScattering;
class PWaveModifier;
class PNormalModifier;
class PMaterial;
class PDensity;
class PMedia;
class PInterior;
class PUVMapping;

// The optical answers beside those of Insert_Result: a check of the registration rules refuses
// the child (the same answer as irDependencyViolation), or a rule of the particular class
// forbids it.
inline constexpr Insert_Result irNotAllowed = irDependencyViolation;
inline constexpr Insert_Result irForbidden = static_cast<Insert_Result>(4);

// The base of everything that describes how a surface or a volume looks, and of the scene's
// collections of named attributes. An optical keeps a registry of the opticals it holds as
// children; the concrete class keeps each child in a slot or list of its own and deletes it. The
// registration rules keep the opticals a tree and keep references between named attributes free
// of cycles; a refused registration throws PException and changes nothing.
class TAVREL3D_KERNEL_API POptical : public PSceneItem {
public:
  // The editors' view of an optical: captions, children, insertion by kind through double
  // dispatch (the child's InsertTo calls the parent's Insert<Kind>), verbs and preview.
  class TAVREL3D_KERNEL_API PInterface : public PSceneItem::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    const POpticalInterfaceInfo &Info() const override;
    Item_Kind ItemKind() const override;
    PScene *Scene() override;
    POptical *Optical() override;
    bool HasAsParent(PItem *Item) override;
    // No optical carries out a verb itself: throws PException "unknown action <verb>".
    virtual void Execute(const std::string &Verb);
    virtual void LoadVerbs(POpticalVerbs &Verbs) const;
    // Whether the verb can be used now; a verb that no class knows throws PException
    // "unknown verb <verb>".
    virtual bool GetVerbStatus(const std::string &Verb) const;
    virtual PThumbnail *Thumbnail();
    virtual bool Evaluated() const;
    virtual bool CanPreview() const;
    // Forgets the preview of the owner and of every texture or material that depends on it.
    virtual void Unevaluate();
    virtual void UnevaluateParentAndObservers();
    virtual bool IsEvaluationParticipant(POptical *rhs) const;
    virtual void ExportForPreview(PPovStream &S);

    // The first half of the double dispatch: asks Parent's operation for the owner's kind.
    virtual void InsertTo(int Index, PInterface &Parent) = 0;
    virtual InsertResult CanInsertTo(int Index, PInterface &Parent) = 0;

    // One pair per child kind. The base takes nothing: Insert<Kind> throws PException "unknown
    // rhs attribute", CanInsert<Kind> answers irNotAccepted at -1.
    virtual void InsertPigmentBody(int Index, PPigmentBody &rhs);
    virtual InsertResult CanInsertPigmentBody(int Index, PPigmentBody &rhs);
    virtual void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs);
    virtual InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs);
    virtual void InsertInteriorTexture(int Index, PInteriorTexture &rhs);
    virtual InsertResult CanInsertInteriorTexture(int Index, PInteriorTexture &rhs);
    virtual void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs);
    virtual InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs);
    virtual void InsertPatternedTextureBody(int Index, PPatternedTextureBody &rhs);
    virtual InsertResult CanInsertPatternedTextureBody(int Index, PPatternedTextureBody &rhs);
    virtual void InsertNonPatternedTextureBody(int Index, PNonPatternedTextureBody &rhs);
    virtual InsertResult CanInsertNonPatternedTextureBody(int Index, PNonPatternedTextureBody &rhs);
    virtual void InsertMaterialMapTextureBody(int Index, PMaterialMapTextureBody &rhs);
    virtual InsertResult CanInsertMaterialMapTextureBody(int Index, PMaterialMapTextureBody &rhs);
    virtual void InsertPigment(int Index, PPigment &rhs);
    virtual InsertResult CanInsertPigment(int Index, PPigment &rhs);
    virtual void InsertQuickColor(int Index, PQuickColor &rhs);
    virtual InsertResult CanInsertQuickColor(int Index, PQuickColor &rhs);
    virtual void InsertNormal(int Index, PNormal &rhs);
    virtual InsertResult CanInsertNormal(int Index, PNormal &rhs);
    virtual void InsertTextureMap(int Index, PTextureMap &rhs);
    virtual InsertResult CanInsertTextureMap(int Index, PTextureMap &rhs);
    virtual void InsertDensityMap(int Index, PDensityMap &rhs);
    virtual InsertResult CanInsertDensityMap(int Index, PDensityMap &rhs);
    virtual void InsertPigmentMap(int Index, PPigmentMap &rhs);
    virtual InsertResult CanInsertPigmentMap(int Index, PPigmentMap &rhs);
    virtual void InsertNormalMap(int Index, PNormalMap &rhs);
    virtual InsertResult CanInsertNormalMap(int Index, PNormalMap &rhs);
    virtual void InsertNormalBody(int Index, PNormalBody &rhs);
    virtual InsertResult CanInsertNormalBody(int Index, PNormalBody &rhs);
    virtual void InsertDensityBody(int Index, PDensityBody &rhs);
    virtual InsertResult CanInsertDensityBody(int Index, PDensityBody &rhs);
    virtual void InsertWarpTurbulence(int Index, PWarpTurbulence &rhs);
    virtual InsertResult CanInsertWarpTurbulence(int Index, PWarpTurbulence &rhs);
    virtual void InsertWarpRepeat(int Index, PWarpRepeat &rhs);
    virtual InsertResult CanInsertWarpRepeat(int Index, PWarpRepeat &rhs);
    virtual void InsertWarpMapping(int Index, PWarpMapping &rhs);
    virtual InsertResult CanInsertWarpMapping(int Index, PWarpMapping &rhs);
    virtual void InsertWarpBlackHole(int Index, PWarpBlackHole &rhs);
    virtual InsertResult CanInsertWarpBlackHole(int Index, PWarpBlackHole &rhs);
    virtual void InsertTurbulence(int Index, PTurbulence &rhs);
    virtual InsertResult CanInsertTurbulence(int Index, PTurbulence &rhs);
    virtual void InsertPatternTransform(int Index, PPatternTransform &rhs);
    virtual InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs);
    virtual void InsertColorMap(int Index, PColorMap &rhs);
    virtual InsertResult CanInsertColorMap(int Index, PColorMap &rhs);
    virtual void InsertSlopeMap(int Index, PSlopeMap &rhs);
    virtual InsertResult CanInsertSlopeMap(int Index, PSlopeMap &rhs);
    virtual void InsertFinish(int Index, PFinish &rhs);
    virtual InsertResult CanInsertFinish(int Index, PFinish &rhs);
    virtual void InsertIridescence(int Index, PIridescence &rhs);
    virtual InsertResult CanInsertIridescence(int Index, PIridescence &rhs);
    virtual void InsertReflection(int Index, PReflection &rhs);
    virtual InsertResult CanInsertReflection(int Index, PReflection &rhs);
    virtual void InsertScattering(int Index, PScattering &rhs);
    virtual InsertResult CanInsertScattering(int Index, PScattering &rhs);
    virtual void InsertWaveModifier(int Index, PWaveModifier &rhs);
    virtual InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs);
    virtual void InsertNormalModifier(int Index, PNormalModifier &rhs);
    virtual InsertResult CanInsertNormalModifier(int Index, PNormalModifier &rhs);
    virtual void InsertMaterial(int Index, PMaterial &rhs);
    virtual InsertResult CanInsertMaterial(int Index, PMaterial &rhs);
    virtual void InsertDensity(int Index, PDensity &rhs);
    virtual InsertResult CanInsertDensity(int Index, PDensity &rhs);
    virtual void InsertMedia(int Index, PMedia &rhs);
    virtual InsertResult CanInsertMedia(int Index, PMedia &rhs);
    virtual void InsertInterior(int Index, PInterior &rhs);
    virtual InsertResult CanInsertInterior(int Index, PInterior &rhs);
    // A UV mapping has no position among the children.
    virtual void InsertUVMapping(PUVMapping &rhs);
    virtual Insert_Result CanInsertUVMapping(PUVMapping &rhs);

    virtual void GetProperties(std::vector<POpticalProperty *> &Properties) const;
    // The children in display order; the base has none and throws "index out of bounds".
    virtual POptical *Children(int Index) const;
    virtual int ChildCount() const;
    // Map entries are children with a position in the map; only the maps have them. The order
    // of two children: -1, 0 or 1; the base checks that both are children and answers 0.
    virtual int CompareChild(POptical *lhs, POptical *rhs);
    virtual bool IsChildMapEntry(POptical *AChild);
    virtual float GetEntryPosition(POptical *AChild);
    virtual void SetEntryPosition(float APosition, POptical *AChild);
    virtual POptical *Parent() const = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanClone() const = 0;
    virtual POptical *Clone() const = 0;

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool rhs) { FExpanded = rhs; }
    // The registration checks asked in advance, except the one for an existing parent: the owner
    // takes rhs as a child, rhs has no observers, and rhs does not refer to the owner's
    // top-level attribute.
    bool CanInsertAttribute(POpticalAttribute &rhs);
    // The same without the observers test.
    bool CanInsertModifier(POpticalAttributeModifier &rhs);

    POptical &OwnerOptical() const;

  private:
    bool FExpanded;
    const POpticalInterfaceInfo *FInfo;
  };

  POptical();
  // Children are never copied by the base.
  POptical(const POptical &rhs);
  POptical &operator=(const POptical &) = delete;
  // Checks "FCustomAttributes == NULL": the concrete class has let go of every child.
  ~POptical() noexcept(false) override;

  PInterface &Interface() override = 0;
  void PushSortSteps(PSortSteps &Steps) override;

  // Makes rhs a child. Refusals, each before any change: "registration failed - parenthood
  // violation", "- dependency violation", "- owned subject", "- referenced subject"; under a
  // scene collection the name must also be free in the scene's identifiers list.
  virtual void RegisterCustomAttribute(PCustomOpticalAttribute *rhs);
  // Detaches rhs without deleting it; "unregistration failed - not owned subject" when rhs is not
  // a child of this optical.
  void UnregisterCustomAttribute(PCustomOpticalAttribute *rhs);
  // Asks the concrete class to give up rhs (DoRemoveCustomAttribute); rhs goes back to the
  // caller.
  void RemoveCustomAttribute(PCustomOpticalAttribute *rhs);
  // Clears the slot that holds rhs and unregisters it; nothing here.
  virtual void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs);
  virtual bool OkToHaveAsChild(POptical *AChild);
  virtual bool OkToChildHaveUvMapping(POptical *AChild);
  virtual PScene *Scene() const = 0;
  // The children registered below this optical, through all levels. Kept as children come and
  // go, so that asking costs nothing: a save asks it of every named attribute to know how much
  // it will write, and a walk of a scene's tens of thousands of opticals to count them took as
  // long as a fifth of the save beside it.
  virtual int DescendantCount() const;
  // The levels of opticals in this optical's tree, itself included (1 without children).
  int NestingDepth() const;
  // The deepest optical tree that the importer builds: with the session's and the scene's chunks
  // around a named optical and at most two levels of a part's chunks below its deepest optical (a
  // pattern transform's matrix), its file stays within PFiler::MaxChunkNesting, so every scene
  // the importer makes can be saved and read again.
  static constexpr int MaxNestingDepth = 1000;
  // The levels of chunks that Part's tree (an optical's, or an optical property's) takes in a
  // scene file, its own chunk included. Each optical is one chunk within its parent's, but some
  // parts take chunks of their own below it (a body its pattern, a pigment its UV mapping, a
  // material its thumbnail), so the tree is measured by writing it, counting what the reader
  // will count.
  static int ChunkLevels(const PItem &Part);
  // The level of a named optical's chunk in a scene file: within the session's and the scene's.
  static constexpr int NamedChunkLevel = 3;
  // The level of the chunk of a child of Parent (or of a property of Parent) in a scene file:
  // NamedChunkLevel under one of the scene's collections, one more than Parent's own under any
  // other optical (an optical outside a scene stands where it would as a named one). Walks without
  // recursion.
  static int ChildChunkLevel(const POptical &Parent);
  // The deepest chunk level that Part's tree reaches when placed under Parent (or moved there).
  static int ChunkLevelUnder(const POptical &Parent, const PItem &Part);
  // Whether Part's tree (an optical or an optical property), placed under Parent (or moved
  // there), leaves a scene file that the reader opens again: PFiler::ChunkLevelFits, the rule the
  // reader asks of every chunk. Every edit that nests opticals asks this first and refuses with
  // TooDeeplyNestedText what does not fit; saving refuses a scene whose DeepestNamed does not fit.
  static bool NestingFits(const POptical &Parent, const PItem &Part);
  // The scene's named optical whose tree reaches the deepest chunk level in the scene's file, with
  // that level; null and 0 without named opticals.
  static std::pair<const POptical *, int> DeepestNamed(const PScene &Scene);
  // Names the limit and what would pass it: Part, whose tree would reach Levels.
  static std::string TooDeeplyNestedText(const PItem &Part, int Levels);
  // The top-level attribute that this optical is part of, or null.
  virtual POpticalAttribute *GetOpticalAttribute() = 0;

  // Whether this optical is one of its scene's collections of named attributes. Answered by the
  // optical itself, without a walk up the tree: every registration and rename asks it of a parent.
  virtual bool IsSceneCollection() const;
  // Whether this optical holds no child and refers to nothing: such an optical, as every one that a
  // file's reader makes before it reads its chunk, can neither be an ancestor of another nor close
  // a cycle of references, so registering it asks nothing of the optical tree above. Without this,
  // reading a tree cost as many steps up per optical as it stood deep: the square of the depth.
  virtual bool HoldsNothing() const;
  // Whether rhs is registered as a child of this optical.
  bool HasCustomAttribute(const PCustomOpticalAttribute *rhs) const;

protected:
  // The children: their subjects count as the optical's own.
  void PushDependencyParts(std::vector<PItem *> &Parts) const override;
  // The children, which the optical counts as referring to themselves too.
  void PushReferringParts(std::vector<PItem *> &Referred,
                          std::vector<PItem *> &Carriers) const override;
  // The setters of the single-part slots: rhs is registered before the old part is let go, so a
  // refused rhs leaves the slot as it was; the old part is not deleted.
  template <class T> void ReplaceCustomAttribute(T *&Slot, T *rhs) {
    if (rhs == Slot)
      return;
    if (rhs != nullptr)
      RegisterCustomAttribute(rhs);
    if (Slot != nullptr)
      UnregisterCustomAttribute(Slot);
    Slot = rhs;
  }

private:
  // The optical this one is registered under, whose count of descendants counts this one's
  // tree; null here, for an optical that is no child (a collection).
  virtual POptical *RegisteredUnder() const;
  // Adds Change to the count of descendants of this optical and of every one it is under.
  void AddToDescendantCounts(int Change);
  // Calls Visit for each child until it answers true; answers whether one did.
  template <class F> bool AnyCustomAttribute(F Visit) const;
  bool HasNoCustomAttributes() const;

  // The children, however many there are now.
  PCustomOpticalAttribute *const *FewCustomAttributeSlots() const;
  void FreeCustomAttributes();

  // A scene holds a handful of opticals per object (a texture, its body, pigment, finish,
  // pattern transforms), each with at most two children mostly, so the registry costs two words
  // of each: up to two children stand in FTwo; three or four in a block of four (FFour); past
  // that many, every child moves into the set (FMany), which then stays until the last child
  // leaves. The few keep the order they came in, a leaving one's place taken by the last.
  static constexpr int FewCustomAttributes = 4;
  union {
    PCustomOpticalAttribute *FTwo[2] = {nullptr, nullptr};
    PCustomOpticalAttribute **FFour;
    std::set<PCustomOpticalAttribute *> *FMany;
  } FCustomAttributes;
  // How many opticals are registered below this one, through all levels (DescendantCount).
  std::int32_t FDescendantCount = 0;
  // How many the few hold; unused while the set holds them.
  std::uint8_t FFewCustomAttributeCount = 0;
  bool FManyCustomAttributes = false;
};

} // namespace RVL
