#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributeCollection.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace RVL {

// A scene collection of the named attributes of one kind T, saved under the class id Id. It owns
// its elements and keeps them in the user's order, the order of the tree, of the export and of
// the file. Each element is registered as its child, so its name is declared in the scene. The
// elements are saved by the scene; the collection's chunk holds only the order of their names.
template <class T, std::uint32_t Id>
class TAVREL3D_KERNEL_API PTemplateAttributeCollection : public PAttributeCollection {
public:
  explicit PTemplateAttributeCollection(PScene &AScene) : PAttributeCollection(AScene) {}
  ~PTemplateAttributeCollection() noexcept(false) override { Clear(); }

  std::uint32_t Identifier() const override { return Id; }

  // The count, then each element's name, in order.
  void Save(PFiler &filer) const override {
    filer << static_cast<int>(Count());
    for (int i = 0; i < Count(); ++i)
      filer << FAttributes[i]->Name();
  }

  // Restores the order of elements that the scene has already added. The names must name each
  // element exactly once; a list that names one element twice throws PFilerException. A failed
  // load leaves the order unchanged.
  void Load(PFiler &filer) override {
    int StoredCount = 0;
    filer >> StoredCount;
    if (StoredCount == 0)
      return;
    std::vector<T *> FAttributesVector;
    std::set<T *> Seen;
    for (int i = 0; i < StoredCount; ++i) {
      std::string ElementName;
      filer >> ElementName;
      T *MyT = FAttributes[ElementName];
      RVL_CHECK_TEXT(MyT != nullptr, "MyT != NULL");
      if (!Seen.insert(MyT).second)
        RVL_THROW_FILER("attribute named twice in the collection order", Id, Id, Id);
      FAttributesVector.push_back(MyT);
    }
    RVL_CHECK_TEXT(Count() == (int)FAttributesVector.size(),
                   "Count() == (int) FAttributesVector.size()");
    // From the back: taking the front out each time would move the rest every time.
    while (FAttributes.Count() > 0)
      FAttributes.Remove(FAttributes.Count() - 1);
    for (T *Item : FAttributesVector)
      FAttributes.Add(Item);
  }

  // Every element in order; nothing of the collection's own.
  void ExportPov(PPovStream &S) const override { FAttributes.ExportPov(S); }

  // Unregisters rhs (its name leaves the scene's identifiers) and takes it out without deleting
  // it.
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override {
    RVL_CHECK_TEXT(FAttributes.IndexOf(rhs) >= 0, "FAttributes.IndexOf( rhs ) >= 0");
    UnregisterCustomAttribute(rhs);
    FAttributes.Remove(rhs);
  }

  // "index out of bounds" outside 0 .. Count() - 1.
  T *operator[](int Index) const override { return FAttributes[Index]; }
  T *operator[](const std::string &Name) const override { return FAttributes[Name]; }
  int Count() const override { return FAttributes.Count(); }

  // First to last, each taken out and then deleted. The elements are taken from the back of the
  // reversed vector: taking out the first of many moved all the others each time, and emptying a
  // scene of 100,000 textures took seconds.
  void Clear() override {
    FAttributes.Reverse();
    try {
      while (Count() > 0) {
        T *Item = FAttributes[Count() - 1];
        RemoveCustomAttribute(Item);
        delete Item;
      }
    } catch (...) {
      FAttributes.Reverse();
      throw;
    }
  }

  void MemberRenamed(POpticalAttribute &Member, const std::string &OldName) override {
    FAttributes.NoteRenamed(dynamic_cast<T *>(&Member), OldName);
  }

  // Admits rhs and appends it; nothing changes when the admission throws.
  void Add(T *rhs) {
    RegisterOpticalAttribute(rhs);
    FAttributes.Add(rhs);
  }

  // Admits rhs and inserts it before Index (Count() appends). The index is checked first.
  virtual void Insert(int Index, T *rhs) {
    RVL_CHECK_TEXT(Index >= 0 && Index <= FAttributes.Count(),
                   "index >= 0 && index <= FAttributes.Count()");
    RegisterOpticalAttribute(rhs);
    FAttributes.Insert(Index, rhs);
  }

  // Collections are never cloned.
  PTemplateAttributeCollection *Clone() const { return nullptr; }

private:
  PAttributeVector<T> FAttributes;
};

} // namespace RVL
