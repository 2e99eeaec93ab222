#pragma once

// The dialog bases of the controls library: roll-up dialogs and their forms, the object, optical
// and popup bases, the dialogs manager, the form utilities and the records shared with plug-ins.
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogsManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeysDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTextureAxisTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
