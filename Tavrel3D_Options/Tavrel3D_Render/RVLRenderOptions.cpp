/*
 * Groups two child option sets, handed over to AddChild while plain pointers to them are kept for
 * access; it holds no values itself, so Load and Save are empty.
 */
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptions.h"

#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderDefaultOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderIntegrationOptions.h"

#include <memory>

namespace RVL {

TRVLRenderOptions::TRVLRenderOptions()
    : TRVLCustomOptions("Render options"),
      FIntegration(AddChild(std::make_unique<TRVLRenderIntegrationOptions>())),
      FDefaults(AddChild(std::make_unique<TRVLRenderDefaultOptions>())) {}

void TRVLRenderOptions::Load(TRVLCustomRegistry &) {}

void TRVLRenderOptions::Save(TRVLCustomRegistry &) const {}

} // namespace RVL
