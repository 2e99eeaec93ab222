#pragma once

#include <string>

class QObject;

namespace RVL {

class TRVLCustomObjectDialog;

// The main window's instance of a shape dialog with handles, by its name
// ("RVLBoxDialog_Modeller" and so on), captioned with the shape's title; null for a name that
// is not one of these dialogs.
TRVLCustomObjectDialog *NewShapeHandleDialog(const std::string &Name, QObject *Owner);

} // namespace RVL
