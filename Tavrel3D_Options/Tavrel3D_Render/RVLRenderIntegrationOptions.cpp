/*
 * Keeps the renderer path and the start-up wait in the registry, under two keys that Load and Save
 * must spell alike.
 */
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderIntegrationOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

namespace RVL {

TRVLRenderIntegrationOptions::TRVLRenderIntegrationOptions()
    : TRVLCustomOptions("POV-Ray integration") {}

void TRVLRenderIntegrationOptions::Load(TRVLCustomRegistry &registry) {
  FPvenginePath = registry.ReadString("pvengine path", "");
  // Stored values are taken as read, without the setter's range.
  FMaxStartupDelay = registry.ReadInt("Max startup delay", 3);
}

void TRVLRenderIntegrationOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("pvengine path", FPvenginePath);
  registry.WriteInt("Max startup delay", FMaxStartupDelay);
}

void TRVLRenderIntegrationOptions::Reset() {
  // These are the same values Load passes as defaults, an empty path and 3 seconds, so a changed
  // default has to be changed in both places.
  FPvenginePath.clear();
  FMaxStartupDelay = 3;
  TRVLCustomOptions::Reset();
}

void TRVLRenderIntegrationOptions::SetMaxStartupDelay(int seconds) {
  FMaxStartupDelay = seconds <= 0 ? 1 : (seconds > 20 ? 20 : seconds);
}

} // namespace RVL
