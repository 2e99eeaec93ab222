#pragma once

#include "Tavrel_Math/RVLAssertion.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace RVL {

// A set of non-null pointers for the kernel's indexes of many thousands of items (a scene's
// top-level models, its named opticals, a save's walk): the pointers lie in one array of slots
// (open addressing, linear probing), so an insertion allocates nothing but the array's growth, and
// growing moves eight bytes a slot. A lookup mostly touches one cache line. Erasure shifts the
// following slots back, so there are no tombstones and lookups stay short after many erasures.
// Iteration order is unspecified.
template <class T> class PPointerSet {
public:
  std::size_t Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }

  bool Contains(const T *Key) const {
    if (FSize == 0)
      return false;
    for (std::size_t At = Home(Key);; At = (At + 1) & Mask()) {
      if (FSlots[At] == Key)
        return true;
      if (FSlots[At] == nullptr)
        return false;
    }
  }

  // Adds Key; false when it was held already. Throws only when the array cannot grow, and then
  // leaves the set as it was.
  bool Insert(const T *Key) {
    RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
    if ((FSize + 1) * 4 > FSlots.size() * 3)
      Rehash(FSlots.size() < MinSlots ? MinSlots : FSlots.size() * 2);
    std::size_t At = Home(Key);
    for (; FSlots[At] != nullptr; At = (At + 1) & Mask())
      if (FSlots[At] == Key)
        return false;
    FSlots[At] = Key;
    ++FSize;
    return true;
  }

  // Takes Key out; false when it was not held.
  bool Erase(const T *Key) {
    if (FSize == 0)
      return false;
    std::size_t Hole = Home(Key);
    for (; FSlots[Hole] != Key; Hole = (Hole + 1) & Mask())
      if (FSlots[Hole] == nullptr)
        return false;
    // Each following entry of the run whose home is not between the hole and itself moves into
    // the hole, so that every entry stays reachable from its home.
    for (std::size_t Next = (Hole + 1) & Mask(); FSlots[Next] != nullptr;
         Next = (Next + 1) & Mask()) {
      const std::size_t Wanted = Home(FSlots[Next]);
      const bool Stays =
          Hole <= Next ? Hole < Wanted && Wanted <= Next : Hole < Wanted || Wanted <= Next;
      if (Stays)
        continue;
      FSlots[Hole] = FSlots[Next];
      Hole = Next;
    }
    FSlots[Hole] = nullptr;
    --FSize;
    return true;
  }

  // Makes room for Count pointers, so that filling the set to Count does not grow it again.
  void Reserve(std::size_t Count) {
    std::size_t Slots = MinSlots;
    while (Count * 4 > Slots * 3)
      Slots *= 2;
    if (Slots > FSlots.size())
      Rehash(Slots);
  }

  void Clear() {
    std::vector<const T *>().swap(FSlots);
    FSize = 0;
    FShift = 64;
  }

  // Calls Use with each pointer held.
  template <class F> void ForEach(F Use) const {
    for (const T *Key : FSlots)
      if (Key != nullptr)
        Use(Key);
  }

private:
  static constexpr std::size_t MinSlots = 16;

  std::size_t Mask() const { return FSlots.size() - 1; }
  // Fibonacci hashing: the multiplication spreads the bits that allocation alignment leaves
  // alike, and the top bits pick the slot.
  std::size_t Home(const T *Key) const {
    return static_cast<std::size_t>(
        (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Key)) *
         0x9E3779B97F4A7C15ull) >>
        FShift);
  }

  void Rehash(std::size_t Slots) {
    std::vector<const T *> Old(Slots, nullptr);
    Old.swap(FSlots);
    unsigned Bits = 0;
    while ((std::size_t{1} << Bits) < Slots)
      ++Bits;
    FShift = 64 - Bits;
    for (const T *Key : Old) {
      if (Key == nullptr)
        continue;
      std::size_t At = Home(Key);
      while (FSlots[At] != nullptr)
        At = (At + 1) & Mask();
      FSlots[At] = Key;
    }
  }

  // A power of two in size, or empty.
  std::vector<const T *> FSlots;
  std::size_t FSize = 0;
  unsigned FShift = 64;
};

} // namespace RVL
