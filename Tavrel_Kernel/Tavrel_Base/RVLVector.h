#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLPointerSet.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace RVL {

class PPovStream;

// The kernel's ordered list of item pointers, for every class that holds a variable number of
// child items of one kind. T is an item class (PItem is its first base).
//
// It keeps insertion order and checks every index; an operation that fails leaves the vector as
// it was. Ownership is the holder's: Add and Insert take the pointer over, Remove hands it back
// without deleting it, and only Clear deletes the items; the destructor frees the array alone.
// An empty vector allocates nothing.
template <class T> class TAVREL3D_KERNEL_API PVector {
public:
  PVector() = default;
  PVector(const PVector &) = delete;
  PVector &operator=(const PVector &) = delete;
  // Deletes no item.
  virtual ~PVector() = default;

  // The item at Index; throws PException "index out of bounds" outside 0 .. Count() - 1.
  virtual T *operator[](int Index) const {
    if (FVector == nullptr || Index < 0 || Index >= static_cast<int>(FVector->size()))
      throw PException(UnitName(__FILE__).c_str(), 70, "index out of bounds");
    return (*FVector)[Index];
  }

  int Count() const { return FVector == nullptr ? 0 : static_cast<int>(FVector->size()); }

  // Appends rhs. An item already held is refused: Clear would delete it twice.
  void Add(T *rhs) {
    RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 76);
    RVL_CHECK_TEXT(!Holds(rhs), "IndexOf( rhs ) < 0");
    if (FVector == nullptr)
      FVector = std::make_unique<std::vector<T *>>();
    FVector->push_back(rhs);
    NoteAdded(FVector->size() - 1);
  }

  // Inserts rhs at index (0 .. Count(); Count() appends), moving the items from there up by one.
  // An item already held is refused, as by Add.
  void Insert(int index, T *rhs) {
    RVL_CHECK_AT(rhs != nullptr, "rhs != NULL", 93);
    RVL_CHECK_AT((index == 0) ||
                     (FVector != nullptr && index >= 0 && index <= (int)(FVector->size())),
                 "( index == 0 ) || ( FVector != NULL && index >= 0 && index <= ( int ) ( "
                 "FVector->size() ) )",
                 94);
    RVL_CHECK_TEXT(!Holds(rhs), "IndexOf( rhs ) < 0");
    if (FVector == nullptr)
      FVector = std::make_unique<std::vector<T *>>();
    FVector->insert(FVector->begin() + index, rhs);
    NoteAdded(index);
  }

  // Removes the position that holds rhs, which must be held; rhs is not deleted.
  void Remove(PPersistent *rhs) {
    const int i = IndexOf(rhs);
    RVL_CHECK_AT(i >= 0, "i >= 0", 129);
    Remove(i);
  }

  // Removes the pointer at index; the item is not deleted.
  void Remove(int index) {
    RVL_CHECK_AT(FVector != nullptr, "FVector != NULL", 136);
    RVL_CHECK_AT(index >= 0, "index >= 0", 137);
    RVL_CHECK_AT(index < (int)FVector->size(), "index < (int) FVector->size()", 138);
    if (FHeld != nullptr)
      FHeld->Erase((*FVector)[index]);
    FVector->erase(FVector->begin() + index);
    if (FVector->empty()) {
      FVector.reset();
      FHeld.reset();
    }
  }

  // Removes every position whose item Removed(item) answers true for, keeping the others in
  // their order, in one pass however many go: taking thousands out of the middle of a long list
  // one by one moves the rest of the list each time. No item is deleted; Removed must not throw.
  // Answers the number of positions the pass visited.
  template <class Predicate> std::size_t RemoveIf(Predicate Removed) {
    if (FVector == nullptr)
      return 0;
    std::vector<T *> &Items = *FVector;
    const std::size_t Visited = Items.size();
    std::size_t To = 0;
    for (T *Item : Items) {
      if (!Removed(Item)) {
        Items[To++] = Item;
      } else if (FHeld != nullptr) {
        FHeld->Erase(Item);
      }
    }
    Items.resize(To);
    if (Items.empty()) {
      FVector.reset();
      FHeld.reset();
    }
    return Visited;
  }

  // Moves the item at Source just before the item that has the index Target before the call, or
  // to the end when Target is Count() or more; a negative Target means the front. Throws
  // PException "index out of bounds" for a Source outside 0 .. Count() - 1.
  void Move(int Source, int Target) {
    if (Target < 0)
      Target = 0;
    if (FVector == nullptr || Source < 0 || Source >= static_cast<int>(FVector->size()))
      throw PException(UnitName(__FILE__).c_str(), 171, "index out of bounds");
    const int Size = static_cast<int>(FVector->size());
    T *Item = (*FVector)[Source];
    if (Target < Size) {
      if (Source == Target)
        return;
      FVector->insert(FVector->begin() + Target, Item);
      if (Source > Target)
        ++Source;
      FVector->erase(FVector->begin() + Source);
    } else {
      if (Source == Size - 1)
        return;
      FVector->push_back(Item);
      FVector->erase(FVector->begin() + Source);
    }
  }

  // Turns the order of the items round. An owner that must take its items out first to last
  // reverses them and takes each from the back, where a removal moves no other pointer.
  void Reverse() {
    if (FVector != nullptr)
      std::reverse(FVector->begin(), FVector->end());
  }

  // Empties the vector at once and hands its items over, first to last, without deleting any:
  // for an owner that is going and deletes them itself.
  std::vector<T *> TakeAll() {
    std::vector<T *> Items;
    if (FVector != nullptr)
      Items.swap(*FVector);
    FVector.reset();
    FHeld.reset();
    return Items;
  }

  // Deletes every item, first to last, and empties the vector. Each item is deleted while its
  // pointer is still in place.
  void Clear() {
    if (FVector == nullptr)
      return;
    for (std::size_t i = 0; i < FVector->size(); ++i) {
      if ((*FVector)[i] != nullptr) {
        delete (*FVector)[i];
        (*FVector)[i] = nullptr;
      }
    }
    FVector.reset();
    FHeld.reset();
  }

  // The index that holds rhs, or -1. An item is held once at most, so the search runs from both
  // ends at once: the first and the last items, those that lists take out most (a teardown from
  // the end, an undone append), are found at once however long the list is.
  int IndexOf(PPersistent *rhs) const {
    if (FVector == nullptr)
      return -1;
    std::size_t Front = 0;
    std::size_t Back = FVector->size();
    while (Front < Back) {
      if (static_cast<PPersistent *>((*FVector)[Front]) == rhs)
        return static_cast<int>(Front);
      --Back;
      if (static_cast<PPersistent *>((*FVector)[Back]) == rhs)
        return static_cast<int>(Back);
      ++Front;
    }
    return -1;
  }

  // Writes every item, first to last, with nothing of its own around them.
  void ExportPov(PPovStream &S) const {
    if (FVector == nullptr)
      return;
    for (const T *Item : *FVector)
      Item->ExportPov(S);
  }

private:
  // From this many items on, the vector also keeps its items in a hash set, so that refusing an
  // item already held does not scan a long list (a scene's top-level models, say) on every Add.
  static constexpr std::size_t HashedFrom = 32;

  bool Holds(const T *rhs) const {
    if (FHeld != nullptr)
      return FHeld->Contains(rhs);
    if (FVector != nullptr)
      for (const T *Item : *FVector)
        if (Item == rhs)
          return true;
    return false;
  }

  // Records the item just placed at Index; when that fails the item is taken out again, so the
  // vector stays as it was.
  void NoteAdded(std::size_t Index) {
    try {
      if (FHeld != nullptr) {
        FHeld->Insert((*FVector)[Index]);
      } else if (FVector->size() >= HashedFrom) {
        auto Held = std::make_unique<PPointerSet<T>>();
        Held->Reserve(FVector->size());
        for (const T *Item : *FVector)
          Held->Insert(Item);
        FHeld = std::move(Held);
      }
    } catch (...) {
      FVector->erase(FVector->begin() + Index);
      if (FVector->empty())
        FVector.reset();
      throw;
    }
  }

  // Null exactly when the vector holds no item.
  std::unique_ptr<std::vector<T *>> FVector;
  // Null below HashedFrom items; then exactly the items of FVector.
  std::unique_ptr<PPointerSet<T>> FHeld;
};

} // namespace RVL
