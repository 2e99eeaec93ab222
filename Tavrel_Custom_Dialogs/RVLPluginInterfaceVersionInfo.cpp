/*
 * Holds a three-part version number; the setters turn negative parts into zero, and the
 * three-argument constructor goes through them.
 */
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"

namespace RVL {

TRVLPluginInterfaceVersionInfo::TRVLPluginInterfaceVersionInfo() : Major(0), Minor(0), Release(0) {}

// Zeroes the parts by delegation, then applies the setters, so (2, -1, 5) is stored as 2, 0, 5.
TRVLPluginInterfaceVersionInfo::TRVLPluginInterfaceVersionInfo(int AMajor, int AMinor, int ARelease)
    : TRVLPluginInterfaceVersionInfo() {
  SetMajor(AMajor);
  SetMinor(AMinor);
  SetRelease(ARelease);
}

TRVLPluginInterfaceVersionInfo::TRVLPluginInterfaceVersionInfo(
    const TRVLPluginInterfaceVersionInfo &rhs) = default;

TRVLPluginInterfaceVersionInfo &
TRVLPluginInterfaceVersionInfo::operator=(const TRVLPluginInterfaceVersionInfo &rhs) = default;

void TRVLPluginInterfaceVersionInfo::SetMajor(int Value) { Major = Value < 0 ? 0 : Value; }

void TRVLPluginInterfaceVersionInfo::SetMinor(int Value) { Minor = Value < 0 ? 0 : Value; }

void TRVLPluginInterfaceVersionInfo::SetRelease(int Value) { Release = Value < 0 ? 0 : Value; }

} // namespace RVL
