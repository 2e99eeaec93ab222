#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

namespace {

constexpr std::size_t MaxIdentifierLength = 255;

// The language's tests take C strings: a name with an embedded NUL would be judged by its first
// part only.
bool HasNul(const std::string &Name) { return Name.find('\0') != std::string::npos; }

// Base followed by n, Base cut short where both would pass the identifier length.
std::string Suffixed(const std::string &Base, int n) {
  const std::string digits = std::to_string(n);
  if (Base.size() + digits.size() <= MaxIdentifierLength)
    return Base + digits;
  return Base.substr(0, MaxIdentifierLength - digits.size()) + digits;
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
  return FIdentifiersIndex.Contains(Name);
}

void PIdentifiersList::InsertIdentifier(const std::string &Name) {
  if (!IsValidIdentifier(Name))
    RVL_THROW("Invalid Identifier: " + Name);
  if (!FIdentifiersIndex.Insert(Name))
    RVL_THROW("Identifier conflict: " + Name);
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
  if (!FIdentifiersIndex.Erase(Name))
    RVL_THROW("attempt to remove a unknown identifier: " + Name);
  if (FIdentifiersKept)
    FIdentifiers.erase(Name);
  FPostFixesCache.Clear();
}

void PIdentifiersList::ResetPostFixesCache() const { FPostFixesCache.Clear(); }

std::string PIdentifiersList::MakeUniqueValidIdentifier(const std::string &Base,
                                                        bool ForceSuffix) const {
  // Most bases are valid: one test then settles both questions.
  if (!IsValidIdentifier(Base)) {
    if (!IsKeyWord(Base))
      RVL_THROW("Invalid Identifier: " + Base);
    ForceSuffix = true;
  }

  // Nothing below touches the cache before the number is stored back.
  int &Stored = FPostFixesCache[Base];
  const int First = Stored;
  int n = First;
  std::string candidate = Base;
  if (ForceSuffix)
    candidate = Suffixed(Base, n++);
  while (IsIdentifierInUse(candidate))
    candidate = Suffixed(Base, n++);
  Stored = n;

  // A base followed by digits can spell a keyword ("hf_gray_16"); an unnumbered candidate is
  // Base itself, which is none then.
  if (n != First && IsKeyWord(candidate))
    candidate = MakeUniqueValidIdentifier(candidate, true);
  return candidate;
}

} // namespace RVL
