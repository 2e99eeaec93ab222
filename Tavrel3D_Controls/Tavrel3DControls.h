#pragma once

// The program's controls and the expression evaluator.
#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLComboBoxHintWindow.h"
#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Controls/RVLCustomComboBox.h"
#include "Tavrel3D_Controls/RVLCustomEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLExpressionEvaluator.h"
#include "Tavrel3D_Controls/RVLFloatEdit.h"
#include "Tavrel3D_Controls/RVLIntEdit.h"
#include "Tavrel3D_Controls/RVLMessageBeep.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLNumberText.h"
#include "Tavrel3D_Controls/RVLStringEdit.h"
