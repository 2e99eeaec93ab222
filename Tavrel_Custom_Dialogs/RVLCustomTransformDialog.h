#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The base of the point, line and solid transform dialogs, which edit with the views' manipulators.
// Only the type exists so far, so that the windows and the plug-in initializer can hand such
// dialogs on; the manipulator operations come with the transform dialogs.
class TAVREL3D_CONTROLS_API TRVLCustomTransformDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLCustomTransformDialog(QObject *Owner = nullptr);
  ~TRVLCustomTransformDialog() override;
};

} // namespace RVL
