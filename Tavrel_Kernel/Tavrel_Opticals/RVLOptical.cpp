/*
 * Implements the tree of opticals: which children an optical may take, how it stores them, and how
 * deep the tree may grow in a saved file. The interface half supplies the defaults that refuse
 * insertions and answer queries, so a concrete class overrides only what it supports. Registering
 * a child runs the refusals first, then grows the storage, then sets the parent link and adjusts
 * the descendant counts up the tree; unregistering undoes this. The storage changes form with the
 * number of children, and the visiting and lookup helpers hide that from the rest. Depth is
 * measured by writing a part to a stream that keeps nothing and adding the level at which the part
 * would stand.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <ostream>
#include <streambuf>
#include <string>

namespace RVL {

// Keeps only the address of AInfo, so the info has to outlive the interface and every copy of it.
POptical::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : FExpanded(false), FInfo(&AInfo) {}

POptical::PInterface::PInterface(const PInterface &rhs)
    : PSceneItem::PInterface(rhs), FExpanded(rhs.FExpanded), FInfo(rhs.FInfo) {}

POptical::PInterface::~PInterface() {}

const POpticalInterfaceInfo &POptical::PInterface::Info() const { return *FInfo; }

Item_Kind POptical::PInterface::ItemKind() const { return itOptical; }

PScene *POptical::PInterface::Scene() { return OwnerOptical().Scene(); }

POptical *POptical::PInterface::Optical() { return &OwnerOptical(); }

bool POptical::PInterface::HasAsParent(PItem *) { return false; }

// Reached when no override has dealt with the verb. Throwing makes a misspelt or unsupported verb
// visible instead of letting it pass as an action that did nothing.
void POptical::PInterface::Execute(const std::string &Verb) { RVL_THROW("unknown action " + Verb); }

void POptical::PInterface::LoadVerbs(POpticalVerbs &) const {}

// Throws where a plain false would be ambiguous: false means a known verb that cannot be used at
// the moment.
bool POptical::PInterface::GetVerbStatus(const std::string &Verb) const {
  RVL_THROW("unknown verb " + Verb);
}

PThumbnail *POptical::PInterface::Thumbnail() { return nullptr; }

bool POptical::PInterface::Evaluated() const { return false; }

bool POptical::PInterface::CanPreview() const { return false; }

// The base keeps no preview, so there is nothing of its own to forget and the call goes straight
// on to the virtual step for the parent and the observers. A class can override either step
// without the other.
void POptical::PInterface::Unevaluate() { UnevaluateParentAndObservers(); }

void POptical::PInterface::UnevaluateParentAndObservers() {}

bool POptical::PInterface::IsEvaluationParticipant(POptical *) const { return false; }

void POptical::PInterface::ExportForPreview(PPovStream &) {}

// This pair sets the pattern for all the kinds below. The asking half answers without throwing,
// while the inserting half throws, so a caller is expected to ask first. A class that takes a kind
// has to override both halves: with only the asking half overridden, a child would be accepted and
// its insertion would then throw.
void POptical::PInterface::InsertPigmentBody(int, PPigmentBody &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertPigmentBody(int, PPigmentBody &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertNonPatternedTexture(int, PNonPatternedTexture &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertNonPatternedTexture(int, PNonPatternedTexture &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertInteriorTexture(int, PInteriorTexture &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertInteriorTexture(int, PInteriorTexture &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertCustomPatternedTexture(int, PCustomPatternedTexture &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertCustomPatternedTexture(int, PCustomPatternedTexture &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertPatternedTextureBody(int, PPatternedTextureBody &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertPatternedTextureBody(int, PPatternedTextureBody &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertNonPatternedTextureBody(int, PNonPatternedTextureBody &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertNonPatternedTextureBody(int,
                                                                    PNonPatternedTextureBody &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertMaterialMapTextureBody(int, PMaterialMapTextureBody &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertMaterialMapTextureBody(int, PMaterialMapTextureBody &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertPigment(int, PPigment &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertPigment(int, PPigment &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertQuickColor(int, PQuickColor &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertQuickColor(int, PQuickColor &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertNormal(int, PNormal &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertNormal(int, PNormal &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertTextureMap(int, PTextureMap &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertTextureMap(int, PTextureMap &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertDensityMap(int, PDensityMap &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertDensityMap(int, PDensityMap &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertPigmentMap(int, PPigmentMap &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertPigmentMap(int, PPigmentMap &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertNormalMap(int, PNormalMap &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertNormalMap(int, PNormalMap &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertNormalBody(int, PNormalBody &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertNormalBody(int, PNormalBody &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertDensityBody(int, PDensityBody &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertDensityBody(int, PDensityBody &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertWarpTurbulence(int, PWarpTurbulence &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertWarpTurbulence(int, PWarpTurbulence &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertWarpRepeat(int, PWarpRepeat &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertWarpRepeat(int, PWarpRepeat &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertWarpMapping(int, PWarpMapping &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertWarpMapping(int, PWarpMapping &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertWarpBlackHole(int, PWarpBlackHole &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertWarpBlackHole(int, PWarpBlackHole &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertTurbulence(int, PTurbulence &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertTurbulence(int, PTurbulence &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertPatternTransform(int, PPatternTransform &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertPatternTransform(int, PPatternTransform &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertColorMap(int, PColorMap &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertColorMap(int, PColorMap &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertSlopeMap(int, PSlopeMap &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertSlopeMap(int, PSlopeMap &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertFinish(int, PFinish &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertFinish(int, PFinish &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertIridescence(int, PIridescence &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertIridescence(int, PIridescence &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertReflection(int, PReflection &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertReflection(int, PReflection &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertScattering(int, PScattering &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertScattering(int, PScattering &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertWaveModifier(int, PWaveModifier &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertWaveModifier(int, PWaveModifier &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertNormalModifier(int, PNormalModifier &) {
  RVL_THROW("unknown rhs attribute");
}
InsertResult POptical::PInterface::CanInsertNormalModifier(int, PNormalModifier &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertMaterial(int, PMaterial &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertMaterial(int, PMaterial &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertDensity(int, PDensity &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertDensity(int, PDensity &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertMedia(int, PMedia &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertMedia(int, PMedia &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertInterior(int, PInterior &) { RVL_THROW("unknown rhs attribute"); }
InsertResult POptical::PInterface::CanInsertInterior(int, PInterior &) {
  return InsertResult(irNotAccepted, -1);
}

void POptical::PInterface::InsertUVMapping(PUVMapping &) { RVL_THROW("unknown rhs attribute"); }

// Answers a bare Insert_Result instead of an InsertResult, because there is no index to hand back.
Insert_Result POptical::PInterface::CanInsertUVMapping(PUVMapping &) { return irNotAccepted; }

void POptical::PInterface::GetProperties(std::vector<POpticalProperty *> &) const {}

// Every index is out of bounds here, since the base reports a child count of 0. An override has to
// agree with its own ChildCount, because callers such as DeepestNamed loop from 0 up to that
// count.
POptical *POptical::PInterface::Children(int) const { RVL_THROW("index out of bounds"); }

int POptical::PInterface::ChildCount() const { return 0; }

// The parent is compared by address with the owner, so two opticals of equal content under another
// parent fail the checks. The answer 0 leaves the children unordered.
int POptical::PInterface::CompareChild(POptical *lhs, POptical *rhs) {
  RVL_CHECK_TEXT(lhs != nullptr, "lhs != NULL");
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(lhs->Interface().Parent() == &OwnerOptical(),
                 "lhs->Interface().Parent() == &Owner()");
  RVL_CHECK_TEXT(rhs->Interface().Parent() == &OwnerOptical(),
                 "rhs->Interface().Parent() == &Owner()");
  return 0;
}

// Checks that AChild is a child before it answers, so asking about a stranger is an error and not
// simply false.
bool POptical::PInterface::IsChildMapEntry(POptical *AChild) {
  RVL_CHECK_TEXT(AChild != nullptr, "AChild != NULL");
  RVL_CHECK_TEXT(AChild->Interface().Parent() == &OwnerOptical(),
                 "AChild->Interface().Parent() == &Owner()");
  return false;
}

// The check goes through the virtual IsChildMapEntry, which answers false in the base, so without
// an override of it no child passes. The -1 lies outside the range 0 to 1 that SetEntryPosition
// accepts and so cannot be mistaken for a position.
float POptical::PInterface::GetEntryPosition(POptical *AChild) {
  RVL_CHECK_TEXT(IsChildMapEntry(AChild), "IsChildMapEntry( AChild )");
  return -1.0f;
}

// Only checks its arguments and stores nothing; a class with map entries has to store the position
// itself. Both ends, 0 and 1, are allowed, and a NaN fails because both comparisons are false for
// it.
void POptical::PInterface::SetEntryPosition(float APosition, POptical *AChild) {
  RVL_CHECK_TEXT(IsChildMapEntry(AChild), "IsChildMapEntry( AChild )");
  RVL_CHECK_TEXT(APosition >= 0 && APosition <= 1, "APosition >=0 && APosition <= 1");
}

// Changes nothing, so it can be asked repeatedly, for example while something is dragged over a
// possible parent.
bool POptical::PInterface::CanInsertAttribute(POpticalAttribute &rhs) {
  POptical &Owner = OwnerOptical();
  if (!Owner.OkToHaveAsChild(&rhs) || !rhs.IsObserversRecordEmpty())
    return false;
  // Guards against a cycle of references. If the owner lies inside a named texture and rhs refers
  // to that same texture, taking rhs would make the texture depend on itself. With no top-level
  // attribute above the owner there is nothing to close a cycle with, so null means yes.
  POpticalAttribute *TopLevel = Owner.GetOpticalAttribute();
  return TopLevel == nullptr || !rhs.RefersTo(TopLevel);
}

bool POptical::PInterface::CanInsertModifier(POpticalAttributeModifier &rhs) {
  POptical &Owner = OwnerOptical();
  if (!Owner.OkToHaveAsChild(&rhs))
    return false;
  POpticalAttribute *TopLevel = Owner.GetOpticalAttribute();
  return TopLevel == nullptr || !rhs.RefersTo(TopLevel);
}

// The cast is not checked at run time: an interface of this class must belong to a POptical.
POptical &POptical::PInterface::OwnerOptical() const { return *static_cast<POptical *>(Owner()); }

POptical::POptical() {}

// The copy starts with an empty registry and a descendant count of 0, from the members' default
// initializers. A concrete class that copies its children has to register each copy itself, which
// also builds up the count again.
POptical::POptical(const POptical &rhs) : PSceneItem(rhs) {}

// Emptiness is noted first because freeing the storage resets it. The storage goes before the
// check, so a failed check does not leave the block or the set behind. The children themselves are
// not deleted here.
POptical::~POptical() noexcept(false) {
  const bool Empty = HasNoCustomAttributes();
  FreeCustomAttributes();
  RVL_CHECK_TEXT(Empty, "FCustomAttributes == NULL");
}

// Picks the union member that is in use, and is valid only while the set is not. The limit of 2
// has to match the points where registering and unregistering switch between the two forms.
PCustomOpticalAttribute *const *POptical::FewCustomAttributeSlots() const {
  return FFewCustomAttributeCount <= 2 ? FCustomAttributes.FTwo : FCustomAttributes.FFour;
}

// Releases the storage, never the children. The flag and the count say which union member is in
// use, so they are read before they are reset; up to two children need no heap memory at all.
// Afterwards the registry is in its initial empty state and can be filled again.
void POptical::FreeCustomAttributes() {
  if (FManyCustomAttributes)
    delete FCustomAttributes.FMany;
  else if (FFewCustomAttributeCount > 2)
    delete[] FCustomAttributes.FFour;
  FManyCustomAttributes = false;
  FFewCustomAttributeCount = 0;
  FCustomAttributes.FTwo[0] = FCustomAttributes.FTwo[1] = nullptr;
}

// The few are visited in slot order, the set in the order of its pointers, so callers must not
// rely on the order in which children were added. Visit must not take children out of the
// registry: the loop holds iterators into the set, and a removal moves children between the slots.
template <class F> bool POptical::AnyCustomAttribute(F Visit) const {
  if (FManyCustomAttributes) {
    // The set holds a scene collection's thousands of attributes, each elsewhere in memory: the
    // one two places on is asked for while this one is visited, so that the waits overlap.
    const std::set<PCustomOpticalAttribute *> &Many = *FCustomAttributes.FMany;
    auto Ahead = Many.begin();
    // With children a, b and c, Ahead starts at c: visiting a asks for c, and the visits of b and
    // c ask for nothing. The test against the end covers sets that have shrunk to one child.
    for (int i = 0; i < 2 && Ahead != Many.end(); ++i)
      ++Ahead;
    for (PCustomOpticalAttribute *Child : Many) {
      if (Ahead != Many.end())
        __builtin_prefetch(*Ahead++);
      if (Visit(Child))
        return true;
    }
    return false;
  }
  PCustomOpticalAttribute *const *Few = FewCustomAttributeSlots();
  for (int i = 0; i < FFewCustomAttributeCount; ++i)
    if (Visit(Few[i]))
      return true;
  return false;
}

bool POptical::HasNoCustomAttributes() const {
  return !FManyCustomAttributes && FFewCustomAttributeCount == 0;
}

// Offers each child to Steps before handing over to the base class. The visitor answers false
// every time, so the walk does not stop early.
void POptical::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  if (!HasNoCustomAttributes())
    AnyCustomAttribute([&Steps](PCustomOpticalAttribute *Child) {
      Steps.VisitUnlessPlaced(Child);
      return false;
    });
  PSceneItem::PushSortSteps(Steps);
}

void POptical::PushReferringParts(std::vector<PItem *> &Referred, std::vector<PItem *> &) const {
  AnyCustomAttribute([&Referred](PCustomOpticalAttribute *Child) {
    Referred.push_back(Child);
    return false;
  });
}

void POptical::PushDependencyParts(std::vector<PItem *> &Parts) const {
  AnyCustomAttribute([&Parts](PCustomOpticalAttribute *Child) {
    Parts.push_back(Child);
    return false;
  });
}

// The refusals come before the child is linked, so a refused child keeps its state and stays with
// the caller.
void POptical::RegisterCustomAttribute(PCustomOpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(rhs != this, "rhs != this");
  // The virtual rule is asked first, because it also rejects the optical itself and whatever a
  // concrete class does not take, before the costlier walk over references.
  if (!OkToHaveAsChild(rhs))
    RVL_THROW("registration failed - parenthood violation");
  if (!rhs->HoldsNothing()) {
    POpticalAttribute *TopLevel = GetOpticalAttribute();
    // The walk reaches an attribute only as the subject of an item it walks, which is then in
    // the attribute's observers record, or as the child of an optical it walks: one that nothing
    // refers to and that has no parent (a copy being made, one being read) cannot be reached,
    // and the walk of everything the child refers to, once per level of a deep copy, is spared.
    if (TopLevel != nullptr &&
        (!TopLevel->IsObserversRecordEmpty() || TopLevel->Parent() != nullptr) &&
        rhs->RefersTo(TopLevel))
      RVL_THROW("registration failed - dependency violation");
  }
  // A child has one parent at a time. Moving it means unregistering it from the old parent first,
  // even when the old parent is this same optical.
  if (rhs->Parent() != nullptr)
    RVL_THROW("registration failed - owned subject");
  const bool Collection = IsSceneCollection();
  if (!Collection) {
    // An attribute that others refer to can only stand in a collection.
    if (rhs->GetOpticalAttribute() == rhs &&
        !static_cast<POpticalAttribute *>(rhs)->IsObserversRecordEmpty())
      RVL_THROW("registration failed - referenced subject");
  } else {
    // A collection holds only attributes that are their own top-level attribute. The cast brings
    // both pointers to the same base type before they are compared.
    POpticalAttribute *MyAttribute = rhs->GetOpticalAttribute();
    RVL_CHECK_TEXT(static_cast<PCustomOpticalAttribute *>(MyAttribute) == rhs,
                   "MyAttribute == rhs");
    // Claims the name only after the refusals above, so a child they turn away leaves no name
    // behind in the list.
    Scene()->IdentifiersList().InsertIdentifier(rhs->Name());
  }
  // The storage grows before the child is taken, so that a failed allocation leaves the
  // optical as it was.
  if (FManyCustomAttributes) {
    // Attributes made one after another mostly lie at rising addresses: the hint at the end
    // places such one without a walk down the set, which a collection of many thousands
    // (a scene's textures) otherwise takes at every insertion.
    FCustomAttributes.FMany->insert(FCustomAttributes.FMany->end(), rhs);
  } else if (FFewCustomAttributeCount < 2) {
    FCustomAttributes.FTwo[FFewCustomAttributeCount++] = rhs;
  } else if (FFewCustomAttributeCount == 2) {
    // The third child moves all of them to the heap. FTwo and FFour share memory, so both old
    // pointers are copied into the new block before its address is stored over them. The fourth
    // slot starts as null.
    auto *Four = new PCustomOpticalAttribute *[FewCustomAttributes] {
      FCustomAttributes.FTwo[0], FCustomAttributes.FTwo[1], rhs, nullptr
    };
    FCustomAttributes.FFour = Four;
    FFewCustomAttributeCount = 3;
  } else if (FFewCustomAttributeCount < FewCustomAttributes) {
    FCustomAttributes.FFour[FFewCustomAttributeCount++] = rhs;
  } else {
    // The fifth child moves everyone into the set. The block's address is taken out first, because
    // storing FMany overwrites it. Until the insertion has succeeded the unique_ptr owns the set
    // and the block is still in use, so an exception there loses no child. The range end of 4 has
    // to stay equal to FewCustomAttributes.
    PCustomOpticalAttribute **Four = FCustomAttributes.FFour;
    auto Many = std::make_unique<std::set<PCustomOpticalAttribute *>>(Four, Four + 4);
    Many->insert(rhs);
    delete[] Four;
    FCustomAttributes.FMany = Many.release();
    FManyCustomAttributes = true;
    // From here on the set knows its own size. The count stays 0 until the set is freed, and
    // HasNoCustomAttributes therefore tests the flag as well.
    FFewCustomAttributeCount = 0;
  }
  rhs->FParent = this;
  // Counts the child and everything already below it: a child with 3 descendants adds 4 to this
  // optical and to each one above it.
  AddToDescendantCounts(1 + rhs->FDescendantCount);
}

// The caller gets the child back without a parent and becomes responsible for it, as nothing here
// deletes it.
void POptical::UnregisterCustomAttribute(PCustomOpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->Parent() != this)
    RVL_THROW("unregistration failed - not owned subject");
  if (IsSceneCollection()) {
    POpticalAttribute *MyAttribute = rhs->GetOpticalAttribute();
    RVL_CHECK_TEXT(static_cast<PCustomOpticalAttribute *>(MyAttribute) == rhs,
                   "MyAttribute == rhs");
    // Looks the name up as it is now, so a rename of a registered attribute has to keep the list
    // in step, or the wrong name would be given up here.
    Scene()->IdentifiersList().RemoveIdentifier(rhs->Name());
  }
  rhs->FParent = nullptr;
  RVL_CHECK_TEXT(!HasNoCustomAttributes(), "FCustomAttributes!= NULL");
  RVL_CHECK_TEXT(HasCustomAttribute(rhs), "FCustomAttributes->count( rhs ) != 0");
  // The exact opposite of the registration: a child with 3 descendants takes 4 off this optical
  // and off each one above it.
  AddToDescendantCounts(-1 - rhs->FDescendantCount);
  if (!FManyCustomAttributes) {
    // The last child takes the place of the one that leaves.
    PCustomOpticalAttribute **Few =
        FFewCustomAttributeCount <= 2 ? FCustomAttributes.FTwo : FCustomAttributes.FFour;
    int i = 0;
    // The loop has no bound of its own and relies on the check above that rhs is registered.
    while (Few[i] != rhs)
      ++i;
    // With A, B, C, D, removing B puts D in its place and leaves A, D, C in the block. When rhs is
    // itself the last, it is written over itself and then cleared by the next line.
    Few[i] = Few[--FFewCustomAttributeCount];
    Few[FFewCustomAttributeCount] = nullptr;
    // True only when the block went from three children to two, since two inline children drop to
    // one. Removing A from A, D, C leaves C, D, which move back inline. Few still holds the
    // block's address after the writes to FTwo have overwritten FFour, so the block can be freed
    // last.
    if (FFewCustomAttributeCount == 2) {
      FCustomAttributes.FTwo[0] = Few[0];
      FCustomAttributes.FTwo[1] = Few[1];
      delete[] Few;
    }
    return;
  }
  FCustomAttributes.FMany->erase(rhs);
  // The set is kept while it has even one child, which avoids moving children back and forth
  // around the limit. Once empty it is freed and the registry starts again with the inline slots.
  if (FCustomAttributes.FMany->empty())
    FreeCustomAttributes();
}

// The work is left to the virtual step, and the second check verifies that it really unregistered
// rhs. The base version of that step does nothing, so a class that holds children has to override
// it.
void POptical::RemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(HasCustomAttribute(rhs),
                 "FCustomAttributes != NULL && FCustomAttributes->count( rhs ) != 0");
  DoRemoveCustomAttribute(rhs);
  RVL_CHECK_TEXT(!HasCustomAttribute(rhs),
                 "FCustomAttributes == NULL || FCustomAttributes->count( rhs ) == 0");
}

void POptical::DoRemoveCustomAttribute(PCustomOpticalAttribute *) {}

// The base rules out only the optical itself. Which kinds fit where is for the concrete classes to
// say.
bool POptical::OkToHaveAsChild(POptical *AChild) {
  RVL_CHECK_TEXT(AChild != nullptr, "AChild != NULL");
  return AChild != this;
}

bool POptical::OkToChildHaveUvMapping(POptical *AChild) {
  RVL_CHECK_TEXT(AChild != nullptr, "AChild != NULL");
  return true;
}

int POptical::DescendantCount() const { return FDescendantCount; }

// Null ends the upward walk in AddToDescendantCounts. An optical that can be a child has to answer
// its parent here, or the counts above it would miss its tree.
POptical *POptical::RegisteredUnder() const { return nullptr; }

// Costs one step per level above, paid at each registration and removal, so that reading a count
// needs no walk. It is a loop and not a recursion, so a deep tree does not use up the stack.
void POptical::AddToDescendantCounts(int Change) {
  for (POptical *Optical = this; Optical != nullptr; Optical = Optical->RegisteredUnder())
    Optical->FDescendantCount += Change;
}

// Recurses once per level and keeps the deepest child: with children of depths 1 and 3 the answer
// is 4. It visits the whole tree, unlike DescendantCount, which reads a kept number.
int POptical::NestingDepth() const {
  int Deepest = 0;
  AnyCustomAttribute([&Deepest](const PCustomOpticalAttribute *Child) {
    Deepest = std::max(Deepest, Child->NestingDepth());
    return false;
  });
  return 1 + Deepest;
}

// With the present values, the deepest optical's chunk stands at level 1000 + 3 - 1 = 1002, and
// two levels of a part's own chunks bring it to 1004. Raising either constant past the filer's
// limit stops the build here.
static_assert(POptical::MaxNestingDepth + POptical::NamedChunkLevel - 1 + 2 <=
                  PFiler::MaxChunkNesting,
              "an optical tree the importer builds must fit in a file");

namespace {

// Takes every byte and keeps none. It seeks wherever asked, as a file does: the filer patches a
// chunk's size in place once the chunk's start has left its buffer.
class POpticalChunkDiscard : public std::streambuf {
protected:
  // No buffer is ever set up, so characters written singly arrive here. The result must differ
  // from eof, because eof would tell the stream that the write failed.
  int_type overflow(int_type c) override {
    ++FPosition;
    return traits_type::not_eof(c);
  }
  // Reports all n bytes as taken; a smaller number would put the stream into a failed state.
  std::streamsize xsputn(const char *, std::streamsize n) override {
    FPosition += n;
    return n;
  }
  // Asking for the current position also comes through here, as an offset of 0 from the current
  // place. Only a position is kept and no length, so seeking from the end is refused with the
  // standard failure value of -1.
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Dir, std::ios_base::openmode) override {
    if (Dir == std::ios_base::beg)
      FPosition = Offset;
    else if (Dir == std::ios_base::cur)
      FPosition += Offset;
    else
      return pos_type(off_type(-1));
    return pos_type(FPosition);
  }
  pos_type seekpos(pos_type Position, std::ios_base::openmode) override {
    FPosition = Position;
    return Position;
  }

private:
  off_type FPosition = 0;
};

// Writes parts to nowhere and counts the levels of their chunks. One serves a whole scene's
// named opticals: a stream and a filer with its buffer made for each of tens of thousands cost
// more than writing most of them.
class POpticalChunkLevels {
public:
  POpticalChunkLevels() : FOut(&FDiscard) {
    // A thumbnail's chunk is written either way; its image would only cost time here.
    FFiler.Options().SetSaveThumbnails(false);
  }
  int Of(const PItem &Part) {
    // Attaching starts the count again.
    FFiler.SetOutputStream(&FOut);
    FFiler << Part;
    // Read before the stream is detached, because setting a stream concerns the same count.
    const int Levels = static_cast<int>(FFiler.DeepestChunkWritten());
    FFiler.SetOutputStream(nullptr);
    return Levels;
  }

private:
  // The order of these members matters: the stream is built on the discard buffer, and the filer,
  // declared last, is destroyed first, while the stream it may use still exists.
  POpticalChunkDiscard FDiscard;
  std::ostream FOut;
  PFiler FFiler;
};

} // namespace

// Builds a stream and a filer for this single question. Code that measures many parts should keep
// one POpticalChunkLevels, as DeepestNamed does.
int POptical::ChunkLevels(const PItem &Part) { return POpticalChunkLevels().Of(Part); }

// Under a collection the loop does not run and the answer is 3. Under a named optical, a direct
// child of a collection, it is 4, and one more for each level below that. A root without a parent
// is counted once too, which gives the same 4 as if it were named.
int POptical::ChildChunkLevel(const POptical &Parent) {
  int Level = NamedChunkLevel;
  for (const POptical *Above = &Parent; Above != nullptr && !Above->IsSceneCollection();) {
    ++Level;
    // The cast is needed because Interface is not const; the walk only reads.
    POptical *Next = const_cast<POptical *>(Above)->Interface().Parent();
    // The scene's container of collections is its own parent.
    if (Next == Above)
      break;
    Above = Next;
  }
  return Level;
}

// One is taken off because both numbers include the part's own chunk. A part of 3 levels under a
// named optical gives 4 - 1 + 3 = 6: its chunks stand at levels 4, 5 and 6.
int POptical::ChunkLevelUnder(const POptical &Parent, const PItem &Part) {
  return ChildChunkLevel(Parent) - 1 + ChunkLevels(Part);
}

bool POptical::NestingFits(const POptical &Parent, const PItem &Part) {
  return PFiler::ChunkLevelFits(static_cast<std::size_t>(ChunkLevelUnder(Parent, Part)));
}

// Walks two levels of children: the collections, then the named opticals in each. Every named
// optical is written out in full to be measured, so the cost is close to that of a save.
std::pair<const POptical *, int> POptical::DeepestNamed(const PScene &Scene) {
  std::pair<const POptical *, int> Deepest{nullptr, 0};
  POpticalChunkLevels Measure;
  POptical::PInterface &All = const_cast<PAttributesCollection &>(Scene.Attributes).Interface();
  for (int I = 0; I < All.ChildCount(); ++I) {
    POptical::PInterface &Collection = All.Children(I)->Interface();
    for (int J = 0; J < Collection.ChildCount(); ++J) {
      const POptical &Named = *Collection.Children(J);
      // A named optical whose tree takes 5 levels reaches 3 - 1 + 5 = 7. The strict comparison
      // below keeps the first of several equally deep ones.
      const int Levels = NamedChunkLevel - 1 + Measure.Of(Named);
      if (Levels > Deepest.second)
        Deepest = {&Named, Levels};
    }
  }
  return Deepest;
}

// Levels is printed as given, so the caller passes the level reached in the file, as
// ChunkLevelUnder computes it, and not the part's own depth.
std::string POptical::TooDeeplyNestedText(const PItem &Part, int Levels) {
  return "Pigments, normals, textures and the other parts of materials cannot be nested more "
         "than " +
         std::to_string(PFiler::MaxChunkNesting) +
         " levels deep: " + const_cast<PItem &>(Part).Interface().Caption() + " would reach " +
         std::to_string(Levels) + " levels, and a scene file holding it could not be opened again.";
}

bool POptical::IsSceneCollection() const { return false; }

bool POptical::HoldsNothing() const { return HasNoCustomAttributes() && IsSubjectsRecordEmpty(); }

// Compares addresses only and never looks into rhs. The search stops at the count, so the null
// slots behind it are not seen and a null rhs is answered with false. The cast is there because
// the set's keys are pointers to non-const.
bool POptical::HasCustomAttribute(const PCustomOpticalAttribute *rhs) const {
  if (FManyCustomAttributes)
    return FCustomAttributes.FMany->count(const_cast<PCustomOpticalAttribute *>(rhs)) != 0;
  PCustomOpticalAttribute *const *Few = FewCustomAttributeSlots();
  return std::find(Few, Few + FFewCustomAttributeCount, rhs) != Few + FFewCustomAttributeCount;
}

} // namespace RVL
