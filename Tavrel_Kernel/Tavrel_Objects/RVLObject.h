#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {

class Matrix4D;
class PBlobComponent;
class PBoundingBox;
class PCamera;
class PComment;
class PCSG;
class PCustomReference;
class PFiniteImplicitSolid;
class PFiniteParametricSolid;
class PFog;
class PGlobalSettings;
class PIk;
class PInfiniteImplicitSolid;
class PInfiniteParametricSolid;
class PLight;
class PLightGroup;
class PLightPhotons;
class PModelColor;
class PObjectProperty;
class PPatch;
class PPhotonMap;
class PPluginInfo;
class PProgressReporter;
class PRadiosity;
class PRainbow;
class PRenderInfo;
class PRenderSettings;
class PShapePhotons;
class PSkySphere;
class PSolidTransform;
class PSpline;
class PTransform;

// The answers of an object interface's CanDelete.
enum Delete_Result : std::uint8_t {
  drOk = 0,              // the object may be deleted
  drReferenced = 1,      // an object outside the deleted subtree refers to it
  drChildReferenced = 2, // a child, at any depth, is referred to from outside the subtree
  drScene = 3            // the scene, which can never be deleted
};

// The base of everything that stands in the scene's object tree: the scene and every model.
//
// An object has properties (items attached to it that are not children: a comment, photons,
// settings, plug-in properties) and children (models). Each is registered with the object while
// its parent is this object; the derived classes that hold properties or children of their own
// kinds keep them and register them here. This class holds and saves the comment and the plug-in
// properties itself, ordered by plug-in caption.
//
// When an object is destroyed only its comment and plug-in properties may still be registered:
// the derived classes must have unregistered everything else (checked).
class TAVREL3D_KERNEL_API PObject : public PSceneItem {
public:
  // The root of the object interfaces through which the program edits any object without knowing
  // its class. Insertion works by double dispatch: a child's InsertTo and CanInsertTo call the
  // parent interface's operation for the child's kind, which the parent overrides for the kinds
  // it accepts; the defaults here refuse (children, special properties) or accept one of each
  // (comment, plug-in property).
  class TAVREL3D_KERNEL_API PInterface : public PSceneItem::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    const PObjectInterfaceInfo &Info() const override;
    // Always itObject.
    Item_Kind ItemKind() const override;
    PObject *Object() override;
    bool HasAsParent(PItem *Item) override;

    virtual void SetCaption(const std::string &Caption) = 0;
    // Throws PException "unknown action: <verb>" for every verb.
    virtual void Execute(const std::string &Verb);
    // Appends the property verbs: a separator, one per installed object-property plug-in, then
    // "comments". Derived interfaces add their own verbs first.
    virtual void LoadVerbs(PObjectVerbs &Verbs) const;
    // Whether the menu entry of Verb is enabled; throws PException "unknown verb: <verb>" for a
    // verb that no interface of the chain knows.
    virtual bool GetVerbStatus(const std::string &Verb) const;
    virtual void UnevaluateParentAndObservers();
    virtual void Unevaluate();
    virtual bool IsEvaluationParticipant(PObject *Object) const;
    virtual bool Evaluated() const;
    // Fills Color with the colour of the object's texture; false (Color untouched) when none.
    virtual bool GetAttributeColor(PModelColor &Color);
    virtual void InsertTo(int Index, PObject::PInterface &Parent) = 0;
    virtual InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) = 0;
    virtual PTransform *Transform() = 0;

    // One pair per child kind: the default insert throws PException "unknown rhs object", the
    // default question answers irNotAccepted at -1.
    virtual void InsertLight(int Index, PLight &rhs);
    virtual InsertResult CanInsertLight(int Index, PLight &rhs);
    virtual void InsertLightGroup(int Index, PLightGroup &rhs);
    virtual InsertResult CanInsertLightGroup(int Index, PLightGroup &rhs);
    virtual void InsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs);
    virtual InsertResult CanInsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs);
    virtual void InsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs);
    virtual InsertResult CanInsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs);
    virtual void InsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &rhs);
    virtual InsertResult CanInsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &rhs);
    virtual void InsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs);
    virtual InsertResult CanInsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs);
    virtual void InsertPatch(int Index, PPatch &rhs);
    virtual InsertResult CanInsertPatch(int Index, PPatch &rhs);
    virtual void InsertSpline(int Index, PSpline &rhs);
    virtual InsertResult CanInsertSpline(int Index, PSpline &rhs);
    virtual void InsertCSG(int Index, PCSG &rhs);
    virtual InsertResult CanInsertCSG(int Index, PCSG &rhs);
    virtual void InsertCustomReference(int Index, PCustomReference &rhs);
    virtual InsertResult CanInsertCustomReference(int Index, PCustomReference &rhs);
    virtual void InsertBlobComponent(int Index, PBlobComponent &rhs);
    virtual InsertResult CanInsertBlobComponent(int Index, PBlobComponent &rhs);
    virtual void InsertRainbow(int Index, PRainbow &rhs);
    virtual InsertResult CanInsertRainbow(int Index, PRainbow &rhs);
    virtual void InsertSkySphere(int Index, PSkySphere &rhs);
    virtual InsertResult CanInsertSkySphere(int Index, PSkySphere &rhs);
    virtual void InsertFog(int Index, PFog &rhs);
    virtual InsertResult CanInsertFog(int Index, PFog &rhs);
    virtual void InsertCamera(int Index, PCamera &rhs);
    virtual InsertResult CanInsertCamera(int Index, PCamera &rhs);

    // One pair per property kind: the special properties are refused by default (insert throws
    // PException "unknown rhs property"); every object takes one comment and one property of
    // each plug-in (a second throws "property overwrite attempt", respectively "plugin property
    // overwrite attempt", and the question answers irOccupied).
    virtual void InsertIk(PIk &rhs);
    virtual Insert_Result CanInsertIk(PIk &rhs);
    virtual void InsertLightPhotons(PLightPhotons &rhs);
    virtual Insert_Result CanInsertLightPhotons(PLightPhotons &rhs);
    virtual void InsertShapePhotons(PShapePhotons &rhs);
    virtual Insert_Result CanInsertShapePhotons(PShapePhotons &rhs);
    virtual void InsertPhotonMap(PPhotonMap &rhs);
    virtual Insert_Result CanInsertPhotonMap(PPhotonMap &rhs);
    virtual void InsertGlobalSettings(PGlobalSettings &rhs);
    virtual Insert_Result CanInsertGlobalSettings(PGlobalSettings &rhs);
    virtual void InsertComment(PComment &rhs);
    virtual Insert_Result CanInsertComment(PComment &rhs);
    virtual void InsertPropertyPlugin(PObjectProperty &rhs);
    virtual Insert_Result CanInsertPropertyPlugin(PObjectProperty &rhs);
    virtual void InsertRadiosity(PRadiosity &rhs);
    virtual Insert_Result CanInsertRadiosity(PRadiosity &rhs);
    virtual void InsertRenderSettings(PRenderSettings &rhs);
    virtual Insert_Result CanInsertRenderSettings(PRenderSettings &rhs);

    // Appends the plug-in properties (in no order to rely on), then the comment.
    virtual void GetProperties(std::vector<PObjectProperty *> &Properties) const;
    // Throws PException "index out of bounds" here: an object without ordered children.
    virtual PModel *Children(int Index) const;
    virtual int ChildCount() const;
    virtual PObject *Parent() const = 0;
    virtual void SetScene(PScene *Scene) = 0;
    // Whether the owner may be deleted as part of deleting the subtree at Root; on
    // drReferenced DependencyRecord holds the items that refer to the owner.
    virtual Delete_Result CanDelete(std::set<PItem *> &DependencyRecord, PObject *Root) const = 0;
    virtual bool CanClone() const = 0;
    virtual PObject *Clone() const = 0;
    // A clone whose references into the cloned subtree point at the cloned models.
    virtual PObject *CloneSpecial() const = 0;
    // Passes the map from source models to their clones on to every child's interface.
    virtual void UpdateReferences(const std::map<const PModel *, PModel *> &Map);
    virtual PSolidTransform *TextureAxisTransform();
    // 0: no texture space; shapes answer 1 (local) or 2 (world).
    virtual int AttributeSpace() const;
    virtual bool Locked() const;
    virtual bool UseTexture();
    virtual bool HasTexture();
    virtual bool FiniteParametricSolidAsActor() const;
    virtual bool FiniteImplicitSolidAsActor() const;
    virtual bool InfiniteParametricSolidAsActor() const;
    virtual bool InfiniteImplicitSolidAsActor() const;
    virtual bool PatchAsActor() const;
    virtual bool CSGAsActor() const;
    virtual bool LightAsActor() const;
    virtual bool LightGroupAsActor() const;
    virtual bool IsLightSource() const;
    virtual bool IsCamera() const;
    virtual bool UseOverrideColor() const;
    virtual void SetOverrideChildrenColor(bool rhs);
    virtual bool OverrideChildrenColor();
    // Counts, over the children visible in the render, the lights and the shapes.
    virtual void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame) const;
    // The target of a reference; null for anything else.
    virtual PModel *Target() const;

    // Whether the object's node is expanded in the program's scene tree; not saved.
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool rhs) { FExpanded = rhs; }
    // Adds the plug-ins that the object and its subtree need: its own class's, its plug-in
    // properties', then its children's.
    void GetPluginInfo(std::set<const PPluginInfo *> &Plugins) const;
    // The same without the children: the object's own class's and its plug-in properties'.
    void GetOwnPluginInfo(std::set<const PPluginInfo *> &Plugins) const;

  protected:
    // The owner as an object.
    PObject &OwnerObject() const;

  private:
    bool FExpanded;
    const PObjectInterfaceInfo &FInfo;
  };

  PObject();
  // Clones the source's comment and plug-in properties; no other property and no child.
  PObject(const PObject &rhs);
  PObject &operator=(const PObject &) = delete;
  // Deletes the comment and the plug-in properties; checks that nothing else is registered.
  ~PObject() noexcept(false) override;

  std::uint32_t Identifier() const override = 0;
  // The comment chunk, then each plug-in property chunk.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // Places the object after everything its properties and children name.
  void PushSortSteps(PSortSteps &Steps) override;
  PInterface &Interface() override = 0;

  // Must unregister rhs and drop every reference the class holds to it.
  virtual void DoRemoveChild(PModel *rhs);
  virtual void DoRemoveProperty(PObjectProperty *rhs);
  // Checks that the object is not yet placed, then places what its properties refer to.
  void PushPropertiesReferencedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                           std::list<PItem *> &SortedList);
  // The same as steps of a sort.
  void PushPropertiesReferencedSortSteps(PSortSteps &Steps);
  // Throws PException "index out of bounds" here: this class keeps no order among its children.
  virtual PModel *Children(int Index) const;
  virtual int ChildCount() const;
  virtual int DescendantCount() const;
  // Whether Item holds the object, at any depth.
  virtual bool HasAsParent(const PItem *Item) const = 0;
  // Leaves Box unchanged here.
  virtual void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const;
  virtual PIk *Ik() const;
  virtual PObject *Parent() const = 0;
  virtual std::string Name() const = 0;
  // Draws the object with Relative's coordinate system current; Name is the selection-name
  // counter.
  virtual void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const = 0;
  virtual void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const = 0;
  virtual void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted,
                                         int Frame) const = 0;
  // The layer colour of Requester when it uses it, else Requester's own colour.
  virtual const PModelColor &GetMeshColor(const PModel *Requester) const;

  // Every registered property, whoever holds it; null when none.
  const std::set<PObjectProperty *> *Properties() const { return FProperties.get(); }
  PComment *Comment() const { return FComment; }
  // Registers rhs (which may fail, the old comment staying) and unregisters the old comment,
  // which the caller owns from then on.
  void SetComment(PComment *rhs);
  // Takes ownership of a property made by a plug-in and files it by plug-in caption.
  void InsertPropertyPlugin(PObjectProperty *rhs);
  // Detaches a registered property; the caller owns it from then on.
  void RemoveProperty(PObjectProperty *rhs);
  // Throw PException "registration failed - owned subject", "registration failed - dependency
  // violation" or "unregistration failed - not owned subject".
  void RegisterProperty(PObjectProperty *rhs);
  void UnregisterProperty(PObjectProperty *rhs);
  // Writes every plug-in property, in caption order.
  void ExportPluginProperty(PPovStream &S) const;
  // The plug-in properties in caption order; null when none.
  const std::list<PObjectProperty *> *PropertyPlugins() const { return FPropertyPlugins.get(); }

  // The properties' part of the sort alone.
  void PushPropertiesSortSteps(PSortSteps &Steps);
  // The object's part of the sort once the object is known not to be placed: its properties, its
  // children not yet placed, then its subjects, with the check that no cycle has placed the
  // object meanwhile. When Kept is given, a child with no children, properties or subjects that
  // is not in Kept is passed over: it would place only itself, so the items in Kept keep the
  // order the whole walk gives them.
  void PushObjectPartSortSteps(PSortSteps &Steps, const std::set<PItem *> *Kept = nullptr);

  // Detaches a registered child; the caller owns it from then on.
  void RemoveChild(PModel *rhs);
  // The bookkeeping of the classes that hold children; same failures as for properties.
  void RegisterChild(PModel *rhs);
  void UnregisterChild(PModel *rhs);
  // Unregisters every child at once, for an owner that is going and has taken its children out
  // of its own list to delete them: each child is left without a parent.
  void UnregisterAllChildren();

protected:
  // The properties and the children: their subjects count as the object's own.
  void PushDependencyParts(std::vector<PItem *> &Parts) const override;
  // The properties, which only carry references: what one of them refers to, the object refers
  // to. The children do not count here.
  void PushReferringParts(std::vector<PItem *> &Referred,
                          std::vector<PItem *> &Carriers) const override;

private:
  std::unique_ptr<std::set<PObjectProperty *>> FProperties;
  std::unique_ptr<std::list<PObjectProperty *>> FPropertyPlugins;
  // A scene's top level holds tens of thousands of children: they stand in an open-addressing
  // set, a word or two each, rather than in a tree node each. Nothing walks them in order.
  std::unique_ptr<PPointerSet<PModel>> FModels;
  PComment *FComment;
};

} // namespace RVL
