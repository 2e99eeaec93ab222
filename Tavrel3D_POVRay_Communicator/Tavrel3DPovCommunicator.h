#pragma once

// The modeler's end of the render link.
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"
