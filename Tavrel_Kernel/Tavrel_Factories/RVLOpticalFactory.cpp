/*
 * Attribute and modifier factories leave Info to derived classes, while optical-property factories
 * build and hold their own.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLOpticalFactory.h"

namespace RVL {

POpticalFactory::~POpticalFactory() {}

POpticalAttributeFactory::~POpticalAttributeFactory() {}

POpticalAttributeModifierFactory::~POpticalAttributeModifierFactory() {}

POpticalPropertyFactory::POpticalPropertyFactory(
    const POpticalPropertyInterfaceInfoInitStruct &init)
    : FInfo(init) {}

POpticalPropertyFactory::~POpticalPropertyFactory() {}

// The reference points into this factory, so it dangles once the factory is deleted.
const POpticalPropertyInterfaceInfo &POpticalPropertyFactory::Info() const { return FInfo; }

} // namespace RVL
