#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace RVL {

namespace {

constexpr std::size_t MaxIdentifierListLength = 255;

// The language's tests take C strings: a name with an embedded NUL would be judged by its first
// part only.
bool HasNul(const std::string &Name) { return Name.find('\0') != std::string::npos; }

// Base followed by n, Base cut short where both would pass the identifier length. Every
// object an import names asks once: the digits are spelled in place.
std::string Suffixed(const std::string &Base, int n) {
  char Digits[16];
  const std::size_t Count =
      static_cast<std::size_t>(std::to_chars(Digits, Digits + sizeof Digits, n).ptr - Digits);
  const std::size_t Kept = std::min(Base.size(), MaxIdentifierListLength - Count);
  // Spelled whole before the string is made: a short name then takes one copy and no growth.
  char Text[MaxIdentifierListLength];
  std::memcpy(Text, Base.data(), Kept);
  std::memcpy(Text + Kept, Digits, Count);
  return std::string(Text, Kept + Count);
}

} // namespace

PIdentifiersList::PIdentifiersList() = default;
PIdentifiersList::PIdentifiersList(const PIdentifiersList &rhs) = default;
PIdentifiersList &PIdentifiersList::operator=(const PIdentifiersList &rhs) = default;
PIdentifiersList::~PIdentifiersList() = default;

bool PIdentifiersList::IsKeyWord(const std::string &Name) const {
  return !HasNul(Name) && PPovSDL::PovSDL().IsKeyWord(Name.c_str());
}

bool PIdentifiersList::IsValidIdentifier(const std::string &Name) const {
  return PPovSDL::PovSDL().IsValidIdentifier(Name);
}

const std::set<std::string> &PIdentifiersList::Identifiers() const {
  if (!FIdentifiersKept) {
    FIdentifiersIndex.ForEach([this](const std::string &Name) { FIdentifiers.insert(Name); });
    FIdentifiersKept = true;
  }
  return FIdentifiers;
}

bool PIdentifiersList::IsIdentifierInUse(const std::string &Name) const {
  return !IsHandedOut(Name) && FIdentifiersIndex.Contains(Name);
}

bool PIdentifiersList::IsFreeValidIdentifier(const std::string &Name) const {
  return IsHandedOut(Name) || (IsValidIdentifier(Name) && !FIdentifiersIndex.Contains(Name));
}

void PIdentifiersList::InsertIdentifier(const std::string &Name) {
  // The name handed out last is valid and free: neither is asked again.
  if (IsHandedOut(Name)) {
    FIdentifiersIndex.InsertAbsent(Name);
  } else {
    if (!IsValidIdentifier(Name))
      RVL_THROW("Invalid Identifier: " + Name);
    if (!FIdentifiersIndex.Insert(Name))
      RVL_THROW("Identifier conflict: " + Name);
  }
  FHandedOutFree = false;
  if (FIdentifiersKept) {
    try {
      FIdentifiers.insert(Name);
    } catch (...) {
      FIdentifiersIndex.Erase(Name);
      throw;
    }
  }
}

void PIdentifiersList::RemoveIdentifier(const std::string &Name) {
  if (!RemoveIdentifierIfInUse(Name))
    RVL_THROW("attempt to remove a unknown identifier: " + Name);
}

bool PIdentifiersList::RemoveIdentifierIfInUse(const std::string &Name) {
  if (!FIdentifiersIndex.Erase(Name))
    return false;
  if (FIdentifiersKept)
    FIdentifiers.erase(Name);
  FPostFixesCache.Clear();
  FRecentBases.Forget();
  ForgetTakenNumber(Name);
  return true;
}

void PIdentifiersList::ForgetTakenNumber(const std::string &Name) {
  // A name of the longest length may be a longer base cut short: forget every base then.
  if (Name.size() >= MaxIdentifierListLength) {
    FTakenBelow.Clear();
    return;
  }
  if (FTakenBelow.Empty())
    return;
  // Name is Base followed by the decimal spelling of a number (no leading zero but "0" itself)
  // for each split inside its trailing digits.
  std::size_t DigitsStart = Name.size();
  while (DigitsStart > 0 && Name[DigitsStart - 1] >= '0' && Name[DigitsStart - 1] <= '9')
    --DigitsStart;
  for (std::size_t Split = DigitsStart; Split < Name.size(); ++Split) {
    if (Name[Split] == '0' && Split + 1 != Name.size())
      continue;
    const std::string_view Base(Name.data(), Split);
    int *Below = FTakenBelow.Find(Base);
    if (Below == nullptr)
      continue;
    const std::size_t Length = Name.size() - Split;
    if (Length > 9) {
      FTakenBelow.Erase(Base);
      continue;
    }
    // At most nine digits: the number fits, and is read without a copy of them. A teardown
    // takes every name of half a million models out one by one.
    int Number = 0;
    for (std::size_t i = Split; i < Name.size(); ++i)
      Number = Number * 10 + (Name[i] - '0');
    if (Number < *Below)
      *Below = Number;
  }
}

void PIdentifiersList::ResetPostFixesCache() const {
  FPostFixesCache.Clear();
  FRecentBases.Forget();
}

std::string PIdentifiersList::MakeUniqueValidIdentifier(const std::string &Base,
                                                        bool ForceSuffix) const {
  // Most bases are valid: one test then settles both questions.
  if (!IsValidIdentifier(Base)) {
    if (!IsKeyWord(Base))
      RVL_THROW("Invalid Identifier: " + Base);
    ForceSuffix = true;
  }
  // A free base is itself: the caches of its numbering are left alone, which keeps them from
  // holding an entry for every name handed out so (Texture0, Texture1, ...).
  if (!ForceSuffix && !IsIdentifierInUse(Base)) {
    HandOut(Base);
    return Base;
  }

  // Nothing below touches the caches before the numbers are stored back.
  PRecentBases::PEntry *Recent = nullptr;
  for (PRecentBases::PEntry &Entry : FRecentBases.Entries)
    if (Entry.Stored != nullptr && Entry.Base == Base) {
      Recent = &Entry;
      break;
    }
  if (Recent == nullptr) {
    Recent = &FRecentBases.Entries[FRecentBases.Next];
    FRecentBases.Next = (FRecentBases.Next + 1) % PRecentBases::Count;
    Recent->Stored = nullptr;
    Recent->Base = Base;
    Recent->TakenBelow = &FTakenBelow[Base];
    Recent->Stored = &FPostFixesCache[Base];
  }
  int &Stored = *Recent->Stored;
  int &TakenBelow = *Recent->TakenBelow;
  const int First = Stored;
  // Here the base is in use or a suffix is forced: the base itself is no candidate.
  // Numbers below both the numbering and the known taken ones are skipped unseen.
  const int Start = std::max(First, TakenBelow);
  int n = Start;
  std::string candidate = Suffixed(Base, n++);
  while (IsIdentifierInUse(candidate))
    candidate = Suffixed(Base, n++);
  // Every number from Start to the one handed out is taken; below Start they are too when the
  // scan began at the known bound.
  if (Start == TakenBelow)
    TakenBelow = n - 1;
  Stored = n;

  // A base followed by digits can spell a keyword ("hf_gray_16"). The candidate holds no NUL,
  // as its base, valid or a keyword, held none.
  if (PPovSDL::PovSDL().IsKeyWord(candidate.c_str()))
    return MakeUniqueValidIdentifier(candidate, true);
  HandOut(candidate);
  return candidate;
}

void PIdentifiersList::HandOut(const std::string &Name) const {
  FHandedOut = Name;
  FHandedOutFree = true;
}

} // namespace RVL
