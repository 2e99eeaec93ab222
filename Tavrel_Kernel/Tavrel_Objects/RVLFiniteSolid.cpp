/*
 * Passes construction, copying and destruction straight to PSolid and adds no state.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteSolid.h"

namespace RVL {

PFiniteSolid::PFiniteSolid() = default;

PFiniteSolid::PFiniteSolid(const PFiniteSolid &rhs) : PSolid(rhs) {}

PFiniteSolid::~PFiniteSolid() noexcept(false) = default;

} // namespace RVL
