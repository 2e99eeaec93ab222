/*
 * Defines only the abstract track factory's destructor; creation is left to derived factories.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLTrackFactory.h"

namespace RVL {

PTrackFactory::~PTrackFactory() {}

} // namespace RVL
