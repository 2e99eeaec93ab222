#pragma once

#include <string>

class QObject;

namespace RVL {

class TRVLCustomObjectDialog;

// The main window's instance of a shape dialog with handles, by its name
// ("RVLBoxDialog_Modeller" and so on), captioned with the shape's title; null for a name that
// is not one of these dialogs.
TRVLCustomObjectDialog *NewShapeHandleDialog(const std::string &Name, QObject *Owner);

// The main window's instance of a shape dialog without handles ("RVLShapeDialog_Modeller",
// "RVLBlobComponentDialog_Modeller", "RVLShapeModifierDialog_Modeller", "RVLMeshDialog_Modeller",
// "RVLMeshTwoDialog_Modeller", "RVLLatheDialog_Modeller", "RVLSorDialog_Modeller"), captioned with
// its title; null for another name.
TRVLCustomObjectDialog *NewShapeAttributeDialog(const std::string &Name, QObject *Owner);

} // namespace RVL
