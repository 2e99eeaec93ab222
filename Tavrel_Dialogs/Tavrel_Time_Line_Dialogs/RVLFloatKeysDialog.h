#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"

namespace RVL {

// The keys dialog of float tracks: scales and offsets the values of several keys of one track in
// one undoable step.
class TAVREL3D_CONTROLS_API TRVLFloatKeysDialog : public TRVLCustomKeysDialog {
  Q_OBJECT

public:
  explicit TRVLFloatKeysDialog(QObject *Owner = nullptr);
  ~TRVLFloatKeysDialog() override;
  // A new TRVLFloatKeysDialogForm with this dialog as its controller.
  TRVLCustomKeysDialogForm *CreateDialogForm() override;
};

} // namespace RVL
