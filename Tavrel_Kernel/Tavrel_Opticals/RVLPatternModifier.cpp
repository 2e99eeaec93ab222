/*
 * Supplies the constructors and destructor of the pattern modifiers' base, adding no state when
 * copying.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"

namespace RVL {

PPatternModifier::PPatternModifier() {}

PPatternModifier::PPatternModifier(const PPatternModifier &rhs) : POpticalAttributeModifier(rhs) {}

PPatternModifier::~PPatternModifier() noexcept(false) {}

} // namespace RVL
