#pragma once

// The manager, command and options interfaces and the prompt service, free of Qt.
#include "Tavrel3D_Custom_Dialogs/RVLCommonDialogs.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomSnapper.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
