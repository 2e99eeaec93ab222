/*
 * Finds the id of a menu verb by its name; the three lookups share one linear search and differ
 * only in the list.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"

namespace RVL {

namespace {

// Of two verbs with the same name, the later one is never found.
std::uint32_t FindId(const std::vector<PVerb> &Verbs, const std::string &Name) {
  for (const PVerb &Verb : Verbs)
    if (Verb == Name)
      return Verb.Id;
  return POpticalVerbs::NoVerb;
}

} // namespace

std::uint32_t POpticalVerbs::GetPropertyId(const std::string &Name) const {
  return FindId(PropertyVerbs, Name);
}

std::uint32_t POpticalVerbs::GetCustomAttributeId(const std::string &Name) const {
  return FindId(CustomAttributeVerbs, Name);
}

std::uint32_t POpticalVerbs::GetGeneralId(const std::string &Name) const {
  return FindId(GeneralVerbs, Name);
}

void POpticalVerbs::Clear() {
  PropertyVerbs.clear();
  CustomAttributeVerbs.clear();
  GeneralVerbs.clear();
}

} // namespace RVL
