#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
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

// A hash table from strings to values, for the name indexes that a scene load or an import fills
// with hundreds of thousands of entries. The slots hold a tag and the number of an entry (open
// addressing, linear probing); the entries lie in chunked arrays in the order they came, so an
// insertion allocates nothing but the key's own text (and a chunk now and then), and growing the
// table moves eight bytes a slot, never a key: a table of a million names grows in a few
// milliseconds, where moving the keys held the window for a third of a second. A lookup mostly
// touches one cache line of slots and one key. Erasure shifts the following slots back, so there
// are no tombstones and lookups stay short after many erasures, and moves the last entry into
// the erased one's place. Iteration order is unspecified. Pointers to values are invalidated by
// any erasure.
template <class V> class PStringHashMap {
public:
  std::size_t Size() const { return FKeys.size(); }
  bool Empty() const { return FKeys.empty(); }

  const V *Find(std::string_view Key) const {
    const std::size_t At = Locate(Key, Tag(Key));
    return At == NotFound ? nullptr : &FValues[FEntries[At]];
  }
  V *Find(std::string_view Key) {
    const std::size_t At = Locate(Key, Tag(Key));
    return At == NotFound ? nullptr : &FValues[FEntries[At]];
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

  // Insert for a key the caller knows to be absent (looked up since the table last changed):
  // the slot is taken without a look-up.
  void InsertAbsent(std::string_view Key, V Value) { Place(Key, Tag(Key), std::move(Value)); }

  // The value of Key, added as V() when Key is absent.
  V &operator[](std::string_view Key) {
    const std::uint32_t KeyTag = Tag(Key);
    std::size_t At = Locate(Key, KeyTag);
    if (At == NotFound)
      At = Place(Key, KeyTag, V());
    return FValues[FEntries[At]];
  }

  // Takes Key out; false when it was absent.
  bool Erase(std::string_view Key) {
    std::size_t Hole = Locate(Key, Tag(Key));
    if (Hole == NotFound)
      return false;
    const std::uint32_t Entry = FEntries[Hole];
    // Every slot after the hole up to the next free one that may move back (its home slot is not
    // between the hole and itself) moves into the hole, which then moves to where it was.
    const std::size_t Mask = FTags.size() - 1;
    for (std::size_t Next = (Hole + 1) & Mask; FTags[Next] != 0; Next = (Next + 1) & Mask) {
      const std::size_t Home = FTags[Next] & Mask;
      if (((Next - Home) & Mask) >= ((Next - Hole) & Mask)) {
        FTags[Hole] = FTags[Next];
        FEntries[Hole] = FEntries[Next];
        Hole = Next;
      }
    }
    FTags[Hole] = 0;
    FEntries[Hole] = 0;
    // The last entry fills the erased one's place, and its slot follows it.
    const auto Last = static_cast<std::uint32_t>(FKeys.size() - 1);
    if (Entry != Last) {
      FEntries[SlotOfEntry(Last)] = Entry;
      FKeys[Entry].swap(FKeys[Last]);
      FValues[Entry] = std::move(FValues[Last]);
    }
    FKeys.pop_back();
    FValues.pop_back();
    return true;
  }

  // Empties the table. A large table gives its memory back: it may be emptied often while
  // holding few entries, and each emptying then costs only its few slots.
  void Clear() {
    if (FKeys.empty())
      return;
    if (FTags.size() > SmallCapacity) {
      *this = PStringHashMap();
      return;
    }
    std::fill(FTags.begin(), FTags.end(), 0u);
    FKeys.clear();
    FValues.clear();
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
    for (std::size_t i = 0; i < FKeys.size(); ++i)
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
    if (FKeys.empty())
      return NotFound;
    const std::size_t Mask = FTags.size() - 1;
    for (std::size_t At = KeyTag & Mask; FTags[At] != 0; At = (At + 1) & Mask)
      if (FTags[At] == KeyTag && std::string_view(FKeys[FEntries[At]]) == Key)
        return At;
    return NotFound;
  }

  // The slot of an entry that is in the table.
  std::size_t SlotOfEntry(std::uint32_t Entry) const {
    const std::size_t Mask = FTags.size() - 1;
    std::size_t At = Tag(FKeys[Entry]) & Mask;
    while (FEntries[At] != Entry || FTags[At] == 0)
      At = (At + 1) & Mask;
    return At;
  }

  // Puts an absent key in its slot, growing the table first when needed.
  std::size_t Place(std::string_view Key, std::uint32_t KeyTag, V &&Value) {
    if (FTags.empty() || FKeys.size() + 1 > MaxLoad(FTags.size()))
      Rehash(FTags.empty() ? MinCapacity : FTags.size() * 2);
    const std::size_t At = FreeSlotFor(KeyTag);
    FKeys.emplace_back(Key.data(), Key.size());
    try {
      FValues.push_back(std::move(Value));
    } catch (...) {
      FKeys.pop_back();
      throw;
    }
    FTags[At] = KeyTag;
    FEntries[At] = static_cast<std::uint32_t>(FKeys.size() - 1);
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
    std::vector<std::uint32_t> OldEntries(Capacity, 0);
    OldTags.swap(FTags);
    OldEntries.swap(FEntries);
    for (std::size_t i = 0; i < OldTags.size(); ++i)
      if (OldTags[i] != 0) {
        const std::size_t At = FreeSlotFor(OldTags[i]);
        FTags[At] = OldTags[i];
        FEntries[At] = OldEntries[i];
      }
  }

  std::vector<std::uint32_t> FTags;
  std::vector<std::uint32_t> FEntries;
  std::deque<std::string> FKeys;
  std::deque<V> FValues;
};

// A set of strings on the same table.
class PStringHashSet {
public:
  std::size_t Size() const { return FTable.Size(); }
  bool Empty() const { return FTable.Empty(); }
  bool Contains(std::string_view Key) const { return FTable.Contains(Key); }
  // False, nothing changed, when Key is present.
  bool Insert(std::string_view Key) { return FTable.Insert(Key, 1); }
  // Insert for a key the caller knows to be absent.
  void InsertAbsent(std::string_view Key) { FTable.InsertAbsent(Key, 1); }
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
