#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include <string>

namespace RVL {

// The owning vector in which a collection keeps its attributes, with a lookup by name.
template <class T> class TAVREL3D_KERNEL_API PAttributeVector : public PVector<T> {
public:
  PAttributeVector() = default;
  ~PAttributeVector() override = default;

  T *operator[](int Index) const override { return PVector<T>::operator[](Index); }
  // The first element whose name equals Name exactly, or null.
  T *operator[](const std::string &Name) const {
    for (int i = 0; i < this->Count(); ++i) {
      T *Item = PVector<T>::operator[](i);
      if (Item->Name() == Name)
        return Item;
    }
    return nullptr;
  }
};

// The base of the scene's per-kind collections of named attributes. A collection is an optical:
// the root of one branch of the optical tree, under the scene's attributes collection. It admits
// a member only when the member's name is free in the scene's identifiers list.
class TAVREL3D_KERNEL_API PAttributeCollection : public POptical {
public:
  // A collection's place in the optical tree: under the scene's attributes collection, never
  // deleted, cloned, detached or moved.
  class TAVREL3D_KERNEL_API PInterface : public POptical::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // The info's default name, which holds the collection's caption.
    std::string Caption() const override;
    int ImageIndex() const override;
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Fails the check "false": a collection never leaves its scene.
    void DetachFromParent() override;
    bool Evaluated() const override;
    void Unevaluate() override;
    // Whether rhs is a direct member of the collection.
    bool IsEvaluationParticipant(POptical *rhs) const override;
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // The scene's attributes collection.
    POptical *Parent() const override;
    bool CanDelete() const override;
    bool CanClone() const override;
    // Throws PException "attempt to clone an attribute collection".
    POptical *Clone() const override;
    virtual void SetEvaluated(bool rhs);

    PAttributeCollection &OwnerCollection() const;

  private:
    bool FEvaluated;
  };

  explicit PAttributeCollection(PScene &AScene);
  PAttributeCollection(const PAttributeCollection &) = delete;
  PAttributeCollection &operator=(const PAttributeCollection &) = delete;
  ~PAttributeCollection() noexcept(false) override;

  // 0; the typed collections answer their own id.
  std::uint32_t Identifier() const override;
  PInterface &Interface() override = 0;
  PScene *Scene() const override;
  // Each member in the collection's order, after whatever it depends on. The optical walk would
  // take them in the order of their addresses, and two saves or exports of one scene would then
  // differ.
  void PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                            std::list<PItem *> &SortedList) override;
  // Null: a collection belongs to no attribute.
  POpticalAttribute *GetOpticalAttribute() override;
  virtual POpticalAttribute *operator[](int Index) const = 0;
  virtual POpticalAttribute *operator[](const std::string &Name) const = 0;
  virtual int Count() const = 0;
  // Takes every member out (RemoveCustomAttribute) and deletes it, first to last; the scene's
  // attributes collection empties its collections this way before they are destroyed.
  virtual void Clear() = 0;

  // Admits rhs as a member: throws PException "registration failed - identifier conflict" when
  // its name is taken in the scene, otherwise registers it as a child (with the refusals of
  // RegisterCustomAttribute). Nothing changes when it throws.
  void RegisterOpticalAttribute(POpticalAttribute *rhs);

private:
  PScene &FScene;
};

} // namespace RVL
