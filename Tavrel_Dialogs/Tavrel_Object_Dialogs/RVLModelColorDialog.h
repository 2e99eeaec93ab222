#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

#include <functional>

namespace RVL {

class PLayer;

// The "Model Color, Layer and Flags" dialog that every model shows: its display colour and
// transparency, its layer, whether it draws in its layer's colour, whether a group overrides its
// members' colours, and the four visibility and export flags. The dialog never edits a layer: it
// asks its host to, through OnRequestLayerEdition.
class TRVLModelColorDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLModelColorDialog(QObject *Owner = nullptr);
  ~TRVLModelColorDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Raises OnRequestLayerEdition when assigned; fails "Layer != NULL" for no layer.
  void RequestLayerEdition(PLayer *Layer);

  std::function<void(PLayer *Layer)> OnRequestLayerEdition;
};

} // namespace RVL
