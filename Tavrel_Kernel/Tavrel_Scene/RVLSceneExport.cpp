#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

namespace RVL {

void PScene::ExportPov(PPovStream &) const {}

void PScene::ExportNeededDeclarations(PPovStream &) const {}

void PScene::PInterface::ExportSceneInfo(PPovStream &) const {}

} // namespace RVL
