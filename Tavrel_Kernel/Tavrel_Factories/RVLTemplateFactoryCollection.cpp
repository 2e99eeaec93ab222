/*
 * Holds the out-of-line virtual destructor that lets typed collections be deleted through their
 * base.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactoryCollection.h"

namespace RVL {

PCustomFactoryCollection::~PCustomFactoryCollection() {}

} // namespace RVL
