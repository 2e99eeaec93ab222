#pragma once

// The program's managers.
#include "Tavrel3D_Managers/RVLAnimationManager.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
