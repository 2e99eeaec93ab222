#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The base of the texture-axis transform dialog, which edit with the views' manipulators. Only the
// type exists so far, so that the windows and the plug-in initializer can hand such dialogs on; the
// manipulator operations come with the transform dialogs.
class TAVREL3D_CONTROLS_API TRVLCustomTextureAxisTransformDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLCustomTextureAxisTransformDialog(QObject *Owner = nullptr);
  ~TRVLCustomTextureAxisTransformDialog() override;
};

} // namespace RVL
