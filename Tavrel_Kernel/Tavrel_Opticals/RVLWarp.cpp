/*
 * Supplies the constructors and destructor shared by the warps, adding no state.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarp.h"

namespace RVL {

PWarp::PWarp() {}

PWarp::PWarp(const PWarp &rhs) : PPatternModifier(rhs) {}

PWarp::~PWarp() noexcept(false) {}

} // namespace RVL
