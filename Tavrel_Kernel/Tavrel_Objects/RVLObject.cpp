/*
 * Keeps the ownership records of a scene object: which child models and properties belong to it,
 * and the parent pointer each of them carries back. Registration and unregistration change the
 * record and the parent pointer together, while the comment pointer and the sorted plug-in list
 * are kept in step with the property record. Removal goes through a class's DoRemove function,
 * which has to unregister the item, and is checked afterwards. The interface part supplies default
 * answers for editing, verbs and traversal, refusing child kinds and accepting just a comment and
 * plug-in properties. An object must have given up its children before the destructor here runs.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace RVL {

namespace {

// The same value serves as the chunk id Load looks for, the key for the property factory and the
// id of the "comments" verb, so changing it would make saved comments unreadable.
constexpr std::uint32_t CommentId = 0x30490000;
constexpr std::uint32_t PropertyPluginId = 0x50300000;

// Null means that the property comes from no plug-in, and most callers use that to pass over the
// comment, which sits in the same set. The cast is needed because Interface() is called on a
// non-const property.
const PPluginInfo *PluginOf(const PObjectProperty *Property) {
  return const_cast<PObjectProperty *>(Property)->Interface().Info().PluginInfo();
}

std::string PluginCaption(const PPluginInfo *Info) { return Info->Caption(); }

// The bookkeeping that properties and children share: Held is the object's set of them and
// Parent the item's own parent pointer.
bool Holds(const std::set<PObjectProperty *> &Held, PObjectProperty *Item) {
  return Held.count(Item) != 0;
}
bool Holds(const PPointerSet<PModel> &Held, PModel *Item) { return Held.Contains(Item); }
void Add(std::set<PObjectProperty *> &Held, PObjectProperty *Item) { Held.insert(Item); }
void Add(PPointerSet<PModel> &Held, PModel *Item) { Held.Insert(Item); }
void Take(std::set<PObjectProperty *> &Held, PObjectProperty *Item) { Held.erase(Item); }
void Take(PPointerSet<PModel> &Held, PModel *Item) { Held.Erase(Item); }
bool IsEmpty(const std::set<PObjectProperty *> &Held) { return Held.empty(); }
bool IsEmpty(const PPointerSet<PModel> &Held) { return Held.Empty(); }

template <class T, class Set>
void RegisterIn(PObject &Owner, std::unique_ptr<Set> &Held, T &Item, PObject *&Parent) {
  // An item has one parent at most, so registering it a second time is refused even for the same
  // owner. Both refusals come before any change, leaving the item and the set as they were.
  if (Parent != nullptr)
    RVL_THROW("registration failed - owned subject");
  // An object reaches the item's walk only as some item's subject, and then it is a model with
  // that item in its observers record: an owner that nothing refers to (the scene, a union being
  // read or imported) cannot be referred to, and the walk along what the item refers to, as long
  // as a chain of references, is spared. An object registers its own parts while it is built,
  // when no virtual call may reach it yet: the cast asks the part already made. The scene, which
  // every top-level model of an import joins, is told apart by its type alone: a cast that fails
  // walks the whole hierarchy.
  const auto *Model =
      typeid(Owner) == typeid(PScene) ? nullptr : dynamic_cast<const PModel *>(&Owner);
  if (Model != nullptr && !Model->IsObserversRecordEmpty() && Item.RefersTo(&Owner))
    RVL_THROW("registration failed - dependency violation");
  // The set exists only while it has members: it is made here for the first item and freed by
  // UnregisterFrom with the last. Other code therefore reads a null pointer as "none".
  if (Held == nullptr)
    Held = std::make_unique<Set>();
  Add(*Held, &Item);
  Parent = &Owner;
}

// Undoes RegisterIn without deleting the item, which from then on has no parent and can be
// registered elsewhere. HeldCheck and CountCheck are just the texts for the two checks, since
// properties and children word them differently.
template <class T, class Set>
void UnregisterFrom(PObject &Owner, std::unique_ptr<Set> &Held, T &Item, PObject *&Parent,
                    const char *HeldCheck, const char *CountCheck) {
  if (Parent != &Owner)
    RVL_THROW("unregistration failed - not owned subject");
  Parent = nullptr;
  RVL_CHECK_TEXT(Held != nullptr, HeldCheck);
  RVL_CHECK_TEXT(Holds(*Held, &Item), CountCheck);
  Take(*Held, &Item);
  // Dropping the empty set restores the null that the destructor's final checks expect.
  if (IsEmpty(*Held))
    Held.reset();
}

// The one way out: the class's DoRemove must unregister the item.
template <class T, class Set, class DoRemove>
void RemoveFrom(const std::unique_ptr<Set> &Held, T *Item, DoRemove Remove, const char *HeldCheck,
                const char *GoneCheck) {
  RVL_CHECK_TEXT(Item != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(Held != nullptr && Holds(*Held, Item), HeldCheck);
  Remove(Item);
  // Held refers to the owner's own pointer, so this sees the state after Remove. Null is a good
  // result here: taking out the last item frees the set. A DoRemove that ignores the item is
  // caught at this point.
  RVL_CHECK_TEXT(Held == nullptr || !Holds(*Held, Item), GoneCheck);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PObject::PInterface

PObject::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : FExpanded(false), FInfo(AInfo) {}

PObject::PInterface::PInterface(const PInterface &rhs)
    : PSceneItem::PInterface(rhs), FExpanded(rhs.FExpanded), FInfo(rhs.FInfo) {}

PObject::PInterface::~PInterface() {}

// The cast is unchecked, so the Owner() of a class derived from this interface must return a
// PObject.
PObject &PObject::PInterface::OwnerObject() const { return static_cast<PObject &>(*Owner()); }

const PObjectInterfaceInfo &PObject::PInterface::Info() const { return FInfo; }

Item_Kind PObject::PInterface::ItemKind() const { return itObject; }

PObject *PObject::PInterface::Object() { return &OwnerObject(); }

bool PObject::PInterface::HasAsParent(PItem *Item) { return OwnerObject().HasAsParent(Item); }

// No verb is carried out at this level, so a verb that gets this far is reported as unknown.
void PObject::PInterface::Execute(const std::string &Verb) { RVL_THROW("unknown action: " + Verb); }

// Appends to the list without clearing it. The captions of the plug-ins and "comments" are the
// very strings that GetVerbStatus recognises, so the two functions must change together.
void PObject::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.PropertyVerbs.push_back(PVerb("-", 0xFFFFFFFF));
  std::vector<PFactory *> Factories;
  PFactories::Factories().ObjectPropertyPluginFactories().LoadFactories(Factories);
  for (PFactory *Factory : Factories) {
    auto *Plugin = static_cast<PObjectPropertyPluginFactory *>(Factory);
    RVL_CHECK_TEXT(Plugin != nullptr, "(*It) != NULL");
    const PPluginInfo *Info = Plugin->Info().PluginInfo();
    RVL_CHECK_TEXT(Info != nullptr, "(*It)->Info().PluginInfo() != NULL");
    Verbs.PropertyVerbs.push_back(
        PVerb(Info->Caption(), Info->PluginIdentifier(), PropertyPluginId));
  }
  Verbs.PropertyVerbs.push_back(PVerb("comments", CommentId));
}

// Tells whether the verb can still add something: "comments" while there is no comment, a
// plug-in's caption while no property with that caption is attached. With one attached the answer
// is false; after its removal it is true, provided the factory is installed. The attached
// properties are searched first, because the factory would be found in both cases. A caption that
// matches nothing throws.
bool PObject::PInterface::GetVerbStatus(const std::string &Verb) const {
  PObject &Owner = OwnerObject();
  if (Verb == "comments")
    return Owner.Comment() == nullptr;
  if (const std::set<PObjectProperty *> *Properties = Owner.Properties())
    for (PObjectProperty *Property : *Properties) {
      const PPluginInfo *Info = PluginOf(Property);
      if (Info != nullptr && PluginCaption(Info) == Verb)
        return false;
    }
  std::vector<PFactory *> Factories;
  PFactories::Factories().ObjectPropertyPluginFactories().LoadFactories(Factories);
  for (PFactory *Factory : Factories) {
    auto *Plugin = static_cast<PObjectPropertyPluginFactory *>(Factory);
    RVL_CHECK_TEXT(Plugin != nullptr, "(*It) != NULL");
    const PPluginInfo *Info = Plugin->Info().PluginInfo();
    RVL_CHECK_TEXT(Info != nullptr, "(*It)->Info().PluginInfo() != NULL");
    if (Info->Caption() == Verb)
      return true;
  }
  RVL_THROW("unknown verb: " + Verb);
}

// By default an object takes no part in evaluation: there is nothing to invalidate, and it always
// counts as evaluated.
void PObject::PInterface::UnevaluateParentAndObservers() {}
void PObject::PInterface::Unevaluate() {}
bool PObject::PInterface::IsEvaluationParticipant(PObject *) const { return false; }
bool PObject::PInterface::Evaluated() const { return true; }
bool PObject::PInterface::GetAttributeColor(PModelColor &) { return false; }

// Defines the refusing pair for one kind of child. The CanInsert function reports irNotAccepted
// without throwing, so a caller that asks first never runs into the exception of the Insert
// function. The macro for properties below does the same without the position argument.
#define RVL_REFUSED_CHILD_KIND(Kind, Type)                                                         \
  void PObject::PInterface::Insert##Kind(int, Type &) { RVL_THROW("unknown rhs object"); }         \
  InsertResult PObject::PInterface::CanInsert##Kind(int, Type &) {                                 \
    return InsertResult(irNotAccepted, -1);                                                        \
  }

RVL_REFUSED_CHILD_KIND(Light, PLight)
RVL_REFUSED_CHILD_KIND(LightGroup, PLightGroup)
RVL_REFUSED_CHILD_KIND(FiniteParametricSolid, PFiniteParametricSolid)
RVL_REFUSED_CHILD_KIND(FiniteImplicitSolid, PFiniteImplicitSolid)
RVL_REFUSED_CHILD_KIND(InfiniteParametricSolid, PInfiniteParametricSolid)
RVL_REFUSED_CHILD_KIND(InfiniteImplicitSolid, PInfiniteImplicitSolid)
RVL_REFUSED_CHILD_KIND(Patch, PPatch)
RVL_REFUSED_CHILD_KIND(Spline, PSpline)
RVL_REFUSED_CHILD_KIND(CSG, PCSG)
RVL_REFUSED_CHILD_KIND(CustomReference, PCustomReference)
RVL_REFUSED_CHILD_KIND(BlobComponent, PBlobComponent)
RVL_REFUSED_CHILD_KIND(Rainbow, PRainbow)
RVL_REFUSED_CHILD_KIND(SkySphere, PSkySphere)
RVL_REFUSED_CHILD_KIND(Fog, PFog)
RVL_REFUSED_CHILD_KIND(Camera, PCamera)

#define RVL_REFUSED_PROPERTY_KIND(Kind, Type)                                                      \
  void PObject::PInterface::Insert##Kind(Type &) { RVL_THROW("unknown rhs property"); }            \
  Insert_Result PObject::PInterface::CanInsert##Kind(Type &) { return irNotAccepted; }

RVL_REFUSED_PROPERTY_KIND(Ik, PIk)
RVL_REFUSED_PROPERTY_KIND(LightPhotons, PLightPhotons)
RVL_REFUSED_PROPERTY_KIND(ShapePhotons, PShapePhotons)
RVL_REFUSED_PROPERTY_KIND(PhotonMap, PPhotonMap)
RVL_REFUSED_PROPERTY_KIND(GlobalSettings, PGlobalSettings)
RVL_REFUSED_PROPERTY_KIND(Radiosity, PRadiosity)
RVL_REFUSED_PROPERTY_KIND(RenderSettings, PRenderSettings)

#undef RVL_REFUSED_CHILD_KIND
#undef RVL_REFUSED_PROPERTY_KIND

void PObject::PInterface::InsertComment(PComment &rhs) {
  // Inserting the present comment again does nothing. A different one is refused instead of
  // replacing it, because SetComment only unregisters the old comment and nobody would be left to
  // delete it.
  PObject &Owner = OwnerObject();
  if (Owner.Comment() == &rhs)
    return;
  if (Owner.Comment() != nullptr)
    RVL_THROW("property overwrite attempt");
  Owner.SetComment(&rhs);
}

// Mirrors InsertComment: irOccupied is returned exactly where that function would throw for a
// second comment.
Insert_Result PObject::PInterface::CanInsertComment(PComment &rhs) {
  PComment *Current = OwnerObject().Comment();
  return Current != nullptr && Current != &rhs ? irOccupied : irOk;
}

// Allows one property for each plug-in caption; captions are compared, not plug-in identifiers.
// The comment is in the searched set too but has no plug-in information, hence the null test on
// Other.
void PObject::PInterface::InsertPropertyPlugin(PObjectProperty &rhs) {
  const PPluginInfo *Info = PluginOf(&rhs);
  RVL_CHECK_TEXT(Info != nullptr, "rhs.Interface().Info().PluginInfo() != NULL");
  PObject &Owner = OwnerObject();
  if (const std::set<PObjectProperty *> *Properties = Owner.Properties())
    for (PObjectProperty *Property : *Properties) {
      // Going on would end in RegisterIn, which refuses an item that already has a parent.
      if (Property == &rhs)
        return;
      const PPluginInfo *Other = PluginOf(Property);
      if (Other != nullptr && PluginCaption(Other) == PluginCaption(Info))
        RVL_THROW("plugin property overwrite attempt");
    }
  Owner.InsertPropertyPlugin(&rhs);
}

Insert_Result PObject::PInterface::CanInsertPropertyPlugin(PObjectProperty &rhs) {
  const PPluginInfo *Info = PluginOf(&rhs);
  RVL_CHECK_TEXT(Info != nullptr, "rhs.Interface().Info().PluginInfo() != NULL");
  if (const std::set<PObjectProperty *> *Properties = OwnerObject().Properties())
    for (PObjectProperty *Property : *Properties) {
      // The property does not stand in its own way, so asking about one that is already attached
      // can still give irOk.
      if (Property == &rhs)
        continue;
      const PPluginInfo *Other = PluginOf(Property);
      if (Other != nullptr && PluginCaption(Other) == PluginCaption(Info))
        return irOccupied;
    }
  return irOk;
}

// Appends the plug-in properties, then the comment. The set holds pointers and is ordered by
// address, so this order is not the caption order in which plug-in properties are saved and
// exported.
void PObject::PInterface::GetProperties(std::vector<PObjectProperty *> &Properties) const {
  PObject &Owner = OwnerObject();
  if (const std::set<PObjectProperty *> *Registered = Owner.Properties())
    for (PObjectProperty *Property : *Registered)
      if (PluginOf(Property) != nullptr)
        Properties.push_back(Property);
  if (Owner.Comment() != nullptr)
    Properties.push_back(static_cast<PObjectProperty *>(Owner.Comment()));
}

PModel *PObject::PInterface::Children(int) const { RVL_THROW("index out of bounds"); }

int PObject::PInterface::ChildCount() const { return 0; }

// Holds no references to replace at this level and just passes the map down. It loops over the
// owner's children, since the ChildCount of this interface is 0 by default.
void PObject::PInterface::UpdateReferences(const std::map<const PModel *, PModel *> &Map) {
  PObject &Owner = OwnerObject();
  for (int i = 0; i < Owner.ChildCount(); ++i)
    Owner.Children(i)->Interface().UpdateReferences(Map);
}

// From here on come the default answers of an object without textures, special roles or colour
// overrides.
PSolidTransform *PObject::PInterface::TextureAxisTransform() { return nullptr; }
int PObject::PInterface::AttributeSpace() const { return 0; }
bool PObject::PInterface::Locked() const { return false; }
bool PObject::PInterface::UseTexture() { return false; }
bool PObject::PInterface::HasTexture() { return false; }
bool PObject::PInterface::FiniteParametricSolidAsActor() const { return false; }
bool PObject::PInterface::FiniteImplicitSolidAsActor() const { return false; }
bool PObject::PInterface::InfiniteParametricSolidAsActor() const { return false; }
bool PObject::PInterface::InfiniteImplicitSolidAsActor() const { return false; }
bool PObject::PInterface::PatchAsActor() const { return false; }
bool PObject::PInterface::CSGAsActor() const { return false; }
bool PObject::PInterface::LightAsActor() const { return false; }
bool PObject::PInterface::LightGroupAsActor() const { return false; }
bool PObject::PInterface::IsLightSource() const { return false; }
bool PObject::PInterface::IsCamera() const { return false; }
bool PObject::PInterface::UseOverrideColor() const { return false; }
// The value is dropped, so OverrideChildrenColor() goes on answering false.
void PObject::PInterface::SetOverrideChildrenColor(bool) {}
bool PObject::PInterface::OverrideChildrenColor() { return false; }

// Adds nothing for the object itself. The counters are passed on and never reset, so the caller
// sets their starting values. A child that is invisible in the render is skipped together with
// everything below it, even if its own children are visible.
void PObject::PInterface::CountSceneElements(unsigned int &Lights, unsigned int &Objects,
                                             int Frame) const {
  PObject &Owner = OwnerObject();
  for (int i = 0; i < Owner.ChildCount(); ++i) {
    PModel *Child = Owner.Children(i);
    if (Child->VisibleInRender())
      Child->Interface().CountSceneElements(Lights, Objects, Frame);
  }
}

PModel *PObject::PInterface::Target() const { return nullptr; }

// Collects from the whole subtree. As the result is a set, a plug-in used by ten descendants is
// entered once.
void PObject::PInterface::GetPluginInfo(std::set<const PPluginInfo *> &Plugins) const {
  GetOwnPluginInfo(Plugins);
  PObject &Owner = OwnerObject();
  for (int i = 0; i < Owner.ChildCount(); ++i)
    Owner.Children(i)->Interface().GetPluginInfo(Plugins);
}

// Covers the object's own plug-in, if it comes from one, and those of its properties, but not its
// children.
void PObject::PInterface::GetOwnPluginInfo(std::set<const PPluginInfo *> &Plugins) const {
  if (const PPluginInfo *Own = Info().PluginInfo())
    Plugins.insert(Own);
  if (const std::set<PObjectProperty *> *Properties = OwnerObject().Properties())
    for (PObjectProperty *Property : *Properties)
      if (const PPluginInfo *Plugin = PluginOf(Property))
        Plugins.insert(Plugin);
}

// ---------------------------------------------------------------------------------------------
// PObject

PObject::PObject() : FComment(nullptr) {}

// Comment and plug-in properties are cloned, because a property can have only one parent. Children
// are not copied here, so the new object starts with no registered models and a class that has
// children must copy them itself. The source list is sorted and equal captions are inserted behind
// one another, so the copy keeps the same order.
PObject::PObject(const PObject &rhs) : PSceneItem(rhs), FComment(nullptr) {
  if (rhs.FComment != nullptr)
    SetComment(static_cast<PComment *>(rhs.FComment->Clone()));
  if (rhs.FPropertyPlugins != nullptr)
    for (PObjectProperty *Property : *rhs.FPropertyPlugins)
      InsertPropertyPlugin(Property->Clone());
}

// Each property is unregistered before it is deleted, so the set never keeps a pointer to a dead
// one. Unregistering can throw, which is why the destructor is noexcept(false).
PObject::~PObject() noexcept(false) {
  if (PComment *Old = FComment) {
    SetComment(nullptr);
    delete Old;
  }
  if (FPropertyPlugins != nullptr) {
    std::unique_ptr<std::list<PObjectProperty *>> Plugins = std::move(FPropertyPlugins);
    for (PObjectProperty *Property : *Plugins) {
      UnregisterProperty(Property);
      delete Property;
    }
  }
  RVL_CHECK_TEXT(FProperties == nullptr, "FProperties == NULL");
  // The children are not deleted here. A class that registers models must have unregistered them
  // all before its base destructor starts.
  RVL_CHECK_TEXT(FModels == nullptr, "FModels == NULL");
}

// Load depends on this order: it looks for a comment once, directly after the base part, and then
// reads an unbroken run of plug-in chunks.
void PObject::Save(PFiler &filer) const {
  PSceneItem::Save(filer);
  if (FComment != nullptr)
    filer << *static_cast<PObjectProperty *>(FComment);
  if (FPropertyPlugins != nullptr)
    for (PObjectProperty *Property : *FPropertyPlugins)
      filer << *Property;
}

void PObject::Load(PFiler &filer) {
  PSceneItem::Load(filer);
  // The versions open the two parts separately: a file of version 10191 is read with neither,
  // 10200 may have a comment but no plug-in chunks, and 10211 may have both.
  if (filer.FileVersion() > 10191 && filer.LookAheadNextChunkId() == CommentId) {
    PComment *NewComment = static_cast<PComment *>(
        PFactories::Factories().ObjectPropertyFactories().Create(CommentId));
    // The comment is attached before it is read, so the object already owns it should reading
    // throw.
    SetComment(NewComment);
    filer >> *NewComment;
  }
  if (filer.FileVersion() < 10211)
    return;
  PObjectPropertyPluginFactoryCollection &Plugins =
      PFactories::Factories().ObjectPropertyPluginFactories();
  // Each pass must consume one chunk, by skipping or reading it, or the same id would be seen
  // again without end.
  while (filer.LookAheadNextChunkId() == PropertyPluginId) {
    const PObjectPropertyPluginHeader Header = filer.LookAheadObjectPropertyPluginHeader();
    // A property whose plug-in is missing or too old is dropped with its whole chunk.
    if (!Plugins.IsFactoryInstalled(Header.PluginIdentifier(), Header.Version(),
                                    Header.OldestCompatibleVersion())) {
      filer.SkipChunk();
      continue;
    }
    // Created owns the property until the object has accepted it, so a refusal deletes it. The
    // property can be inserted before its data is read because its place in the list depends only
    // on the plug-in's caption.
    std::unique_ptr<PObjectProperty> Created(Plugins.Create(Header.PluginIdentifier()));
    InsertPropertyPlugin(Created.get());
    PObjectProperty *Property = Created.release();
    filer >> *Property;
  }
}

void PObject::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PushObjectPartSortSteps(Steps);
}

// With Kept null each child is visited. With a set given, a bare child is passed over unless it is
// in Kept, while a child that has children, properties or subjects is visited even when Kept lacks
// it, since it may bring other items with it.
void PObject::PushObjectPartSortSteps(PSortSteps &Steps, const std::set<PItem *> *Kept) {
  PushPropertiesSortSteps(Steps);
  for (int i = 0; i < ChildCount(); ++i) {
    PModel *Child = Children(i);
    // A child with no children, properties or subjects would place nothing but itself.
    if (Kept != nullptr && Child->ChildCount() == 0 && Child->Properties() == nullptr &&
        Child->IsSubjectsRecordEmpty() && Kept->count(Child) == 0)
      continue;
    Steps.VisitUnlessPlaced(Child);
  }
  // A dependency cycle would have placed the object meanwhile. The walk visits every model of a
  // scene: searching the set again for each while nothing was placed would find what is known.
  Steps.CheckUnplacedIfAnyPlaced(this, __FILE__, __LINE__);
  PushSubjectSortSteps(Steps);
}

// Reports just the properties, comment included, as carriers; the first vector is left untouched.
void PObject::PushReferringParts(std::vector<PItem *> &, std::vector<PItem *> &Carriers) const {
  if (FProperties != nullptr)
    Carriers.insert(Carriers.end(), FProperties->begin(), FProperties->end());
}

// Unlike PushReferringParts, this lists the children as well as the properties.
void PObject::PushDependencyParts(std::vector<PItem *> &Parts) const {
  if (FProperties != nullptr)
    Parts.insert(Parts.end(), FProperties->begin(), FProperties->end());
  for (int i = 0; i < ChildCount(); ++i)
    Parts.push_back(Children(i));
}

// Does nothing, so RemoveChild fails its closing check unless the class overrides this, drops the
// child from its own storage and calls UnregisterChild.
void PObject::DoRemoveChild(PModel *) {}

// Detaches the property without deleting it, which leaves it to the caller. A property that is
// neither the comment nor in the plug-in list is silently passed over here; the closing check in
// RemoveProperty then reports it.
void PObject::DoRemoveProperty(PObjectProperty *rhs) {
  if (FComment != nullptr && rhs == static_cast<PObjectProperty *>(FComment)) {
    SetComment(nullptr);
    return;
  }
  if (FPropertyPlugins == nullptr)
    return;
  auto It = std::find(FPropertyPlugins->begin(), FPropertyPlugins->end(), rhs);
  if (It == FPropertyPlugins->end())
    return;
  // Unregistering comes first because it can throw, and the list is then still complete.
  UnregisterProperty(rhs);
  FPropertyPlugins->erase(It);
  // As with the sets, a list that exists is never left empty.
  if (FPropertyPlugins->empty())
    FPropertyPlugins.reset();
}

void PObject::PushPropertiesReferencedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                                                  std::list<PItem *> &SortedList) {
  PSortSteps Steps(ItemsInList, SortedList);
  PushPropertiesReferencedSortSteps(Steps);
  Steps.Run();
}

// Visits only the properties; neither the children nor the subjects of the object are pushed.
void PObject::PushPropertiesReferencedSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PushPropertiesSortSteps(Steps);
}

void PObject::PushPropertiesSortSteps(PSortSteps &Steps) {
  if (FProperties == nullptr)
    return;
  for (PObjectProperty *Property : *FProperties)
    Steps.Visit(Property);
}

// ChildCount below counts the registered models, yet no order is kept here to index them by. A
// class that registers children must override this, or the loops over them would throw at index 0.
PModel *PObject::Children(int) const { RVL_THROW("index out of bounds"); }

int PObject::ChildCount() const {
  return FModels == nullptr ? 0 : static_cast<int>(FModels->Size());
}

// Leaves out the object itself. With two children, one of them having three childless children,
// the result is 2 + 3 + 0 = 5.
int PObject::DescendantCount() const {
  int Count = ChildCount();
  if (FModels != nullptr)
    FModels->ForEach([&Count](const PModel *Child) { Count += Child->DescendantCount(); });
  return Count;
}

// Leaves the box as it was passed in, so an object without extent adds nothing to it.
void PObject::GetUntransformedBoundingBox(PBoundingBox &, int) const {}

PIk *PObject::Ik() const { return nullptr; }

// The object imposes no colour of its own and hands the question back to the model that asked.
const PModelColor &PObject::GetMeshColor(const PModel *Requester) const {
  RVL_CHECK_TEXT(Requester != nullptr, "Requester != NULL");
  return Requester->MeshColor();
}

// The new comment is registered before the old one is let go, so if it is refused, for example
// because it belongs to another object, the old one stays in place. The old comment is not
// deleted; a caller that replaces it must keep the pointer. Passing null just detaches it.
void PObject::SetComment(PComment *rhs) {
  if (rhs == FComment)
    return;
  if (rhs != nullptr)
    RegisterProperty(static_cast<PObjectProperty *>(rhs));
  if (FComment != nullptr)
    UnregisterProperty(static_cast<PObjectProperty *>(FComment));
  FComment = rhs;
}

// Keeps the list sorted by caption. With "A" and "C" present, "B" stops at "C" and goes in front
// of it; a second "A" would go behind the first. Equal captions are not refused here, only in the
// interface's function of the same name.
void PObject::InsertPropertyPlugin(PObjectProperty *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  const PPluginInfo *Info = PluginOf(rhs);
  RVL_CHECK_TEXT(Info != nullptr, "rhs->Interface().Info().PluginInfo() != NULL");
  const std::string Caption = PluginCaption(Info);
  // Register first: a refused property leaves the list as it was (and never empty).
  if (FPropertyPlugins != nullptr)
    for (PObjectProperty *Entry : *FPropertyPlugins) {
      RVL_CHECK_TEXT(Entry != nullptr, "(*It1) != NULL");
      RVL_CHECK_TEXT(PluginOf(Entry) != nullptr, "(*It1)->Interface().Info().PluginInfo() != NULL");
    }
  RegisterProperty(rhs);
  if (FPropertyPlugins == nullptr)
    FPropertyPlugins = std::make_unique<std::list<PObjectProperty *>>();
  auto It = FPropertyPlugins->begin();
  while (It != FPropertyPlugins->end() && !(PluginCaption(PluginOf(*It)) > Caption))
    ++It;
  FPropertyPlugins->insert(It, rhs);
}

// After this the caller owns the property, which has no parent any more.
void PObject::RemoveProperty(PObjectProperty *rhs) {
  RemoveFrom(
      FProperties, rhs, [this](PObjectProperty *Item) { DoRemoveProperty(Item); },
      "FProperties != NULL && FProperties->count( rhs ) != 0",
      "FProperties == NULL || FProperties->count( rhs ) == 0");
}

void PObject::RegisterProperty(PObjectProperty *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // FParent is passed by reference, so RegisterIn both tests and sets the item's own pointer.
  RegisterIn(*this, FProperties, *rhs, rhs->FParent);
}

void PObject::UnregisterProperty(PObjectProperty *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  UnregisterFrom(*this, FProperties, *rhs, rhs->FParent, "FProperties!= NULL",
                 "FProperties->count( rhs ) != 0");
}

// Writes in caption order. ExportModelForms calls this twice for a model, with S.AfterItem false
// before the body and true after it.
void PObject::ExportPluginProperty(PPovStream &S) const {
  if (FPropertyPlugins != nullptr)
    for (PObjectProperty *Property : *FPropertyPlugins)
      Property->ExportPov(S);
}

void PObject::RemoveChild(PModel *rhs) {
  RemoveFrom(
      FModels, rhs, [this](PModel *Item) { DoRemoveChild(Item); },
      "FModels != NULL && FModels->count( rhs ) != 0",
      "FModels == NULL || FModels->count( rhs ) == 0");
}

// Records ownership only. Storing the child in a place where Children() finds it is up to the
// class.
void PObject::RegisterChild(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RegisterIn(*this, FModels, *rhs, rhs->FParent);
}

void PObject::UnregisterChild(PModel *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  UnregisterFrom(*this, FModels, *rhs, rhs->FParent, "FModels != NULL",
                 "FModels->count( rhs ) != 0");
}

// Releases all children at once, without the separate checks and erasures of UnregisterChild. The
// parent pointers must be cleared before the set goes, as it is what leads to the children. None
// is deleted, so the class needs its own pointers to them.
void PObject::UnregisterAllChildren() {
  if (FModels == nullptr)
    return;
  FModels->ForEach([](const PModel *Child) { const_cast<PModel *>(Child)->FParent = nullptr; });
  FModels.reset();
}

} // namespace RVL
