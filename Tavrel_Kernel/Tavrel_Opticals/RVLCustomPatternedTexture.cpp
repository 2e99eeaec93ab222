/*
 * Passes construction and copying straight on to PTexture, with no state or behaviour added.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"

namespace RVL {

PCustomPatternedTexture::PCustomPatternedTexture() {}

PCustomPatternedTexture::PCustomPatternedTexture(const PCustomPatternedTexture &rhs)
    : PTexture(rhs) {}

PCustomPatternedTexture::~PCustomPatternedTexture() noexcept(false) {}

} // namespace RVL
