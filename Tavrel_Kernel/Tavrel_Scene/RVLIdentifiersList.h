#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLStringHashMap.h"

#include <set>
#include <string>

namespace RVL {

// The register of the POV-Ray identifiers in use in one scene: every model and every named optical
// is exported under its name, so the names must be distinct, valid and not keywords. Names are
// compared byte by byte (case-sensitive). The list also hands out free names built from a base
// and a decimal suffix, remembering per base how far the numbering got so that repeated requests
// do not test the same candidates again.
class TAVREL3D_KERNEL_API PIdentifiersList {
public:
  PIdentifiersList();
  PIdentifiersList(const PIdentifiersList &rhs);
  PIdentifiersList &operator=(const PIdentifiersList &rhs);
  ~PIdentifiersList();

  const std::set<std::string> &Identifiers() const;

  bool IsKeyWord(const std::string &Name) const;
  // 1 to 255 characters, a letter or '_' first, then letters, digits and '_', not a keyword.
  bool IsValidIdentifier(const std::string &Name) const;
  bool IsIdentifierInUse(const std::string &Name) const;
  // Valid and not in use: for the name handed out last, answered without a test.
  bool IsFreeValidIdentifier(const std::string &Name) const;

  // Throws PException "Invalid Identifier: <name>" or "Identifier conflict: <name>"; the list is
  // unchanged then.
  void InsertIdentifier(const std::string &Name);
  // Also restarts the numbering of every base. Throws PException
  // "attempt to remove a unknown identifier: <name>" for a name not in the list.
  void RemoveIdentifier(const std::string &Name);
  // RemoveIdentifier for a name that may not be in the list, in one look-up; answers whether it
  // was.
  bool RemoveIdentifierIfInUse(const std::string &Name);
  void ResetPostFixesCache() const;

  // A valid identifier not in use, derived from Base: Base itself when it is free and no suffix is
  // forced, otherwise Base followed by the next free number of its numbering (Base0, Base1, ...).
  // A keyword base always gets a suffix; where Base and its suffix would pass the identifier
  // length, Base is shortened. The result is not inserted. Throws PException
  // "Invalid Identifier: <base>" for a base that is neither valid nor a keyword.
  std::string MakeUniqueValidIdentifier(const std::string &Base, bool ForceSuffix) const;

private:
  // Lowers the known taken bound of every base whose numbered names include Name.
  void ForgetTakenNumber(const std::string &Name);
  // Notes Name as handed out (see FHandedOut).
  void HandOut(const std::string &Name) const;

  // Loading a scene inserts, looks up and removes names several times per item, so membership
  // lives in a hash table. The ordered set is only built when someone asks for it; from then on
  // it follows every change, so the reference Identifiers() gave stays current.
  PStringHashSet FIdentifiersIndex;
  mutable std::set<std::string> FIdentifiers;
  mutable bool FIdentifiersKept = false;
  mutable PStringHashMap<int> FPostFixesCache;
  // Per base, a number below which every numbered name of the base is known to be in use. Unlike
  // the numbering above it survives removals (a removal only lowers the bases the removed name
  // belongs to), so that a numbering restarted by a removal does not test again, one by one,
  // thousands of names known to be taken.
  mutable PStringHashMap<int> FTakenBelow;
  // The name MakeUniqueValidIdentifier handed out last, while it is still free: the importer
  // names each object so and inserts the name at once, and the kernel's steps in between ask
  // again whether it is valid and free. Only an insertion can take it, so each insertion forgets
  // it.
  mutable std::string FHandedOut;
  mutable bool FHandedOutFree = false;
  // The numbering of the bases asked for last, found again without hashing: an import numbers a
  // few bases in turn (Sphere, Texture, ...). Pointers into the two caches above, forgotten
  // whenever either may lose an entry (an entry's value stays in place while others are added),
  // and never copied with the list, whose copy has caches of its own.
  struct PRecentBases {
    static constexpr int Count = 4;
    struct PEntry {
      std::string Base;
      int *Stored = nullptr;
      int *TakenBelow = nullptr;
    };
    PEntry Entries[Count];
    int Next = 0;
    PRecentBases() = default;
    PRecentBases(const PRecentBases &) {}
    PRecentBases &operator=(const PRecentBases &) {
      Forget();
      return *this;
    }
    void Forget() {
      for (PEntry &Entry : Entries)
        Entry.Stored = Entry.TakenBelow = nullptr;
    }
  };
  mutable PRecentBases FRecentBases;
  bool IsHandedOut(const std::string &Name) const { return FHandedOutFree && Name == FHandedOut; }
};

} // namespace RVL
