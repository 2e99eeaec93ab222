#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLStringHashMap.h"

#include <string>

namespace RVL {

// The owning vector in which a collection keeps its attributes, with a lookup by name. Reading a
// scene looks up every texture and material by name, once for the collection's order and once
// for each model that wears it: a scan of the vector per lookup made reopening a scene of tens of
// thousands of textures quadratic. The lookup goes through an index by name instead, made at the
// first lookup and then kept in step with every change of the vector and with the renames that
// the owning collection passes on (NoteRenamed); a change whose effect on the index is unclear
// (a name held twice, a move) drops it, to be made again at the next lookup.
template <class T> class TAVREL3D_KERNEL_API PAttributeVector : public PVector<T> {
public:
  PAttributeVector() = default;
  ~PAttributeVector() override = default;

  T *operator[](int Index) const override { return PVector<T>::operator[](Index); }
  // The first element whose name equals Name exactly, or null.
  T *operator[](const std::string &Name) const {
    if (!FIndexed && !MakeIndex()) {
      for (int i = 0; i < this->Count(); ++i) {
        T *Item = PVector<T>::operator[](i);
        if (Item->Name() == Name)
          return Item;
      }
      return nullptr;
    }
    const PNamed *Found = FByName.Find(Name);
    return Found != nullptr ? Found->First : nullptr;
  }

  // The vector's changes, as PVector's, with the index kept in step.
  void Add(T *rhs) {
    PVector<T>::Add(rhs);
    if (FIndexed)
      Enter(rhs->Name(), rhs, true);
  }
  void Insert(int Index, T *rhs) {
    PVector<T>::Insert(Index, rhs);
    if (FIndexed)
      Enter(rhs->Name(), rhs, Index == this->Count() - 1);
  }
  void Remove(PPersistent *rhs) {
    const int i = this->IndexOf(rhs);
    if (i < 0)
      PVector<T>::Remove(rhs); // refuses it
    else
      Remove(i);
  }
  void Remove(int Index) {
    T *Item = Index >= 0 && Index < this->Count() ? PVector<T>::operator[](Index) : nullptr;
    PVector<T>::Remove(Index);
    if (FIndexed && Item != nullptr)
      Leave(Item->Name(), Item);
  }
  void Move(int Source, int Target) {
    PVector<T>::Move(Source, Target);
    FIndexed = false;
  }
  void Clear() {
    FIndexed = false;
    PVector<T>::Clear();
  }
  // The first element of a name held twice changes.
  void Reverse() {
    PVector<T>::Reverse();
    FIndexed = false;
  }

  // Item, an element, was called OldName until now.
  void NoteRenamed(T *Item, const std::string &OldName) {
    if (!FIndexed)
      return;
    if (Item == nullptr) {
      FIndexed = false;
      return;
    }
    Leave(OldName, Item);
    if (FIndexed)
      Enter(Item->Name(), Item, false);
  }

private:
  // The first element of a name in the vector's order and how many elements bear it.
  struct PNamed {
    T *First = nullptr;
    int Count = 0;
  };

  // The index is a cache: when it cannot be made (no memory) the lookup scans.
  bool MakeIndex() const {
    try {
      FByName.Clear();
      FByName.Reserve(static_cast<std::size_t>(this->Count()));
      FIndexed = true;
      for (int i = 0; i < this->Count() && FIndexed; ++i) {
        T *Item = PVector<T>::operator[](i);
        Enter(Item->Name(), Item, true);
      }
    } catch (...) {
      FIndexed = false;
    }
    return FIndexed;
  }

  // Item now bears Name; Last says it lies after every other element of that name.
  void Enter(const std::string &Name, T *Item, bool Last) const {
    try {
      PNamed &Entry = FByName[Name];
      if (Entry.Count == 0)
        Entry.First = Item;
      else if (!Last)
        FIndexed = false;
      ++Entry.Count;
    } catch (...) {
      FIndexed = false;
    }
  }

  // Item no longer bears Name.
  void Leave(const std::string &Name, const T *Item) const {
    PNamed *Entry = FByName.Find(Name);
    if (Entry == nullptr || (Entry->Count > 1 && Entry->First == Item) ||
        (Entry->Count == 1 && Entry->First != Item))
      FIndexed = false;
    else if (Entry->Count == 1)
      FByName.Erase(Name);
    else
      --Entry->Count;
  }

  mutable PStringHashMap<PNamed> FByName;
  // Whether FByName holds exactly the elements' names; when not, its content means nothing.
  mutable bool FIndexed = false;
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
  // Whether the collection is one of its scene's (every collection the scene makes is).
  bool IsSceneCollection() const override;
  // Each member in the collection's order, after whatever it depends on. The optical walk would
  // take them in the order of their addresses, and two saves or exports of one scene would then
  // differ.
  void PushSortSteps(PSortSteps &Steps) override;
  // Null: a collection belongs to no attribute.
  POpticalAttribute *GetOpticalAttribute() override;
  virtual POpticalAttribute *operator[](int Index) const = 0;
  virtual POpticalAttribute *operator[](const std::string &Name) const = 0;
  virtual int Count() const = 0;
  // Takes every member out (RemoveCustomAttribute) and deletes it, first to last; the scene's
  // attributes collection empties its collections this way before they are destroyed.
  virtual void Clear() = 0;
  // Member, an element, was called OldName until now: the collection's lookup by name follows.
  virtual void MemberRenamed(POpticalAttribute &Member, const std::string &OldName) = 0;

  // Admits rhs as a member: throws PException "registration failed - identifier conflict" when
  // its name is taken in the scene, otherwise registers it as a child (with the refusals of
  // RegisterCustomAttribute). Nothing changes when it throws.
  void RegisterOpticalAttribute(POpticalAttribute *rhs);

private:
  PScene &FScene;
};

} // namespace RVL
