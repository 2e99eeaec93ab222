#pragma once

#include <string>

class QObject;

namespace RVL {

class TRVLCustomObjectDialog;

// The main window's instance of a model-wide dialog, by its name, captioned with its title:
// "RVLModelColorDialog_Modeller" ("Model Color, Layer and Flags"), "RVLBlobDialog_Modeller"
// ("Blob Dialog"), "RVLCSGDialog_Modeller" ("CSG Dialog"), "RVLCustomReferenceDialog_Modeller"
// ("Target"), "RVLReferenceArrayDialog_Modeller" ("Object Array") and
// "RVLReferenceArrayOffsetsDialog_Modeller" ("Offsets"); null for another name.
TRVLCustomObjectDialog *NewModelDialog(const std::string &Name, QObject *Owner);

} // namespace RVL
