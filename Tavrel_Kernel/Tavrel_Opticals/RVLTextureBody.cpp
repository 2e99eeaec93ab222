/*
 * Supplies the defaults for texture bodies, which count as not layered unless a subclass overrides
 * IsLayered.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"

namespace RVL {

PTextureBody::PTextureBody() {}

PTextureBody::PTextureBody(const PTextureBody &rhs) : POpticalAttributeModifier(rhs) {}

PTextureBody::~PTextureBody() noexcept(false) {}

bool PTextureBody::IsLayered() const { return false; }

} // namespace RVL
