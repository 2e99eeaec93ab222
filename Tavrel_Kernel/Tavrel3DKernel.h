#pragma once

// The kernel library: the scene model, its persistence and its POV-Ray script.
#include "Tavrel_Math/Tavrel3DMath.h"

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
