#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

class PCSG;

// The "CSG Dialog": the boolean operation of a CSG object, its two options and its preview mesh.
class TRVLCSGDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLCSGDialog(QObject *Owner = nullptr);
  ~TRVLCSGDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Evaluates CSG at Frame inside the modal progress window, which offers Stop.
  void Evaluate(PCSG *CSG, int Frame);
};

} // namespace RVL
