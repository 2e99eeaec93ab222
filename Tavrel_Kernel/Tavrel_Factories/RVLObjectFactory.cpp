/*
 * Defines destructors for two abstract factories whose Create and Info come from derived classes.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectFactory.h"

namespace RVL {

PObjectFactory::~PObjectFactory() {}

PModelFactory::~PModelFactory() {}

} // namespace RVL
