/*
 * Defines the layer between PSolid and the two infinite kinds; its constructors hand their
 * arguments on to PSolid and add no state.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteSolid.h"

namespace RVL {

PInfiniteSolid::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : PSolid::PInterface(AInfo) {}

PInfiniteSolid::PInterface::PInterface(const PInterface &rhs) : PSolid::PInterface(rhs) {}

PInfiniteSolid::PInterface::~PInterface() = default;

PInfiniteSolid::PInfiniteSolid() = default;

PInfiniteSolid::PInfiniteSolid(const PInfiniteSolid &rhs) : PSolid(rhs) {}

PInfiniteSolid::~PInfiniteSolid() noexcept(false) = default;

} // namespace RVL
