/*
 * Builds one interface info per property factory and hands it out by reference.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectPropertyFactory.h"

namespace RVL {

PObjectPropertyFactory::PObjectPropertyFactory(const PObjectPropertyInterfaceInfoInitStruct &init)
    : FInfo(init) {}

PObjectPropertyFactory::~PObjectPropertyFactory() {}

// The template's Create calls this version by qualified name, bypassing overrides.
const PObjectPropertyInterfaceInfo &PObjectPropertyFactory::Info() const { return FInfo; }

} // namespace RVL
