/*
 * Splits the init struct in two: Attributes feeds the base class, Object feeds ObjectInfo.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"

namespace RVL {

PSceneInterfaceInfo::PSceneInterfaceInfo(const PSceneInterfaceInfoInitStruct &Init)
    : PAttributesInterfaceInfo(Init.Attributes), ObjectInfo(Init.Object) {}

PSceneInterfaceInfo::~PSceneInterfaceInfo() {}

} // namespace RVL
