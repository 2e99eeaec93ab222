#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Texture" dialog of every shape: which of the scene's textures or materials the shape
// wears, if any, and whether it is applied in the shape's own space or the world's.
class TRVLShapeDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLShapeDialog(QObject *Owner = nullptr);
  ~TRVLShapeDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Takes Removed off the shape Referrer, as one command, when the shape wears it.
  void Detach(PPersistent *Removed, PPersistent *Referrer) override;
};

} // namespace RVL
