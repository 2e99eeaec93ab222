#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RVL {

// A 64-bit hash of Key's bytes: words of eight bytes mixed by multiplication, so that a name
// costs a few instructions per eight characters.
inline std::uint64_t StringHash(std::string_view Key) {
  constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
  const char *Bytes = Key.data();
  std::size_t Left = Key.size();
  std::uint64_t Hashed = Left * Multiplier;
  while (Left >= 8) {
    std::uint64_t Word;
    std::memcpy(&Word, Bytes, 8);
    Hashed = (Hashed ^ Word) * Multiplier;
    Hashed ^= Hashed >> 29;
    Bytes += 8;
    Left -= 8;
  }
  if (Left > 0) {
    // The last one to seven bytes, read in fixed-size pieces.
    std::uint64_t Word = 0;
    unsigned Shift = 0;
    if (Left >= 4) {
      std::uint32_t Piece;
      std::memcpy(&Piece, Bytes, 4);
      Word = Piece;
      Shift = 32;
      Bytes += 4;
      Left -= 4;
    }
    if (Left >= 2) {
      std::uint16_t Piece;
      std::memcpy(&Piece, Bytes, 2);
      Word |= static_cast<std::uint64_t>(Piece) << Shift;
      Shift += 16;
      Bytes += 2;
      Left -= 2;
    }
    if (Left > 0)
      Word |= static_cast<std::uint64_t>(static_cast<unsigned char>(*Bytes)) << Shift;
    Hashed = (Hashed ^ Word) * Multiplier;
  }
  Hashed ^= Hashed >> 32;
  Hashed *= 0xD6E8FEB86659FD93ull;
  Hashed ^= Hashed >> 32;
  return Hashed;
}

// A hash table from strings to values, for the name indexes that a scene load fills with tens of
// thousands of entries. The entries lie in flat arrays (open addressing, linear probing), so an
// insertion allocates nothing but the key's own text, and only when it is too long for the
// string's inline buffer; a lookup mostly touches one cache line of hashes. Erasure shifts the
// following entries back, so there are no tombstones and lookups stay short after many erasures.
// Iteration order is unspecified. Pointers to values are invalidated by any insertion or erasure.
template <class V> class PStringHashMap {
public:
  std::size_t Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }

  const V *Find(std::string_view Key) const {
    const std::size_t At = Locate(Key, Tag(Key));
    return At == NotFound ? nullptr : &FValues[At];
  }
  V *Find(std::string_view Key) {
    const std::size_t At = Locate(Key, Tag(Key));
    return At == NotFound ? nullptr : &FValues[At];
  }
  bool Contains(std::string_view Key) const { return Locate(Key, Tag(Key)) != NotFound; }

  // Adds Key with Value and returns true; returns false and changes nothing when Key is present.
  bool Insert(std::string_view Key, V Value) {
    const std::uint32_t KeyTag = Tag(Key);
    if (Locate(Key, KeyTag) != NotFound)
      return false;
    Place(Key, KeyTag, std::move(Value));
    return true;
  }

  // The value of Key, added as V() when Key is absent.
  V &operator[](std::string_view Key) {
    const std::uint32_t KeyTag = Tag(Key);
    std::size_t At = Locate(Key, KeyTag);
    if (At == NotFound)
      At = Place(Key, KeyTag, V());
    return FValues[At];
  }

  // Takes Key out; false when it was absent.
  bool Erase(std::string_view Key) {
    std::size_t Hole = Locate(Key, Tag(Key));
    if (Hole == NotFound)
      return false;
    // Every entry after the hole up to the next free slot that may move back (its home slot is
    // not between the hole and itself) moves into the hole, which then moves to where it was.
    const std::size_t Mask = FTags.size() - 1;
    for (std::size_t Next = (Hole + 1) & Mask; FTags[Next] != 0; Next = (Next + 1) & Mask) {
      const std::size_t Home = FTags[Next] & Mask;
      if (((Next - Home) & Mask) >= ((Next - Hole) & Mask)) {
        FTags[Hole] = FTags[Next];
        FKeys[Hole].swap(FKeys[Next]);
        FValues[Hole] = std::move(FValues[Next]);
        Hole = Next;
      }
    }
    FTags[Hole] = 0;
    FKeys[Hole].clear();
    FValues[Hole] = V();
    --FSize;
    return true;
  }

  // Empties the table. A large table gives its memory back: it may be emptied often while
  // holding few entries, and each emptying then costs only its few slots.
  void Clear() {
    if (FSize == 0)
      return;
    if (FTags.size() > SmallCapacity) {
      *this = PStringHashMap();
      return;
    }
    for (std::size_t i = 0; i < FTags.size(); ++i)
      if (FTags[i] != 0) {
        FTags[i] = 0;
        FKeys[i] = std::string();
        FValues[i] = V();
      }
    FSize = 0;
  }

  // Makes room for Count entries without further growth.
  void Reserve(std::size_t Count) {
    std::size_t Capacity = FTags.empty() ? MinCapacity : FTags.size();
    while (Count > MaxLoad(Capacity))
      Capacity *= 2;
    if (Capacity != FTags.size())
      Rehash(Capacity);
  }

  // Calls Action(key, value) for every entry, in no particular order.
  template <class F> void ForEach(F &&Action) const {
    for (std::size_t i = 0; i < FTags.size(); ++i)
      if (FTags[i] != 0)
        Action(FKeys[i], FValues[i]);
  }

private:
  static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
  static constexpr std::size_t MinCapacity = 16;
  static constexpr std::size_t SmallCapacity = 64;

  // At most three quarters of the slots are used: linear probing stays short below that.
  static std::size_t MaxLoad(std::size_t Capacity) { return Capacity / 4 * 3; }

  // A slot's tag is 0 when the slot is free, otherwise the low 32 bits of its key's hash (1 when
  // those are 0); the home slot is the tag masked by the capacity, so growth and erasure need no
  // hashing of the keys again.
  static std::uint32_t Tag(std::string_view Key) {
    const auto Low = static_cast<std::uint32_t>(StringHash(Key));
    return Low == 0 ? 1 : Low;
  }

  std::size_t Locate(std::string_view Key, std::uint32_t KeyTag) const {
    if (FSize == 0)
      return NotFound;
    const std::size_t Mask = FTags.size() - 1;
    for (std::size_t At = KeyTag & Mask; FTags[At] != 0; At = (At + 1) & Mask)
      if (FTags[At] == KeyTag && std::string_view(FKeys[At]) == Key)
        return At;
    return NotFound;
  }

  // Puts an absent key in its slot, growing the table first when needed.
  std::size_t Place(std::string_view Key, std::uint32_t KeyTag, V &&Value) {
    if (FTags.empty() || FSize + 1 > MaxLoad(FTags.size()))
      Rehash(FTags.empty() ? MinCapacity : FTags.size() * 2);
    const std::size_t At = FreeSlotFor(KeyTag);
    FKeys[At].assign(Key.data(), Key.size());
    FValues[At] = std::move(Value);
    FTags[At] = KeyTag;
    ++FSize;
    return At;
  }

  std::size_t FreeSlotFor(std::uint32_t KeyTag) const {
    const std::size_t Mask = FTags.size() - 1;
    std::size_t At = KeyTag & Mask;
    while (FTags[At] != 0)
      At = (At + 1) & Mask;
    return At;
  }

  void Rehash(std::size_t Capacity) {
    std::vector<std::uint32_t> OldTags(Capacity, 0);
    std::vector<std::string> OldKeys(Capacity);
    std::vector<V> OldValues(Capacity);
    OldTags.swap(FTags);
    OldKeys.swap(FKeys);
    OldValues.swap(FValues);
    for (std::size_t i = 0; i < OldTags.size(); ++i)
      if (OldTags[i] != 0) {
        const std::size_t At = FreeSlotFor(OldTags[i]);
        FTags[At] = OldTags[i];
        FKeys[At].swap(OldKeys[i]);
        FValues[At] = std::move(OldValues[i]);
      }
  }

  std::vector<std::uint32_t> FTags;
  std::vector<std::string> FKeys;
  std::vector<V> FValues;
  std::size_t FSize = 0;
};

// A set of strings on the same table.
class PStringHashSet {
public:
  std::size_t Size() const { return FTable.Size(); }
  bool Empty() const { return FTable.Empty(); }
  bool Contains(std::string_view Key) const { return FTable.Contains(Key); }
  // False, nothing changed, when Key is present.
  bool Insert(std::string_view Key) { return FTable.Insert(Key, 1); }
  // False when Key was absent.
  bool Erase(std::string_view Key) { return FTable.Erase(Key); }
  void Clear() { FTable.Clear(); }
  void Reserve(std::size_t Count) { FTable.Reserve(Count); }
  template <class F> void ForEach(F &&Action) const {
    FTable.ForEach([&](const std::string &Key, char) { Action(Key); });
  }

private:
  // The value is unused (a char, not a bool: std::vector<bool> holds no addressable values).
  PStringHashMap<char> FTable;
};

} // namespace RVL
