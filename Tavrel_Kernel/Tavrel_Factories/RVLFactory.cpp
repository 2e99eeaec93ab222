/*
 * Gives factories a virtual destructor, so deleting one through a base pointer works.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactory.h"

namespace RVL {

PFactory::~PFactory() {}

} // namespace RVL
