#pragma once

// The options tree and the user's settings store.
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderIntegrationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptions.h"
