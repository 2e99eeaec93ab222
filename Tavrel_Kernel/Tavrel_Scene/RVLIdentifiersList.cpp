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
  return !HasNul(Name) && PPovSDL::PovSDL().IsValidIdentifier(Name.c_str());
}

bool PIdentifiersList::IsIdentifierInUse(const std::string &Name) const {
  return FIdentifiers.count(Name) != 0;
}

void PIdentifiersList::InsertIdentifier(const std::string &Name) {
  if (!IsValidIdentifier(Name))
    RVL_THROW("Invalid Identifier: " + Name);
  if (!FIdentifiers.insert(Name).second)
    RVL_THROW("Identifier conflict: " + Name);
}

void PIdentifiersList::RemoveIdentifier(const std::string &Name) {
  if (FIdentifiers.erase(Name) == 0)
    RVL_THROW("attempt to remove a unknown identifier: " + Name);
  FPostFixesCache.clear();
}

void PIdentifiersList::ResetPostFixesCache() const { FPostFixesCache.clear(); }

std::string PIdentifiersList::MakeUniqueValidIdentifier(const std::string &Base,
                                                        bool ForceSuffix) const {
  if (IsKeyWord(Base))
    ForceSuffix = true;
  else if (!IsValidIdentifier(Base))
    RVL_THROW("Invalid Identifier: " + Base);

  const auto cached = FPostFixesCache.find(Base);
  int n = cached == FPostFixesCache.end() ? 0 : cached->second;
  std::string candidate = Base;
  if (ForceSuffix)
    candidate = Suffixed(Base, n++);
  while (IsIdentifierInUse(candidate))
    candidate = Suffixed(Base, n++);
  FPostFixesCache[Base] = n;

  // A base followed by digits can spell a keyword ("hf_gray_16").
  if (IsKeyWord(candidate))
    candidate = MakeUniqueValidIdentifier(candidate, true);
  return candidate;
}

} // namespace RVL
