#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// The verb lists that an optical's interface fills for the editors' menus (LoadVerbs). A verb's
// id is the class id of the optical or property it creates; the editors create and insert it.
class TAVREL3D_KERNEL_API POpticalVerbs {
public:
  // The id that a lookup answers for a name that no verb has.
  static constexpr std::uint32_t NoVerb = 0xFFFFFFFF;

  // The id of the first verb of the list whose name equals Name, or NoVerb.
  std::uint32_t GetPropertyId(const std::string &Name) const;
  std::uint32_t GetCustomAttributeId(const std::string &Name) const;
  std::uint32_t GetGeneralId(const std::string &Name) const;
  void Clear();

  // One verb per property kind the optical can receive.
  std::vector<PVerb> PropertyVerbs;
  // One verb per child kind that can be created under the optical.
  std::vector<PVerb> CustomAttributeVerbs;
  // No optical offers such verbs.
  std::vector<PVerb> GeneralVerbs;
};

} // namespace RVL
