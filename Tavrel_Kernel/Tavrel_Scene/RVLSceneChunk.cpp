#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

void PScene::Save(PFiler &filer) const { PObject::Save(filer); }

void PScene::Load(PFiler &filer) { PObject::Load(filer); }

} // namespace RVL
