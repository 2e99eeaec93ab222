/*
 * Builds the scene's interface record once and binds each new scene to it, so the factory must
 * outlive its scenes.
 */
#include "Tavrel_Kernel/Tavrel_Factories/RVLSceneFactory.h"

namespace RVL {

PSceneFactory::PSceneFactory(const PSceneInterfaceInfoInitStruct &init) : FInfo(init) {}

PSceneFactory::~PSceneFactory() {}

PScene *PSceneFactory::Create() const { return new PScene(FInfo); }

const PObjectInterfaceInfo &PSceneFactory::Info() const { return FInfo.ObjectInfo; }

} // namespace RVL
