#include "Tavrel3D_Options/RVLOptionsManager.h"

#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptions.h"

#include <memory>

namespace RVL {

TRVLOptionsManager::TRVLOptionsManager()
    : TRVLCustomOptions("Tavrel3D options"),
      FRender(AddChild(std::make_unique<TRVLRenderOptions>())) {}

void TRVLOptionsManager::Load(TRVLCustomRegistry &) {}

void TRVLOptionsManager::Save(TRVLCustomRegistry &) const {}

} // namespace RVL
