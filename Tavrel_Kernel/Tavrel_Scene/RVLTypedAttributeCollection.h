/*
 * Gives a scene collection of one element class its editing side: a nested interface, held inside
 * the collection, that offers one creation verb, says where an element may go and names it before
 * it is stored. Insert requests arrive as one virtual pair per attribute kind; the pair whose
 * class equals T leads to CanInsertElement and InsertElement, the rest to the base interface. What
 * differs at run time sits in a PAttributeCollectionKind, which the collection keeps by reference
 * and the interface reads through its owner. A caller asks the CanInsert method for a position
 * first, since inserting does not bring the index into range.
 */
#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTemplateAttributeCollection.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

namespace RVL {

// What tells the typed collections apart beyond their element class and id: the unit named in
// their exceptions, the verb that creates a new element and the class id of that element.
struct TAVREL3D_KERNEL_API PAttributeCollectionKind {
  // Handed to PException with the line number when InsertTo refuses, so the exception tells which
  // kind of collection it was although the throw sits in shared template code.
  const char *Unit;
  // Must not be null: GetVerbStatus compares a std::string with it, by content and over the whole
  // text.
  const char *Verb;
  // The class id of one element, not of the collection: for pigments it is idPigment, while
  // idPigmentCollection is the template's Id.
  std::uint32_t ElementId;
};

// A scene collection of one kind with the interface through which the editors and the importer
// add new elements: every new element gets a valid name that is free in the scene before it is
// stored, one verb creates a new element of the kind, and the collection itself cannot be moved.
template <class T, std::uint32_t Id>
class TAVREL3D_KERNEL_API PTypedAttributeCollection : public PTemplateAttributeCollection<T, Id> {
public:
  class TAVREL3D_KERNEL_API PInterface : public PAttributeCollection::PInterface {
  public:
    // Runs while the collection is still being built, so it only binds the reference to AOwner and
    // calls nothing on it.
    PInterface(PTypedAttributeCollection &AOwner, const POpticalInterfaceInfo &AInfo)
        : PAttributeCollection::PInterface(AInfo), FOwner(AOwner) {}
    // Copies the info and the evaluated flag; the owner is the new collection.
    PInterface(PTypedAttributeCollection &AOwner, const PInterface &rhs)
        : PAttributeCollection::PInterface(rhs), FOwner(AOwner) {}

    PItem *Owner() const override { return &FOwner; }
    void LoadVerbs(POpticalVerbs &Verbs) const override {
      // The kind's own verb goes in ahead of those the base adds.
      Verbs.CustomAttributeVerbs.emplace_back(FOwner.Kind().Verb, FOwner.Kind().ElementId);
      PAttributeCollection::PInterface::LoadVerbs(Verbs);
    }
    bool GetVerbStatus(const std::string &Verb) const override {
      if (Verb == FOwner.Kind().Verb)
        return true;
      return PAttributeCollection::PInterface::GetVerbStatus(Verb);
    }
    // A collection is never put under another optical.
    void InsertTo(int, POptical::PInterface &) override {
      // CanInsertTo answers irNotAccepted for the same request, so a caller that asks first does
      // not get here.
      throw PException(FOwner.Kind().Unit, __LINE__, "attempt reparent an attribute collection");
    }
    InsertResult CanInsertTo(int, POptical::PInterface &) override {
      // The -1 stands for no position; an accepted answer from CanInsertElement is 0 or more.
      return InsertResult(irNotAccepted, -1);
    }

    // Each kind's pair: a collection takes an element of its own kind and refuses the others as
    // any optical does.
    void InsertFinish(int Index, PFinish &rhs) override {
      // The test has to be if constexpr: InsertElement takes a T&, so with another T the call with
      // a PFinish would not compile, and the branch not taken is left out of the instantiation.
      if constexpr (std::is_same<T, PFinish>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertFinish(Index, rhs);
    }
    InsertResult CanInsertFinish(int Index, PFinish &rhs) override {
      // The accepting branch looks at the index alone; whether rhs already has a parent is tested
      // later, in InsertElement.
      if constexpr (std::is_same<T, PFinish>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertFinish(Index, rhs);
    }
    void InsertColorMap(int Index, PColorMap &rhs) override {
      // is_same asks for exactly this class; a T merely derived from PColorMap would take the
      // base's branch.
      if constexpr (std::is_same<T, PColorMap>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertColorMap(Index, rhs);
    }
    InsertResult CanInsertColorMap(int Index, PColorMap &rhs) override {
      if constexpr (std::is_same<T, PColorMap>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertColorMap(Index, rhs);
    }
    void InsertSlopeMap(int Index, PSlopeMap &rhs) override {
      // The base's method is named with its class, which turns off virtual dispatch; a plain
      // InsertSlopeMap here would call itself without end.
      if constexpr (std::is_same<T, PSlopeMap>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertSlopeMap(Index, rhs);
    }
    InsertResult CanInsertSlopeMap(int Index, PSlopeMap &rhs) override {
      if constexpr (std::is_same<T, PSlopeMap>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertSlopeMap(Index, rhs);
    }
    void InsertPigment(int Index, PPigment &rhs) override {
      if constexpr (std::is_same<T, PPigment>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertPigment(Index, rhs);
    }
    InsertResult CanInsertPigment(int Index, PPigment &rhs) override {
      // With 4 pigments stored, Index 10 is answered with irOk at 4; in a finish collection the
      // same request gets the base's answer.
      if constexpr (std::is_same<T, PPigment>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertPigment(Index, rhs);
    }
    void InsertNormal(int Index, PNormal &rhs) override {
      if constexpr (std::is_same<T, PNormal>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertNormal(Index, rhs);
    }
    InsertResult CanInsertNormal(int Index, PNormal &rhs) override {
      if constexpr (std::is_same<T, PNormal>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertNormal(Index, rhs);
    }
    void InsertPigmentMap(int Index, PPigmentMap &rhs) override {
      // A map and its entries are separate kinds: the pigment map collection stores a PPigmentMap
      // here, but hands a PPigment in InsertPigment to the base.
      if constexpr (std::is_same<T, PPigmentMap>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertPigmentMap(Index, rhs);
    }
    InsertResult CanInsertPigmentMap(int Index, PPigmentMap &rhs) override {
      if constexpr (std::is_same<T, PPigmentMap>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertPigmentMap(Index, rhs);
    }
    void InsertNormalMap(int Index, PNormalMap &rhs) override {
      if constexpr (std::is_same<T, PNormalMap>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertNormalMap(Index, rhs);
    }
    InsertResult CanInsertNormalMap(int Index, PNormalMap &rhs) override {
      if constexpr (std::is_same<T, PNormalMap>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertNormalMap(Index, rhs);
    }
    void InsertDensityMap(int Index, PDensityMap &rhs) override {
      if constexpr (std::is_same<T, PDensityMap>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertDensityMap(Index, rhs);
    }
    InsertResult CanInsertDensityMap(int Index, PDensityMap &rhs) override {
      if constexpr (std::is_same<T, PDensityMap>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertDensityMap(Index, rhs);
    }
    void InsertTextureMap(int Index, PTextureMap &rhs) override {
      if constexpr (std::is_same<T, PTextureMap>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertTextureMap(Index, rhs);
    }
    InsertResult CanInsertTextureMap(int Index, PTextureMap &rhs) override {
      if constexpr (std::is_same<T, PTextureMap>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertTextureMap(Index, rhs);
    }
    void InsertDensity(int Index, PDensity &rhs) override {
      if constexpr (std::is_same<T, PDensity>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertDensity(Index, rhs);
    }
    InsertResult CanInsertDensity(int Index, PDensity &rhs) override {
      if constexpr (std::is_same<T, PDensity>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertDensity(Index, rhs);
    }
    void InsertInterior(int Index, PInterior &rhs) override {
      if constexpr (std::is_same<T, PInterior>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertInterior(Index, rhs);
    }
    InsertResult CanInsertInterior(int Index, PInterior &rhs) override {
      if constexpr (std::is_same<T, PInterior>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertInterior(Index, rhs);
    }
    void InsertMaterial(int Index, PMaterial &rhs) override {
      if constexpr (std::is_same<T, PMaterial>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertMaterial(Index, rhs);
    }
    InsertResult CanInsertMaterial(int Index, PMaterial &rhs) override {
      if constexpr (std::is_same<T, PMaterial>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertMaterial(Index, rhs);
    }
    void InsertMedia(int Index, PMedia &rhs) override {
      // A collection of a further kind needs its own pair like these. Without it the template
      // still compiles, but requests to insert that kind go straight to the base and never reach
      // InsertElement.
      if constexpr (std::is_same<T, PMedia>::value)
        InsertElement(Index, rhs);
      else
        PAttributeCollection::PInterface::InsertMedia(Index, rhs);
    }
    InsertResult CanInsertMedia(int Index, PMedia &rhs) override {
      if constexpr (std::is_same<T, PMedia>::value)
        return CanInsertElement(Index);
      else
        return PAttributeCollection::PInterface::CanInsertMedia(Index, rhs);
    }

    // The answer of the kind's CanInsert<Kind>: irOk at Index brought into 0 .. Count().
    InsertResult CanInsertElement(int Index) const {
      // With 5 elements, Index 9 gives 5, -1 gives 0 and 3 stays 3. Count() itself is allowed, as
      // it is the place after the last element.
      return InsertResult(irOk, std::max(0, std::min(Index, FOwner.Count())));
    }
    // The kind's Insert<Kind>: a name that is not a valid identifier becomes the kind's base
    // name, numbered; a name taken in the scene loses its trailing digits and is numbered again;
    // then the element is inserted at Index (checked only then).
    void InsertElement(int Index, T &rhs) {
      // Tested before the name is changed, while the element is still as the caller passed it.
      RVL_CHECK_TEXT(rhs.Parent() == nullptr, "rhs.Parent() == NULL");
      std::string Name = rhs.Name();
      bool Numbered = false;
      // The list is the scene's, not this collection's, so a name held by another kind of
      // attribute counts as taken too.
      const PIdentifiersList &Identifiers = FOwner.Scene()->IdentifiersList();
      // Validity comes first, so IsIdentifierInUse is asked about valid names only. A valid name
      // that is free passes both tests and leaves Numbered false.
      if (!PPovSDL::PovSDL().IsValidIdentifier(Name)) {
        Name = rhs.Interface().Info().DefaultName;
        Numbered = true;
      } else if (Identifiers.IsIdentifierInUse(Name)) {
        // If Gold12 is taken, Gold is passed on with Numbered true, so the new number replaces the
        // 12 instead of following it.
        Name = TrimTrailingDigits(Name);
        Numbered = true;
      }
      // Must come before Insert, so that the collection receives the element under its final name.
      // If Insert then refuses the index, the element keeps the new name.
      rhs.SetName(Identifiers.MakeUniqueValidIdentifier(Name, Numbered));
      FOwner.Insert(Index, &rhs);
    }

  private:
    // The interface is a member of this collection, so the reference lives as long as it does. A
    // plain member-by-member copy would still refer to the old collection, hence the constructor
    // that takes the new owner.
    PTypedAttributeCollection &FOwner;
  };

  // AKind is kept by reference and must outlive the collection; a temporary would leave FKind
  // dangling.
  PTypedAttributeCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo,
                            const PAttributeCollectionKind &AKind)
      : PTemplateAttributeCollection<T, Id>(AScene), FKind(AKind), FInterface(*this, AInfo) {}
  // An empty collection of AScene; only the interface's state is copied.
  PTypedAttributeCollection(PScene &AScene, const PTypedAttributeCollection &rhs)
      : PTemplateAttributeCollection<T, Id>(AScene), FKind(rhs.FKind),
        FInterface(*this, rhs.FInterface) {}
  // FInterface is destroyed before the base's destructor runs, so tearing down the base cannot use
  // it. With noexcept(false) an exception from there can reach the caller instead of ending in
  // std::terminate.
  ~PTypedAttributeCollection() noexcept(false) override {}

  // The return type is narrowed to this class's PInterface, so code holding the typed collection
  // can call InsertElement without a cast.
  PInterface &Interface() override { return FInterface; }
  const PAttributeCollectionKind &Kind() const { return FKind; }

private:
  // Declared before FInterface and so bound first, since members are initialised in order of
  // declaration.
  const PAttributeCollectionKind &FKind;
  PInterface FInterface;
};

} // namespace RVL
