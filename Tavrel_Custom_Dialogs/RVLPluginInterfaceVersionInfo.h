#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <cstdint>
#include <type_traits>

namespace RVL {

// The version of the plug-in interface that a plug-in was built against. The program passes the
// record's address to the plug-in's LoadPluginInterfaceVersionInfo, so its layout is shared as
// declared: three 32-bit ints in this order and no virtual operations. Negative numbers are
// stored as 0, so a plug-in that writes nonsense is simply refused by the exact comparison.
class TAVREL3D_CONTROLS_API TRVLPluginInterfaceVersionInfo {
public:
  // 0, 0, 0.
  TRVLPluginInterfaceVersionInfo();
  // Through the setters.
  TRVLPluginInterfaceVersionInfo(int AMajor, int AMinor, int ARelease);
  TRVLPluginInterfaceVersionInfo(const TRVLPluginInterfaceVersionInfo &rhs);
  TRVLPluginInterfaceVersionInfo &operator=(const TRVLPluginInterfaceVersionInfo &rhs);

  void SetMajor(int Value);
  void SetMinor(int Value);
  void SetRelease(int Value);

  // Read directly by the loader.
  std::int32_t Major;
  std::int32_t Minor;
  std::int32_t Release;
};

static_assert(std::is_standard_layout<TRVLPluginInterfaceVersionInfo>::value &&
                  !std::is_polymorphic<TRVLPluginInterfaceVersionInfo>::value &&
                  sizeof(TRVLPluginInterfaceVersionInfo) == 3 * sizeof(std::int32_t),
              "the version record is shared with plug-ins as three 32-bit ints");

} // namespace RVL
